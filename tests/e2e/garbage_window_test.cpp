// The garbage truck in a real window under Xvfb, played with the mouse through xdotool: the pedal
// held to the first stop, where the loader takes the can; the first lift on the panel is a rub far
// too fast (the can is thrown, a fresh one comes), the second a steady rub until the trash has
// fallen into the hopper. The test follows the game through its --log-events lines. Skips when
// Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/lift_window.h"
#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(GarbageWindow, ACanThrownByATooFastLiftAndTheNextOneEmptied) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("GarbageTruck", "11", "garbagewin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  ASSERT_TRUE(feed.WaitFor("lift_opened", 30s)) << feed.Names();
  EXPECT_TRUE(RubLiftPlate(level, 170, 0ms, {"can_failed", "can_emptied"}, 20s)) << feed.Names();
  EXPECT_EQ(feed.Count("can_failed"), 1) << feed.Names();
  EXPECT_EQ(feed.Count("can_emptied"), 0);
  ASSERT_TRUE(feed.WaitForMore({"lift_opened"}, 1, 30s)) << feed.Names();
  EXPECT_TRUE(RubLiftPlate(level, 12, 25ms, {"can_failed", "can_emptied"}, 40s)) << feed.Names();
  EXPECT_EQ(feed.Count("can_emptied"), 1) << feed.Names();
  EXPECT_EQ(feed.Count("can_failed"), 1) << "a steady rub does not throw the can";
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
