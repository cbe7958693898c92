// The excavator in a real window under Xvfb, played with the mouse through xdotool: the pedal held to
// the first stop, then for each bucketful a press on the excavator (its bucket follows the mouse
// from there), the mouse carried down and ahead until the bucket digs into the pile, up and on
// until it is over the truck's bed, and let go there; the bed fills and the truck drives off. The
// test follows the game through its --log-events lines. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <algorithm>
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

TEST(ExcavatorWindow, TheMouseDigsWithTheBucketAndLoadsTheTruck) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Excavator", "11", "diggerwin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("load_asked", 30s, &asked)) << feed.Names();
  const int loads = asked["loads"].get<int>();
  ASSERT_GE(loads, 2) << asked.dump();
  std::this_thread::sleep_for(1500ms);  // the stop's camera settles

  auto move = [&](int x, int y) {
    std::system(level.At(x, y).c_str());
    std::this_thread::sleep_for(50ms);
  };
  int from = 120;  // where the search for the excavator starts (it moves on towards the truck)
  for (int load = 0; load < loads; ++load) {
    // Take hold: presses along the cab's height from the left until one is on the excavator (it
    // stands at the left at first, a unit or two either way, and nearer the truck after a load; a
    // press beside it makes the arm nod).
    int x = -1;
    for (int at = from; at <= 1100 && x < 0; at += 60) {
      const int taken = feed.Count("bucket_taken");
      level.Press(at, 470);
      if (feed.WaitForMore({"bucket_taken"}, taken, 1500ms)) x = at;
      else level.Release();
    }
    ASSERT_GE(x, 0) << "load " << load << ": " << feed.Names();
    from = std::max(120, x - 240);
    // Down, then back towards the pile (behind the bucket after the first load) and, failing
    // that, ahead, until the bucket digs.
    const int dug = feed.Count("earth_dug");
    int y = 470, dx = load == 0 ? 20 : -20;
    bool digging = false;
    for (int step = 0; step < 80 && !digging; ++step) {
      if (y < 640) y += 20;
      else x += dx;
      if (x < 60) dx = 20;
      move(x, y);
      digging = feed.Count("earth_dug") > dug;
    }
    ASSERT_TRUE(digging || feed.WaitForMore({"earth_dug"}, dug, 3s)) << "load " << load << ": " << feed.Names();
    // Up and on until the bucket is over the bed, then let go.
    const int over = feed.Count("bucket_over_bed");
    bool there = false;
    for (int step = 0; step < 60 && !there; ++step) {
      if (y > 330) y -= 25;
      else x += 25;
      move(x, y);
      there = feed.Count("bucket_over_bed") > over;
    }
    ASSERT_TRUE(there || feed.WaitForMore({"bucket_over_bed"}, over, 5s)) << "load " << load << ": " << feed.Names();
    level.Release();
    ASSERT_TRUE(feed.WaitForMore({"earth_loaded"}, load, 5s)) << "load " << load << ": " << feed.Names();
  }
  ASSERT_TRUE(feed.WaitFor("task_done", 10s)) << feed.Names();
  EXPECT_EQ(feed.Count("earth_spilled"), 0) << "every bucketful was let go over the bed";
  ASSERT_TRUE(feed.WaitFor("truck_left", 10s)) << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
