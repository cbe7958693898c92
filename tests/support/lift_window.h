// Rubbing the lift panel (the crane's boom, the garbage truck's loader) with the mouse in a real
// window: the plate stands at the right of a 1280 x 720 window, about x 1127, y 27 to 440.
#pragma once

#include <chrono>
#include <cstdlib>
#include <initializer_list>
#include <thread>

#include "support/window_test_kit.h"

namespace window_test {

inline constexpr int kLiftPlateX = 1127, kLiftPlateTop = 60, kLiftPlateBottom = 400;

// Rubs the plate up and down in steps of `step` pixels, `pause` apart, from its bottom, until one
// of the events is logged or `limit` passes; true when one was. A fast rub (170 pixels a step,
// no pause) moves thousands of pixels a second even on a busy machine; a steady one (12 pixels
// every 25 ms or more) under 500.
inline bool RubLiftPlate(LevelInWindow& level, int step, std::chrono::milliseconds pause,
                         std::initializer_list<const char*> until, std::chrono::seconds limit) {
  EventFeed& feed = *level.feed;
  const int before = feed.CountOf(until);
  level.Press(kLiftPlateX, kLiftPlateBottom);
  int y = kLiftPlateBottom, dir = -1;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool done = false;
  while (!(done = feed.CountOf(until) > before) && std::chrono::steady_clock::now() < deadline) {
    y += dir * step;
    if (y <= kLiftPlateTop || y >= kLiftPlateBottom) dir = -dir;
    std::system(level.At(kLiftPlateX, y).c_str());
    std::this_thread::sleep_for(pause);
  }
  level.Release();
  return done;
}

}  // namespace window_test
