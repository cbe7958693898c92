// The vehicle carousel in a real window under Xvfb: xdotool flings it with the mouse and clicks
// the vehicle that settles in the middle. Skips when Xvfb or xdotool is not installed.
#include <gtest/gtest.h>

#include "support/window_test_kit.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace window_test;

TEST(SelectionWindow, AMouseFlingMovesTheCarouselAndAClickChooses) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("busyroad_selwin_" + std::to_string(getpid()));
  fs::create_directories(dir);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const std::string report = (dir / "report.json").string();
  const std::string gameLog = (dir / "game.log").string();
  ProcessGuard game;
  game.pid = display.StartGame(
      {GameBinary(), "--scene", "CarScene", "--seconds", "9", "--size", "1280x720", "--log-events", "--report", report},
      gameLog);
  ASSERT_GT(game.pid, 0);
  const std::string x = display.Xdotool();
  std::string window = FindWindow(display.name, "Busy Road", gameLog);
  ASSERT_FALSE(window.empty()) << "the game's window did not appear\n" << WindowSearchReport(display.name, gameLog);
  // The carousel is there once its scene has loaded and its music started (a slow machine or a
  // sanitizer build can take seconds to get there); then it settles on its first vehicle.
  EventFeed events(gameLog);
  ASSERT_TRUE(events.WaitFor("scene_loaded", 30000ms)) << "the scene did not load; see " << gameLog;
  ASSERT_TRUE(events.WaitFor("music_play", 10000ms)) << "the scene's frames did not run; see " << gameLog;
  std::this_thread::sleep_for(1500ms);

  // A quick fling to the left across the carousel.
  std::system((x + "mousemove --window " + window + " 1000 430 mousedown 1").c_str());
  for (int step = 1; step <= 8; ++step) {
    std::system((x + "mousemove --window " + window + " " + std::to_string(1000 - 80 * step) + " 430").c_str());
    std::this_thread::sleep_for(16ms);
  }
  std::system((x + "mouseup 1").c_str());
  std::this_thread::sleep_for(3000ms);  // it glides, then the spring settles it
  std::system((x + "mousemove --window " + window + " 640 430 click 1").c_str());

  int rc = WaitFor(game.pid, 30000ms);
  ASSERT_EQ(rc, 0) << "the game did not finish cleanly; see " << (dir / "game.log").string();
  game.pid = -1;
  std::ifstream in(report);
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  std::string chosen;
  for (auto& e : j["events"]) {
    if (e["name"] == "vehicle_chosen") chosen = e["vehicle"];
  }
  ASSERT_FALSE(chosen.empty()) << j["events"].dump();
  EXPECT_NE(chosen, "MonstrTruck") << "the fling did not move the carousel; see " << gameLog;  // off the first vehicle
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
