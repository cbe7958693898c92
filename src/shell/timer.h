// A countdown that its owner runs with its own time step (per frame or per physics step).
#pragma once

#include "platform/core/events.h"

namespace shell {

class Timer {
 public:
  Timer() = default;
  Timer(float endTime, platform::Action<> endAction) : EndTime(endTime), EndAction(std::move(endAction)) {}

  float EndTime = 0.0f;
  platform::Action<> EndAction;
  // A new timer does not run until it is reset.
  bool TimerIsEnded = true;
  float TimerProgress = 0.0f;

  void RunTimer(float timerDelta) {
    if (TimerIsEnded) return;
    TimerProgress += timerDelta;
    if (EndTime <= TimerProgress) {
      TimerIsEnded = true;
      EndAction();
    }
  }
  void ResetTimer(float endTime) {
    TimerIsEnded = false;
    TimerProgress = 0.0f;
    EndTime = endTime;
  }
  void SetTimerAction(platform::Action<> action) { EndAction = std::move(action); }
};

}  // namespace shell
