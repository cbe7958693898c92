// The video banner against the tests' loopback HTTP server: downloads, versions, restarts, state
// repair, every server fault, and the tap through the parents' gate.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/net/web_request.h"
#include "platform/render/render_device.h"
#include "platform/services/services.h"
#include "platform/storage/data_folder.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/video/video_player.h"
#include "platform/video/video_writer.h"
#include "services/ad_banner.h"
#include "services/android_rate_us.h"
#include "services/banner_info.h"
#include "services/banner_loader.h"
#include "services/parent_check.h"
#include "services/service_settings.h"
#include "shell/shell_scenes.h"
#include "support/local_servers.h"

using namespace platform;
using namespace services;
namespace fs = std::filesystem;

namespace {

// Stands in for the platform's way of opening addresses: it notes each one and reports success, so
// a test can check what would have been opened without leaving the process.
class RecordingOpener : public UrlOpener {
 public:
  explicit RecordingOpener(std::vector<std::string>* log) : log_(log) {}
  bool Open(std::string_view url) override {
    log_->emplace_back(url);
    return true;
  }

 private:
  // Not owned. It points at the fixture's list, so the opener must be replaced before that list is
  // destroyed, which TearDown() does with ResetToLocal().
  std::vector<std::string>* log_;
};

// A clip of flat colour (r, g, b), half a second long.
void MakeClip(const std::string& path, uint8_t r, uint8_t g, uint8_t b) {
  VideoWriterOptions o;
  o.width = 64;
  o.height = 36;
  o.fps = 10;
  o.frames = 5;
  std::string error;
  // A failure here leaves only MakeClip(), not its caller; the encoder's own message is added to
  // the test output.
  ASSERT_TRUE(WriteVideo(
      path, o,
      [&](int, uint8_t* px) {
        for (int i = 0; i < 64 * 36; ++i) {
          px[i * 4] = r;
          px[i * 4 + 1] = g;
          px[i * 4 + 2] = b;
          px[i * 4 + 3] = 255;
        }
      },
      &error))
      << error;
}

// The server and its web folder are shared by the whole suite, while the data folder, the world
// and the recorded lines and addresses are new for each test. Files put on the server and its
// request log therefore outlast a test, so tests use links file names of their own.
class BannerTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    web = new testkit::TempDir();
    MakeClip(*web / "red.mp4", 230, 40, 40);
    MakeClip(*web / "blue.mp4", 40, 40, 230);
    server = new testkit::HttpServer(web->path());
  }
  static void TearDownTestSuite() {
    // The server goes before the folder it serves from.
    delete server;
    delete web;
  }
  void SetUp() override {
    ASSERT_GT(server->port(), 0) << "the HTTP server did not start";
    // This comes before any loader exists, so that state files and videos land in this test's own
    // folder.
    DataFolder::SetPathForTesting(data.path());
    shell::RegisterScenes();
    RegisterTemplates();
    // A scene with a single plain object keeps the menu's own objects out of the world, so the
    // banner and loader found later are the ones the test made.
    Registry::RegisterScene("Empty", [](World& w) { w.CreateGameObject("thing"); });
    world.LoadScene("Empty");
    Services::SetUrlOpener(std::make_unique<RecordingOpener>(&opened));
    Report::Clear();
    // The callback holds this fixture's address, so TearDown() must remove it. Lines of other
    // levels are dropped and do not count in LinesWith().
    listener = Log::AddListener([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Info || level == LogLevel::Warning || level == LogLevel::Error) lines.emplace_back(line);
    });
  }
  void TearDown() override {
    Log::RemoveListener(listener);
    Services::ResetToLocal();
    SetSettingsForTesting(std::nullopt);
    // Loaders left alive would keep retrying. Destroying takes effect during a frame, which is why
    // one follows before the wait for open requests.
    for (BannerLoader* l : world.FindObjectsOfType<BannerLoader>(true)) world.Destroy(&l->gameObject());
    world.Frame(1.0f / 60);
    // Requests still under way must end before the data folder is taken from under them.
    EXPECT_TRUE(WebRequest::WaitAllFinished(30));
    DataFolder::SetPathForTesting("");
  }
  // A links file on the server; returns its address.
  std::string Links(const std::string& name, const std::string& version, const std::string& video,
                    const std::string& store = "https://store.example.org/other-game") {
    // The BannerPath is planted: a links file must not decide where the loader stores things, and
    // the first test checks that the state holds the loader's own path instead. Calling again with
    // the same name replaces the file, which publishes a new version at an unchanged address.
    nlohmann::json j = {{"VersionID", version},
                        {"PlayMarketLink", store},
                        {"AppStoreLink", "https://apps.example.org/x"},
                        {"VideoURI", video},
                        {"BannerPath", "/etc/passwd"}};
    testkit::WriteFile(*web / name, j.dump());
    return server->Url("/" + name);
  }
  BannerLoader* Loader(const std::string& url) {
    return BannerLoader::Create(url, [](BannerLoader& l) {
      // Short times keep the tests quick: a failed pass is repeated after 0.3 seconds and a
      // stalled transfer is given up after one.
      l.retrySeconds = 0.3f;
      l.stallSeconds = 1;
    });
  }
  // The banner as the menu has it, in a canvas of this world.
  AdBanner* Banner(const std::string& url) {
    ServiceSettings s;
    s.bannerLinksUrl = url;
    s.bannerStoreUrl = "https://store.example.org/default";
    SetSettingsForTesting(s);
    GameObject* root = world.CreateGameObject("Canvas");
    root->AddComponent<RectTransform>();
    root->AddComponent<Canvas>();
    // The loader for this address is made here, with the short times, before the banner is built
    // for the same address. Tests then reach it through the banner's Loader().
    BannerLoader::Create(url, [](BannerLoader& l) {
      l.retrySeconds = 0.3f;
      l.stallSeconds = 1;
    });
    AddBannerTo(&root->transform());
    // This gives back one banner of the world, so a test that needs a second one must destroy the
    // first and run a frame before calling again.
    return world.FindObjectOfType<AdBanner>(true);
  }
  bool RunUntil(const std::function<bool()>& pred, double seconds = 20) {
    // The limit is in real time because the server and the transfers run in real time, and the
    // steady clock does not jump when the system time is set.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is looked at before the first frame, so one that already holds costs no frame.
    // On a timeout the result is false, which the callers turn into a failure.
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      // Each pass moves the world on by 1/60 second but sleeps only 2 ms, so world time can run
      // well ahead of the clock: 0.3 seconds are 18 frames. The sleep gives the network threads
      // time to work.
      world.Frame(1.0f / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void Frames(int n) {
    // No sleeping here: this is for steps that depend on world time alone, such as the gate's
    // lock.
    for (int i = 0; i < n; ++i) world.Frame(1.0f / 60);
  }
  int Events(const std::string& name, const std::string& source = {}) {
    int n = 0;
    for (const ReportEvent& e : Report::Events()) {
      if (e.name != name) continue;
      // Without a source, each event of that name counts. With one, the event must carry a
      // "source" field of exactly that text; the field has to be a string, or std::get throws.
      if (!source.empty()) {
        bool match = false;
        for (const ReportField& f : e.fields)
          if (f.key == "source" && std::get<std::string>(f.value) == source) match = true;
        if (!match) continue;
      }
      ++n;
    }
    return n;
  }
  int Requests(const std::string& path) {
    int n = 0;
    // The paths must match exactly, so /truncate/red.mp4 does not count as /red.mp4. The log
    // covers the server's whole life, so fetches by earlier tests count too unless a test takes
    // the number beforehand.
    for (const std::string& r : server->Requests()) n += r == path;
    return n;
  }
  std::vector<std::string> DataFiles() {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(data.path())) out.push_back(e.path().filename().string());
    // Sorted because a directory is listed in no fixed order and the tests compare whole lists.
    std::sort(out.begin(), out.end());
    return out;
  }
  int LinesWith(const std::string& text) {
    int n = 0;
    // Counts the lines that hold the text, not how often it occurs in them.
    for (const std::string& l : lines) n += l.find(text) != std::string::npos;
    return n;
  }

  static testkit::TempDir* web;
  static testkit::HttpServer* server;
  testkit::TempDir data;
  // Members are destroyed in reverse order: the recorded lines and addresses go first, then the
  // world, then the data folder. Whatever the world or the services still report to must be
  // unhooked in TearDown() before that.
  World world;
  std::vector<std::string> opened;
  std::vector<std::string> lines;
  int listener = 0;
};
// Static members need a definition outside the class; SetUpTestSuite() fills them in.
testkit::TempDir* BannerTest::web = nullptr;
testkit::HttpServer* BannerTest::server = nullptr;

