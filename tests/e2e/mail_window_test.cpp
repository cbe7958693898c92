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

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace window_test;

bool IsStop(const nlohmann::json& e, const char* name, int index) {
  return e["name"] == name && e.value("index", -1) == index;
}

TEST(MailWindow, ThePedalAndDraggedParcelsFillTheMailboxes) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("busyroad_mailwin_" + std::to_string(getpid()));
  fs::create_directories(dir);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const fs::path log = dir / "game.log";
  const std::string report = (dir / "report.json").string();
  ProcessGuard game;
  game.pid = display.StartGame({GameBinary(), "--scene", "Mail", "--seed", "11", "--seconds", "400", "--size",
                                 "1280x720", "--log-events", "--report", report},
                                log.string());
  ASSERT_GT(game.pid, 0);
  std::string window = FindWindow(display.name, "Busy Road", log.string());
  ASSERT_FALSE(window.empty()) << "the game's window did not appear\n" << WindowSearchReport(display.name, log.string());
  const std::string x = display.Xdotool();
  auto at = [&](int px, int py) { return display.MouseAt(window, px, py); };
  auto release = [&] { std::system((x + "mouseup 1").c_str()); };

  EventFeed feed(log);
  ASSERT_TRUE(feed.WaitFor("level_ready", 20s)) << "see " << log;
  std::this_thread::sleep_for(500ms);

  // To the first stop: the pedal on the right side until the autopilot takes the van in.
  std::system((at(1150, 650) + " mousedown 1").c_str());
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_started", 0); }, 120s)) << feed.Names();
  release();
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
  OrderPlay play{"parcel_taken", "parcel_delivered", "parcel_refused", {want[0], want[1], want[2]},
                 {{{330, 350}, {441, 350}, {552, 350}}}, boxAt};
  bool tapped = false;
  const int meantRefusals = PlayOrder(display, window, feed, play, &tapped);
  ASSERT_TRUE(feed.WaitFor("task_done", 15s)) << asked.dump() << " " << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_ended", 0); }, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("parcel_delivered"), wanted);
  EXPECT_EQ(feed.Count("parcel_refused"), meantRefusals) << "only the parcel not wanted";
  EXPECT_TRUE(tapped);

  kill(game.pid, SIGTERM);
  int rc = window_test::WaitFor(game.pid, 15000ms);
  game.pid = rc < 0 ? game.pid : -1;
  EXPECT_EQ(rc, 0) << "see " << log;
  std::ifstream in(report);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded()) << "no report; see " << log;
  EXPECT_TRUE(j["errors"].empty()) << j["errors"].dump();
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
