// The taxi in a real window under Xvfb, played with the mouse through xdotool: the pedal held to
// the first stop (a passenger gets in), again to the second, where the fare is paid by dragging
// coins onto the taxi, with one coin the passenger does not want among them. The test
// follows the game through its --log-events lines. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/window_test_kit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace window_test;

bool IsStop(const nlohmann::json& e, const char* name, int index) {
  return e["name"] == name && e.value("index", -1) == index;
}

TEST(TaxiWindow, ThePedalAndDraggedCoinsCompleteAPayingStop) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("busyroad_taxiwin_" + std::to_string(getpid()));
  fs::create_directories(dir);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const fs::path log = dir / "game.log";
  const std::string report = (dir / "report.json").string();
  ProcessGuard game;
  game.pid = display.StartGame({GameBinary(), "--scene", "Taxi", "--seed", "11", "--seconds", "400", "--size",
                                "1280x720", "--log-events", "--report", report},
                               log.string());
  ASSERT_GT(game.pid, 0);
  std::string window = FindWindow(display.name, "Busy Road", log.string());
  ASSERT_FALSE(window.empty()) << "the game's window did not appear\n"
                               << WindowSearchReport(display.name, log.string());
  const std::string x = display.Xdotool();
  auto at = [&](int px, int py) { return display.MouseAt(window, px, py); };
  auto press = [&] { std::system((at(1150, 650) + " mousedown 1").c_str()); };  // the pedal: right side
  auto release = [&] { std::system((x + "mouseup 1").c_str()); };

  EventFeed feed(log);
  ASSERT_TRUE(feed.WaitFor("level_ready", 20s)) << "see " << log;
  std::this_thread::sleep_for(500ms);

  // To the first stop; the autopilot brings the taxi in and the passenger gets in.
  press();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_started", 0); }, 120s)) << feed.Names();
  release();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_ended", 0); }, 60s)) << feed.Names();
  EXPECT_EQ(feed.Count("passenger_boarded"), 1);

  // To the second stop, where the passenger asks for a fare.
  std::this_thread::sleep_for(300ms);
  press();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_started", 1); }, 120s)) << feed.Names();
  release();
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("fare_asked", 30s, &asked)) << feed.Names();
  std::map<int, int> fare;  // denomination -> coins
  std::istringstream pairs(asked["fare"].get<std::string>());
  for (std::string pair; pairs >> pair;) fare[std::stoi(pair)] = std::stoi(pair.substr(pair.find('x') + 1));
  ASSERT_EQ(fare.size(), 3u) << asked.dump();

  // The panel stands over the parked taxi: at 1280x720 its coins of 1, 5 and 10 are at these
  // window pixels, 1.7 world units (111 pixels) apart. A dragged coin rides under the finger: it
  // is let go on the taxi's roof (505, 480). A tap on a coin sends it to the taxi by itself.
  const std::map<int, std::pair<int, int>> coinAt = {{1, {395, 265}}, {5, {507, 265}}, {10, {618, 265}}};
  const std::pair<int, int> taxiAt = {505, 480};
  // One drag (or tap) of a coin; the panel answers with coin_accepted or coin_refused. On a busy
  // machine a press can come while the last coin is still flying back: then it is tried again.
  // Once (in 1 of some 10 runs on a busy machine) the first four presses on the first coin were not
  // taken, and the next one was at once; later tries press a little around the coin's centre.
  const int nudge[][2] = {{0, 0}, {0, 0}, {-20, 0}, {20, 0}, {0, -20}, {0, 20}, {0, 0}, {0, 0}};
  auto pay = [&](int denomination, bool tap) {
    for (int attempt = 0; attempt < 8; ++attempt) {
      const int cx = coinAt.at(denomination).first + nudge[attempt][0];
      const int cy = coinAt.at(denomination).second + nudge[attempt][1];
      std::system((at(cx, cy) + " mousedown 1").c_str());
      for (int step = 1; step <= 10 && !tap; ++step) {
        std::system(at(cx + (taxiAt.first - cx) * step / 10, cy + (taxiAt.second - cy) * step / 10).c_str());
        std::this_thread::sleep_for(30ms);
      }
      release();
      bool answered =
          feed.WaitFor([](auto& e) { return e["name"] == "coin_accepted" || e["name"] == "coin_refused"; }, 2500ms);
      if (answered) {
        std::this_thread::sleep_for(700ms);  // the coin flies in (or back) before the next one
        return;
      }
    }
    ADD_FAILURE() << "a coin of " << denomination << " was never taken: " << feed.Names();
  };
  auto drag = [&](int denomination) { pay(denomination, false); };
  bool tapped = false;
  std::this_thread::sleep_for(1500ms);  // the passenger's greeting; the coins settle in
  // One coin the passenger does not want, first: one of a value the fare has none of, or else one
  // too many of the first value paid (while more of the fare is still to pay).
  int wrong = 0;
  for (auto& [denomination, count] : fare) {
    if (count == 0 && wrong == 0) {
      drag(denomination);
      wrong = denomination;
    }
  }
  int wanted = 0, left = 0;
  for (auto& [denomination, count] : fare) left += count;
  for (auto& [denomination, count] : fare) {
    for (int i = 0; i < count; ++i) {
      pay(denomination, !tapped);  // the first wanted coin is tapped, the others dragged
      tapped = true;
    }
    wanted += count;
    left -= count;
    if (count > 0 && wrong == 0 && left > 0) {
      drag(denomination);
      wrong = denomination;
    }
  }
  ASSERT_TRUE(feed.WaitFor("fare_paid", 15s)) << asked.dump() << " " << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_ended", 1); }, 60s)) << feed.Names();
  EXPECT_EQ(feed.Count("coin_accepted"), wanted);
  EXPECT_NE(wrong, 0);
  EXPECT_EQ(feed.Count("coin_refused"), 1) << "a coin of " << wrong << " is not wanted";
  EXPECT_EQ(feed.Count("passenger_left"), 1);
  EXPECT_EQ(feed.Count("passenger_boarded"), 2) << "the next passenger walks in";

  // Asked to quit (as the system asks an app to), the run ends cleanly, with its report.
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
