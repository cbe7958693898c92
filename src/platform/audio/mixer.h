// The engine's mixer: up to kMaxVoices voices, each a clip played at its own pitch (resampled with
// linear interpolation), volume, loop flag and group, summed into float stereo.
//
// Threads: the main thread owns the voice table and sends commands through a lock-free queue; the
// audio thread (SDL's device callback, or whoever calls Render) drains the queue, owns the voice
// state it mixes and publishes play positions through atomics. It never allocates, frees or locks.
// Clips are shared immutably: the main thread keeps every clip a voice plays alive until the audio
// thread has confirmed it no longer reads it, and frees it in Update.
//
// Without a device (tests, tools, the headless runner) Render may be called directly from the main
// thread; it is then both sides.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_stream.h"
#include "platform/audio/spsc_queue.h"

namespace platform {

enum class AudioGroup : uint8_t { Effects = 0, Music = 1 };

// How a voice starts.
struct VoiceParams {
  float volume = 1.0f;
  float pitch = 1.0f;
  bool loop = false;
  bool mute = false;
  AudioGroup group = AudioGroup::Effects;
};

// One play of a clip. Stale once the voice ends or is stopped: every call with it is then ignored.
struct VoiceId {
  int slot = -1;
  uint32_t generation = 0;
  explicit operator bool() const { return slot >= 0; }
  bool operator==(const VoiceId&) const = default;
};

class Mixer {
 public:
  static constexpr int kMaxVoices = 128;
  static constexpr int kDefaultRate = 48000;

  explicit Mixer(int outputRate = kDefaultRate);
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // The engine's mixer, used by AudioSource and the listener volumes.
  static Mixer& Get();

  // --- the device ------------------------------------------------------------------------------
  // Opens SDL's audio device (float stereo, the device's rate). When no device opens, falls back to
  // SDL's dummy driver so the game keeps running. False only when even that fails.
  bool OpenDevice();
  void CloseDevice();
  bool HasDevice() const { return device_ != 0; }
  // Silences the device (the audio thread mixes nothing, so every voice keeps its place) or lets
  // it play again. Nothing without a device.
  void PauseDevice(bool paused);
  bool DevicePaused() const { return devicePaused_; }
  const char* DriverName() const;
  int OutputRate() const { return outputRate_; }
  // Only without a device.
  void SetOutputRate(int rate);

  // Mixes frames stereo frames into out (interleaved left, right). Called by the device, or
  // directly (tests, headless runs) when no device is open.
  void Render(float* out, int frames);
  // Main thread, once a frame: takes back voices that ended and frees clips nothing plays any more.
  void Update();
  // Main thread: no voice in use, no command on its way and no clip waiting to be freed, so Render
  // would only write silence and Update would do nothing.
  bool Silent() const { return usedSlots_ == 0 && retired_.empty() && commands_.Size() == 0; }

  // --- listener volumes (any thread) ---------------------------------------------------------
  void SetGroupVolume(AudioGroup group, float volume);
  float GroupVolume(AudioGroup group) const;
  void SetMasterVolume(float volume);
  float MasterVolume() const { return master_.load(std::memory_order_relaxed); }

  // --- voices (main thread) --------------------------------------------------------------------
  // Starts clip at startFrame. An empty id when the clip is null or every voice is busy.
  VoiceId Play(AudioClipPtr clip, const VoiceParams& params, double startFrame = 0.0);
  void Stop(VoiceId id);
  void Pause(VoiceId id);
  void Resume(VoiceId id);
  void SetVolume(VoiceId id, float volume);
  void SetPitch(VoiceId id, float pitch);
  void SetLoop(VoiceId id, bool loop);
  void SetMute(VoiceId id, bool mute);
  void SetGroup(VoiceId id, AudioGroup group);
  void Seek(VoiceId id, double frame);
  // Moves the voice's fade gain (a factor on its volume, 1 at start) to target over seconds;
  // stops the voice at the end when stopAtEnd.
  void Fade(VoiceId id, float target, float seconds, bool stopAtEnd);
  void StopAll();

