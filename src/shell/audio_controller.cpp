/*
 * Plays the game's music, sounds and voices through one controller that survives scene changes. On
 * waking it gathers the sound components under its three holders into dictionaries keyed by
 * enumeration value and prepares each one; later calls look the component up, and a missing one is
 * warned about once and otherwise ignored. Sounds and voices play on sources of their own, while
 * music shares a single source on the controller and may wait for its clip to load. DelayIsBroken
 * on a sound links stopping with delayed plays: a stop raises it, and a waiting play checks it
 * before it starts.
 */
#include "shell/audio_controller.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "shell/editor_debug.h"

namespace shell {

using platform::AudioClipPtr;
using platform::Routine;
namespace Wait = platform::Wait;

namespace {
platform::Ref<AudioController> g_instance;

// The pointer leads into the given list, so it is good only while that list is unchanged. An empty
// list gives null, and each caller decides what that means.
const AudioClipPtr* PickRandom(const std::vector<AudioClipPtr>& clips) {
  if (clips.empty()) return nullptr;
  return &clips[static_cast<size_t>(platform::Random::Range(0, static_cast<int>(clips.size())))];
}
}  // namespace

// --- sounds ------------------------------------------------------------------------------------

void Sound::Initialize() {
  source_ = GetComponent<platform::AudioSource>();
  if (!source_) source_ = gameObject().AddComponent<platform::AudioSource>();
  // Remembered as the full volume: fades work out their step from it and put it back at the end,
  // so this has to run before any fade.
  initVolume = source_->volume();
}

void Sound::Play(bool isLoop) {
  if (!source_) return;
  source_->SetLoop(isLoop);
  DelayIsBroken = false;
  source_->Play();
  platform::Report::Event("sfx", {{"sfx", Name(soundType)}});
}

void Sound::Stop() {
  if (source_) source_->Stop();
  // Also calls off a delayed play that is still waiting.
  DelayIsBroken = true;
}

// A fade cut off halfway would leave the source quiet for the next play, so the routine is stopped
// and the starting volume put back. Does nothing when no fade runs.
void Sound::EndFades() {
  if (fade_) {
    StopRoutine(fade_);
    fade_ = 0;
    if (source_) source_->SetVolume(initVolume);
  }
}

void Sound::StopSmooth(float stopTime) {
  // An earlier fade ends first, so two routines never lower the same source together.
  EndFades();
  fade_ = StartRoutine(SmoothStopRoutine(stopTime));
}

Routine Sound::SmoothStopRoutine(float stopTime) {
  platform::AudioSource* s = source_;
  if (!s) co_return;
  while (s->volume() > 0.0f && s->isPlaying()) {
    // The step is scaled by frame time so the fade lasts stopTime at any frame rate. From 0.8 over
    // 2 s, a frame of 0.02 s takes off 0.8 / 2 * 0.02 = 0.008, which reaches zero after 100
    // frames. A stopTime of zero or less takes off 1 at once and avoids the division.
    float step = stopTime > 0.0f ? initVolume / stopTime * platform::Time::deltaTime() : 1.0f;
    s->SetVolume(std::max(0.0f, s->volume() - step));
    co_await Wait::EndOfFrame();
  }
  // The volume goes back up for the next play. The loop also ends when something else stopped the
  // source, and this line restores the volume then too.
  s->SetVolume(initVolume);
  fade_ = 0;
  Stop();
}

void SoundRandom::Play(bool isLoop) {
  if (source_) {
    // Without any tracks the source keeps the clip it has and plays that.
    if (const AudioClipPtr* clip = PickRandom(tracks)) source_->SetClip(*clip);
  }
  Sound::Play(isLoop);
}

// --- voices ------------------------------------------------------------------------------------

void Voice::Initialize() {
  source_ = GetComponent<platform::AudioSource>();
  if (!source_) source_ = gameObject().AddComponent<platform::AudioSource>();
}
bool Voice::IsPlaying() const { return source_ && source_->isPlaying(); }
void Voice::Play(bool isLoop) {
  if (!source_) return;
  source_->SetLoop(isLoop);
  DelayIsBroken = false;
  source_->Play();
  platform::Report::Event("voice", {{"voice", Name(voiceType)}});
}
void Voice::Stop() {
  if (source_) source_->Stop();
  DelayIsBroken = true;
}
void Voice::Pause() {
  if (source_) source_->Pause();
  DelayIsBroken = true;
}
void Voice::UnPause() {
  DelayIsBroken = false;
  if (source_) source_->UnPause();
}

// A looped voice counts as playing during the silences between its lines too, so the flag is used
// instead of the source, which is idle then.
bool VoiceRandom::IsPlaying() const { return _isLoop ? isPlaying : Voice::IsPlaying(); }

void VoiceRandom::Play(bool isLoop) {
  if (isLoop) {
    // The delay is drawn once for the whole loop. If 7 s is drawn, lines start at 0, 7, 14 and so
    // on; only the track changes each time.
    float d = platform::Random::Range(minLoopDelay, maxLoopDelay);
    PlayLoop(0.0f, d);
    return;
  }
  _isLoop = false;
  PlayRandomTrack();
}

void VoiceRandom::PlayLoop(float initDelay, float loopDelay) {
  // Keeps a second request from restarting a running loop with a new rhythm. While no loop is set
  // this asks the source, so a single line still being said also keeps the loop from starting.
  if (IsPlaying()) return;
  StopRoutine(schedule_);
  schedule_ = InvokeRepeating([this] { PlayRandomTrack(); }, initDelay, loopDelay);
  _isLoop = true;
  isPlaying = true;
}

void VoiceRandom::PlayRandomTrack() {
  if (!source_) return;
  if (const AudioClipPtr* clip = PickRandom(tracks)) source_->SetClip(*clip);
  // The repeating comes from the schedule, so the source itself must play each line once.
  source_->SetLoop(false);
  source_->Play();
  platform::Report::Event("voice", {{"voice", Name(voiceType)}});
}

// Ends the schedule but leaves _isLoop set: that flag records what kind of play was asked for,
// isPlaying whether the schedule runs. UnPause relies on the difference to start a paused loop
// again.
void VoiceRandom::StopLoop() {
  isPlaying = false;
  StopRoutine(schedule_);
  schedule_ = 0;
}

void VoiceRandom::Stop() {
  if (_isLoop) {
    StopLoop();  // the line being said finishes
  } else {
    Voice::Stop();
  }
}

void VoiceRandom::Pause() {
  if (_isLoop) {
    // The line is held at once, then the schedule is ended so that no new line starts during the
    // pause.
    if (source_) source_->Pause();
    StopLoop();
  } else {
    Voice::Pause();
  }
}

void VoiceRandom::UnPause() {
  if (_isLoop) {
    if (source_) source_->UnPause();
    float d = platform::Random::Range(minLoopDelay, maxLoopDelay);
    // The new delay is also used before the first line, giving the line that was just resumed time
    // to finish. With d = 6 the next ones start after 6 and 12 s.
    PlayLoop(d, d);
  } else {
    Voice::UnPause();
  }
}

void CharVoice::Initialize() {
  source_ = GetComponent<platform::AudioSource>();
  if (!source_) source_ = gameObject().AddComponent<platform::AudioSource>();
}

void CharVoice::Play(CharacterType character) {
  if (!source_) return;
  // Stays null for a character without a list here, which ends in silence the same way as an empty
  // list.
  const std::vector<AudioClipPtr>* list = nullptr;
  switch (character) {
    case CharacterType::Brom: list = &bromTracks; break;
    case CharacterType::Pellin: list = &pelloTracks; break;
    case CharacterType::Mother: list = &momTracks; break;
    case CharacterType::Oska: list = &oskaTracks; break;
    default: break;
  }
  // A driver without a line of this kind says nothing (never another driver's line left on the
  // source); --check-assets reports the missing clips.
  const AudioClipPtr* clip = list ? PickRandom(*list) : nullptr;
  if (!clip) return;
  source_->SetClip(*clip);
  source_->SetLoop(false);
  source_->Play();
  platform::Report::Event("voice", {{"voice", Name(voiceType)}, {"character", Name(character)}});
}

// --- the controller ----------------------------------------------------------------------------

void AudioController::Install(AudioController* controller) { g_instance = controller; }

AudioController* AudioController::Existing() { return g_instance.Get(); }

// Returns the controller, making one on first need, from the template if it is registered. Callers
// may therefore use the result at any time, before a scene has brought its own.
AudioController* AudioController::Instance() {
  if (AudioController* a = g_instance.Get()) return a;
  platform::World* world = platform::World::Current();
  platform::GameObject* go =
      platform::Registry::HasTemplate("AudioPlayer") ? world->Instantiate("AudioPlayer") : nullptr;
  if (!go) {
    // No template: an empty controller still answers every call (and plays nothing).
    world->Construct([&] {
      go = world->CreateGameObject("AudioPlayer");
      go->AddComponent<AudioController>();
    });
  }
  return go->GetComponent<AudioController>();
}

void AudioController::Awake() {
  // The first controller stays and a later one removes its whole object, before it could gather
  // any sounds.
  if (AudioController* existing = g_instance.Get(); existing && existing != this) {
    world().Destroy(&gameObject());
    return;
  }
  g_instance = this;
  Initialize();
}

void AudioController::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  world().DontDestroyOnLoad(&gameObject());
  // Music has one source, on the controller itself, and a track is started by swapping its clip;
  // two tracks therefore never play together here.
  musicSource = GetComponent<platform::AudioSource>();
  if (!musicSource) musicSource = gameObject().AddComponent<platform::AudioSource>();
  musicSource->SetGroup(platform::AudioGroup::Music);
  musicSource->SetLoop(true);

