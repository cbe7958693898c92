// The game as a desktop program, under Xvfb with a real window manager (openbox): it starts
// full-screen; the keys a child bangs on neither quit it nor leave full-screen; minimised
// mid-level, its game time stands still and its sound goes silent, and both come back when the
// window is restored; the window manager's close ends it. The sound is read from SDL's disk
// audio driver, which writes what the device plays into a file. Skips when Xvfb, xdotool or
// openbox is not installed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "support/window_test_kit.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using namespace window_test;

// The loudest sample in the stretch [from, to) of a float stereo stream file.
float Peak(const fs::path& file, uintmax_t from, uintmax_t to) {
  from -= from % 8;
  std::ifstream in(file, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(from));
  std::vector<float> samples((to - from) / sizeof(float));
  in.read(reinterpret_cast<char*>(samples.data()), static_cast<std::streamsize>(samples.size() * sizeof(float)));
  samples.resize(static_cast<size_t>(in.gcount()) / sizeof(float));
  float peak = 0.0f;
  for (float s : samples) peak = std::max(peak, std::fabs(s));
  return peak;
}

uintmax_t SizeOf(const fs::path& file) {
  std::error_code ec;
  uintmax_t n = fs::file_size(file, ec);
  return ec ? 0 : n;
}

TEST(DesktopWindow, FullScreenKeptThroughKeysPausedAndSilentWhileMinimisedClosedByTheWindowManager) {
  if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("openbox")) {
    GTEST_SKIP() << "Xvfb, xdotool or openbox is not installed";
  }
  fs::path dir = fs::temp_directory_path() / ("busyroad_desktop_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  VirtualDisplay display;
  ASSERT_TRUE(display.Start((dir / "xvfb.log").string())) << "Xvfb did not start";
  const std::string x = display.Xdotool();

  // On a loaded machine openbox has once given up at once ("Failed to open the display") on a
  // display that was up; one that ends before taking the display is started again, three times.
  ProcessGuard wm;
  bool wmReady = false;
  for (int start = 0; start < 3 && !wmReady; ++start) {
    wm.pid = Spawn({"openbox"},
                   {"DISPLAY=" + display.name, "HOME=" + dir.string(), "XDG_CONFIG_HOME=" + (dir / "config").string(),
                    "XDG_CACHE_HOME=" + (dir / "cache").string()},
                   (dir / "openbox.log").string());
    ASSERT_GT(wm.pid, 0);
    for (int i = 0; i < 100 && !wmReady; ++i) {
      wmReady =
          Capture("DISPLAY=" + display.name + " xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null").find("window id") !=
          std::string::npos;
      if (!wmReady && WaitFor(wm.pid, 0ms) >= 0) break;  // it has ended: start it again
      if (!wmReady) std::this_thread::sleep_for(100ms);
    }
  }
  ASSERT_TRUE(wmReady) << "openbox did not take the display\n"
                       << Capture("cat '" + (dir / "openbox.log").string() + "'");

  const fs::path log = dir / "game.log";
  const fs::path audio = dir / "audio.raw";
  const std::string report = (dir / "report.json").string();
  ProcessGuard game;
  game.pid = Spawn({GameBinary(), "--scene", "Taxi", "--seed", "5", "--log-events", "--report", report},
                   {"DISPLAY=" + display.name, "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + audio.string(),
                    "ASAN_OPTIONS=detect_leaks=0:abort_on_error=1", "LP_NUM_THREADS=2"},
                   log.string());
  ASSERT_GT(game.pid, 0);
  std::string window = FindWindow(display.name, "Busy Road", log.string());
  ASSERT_FALSE(window.empty()) << "the game's window did not appear\n"
                               << WindowSearchReport(display.name, log.string());
  EventFeed feed(log);
  ASSERT_TRUE(feed.WaitFor("level_ready", 30s)) << "see " << log;
  std::this_thread::sleep_for(1500ms);

  auto geometry = [&] { return Capture(x + "getwindowgeometry " + window + " 2>&1"); };
  // The window manager takes the window and makes it full-screen in its own time (seconds on a
  // loaded machine); nothing below means anything before it has.
  bool fullScreen = false;
  for (int i = 0; i < 100 && !fullScreen; ++i) {
    fullScreen = geometry().find("1600x900") != std::string::npos;
    if (!fullScreen) std::this_thread::sleep_for(200ms);
  }
  ASSERT_TRUE(fullScreen) << "not full-screen by default: " << geometry();

  // Keys a child presses: none ends the game or leaves full-screen.
  std::system(
      (display.MouseAt(window, 800, 450) + " key Escape F11 q ctrl+q ctrl+w Return space BackSpace Tab F4").c_str());
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(WaitFor(game.pid, 0ms), -1) << "a key ended the game\n" << Capture("tail -n 20 '" + log.string() + "'");
  EXPECT_NE(geometry().find("1600x900"), std::string::npos) << "a key left full-screen: " << geometry();
  EXPECT_EQ(feed.Count("app_paused"), 0) << "a key sent the game away";

  // The level's music plays.
  const uintmax_t beforeAway = SizeOf(audio);
  ASSERT_GT(beforeAway, 400000u) << "the disk audio driver wrote nothing: " << audio;
  EXPECT_GT(Peak(audio, beforeAway - 200000, beforeAway), 0.01f) << "no music before minimising";

  // Minimised: paused and silent.
  std::system((x + "windowminimize " + window).c_str());
  nlohmann::json paused, resumed;
  ASSERT_TRUE(feed.WaitFor("app_paused", 20s, &paused)) << feed.Names();
  const auto awayFrom = std::chrono::steady_clock::now();
  std::this_thread::sleep_for(700ms);  // what was mixed before the pause has been played
  const uintmax_t silentFrom = SizeOf(audio);
  std::this_thread::sleep_for(2500ms);
  const uintmax_t silentTo = SizeOf(audio);
  EXPECT_GT(silentTo, silentFrom + 200000) << "the device should go on playing silence";
  EXPECT_EQ(Peak(audio, silentFrom, silentTo), 0.0f) << "sound while minimised";
  EXPECT_NE(paused["reason"].get<std::string>().find("minimised"), std::string::npos) << paused.dump();

  // Restored: the game goes on from the same game time, and the music with it.
  std::system((x + "windowactivate " + window).c_str());
  ASSERT_TRUE(feed.WaitFor("app_resumed", 20s, &resumed)) << feed.Names();
  const double awaySeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - awayFrom).count();
  EXPECT_DOUBLE_EQ(resumed["t"].get<double>(), paused["t"].get<double>()) << "game time moved while minimised";
  std::this_thread::sleep_for(1500ms);
  const uintmax_t back = SizeOf(audio);
  EXPECT_GT(Peak(audio, back - 200000, back), 0.01f) << "the music did not come back";
  EXPECT_NE(geometry().find("1600x900"), std::string::npos) << "restored out of full-screen: " << geometry();

  // The window manager's close (openbox's Alt+F4) ends the game normally.
  std::system((x + "key alt+F4").c_str());
  EXPECT_EQ(WaitFor(game.pid, 15s), 0) << Capture("tail -n 20 '" + log.string() + "'");
  game.pid = -1;
  std::ifstream in(report);
  nlohmann::json r = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(r.is_discarded()) << "no report";
  // The time away counts as wall time, never as game time.
  EXPECT_LE(r["game_seconds"].get<double>(), r["wall_seconds"].get<double>() - awaySeconds + 0.5) << r.dump();
  EXPECT_GT(r["game_seconds"].get<double>(), paused["t"].get<double>()) << "the game did not go on after";

  fs::remove_all(dir);
}

}  // namespace
