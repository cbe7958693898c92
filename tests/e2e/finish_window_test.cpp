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
      {GameBinary(), "--scene", "Bike", "--seed", "3", "--seconds", "150", "--size", "1280x720", "--log-events"},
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
  ScreenPixels before, first, second;
  ASSERT_TRUE(before.Read(display.fbDir)) << "no frame buffer in " << display.fbDir;
  // A balloon seen twice a moment apart gives where it is drawn and how fast it rises; the taps
  // go where it is drawn and a little along its way, for the time the press takes to arrive (more
  // on a busy machine, where frames come slowly). Never above the end panel's buttons, and never
  // once the round is over (the next screen's figures have the balloons' colours).
  using Clock = std::chrono::steady_clock;
  const int poppedBefore = feed.Count("balloon_popped");
  bool popped = false;
  int tries = 0, seen = 0;
  std::string tried;  // where each balloon was seen and how it moved, for the failure message
  auto until = Clock::now() + 25s;
  while (!popped && tries < 12 && Clock::now() < until && feed.Count("bonus_over") == 0) {
    std::this_thread::sleep_for(30ms);
    Clock::time_point firstAt = Clock::now();  // the frame as it was when the read began
    if (!first.Read(display.fbDir)) continue;
    int ax = 0, ay = 0;
    // Below the end panel's buttons, inside the window.
    if (!FindBalloon(first, before, ox, oy + 300, 1280, 400, ax, ay)) continue;
    std::this_thread::sleep_for(60ms);
    Clock::time_point secondAt = Clock::now();
    int bx = ax, by = ay;
    if (!second.Read(display.fbDir) || !FindBalloon(second, before, ax - 80, ay - 250, 160, 290, bx, by)) continue;
    float dt = std::chrono::duration<float>(secondAt - firstAt).count();
    float vx = (bx - ax) / dt, vy = (by - ay) / dt;  // pixels a second; up the screen is negative
    if (vy > -20.0f) continue;                       // not rising: not a balloon
    ++seen;
    ++tries;
    // Where it is now (reading and searching take a while, longer in a sanitizer build) and a
    // little further along its way.
    float since = std::chrono::duration<float>(Clock::now() - secondAt).count();
    std::string taps;
    for (float lead : {0.0f, 0.1f, 0.2f, 0.35f}) {
      float t = since + lead;
      int tx = bx - ox + static_cast<int>(vx * t), ty = by - oy - 8 + static_cast<int>(vy * t);
      if (ty < 260 || tx < 0 || tx >= 1280) continue;
      taps += (taps.empty() ? at(tx, ty)
                            : " mousemove --window " + window + " " + std::to_string(tx) + " " + std::to_string(ty)) +
              " click 1";
    }
    if (taps.empty()) continue;
    tried += "(" + std::to_string(bx - ox) + "," + std::to_string(by - oy) + " v " + std::to_string(int(vx)) + "," +
             std::to_string(int(vy)) + " after " + std::to_string(int(since * 1000)) + " ms) ";
    std::system(taps.c_str());
    popped = feed.WaitForMore({"balloon_popped"}, poppedBefore, 600ms);
  }
  EXPECT_GT(seen, 0) << "no balloon came into view";
  ASSERT_TRUE(popped) << tries << " presses on balloons as drawn popped none: " << tried << "\n" << feed.Names();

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
