/*
 * Routes vehicle sounds to a replaceable sink, with a forwarder to the game's audio controller as
 * the default. The forwarder looks the controller up on every call and keeps no pointer, so it
 * works before one exists: commands do nothing and queries answer false.
 */
#include "vehicles/car_audio.h"

#include "shell/audio_controller.h"

namespace vehicles {

namespace {

class ControllerAudio final : public ICarAudio {
 public:
  void PlaySound(shell::SoundType sound, bool isLoop) override {
    if (auto* a = shell::AudioController::Instance()) a->PlaySound(sound, isLoop);
  }
  void StopSound(shell::SoundType sound) override {
    if (auto* a = shell::AudioController::Instance()) a->StopSound(sound);
  }
  bool SoundIsPlaying(shell::SoundType sound) const override {
    auto* a = shell::AudioController::Instance();
    return a && a->SoundIsPlaying(sound);
  }
  void SetSoundPitch(shell::SoundType sound, float pitch) override {
    if (auto* a = shell::AudioController::Instance()) a->SetSoundPitch(sound, pitch);
  }
  void PlayCharVoice(shell::CharacterType character, shell::CharVoiceType voice) override {
    if (auto* a = shell::AudioController::Instance()) a->PlayCharVoice(character, voice);
  }
  bool CharVoiceIsPlaying(shell::CharVoiceType voice) const override {
    auto* a = shell::AudioController::Instance();
    return a && a->CharVoiceIsPlaying(voice);
  }
};

ControllerAudio controllerAudio;
// Null selects the forwarder. The pointer is not owned or deleted here, so an installed sink must
// stay alive until it is replaced.
ICarAudio* installed = nullptr;

}  // namespace

namespace CarAudio {
ICarAudio& Get() { return installed ? *installed : controllerAudio; }
void Install(ICarAudio* sink) { installed = sink; }
ICarAudio& ControllerSink() { return controllerAudio; }
}  // namespace CarAudio

}  // namespace vehicles
