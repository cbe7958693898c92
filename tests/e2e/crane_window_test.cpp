// The mobile crane in a real window under Xvfb, played with the mouse through xdotool: the pedal
// held to the first stop, where the crane hooks its load; the first lift on the panel is a rub far
// too fast (the load is dropped, set back and hooked again), the second a steady rub up and down
// the plate until the load is placed on its platform. The test follows the game through its
// --log-events lines. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

// Rubs the plate (window pixels: x, between y0 and y1) in steps of `step` pixels, `pause` apart,
// until one of the events is logged or `limit` passes.
bool Rub(LevelInWindow& level, int x, int y0, int y1, int step, std::chrono::milliseconds pause,
         std::initializer_list<const char*> until, std::chrono::seconds limit) {
  EventFeed& feed = *level.feed;
  const int before = feed.CountOf(until);
  level.Press(x, y1);
  int y = y1, dir = -1;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  bool done = false;
  while (!(done = feed.CountOf(until) > before) && std::chrono::steady_clock::now() < deadline) {
    y += dir * step;
    if (y <= y0 || y >= y1) dir = -dir;
    std::system(level.At(x, y).c_str());
    std::this_thread::sleep_for(pause);
  }
  level.Release();
  return done;
}

TEST(CraneWindow, ATooFastLiftDropsTheLoadAndASteadyOnePlacesIt) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Avtocran", "11", "cranewin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  ASSERT_TRUE(feed.WaitFor("load_hooked", 30s)) << feed.Names();
  ASSERT_TRUE(feed.WaitFor("lift_opened", 30s)) << feed.Names();
  // The plate stands at the right of the 1280 x 720 window, about x 1127, y 27 to 440. The fast rub
  // moves 170 pixels a step as fast as xdotool goes (thousands of pixels a second even on a busy
  // machine); the steady one 12 pixels every 25 ms or more (under 500 a second).
  constexpr int kX = 1127, kTop = 60, kBottom = 400;
  EXPECT_TRUE(Rub(level, kX, kTop, kBottom, 170, 0ms, {"load_dropped", "load_placed"}, 20s)) << feed.Names();
  EXPECT_EQ(feed.Count("load_dropped"), 1) << feed.Names();
  EXPECT_EQ(feed.Count("load_placed"), 0);
  // Set back and hooked again; the panel opens once more.
  ASSERT_TRUE(feed.WaitForMore({"lift_opened"}, 1, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("load_hooked"), 2);
  EXPECT_TRUE(Rub(level, kX, kTop, kBottom, 12, 25ms, {"load_dropped", "load_placed"}, 40s)) << feed.Names();
  EXPECT_EQ(feed.Count("load_placed"), 1) << feed.Names();
  EXPECT_EQ(feed.Count("load_dropped"), 1) << "a steady rub does not drop the load";
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
