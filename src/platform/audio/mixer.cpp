/*
 * Mixes voices into stereo floats, split between a main thread that owns clips and streams and an
 * audio thread that borrows raw pointers to them. Play, Stop and the setters queue numbered
 * commands; Render applies them, then mixes. The audio thread reports back through atomics: the
 * last command processed, the voices that finished and their positions. Update uses these to
 * release what is no longer read. A generation number tells successive voices in one slot apart.
 * With no device open, the main thread may take the audio thread's part.
 */
#include "platform/audio/mixer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace platform {

namespace {
constexpr size_t kCommandCapacity = 8192;
// Higher than any command number reached in practice, so Update does not release an entry marked
// with it.
constexpr uint64_t kNeverProcessed = ~uint64_t{0};
// Volume changes glide over a few milliseconds so that they never click.
constexpr float kGlideSeconds = 0.004f;

// Generation in the high half, whole frame in the low half: generation 3 at frame 100.7 becomes 3
// and 100. One atomic value means a reader cannot pair one voice's position with another's
// generation.
uint64_t Pack(uint32_t generation, double frame) {
  double f = std::clamp(frame, 0.0, 4294967295.0);
  return (static_cast<uint64_t>(generation) << 32) | static_cast<uint32_t>(f);
}
}  // namespace

Mixer::Mixer(int outputRate) : outputRate_(outputRate), commands_(kCommandCapacity) {
  SetOutputRate(outputRate);
  retired_.reserve(kMaxVoices * 2);
}

Mixer::~Mixer() { CloseDevice(); }

Mixer& Mixer::Get() {
  static Mixer mixer;
  return mixer;
}

void Mixer::SetOutputRate(int rate) {
  if (device_) return;
  outputRate_ = std::max(rate, 1000);
  // The share of the remaining gap that the gain closes per frame. At 48000 Hz, 4 ms is 192
  // frames, which gives about 0.0052; after those 192 frames roughly 63 percent of a change is
  // done.
  smoothing_ = 1.0f - std::exp(-1.0f / (kGlideSeconds * static_cast<float>(outputRate_)));
}

const char* Mixer::DriverName() const {
  if (!device_) return "none";
  const char* name = SDL_GetCurrentAudioDriver();
  return name ? name : "unknown";
}