TEST_F(BannerTest, DownloadsTheVideoKeepsItsStateAndPlaysIt) {
  std::string url = Links("first.json", "1", server->Url("/red.mp4"));
  AdBanner* banner = Banner(url);
  ASSERT_NE(banner, nullptr);
  BannerLoader* loader = banner->Loader();
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(RunUntil([&] { return Events("banner_playing", "downloaded") > 0; }));
  EXPECT_EQ(Events("banner_downloaded"), 1);
  EXPECT_TRUE(loader->IsVideoLoaded());
  EXPECT_FALSE(loader->IsBufferLoaded());
  // The exact list also shows that no half-finished download file is left behind.
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"BannerInfo0.json", "BannerVideo0.mp4"}));
  EXPECT_EQ(testkit::ReadFile(data / "BannerVideo0.mp4"), testkit::ReadFile(*web / "red.mp4"));
  // The state file: the eight members, the paths set by the loader (not by the links file).
  auto state = nlohmann::json::parse(testkit::ReadFile(data / "BannerInfo0.json"));
  // Comparing the sorted keys as a whole fails on a missing member as well as on an additional
  // one.
  std::vector<std::string> keys;
  for (auto it = state.begin(); it != state.end(); ++it) keys.push_back(it.key());
  std::sort(keys.begin(), keys.end());
  EXPECT_EQ(keys, (std::vector<std::string>{"AppStoreLink", "BannerPath", "BufferPath", "FilePath", "LinkURI",
                                            "PlayMarketLink", "VersionID", "VideoURI"}));
  EXPECT_EQ(state["VersionID"], "1");
  EXPECT_EQ(state["LinkURI"], url);
  EXPECT_EQ(state["BannerPath"], DataFolder::PathOf("BannerVideo0.mp4"));
  EXPECT_EQ(state["BufferPath"], "");
  EXPECT_EQ(state["FilePath"], DataFolder::PathOf("BannerInfo0.json"));
  // The picture in the banner is the video's.
  VideoPlayer* player = banner->videoPlayer.Get();
  ASSERT_TRUE(player && player->texture());
  EXPECT_EQ(player->url, DataFolder::PathOf("BannerVideo0.mp4"));
  EXPECT_TRUE(banner->mask->activeSelf());
  // The image shows the player's own sprite, so new frames appear in the banner without being
  // copied by the test or assigned again.
  EXPECT_EQ(banner->image->sprite, player->sprite());
  // (30, 18) is close to the middle of the 64 x 36 clip. The red clip is (230, 40, 40), and the
  // limits of 180 and 90 allow for compression losses.
  Color32 px = player->texture()->GetPixel(30, 18);
  EXPECT_GT(px.r, 180);
  EXPECT_LT(px.b, 90);
  // The same version again: the links routine ends and nothing more is fetched.
  loader->updateSeconds = 0;
  ASSERT_TRUE(RunUntil([&] { return !loader->LinksRoutineRunning(); }));
  EXPECT_EQ(Requests("/red.mp4"), 1);
}

