// The banner in the game: the busyroad binary's menu against the tests' loopback HTTP server,
// run after run over one data folder, as a player's device would see it.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/video/video_writer.h"
#include "support/local_servers.h"

namespace fs = std::filesystem;

namespace {

// The defaults stand for a run that gave no result: exitCode stays -1 unless the process exits by
// itself, and report is no JSON object if the report text does not parse, so callers look at
// is_object() before reading it.
struct GameRun {
  int exitCode = -1;
  std::string output;
  nlohmann::json report;
};

// GoogleTest builds a new fixture for each test, so each starts with fresh folders. The runs
// inside one test share data, which is how a second Play() acts as a restart of the same
// installation.
class BannerGameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server = std::make_unique<testkit::HttpServer>(web.path());
    ASSERT_GT(server->port(), 0);
  }
  // Ten frames at 10 fps make one second of flat colour. The ASSERT inside leaves only this helper
  // when it fails, not the test that called it.
  void Clip(const std::string& name, uint8_t r, uint8_t g, uint8_t b) {
    platform::VideoWriterOptions o;
    o.width = 160;
    o.height = 90;
    o.fps = 10;
    o.frames = 10;
    ASSERT_TRUE(platform::WriteVideo(web / name, o, [&](int, uint8_t* px) {
      for (int i = 0; i < 160 * 90; ++i) {
        px[i * 4] = r;
        px[i * 4 + 1] = g;
        px[i * 4 + 2] = b;
        px[i * 4 + 3] = 255;
      }
    }));
  }
  // Each call overwrites the same links.json, so a test publishes a newer version between two runs
  // without changing the address the game asks.
  void Links(const std::string& version, const std::string& videoPath) {
    nlohmann::json j = {{"VersionID", version},
                        {"PlayMarketLink", "https://store.example.org/g"},
                        {"AppStoreLink", ""},
                        {"VideoURI", server->Url(videoPath)}};
    testkit::WriteFile(web / "links.json", j.dump());
  }
  GameRun Play(const std::string& linksPath, const std::string& shots) {
    GameRun r;
    std::string report = out / "r.json";
    // Without this, a run that wrote no report would be judged by the report of the run before it.
    fs::remove(report);
    // The two variables are set for this child only. Standard error joins standard output, so
    // r.output holds the log lines as well. The screenshot is taken at 3.5 of the 4 seconds, which
    // leaves time for the download and the first frames.
    std::string cmd = "BUSYROAD_DATA_DIR='" + data.path() + "' BUSYROAD_BANNER_LINKS_URL='" + server->Url(linksPath) +
                      "' " + BUSYROAD_BINARY + " --headless --scene Menu --seconds 4 --report '" + report + "'" +
                      (shots.empty() ? "" : " --screenshot '" + shots + "' --screenshot-at 3.5") + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.output.append(buf, n);
    // The output is read to its end first: closing earlier could cut off a child that is still
    // writing. The result is a wait status, not the exit code itself.
    int status = pclose(p);
    // A process killed by a signal has no exit code, and WEXITSTATUS alone could read as 0 for it,
    // so that case becomes -1.
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // With exceptions turned off, text that does not parse gives a discarded value instead of
    // throwing.
    r.report = nlohmann::json::parse(testkit::ReadFile(report), nullptr, false);
    return r;
  }
  static std::vector<std::string> Banner(const GameRun& r) {
    std::vector<std::string> out;
    if (!r.report.is_object()) return out;
    for (const auto& e : r.report["events"]) {
      std::string name = e.value("name", "");
      if (name == "banner_downloaded") out.push_back("downloaded " + e.value("version", ""));
      // A missing or empty version leaves a trailing blank, which is why the tests expect "playing
      // builtin " with a space at the end.
      if (name == "banner_playing") out.push_back("playing " + e.value("source", "") + " " + e.value("version", ""));
    }
    return out;
  }
  // The colour in the middle of the banner in the run's screenshot.
  static SDL_Color BannerPixel(const std::string& shots) {
    // If no image loads, this all-zero colour is returned and the brightness checks fail.
    SDL_Color c{0, 0, 0, 0};
    for (const auto& f : fs::directory_iterator(shots)) {
      SDL_Surface* raw = IMG_Load(f.path().c_str());
      if (!raw) continue;
      // RGBA32 fixes the byte order as red, green, blue, alpha on every machine, so px[0] is red
      // whatever format the file had.
      SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
      // The point (176, 111) belongs to a 1280 x 720 screen and is scaled to the picture's size:
      // at 1920 x 1080 it becomes (264, 166).
      int x = s->w * 176 / 1280, y = s->h * 111 / 720;
      const uint8_t* px = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      c = {px[0], px[1], px[2], px[3]};
      SDL_FreeSurface(s);
    }
    return c;
  }
  // Whether want appears in got in this order (other events may come between: the built-in clip
  // may or may not get to play before a download is in, as the network's timing has it).
  static bool InOrder(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    // With "playing builtin ", "downloaded 1", "playing downloaded 1" against the last two, i
    // stays 0, then goes to 1 and 2. The last event must also be the last one wanted, so falling
    // back to another clip afterwards fails. The wanted list must not be empty.
    size_t i = 0;
    for (const std::string& g : got)
      if (i < want.size() && g == want[i]) ++i;
    return i == want.size() && !got.empty() && got.back() == want.back();
  }
  int VideoRequests(const std::string& path) {
    int n = 0;
    for (const std::string& r : server->Requests()) n += r == path;
    return n;
  }
  std::vector<std::string> DataFiles() {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(data.path())) names.push_back(e.path().filename().string());
    // Directory order is unspecified, so the names are sorted to compare with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  testkit::TempDir web, data, out;
  // Declared after the folders, so it is destroyed before the web folder it serves from.
  std::unique_ptr<testkit::HttpServer> server;
};

