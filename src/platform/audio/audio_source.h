// A component that plays clips through the engine's mixer, and the listener's volumes.
//
//   auto* engine = go->AddComponent<AudioSource>();
//   engine->SetClip(idleClip);
//   engine->SetLoop(true);
//   engine->Play();
//   engine->SetPitch(1.0f + speed01);   // resampled per source
#pragma once

#include <array>

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/core/component.h"

namespace platform {

class AudioSource : public Component {
 public:
  // Starts playing when the component is enabled.
  bool playOnAwake = false;

  const AudioClipPtr& clip() const { return clip_; }
  // Changing the clip stops the current play.
  void SetClip(AudioClipPtr clip);
  float volume() const { return volume_; }
  void SetVolume(float volume);  // 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);  // 1 plays at the clip's own speed; 2 an octave higher
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  AudioGroup group() const { return group_; }
  void SetGroup(AudioGroup group);

  // Plays the clip from the start (or from the position set while stopped).
  void Play();
  // Plays clip once on a voice of its own, over whatever this source plays. Stop ends it too.
  void PlayOneShot(AudioClipPtr clip, float volumeScale = 1.0f);
  void Stop();
  void Pause();
  void UnPause();
  // The clip, or one of its one-shots, is playing (not paused).
  bool isPlaying() const;
  bool isPaused() const;

  // The play position in seconds and in sample frames of the clip.
  float time() const;
  void SetTime(float seconds);
  int timeSamples() const;
  void SetTimeSamples(int frames);

  // Moves the source's fade factor (on top of its volume) to target over seconds.
  void FadeTo(float target, float seconds);
  // Fades to silence over seconds, then stops.
  void FadeOut(float seconds);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  VoiceParams Params() const;

  AudioClipPtr clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool mute_ = false;
  AudioGroup group_ = AudioGroup::Effects;
  VoiceId voice_;
  double startFrame_ = 0.0;  // where the next Play starts
  std::array<VoiceId, 4> oneShots_{};
  size_t nextOneShot_ = 0;
};

// The listener: one volume for music and one for sound effects (the parents' settings), and a
// master volume over both.
namespace AudioListener {
void SetMusicVolume(float volume);
float MusicVolume();
void SetEffectsVolume(float volume);
float EffectsVolume();
void SetVolume(float volume);
float Volume();
}  // namespace AudioListener

}  // namespace platform