TEST_F(BannerTest, ANewerVersionWaitsBesideTheOldPlaysAndTakesItsPlaceAtTheNextStart) {
  std::string url = Links("versions.json", "1", server->Url("/red.mp4"));
  AdBanner* banner = Banner(url);
  BannerLoader* loader = banner->Loader();
  ASSERT_TRUE(RunUntil([&] { return Events("banner_playing", "downloaded") == 1; }));
  // The same file is rewritten, so the address stays, and with it the loader and the state file it
  // belongs to; only the version and the video differ.
  Links("versions.json", "2", server->Url("/blue.mp4"));
  loader->updateSeconds = 0;
  // The first playing event was the red clip; the second can come only from playing a downloaded
  // video again, here the new one.
  ASSERT_TRUE(RunUntil([&] { return Events("banner_playing", "downloaded") == 2; }));
  EXPECT_EQ(Events("banner_downloaded"), 2);
  EXPECT_TRUE(loader->IsBufferLoaded());
  EXPECT_EQ(loader->bannerState->VersionID, "2");
  EXPECT_EQ(banner->videoPlayer->url, DataFolder::PathOf("BannerBuffer0.mp4"));
  // The old video stays on disk while the new one waits under the buffer name, since the swap is
  // left for the next start.
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"BannerBuffer0.mp4", "BannerInfo0.json", "BannerVideo0.mp4"}));
  EXPECT_GT(banner->videoPlayer->texture()->GetPixel(30, 18).b, 180);

  // The next start: the waiting video replaces the old one, and it plays from the data folder.
  // (A new loader may sit at the old one's address, so the handle tells that the old one is gone.)
  Ref<BannerLoader> before = loader;
  // Both objects are destroyed to imitate leaving the game, while the data folder stays as it is.
  // The frame after them carries out the destruction.
  world.Destroy(&loader->gameObject());
  world.Destroy(&banner->gameObject());
  Frames(1);
  ASSERT_FALSE(before.Get());
  // The registry finds loaders by address. If the old one were still listed, the next Banner()
  // would not show what a new start does.
  ASSERT_EQ(BannerRegistry::GetBannerLoader(url), nullptr);
  AdBanner* again = Banner(url);
  BannerLoader* restarted = again->Loader();
  ASSERT_NE(restarted, nullptr);
  // No frame has run since Banner() returned, so these checks show that the swap is done while the
  // loader is being created, before any links file can arrive.
  EXPECT_FALSE(restarted->IsBufferLoaded());
  EXPECT_EQ(DataFiles(), (std::vector<std::string>{"BannerInfo0.json", "BannerVideo0.mp4"}));
  EXPECT_EQ(testkit::ReadFile(data / "BannerVideo0.mp4"), testkit::ReadFile(*web / "blue.mp4"));
  // Events go on counting over the restart: red, blue from the buffer, and now blue from its final
  // place.
  ASSERT_TRUE(RunUntil([&] { return Events("banner_playing", "downloaded") == 3; }));
  EXPECT_EQ(again->videoPlayer->url, DataFolder::PathOf("BannerVideo0.mp4"));
  // The links file says 2 still: nothing is fetched again.
  ASSERT_TRUE(RunUntil([&] { return !restarted->LinksRoutineRunning(); }));
  EXPECT_EQ(Requests("/blue.mp4"), 1);
  EXPECT_EQ(Events("banner_downloaded"), 2);
}

