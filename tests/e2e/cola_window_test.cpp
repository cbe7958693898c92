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

#include "support/window_test_kit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace window_test;

bool IsStop(const nlohmann::json& e, const char* name, int index) {
  return e["name"] == name && e.value("index", -1) == index;
}

TEST(ColaWindow, ThePedalAndDraggedCratesCompleteAShopsOrder) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("busyroad_colawin_" + std::to_string(getpid()));
  fs::create_directories(dir);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const fs::path log = dir / "game.log";
  const std::string report = (dir / "report.json").string();
  ProcessGuard game;
  game.pid = display.StartGame({GameBinary(), "--scene", "Cola", "--seed", "11", "--seconds", "400", "--size",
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

  // To the first shop: the pedal on the right side until the autopilot takes the truck in.
  std::system((at(1150, 650) + " mousedown 1").c_str());
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_started", 0); }, 120s)) << feed.Names();
  release();
  nlohmann::json asked;
  ASSERT_TRUE(feed.WaitFor("order_asked", 30s, &asked)) << feed.Names();
  const char* colors[3] = {"yellow", "blue", "green"};
  int want[3], wanted = 0;
  for (int i = 0; i < 3; ++i) wanted += want[i] = asked[colors[i]].get<int>();
  ASSERT_GT(wanted, 0) << asked.dump();

  // The truck stands with its crates on the bed at these window pixels (yellow, blue, green);
  // the shop's front is at (895, 500).
  const int crateX[3] = {316, 385, 453}, crateY = 510;
  const int shopX = 895, shopY = 500;
  auto hand = [&](int color, bool tap) {
    for (int attempt = 0; attempt < 6; ++attempt) {
      std::system((at(crateX[color], crateY + (attempt % 2) * 10) + " mousedown 1").c_str());
      for (int step = 1; step <= 12 && !tap; ++step) {
        std::system(at(crateX[color] + (shopX - crateX[color]) * step / 12, crateY + (shopY - crateY) * step / 12).c_str());
        std::this_thread::sleep_for(30ms);
      }
      release();
      if (feed.WaitFor([](auto& e) { return e["name"] == "crate_delivered" || e["name"] == "crate_refused"; },
                       2500ms)) {
        std::this_thread::sleep_for(700ms);  // the crate goes into the shop (or back) first
        return;
      }
    }
    ADD_FAILURE() << "a " << colors[color] << " crate was never taken: " << feed.Names();
  };
  std::this_thread::sleep_for(1200ms);
  // First a crate of a colour the order has none of, when there is one.
  int wrong = -1;
  for (int i = 0; i < 3 && wrong < 0; ++i) {
    if (want[i] == 0) wrong = i;
  }
  if (wrong >= 0) hand(wrong, false);
  bool tapped = false;
  for (int i = 0; i < 3; ++i) {
    for (int k = 0; k < want[i]; ++k) {
      hand(i, !tapped);  // the first crate wanted is tapped, the others dragged
      tapped = true;
    }
  }
  ASSERT_TRUE(feed.WaitFor("order_complete", 15s)) << asked.dump() << " " << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_ended", 0); }, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("crate_delivered"), wanted);
  EXPECT_EQ(feed.Count("crate_refused"), wrong >= 0 ? 1 : 0);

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
