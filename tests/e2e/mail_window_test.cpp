// The mail van in a real window under Xvfb, played with the mouse through xdotool: the pedal held to
// the first stop, where the parcels on the tray over the van are dragged into the mailboxes of
// their colours, one parcel no mailbox waits for among them (shaken off) and one tapped. The test follows the
// game through its --log-events lines. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "support/order_window.h"
#include "support/window_test_kit.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;

TEST(MailWindow, ThePedalAndDraggedParcelsFillTheMailboxes) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  LevelInWindow level;
  ASSERT_TRUE(level.Start("Mail", "11", "mailwin"));
  EventFeed& feed = *level.feed;
  ASSERT_TRUE(level.DriveToStop(0));
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("mail_asked", 30s, &asked)) << feed.Names();
  const char* colors[3] = {"yellow", "blue", "green"};
  int want[3], wanted = 0;
  for (int i = 0; i < 3; ++i) wanted += want[i] = asked[colors[i]].get<int>();
  ASSERT_GT(wanted, 0) << asked.dump();

  // The parcels lie on the tray over the van at about these window pixels; the mailboxes' slots
  // are at x 777, 901 and 1025 from left to right, in the order the event names their colours.
  std::array<std::pair<int, int>, 3> boxAt{};
  std::istringstream order(asked["mailboxes"].get<std::string>());
  int slot = 0;
  for (std::string c; order >> c && slot < 3; ++slot) {
    for (int i = 0; i < 3; ++i) {
      if (c == colors[i]) boxAt[static_cast<size_t>(i)] = {777 + 124 * slot, 470};
    }
  }
  ASSERT_EQ(slot, 3) << asked.dump();
  OrderPlay play{"parcel_taken",
                 "parcel_delivered",
                 "parcel_refused",
                 {want[0], want[1], want[2]},
                 {{{330, 350}, {441, 350}, {552, 350}}},
                 boxAt};
  bool tapped = false;
  const int meantRefusals = PlayOrder(level.display, level.window, feed, play, &tapped);
  ASSERT_TRUE(feed.WaitFor("task_done", 15s)) << asked.dump() << " " << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return e["name"] == "stop_ended"; }, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("parcel_delivered"), wanted);
  EXPECT_EQ(feed.Count("parcel_refused"), meantRefusals) << "only the parcel not wanted";
  EXPECT_TRUE(tapped);

  EXPECT_TRUE(level.QuitCleanly());
  if (!HasFailure()) std::filesystem::remove_all(level.dir);
}

}  // namespace
