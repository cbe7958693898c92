// The school bus in a real window under Xvfb, played with the mouse through xdotool: the pedal held
// to the first stop, then for every number the panel asks the children's clouds clicked from the
// left until the child with that number gets on (the others shake their heads, each click logged
// once). Skips when Xvfb or xdotool is not installed.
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

TEST(SchoolBusWindow, ThePedalAndClickedChildrenFillTheFirstStop) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("busyroad_schoolwin_" + std::to_string(getpid()));
  fs::create_directories(dir);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const fs::path log = dir / "game.log";
  const std::string report = (dir / "report.json").string();
  ProcessGuard game;
  game.pid = display.StartGame({GameBinary(), "--scene", "SchoolBus", "--seed", "11", "--seconds", "400", "--size",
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
  std::system((at(1150, 650) + " mousedown 1").c_str());
  ASSERT_TRUE(feed.WaitFor([](auto& e) { return IsStop(e, "stop_started", 0); }, 120s)) << feed.Names();
  std::system((x + "mouseup 1").c_str());

  // The children wait at the shelter, right of the bus: at 1280x720 their clouds' middles are at
  // these window pixels (the stop's view is the stop's own, whatever the bus does).
  const int cloudX[3] = {1014, 1099, 1184};
  const int cloudY = 434;
  int asked = 0, wrongClicks = 0;
  auto next = [](const nlohmann::json& e) { return e["name"] == "seat_asked" || IsStop(e, "stop_ended", 0); };
  nlohmann::json ev;
  ASSERT_TRUE(feed.WaitFor(next, 60s, &ev)) << feed.Names();
  while (ev["name"] == "seat_asked") {
    ++asked;
    std::this_thread::sleep_for(700ms);
    // A wrong child answers at once; the right one sets off, and once it is through the door the
    // next number comes (or the stop ends); an empty place answers nothing.
    bool taken = false;
    for (int i = 0; i < 3 && !taken; ++i) {
      std::system((at(cloudX[i], cloudY) + " click 1").c_str());
      nlohmann::json answer;
      if (!feed.WaitFor([&](auto& e) { return e["name"] == "wrong_choice" || next(e); }, 4s, &answer)) continue;
      if (answer["name"] == "wrong_choice") {
        ++wrongClicks;
        std::this_thread::sleep_for(300ms);
        continue;
      }
      taken = true;
      ev = answer;
    }
    ASSERT_TRUE(taken) << "no child got on for a number: " << feed.Names();
  }
  EXPECT_GE(asked, 2);
  EXPECT_EQ(feed.Count("boarded"), asked) << "every child asked for is seated before the stop ends";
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
