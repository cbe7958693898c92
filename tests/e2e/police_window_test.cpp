// The police chase in a real window under Xvfb, played with the mouse through xdotool: a click
// switches lanes and, being the first, lays the way to the bank; during the chase another click
// switches back. The test follows the game through its --log-events lines. Skips when Xvfb or
// xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(PoliceWindow, AClickSwitchesLanesAndTheFirstLeadsToTheBank) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Police", "3", "policewin"));
  EventFeed& feed = *level.feed;
  auto click = [&] {
    level.Press(640, 400);
    level.Release();
  };
  click();
  nlohmann::json changed;
  ASSERT_TRUE(feed.WaitFor("lane_changed", 20s, &changed)) << feed.Names();
  EXPECT_EQ(changed["from"], 0);
  EXPECT_EQ(changed["to"], 1);
  ASSERT_TRUE(feed.WaitFor("bank_reached", 60s)) << "the first click lays the road to the bank: " << feed.Names();
  ASSERT_TRUE(feed.WaitFor("chase_started", 30s)) << feed.Names();
  // The police car may take its lane control back a moment after the chase starts.
  const int before = feed.Count("lane_changed");
  bool switched = false;
  for (int i = 0; i < 20 && !switched; ++i) {
    click();
    switched = feed.WaitForMore({"lane_changed"}, before, 1s);
  }
  EXPECT_TRUE(switched) << "a click during the chase switches lanes: " << feed.Names();
  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