  // A second component with a value already taken is reported and left out; the rest go on.
  auto keep = [](auto& dic, auto key, auto* component, const char* kind) {
    // The first component with a value wins. The result tells the caller whether to initialise the
    // component, so one that is left out gets no source from here.
    if (dic.count(key)) {
      platform::Log::Error("AudioController: a second ", kind, " '", Name(key), "' is left out");
      return false;
    }
    dic[key] = component;
    return true;
  };
  if (auto* holder = musicsTransform.Get()) {
    // Music entries only supply a clip and are not initialised. A holder that is not set leaves
    // its dictionary empty, and requests are then reported as missing.
    for (Music* m : holder->GetComponents<Music>()) keep(musicsDic, m->musicType, m, "music");
  }
  if (auto* holder = soundsTransform.Get()) {
    for (Sound* s : holder->GetComponentsInChildren<Sound>(true)) {
      if (keep(soundsDic, s->soundType, s, "sound")) s->Initialize();
    }
  }
  if (auto* holder = voiceTransform.Get()) {
    for (Voice* v : holder->GetComponentsInChildren<Voice>(true)) {
      if (keep(voiceDic, v->voiceType, v, "voice")) v->Initialize();
    }
    for (CharVoice* v : holder->GetComponentsInChildren<CharVoice>(true)) {
      if (keep(charVoiceDic, v->voiceType, v, "character voice")) v->Initialize();
    }
  }
}

