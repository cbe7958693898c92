// The pickup in a real window under Xvfb, played with the mouse through xdotool: the pedal held to
// the first pumpkin patch, where the pumpkins the board asks for are dragged into the bed (one
// tapped, and it hops in by itself), a size not wanted among them shaken off. The test follows
// the game through its --log-events lines. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "support/order_window.h"
#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(PickupWindow, ThePedalAndDraggedPumpkinsFillTheBed) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Pickup", "11", "pickupwin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("pumpkins_asked", 30s, &asked)) << feed.Names();
  const std::array<std::string, 3> sizes{"small", "middle", "big"};
  int want[3], wanted = 0;
  for (int i = 0; i < 3; ++i) wanted += want[i] = asked[sizes[static_cast<size_t>(i)]].get<int>();
  ASSERT_GT(wanted, 0) << asked.dump();

  // The stop's camera shows the patch's three places at about x 836, 921 and 1009 (their middles
  // near y 555), in the order the event names the sizes; the bed is over the pickup's back.
  std::array<std::pair<int, int>, 3> pumpkinAt{};
  std::istringstream order(asked["patch"].get<std::string>());
  int slot = 0;
  for (std::string s; order >> s && slot < 3; ++slot) {
    for (size_t i = 0; i < 3; ++i) {
      if (s == sizes[i]) pumpkinAt[i] = {836 + 86 * slot, 555};
    }
  }
  ASSERT_EQ(slot, 3) << asked.dump();
  const std::pair<int, int> bed{300, 500};
  OrderPlay play{"pumpkin_taken",
                 "pumpkin_loaded",
                 "pumpkin_refused",
                 {want[0], want[1], want[2]},
                 pumpkinAt,
                 {bed, bed, bed},
                 "size",
                 sizes};
  bool tapped = false;
  const int meantRefusals = PlayOrder(level.display, level.window, feed, play, &tapped);
  ASSERT_TRUE(feed.WaitFor("task_done", 15s)) << asked.dump() << " " << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("pumpkin_loaded"), wanted);
  EXPECT_EQ(feed.Count("pumpkin_refused"), meantRefusals) << "only the size not wanted";
  EXPECT_TRUE(tapped);

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
