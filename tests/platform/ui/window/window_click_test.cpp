// The real game binary in a real window under Xvfb: xdotool clicks the playground's Honk button
// and drags across its sticker strip; the run's report must hold the button's event and the
// strip's scroll, and the recorded pointer stream the drag. Skips when Xvfb or xdotool is not installed.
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
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

using namespace window_test;

TEST(WindowUnderXvfb, ClickOnAButtonAndDragOnAScrollViewReachTheReport) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::string binary = GameBinary();
  ASSERT_TRUE(fs::exists(binary)) << binary;

  fs::path dir = fs::temp_directory_path() / ("busyroad_window_" + std::to_string(getpid()));
  fs::create_directories(dir);

  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const std::string report = (dir / "report.json").string();
  const std::string recording = (dir / "pointers.txt").string();
  const std::string gameLog = (dir / "game.log").string();
  ProcessGuard game;
  game.pid = display.StartGame({binary, "--scene", "RenderPlayground", "--seconds", "7", "--size", "1280x720",
                                "--log-events", "--report", report, "--record-input", recording},
                               gameLog);
  ASSERT_GT(game.pid, 0);

  const std::string x = display.Xdotool();
  std::string window = FindWindow(display.name, "Busy Road", gameLog);
  ASSERT_FALSE(window.empty()) << "the game's window did not appear\n" << WindowSearchReport(display.name, gameLog);
  // Its scene is loaded (a slow machine or a sanitizer build can take seconds to get there).
  ASSERT_TRUE(EventFeed(gameLog).WaitFor("scene_loaded", 30000ms)) << "the scene did not load; see " << gameLog;
  std::this_thread::sleep_for(1500ms);  // let the scene build and draw a few frames

  // The Honk button: 300 x 150 canvas units at (60, 60) from the lower left, at 2/3 scale on a
  // 1280 x 720 window: its centre is at (140, 630) from the window's top left.
  std::system((x + "mousemove --window " + window + " 140 630 click 1").c_str());
  std::this_thread::sleep_for(400ms);
  // A drag from right to left across the sticker strip (y 600 from the top).
  std::system((x + "mousemove --window " + window + " 1150 600 mousedown 1").c_str());
  for (int step = 1; step <= 10; ++step) {
    std::system((x + "mousemove --window " + window + " " + std::to_string(1150 - 30 * step) + " 600").c_str());
    std::this_thread::sleep_for(30ms);
  }
  std::system((x + "mouseup 1").c_str());

  int rc = WaitFor(game.pid, 20000ms);
  ASSERT_EQ(rc, 0) << "the game did not finish cleanly; see " << (dir / "game.log").string();
  game.pid = -1;

  std::ifstream in(report);
  ASSERT_TRUE(in) << report;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  int honks = 0, scrolls = 0;
  double scrolledTo = -1;
  for (auto& ev : j["events"]) {
    for (auto& [key, value] : ev.items()) {
      if (value.is_string() && value.get<std::string>() == "Honk") ++honks;
      if (value.is_string() && value.get<std::string>() == "StickerView") {
        ++scrolls;
        if (ev.contains("position")) scrolledTo = ev["position"].get<double>();
      }
    }
  }
  EXPECT_EQ(honks, 1) << j["events"].dump();
  // The drag moved the strip's content to the left: it is no longer at its start.
  EXPECT_EQ(scrolls, 1) << j["events"].dump();
  EXPECT_GT(scrolledTo, 0.05);

  // The recording holds the click and then the drag: a press, moves leftwards, a release.
  std::ifstream rec(recording);
  ASSERT_TRUE(rec) << recording;
  std::string line;
  int downs = 0, ups = 0, moves = 0;
  double firstMoveX = -1, lastMoveX = -1;
  while (std::getline(rec, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream ls(line);
    double t, px, py;
    std::string kind;
    int id;
    ls >> t >> kind >> id >> px >> py;
    if (kind == "down") ++downs;
    if (kind == "up") ++ups;
    if (kind == "move") {
      ++moves;
      if (firstMoveX < 0) firstMoveX = px;
      lastMoveX = px;
    }
  }
  EXPECT_EQ(downs, 2);
  EXPECT_EQ(ups, 2);
  EXPECT_GE(moves, 5);
  EXPECT_LT(lastMoveX, firstMoveX);
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
