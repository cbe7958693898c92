/*
 * Holds the frame rate, lockstep and sleep settings in plain globals that the main loop reads
 * afresh each frame.
 */
#include "platform/app/app_settings.h"

#include <SDL.h>

namespace platform::AppSettings {
namespace {
int g_frameRate = 60;
int g_sleepTimeout = -2;
float g_lockstep = 0.0f;  // the system's own setting until the game says otherwise
}  // namespace

// Zero or less falls back to 60, because the main loop divides by this rate.
void SetTargetFrameRate(int framesPerSecond) { g_frameRate = framesPerSecond > 0 ? framesPerSecond : 60; }
int TargetFrameRate() { return g_frameRate; }

// Negative values are stored as 0, which means off.
void SetLockstepFrame(float seconds) { g_lockstep = seconds > 0.0f ? seconds : 0.0f; }
float LockstepFrame() { return g_lockstep; }

void SetSleepTimeout(int seconds) {
  g_sleepTimeout = seconds;
  if (seconds == -1) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}
int SleepTimeout() { return g_sleepTimeout; }

}  // namespace platform::AppSettings
