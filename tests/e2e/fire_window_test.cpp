// The fire engine in a real window under Xvfb, played with the mouse through xdotool: the pedal
// held to the first house, the rear hose's end dragged from the back of the truck to the hydrant,
// then the nozzle pulled out in front of the flames and swept over them, held until the house is
// saved, and let go; the hoses wind back and the truck drives on. The test follows the game
// through its --log-events lines. Skips when Xvfb or xdotool is not installed.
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

// Window pixels (1280x720) of the first stop's view: the truck comes to rest a little short of
// its stop, so the hose ends are where it stands give or take a few dozen pixels; the hydrant
// and the flames stand on the tile and do not move.
constexpr int kRearEnd[2] = {341, 524};
constexpr int kNozzle[2] = {642, 388};
constexpr int kHydrant[2] = {150, 545};
constexpr int kAim[2] = {830, 470};  // the nozzle held here sprays into the window flame

// Presses around (x, y) until the game says the hose was taken (a press that misses is let go).
bool TakeHose(LevelInWindow& level, const char* hose, const int at[2]) {
  static const int offsets[][2] = {{0, 0}, {-25, 0}, {25, 0}, {0, -25}, {-50, 0}, {50, 0}, {0, 25}, {-75, 0}};
  for (int round = 0; round < 3; ++round) {
    for (auto& o : offsets) {
      const int before = level.feed->CountWith("hose_taken", "hose", hose);
      level.Press(at[0] + o[0], at[1] + o[1]);
      if (level.feed->WaitFor([&](auto& e) { return e["name"] == "hose_taken" && e.value("hose", "") == hose; },
                              700ms) ||
          level.feed->CountWith("hose_taken", "hose", hose) > before) {
        return true;
      }
      level.Release();
      std::this_thread::sleep_for(150ms);
    }
  }
  return false;
}

// Carries the held mouse to (x, y) in small steps, as a hand would.
void MoveHeld(LevelInWindow& level, int fromX, int fromY, int x, int y, int steps = 14) {
  for (int i = 1; i <= steps; ++i) {
    std::system(level.At(fromX + (x - fromX) * i / steps, fromY + (y - fromY) * i / steps).c_str());
    std::this_thread::sleep_for(30ms);
  }
}

TEST(FireWindow, TheHoseToTheHydrantAndTheNozzleAimedPutTheFireOut) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("FireEngine", "7", "firewin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "hose_offered" && e["hose"] == "rear"; }, 20s))
      << feed.Names();
  std::this_thread::sleep_for(1200ms);  // the stop's camera settles on the house

  // The rear hose to the hydrant: first let go short of it (it winds back), then onto it.
  ASSERT_TRUE(TakeHose(level, "rear", kRearEnd)) << feed.Names();
  MoveHeld(level, kRearEnd[0], kRearEnd[1], 250, 420);
  level.Release();
  std::this_thread::sleep_for(800ms);
  EXPECT_EQ(feed.Count("hose_connected"), 0);
  ASSERT_TRUE(TakeHose(level, "rear", kRearEnd)) << feed.Names();
  MoveHeld(level, kRearEnd[0], kRearEnd[1], kHydrant[0], kHydrant[1]);
  std::this_thread::sleep_for(100ms);
  level.Release();
  ASSERT_TRUE(feed.WaitFor("hose_connected", 5s)) << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "hose_offered" && e["hose"] == "front"; }, 5s));

  // The nozzle out in front of the flames, swept up and down until the house is saved.
  ASSERT_TRUE(TakeHose(level, "front", kNozzle)) << feed.Names();
  MoveHeld(level, kNozzle[0], kNozzle[1], kAim[0], kAim[1], 20);
  int y = kAim[1], dy = 6;
  const auto deadline = std::chrono::steady_clock::now() + 45s;
  bool saved = false;
  while (!saved && std::chrono::steady_clock::now() < deadline) {
    y += dy;
    if (y > kAim[1] + 45 || y < kAim[1] - 120) dy = -dy;
    std::system(level.At(kAim[0], y).c_str());
    saved = feed.WaitFor("house_saved", 40ms);
  }
  ASSERT_TRUE(saved) << feed.Names();
  EXPECT_GT(feed.Count("fire_out"), 0);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(feed.Count("stop_ended"), 0) << "the hoses wait for the nozzle to be let go";
  level.Release();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 15s)) << feed.Names();
  EXPECT_EQ(feed.Count("hose_connected"), 1);
  EXPECT_EQ(feed.Count("house_saved"), 1);

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
