// Settings of the running application that the game changes at start-up.
#pragma once

namespace platform::AppSettings {

// Frames per second of the real-time loop (the headless runner steps 1/rate of game time a frame).
void SetTargetFrameRate(int framesPerSecond);
int TargetFrameRate();

// Lockstep: when above 0, every frame advances exactly this much game time, windowed runs
// included, and the loop does not wait between frames (benchmark scenes). 0 turns it off.
void SetLockstepFrame(float seconds);
float LockstepFrame();

// Seconds of no input before the screen may sleep; -1 never sleeps.
void SetSleepTimeout(int seconds);
int SleepTimeout();

}  // namespace platform::AppSettings
