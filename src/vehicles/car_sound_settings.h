// Which engine and firing sounds a vehicle uses and the engine's pitch range; one per vehicle,
// read by the car model.
#pragma once

#include "shell/game_enums.h"

namespace vehicles {

struct CarSoundSettings {
  shell::SoundType firingSound = shell::SoundType::CarFired;
  shell::SoundType engineSound = shell::SoundType::CarEngineIdle;
  float minEnginePitch = 1.0f;
  float maxEnginePitch = 2.0f;
  float pitchBuildup = 0.5f;

  shell::SoundType FiringSound() const { return firingSound; }
  shell::SoundType EngineSound() const { return engineSound; }
  float MinEnginePitch() const { return minEnginePitch; }
  float MaxEnginePitch() const { return maxEnginePitch; }
  float PitchBuildup() const { return pitchBuildup; }
};

}  // namespace vehicles