TEST_F(BannerTest, EachServerFaultLogsOnceStoresNothingAndShowsTheBuiltInClip) {
  testkit::WriteFile(*web / "page.html", "<html>not a video</html>");
  // A file with .type added to its name sets the content type the server sends for the file beside
  // it.
  testkit::WriteFile(*web / "page.html.type", "text/html");
  testkit::WriteFile(*web / "fake.mp4", std::string(5000, 'x'));  // says video/mp4, is not one
  testkit::WriteFile(*web / "damaged.json", "{\"VersionID\": 3");
  // The bytes are a good video, so only the content type can be the reason for refusing it.
  testkit::WriteFile(*web / "wrongtype.mp4", testkit::ReadFile(*web / "red.mp4"));
  testkit::WriteFile(*web / "wrongtype.mp4.type", "application/octet-stream");
  struct Case {
    const char* name;
    std::string links;
    // A piece of the one log line expected for this fault; it names the stage that failed.
    std::string logged;
  } cases[] = {
      {"links 404", server->Url("/status/404"), "links file could not be fetched"},
      {"links damaged", server->Url("/damaged.json"), "links file is damaged"},
      {"video 404", Links("f1.json", "1", server->Url("/status/404")), "video could not be fetched"},
      {"video html", Links("f2.json", "1", server->Url("/page.html")), "is not accepted"},
      {"video octet-stream", Links("f3.json", "1", server->Url("/wrongtype.mp4")), "is not accepted"},
      {"video not an mp4", Links("f4.json", "1", server->Url("/fake.mp4")), "is not accepted"},
      {"video truncated", Links("f5.json", "1", server->Url("/truncate/red.mp4")), "video could not be fetched"},
      {"video huge", Links("f6.json", "1", server->Url("/huge")), "video could not be fetched"},
      {"video stalls", Links("f7.json", "1", server->Url("/stall")), "video could not be fetched"},
      {"redirect to file://", Links("f8.json", "1", server->Url("/redirect?to=file:///etc/passwd")),
       "video could not be fetched"},
      {"video file://", Links("f9.json", "1", "file:///etc/passwd"), "not an http or https address"},
  };
  for (const Case& c : cases) {
    // Adds the case's name to each failure message inside the loop.
    SCOPED_TRACE(c.name);
    // The lines and events of the case before must not count, as the checks below expect exact
    // numbers.
    lines.clear();
    Report::Clear();
    AdBanner* banner = Banner(c.links);
    BannerLoader* loader = banner->Loader();
    ASSERT_NE(loader, nullptr);
    // The search starts at index 8, past the two slashes that follow the scheme, so it stops at
    // the slash after host and port. An address ending in /f1.json gives the path /f1.json.
    std::string path = c.links.substr(c.links.find('/', 8));
    // The request log is shared, so the three passes are counted from here on.
    int before = Requests(path);
    // Three passes of the links routine.
    ASSERT_TRUE(RunUntil([&] { return Requests(path) >= before + 3 && !loader->Downloading(); }, 30));
    EXPECT_FALSE(loader->IsVideoLoaded());
    // Three passes met the same fault but only one line was written: a repeated fault must not
    // fill the log.
    EXPECT_EQ(LinesWith("Video banner:"), 1) << (lines.empty() ? "" : lines.back());
    EXPECT_EQ(LinesWith(c.logged), 1);
    EXPECT_EQ(Events("banner_downloaded"), 0);
    // One event over all passes means the built-in clip runs on and is not started anew at each
    // retry.
    EXPECT_EQ(Events("banner_playing", "builtin"), 1);
    // The state records no version whose video is not complete: nothing in the data folder.
    EXPECT_EQ(DataFiles(), std::vector<std::string>{});
    // Without this, the next case could be handed this banner, and this loader would go on sending
    // requests and logging.
    world.Destroy(&loader->gameObject());
    world.Destroy(&banner->gameObject());
    Frames(1);
  }
}

