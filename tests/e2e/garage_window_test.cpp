// The garage in a real window under Xvfb: with the mouse, xdotool drags a body-kit piece onto the
// vehicle, a sticker onto its side and paints a stroke across it. Skips when Xvfb or xdotool is not
// installed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "support/window_test_kit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace window_test;

TEST(GarageWindow, TheMouseFitsAKitPieceStampsAStickerAndPaintsAStroke) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("busyroad_garagewin_" + std::to_string(getpid()));
  fs::create_directories(dir);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";
  const std::string gameLog = (dir / "game.log").string();
  ProcessGuard game;
  game.pid = display.StartGame({GameBinary(), "--scene", "Garage", "--seconds", "60", "--size", "1280x720",
                                "--log-events", "--report", (dir / "report.json").string()},
                               gameLog);
  ASSERT_GT(game.pid, 0);
  std::string window = FindWindow(display.name, "Busy Road", gameLog);
  ASSERT_FALSE(window.empty()) << WindowSearchReport(display.name, gameLog);
  EventFeed events(gameLog);
  ASSERT_TRUE(events.WaitFor("garage_ready", 30000ms)) << "the garage did not open; see " << gameLog;
  auto run = [&](const std::string& cmd) { return std::system(cmd.c_str()); };
  auto click = [&](int x, int y) { run(display.MouseAt(window, x, y) + " click 1"); };
  // A mouse drag from one window point to another in small steps, as a finger moves.
  auto drag = [&](int x0, int y0, int x1, int y1, int steps) {
    run(display.MouseAt(window, x0, y0) + " mousedown 1");
    for (int i = 1; i <= steps; ++i) {
      run(display.MouseAt(window, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps));
      std::this_thread::sleep_for(30ms);
    }
    std::this_thread::sleep_for(100ms);
    run(display.Xdotool() + "mouseup 1");
  };
  // The platform's arrival at a bay, when the bay's tools take the mouse.
  auto arrive = [&](int section) {
    bool ok = events.WaitFor(
        [section](const nlohmann::json& e) { return e["name"] == "garage_arrived" && e["section"] == section; },
        20000ms);
    std::this_thread::sleep_for(600ms);
    return ok;
  };
  const int nextX = 1193, prevX = 87, arrowsY = 400;

  // The body kits, one bay to the right: the first slot's roof piece onto the cab. The shelves
  // popped their first pieces up while the garage opened (two seconds at most).
  std::this_thread::sleep_for(2500ms);
  click(nextX, arrowsY);
  ASSERT_TRUE(arrive(3)) << events.Names();
  drag(340, 105, 610, 318, 20);
  nlohmann::json kit;
  EXPECT_TRUE(events.WaitFor("kit_fitted", 5000ms, &kit)) << events.Names();

  // The stickers, two bays to the left: the first slot's sticker onto the side.
  click(prevX, arrowsY);
  ASSERT_TRUE(arrive(2)) << events.Names();
  click(prevX, arrowsY);
  ASSERT_TRUE(arrive(1)) << events.Names();
  drag(440, 105, 560, 400, 20);
  EXPECT_TRUE(events.WaitFor("sticker_stamped", 5000ms)) << events.Names();

  // The painting, one more to the left: a stroke across the body with the first brush.
  click(prevX, arrowsY);
  ASSERT_TRUE(arrive(0)) << events.Names();
  drag(480, 385, 800, 395, 25);
  EXPECT_TRUE(events.WaitFor("paint_stroke", 5000ms)) << events.Names();

  Stop(game.pid);
  game.pid = -1;
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
