// The mobile crane in a real window under Xvfb, played with the mouse through xdotool: the pedal
// held to the first stop, where the crane hooks its load; the first lift on the panel is a rub far
// too fast (the load is dropped, set back and hooked again), the second a steady rub up and down
// the plate until the load is placed on its platform. The test follows the game through its
// --log-events lines. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "support/lift_window.h"
#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(CraneWindow, ATooFastLiftDropsTheLoadAndASteadyOnePlacesIt) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Avtocran", "11", "cranewin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  ASSERT_TRUE(feed.WaitFor("load_hooked", 30s)) << feed.Names();
  ASSERT_TRUE(feed.WaitFor("lift_opened", 30s)) << feed.Names();
  EXPECT_TRUE(RubLiftPlate(level, 170, 0ms, {"load_dropped", "load_placed"}, 20s)) << feed.Names();
  EXPECT_EQ(feed.Count("load_dropped"), 1) << feed.Names();
  EXPECT_EQ(feed.Count("load_placed"), 0);
  // Set back and hooked again; the panel opens once more.
  ASSERT_TRUE(feed.WaitForMore({"lift_opened"}, 1, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("load_hooked"), 2);
  EXPECT_TRUE(RubLiftPlate(level, 12, 25ms, {"load_dropped", "load_placed"}, 40s)) << feed.Names();
  EXPECT_EQ(feed.Count("load_placed"), 1) << feed.Names();
  EXPECT_EQ(feed.Count("load_dropped"), 1) << "a steady rub does not drop the load";
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
