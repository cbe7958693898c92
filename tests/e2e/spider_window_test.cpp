// The spider car in a real window under Xvfb, played with the mouse through xdotool: the pedal held
// to the first stop at a broken bridge, a click on the empty air over the ravine (the strand
// falls), then a click on each post's ring: each strand sticks, and the bridge is mended. The test
// follows the game through its --log-events lines. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <utility>

#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(SpiderCarWindow, ClickedRingsTieTheWebsAndTheBridgeIsMended) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("SpiderCar", "11", "webwin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("web_asked", 30s, &asked)) << feed.Names();
  ASSERT_EQ(asked["rings"].get<int>(), 3) << asked.dump();
  std::this_thread::sleep_for(1500ms);  // the stop's camera settles

  auto click = [&](int x, int y) {
    level.Press(x, y);
    std::this_thread::sleep_for(60ms);
    level.Release();
  };
  // The air high over the ravine: a strand that meets nothing.
  click(860, 250);
  ASSERT_TRUE(feed.WaitForMore({"web_missed"}, 0, 5s)) << feed.Names();
  std::this_thread::sleep_for(600ms);
  // The rings stand on the tile, so the stop's camera shows them at these window pixels: the near
  // post, the pillar, the far post.
  const std::pair<int, int> rings[3] = {{542, 522}, {758, 522}, {974, 522}};
  for (int i = 0; i < 3; ++i) {
    click(rings[i].first, rings[i].second);
    ASSERT_TRUE(feed.WaitForMore({"web_stuck"}, i, 5s)) << "ring " << i << ": " << feed.Names();
    std::this_thread::sleep_for(600ms);
  }
  ASSERT_TRUE(feed.WaitFor("bridge_mended", 5s)) << feed.Names();
  ASSERT_TRUE(feed.WaitFor("task_done", 10s)) << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