void AudioController::ReportMissing(const char* kind, std::string_view name) const {
  std::string key = std::string(kind) + ":" + std::string(name);
  // Lookups can happen every frame, so each kind and name is warned about once, remembered under a
  // key such as "sound:Siren".
  if (std::find(reportedMissing_.begin(), reportedMissing_.end(), key) != reportedMissing_.end()) return;
  reportedMissing_.push_back(key);
  EditorDebug::Warning("AudioController: no ", kind, " for '", name, "'");
}

Sound* AudioController::FindSound(SoundType t) const {
  auto it = soundsDic.find(t);
  // The dictionary holds Refs, so a component destroyed since start-up gives null and is treated
  // like one that never existed.
  Sound* s = it == soundsDic.end() ? nullptr : it->second.Get();
  if (!s) ReportMissing("sound", Name(t));
  return s;
}
Voice* AudioController::FindVoice(VoiceType t) const {
  auto it = voiceDic.find(t);
  Voice* v = it == voiceDic.end() ? nullptr : it->second.Get();
  if (!v) ReportMissing("voice", Name(t));
  return v;
}
CharVoice* AudioController::FindCharVoice(CharVoiceType t) const {
  auto it = charVoiceDic.find(t);
  CharVoice* v = it == charVoiceDic.end() ? nullptr : it->second.Get();
  if (!v) ReportMissing("character voice", Name(t));
  return v;
}

void AudioController::PlayMusic(MusicType musicType) {
  auto it = musicsDic.find(musicType);
  Music* m = it == musicsDic.end() ? nullptr : it->second.Get();
  if (!m || !musicSource) {
    ReportMissing("music", Name(musicType));
    return;
  }
  // The newest request wins: a track still waiting for its clip must not start later over this
  // one. An unknown track returns above and leaves the waiting one alone.
  pendingMusic_.reset();
  if (!m->audioClip) {
    pendingMusic_ = musicType;  // still loading: it starts when it arrives
    return;
  }
  currentMusicClip_ = m->audioClip;
  musicSource->SetClip(m->audioClip);
  musicSource->Play();
  platform::Report::Event("music_play", {{"music", Name(musicType)}});
}

void AudioController::Update() {
  if (!pendingMusic_) return;
  auto it = musicsDic.find(*pendingMusic_);
  Music* m = it == musicsDic.end() ? nullptr : it->second.Get();
  // Asks each frame whether the clip has arrived. PlayMusic takes the value by copy, so clearing
  // the pending request inside it does no harm, and that clearing ends the polling.
  if (m && m->audioClip) PlayMusic(*pendingMusic_);
}

bool AudioController::MusicIsPlaying(MusicType musicType) const {
  auto it = musicsDic.find(musicType);
  const Music* m = it == musicsDic.end() ? nullptr : it->second.Get();
  // A track still loading counts as playing, so a caller that checks first does not ask again each
  // frame. The track still on the source no longer counts, since it is about to be replaced.
  if (pendingMusic_) return pendingMusic_ == musicType;
  return m && musicSource && musicSource->clip() && musicSource->clip() == m->audioClip;
}