TEST_F(BannerTest, AcceptedContentTypesFollowThePattern) {
  struct Case {
    const char* type;
    // The match is on the exact spelling: Video/MP4 is refused though it differs only in case, and
    // application/octet-stream is refused while binary/octet-stream passes.
    bool accepted;
  } cases[] = {{"video/mp4", true},  {"binary/octet-stream", true},       {"application/mp4", true},
               {"text/html", false}, {"application/octet-stream", false}, {"Video/MP4", false}};
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    std::string name = "typed" + std::to_string(i++) + ".mp4";
    // The same playable clip is used for each type, so the type alone decides the outcome.
    testkit::WriteFile(*web / name, testkit::ReadFile(*web / "red.mp4"));
    testkit::WriteFile(*web / (name + ".type"), c.type);
    BannerLoader* loader = Loader(Links(name + ".json", "1", server->Url("/" + name)));
    ASSERT_TRUE(RunUntil([&] { return Requests("/" + name) >= 1 && !loader->Downloading(); }));
    // Two more frames let the loader finish with the result before it is checked.
    Frames(2);
    EXPECT_EQ(loader->IsVideoLoaded(), c.accepted);
    // The temporary download is gone in both outcomes, whether the video was kept or refused.
    EXPECT_FALSE(DataFolder::Exists(BannerLoader::downloadName));
    world.Destroy(&loader->gameObject());
    Frames(1);
    // The next case must start with an empty folder, or it would find this case's video and state.
    // DataFiles() returns a list of its own, so removing files while going through it does no
    // harm.
    for (const std::string& f : DataFiles()) DataFolder::Remove(f);
  }
}

