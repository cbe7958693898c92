/*
 * Keeps one source's settings and passes changes on to the shared mixer by voice id. The settings
 * live here, so they hold while nothing plays, and Params hands them to the next voice. Ids of
 * ended voices may stay in place, because the mixer ignores an id that is no longer live. The play
 * position belongs to the mixer while the voice is active and to startFrame_ otherwise.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>

namespace platform {

namespace {
Mixer& M() { return Mixer::Get(); }
}  // namespace

VoiceParams AudioSource::Params() const {
  VoiceParams p;
  p.volume = volume_;
  p.pitch = pitch_;
  p.loop = loop_;
  p.mute = mute_;
  p.group = group_;
  return p;
}

void AudioSource::SetClip(AudioClipPtr clip) {
  if (clip == clip_) return;
  M().Stop(voice_);
  voice_ = {};
  // A position set while stopped was counted in the old clip's frames.
  startFrame_ = 0.0;
  clip_ = std::move(clip);
}

// Reaches the main voice only. A one-shot keeps the volume it started with, while mute and group
// changes are passed on to tracked one-shots too.
void AudioSource::SetVolume(float volume) {
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (volume == volume_) return;
  volume_ = volume;
  M().SetVolume(voice_, volume_);
}

void AudioSource::SetPitch(float pitch) {
  pitch = std::clamp(pitch, 0.01f, 16.0f);
  if (pitch == pitch_) return;
  pitch_ = pitch;
  M().SetPitch(voice_, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  if (loop == loop_) return;
  loop_ = loop;
  M().SetLoop(voice_, loop_);
}

void AudioSource::SetMute(bool mute) {
  if (mute == mute_) return;
  mute_ = mute;
  M().SetMute(voice_, mute_);
  for (VoiceId id : oneShots_) M().SetMute(id, mute_);
}

void AudioSource::SetGroup(AudioGroup group) {
  if (group == group_) return;
  group_ = group;
  M().SetGroup(voice_, group_);
  for (VoiceId id : oneShots_) M().SetGroup(id, group_);
}

void AudioSource::Play() {
  M().Stop(voice_);
  voice_ = M().Play(clip_, Params(), startFrame_);
  // The start position serves one play; the next Play begins at frame 0 unless it is set again.
  startFrame_ = 0.0;
}

void AudioSource::PlayOneShot(AudioClipPtr clip, float volumeScale) {
  VoiceParams p = Params();
  // Fixed for the life of the one-shot: a volume of 0.5 with a scale of 3 gives 1.5, which is
  // clamped to 1.
  p.volume = std::clamp(volume_ * volumeScale, 0.0f, 1.0f);
  p.loop = false;
  VoiceId id = M().Play(std::move(clip), p);
  if (!id) return;
  oneShots_[nextOneShot_] = id;  // an older one-shot in this place plays on untracked
  nextOneShot_ = (nextOneShot_ + 1) % oneShots_.size();
}

void AudioSource::Stop() {
  M().Stop(voice_);
  voice_ = {};
  startFrame_ = 0.0;
  for (VoiceId& id : oneShots_) {
    M().Stop(id);
    id = {};
  }
}

// Pauses the main voice only, so isPlaying stays true while a one-shot is still sounding.
void AudioSource::Pause() { M().Pause(voice_); }

void AudioSource::UnPause() { M().Resume(voice_); }

bool AudioSource::isPlaying() const {
  if (M().IsPlaying(voice_)) return true;
  for (VoiceId id : oneShots_) {
    if (M().IsPlaying(id)) return true;
  }
  return false;
}

bool AudioSource::isPaused() const { return M().IsPaused(voice_); }

float AudioSource::time() const {
  if (!clip_) return 0.0f;
  // Once a clip has run out its voice is no longer active, and this falls back to startFrame_,
  // which Play left at 0.
  double frame = M().IsActive(voice_) ? M().Position(voice_) : startFrame_;
  return static_cast<float>(frame / clip_->frequency());
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) return;
  SetTimeSamples(static_cast<int>(std::max(seconds, 0.0f) * clip_->frequency()));
}

int AudioSource::timeSamples() const {
  if (!clip_) return 0;
  return static_cast<int>(M().IsActive(voice_) ? M().Position(voice_) : startFrame_);
}

void AudioSource::SetTimeSamples(int frames) {
  if (!clip_) return;
  double frame =
      std::clamp(static_cast<double>(frames), 0.0, static_cast<double>(std::max<int64_t>(clip_->samples() - 1, 0)));
  if (M().IsActive(voice_)) M().Seek(voice_, frame);
  else startFrame_ = frame;
}

// The fade factor belongs to the voice and is not kept here: without a live voice the call does
// nothing, and the next Play starts afresh.
void AudioSource::FadeTo(float target, float seconds) { M().Fade(voice_, target, seconds, false); }

void AudioSource::FadeOut(float seconds) { M().Fade(voice_, 0.0f, seconds, true); }

void AudioSource::OnEnable() {
  if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

namespace AudioListener {
void SetMusicVolume(float volume) { M().SetGroupVolume(AudioGroup::Music, volume); }
float MusicVolume() { return M().GroupVolume(AudioGroup::Music); }
void SetEffectsVolume(float volume) { M().SetGroupVolume(AudioGroup::Effects, volume); }
float EffectsVolume() { return M().GroupVolume(AudioGroup::Effects); }
void SetVolume(float volume) { M().SetMasterVolume(volume); }
float Volume() { return M().MasterVolume(); }
}  // namespace AudioListener

}  // namespace platform
