// The bulldozer in a real window under Xvfb, played with the mouse through xdotool: the pedal held to
// the first stop, then a press behind the bulldozer carried slowly to the far side of the hole and
// held: the blade goes down, the bulldozer rolls after the mouse and pushes every heap into the
// hole; letting go lifts the blade. The test follows the game through its --log-events lines. Skips
// when Xvfb or xdotool is not installed.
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

TEST(BulldozerWindow, TheMouseDrivesTheBladeAndTheSandFillsTheHole) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Bulldozer", "11", "dozerwin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("sand_asked", 30s, &asked)) << feed.Names();
  const int heaps = asked["heaps"].get<int>();
  ASSERT_GE(heaps, 2) << asked.dump();
  std::this_thread::sleep_for(1500ms);  // the stop's camera settles

  // The bulldozer stands at the left, where the autopilot stopped it (a unit or two either way):
  // presses along its cab's height until one takes hold of it (a press beside it makes the blade
  // nod), then the mouse is carried high over the road (the heaps lie on it) to the right edge.
  int grabbed = -1;
  for (int x = 180; x <= 540 && grabbed < 0; x += 60) {
    const int nods = feed.Count("blade_nodded");
    level.Press(x, 480);
    if (feed.WaitForMore({"blade_lowered"}, 0, 1500ms)) {
      grabbed = x;
      break;
    }
    level.Release();
    EXPECT_TRUE(feed.WaitForMore({"blade_nodded"}, nods, 3000ms)) << "a press beside the bulldozer is answered";
    std::this_thread::sleep_for(400ms);
  }
  ASSERT_GE(grabbed, 0) << feed.Names();
  for (int x = grabbed; x <= 1230; x += 60) {
    std::system((level.At(x, 400)).c_str());
    std::this_thread::sleep_for(60ms);
  }
  bool done = feed.WaitFor("task_done", 40s);
  level.Release();
  ASSERT_TRUE(done) << feed.Names();
  EXPECT_EQ(feed.Count("sand_dropped"), heaps);
  EXPECT_EQ(feed.Count("heap_refused"), 0) << "the press was over the road, on no heap";
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
