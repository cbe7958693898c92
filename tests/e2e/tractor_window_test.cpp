// The tractor in a real window under Xvfb, played with the mouse through xdotool: the pedal held to
// the first field, where the vegetables are dragged into their crates on the trailer (one tapped,
// and it flies there by itself), one that no crate waits for among them shaken off. The test
// follows the game through its --log-events lines. Skips when Xvfb or xdotool is not installed.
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

TEST(TractorWindow, ThePedalAndDraggedVegetablesFillTheirCrates) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Tractor", "11", "tractorwin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("harvest_asked", 30s, &asked)) << feed.Names();
  const std::array<std::string, 3> vegs{"carrot", "cabbage", "corn"};
  int want[3], wanted = 0;
  for (int i = 0; i < 3; ++i) wanted += want[i] = asked[vegs[static_cast<size_t>(i)]].get<int>();
  ASSERT_GT(wanted, 0) << asked.dump();

  // The stop's camera shows the field's middle at about x 910 (64.6 pixels a unit), its three
  // places 1.5 units apart with the vegetables' middles near y 550, in the order the event names
  // them. The crates stand on the trailer a unit apart (carrot, cabbage, corn from the tractor
  // back), the carrot's crate_dx units from the field's middle, where the tractor came to rest.
  constexpr double kFieldPx = 910.0, kPx = 64.6;
  std::array<std::pair<int, int>, 3> vegAt{}, crateAt{};
  std::istringstream order(asked["field"].get<std::string>());
  int slot = 0;
  for (std::string s; order >> s && slot < 3; ++slot) {
    for (size_t i = 0; i < 3; ++i) {
      if (s == vegs[i]) vegAt[i] = {static_cast<int>(kFieldPx + (slot - 1) * 1.5 * kPx), 550};
    }
  }
  ASSERT_EQ(slot, 3) << asked.dump();
  const double dx = asked["crate_dx"].get<double>();
  for (int i = 0; i < 3; ++i) crateAt[static_cast<size_t>(i)] = {static_cast<int>(kFieldPx + (dx - i) * kPx), 515};
  OrderPlay play{"veg_taken", "veg_loaded", "veg_refused", {want[0], want[1], want[2]},
                 vegAt,       crateAt,      "vegetable",   vegs};
  bool tapped = false;
  const int meantRefusals = PlayOrder(level.display, level.window, feed, play, &tapped);
  ASSERT_TRUE(feed.WaitFor("task_done", 15s)) << asked.dump() << " " << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("veg_loaded"), wanted);
  EXPECT_EQ(feed.Count("veg_refused"), meantRefusals) << "only the vegetable not wanted";
  EXPECT_TRUE(tapped);

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
