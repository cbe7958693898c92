// A road level in a real window under Xvfb, played with the mouse as a small child plays it: the
// hint hand shows until the first press, a held press drives to the finish, a balloon is popped
// where the screen shows it (found in Xvfb's frame buffer, not asked of the game), and a press
// held across the switch to the driver choice chooses nothing. Skips when Xvfb or xdotool is
// not installed.
#include <gtest/gtest.h>

#include "support/window_test_kit.h"

#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace window_test;

// The round parts of the six balloons, as their pictures fill them.
constexpr std::array<std::array<int, 3>, 6> kBalloonColours = {{{0xE8, 0x47, 0x3B},
                                                                {0x46, 0xA9, 0xE8},
                                                                {0x9B, 0xD1, 0x3F},
                                                                {0xFF, 0xCB, 0x2F},
                                                                {0xF2, 0x7B, 0xA7},
                                                                {0x8A, 0x5C, 0xC9}}};

int ColourOf(const uint8_t* p) {
  for (size_t i = 0; i < kBalloonColours.size(); ++i) {
    const auto& c = kBalloonColours[i];
    if (std::abs(p[0] - c[0]) <= 8 && std::abs(p[1] - c[1]) <= 8 && std::abs(p[2] - c[2]) <= 8) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// The middle of a balloon on the screen that was not there in `before`: a spot of one balloon
// colour, new since then, with that colour 14 pixels to every side; false when there is none.
// (x0, y0, w, h) is the part of the screen searched.
bool FindBalloon(const ScreenPixels& now, const ScreenPixels& before, int x0, int y0, int w, int h, int& bx, int& by) {
  auto fresh = [&](int x, int y, int colour) {
    if (x < 0 || y < 0 || x >= now.width || y >= now.height) return false;
    return ColourOf(now.At(x, y)) == colour && ColourOf(before.At(x, y)) != colour;
  };
  for (int y = y0 + 14; y < y0 + h - 14; y += 4) {
    for (int x = x0 + 14; x < x0 + w - 14; x += 4) {
      int colour = ColourOf(now.At(x, y));
      if (colour < 0 || !fresh(x, y, colour)) continue;
      if (!fresh(x - 14, y, colour) || !fresh(x + 14, y, colour) || !fresh(x, y - 14, colour) ||
          !fresh(x, y + 14, colour)) {
        continue;
      }
      // The middle of that colour around the spot.
      long sx = 0, sy = 0, n = 0;
      for (int yy = y - 45; yy <= y + 45; yy += 2) {
        for (int xx = x - 45; xx <= x + 45; xx += 2) {
          if (fresh(xx, yy, colour)) {
            sx += xx;
            sy += yy;
            ++n;
          }
        }
      }
      bx = static_cast<int>(sx / n);
      by = static_cast<int>(sy / n);
      return true;
    }
  }
  return false;
}

TEST(FinishWindow, HintThenDriveThenABalloonPoppedWhereDrawnThenAHeldPressChoosesNothing) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "Xvfb or xdotool is not installed";
  fs::path dir = fs::temp_directory_path() / ("busyroad_finishwin_" + std::to_string(getpid()));
  fs::create_directories(dir / "fb");
  VirtualDisplay display;
  display.fbDir = (dir / "fb").string();
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";

  const fs::path log = dir / "game.log";
  ProcessGuard game;
  game.pid = display.StartGame(
      {GameBinary(), "--scene", "Pickup", "--seed", "3", "--seconds", "150", "--size", "1280x720", "--log-events"},
      log.string());
  ASSERT_GT(game.pid, 0);
  std::string window = FindWindow(display.name, "Busy Road", log.string());
  ASSERT_FALSE(window.empty()) << "the game's window did not appear\n"
                               << WindowSearchReport(display.name, log.string());
  const std::string x = display.Xdotool();
  auto at = [&](int px, int py) { return display.MouseAt(window, px, py); };
  EventFeed feed(log);
  auto hint = [](bool shown) {
    return [shown](const nlohmann::json& e) { return e["name"] == "hint" && e["shown"] == shown; };
  };

  // The hand shows from the start and stays while the child waits.
  ASSERT_TRUE(feed.WaitFor(hint(true), 30s)) << "see " << log;
  ASSERT_TRUE(feed.WaitFor("level_ready", 10s)) << feed.Names();
  std::this_thread::sleep_for(1500ms);
  EXPECT_FALSE(feed.WaitFor(hint(false), 0ms)) << "the hand went before any press";

  // The first press (held on the right half: drive) takes it away.
  std::system((at(1050, 450) + " mousedown 1").c_str());
  ASSERT_TRUE(feed.WaitFor(hint(false), 5s)) << "the hand stayed after the first press: " << feed.Names();
  ASSERT_TRUE(feed.WaitFor("finish_reached", 90s)) << feed.Names();
  std::system((x + "mouseup 1").c_str());
  ASSERT_TRUE(feed.WaitFor("cup_lifted", 30s)) << feed.Names();

  // The sky before the balloons come, then the balloons as the screen shows them.
  int ox = 0, oy = 0;
  ASSERT_TRUE(WindowOrigin(display, window, ox, oy));
  ScreenPixels before, now;
  ASSERT_TRUE(before.Read(display.fbDir)) << "no frame buffer in " << display.fbDir;
  bool popped = false;
  int tries = 0, seen = 0;
  auto until = std::chrono::steady_clock::now() + 20s;
  while (!popped && tries < 10 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(100ms);
    if (!now.Read(display.fbDir)) continue;
    int bx = 0, by = 0;
    // Below the end panel's buttons, inside the window.
    if (!FindBalloon(now, before, ox, oy + 300, 1280, 400, bx, by)) continue;
    ++seen;
    ++tries;
    // Quick taps up its way, from a little above its middle: it rises while the presses are on
    // their way, more so when the machine is busy and frames come slowly.
    std::string taps = at(bx - ox, by - oy - 8) + " click 1";
    for (int up : {30, 55}) {
      taps += " mousemove --window " + window + " " + std::to_string(bx - ox) + " " + std::to_string(by - oy - up) +
              " click 1";
    }
    std::system(taps.c_str());
    popped = feed.WaitFor("balloon_popped", 700ms);
  }
  EXPECT_GT(seen, 0) << "no balloon came into view";
  ASSERT_TRUE(popped) << tries << " presses on balloons as drawn popped none: " << feed.Names();

  // A press on the sky held until the driver choice has loaded, let go over the front driver:
  // it chooses nothing. A tap in the new screen's first half second chooses nothing either.
  std::system((at(250, 420) + " mousedown 1").c_str());
  nlohmann::json loaded;
  ASSERT_TRUE(feed.WaitFor(
      [](const nlohmann::json& e) { return e["name"] == "scene_loaded" && e["scene"] == "CharacterSelection"; }, 60s,
      &loaded))
      << feed.Names();
  std::system((at(640, 420) + " mouseup 1 click 1").c_str());
  nlohmann::json chosen;
  if (feed.WaitFor("driver_chosen", 1500ms, &chosen)) {
    // Only a press made half a second or more into the screen may choose (a slow machine can be
    // that late with the tap).
    EXPECT_GE(chosen["t"].get<double>() - loaded["t"].get<double>(), 0.5) << "a press held across the switch chose";
  } else {
    // The screen's front driver is there: a tap now chooses it.
    std::system((at(640, 420) + " click 1").c_str());
    EXPECT_TRUE(feed.WaitFor("driver_chosen", 5s)) << "the front driver did not take a later tap: " << feed.Names();
  }
  if (!HasFailure()) fs::remove_all(dir);
}

}  // namespace
