// The video player: clips written by the video writer, played into a texture; broken files.
#include "platform/video/video_player.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <set>
#include <thread>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/texture.h"
#include "platform/video/video_writer.h"
#include "support/local_servers.h"

using namespace platform;

namespace {

// Steps a World by hand to drive one VideoPlayer, using clips from WriteVideo, a set of damaged
// files and a built-in clip. The two notifications only bump counters in the fixture, and RunUntil
// advances frames until a counter or a playback figure shows the wanted state. The usual order is
// to set the source, call Prepare, wait for either counter to move, and only then read the texture
// or call Play. The tests on broken files and on stopping call Play straight after Prepare on
// purpose.
class VideoPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    player = world.CreateGameObject("Player")->AddComponent<VideoPlayer>();
    player->prepareCompleted += [this] { ++prepared; };
    player->errorReceived += [this](const std::string& why) {
      ++errors;
      lastError = why;
    };
  }
  // Frames of 1/60 s until pred holds (a little real time each, for the worker).
  bool RunUntil(const std::function<bool()>& pred, double seconds = 15) {
    // The limit is wall-clock time, while each turn advances the world by 1/60 s and sleeps about
    // 2 ms, so game time can run faster than real time.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The predicate runs before the deadline check, once per turn, so a condition that already
    // holds costs no frame and a predicate may also collect samples.
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.Frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  // A clip whose frame i is one flat colour with red = 20 * i.
  static std::string FlatClip(const testkit::TempDir& dir, int frames, int fps) {
    std::string path = dir / "flat.mp4";
    VideoWriterOptions o;
    o.width = 64;
    o.height = 48;
    o.fps = fps;
    o.frames = frames;
    o.bitRate = 800000;
    std::string error;
    bool ok = WriteVideo(
        path, o,
        [](int i, uint8_t* px) {
          for (int p = 0; p < 64 * 48; ++p) {
            // Frame 0 has red 20 and frame 9 has red 200. From frame 12 the value passes 255 and
            // wraps (260 becomes 4), so only shorter clips rise steadily.
            px[p * 4 + 0] = static_cast<uint8_t>(20 * i + 20);
            px[p * 4 + 1] = 60;
            px[p * 4 + 2] = 200;
            px[p * 4 + 3] = 255;
          }
        },
        &error);
    // ASSERT needs a void function, so a failed write is recorded here and the path is still
    // returned.
    EXPECT_TRUE(ok) << error;
    return path;
  }
  World world;
  VideoPlayer* player = nullptr;
  int prepared = 0, errors = 0;
  std::string lastError;
};

TEST_F(VideoPlayerTest, PreparesPlaysItsFramesInOrderAndLoops) {
  testkit::TempDir dir;
  player->source = VideoSource::Url;
  player->url = FlatClip(dir, 10, 10);  // one second
  player->Prepare();
  // Waiting for either outcome lets a failure end the wait at once, and the next check then prints
  // its reason.
  ASSERT_TRUE(RunUntil([&] { return prepared > 0 || errors > 0; })) << "no notification";
  ASSERT_EQ(errors, 0) << lastError;
  EXPECT_EQ(prepared, 1);
  ASSERT_TRUE(player->texture());
  EXPECT_EQ(player->texture()->width(), 64);
  EXPECT_EQ(player->texture()->height(), 48);
  // The picture is already there before Play. Encoding is lossy, hence a margin around 20 instead
  // of an exact match.
  EXPECT_NEAR(player->texture()->GetPixel(10, 10).r, 20, 12);  // the first picture
  EXPECT_TRUE(player->sprite());
  player->Play();
  std::vector<int> reds;
  // Samples are taken every 1/60 s from a 10 fps clip, so neighbouring entries often repeat. Two
  // loops of ten frames plus two more give the 22.
  ASSERT_TRUE(RunUntil([&] {
    reds.push_back(player->texture()->GetPixel(32, 24).r);
    return player->loops() >= 2 && player->framesShown() >= 22;
  }));
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(errors, 0);
  // Rising through the clip, then back to the start when it loops.
  int rises = 0, restarts = 0;
  for (size_t i = 1; i < reds.size(); ++i) {
    // Successive frames differ by 20, so a margin of 8 ignores coding noise and repeated samples.
    if (reds[i] > reds[i - 1] + 8) ++rises;
    // Looping drops red from about 200 to about 20, far more than the 100 needed here.
    if (reds[i] + 100 < reds[i - 1]) ++restarts;
  }
  EXPECT_GE(rises, 8);
  EXPECT_GE(restarts, 1);
  std::set<int> distinct(reds.begin(), reds.end());
  EXPECT_GE(distinct.size(), 8u);
}

