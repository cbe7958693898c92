// The demolisher in a real window under Xvfb, played with the mouse through xdotool: the pedal held to
// the first stop, where the demolisher rolls up to an old house; then, until the house is down, a
// press on the wrecking ball, the mouse pulled back and up, and let go: the ball swings into the
// house and knocks it down a stage. The test follows the game through its --log-events lines.
// Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(DemolisherWindow, TheMouseSwingsTheBallAndTheHouseComesDown) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Demolisher", "11", "wreckwin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("house_asked", 40s, &asked)) << feed.Names();
  const int stages = asked["stages"].get<int>();
  ASSERT_GE(stages, 2) << asked.dump();

  for (int stage = 0; stage < stages && feed.Count("house_broken") < stages; ++stage) {
    std::this_thread::sleep_for(2500ms);  // the ball swings back and settles a little
    // The ball hangs just short of the house, at about these window pixels (the demolisher rolls
    // up to the same place each time): presses around there until one takes it.
    int x = -1, y = -1;
    for (int py : {480, 455, 505}) {
      for (int px = 680; px <= 760 && x < 0; px += 20) {
        const int taken = feed.Count("ball_taken");
        level.Press(px, py);
        if (feed.WaitForMore({"ball_taken"}, taken, 1200ms)) x = px, y = py;
        else level.Release();
      }
      if (x >= 0) break;
    }
    ASSERT_GE(x, 0) << "stage " << stage << ": " << feed.Names();
    // Back and up round the chain, a moment held, let go.
    for (int step = 1; step <= 10; ++step) {
      std::system(level.At(x - 10 * step, y - 7 * step).c_str());
      std::this_thread::sleep_for(40ms);
    }
    std::this_thread::sleep_for(400ms);
    const int broken = feed.Count("house_broken");
    level.Release();
    ASSERT_TRUE(feed.WaitForMore({"house_broken"}, broken, 6s)) << "stage " << stage << ": " << feed.Names();
  }
  ASSERT_TRUE(feed.WaitFor("task_done", 10s)) << feed.Names();
  EXPECT_EQ(feed.Count("house_broken"), stages);
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
