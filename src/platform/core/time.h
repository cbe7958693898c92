// The world's clock. Game time is scaled by timeScale; real time is not.
#pragma once

#include <cstdint>

namespace platform {

struct TimeState {
  float deltaTime = 0.0f;          // this frame's game time step (fixedDeltaTime inside a fixed step)
  float unscaledDeltaTime = 0.0f;  // this frame's real time step
  float fixedDeltaTime = 0.02f;    // the physics step, in game seconds
  float timeScale = 1.0f;
  float maximumDeltaTime = 1.0f / 3.0f;  // a longer frame counts as this long
  int maxFixedStepsPerFrame = 8;         // a slow frame cannot snowball into more steps than this
  double time = 0.0;                     // game seconds since the world started
  double fixedTime = 0.0;                // game time of the last fixed step
  double unscaledTime = 0.0;
  double realtimeSinceStartup = 0.0;
  int64_t frameCount = 0;
  int64_t fixedStepCount = 0;
  bool inFixedStep = false;
};

class World;

// Reads the clock of the current world.
namespace Time {
const TimeState& State();
float deltaTime();
float unscaledDeltaTime();
float fixedDeltaTime();
float timeScale();
void SetTimeScale(float scale);
double time();
double realtimeSinceStartup();
int64_t frameCount();
}  // namespace Time

}  // namespace platform
