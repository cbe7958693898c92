// The taxi in a real window under Xvfb, driven with the mouse as a child drives it with a finger:
// held on the right of the screen it drives, a click on it makes it jump, a press on it dragged
// upwards lifts it. Skips when Xvfb or xdotool is not installed.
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
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace window_test;

TEST(VehicleDriveUnderXvfb, TheMouseDrivesLiftsAndJumpsTheTaxi) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::string binary = GameBinary();
  ASSERT_TRUE(fs::exists(binary)) << binary;
  fs::path dir = fs::temp_directory_path() / ("busyroad_drive_" + std::to_string(getpid()));
  fs::create_directories(dir);

  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const std::string report = (dir / "report.json").string();
  const std::string gameLog = (dir / "game.log").string();
  ProcessGuard game;
  game.pid = display.StartGame(
      {binary, "--scene", "VehicleDrive", "--seconds", "18", "--size", "1280x720", "--log-events", "--report", report},
      gameLog);
  ASSERT_GT(game.pid, 0);
  const std::string x = display.Xdotool();
  std::string window = FindWindow(display.name, "Busy Road", gameLog);
  ASSERT_FALSE(window.empty()) << "the game's window did not appear\n" << WindowSearchReport(display.name, gameLog);
  // Its scene is loaded (a slow machine or a sanitizer build can take seconds to get there).
  ASSERT_TRUE(EventFeed(gameLog).WaitFor("scene_loaded", 30000ms)) << "the scene did not load; see " << gameLog;
  std::this_thread::sleep_for(2000ms);
  auto at = [&](int px, int py) { return display.MouseAt(window, px, py); };

  // Full power: held near the right edge.
  std::system((at(1150, 650) + " mousedown 1").c_str());
  std::this_thread::sleep_for(2500ms);
  std::system((x + "mouseup 1").c_str());
  std::this_thread::sleep_for(4000ms);  // it comes to rest and the camera catches up
  // The taxi stands 5 units left of and 2.2 below the view's centre: about (383, 473) from the
  // window's top left at 51.4 pixels per unit; its body is a little higher.
  std::system((at(383, 440) + " click 1").c_str());
  std::this_thread::sleep_for(2500ms);
  std::system((at(383, 440) + " mousedown 1").c_str());
  for (int step = 1; step <= 10; ++step) {
    std::system(at(383 + 5 * step, 440 - 25 * step).c_str());
    std::this_thread::sleep_for(60ms);
  }
  std::this_thread::sleep_for(1000ms);
  std::system((x + "mouseup 1").c_str());

  int rc = WaitFor(game.pid, 30000ms);
  ASSERT_EQ(rc, 0) << "the game did not finish cleanly; see " << (dir / "game.log").string();
  game.pid = -1;
  std::ifstream in(report);
  ASSERT_TRUE(in) << report;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  int drove = 0, jumped = 0, lifted = 0;
  for (auto& ev : j["events"]) {
    drove += ev["name"] == "taxi_drove";
    jumped += ev["name"] == "taxi_jumped";
    lifted += ev["name"] == "taxi_lifted";
  }
  EXPECT_EQ(drove, 1) << j["events"].dump();
  EXPECT_GE(jumped, 1) << j["events"].dump();
  EXPECT_EQ(lifted, 1) << j["events"].dump();
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
