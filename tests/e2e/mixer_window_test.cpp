// The concrete mixer in a real window under Xvfb, played with the mouse through xdotool: the pedal
// held to the first stop, where each mould is clicked until it is full (three pours), the first
// one clicked once more when full (it says no). The test follows the game through its
// --log-events lines. Skips when Xvfb or xdotool is not installed.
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

TEST(MixerWindow, ClickedMouldsFillWithConcrete) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("ConcreteMixer", "11", "mixerwin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  ASSERT_TRUE(feed.WaitFor("concrete_asked", 30s)) << feed.Names();
  const std::string x = level.display.Xdotool();
  // The stop's camera shows the moulds (from the mixer back) about 110 pixels apart from x 540,
  // their middles near y 550, the same at every stop (they stand on the stop's road).
  auto click = [&](int mould) {
    std::system((level.display.MouseAt(level.window, 540 - 110 * mould, 550) + " mousedown 1").c_str());
    std::this_thread::sleep_for(80ms);
    std::system((x + "mouseup 1").c_str());
  };
  std::this_thread::sleep_for(1500ms);
  for (int mould = 0; mould < 3; ++mould) {
    for (int pour = 1; pour <= 3; ++pour) {
      const int before = feed.Count("concrete_poured");
      click(mould);
      ASSERT_TRUE(feed.WaitForMore({"concrete_poured"}, before, 5s)) << "mould " << mould << " pour " << pour;
      EXPECT_EQ(feed.Last("concrete_poured")["mould"], mould);
      EXPECT_EQ(feed.Last("concrete_poured")["fill"], pour);
      std::this_thread::sleep_for(350ms);
    }
    if (mould == 0) {
      click(0);  // full already: no
      ASSERT_TRUE(feed.WaitFor("pour_refused", 5s)) << feed.Names();
      std::this_thread::sleep_for(400ms);
    }
  }
  ASSERT_TRUE(feed.WaitFor("task_done", 15s)) << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("concrete_poured"), 9);
  EXPECT_EQ(feed.Count("mould_full"), 3);
  EXPECT_EQ(feed.Count("pour_refused"), 1);

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
