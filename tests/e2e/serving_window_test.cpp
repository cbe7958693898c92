// The serving levels (the ice-cream bus, the food truck, the milk truck) in a real window under
// Xvfb, played with the mouse through xdotool: the pedal held to the first stop, then every buyer
// there served by clicking the pictures on the panel from the left until the wanted one is taken
// (the others on the way are refused, each once). The test follows the game through its
// --log-events lines. Skips when Xvfb or xdotool is missing.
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

class ServingWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(ServingWindow, ThePedalAndClickedPicturesServeAStop) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  const std::string scene = GetParam();
  fs::path dir = fs::temp_directory_path() / ("busyroad_servewin_" + scene + "_" + std::to_string(getpid()));
  fs::create_directories(dir);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const fs::path log = dir / "game.log";
  const std::string report = (dir / "report.json").string();
  ProcessGuard game;
  game.pid = display.StartGame({GameBinary(), "--scene", scene, "--seed", "11", "--seconds", "400", "--size",
                                "1280x720", "--log-events", "--report", report},
                               log.string());
  ASSERT_GT(game.pid, 0);
  std::string window = FindWindow(display.name, "Busy Road", log.string());
  ASSERT_FALSE(window.empty()) << "the game's window did not appear\n"
                               << WindowSearchReport(display.name, log.string());
  const std::string x = display.Xdotool();
  auto at = [&](int px, int py) { return display.MouseAt(window, px, py); };
  auto release = [&] { std::system((x + "mouseup 1").c_str()); };

  EventFeed feed(log);
  ASSERT_TRUE(feed.WaitFor("level_ready", 20s)) << "see " << log;
  std::this_thread::sleep_for(500ms);

  // To the first stop: the autopilot brings the bus in.
  std::system((at(1150, 650) + " mousedown 1").c_str());
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_started", 0); }, 120s)) << feed.Names();
  release();

  // The three pictures stand along the top of the window: at 1280x720 (two thirds of the
  // 1920x1080 layout) their centres are 193 pixels apart, 123 pixels down.
  const int buttonX[3] = {447, 640, 833};
  const int buttonY = 123;
  int buyers = 0, wrongClicks = 0;
  for (;;) {
    nlohmann::json ev;
    bool more = feed.WaitFor([](auto& e) { return e["name"] == "wish_shown" || IsStop(e, "stop_ended", 0); }, 60s, &ev);
    ASSERT_TRUE(more) << feed.Names();
    if (ev["name"] == "stop_ended") break;
    ++buyers;
    std::this_thread::sleep_for(900ms);  // the plates pop up
    bool served = false;
    for (int b = 0; b < 3 && !served; ++b) {
      for (int attempt = 0; attempt < 4; ++attempt) {
        std::system((at(buttonX[b], buttonY) + " click 1").c_str());
        nlohmann::json answer;
        bool answered = feed.WaitFor([](auto& e) { return e["name"] == "wrong_choice" || e["name"] == "wish_served"; },
                                     6s, &answer);
        if (!answered) continue;  // a click during the plates' pop: tried again
        if (answer["name"] == "wish_served") served = true;
        else ++wrongClicks;
        break;
      }
      std::this_thread::sleep_for(400ms);
    }
    ASSERT_TRUE(served) << "no picture was taken: " << feed.Names();
  }
  EXPECT_GE(buyers, 2);
  EXPECT_LE(buyers, 3);
  EXPECT_EQ(feed.Count("wish_served"), buyers);
  EXPECT_EQ(feed.Count("wrong_choice"), wrongClicks) << "each refused click logged once";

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

INSTANTIATE_TEST_SUITE_P(Levels, ServingWindow, ::testing::Values("IceCream", "FoodTruck", "Milk"));

}  // namespace