void Mixer::DeviceCallback(void* userdata, uint8_t* stream, int len) {
  auto* mixer = static_cast<Mixer*>(userdata);
  // len is in bytes and a stereo float frame takes 8, so 4096 bytes are 512 frames.
  mixer->Render(reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

bool Mixer::OpenDevice() {
  if (device_) return true;
  auto open = [this]() -> bool {
    if (!initedAudio_) {
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
      initedAudio_ = true;
    }
    SDL_AudioSpec want{};
    SDL_AudioSpec have{};
    want.freq = kDefaultRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 512;
    want.callback = &Mixer::DeviceCallback;
    want.userdata = this;
    // Until the device runs, the main thread may still be draining the queue itself.
    ProcessCommands();
    // Only the rate may differ from the request. SDL converts format and channel count if it must,
    // so the callback can rely on stereo floats.
    SDL_AudioDeviceID dev = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (dev == 0) return false;
    // Must come before device_ is set, because SetOutputRate does nothing once a device is open.
    SetOutputRate(have.freq);
    device_ = dev;
    return true;
  };
  if (!open()) {
    Log::Warning("audio: no sound device (", SDL_GetError(), "); playing into the dummy driver");
    // SDL picks its driver when the audio subsystem starts, so it is shut down before the variable
    // is changed and the second attempt starts it again.
    QuitAudio();
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!open()) {
      Log::Error("audio: cannot open even the dummy audio driver: ", SDL_GetError());
      QuitAudio();
      return false;
    }
  }
  Log::Info("audio: ", DriverName(), " at ", outputRate_, " Hz");
  // SDL opens devices paused; the callback first runs after this, when rate and device_ are in
  // place.
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void Mixer::PauseDevice(bool paused) {
  devicePaused_ = paused;
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void Mixer::QuitAudio() {
  if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  initedAudio_ = false;
}

void Mixer::CloseDevice() {
  if (!device_) return;
  SDL_CloseAudioDevice(device_);  // waits for the callback to return
  device_ = 0;
  QuitAudio();
  // No audio thread any more: this thread is the consumer now.
  ProcessCommands();
  // The drained queue has moved the processed mark on, so clips and streams waiting for it can go
  // now.
  Update();
}

void Mixer::SetGroupVolume(AudioGroup group, float volume) {
  groupVolume_[static_cast<int>(group)].store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

float Mixer::GroupVolume(AudioGroup group) const {
  return groupVolume_[static_cast<int>(group)].load(std::memory_order_relaxed);
}

void Mixer::SetMasterVolume(float volume) { master_.store(std::clamp(volume, 0.0f, 1.0f), std::memory_order_relaxed); }

// --- main thread ---------------------------------------------------------------------------------

bool Mixer::Send(Command c) {
  // Numbered even if the push then fails, so numbers may skip but still rise. Right after a
  // successful Send, nextSequence_ - 1 is that command's number, which callers rely on.
  c.sequence = nextSequence_++;
  if (commands_.Push(c)) return true;
  if (!device_) {
    // Nobody is mixing: apply what is queued here and make room.
    ProcessCommands();
    if (commands_.Push(c)) return true;
  }
  if (!warnedFull_) {
    Log::Warning("audio: command queue full; dropping commands until the mixer catches up");
    warnedFull_ = true;
  }
  return false;
}

// True while the slot still holds this very voice and the audio thread has not reported its end.
// An id kept after its slot was reused fails on the generation.
bool Mixer::Live(VoiceId id) const {
  if (id.slot < 0 || id.slot >= kMaxVoices) return false;
  const Slot& s = slots_[id.slot];
  return s.used && s.generation == id.generation && finished_[id.slot].load(std::memory_order_acquire) != id.generation;
}

void Mixer::Retire(int slot) {
  Slot& s = slots_[slot];
  if (s.used) --usedSlots_;
  s.used = false;
  s.paused = false;
  // The audio thread may be reading these until it has processed the commands sent so far, so they
  // wait in retired_ under the latest number instead of being freed here.
  if (s.clip || s.stream) retired_.push_back({std::move(s.clip), std::move(s.stream), nextSequence_ - 1});
  s.clip.reset();
  s.stream.reset();
}

VoiceId Mixer::Play(AudioClipPtr clip, const VoiceParams& params, double startFrame) {
  if (!clip || clip->samples() == 0) return {};
  int slot = -1;
  for (int i = 0; i < kMaxVoices; ++i) {
    if (!slots_[i].used) {
      slot = i;
      break;
    }
  }
  if (slot < 0) {
    // A voice that ran out keeps its slot until Update sees the report, so a full table may still
    // have room.
    Update();  // voices that ended since the last frame
    for (int i = 0; i < kMaxVoices && slot < 0; ++i) {
      if (!slots_[i].used) slot = i;
    }
    if (slot < 0) {
      if (!warnedBusy_) {
        Log::Warning("audio: all ", kMaxVoices, " voices are busy; ", clip->name(), " is not played");
        warnedBusy_ = true;
      }
      return {};
    }
  }
  Slot& s = slots_[slot];
  uint32_t generation = nextGeneration_++;
  if (nextGeneration_ == 0) nextGeneration_ = 1;
  Command c{};
  c.op = Op::Start;
  c.slot = static_cast<int16_t>(slot);
  c.generation = generation;
  // The command carries bare pointers; the slot holds the owning ones. The audio thread thus never
  // drops a last reference and never frees memory.
  c.clip = clip.get();
  c.value = std::clamp(startFrame, 0.0, static_cast<double>(clip->samples() - 1));
  std::unique_ptr<AudioStream> stream;
  if (clip->streamed()) {
    stream = std::make_unique<AudioStream>(*clip, c.value);
    if (!stream->ok()) {
      Log::Error("audio: cannot stream ", clip->name());
      return {};
    }
    c.stream = stream.get();
  }
  c.params = params;
  c.params.pitch = std::clamp(params.pitch, 0.01f, 16.0f);
  c.params.volume = std::clamp(params.volume, 0.0f, 1.0f);
  // The slot is claimed only once the command is queued. On failure the new stream is freed on
  // return, as the audio thread never saw it.
  if (!Send(c)) return {};
  ++usedSlots_;
  s.used = true;
  s.paused = false;
  s.generation = generation;
  s.startFrame = c.value;
  // Until this command is processed, Position answers with startFrame instead of what the slot's
  // previous voice published.
  s.positionSequence = nextSequence_ - 1;
  s.clip = std::move(clip);
  s.stream = std::move(stream);
  return {slot, generation};
}

void Mixer::Stop(VoiceId id) {
  if (!Live(id)) return;
  Command c{};
  c.op = Op::Stop;
  c.slot = static_cast<int16_t>(id.slot);
  c.generation = id.generation;
  if (!Send(c)) {
    // The audio thread may still read the clip: keep it until the mixer goes.
    retired_.push_back({std::move(slots_[id.slot].clip), std::move(slots_[id.slot].stream), kNeverProcessed});
  }
  // After a failed Send both pointers have already been moved out, so this frees the slot without
  // adding a second entry.
  Retire(id.slot);
}

void Mixer::Pause(VoiceId id) {
  if (!Live(id) || slots_[id.slot].paused) return;
  Command c{};
  c.op = Op::Pause;
  c.slot = static_cast<int16_t>(id.slot);
  c.generation = id.generation;
  if (Send(c)) slots_[id.slot].paused = true;
}

void Mixer::Resume(VoiceId id) {
  if (!Live(id) || !slots_[id.slot].paused) return;
  Command c{};
  c.op = Op::Resume;
  c.slot = static_cast<int16_t>(id.slot);
  c.generation = id.generation;
  if (Send(c)) slots_[id.slot].paused = false;
}

// Forms the whole body of a setter: it returns early for a dead id and declares c itself. The send
// result is ignored, so a command that finds the queue full is lost.
#define PLATFORM_VOICE_COMMAND(OP, FIELD, VALUE) \
  if (!Live(id)) return;                         \
  Command c{};                                   \
  c.op = OP;                                     \
  c.slot = static_cast<int16_t>(id.slot);        \
  c.generation = id.generation;                  \
  c.FIELD = VALUE;                               \
  Send(c)

void Mixer::SetVolume(VoiceId id, float volume) {
  PLATFORM_VOICE_COMMAND(Op::Volume, value, std::clamp(volume, 0.0f, 1.0f));
}
void Mixer::SetPitch(VoiceId id, float pitch) {
  PLATFORM_VOICE_COMMAND(Op::Pitch, value, std::clamp(pitch, 0.01f, 16.0f));
}
void Mixer::SetLoop(VoiceId id, bool loop) { PLATFORM_VOICE_COMMAND(Op::Loop, flag, loop); }
void Mixer::SetMute(VoiceId id, bool mute) { PLATFORM_VOICE_COMMAND(Op::Mute, flag, mute); }
void Mixer::SetGroup(VoiceId id, AudioGroup group) { PLATFORM_VOICE_COMMAND(Op::Group, params.group, group); }
#undef PLATFORM_VOICE_COMMAND

void Mixer::Seek(VoiceId id, double frame) {
  if (!Live(id)) return;
  Slot& s = slots_[id.slot];
  Command c{};
  c.op = Op::Seek;
  c.slot = static_cast<int16_t>(id.slot);
  c.generation = id.generation;
  c.value = std::clamp(frame, 0.0, static_cast<double>(s.clip->samples() - 1));
  std::unique_ptr<AudioStream> stream;
  if (s.clip->streamed()) {
    // A stream seeks by a new reader opened here; the audio thread swaps it in.
    stream = std::make_unique<AudioStream>(*s.clip, c.value);
    if (!stream->ok()) return;
    c.stream = stream.get();
  }
  if (!Send(c)) return;
  if (stream) {
    // The old reader may be in use until the Seek is processed, so it is retired under that
    // command's number. The clip stays with the slot, hence the null.
    retired_.push_back({nullptr, std::move(s.stream), nextSequence_ - 1});
    s.stream = std::move(stream);
  }
  s.startFrame = c.value;
  s.positionSequence = nextSequence_ - 1;
}

// Moves a factor separate from the volume, so SetVolume can be used during a fade. With stopAtEnd
// the voice ends once the target is reached.
void Mixer::Fade(VoiceId id, float target, float seconds, bool stopAtEnd) {
  if (!Live(id)) return;
  Command c{};
  c.op = Op::Fade;
  c.slot = static_cast<int16_t>(id.slot);
  c.generation = id.generation;
  c.value = std::clamp(target, 0.0f, 1.0f);
  c.seconds = std::max(seconds, 0.0f);
  c.flag = stopAtEnd;
  Send(c);
}

void Mixer::StopAll() {
  for (int i = 0; i < kMaxVoices; ++i) {
    if (slots_[i].used) Stop({i, slots_[i].generation});
  }
}

bool Mixer::IsActive(VoiceId id) const { return Live(id); }
bool Mixer::IsPlaying(VoiceId id) const { return Live(id) && !slots_[id.slot].paused; }
bool Mixer::IsPaused(VoiceId id) const { return Live(id) && slots_[id.slot].paused; }

// Gives whole frames. After a Seek to 5000 sent as command 12, it returns 5000 while the processed
// mark is at 11, and the published position from 12 on.
double Mixer::Position(VoiceId id) const {
  if (!Live(id)) return 0.0;
  const Slot& s = slots_[id.slot];
  if (processedSequence_.load(std::memory_order_acquire) < s.positionSequence) return s.startFrame;
  uint64_t p = published_[id.slot].load(std::memory_order_acquire);
  if (static_cast<uint32_t>(p >> 32) != id.generation) return s.startFrame;
  return static_cast<double>(static_cast<uint32_t>(p));
}

int Mixer::ActiveVoices() const {
  int n = 0;
  for (int i = 0; i < kMaxVoices; ++i) n += Live({i, slots_[i].generation}) ? 1 : 0;
  return n;
}

size_t Mixer::HeldClips() const {
  size_t n = retired_.size();
  for (auto& s : slots_) n += (s.clip || s.stream) ? 1 : 0;
  return n;
}

void Mixer::Update() {
  for (int i = 0; i < kMaxVoices; ++i) {
    Slot& s = slots_[i];
    // The audio thread let go of a voice that reached its end before it reported it.
    if (s.used && finished_[i].load(std::memory_order_acquire) == s.generation) {
      --usedSlots_;
      s.used = false;
      s.paused = false;
      s.clip.reset();
      s.stream.reset();
    }
  }
  uint64_t done = processedSequence_.load(std::memory_order_acquire);
  // An entry retired under number 40 stays while the mark is 39 and goes at 40: by then the voice
  // has dropped its pointers or taken new ones.
  std::erase_if(retired_, [done](const Retired& r) { return r.sequence <= done; });
}

// --- audio thread --------------------------------------------------------------------------------

void Mixer::EndVoice(int slot, Voice& v) {
  v.active = false;
  v.clip = nullptr;
  v.stream = nullptr;
  // Must be last. The release store makes the cleared pointers visible first, and Update may
  // destroy the clip as soon as it reads this.
  finished_[slot].store(v.generation, std::memory_order_release);
}

// Empties the queue in order. It runs on the audio thread while a device is running and otherwise
// on the main thread, so the queue has one consumer at a time.
void Mixer::ProcessCommands() {
  Command c;
  uint64_t last = 0;
  while (commands_.Pop(c)) {
    last = c.sequence;
    Voice& v = voices_[c.slot];
    if (c.op == Op::Start) {
      v = Voice{};
      v.clip = c.clip;
      v.stream = c.stream;
      v.generation = c.generation;
      v.pos = c.value;
      v.pitch = c.params.pitch;
      v.volume = c.params.volume;
      v.loop = c.params.loop;
      v.mute = c.params.mute;
      v.group = c.params.group;
      v.gain = -1.0f;  // takes its target at once on the first frame
      v.active = true;
      published_[c.slot].store(Pack(v.generation, v.pos), std::memory_order_release);
      continue;
    }
    // A voice can end by itself while commands for it are still queued; they are dropped here and
    // cannot touch a later voice in the slot.
    if (!v.active || v.generation != c.generation) continue;
    switch (c.op) {
      // Not reported through finished_, because the main thread has already given up the slot.
      case Op::Stop:
        v.active = false;
        v.clip = nullptr;
        v.stream = nullptr;
        break;
      case Op::Pause: v.paused = true; break;
      case Op::Resume: v.paused = false; break;
      case Op::Volume: v.volume = static_cast<float>(c.value); break;
      case Op::Pitch: v.pitch = static_cast<float>(c.value); break;
      case Op::Loop: v.loop = c.flag; break;
      case Op::Mute: v.mute = c.flag; break;
      case Op::Group: v.group = c.params.group; break;
      case Op::Seek:
        if (c.stream) v.stream = c.stream;
        v.pos = c.value;
        published_[c.slot].store(Pack(v.generation, v.pos), std::memory_order_release);
        break;
      case Op::Fade: {
        v.fadeTarget = static_cast<float>(c.value);
        v.fadeStops = c.flag;
        // The fade's length in output frames: half a second at 48000 Hz is 24000, so going from 1
        // to 0 moves by -1/24000 per frame. A fade under one frame, or one already at its target,
        // completes at once.
        float span = c.seconds * static_cast<float>(outputRate_);
        if (span < 1.0f || v.fade == v.fadeTarget) {
          v.fade = v.fadeTarget;
          v.fadeStep = 0.0f;
          if (v.fadeStops) EndVoice(c.slot, v);
        } else {
          v.fadeStep = (v.fadeTarget - v.fade) / span;
        }
        break;
      }
      case Op::Start: break;
    }
  }
  // Command numbers are taken to be above 0, so an empty queue leaves the mark alone. Stored after
  // the loop, when the pointers of stopped voices are already cleared.
  if (last) processedSequence_.store(last, std::memory_order_release);
}

namespace {
// Sums frames of clip data d from pos in steps of step into out at gain g (constant) while every
// read stays inside the clip (pos + 1 < n).
template <bool Stereo>
double MixSpan(const float* d, double pos, double step, float g, float* out, int frames) {
  for (int f = 0; f < frames; ++f) {
    // Linear interpolation between neighbours: position 10.25 takes three quarters of frame 10 and
    // one quarter of frame 11. Results are added to out, which already holds the voices mixed
    // before.
    const int64_t i0 = static_cast<int64_t>(pos);
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    if constexpr (Stereo) {
      const float* a = d + 2 * i0;
      out[2 * f] += (a[0] + (a[2] - a[0]) * t) * g;
      out[2 * f + 1] += (a[1] + (a[3] - a[1]) * t) * g;
    } else {
      const float s = (d[i0] + (d[i0 + 1] - d[i0]) * t) * g;
      out[2 * f] += s;
      out[2 * f + 1] += s;
    }
    pos += step;
  }
  return pos;
}
}  // namespace

// Advances fade and gain by one output frame. Returns false if the fade ended the voice, and the
// caller must then stop at once, since its clip and stream pointers are null.
bool Mixer::StepGain(Voice& v, float target, double pos) {
  if (v.fadeStep != 0.0f) {
    v.fade += v.fadeStep;
    // A rising fade is done at or above its target, a falling one once it drops below; the
    // overshoot is then removed by setting the target exactly.
    if ((v.fadeStep > 0.0f) == (v.fade >= v.fadeTarget)) {
      v.fade = v.fadeTarget;
      v.fadeStep = 0.0f;
      if (v.fadeStops) {
        v.pos = pos;
        EndVoice(static_cast<int>(&v - voices_.data()), v);
        return false;
      }
    }
  }
  v.gain += (target * v.fade - v.gain) * smoothing_;
  return true;
}

// Goes frame by frame throughout, because the window may have to slide at any frame. Ensure must
// come before the two Sample calls it prepares.
void Mixer::MixStreamVoice(Voice& v, float* out, int frames, float groupGain) {
  AudioStream& stream = *v.stream;
  const int64_t n = v.clip->samples();
  const double step = static_cast<double>(v.pitch) * v.clip->frequency() / outputRate_;
  const float target = v.mute ? 0.0f : v.volume * groupGain;
  // A negative gain marks a new voice: it starts at its full level instead of gliding up from
  // silence.
  if (v.gain < 0.0f) v.gain = target * v.fade;
  double pos = v.pos;
  for (int f = 0; f < frames; ++f) {
    if (!StepGain(v, target, pos)) return;
    const int64_t i0 = static_cast<int64_t>(pos);
    const float t = static_cast<float>(pos - static_cast<double>(i0));
    stream.Ensure(i0, v.loop);
    for (int c = 0; c < 2; ++c) {
      const float a = stream.Sample(i0, c);
      const float b = stream.Sample(i0 + 1, c);
      out[2 * f + c] += (a + (b - a) * t) * v.gain;
    }
    pos += step;
    if (pos >= static_cast<double>(n)) {
      if (!v.loop) {
        v.pos = pos;
        EndVoice(static_cast<int>(&v - voices_.data()), v);
        return;
      }
      pos -= static_cast<double>(n);
      // Keeps window and position on the same count. In a clip of 480000 frames, position 480000.5
      // becomes 0.5 and a window starting at 479000 now starts at -1000, so frame 0 is still found
      // at index 1000.
      stream.Rebase(n);
    }
  }
  v.pos = pos;
}

void Mixer::MixVoice(Voice& v, float* out, int frames, float groupGain) {
  if (v.stream) return MixStreamVoice(v, out, frames, groupGain);
  const AudioClip& clip = *v.clip;
  const float* d = clip.data();
  const int64_t n = clip.samples();
  const bool stereo = clip.channels() == 2;
  // Clip frames per output frame: a 22050 Hz clip at pitch 2 on a 44100 Hz output moves by exactly
  // 1.
  const double step = static_cast<double>(v.pitch) * clip.frequency() / outputRate_;
  const float target = v.mute ? 0.0f : v.volume * groupGain;
  if (v.gain < 0.0f) v.gain = target * v.fade;
  const int slot = static_cast<int>(&v - voices_.data());
  double pos = v.pos;
  int f = 0;
  while (f < frames) {
    const bool steady = v.fadeStep == 0.0f && std::fabs(target * v.fade - v.gain) < 1e-6f;
    // How far the position is from the last frame, which has no right neighbour. With 100 frames,
    // position 90 and step 1, room is 9 and the span 8, reading up to frame 98; the remaining
    // frames take the slow path.
    const double room = static_cast<double>(n - 1) - pos;
    // Frames whose reads stay inside the clip, one short of the exact count so that rounding in
    // the running position can never read past the end.
    const int span = room > 0.0 ? static_cast<int>(std::min<double>(frames - f, std::ceil(room / step) - 1.0)) : 0;
    if (steady && span >= 1) {
      // The common case: constant gain, and the next reads stay inside the clip.
      v.gain = target * v.fade;
      pos = stereo ? MixSpan<true>(d, pos, step, v.gain, out + 2 * f, span)
                   : MixSpan<false>(d, pos, step, v.gain, out + 2 * f, span);
      f += span;
    } else {
      // One frame at a time: a fade or a volume glide under way, or the clip's last frame.
      if (!StepGain(v, target, pos)) return;
      // Always a valid frame, since the check at the bottom of the loop wraps or ends the voice
      // once pos reaches n.
      const int64_t i0 = static_cast<int64_t>(pos);
      const float t = static_cast<float>(pos - static_cast<double>(i0));
      // The frame after the last one is the first again when looping, silence otherwise.
      const int64_t i1 = i0 + 1 < n ? i0 + 1 : (v.loop ? 0 : -1);
      if (stereo) {
        float a0 = d[2 * i0], a1 = d[2 * i0 + 1];
        float b0 = i1 >= 0 ? d[2 * i1] : 0.0f, b1 = i1 >= 0 ? d[2 * i1 + 1] : 0.0f;
        out[2 * f] += (a0 + (b0 - a0) * t) * v.gain;
        out[2 * f + 1] += (a1 + (b1 - a1) * t) * v.gain;
      } else {
        float a = d[i0];
        float b = i1 >= 0 ? d[i1] : 0.0f;
        float s = (a + (b - a) * t) * v.gain;
        out[2 * f] += s;
        out[2 * f + 1] += s;
      }
      pos += step;
      ++f;
    }
    if (pos >= static_cast<double>(n)) {
      if (!v.loop) {
        v.pos = pos;
        EndVoice(slot, v);
        return;
      }
      // A remainder, not one subtraction, because a step can be longer than a very short clip:
      // with 4 frames, position 19 becomes 3.
      pos = std::fmod(pos, static_cast<double>(n));
    }
  }
  v.pos = pos;
}

void Mixer::Render(float* out, int frames) {
  // Commands take effect at buffer boundaries only, so a change can wait up to one buffer: 512
  // frames are about 11 ms at 48000 Hz.
  ProcessCommands();
  std::fill(out, out + static_cast<size_t>(frames) * 2, 0.0f);
  // Volumes are read once per buffer, so voices of one group share the same value; each voice's
  // gain glides toward it.
  const float master = master_.load(std::memory_order_relaxed);
  const float groups[2] = {groupVolume_[0].load(std::memory_order_relaxed) * master,
                           groupVolume_[1].load(std::memory_order_relaxed) * master};
  bool mixed = false;
  for (int i = 0; i < kMaxVoices; ++i) {
    Voice& v = voices_[i];
    if (!v.active || v.paused) continue;
    mixed = true;
    MixVoice(v, out, frames, groups[static_cast<int>(v.group)]);
    // A voice that ended in this buffer has been reported through finished_ and needs no position.
    if (v.active) published_[i].store(Pack(v.generation, v.pos), std::memory_order_release);
  }
  if (!mixed) return;  // silence needs no clamping
  // Voices are summed without a limit, so two at 0.8 reach 1.6 and are cut to 1 here, after the
  // last one is added.
  for (int i = 0; i < frames * 2; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace platform
