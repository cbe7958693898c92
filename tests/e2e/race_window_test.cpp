// The race in a real window under Xvfb, played with the mouse through xdotool: once the rival has
// pulled away the controls come on, and a click switches lanes and starts the race stretch. The
// test follows the game through its --log-events lines. Skips when Xvfb or xdotool is not
// installed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(RaceWindow, AClickSwitchesLanesAndStartsTheRace) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("LegoCar", "5", "racewin"));
  EventFeed& feed = *level.feed;
  // The controls come on when the rival is far enough ahead (a few seconds); until then a click
  // does nothing, so the test clicks until the lane changes.
  bool switched = false;
  for (int i = 0; i < 60 && !switched; ++i) {
    level.Press(640, 400);
    level.Release();
    switched = feed.WaitForMore({"lane_changed"}, 0, 500ms);
  }
  ASSERT_TRUE(switched) << feed.Names();
  ASSERT_TRUE(feed.WaitFor("race_started", 10s)) << "the first click starts the race: " << feed.Names();
  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