TEST_F(BannerGameTest, DownloadsPlaysSwapsInANewerVersionAndPlaysItAgainAfterARestart) {
  Clip("green.mp4", 40, 200, 60);
  Clip("magenta.mp4", 210, 40, 200);
  Links("1", "/green.mp4");
  fs::create_directories(out / "shots1");
  GameRun first = Play("/links.json", out / "shots1");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  EXPECT_TRUE(InOrder(Banner(first), {"downloaded 1", "playing downloaded 1"})) << first.output;
  SDL_Color c = BannerPixel(out / "shots1");
  // The clip's green is 200 and its red 40; the limits of 150 and 110 leave room for the losses of
  // video compression and scaling.
  EXPECT_GT(c.g, 150) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  EXPECT_LT(c.r, 110);

  // A restart plays it from the data folder; the links file names the same version.
  GameRun again = Play("/links.json", "");
  ASSERT_EQ(again.exitCode, 0) << again.output;
  EXPECT_EQ(Banner(again), (std::vector<std::string>{"playing downloaded 1"}));
  EXPECT_EQ(VideoRequests("/green.mp4"), 1);

  // A newer version: stored beside the current one and played at once...
  Links("2", "/magenta.mp4");
  GameRun newer = Play("/links.json", "");
  ASSERT_EQ(newer.exitCode, 0) << newer.output;
  EXPECT_TRUE(InOrder(Banner(newer), {"downloaded 2", "playing downloaded 2"}));
  // Either the new clip came in before anything played, which gives two events, or the stored
  // version 1 played first, which gives three.
  EXPECT_EQ(Banner(newer).size(), Banner(newer).front() == "downloaded 2" ? 2u : 3u);
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"BannerBuffer0.mp4", "BannerInfo0.json", "BannerVideo0.mp4"}));
  // ...and in place of it from the next start on.
  fs::create_directories(out / "shots2");
  GameRun last = Play("/links.json", out / "shots2");
  ASSERT_EQ(last.exitCode, 0) << last.output;
  EXPECT_EQ(Banner(last), (std::vector<std::string>{"playing downloaded 2"}));
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"BannerInfo0.json", "BannerVideo0.mp4"}));
  // The bytes are compared because the file name alone would not show that version 2 replaced
  // version 1 under it.
  EXPECT_EQ(testkit::ReadFile(data / "BannerVideo0.mp4"), testkit::ReadFile(web / "magenta.mp4"));
  c = BannerPixel(out / "shots2");
  EXPECT_GT(c.r, 150) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  EXPECT_GT(c.b, 150);
  EXPECT_LT(c.g, 110);
}

TEST_F(BannerGameTest, WithABrokenServerTheGameRunsOnWithTheBuiltInClip) {
  // Here the links file arrives but the video does not; the next run fails one step earlier, at
  // the links file.
  Links("1", "/stall");
  GameRun stalled = Play("/links.json", "");
  EXPECT_EQ(stalled.exitCode, 0) << stalled.output;
  EXPECT_EQ(Banner(stalled), (std::vector<std::string>{"playing builtin "}));
  GameRun down = Play("/status/503", "");
  EXPECT_EQ(down.exitCode, 0) << down.output;
  EXPECT_EQ(Banner(down), (std::vector<std::string>{"playing builtin "}));
  EXPECT_NE(down.output.find("Video banner: the links file could not be fetched"), std::string::npos);
  EXPECT_EQ(DataFiles(), std::vector<std::string>{});
}

TEST_F(BannerGameTest, WithoutItsSettingTheBannerIsOffAndSaysSo) {
  // This does not go through Play(), which sets the variable each time. The -u also drops a value
  // inherited from the shell that started the tests.
  std::string cmd = std::string("env -u BUSYROAD_BANNER_LINKS_URL BUSYROAD_DATA_DIR='") + data.path() + "' " +
                    BUSYROAD_BINARY + " --headless --scene Menu --seconds 1 --report '" + (out / "r.json") + "' 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  std::string output;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
  EXPECT_EQ(pclose(p), 0);
  size_t at = output.find("Video banner: off (BUSYROAD_BANNER_LINKS_URL is not set)");
  EXPECT_NE(at, std::string::npos) << output;
  // The search goes on just past the first match, so a second such line fails the test.
  EXPECT_EQ(output.find("Video banner: off", at + 1), std::string::npos);
  EXPECT_EQ(DataFiles(), std::vector<std::string>{});
}

}  // namespace
