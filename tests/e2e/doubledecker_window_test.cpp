// The double-decker in a real window under Xvfb, played with the mouse through xdotool: the pedal
// held to the first stop (where two passengers board), then to the second, where the seated
// passengers show their landmarks: the clouds are clicked in turn until everyone who gets off there
// is out (a passenger who rides on shakes its head, each such click logged once), then the new
// passengers board and the stop ends. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/window_test_kit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace window_test;

bool IsStop(const nlohmann::json& e, const char* name, int index) {
  return e["name"] == name && e.value("index", -1) == index;
}

TEST(DoubledeckerWindow, ClickedPassengersGetOffAtTheSecondStop) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("busyroad_deckerwin_" + std::to_string(getpid()));
  fs::create_directories(dir);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const fs::path log = dir / "game.log";
  const std::string report = (dir / "report.json").string();
  ProcessGuard game;
  // Seed 1: one of the two who board at the first stop rides to the second.
  game.pid = display.StartGame({GameBinary(), "--scene", "Doubledecker", "--seed", "1", "--seconds", "400", "--size",
                                "1280x720", "--log-events", "--report", report},
                               log.string());
  ASSERT_GT(game.pid, 0);
  std::string window = FindWindow(display.name, "Busy Road", log.string());
  ASSERT_FALSE(window.empty()) << "the game's window did not appear\n"
                               << WindowSearchReport(display.name, log.string());
  const std::string x = display.Xdotool();
  auto at = [&](int px, int py) { return display.MouseAt(window, px, py); };

  EventFeed feed(log);
  ASSERT_TRUE(feed.WaitFor("level_ready", 20s)) << "see " << log;
  std::this_thread::sleep_for(500ms);
  for (int stop = 0; stop < 2; ++stop) {
    std::system((at(1150, 650) + " mousedown 1").c_str());
    ASSERT_TRUE(feed.WaitFor([stop](auto& e) { return IsStop(e, "stop_started", stop); }, 120s)) << feed.Names();
    std::system((x + "mouseup 1").c_str());
    if (stop == 0) {
      ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_ended", 0); }, 60s)) << feed.Names();
      EXPECT_EQ(feed.Count("boarded"), 2);
    }
  }

  // The upper deck's clouds at 1280x720 (the stop's own view, the bus where it stood on trial
  // runs): three over every other window, two higher between them.
  const int cloudX[5] = {560, 436, 313, 375, 498};
  const int cloudY[5] = {300, 300, 300, 205, 205};
  std::this_thread::sleep_for(1800ms);
  int wrongClicks = 0;
  const int boardedBefore = feed.Count("boarded");
  bool ended = false;
  for (int round = 0; round < 3 && !ended; ++round) {
    for (int i = 0; i < 5 && !ended; ++i) {
      if (feed.Count("boarded") > boardedBefore) break;  // everyone to get off is out: boarding
      const int answers = feed.CountOf({"alighted", "wrong_choice"});
      std::system((at(cloudX[i], cloudY[i]) + " click 1").c_str());
      if (feed.WaitForMore({"alighted", "wrong_choice"}, answers, 2s)) {
        if (feed.Count("wrong_choice") > wrongClicks) ++wrongClicks;
        std::this_thread::sleep_for(300ms);
      }
      nlohmann::json last = feed.Last("stop_ended");
      ended = last.is_object() && last.value("index", -1) == 1;
    }
  }
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_ended", 1); }, 30s)) << feed.Names();
  EXPECT_GE(feed.Count("alighted"), 1) << "a clicked passenger got off";
  EXPECT_EQ(feed.Count("boarded"), 4) << "and the two waiting boarded after";
  EXPECT_EQ(feed.Count("wrong_choice"), wrongClicks);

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