TEST_F(BannerTest, StateFilesAreRepairedAndTheirPathsKeptToTheBannersOwnFiles) {
  // A second folder with a file under a proper banner name: only its place makes it foreign.
  testkit::TempDir outside;
  testkit::WriteFile(outside / "BannerVideo0.mp4", "keep me");
  std::string url = server->Url("/status/404");  // no download in this test
  std::string dir = DataFolder::Path();
  testkit::WriteFile(data / "BannerVideo2.mp4", testkit::ReadFile(*web / "red.mp4"));
  testkit::WriteFile(data / "Notes.txt", "keep me too");
  // Builds the text of a state file with version 7 and the given paths, written by the same
  // function the loader's files are compared with elsewhere.
  auto state = [&](const std::string& link, const std::string& bannerPath, const std::string& bufferPath,
                   const std::string& filePath) {
    BannerInfo i;
    i.VersionID = "7";
    i.LinkURI = link;
    i.BannerPath = bannerPath;
    i.BufferPath = bufferPath;
    i.FilePath = filePath;
    return WriteBannerInfo(i);
  };
  testkit::WriteFile(data / "BannerInfo0.json", "{ damaged");
  // A state for another address must be left alone, even though its path points outside the
  // folder.
  testkit::WriteFile(data / "BannerInfo1.json", state("http://elsewhere/links", outside / "BannerVideo0.mp4", "", ""));
  // The first one of this address: a path outside, a path in the folder under another's name.
  testkit::WriteFile(data / "BannerInfo2.json",
                     state(url, outside / "BannerVideo0.mp4", dir + "/Notes.txt", "/tmp/BannerInfo9.json"));
  // A second state for the same address, sound in itself. The loader takes BannerInfo2.json, so
  // this one must stay byte for byte as it was.
  testkit::WriteFile(data / "BannerInfo3.json", state(url, dir + "/BannerVideo2.mp4", "", dir + "/BannerInfo3.json"));
  std::string untouched = testkit::ReadFile(data / "BannerInfo3.json");
  std::string other = testkit::ReadFile(data / "BannerInfo1.json");
  BannerLoader* loader = Loader(url);
  ASSERT_NE(loader, nullptr);
  ASSERT_TRUE(loader->bannerState);
  EXPECT_EQ(loader->bannerState->VersionID, "7");
  // The outside path is dropped although a file exists there. The buffer path is dropped too:
  // Notes.txt lies in the data folder but has no buffer file's name.
  EXPECT_EQ(loader->bannerState->BannerPath, "");
  EXPECT_EQ(loader->bannerState->BufferPath, "");
  // The path follows from the file the state was read from, not from what was written in it.
  EXPECT_EQ(loader->bannerState->FilePath, dir + "/BannerInfo2.json");
  EXPECT_EQ(LinesWith("Banner info corrupted. Deleting the file: " + dir + "/BannerInfo0.json"), 1);
  EXPECT_FALSE(DataFolder::Exists("BannerInfo0.json"));
  // The repair must reach the disk as well, or the next start would read the foreign paths again.
  auto saved = nlohmann::json::parse(testkit::ReadFile(data / "BannerInfo2.json"));
  EXPECT_EQ(saved["BannerPath"], "");
  EXPECT_EQ(saved["BufferPath"], "");
  EXPECT_EQ(saved["FilePath"], dir + "/BannerInfo2.json");
  EXPECT_EQ(testkit::ReadFile(data / "BannerInfo3.json"), untouched);
  EXPECT_EQ(testkit::ReadFile(data / "BannerInfo1.json"), other);
  // Dropping a path from the state must not delete the file it named.
  EXPECT_EQ(testkit::ReadFile(outside / "BannerVideo0.mp4"), "keep me");
  EXPECT_EQ(testkit::ReadFile(data / "Notes.txt"), "keep me too");
  EXPECT_FALSE(fs::exists("/tmp/BannerInfo9.json"));
}

TEST_F(BannerTest, AStoredVideoThatDoesNotPlayIsDeletedAndFetchedAgain) {
  std::string url = Links("corrupt.json", "5", server->Url("/red.mp4"));
  // The state below describes this file as a complete version 5, so nothing but an attempt to play
  // it shows that it is broken.
  testkit::WriteFile(data / "BannerVideo0.mp4", "not a video");
  BannerInfo i;
  i.VersionID = "5";
  i.LinkURI = url;
  // Version and address agree with the links file, so a comparison of versions alone would never
  // fetch the video again.
  i.VideoURI = server->Url("/red.mp4");
  i.BannerPath = DataFolder::PathOf("BannerVideo0.mp4");
  i.FilePath = DataFolder::PathOf("BannerInfo0.json");
  testkit::WriteFile(data / "BannerInfo0.json", WriteBannerInfo(i));
  AdBanner* banner = Banner(url);
  BannerLoader* loader = banner->Loader();
  // The links say 5, the same version: the routine would end; the broken file restarts it.
  ASSERT_TRUE(RunUntil([&] { return Events("banner_playing", "downloaded") >= 1; }));
  // (The built-in clip may or may not get to play before the new download is in.)
  EXPECT_EQ(LinesWith("the stored video does not play"), 1);
  EXPECT_EQ(Events("banner_downloaded"), 1);
  // The good video takes over the name of the broken one, which was deleted and so left the number
  // free.
  EXPECT_EQ(testkit::ReadFile(data / "BannerVideo0.mp4"), testkit::ReadFile(*web / "red.mp4"));
  EXPECT_TRUE(loader->IsVideoLoaded());
}

