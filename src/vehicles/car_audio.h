// Where the vehicles' sounds go: the game's audio controller, unless a listener is installed in
// its place (the test track counts what the cars play; tests record it).
#pragma once

#include "shell/game_enums.h"

namespace vehicles {

class ICarAudio {
 public:
  virtual ~ICarAudio() = default;
  virtual void PlaySound(shell::SoundType sound, bool isLoop) = 0;
  virtual void StopSound(shell::SoundType sound) = 0;
  virtual bool SoundIsPlaying(shell::SoundType sound) const = 0;
  virtual void SetSoundPitch(shell::SoundType sound, float pitch) = 0;
  virtual void PlayCharVoice(shell::CharacterType character, shell::CharVoiceType voice) = 0;
  virtual bool CharVoiceIsPlaying(shell::CharVoiceType voice) const = 0;
};

namespace CarAudio {
// The installed sink, or the audio controller's.
ICarAudio& Get();
// Null puts the audio controller back.
void Install(ICarAudio* sink);
// The sink that forwards to the audio controller.
ICarAudio& ControllerSink();
}  // namespace CarAudio

}  // namespace vehicles