void AudioController::StopMusic() {
  // Without this a clip that finished loading after the stop would start the music again.
  pendingMusic_.reset();
  if (musicSource) musicSource->Stop();
}

void AudioController::PlaySound(SoundType soundType, bool isLoop) {
  // The block holds back new plays only. What already sounds goes on, and the stop methods work
  // regardless.
  if (GameplaySoundBlocked) return;
  if (Sound* s = FindSound(soundType)) s->Play(isLoop);
}

bool AudioController::SoundIsPlaying(SoundType soundType) const {
  Sound* s = FindSound(soundType);
  return s && s->AudioSource() && s->AudioSource()->isPlaying();
}

void AudioController::PlaySoundIfNotPlaying(SoundType soundType, bool isLoop) {
  // Keeps a running sound from being started over when this is called repeatedly.
  if (!SoundIsPlaying(soundType)) PlaySound(soundType, isLoop);
}

void AudioController::StopSound(SoundType soundType) {
  if (Sound* s = FindSound(soundType)) s->Stop();
}

void AudioController::StopSoundIfPlaying(SoundType soundType) {
  if (SoundIsPlaying(soundType)) StopSound(soundType);
}

void AudioController::SetSoundPitch(SoundType soundType, float value) {
  if (Sound* s = FindSound(soundType); s && s->AudioSource()) s->AudioSource()->SetPitch(value);
}

void AudioController::StopSoundSmooth(SoundType soundType, float stopTime) {
  if (Sound* s = FindSound(soundType)) s->StopSmooth(stopTime);
}

void AudioController::StopAllSounds() {
  for (auto& [type, ref] : soundsDic) {
    Sound* s = ref.Get();
    if (!s || s->unstopable) continue;
    // The fade ends before the stop, so the volume is back to full and no routine goes on working
    // on the stopped source.
    s->EndFades();
    s->Stop();
  }
}

void AudioController::StopAllVoices() {
  for (auto& [type, ref] : voiceDic) {
    if (Voice* v = ref.Get()) v->Stop();
  }
  for (auto& [type, ref] : charVoiceDic) {
    // Character voices are stopped on their source directly; one that was never given a source is
    // passed over.
    if (CharVoice* v = ref.Get(); v && v->AudioSource()) v->AudioSource()->Stop();
  }
}

Routine AudioController::DelayedPlay(Sound* sound, float delay) {
  // The sound may be destroyed during the wait, so a Ref is kept and the type is copied
  // beforehand.
  platform::Ref<Sound> ref = sound;
  SoundType type = sound->soundType;
  co_await Wait::Seconds(delay);
  // Going through PlaySound checks the block again, so a block set during the wait also silences
  // this play.
  if (Sound* s = ref.Get(); s && !s->DelayIsBroken) PlaySound(type, false);
}

void AudioController::PlaySoundDelayed(SoundType soundType, float delay) {
  if (GameplaySoundBlocked) return;
  Sound* s = FindSound(soundType);
  if (!s) return;
  // Lowered here so that an earlier stop does not cancel this play. With a delay of 2 s, a
  // StopSound after 1 s raises it again and nothing is heard at 2 s.
  s->DelayIsBroken = false;
  StartRoutine(DelayedPlay(s, delay));
}

// Only describes the wait and the stop; unlike PlaySoundDelayed it starts nothing itself, so the
// caller has to run the routine it returns.
Routine AudioController::StopSoundDelayed(SoundType sound, float delay) {
  co_await Wait::Seconds(delay);
  StopSoundIfPlaying(sound);
}

void AudioController::PlayVoice(VoiceType voiceType, bool isLoop) {
  if (GameplaySoundBlocked) return;
  if (Voice* v = FindVoice(voiceType)) v->Play(isLoop);
}

bool AudioController::VoiceIsPlaying(VoiceType voiceType) const {
  Voice* v = FindVoice(voiceType);
  return v && v->IsPlaying();
}

void AudioController::StopVoice(VoiceType voiceType) {
  if (Voice* v = FindVoice(voiceType)) v->Stop();
}

void AudioController::PlayCharVoice(CharacterType character, CharVoiceType voiceType) {
  if (GameplaySoundBlocked) return;
  // The type picks the component and the character picks the track list within it, so two drivers
  // saying the same kind of line share one source and the later one takes it over.
  if (CharVoice* v = FindCharVoice(voiceType)) v->Play(character);
}

bool AudioController::CharVoiceIsPlaying(CharVoiceType voiceType) const {
  CharVoice* v = FindCharVoice(voiceType);
  return v && v->AudioSource() && v->AudioSource()->isPlaying();
}

void AudioController::StopCharVoice(CharVoiceType voiceType) {
  if (CharVoice* v = FindCharVoice(voiceType); v && v->AudioSource()) v->AudioSource()->Stop();
}

}  // namespace shell