TEST_F(BannerTest, ATapOpensTheGateAndOnlyTheRightAnswerHandsOverTheStorePage) {
  std::string url = Links("tap.json", "1", server->Url("/red.mp4"), "https://store.example.org/advertised");
  AdBanner* banner = Banner(url);
  // Before anything was downloaded, a tap leads to the default page.
  EXPECT_EQ(banner->TapLink(), "https://store.example.org/default");
  ASSERT_TRUE(RunUntil([&] { return Events("banner_playing", "downloaded") > 0; }));
  // The test presses the button on the banner's mask, so the way from the tap to the gate is
  // covered too.
  Button* tap = banner->mask->GetComponent<Button>();
  ASSERT_NE(tap, nullptr);
  // The gate's answers are judged by real presses: a wrong press shuts it for half a minute, the
  // right answer must be held.
  Screen::SetSize(1920, 1080);
  Input& input = world.GetSubsystem<Input>();
  // Set to the same size as the screen, so that the corners read from the layout and the pointer
  // positions mean the same points.
  input.SetScreenSize({1920, 1080});
  auto hold = [&](Button* b, float seconds) {
    Frames(1);
    // The corners are right only once the layout is up to date, and the gate may have just been
    // opened.
    if (Canvas* c = b->GetComponentInParent<Canvas>()) c->ForceUpdateLayout();
    Vector2 corners[4];
    b->GetComponent<RectTransform>()->GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so halfway between them is the button's middle.
    const Vector2 at = (corners[0] + corners[2]) * 0.5f;
    input.Push(PointerKind::Down, 0, at);
    // The pointer stays down for the hold time in frames plus one: 0.1 seconds are 7 frames, which
    // is only a short press.
    Frames(1 + static_cast<int>(seconds * 60.0f));
    input.Push(PointerKind::Up, 0, at);
    Frames(1);
  };
  // A fixed seed repeats the same draws in each run. The gate gets only a pointer, so this object
  // must live as long as the gate uses it.
  RandomSource random(11);
  tap->Press();
  ParentCheck* gate = ParentCheck::Existing();
  ASSERT_NE(gate, nullptr);
  gate->random = &random;
  ASSERT_TRUE(gate->IsShown());
  // Takes the button after the right one, wrapping round among three: with the right one at 2, it
  // presses 0.
  hold(gate->buttons[static_cast<size_t>((gate->Question().rightIndex + 1) % 3)].Get(), 0.1f);
  EXPECT_FALSE(gate->IsShown());
  tap->Press();
  EXPECT_FALSE(gate->IsShown()) << "shut for half a minute after a wrong answer";
  EXPECT_TRUE(opened.empty());
  // One second longer than the lock, counted in frames; a lock of 30 seconds makes 1860 frames.
  Frames(static_cast<int>((ParentCheck::lockSeconds + 1.0f) * 60.0f));
  tap->Press();
  ASSERT_TRUE(gate->IsShown());
  // The additional 0.2 seconds, 12 frames, keep the hold clear of the exact limit.
  hold(gate->buttons[static_cast<size_t>(gate->Question().rightIndex)].Get(), ParentCheck::holdSeconds + 0.2f);
  // Comparing the whole list shows that the page was handed over exactly once and that the wrong
  // answer opened nothing.
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example.org/advertised"});
}

TEST_F(BannerTest, AStorePageThatIsNotAWebAddressIsNeverOffered) {
  std::string url = Links("badstore.json", "1", server->Url("/red.mp4"), "javascript:alert(1)");
  AdBanner* banner = Banner(url);
  ASSERT_TRUE(RunUntil([&] { return Events("banner_playing", "downloaded") > 0; }));
  // Calls the tap's action directly, without the button, so the refusal cannot come from a button
  // that is switched off.
  banner->ShowAdGame();
  ParentCheck* gate = ParentCheck::Existing();
  // The gate may not have been made at all or may exist unseen; both mean that nothing was
  // offered.
  EXPECT_TRUE(!gate || !gate->IsShown());
  EXPECT_TRUE(opened.empty());
}