  // Started and not yet ended or stopped (paused voices count).
  bool IsActive(VoiceId id) const;
  bool IsPlaying(VoiceId id) const;
  bool IsPaused(VoiceId id) const;
  // Play position in the clip's sample frames.
  double Position(VoiceId id) const;
  int ActiveVoices() const;
  // Clips held for voices (playing ones and those waiting to be freed).
  size_t HeldClips() const;

 private:
  enum class Op : uint8_t { Start, Stop, Pause, Resume, Volume, Pitch, Loop, Mute, Group, Seek, Fade };
  struct Command {
    Op op;
    int16_t slot;
    uint32_t generation;
    uint64_t sequence;
    const AudioClip* clip;
    AudioStream* stream;  // a streamed clip's reader (start, seek)
    double value;         // start frame, seek frame, volume, pitch, fade target
    float seconds;        // fade
    VoiceParams params;
    bool flag;  // loop, mute, fade's stop at end
  };
  // The audio thread's state of one voice.
  struct Voice {
    const AudioClip* clip = nullptr;
    AudioStream* stream = nullptr;
    uint32_t generation = 0;
    double pos = 0.0;
    float pitch = 1.0f;
    float volume = 1.0f;
    float gain = 0.0f;  // smoothed volume x group x fade, to keep changes free of clicks
    float fade = 1.0f, fadeTarget = 1.0f, fadeStep = 0.0f;
    bool fadeStops = false;
    bool loop = false, mute = false, paused = false, active = false;
    AudioGroup group = AudioGroup::Effects;
  };
  // The main thread's record of one voice.
  struct Slot {
    uint32_t generation = 0;
    bool used = false;
    bool paused = false;
    double startFrame = 0.0;        // where the voice was started or last sought to
    uint64_t positionSequence = 0;  // the command that set startFrame
    AudioClipPtr clip;
    std::unique_ptr<AudioStream> stream;
  };
  struct Retired {
    AudioClipPtr clip;
    std::unique_ptr<AudioStream> stream;
    uint64_t sequence;  // freed once the audio thread has processed this command
  };

  bool Send(Command c);
  bool Live(VoiceId id) const;
  void Retire(int slot);
  void ProcessCommands();
  void EndVoice(int slot, Voice& v);
  void MixVoice(Voice& v, float* out, int frames, float groupGain);
  void MixStreamVoice(Voice& v, float* out, int frames, float groupGain);
  // One frame's fade and volume glide; false when the fade ended the voice.
  bool StepGain(Voice& v, float target, double pos);
  void QuitAudio();
  static void DeviceCallback(void* userdata, uint8_t* stream, int len);

  int outputRate_;
  uint32_t device_ = 0;
  bool devicePaused_ = false;
  bool initedAudio_ = false;  // this mixer's hold on SDL's audio subsystem
  float smoothing_ = 0.0f;

  // Main thread.
  std::array<Slot, kMaxVoices> slots_{};
  int usedSlots_ = 0;
  std::vector<Retired> retired_;
  uint32_t nextGeneration_ = 1;
  uint64_t nextSequence_ = 1;
  bool warnedFull_ = false;
  bool warnedBusy_ = false;

  // Shared.
  SpscQueue<Command> commands_;
  std::atomic<uint64_t> processedSequence_{0};
  // Per voice: generation (high 32 bits) and play frame (low 32 bits) as last mixed.
  std::array<std::atomic<uint64_t>, kMaxVoices> published_{};
  // Per voice: the generation that reached its end.
  std::array<std::atomic<uint32_t>, kMaxVoices> finished_{};
  std::atomic<float> groupVolume_[2] = {1.0f, 1.0f};
  std::atomic<float> master_{1.0f};

  // Audio thread.
  std::array<Voice, kMaxVoices> voices_{};
};

}  // namespace platform
