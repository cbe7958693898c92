// Every sound of the game goes through one persistent audio controller, addressed by enumeration
// values rather than clips: PlaySound(SoundType::CarCrash), PlayVoice(VoiceType::HurryUp). The
// controller holds one music source and one component (with its own source) per sound, voice and
// driver line. While a scene loads, gameplay sounds and voices are dropped.
#pragma once

#include <map>
#include <optional>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/component.h"
#include "platform/core/routine.h"
#include "shell/game_enums.h"

namespace shell {

class Music : public platform::Component {
 public:
  MusicType musicType = MusicType::Menu;
  platform::AudioClipPtr audioClip;
};

class Sound : public platform::Component {
 public:
  SoundType soundType = SoundType::MenuBtn;
  bool unstopable = false;
  bool DelayIsBroken = false;
  float initVolume = 1.0f;
  platform::AudioSource* AudioSource() const { return source_; }

  virtual void Initialize();
  virtual void Play(bool isLoop);
  void Stop();
  void StopSmooth(float stopTime);
  void EndFades();

 protected:
  platform::AudioSource* source_ = nullptr;

 private:
  platform::Routine SmoothStopRoutine(float stopTime);
  platform::RoutineId fade_ = 0;
};

class SoundRandom : public Sound {
 public:
  std::vector<platform::AudioClipPtr> tracks;
  void Play(bool isLoop) override;
};

class Voice : public platform::Component {
 public:
  VoiceType voiceType = VoiceType::HurryUp;
  bool DelayIsBroken = false;
  platform::AudioSource* AudioSource() const { return source_; }

  virtual bool IsPlaying() const;
  virtual void Initialize();
  virtual void Play(bool isLoop);
  virtual void UnPause();
  virtual void Stop();
  virtual void Pause();

 protected:
  platform::AudioSource* source_ = nullptr;
};

class VoiceRandom : public Voice {
 public:
  float minLoopDelay = 3.0f;
  float maxLoopDelay = 6.0f;
  std::vector<platform::AudioClipPtr> tracks;
  bool _isLoop = false;
  bool isPlaying = false;

  bool IsPlaying() const override;
  void Play(bool isLoop) override;
  void UnPause() override;
  void Stop() override;
  void Pause() override;
  void PlayLoop(float initDelay, float loopDelay);
  void PlayRandomTrack();

 private:
  void StopLoop();
  platform::RoutineId schedule_ = 0;
};

class CharVoice : public platform::Component {
 public:
  CharVoiceType voiceType = CharVoiceType::Hello;
  std::vector<platform::AudioClipPtr> bromTracks, pelloTracks, momTracks, oskaTracks;
  platform::AudioSource* AudioSource() const { return source_; }
  void Initialize();
  void Play(CharacterType character);

 private:
  platform::AudioSource* source_ = nullptr;
};

class AudioController : public platform::Component {
 public:
  // The singleton; created from the "AudioPlayer" template and initialised when missing.
  static AudioController* Instance();
  // The singleton when there is one; never makes one (for destructors and scene ends).
  static AudioController* Existing();
  // Makes controller the singleton (a test's own, set up as it needs); null lets the next
  // Instance() build one again.
  static void Install(AudioController* controller);

  platform::Ref<platform::GameObject> musicsTransform, soundsTransform, voiceTransform;
  bool GameplaySoundBlocked = false;

  void PlayMusic(MusicType musicType);
  bool MusicIsPlaying(MusicType musicType) const;
  void StopMusic();

  void PlaySound(SoundType soundType, bool isLoop = false);
  bool SoundIsPlaying(SoundType soundType) const;
  void PlaySoundIfNotPlaying(SoundType soundType, bool isLoop = false);
  void StopSound(SoundType soundType);
  void StopSoundIfPlaying(SoundType soundType);
  void SetSoundPitch(SoundType soundType, float value);
  void StopSoundSmooth(SoundType soundType, float stopTime);
  void StopAllSounds();
  void StopAllVoices();
  void PlaySoundDelayed(SoundType soundType, float delay);
  // A routine for the caller to run: waits, then StopSoundIfPlaying.
  platform::Routine StopSoundDelayed(SoundType sound, float delay);

  void PlayVoice(VoiceType voiceType, bool isLoop = false);
  bool VoiceIsPlaying(VoiceType voiceType) const;
  void StopVoice(VoiceType voiceType);

  void PlayCharVoice(CharacterType character, CharVoiceType voiceType);
  bool CharVoiceIsPlaying(CharVoiceType voiceType) const;
  void StopCharVoice(CharVoiceType voiceType);

  // Builds the lookup maps from the components below the three holders.
  void Initialize();
  Sound* FindSound(SoundType t) const;
  Voice* FindVoice(VoiceType t) const;
  CharVoice* FindCharVoice(CharVoiceType t) const;

  void Awake() override;
  // Starts a track asked for before its clip had loaded, once it has.
  void Update() override;

 private:
  platform::Routine DelayedPlay(Sound* sound, float delay);
  // Asking for a value with no component is reported once per value and otherwise ignored.
  void ReportMissing(const char* kind, std::string_view name) const;

  platform::AudioSource* musicSource = nullptr;
  std::map<MusicType, platform::Ref<Music>> musicsDic;
  std::map<SoundType, platform::Ref<Sound>> soundsDic;
  std::map<VoiceType, platform::Ref<Voice>> voiceDic;
  std::map<CharVoiceType, platform::Ref<CharVoice>> charVoiceDic;
  platform::AudioClipPtr currentMusicClip_;
  std::optional<MusicType> pendingMusic_;
  mutable std::vector<std::string> reportedMissing_;
  bool initialized_ = false;
};

}  // namespace shell