TEST_F(BannerTest, FreeFileNamesCountOnFromTheLargestNumber) {
  EXPECT_EQ(BannerLoader::GetFreeFileName("BannerVideo", ".mp4"), DataFolder::PathOf("BannerVideo0.mp4"));
  // Only the prefix, digits and the exact ending count. X, -4 and the .part file are passed over,
  // so the largest video number is 7 and the next is 8; the gaps below are not filled. Buffers are
  // numbered separately, from 12 to 13.
  for (const char* name : {"BannerVideo0.mp4", "BannerVideo7.mp4", "BannerVideoX.mp4", "BannerVideo3.mp4.part",
                           "BannerVideo-4.mp4", "BannerBuffer12.mp4"})
    testkit::WriteFile(data / name, "x");
  EXPECT_EQ(BannerLoader::GetFreeFileName("BannerVideo", ".mp4"), DataFolder::PathOf("BannerVideo8.mp4"));
  EXPECT_EQ(BannerLoader::GetFreeFileName("BannerBuffer", ".mp4"), DataFolder::PathOf("BannerBuffer13.mp4"));
  EXPECT_TRUE(BannerLoader::IsOwnFile(DataFolder::PathOf("BannerVideo7.mp4"), "BannerVideo", ".mp4"));
  EXPECT_FALSE(BannerLoader::IsOwnFile(DataFolder::PathOf("BannerVideoX.mp4"), "BannerVideo", ".mp4"));
  EXPECT_FALSE(BannerLoader::IsOwnFile(DataFolder::PathOf("BannerBuffer12.mp4"), "BannerVideo", ".mp4"));
  // The name fits, but the file is not in the data folder; both are required.
  EXPECT_FALSE(BannerLoader::IsOwnFile("/tmp/BannerVideo7.mp4", "BannerVideo", ".mp4"));
}

TEST(BannerInfoTest, ReadsLinksAndStateFilesAndRefusesWhatIsNotOne) {
  BannerInfo info;
  std::string error;
  // Unknown members such as Extra are skipped whatever their type, and a null counts as not given
  // rather than as an error.
  ASSERT_TRUE(
      ReadBannerInfo(R"({"VersionID":"3","VideoURI":"https://x/v.mp4","Extra":[1,2],"LinkURI":null})", info, error));
  EXPECT_EQ(info.VersionID, "3");
  EXPECT_EQ(info.VideoURI, "https://x/v.mp4");
  EXPECT_EQ(info.PlayMarketLink, "");
  for (const char* bad :
       {"", "[]", "\"text\"", "{\"VersionID\": 3}", "{\"BannerPath\": {}}", "{", "null", "{\"VersionID\":\"\xff\"}"}) {
    // Among the refused are a whole document that is no object, a known member of the wrong type
    // such as a numeric version, cut-off JSON and a byte that is not valid UTF-8.
    EXPECT_FALSE(ReadBannerInfo(bad, info, error)) << bad;
    EXPECT_FALSE(error.empty());
  }
  // The JSON is well formed here, so the length of the value is what gets it refused.
  EXPECT_FALSE(ReadBannerInfo("{\"VersionID\":\"" + std::string(5000, 'a') + "\"}", info, error));
  // Leading blanks are allowed in JSON, so the size of the whole text is the reason here.
  EXPECT_FALSE(ReadBannerInfo(std::string(70000, ' ') + "{}", info, error));
  // What is written reads back the same.
  BannerInfo all{"1", "https://p", "https://a",          "https://v", "https://l", "/d/BannerVideo0.mp4",
                 "",  {},          "/d/BannerInfo0.json"};
  BannerInfo back;
  ASSERT_TRUE(ReadBannerInfo(WriteBannerInfo(all), back, error));
  EXPECT_EQ(back.PlayMarketLink, "https://p");
  EXPECT_EQ(back.BannerPath, "/d/BannerVideo0.mp4");
  EXPECT_EQ(back.FilePath, "/d/BannerInfo0.json");
}

}  // namespace
