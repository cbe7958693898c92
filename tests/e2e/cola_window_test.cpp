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

  // The truck stands with its crates on the bed at about these window pixels (yellow, blue,
  // green); the shop's front is at (895, 500). Where the truck comes to rest varies a little with
  // when the pedal was let go, so the test reads which crate a press took up (crate_taken) and
  // acts on that: a wanted one goes to the shop (the first is tapped), one not wanted is put back.
  const int crateX[3] = {316, 385, 453}, crateY = 510;
  const int shopX = 895, shopY = 500;
  auto left = [&](int i) {
    return want[i] - feed.CountWith("crate_delivered", "color", colors[i]);
  };
  auto leftInAll = [&] { return left(0) + left(1) + left(2); };
  int wrong = -1;
  for (int i = 0; i < 3 && wrong < 0; ++i) {
    if (want[i] == 0) wrong = i;  // one crate of a colour not wanted is offered first, when there is one
  }
  bool wrongDone = wrong < 0, tapped = false;
  std::this_thread::sleep_for(1200ms);
  const auto deadline = std::chrono::steady_clock::now() + 90s;
  for (int attempt = 0; leftInAll() > 0 && std::chrono::steady_clock::now() < deadline; ++attempt) {
    int aim = wrong;
    for (int i = 2; i >= 0 && wrongDone; --i) {
      if (left(i) > 0) aim = i;
    }
    const int took = feed.Count("crate_taken");
    const int answers = feed.CountOf({"crate_delivered", "crate_refused"});
    const int px = crateX[aim] + ((attempt % 3) - 1) * 12, py = crateY;
    std::system((at(px, py) + " mousedown 1").c_str());
    if (!feed.WaitForMore({"crate_taken"}, took, 1500ms)) {
      release();  // nothing taken (a crate still on its way back): again in a moment
      std::this_thread::sleep_for(300ms);
      continue;
    }
    std::string color = feed.Last("crate_taken")["color"];
    int c = color == "yellow" ? 0 : color == "blue" ? 1 : 2;
    bool wanted = left(c) > 0;
    if (!wanted && (wrongDone || c != wrong)) {
      // Not the crate meant: lifted a little and put back on the truck (no answer to wait for).
      std::system(at(px, py - 70).c_str());
      std::this_thread::sleep_for(60ms);
      release();
      std::this_thread::sleep_for(700ms);
      continue;
    }
    if (wanted && !tapped) {
      release();  // a tap: the crate goes to the shop by itself
      tapped = true;
    } else {
      for (int step = 1; step <= 12; ++step) {
        std::system(at(px + (shopX - px) * step / 12, py + (shopY - py) * step / 12).c_str());
        std::this_thread::sleep_for(30ms);
      }
      release();
    }
    if (!wanted) wrongDone = true;
    EXPECT_TRUE(feed.WaitForMore({"crate_delivered", "crate_refused"}, answers, 6s)) << color;
    std::this_thread::sleep_for(800ms);  // the crate goes into the shop (or back) first
  }
  ASSERT_TRUE(feed.WaitFor("order_complete", 15s)) << asked.dump() << " " << feed.Names();
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_ended", 0); }, 30s)) << feed.Names();
  EXPECT_EQ(feed.Count("crate_delivered"), wanted);
  EXPECT_EQ(feed.Count("crate_refused"), wrong >= 0 ? 1 : 0) << "only the crate not wanted";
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