TEST_F(VideoPlayerTest, ABrokenFileGivesOneErrorAndNoPicture) {
  testkit::TempDir dir;
  std::string good = FlatClip(dir, 10, 10);
  std::string whole = testkit::ReadFile(good);
  testkit::WriteFile(dir / "half.mp4", whole.substr(0, whole.size() / 2));
  testkit::WriteFile(dir / "text.mp4", "this is not a video at all");
  testkit::WriteFile(dir / "empty.mp4", "");
  // The head of a real MP4 with garbage after it.
  testkit::WriteFile(dir / "garbage.mp4", whole.substr(0, 40) + std::string(5000, '\x5a'));
  for (std::string path : {dir / "missing.mp4", dir / "half.mp4", dir / "text.mp4", dir / "empty.mp4",
                           dir / "garbage.mp4", std::string()}) {
    // One player serves all the paths, so the counts must start again for each.
    prepared = errors = 0;
    player->source = VideoSource::Url;
    player->url = path;
    player->Prepare();
    player->Play();
    ASSERT_TRUE(RunUntil([&] { return prepared > 0 || errors > 0; })) << path;
    // Half a second of further frames gives a second error or a late prepared notification the
    // chance to show up.
    for (int i = 0; i < 30; ++i) world.Frame(1.0f / 60);
    EXPECT_EQ(errors, 1) << path;
    EXPECT_EQ(prepared, 0) << path;
    EXPECT_FALSE(player->isPlaying()) << path;
    EXPECT_FALSE(lastError.empty());
  }
}

TEST_F(VideoPlayerTest, TheBuiltInClipPlays) {
  player->source = VideoSource::Clip;
  player->clip = "video/banner_builtin.mp4";
  player->Prepare();
  ASSERT_TRUE(RunUntil([&] { return prepared > 0 || errors > 0; }));
  ASSERT_EQ(errors, 0) << lastError;
  EXPECT_EQ(player->width(), 384);
  EXPECT_EQ(player->height(), 216);
  const Texture& t = *player->texture();
  // Sky above, road below, and a red car between.
  Color32 sky = t.GetPixel(20, 10), road = t.GetPixel(20, 186);
  EXPECT_GT(sky.b, 200);
  EXPECT_LT(std::abs(road.r - road.b), 40);
  bool red = false;
  // The scan along one row stops at the first red pixel, so the car's exact column does not
  // matter.
  for (int x = 120; x < 220 && !red; ++x) {
    Color32 c = t.GetPixel(x, 160);
    red = c.r > 180 && c.g < 120 && c.b < 120;
  }
  EXPECT_TRUE(red);
  player->Play();
  Color32 before = t.GetPixel(300, 185);
  ASSERT_TRUE(RunUntil([&] { return player->framesShown() > 30; }));
  EXPECT_EQ(errors, 0);
  (void)before;
}

TEST_F(VideoPlayerTest, StoppingOrDestroyingWhileDecodingIsSafe) {
  testkit::TempDir dir;
  player->source = VideoSource::Url;
  player->url = FlatClip(dir, 30, 30);
  // Each round asks for a new Prepare after a single frame, without waiting for the previous one
  // to report.
  for (int i = 0; i < 5; ++i) {
    player->Prepare();
    player->Play();
    world.Frame(1.0f / 60);
  }
  player->Stop();
  EXPECT_FALSE(player->isPlaying());
  player->Prepare();
  player->Play();
  // The object goes right after a new Prepare and Play, and the next frame must cope with that.
  // From here on only the fixture's own counter is read, not the player.
  world.Destroy(&player->gameObject());
  world.Frame(1.0f / 60);
  EXPECT_EQ(errors, 0);
}

}  // namespace
