// The cola truck in a real window under Xvfb, played with the mouse through xdotool: the pedal held
// to the first shop, where the crates of the order are dragged from the truck's bed onto the shop,
// one crate the shop does not want among them (shaken off) and one tapped. The test follows the
// game through its --log-events lines. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/order_window.h"
#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(ColaWindow, ThePedalAndDraggedCratesCompleteAShopsOrder) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Cola", "11", "colawin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("order_asked", 30s, &asked)) << feed.Names();
  const char* colors[3] = {"yellow", "blue", "green"};
  int want[3], wanted = 0;
  for (int i = 0; i < 3; ++i) wanted += want[i] = asked[colors[i]].get<int>();
  ASSERT_GT(wanted, 0) << asked.dump();

  // The truck stands with its crates on the bed at about these window pixels; the shop's front
  // takes them all.
  OrderPlay order{"crate_taken",
                  "crate_delivered",
                  "crate_refused",
                  {want[0], want[1], want[2]},
                  {{{316, 510}, {385, 510}, {453, 510}}},
                  {{{895, 500}, {895, 500}, {895, 500}}}};
  bool tapped = false;
  const int meantRefusals = PlayOrder(level.display, level.window, feed, order, &tapped);
  ASSERT_TRUE(feed.WaitFor("order_complete", 15s)) << asked.dump() << " " << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("crate_delivered"), wanted);
  EXPECT_EQ(feed.Count("crate_refused"), meantRefusals) << "only the crate not wanted";
  EXPECT_TRUE(tapped);

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
