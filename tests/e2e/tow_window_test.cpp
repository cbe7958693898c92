// The tow truck in a real window under Xvfb, played with the mouse through xdotool: the pedal held
// to the first pick-up, where the broken-down car is set down and hooked; then towed gently to the
// delivery stop: the pedal held, and let go for a moment each time the rope strains (the game's
// "rope_strained"), until the car is delivered. The test follows the game through its
// --log-events lines. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(TowWindow, AHookedCarTowedGentlyReachesItsGarage) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Evacuator", "11", "towwin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  ASSERT_TRUE(feed.WaitFor("car_hooked", 30s)) << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();
  // Towing: the pedal down, up for a moment whenever the rope strains.
  const auto deadline = std::chrono::steady_clock::now() + 150s;
  int strains = 0;
  while (feed.Count("car_delivered") == 0 && feed.Count("rope_broken") == 0 &&
         std::chrono::steady_clock::now() < deadline) {
    level.Press(1150, 650);
    feed.WaitForMore({"rope_strained", "car_delivered", "rope_broken"},
                     strains + feed.CountOf({"car_delivered", "rope_broken"}), 8s);
    level.Release();
    strains = feed.Count("rope_strained");
    std::this_thread::sleep_for(1200ms);
  }
  EXPECT_EQ(feed.Count("rope_broken"), 0) << feed.Names();
  ASSERT_EQ(feed.Count("car_delivered"), 1) << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended" && e.value("index", -1) == 1; }, 30s))
      << feed.Names();

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
