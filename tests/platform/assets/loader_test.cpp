/*
 * Runs the asset loader against a throwaway folder of good and broken files. LoadAsync hands out a
 * handle, workers decode, and the result and its callbacks arrive on the main thread when the
 * world runs a frame or a blocking call waits for them. Handles to one asset share a single copy,
 * which goes with the last holder, be it a handle or a live instance. The loader, catalogue,
 * template assets and log are static, so the fixture sets them up before each test and puts them
 * back afterwards. The last test checks the whole folder at once.
 */
#include "platform/assets/assets.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/assets/asset_catalogue.h"
#include "platform/assets/image_data.h"
#include "platform/assets/json_asset.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Makes the parent folders first, since a stream cannot create them. Binary mode keeps the bytes
// as given, and the temporary stream has closed the file when the function returns.
void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Builds a minimal 16-bit mono PCM WAV in memory: the RIFF header, a 16-byte format chunk and the
// samples. Sizes are worked out from the sample count, so the file is consistent for any input, an
// empty one included.
std::string Wav16Mono(int rate, const std::vector<int16_t>& samples) {
  std::string b;
  // Appends the low n bytes of v, lowest first, as WAV requires whatever the machine's own byte
  // order. put(22050, 4) gives 22 56 00 00 in hexadecimal.
  auto put = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  b += "RIFF";
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data header make 36, plus two bytes a sample. Four samples give 44.
  put(36 + 2 * static_cast<uint32_t>(samples.size()), 4);
  b += "WAVEfmt ";
  put(16, 4);
  // Format 1 is plain PCM; the 1 after it is the channel count.
  put(1, 2);
  put(1, 2);
  put(static_cast<uint32_t>(rate), 4);
  // Bytes per second: one channel of two-byte samples. The next two values follow from the same
  // layout, 2 bytes a sample frame and 16 bits a sample.
  put(static_cast<uint32_t>(rate * 2), 4);
  put(2, 2);
  put(16, 2);
  b += "data";
  put(2 * static_cast<uint32_t>(samples.size()), 4);
  // The cast to unsigned keeps the two's complement bits and stops sign extension: -16384 becomes
  // C000 and is written as 00 C0.
  for (int16_t s : samples) put(static_cast<uint16_t>(s), 2);
  return b;
}

// A temporary asset folder with good and broken files of every kind.
class AssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together give each test its own folder, even when several test
    // programs run at once.
    root = fs::temp_directory_path() / ("busyroad_assets_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed may have left a folder of the same name; its files would upset the
    // counts in the asset check.
    fs::remove_all(root);
    fs::create_directories(root);
    oldRoot = Assets::Root();
    Assets::SetRoot(root.string());
    world.MakeCurrent();
    Log::SetEcho(false);
    // Gathers error lines for ErrorsNaming. The listener captures this fixture, so TearDown has to
    // remove it before the fixture is destroyed.
    Log::AddListener([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });

    // A 4 by 3 picture, green and opaque but for its last pixel at (3, 2), which is red at half
    // alpha. An odd pixel in the far corner shows up swapped axes, a wrong row length or lost
    // alpha.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 3, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 10, 200, 30, 255));
    SDL_Rect corner{3, 2, 1, 1};
    SDL_FillRect(s, &corner, SDL_MapRGBA(s->format, 250, 5, 5, 128));
    fs::create_directories(root / "img");
    IMG_SavePNG(s, (root / "img/dot.png").c_str());
    SDL_FreeSurface(s);
    WriteFile(root / "img/box.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
              "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#0000ff\"/></svg>");
    // Starts with the genuine PNG signature, so a look at the first bytes is not enough to find it
    // broken.
    WriteFile(root / "img/broken.png", "\x89PNG\r\n\x1a\n this is not a PNG at all");
    WriteFile(root / "img/notsvg.svg", "<html>hello</html>");
    WriteFile(root / "data/tuning.json", R"({"speed": 3.5, "names": ["a", "b"]})");
    WriteFile(root / "data/broken.json", R"({"speed": 3.5,, })");
    // Whole and readable, but a value no picture or tuning can have.
    WriteFile(root / "data/huge.json", R"({"speed": 3.5, "names": ["a", {"size": [2, 1e308]}]})");
    WriteFile(root / "img/garbled.svg",
              "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\">"
              "<rect x=\"0\" y=\"0\" width=\"1j\" height=\"10\" fill=\"#0000ff\"/></svg>");
    WriteFile(root / "data/readme.txt", "plain words");
    WriteFile(root / "sfx/beep.wav", Wav16Mono(22050, {0, 16384, 32767, -16384}));
    WriteFile(root / "sfx/broken.ogg", "OggS and then nothing that decodes");
    WriteFile(root / "img/tag.svg", "<svg");  // cut before its first tag closes: no size
    {
      // A real sound of the game cut to 30 %, and a picture cut in half: both still begin well.
      std::ifstream in(std::string(BUSYROAD_ASSETS_DIR) + "/sounds/sfx/MenuBtn.ogg", std::ios::binary);
      // Read from the real asset folder, since a valid Ogg file is not easily written by hand. The
      // uncut copy is the control: if it loads and the cut one fails, the cut is the cause.
      std::string ogg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      WriteFile(root / "sfx/whole.ogg", ogg);
      WriteFile(root / "sfx/cut.ogg", ogg.substr(0, ogg.size() * 3 / 10));
      const std::string svg =
          "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"10\"><rect width=\"10\" "
          "height=\"10\" fill=\"#00f\"/><rect x=\"10\" width=\"10\" height=\"10\" fill=\"#f00\"/></svg>";
      // The text is 160 characters long, so this keeps 100. The svg tag with its size is whole,
      // and the text ends inside the first rectangle's fill attribute.
      WriteFile(root / "img/half.svg", svg.substr(0, svg.size() / 2 + 20));
    }
    // Folders with the names of assets: opening them by extension finds something that exists but
    // cannot be read as a file.
    fs::create_directories(root / "img/folder.svg");
    fs::create_directories(root / "data/folder.json");
  }
  void TearDown() override {
    // The loader goes first, while its root and files are still there, so no load is under way
    // when the folder is deleted at the end.
    Assets::Shutdown();
    AssetCatalogue::Clear();
    Assets::ClearTemplateAssets();
    Assets::SetRoot(oldRoot);
    Log::ClearListeners();
    Log::SetEcho(true);
    fs::remove_all(root);
  }
  // Frames until pred holds (the loader completes in the world's input phase).
  bool FramesUntil(const std::function<bool()>& pred, double seconds = 5.0) {
    // The limit is real time, not game time, because the workers run on real threads. It only
    // stops a load that never completes from hanging the test.
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      world.Frame(1.0f / 60.0f);
      // Gives the workers time to run; without it the loop would spin through frames while they
      // decode.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }
  // Counts lines, not occurrences, so a line naming the file twice counts once. The tests use it
  // to show that a failure is logged exactly once.
  int ErrorsNaming(const std::string& file) const {
    int n = 0;
    for (auto& e : errors) n += e.find(file) != std::string::npos ? 1 : 0;
    return n;
  }

  fs::path root;
  std::string oldRoot;
  World world;
  std::vector<std::string> errors;
};

TEST_F(AssetsTest, DecodesEveryBuiltInKind) {
  AssetHandle png = Assets::LoadAsync(AssetRef::Image("img/dot.png"));
  AssetHandle svg = Assets::LoadAsync(AssetRef::Image("img/box.svg"));
  AssetHandle json = Assets::LoadAsync(AssetRef::Json("data/tuning.json"));
  AssetHandle text = Assets::LoadAsync(AssetRef::Text("data/readme.txt"));
  AssetHandle wav = Assets::LoadAsync(AssetRef::Audio("sfx/beep.wav"));
  AssetHandle bytes = Assets::LoadAsync({"data/readme.txt", AssetKind::Bytes});
  EXPECT_TRUE(png.IsValid());
  // Holds even if a worker has already finished, because no frame has run since the request to
  // deliver the result.
  EXPECT_EQ(png.Status(), AssetStatus::Loading);
  EXPECT_EQ(png.Result<ImageData>(), nullptr);
  ASSERT_TRUE(FramesUntil([&] {
    return png.IsDone() && svg.IsDone() && json.IsDone() && text.IsDone() && wav.IsDone() && bytes.IsDone();
  }));

  const ImageData* dot = png.Result<ImageData>();
  ASSERT_NE(dot, nullptr) << png.Error();
  EXPECT_EQ(dot->width, 4);
  EXPECT_EQ(dot->height, 3);
  EXPECT_FALSE(dot->IsVector());
  EXPECT_EQ(dot->Pixel(0, 0)[1], 200);
  // Red is still 250 at alpha 128, so colours are kept straight; premultiplied, it would read
  // about 125.
  EXPECT_EQ(dot->Pixel(3, 2)[0], 250);
  EXPECT_EQ(dot->Pixel(3, 2)[3], 128);
  EXPECT_EQ(png.Result<std::string>(), nullptr) << "a result of another type is null";

  const ImageData* box = svg.Result<ImageData>();
  ASSERT_NE(box, nullptr) << svg.Error();
  EXPECT_EQ(box->width, 20);
  EXPECT_EQ(box->height, 10);
  EXPECT_TRUE(box->IsVector());
  EXPECT_EQ(box->Pixel(5, 5)[2], 255);  // inside the blue square
  EXPECT_EQ(box->Pixel(15, 5)[3], 0);   // transparent beside it

  ASSERT_NE(json.Result<JsonAsset>(), nullptr);
  EXPECT_EQ(json.Result<JsonAsset>()->Value()["speed"].get<double>(), 3.5);
  EXPECT_EQ(json.Result<JsonAsset>()->Value()["names"][1], "b");
  ASSERT_NE(text.Result<std::string>(), nullptr);
  EXPECT_EQ(*text.Result<std::string>(), "plain words");
  ASSERT_NE(bytes.Result<std::vector<uint8_t>>(), nullptr);
  EXPECT_EQ(bytes.Result<std::vector<uint8_t>>()->size(), 11u);

  AudioClipPtr clip = wav.ResultShared<AudioClip>();
  ASSERT_TRUE(clip) << wav.Error();
  EXPECT_EQ(clip->frequency(), 22050);
  EXPECT_EQ(clip->samples(), 4);
  // The third sample is 32767, full scale for 16 bits. The tolerance allows for a divisor of 32767
  // or 32768.
  EXPECT_NEAR(clip->data()[2], 1.0f, 1e-3f);
  EXPECT_TRUE(errors.empty());
}

TEST_F(AssetsTest, TwoLoadsShareOneCopyUntilTheLastRelease) {
  AssetRef ref = AssetRef::Image("img/dot.png");
  AssetHandle a = Assets::LoadAsync(ref);
  AssetHandle b = Assets::LoadAsync(ref);
  // Two requests are two handles, each to be released on its own, though only one asset is counted
  // as loaded.
  EXPECT_NE(a, b);
  EXPECT_EQ(Assets::LoadedCount(), 1u);
  ASSERT_TRUE(Assets::WaitAll());
  ASSERT_NE(a.Result<ImageData>(), nullptr);
  EXPECT_EQ(a.Result<ImageData>(), b.Result<ImageData>());
  // A weak pointer watches the data without holding it. A shared one would keep it alive and hide
  // whether the last release frees it.
  std::weak_ptr<const ImageData> data = a.ResultShared<ImageData>();

  AssetHandle copyOfA = a;
  a.Release();
  EXPECT_FALSE(a.IsValid());
  EXPECT_FALSE(copyOfA.IsValid()) << "copies are the same load";
  EXPECT_EQ(copyOfA.Result<ImageData>(), nullptr);
  // If a second release counted again, it would take away the share held by b and the checks below
  // would fail.
  copyOfA.Release();  // releasing twice does nothing
  EXPECT_TRUE(Assets::IsLoaded(ref));
  EXPECT_FALSE(data.expired());
  EXPECT_NE(b.Result<ImageData>(), nullptr);

  // A load after the first completes shares it too, and is done at once.
  AssetHandle c = Assets::LoadAsync(ref);
  // No frame runs in between: a request for data already loaded is complete on return.
  EXPECT_TRUE(c.IsDone());
  EXPECT_EQ(c.Result<ImageData>(), b.Result<ImageData>());
  b.Release();
  c.Release();
  EXPECT_FALSE(Assets::IsLoaded(ref));
  EXPECT_TRUE(data.expired()) << "the data goes with the last handle";
  EXPECT_EQ(Assets::LoadedCount(), 0u);
}

TEST_F(AssetsTest, MissingAndBrokenAssetsFailWithOneLineEach) {
  struct Case {
    AssetRef ref;
    const char* file;
  };
  const Case cases[] = {
      {AssetRef::Image("img/nothere.png"), "img/nothere.png"},
      {AssetRef::Image("img/broken.png"), "img/broken.png"},
      {AssetRef::Image("img/notsvg.svg"), "img/notsvg.svg"},
      {AssetRef::Json("data/broken.json"), "data/broken.json"},
      {AssetRef::Audio("sfx/broken.ogg"), "sfx/broken.ogg"},
      {AssetRef::Audio("data/readme.txt"), "data/readme.txt"},
      // A directory where a file should be is a broken asset, not an abort.
      {AssetRef::Image("img/folder.svg"), "img/folder.svg"},
      {AssetRef::Json("data/folder.json"), "data/folder.json"},
      {AssetRef::Image("img/tag.svg"), "img/tag.svg"},
      {AssetRef::Image("img/half.svg"), "img/half.svg"},
      {AssetRef::Audio("sfx/cut.ogg"), "sfx/cut.ogg"},
      {AssetRef::Image("img/garbled.svg"), "img/garbled.svg"},
  };
  std::vector<AssetHandle> handles;
  // Sized up front and never resized, as the callbacks write into it by reference and index.
  std::vector<int> calls(std::size(cases), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    // Every case adds two handles, so case i is at 2 * i and its second user right after it.
    handles.push_back(Assets::LoadAsync(cases[i].ref));
    handles.back().Completed([&calls, i](const AssetHandle&) { ++calls[i]; });
    handles.push_back(Assets::LoadAsync(cases[i].ref));  // a second user of the same broken file
  }
  ASSERT_TRUE(
      FramesUntil([&] { return std::all_of(handles.begin(), handles.end(), [](auto& h) { return h.IsDone(); }); }));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const AssetHandle& h = handles[2 * i];
    EXPECT_EQ(h.Status(), AssetStatus::Failed) << cases[i].file;
    EXPECT_FALSE(h.Error().empty()) << cases[i].file;
    EXPECT_EQ(h.Result<ImageData>(), nullptr);
    EXPECT_EQ(calls[i], 1) << cases[i].file;
    // Two handles wait for the same broken file, yet one line is logged: failures are reported per
    // asset, not per handle.
    EXPECT_EQ(ErrorsNaming(cases[i].file), 1) << cases[i].file;
  }
  EXPECT_EQ(handles[0].Error(), "no such file");
  EXPECT_EQ(Assets::LoadNow(AssetRef::Audio("sfx/whole.ogg")).Status(), AssetStatus::Succeeded) << "the uncut sound";
  // Case 6 is img/folder.svg; reordering the table above means changing this index and the 11
  // below.
  EXPECT_EQ(handles[2 * 6].Error(), "is a directory");
  // Twelve cases and twelve errors in all, so neither the second users nor the good sound added a
  // line.
  EXPECT_EQ(errors.size(), std::size(cases));
  // rfind from position 0 can only match at the start, so this asks whether the error begins with
  // the text.
  EXPECT_EQ(handles[2 * 11].Error().rfind("SVG not well formed: the attribute width", 0), 0u)
      << handles[2 * 11].Error();

  // A file whole and readable but holding a value no picture or tuning can have loads (its readers
  // fall back value by value) and carries the problem for the asset check.
  AssetHandle huge = Assets::LoadNow(AssetRef::Json("data/huge.json"));
  EXPECT_EQ(huge.Status(), AssetStatus::Succeeded);
  // The path leads to the value: names, its second element, size, and in that the second number,
  // 1e308. It fits a double, so parsing alone does not object.
  EXPECT_EQ(huge.Problems(), std::vector<std::string>{"a number out of range (beyond ±1e6) at /names/1/size/1"});
  EXPECT_TRUE(Assets::LoadNow(AssetRef::Json("data/tuning.json")).Problems().empty());

  // The loader goes on working.
  AssetHandle good = Assets::LoadNow(AssetRef::Image("img/dot.png"));
  EXPECT_EQ(good.Status(), AssetStatus::Succeeded);
}

TEST_F(AssetsTest, CompletionRunsOnTheMainThreadInsideAFrame) {
  const auto mainThread = std::this_thread::get_id();
  // A default id belongs to no thread, so the comparison below cannot pass unless the callback has
  // run.
  std::thread::id ranOn;
  bool inFrame = false;
  int calls = 0;
  AssetHandle h = Assets::LoadAsync(AssetRef::Image("img/box.svg"));
  h.Completed([&](const AssetHandle& done) {
    ++calls;
    ranOn = std::this_thread::get_id();
    inFrame = world.InFrame();
    EXPECT_EQ(done, h);
    EXPECT_NE(done.Result<ImageData>(), nullptr);
  });
  ASSERT_TRUE(FramesUntil([&] { return calls > 0; }));
  EXPECT_EQ(ranOn, mainThread);
  EXPECT_TRUE(inFrame);
  // A callback added once the load is done runs at the next pump, not inside Completed.
  int late = 0;
  h.Completed([&](const AssetHandle&) { ++late; });
  // The delay means code following Completed can count on the callback not having run yet, whether
  // or not the load was done.
  EXPECT_EQ(late, 0);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(late, 1);
  world.Frame(1.0f / 60.0f);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(late, 1);
}

TEST_F(AssetsTest, ReleasedBeforeDoneNeverCallsBack) {
  int calls = 0;
  AssetHandle h = Assets::LoadAsync(AssetRef::Json("data/tuning.json"));
  h.Completed([&](const AssetHandle&) { ++calls; });
  h.Release();
  EXPECT_FALSE(h.IsValid());
  // Lets any decoding still under way finish first, so the frames after it would deliver a
  // callback if one were left.
  ASSERT_TRUE(Assets::WaitAll());
  for (int i = 0; i < 3; ++i) world.Frame(1.0f / 60.0f);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(Assets::IsLoaded(AssetRef::Json("data/tuning.json")));
}

TEST_F(AssetsTest, InstantiateAsyncLoadsTheTemplateAndItsAssets) {
  Registry::RegisterTemplate("TestCrate", [](GameObject& go) { go.tag = "crate"; });
  // These assets load with the template and are held by it. One is missing on purpose, to show
  // that the instance is still made and the failure logged.
  Assets::RegisterTemplateAssets("TestCrate", {AssetRef::Image("img/box.svg"), AssetRef::Image("img/nothere.png")});
  GameObject* parent = world.CreateGameObject("shelf");
  AssetHandle h = Assets::InstantiateAsync("TestCrate", &parent->transform());
  EXPECT_EQ(h.Instance(), nullptr);
  ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
  EXPECT_EQ(h.Status(), AssetStatus::Succeeded) << "a broken part does not stop the instance";
  GameObject* go = h.Instance();
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->name, "TestCrate");
  EXPECT_EQ(go->tag, "crate");
  EXPECT_EQ(go->transform().parent(), &parent->transform());
  EXPECT_EQ(h.Result<GameObject>(), go);
  EXPECT_TRUE(Assets::IsLoaded(AssetRef::Image("img/box.svg")));
  EXPECT_EQ(ErrorsNaming("img/nothere.png"), 1);

  EXPECT_TRUE(Assets::ReleaseInstance(go));
  // Until this frame ends the object still exists and its handle still holds the template and the
  // picture.
  world.Frame(1.0f / 60.0f);  // destruction happens at the end of the frame
  EXPECT_FALSE(h.IsValid());
  EXPECT_FALSE(Assets::IsLoaded(AssetRef::Template("TestCrate")));
  EXPECT_FALSE(Assets::IsLoaded(AssetRef::Image("img/box.svg")));
  // The parent was made directly by the world, so the loader refuses it and leaves it alone.
  EXPECT_FALSE(Assets::ReleaseInstance(parent)) << "not the loader's instance";

  AssetHandle unknown = Assets::InstantiateAsync("NoSuchTemplate");
  ASSERT_TRUE(FramesUntil([&] { return unknown.IsDone(); }));
  EXPECT_EQ(unknown.Status(), AssetStatus::Failed);
  EXPECT_EQ(unknown.Instance(), nullptr);
  EXPECT_EQ(ErrorsNaming("NoSuchTemplate"), 1);
}

TEST_F(AssetsTest, InstancesOfALoadedTemplateKeepItUntilTheyGo) {
  Registry::RegisterTemplate("TestCone", [](GameObject&) {});
  Assets::RegisterTemplateAssets("TestCone", {AssetRef::Image("img/dot.png")});
  AssetHandle t = Assets::LoadAsync(AssetRef::Template("TestCone"));
  ASSERT_TRUE(FramesUntil([&] { return t.IsDone(); }));
  ASSERT_NE(t.Result<TemplateAsset>(), nullptr);
  EXPECT_EQ(t.Result<TemplateAsset>()->name, "TestCone");
  GameObject* a = Assets::Instantiate(t);
  GameObject* b = Assets::Instantiate(t);
  ASSERT_TRUE(a && b) << (errors.empty() ? "" : errors[0]);
  // From here only the two instances hold the template and, through it, the picture. Destroying
  // the first must leave it loaded; destroying the second lets it go.
  t.Release();
  EXPECT_TRUE(Assets::IsLoaded(AssetRef::Image("img/dot.png"))) << "the instances hold it";
  world.Destroy(a);
  world.Frame(1.0f / 60.0f);
  EXPECT_TRUE(Assets::IsLoaded(AssetRef::Image("img/dot.png")));
  world.Destroy(b);
  world.Frame(1.0f / 60.0f);
  EXPECT_FALSE(Assets::IsLoaded(AssetRef::Image("img/dot.png")));
  EXPECT_EQ(Assets::Instantiate(t), nullptr) << "a released handle makes nothing";
}

TEST_F(AssetsTest, RegisteredKindDecodesOnAWorkerAndFinishesOnTheMainThread) {
  struct Shout {
    std::string text;
    bool finished = false;
  };
  const auto mainThread = std::this_thread::get_id();
  // Atomic because a worker writes it while the main thread runs; finishedOn can be plain, as
  // finalise runs on the main thread.
  std::atomic<bool> decodedOffMain{false};
  std::thread::id finishedOn;
  AssetKindInfo info;
  info.name = "shout";
  info.extensions = {".shout"};
  WriteFile(root / "data/words.shout", "plain words");
  info.decode = [&](std::vector<uint8_t>& bytes, const std::string&) {
    decodedOffMain = std::this_thread::get_id() != mainThread;
    auto s = std::make_shared<Shout>();
    for (uint8_t c : bytes) s->text.push_back(static_cast<char>(std::toupper(c)));
    return DecodedAsset::Of(s);
  };
  // Second step of the kind, given what decode made. The decoded value is reached through a
  // pointer to const, so it is copied and the copy is changed and handed back.
  info.finalise = [&](DecodedAsset d, const std::string&) {
    finishedOn = std::this_thread::get_id();
    auto s = std::make_shared<Shout>(*std::static_pointer_cast<const Shout>(d.value));
    s->finished = true;
    return DecodedAsset::Of(s);
  };
  AssetKind kind = Assets::RegisterKind(info);
  // Kinds added at run time are numbered from FirstRegistered upwards, clear of the built-in ones.
  EXPECT_GE(static_cast<int>(kind), static_cast<int>(AssetKind::FirstRegistered));
  AssetKind forFile;
  // The extension given at registration is what ties the file to the new kind; the file's content
  // is not consulted through this call.
  ASSERT_TRUE(Assets::KindForFile("data/words.shout", &forFile));
  EXPECT_EQ(forFile, kind);
  AssetHandle h = Assets::LoadAsync({"data/words.shout", kind});
  ASSERT_TRUE(FramesUntil([&] { return h.IsDone(); }));
  ASSERT_NE(h.Result<Shout>(), nullptr);
  EXPECT_EQ(h.Result<Shout>()->text, "PLAIN WORDS");
  EXPECT_TRUE(h.Result<Shout>()->finished);
  EXPECT_TRUE(decodedOffMain);
  EXPECT_EQ(finishedOn, mainThread);
}

TEST_F(AssetsTest, FrameLockedLoadsCompleteInTheOrderTheyWereAskedFor) {
  // Workers finish in any order (here the first asked is the slowest); a frame-locked run must
  // still call back in one order, or two runs with one seed could log the same frame differently.
  AssetKindInfo info;
  info.name = "slow";
  info.extensions = {".slow"};
  info.decode = [](std::vector<uint8_t>& bytes, const std::string&) {
    // The file's single digit sets the delay in steps of 15 ms; an empty file means none.
    int ms = bytes.empty() ? 0 : bytes[0] - '0';
    std::this_thread::sleep_for(std::chrono::milliseconds(ms * 15));
    return DecodedAsset::Of(std::make_shared<int>(ms));
  };
  AssetKind kind = Assets::RegisterKind(info);
  // File 0 holds 4 and file 3 holds 1, so they take 60, 45, 30 and 15 ms. With a worker each, they
  // would finish in the reverse of the order asked.
  for (int i = 0; i < 4; ++i) WriteFile(root / ("data/" + std::to_string(i) + ".slow"), std::to_string(4 - i));
  Assets::SetFrameLockedLoading(true);
  std::vector<int> order;
  std::vector<AssetHandle> handles;
  for (int i = 0; i < 4; ++i) {
    handles.push_back(Assets::LoadAsync({"data/" + std::to_string(i) + ".slow", kind}));
    handles.back().Completed([&order, i](const AssetHandle&) { order.push_back(i); });
  }
  world.Frame(1.0f / 60.0f);  // one pump completes every load under way
  // The switch is static and TearDown does not reset it, so left on it would change how later
  // tests load.
  Assets::SetFrameLockedLoading(false);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(AssetsTest, LoadNowIsDoneWhenItReturns) {
  AssetHandle h = Assets::LoadNow(AssetRef::Json("data/tuning.json"));
  EXPECT_TRUE(h.IsDone());
  EXPECT_NE(h.Result<JsonAsset>(), nullptr);
  AssetHandle pending = Assets::LoadAsync(AssetRef::Image("img/box.svg"));
  // Joins the load already under way instead of starting another, which is why pending is done too
  // and both share one result.
  AssetHandle now = Assets::LoadNow(AssetRef::Image("img/box.svg"));  // waits for the worker's load
  EXPECT_TRUE(now.IsDone());
  EXPECT_TRUE(pending.IsDone());
  EXPECT_EQ(now.Result<ImageData>(), pending.Result<ImageData>());
}

TEST_F(AssetsTest, ShutdownDropsEverythingAndLoadingStartsAfresh) {
  Registry::RegisterTemplate("TestBarrel", [](GameObject&) {});
  AssetHandle instance = Assets::InstantiateAsync("TestBarrel");
  AssetHandle image = Assets::LoadAsync(AssetRef::Image("img/dot.png"));
  ASSERT_TRUE(FramesUntil([&] { return instance.IsDone() && image.IsDone(); }));
  GameObject* barrel = instance.Instance();
  ASSERT_NE(barrel, nullptr);
  // The barrel is still alive in the world here, and keeps its link to a handle that no longer
  // exists.
  Assets::Shutdown();
  EXPECT_FALSE(instance.IsValid());
  EXPECT_FALSE(image.IsValid());
  EXPECT_EQ(Assets::LoadedCount(), 0u);
  // The freed slots are reused by plain loads, which must not inherit anything of the instance.
  AssetHandle a = Assets::LoadNow(AssetRef::Json("data/tuning.json"));
  AssetHandle b = Assets::LoadNow(AssetRef::Text("data/readme.txt"));
  EXPECT_EQ(a.Status(), AssetStatus::Succeeded) << a.Error();
  EXPECT_EQ(b.Status(), AssetStatus::Succeeded) << b.Error();
  for (const AssetHandle* h : {&a, &b}) EXPECT_EQ(h->Instance(), nullptr);
  EXPECT_NE(a.Result<JsonAsset>(), nullptr);
  EXPECT_NE(b.Result<std::string>(), nullptr);
  // Destroying an instance normally releases its handle. The slot may now belong to a or b, so the
  // old link must be recognised as stale or it would release one of them.
  world.DestroyImmediate(barrel);  // its link to the dropped handle does nothing
  EXPECT_TRUE(a.IsValid());
  EXPECT_TRUE(b.IsValid());
}

TEST_F(AssetsTest, CheckReportsMissingAndBrokenAssets) {
  Registry::RegisterTemplate("TestSign", [](GameObject&) {});
  Assets::RegisterTemplateAssets("TestSign", {AssetRef::Image("img/sign.svg")});
  // Puts a name to an asset, and the report shows it in brackets. The beep is also found on disk
  // but is counted once.
  AssetCatalogue::Register("menu music", AssetRef::Audio("music/menu.ogg"));
  AssetCatalogue::Register("beep", AssetRef::Audio("sfx/beep.wav"));
  AssetCatalogue::Register("ghost", AssetRef::Template("NoSuchTemplate"));
  std::ostringstream out;
  AssetCheckSummary s = CheckAssets(out);
  std::string report = out.str();
  // On disk: dot.png, box.svg, broken.png, notsvg.svg, tag.svg, half.svg, garbled.svg, tuning.json,
  // broken.json, huge.json, beep.wav, broken.ogg, whole.ogg, cut.ogg and the folders folder.svg and
  // folder.json, which are broken (readme.txt has no kind); and three more that are named but not there.
  EXPECT_EQ(s.checked, 19) << report;
  // The two missing are the music and the sign picture. The twelve broken are five pictures, two
  // JSON files, two sounds, both folders and the unknown template.
  EXPECT_EQ(s.missing, 2) << report;
  EXPECT_EQ(s.broken, 12) << report;
  EXPECT_FALSE(s.ok());
  EXPECT_NE(report.find("missing  music/menu.ogg (menu music)"), std::string::npos) << report;
  EXPECT_NE(report.find("missing  img/sign.svg (template TestSign)"), std::string::npos) << report;
  EXPECT_NE(report.find("broken   img/broken.png"), std::string::npos) << report;
  EXPECT_NE(report.find("broken   data/broken.json"), std::string::npos) << report;
  EXPECT_NE(report.find("broken   template NoSuchTemplate (ghost)"), std::string::npos) << report;
  EXPECT_NE(report.find("19 assets checked, 2 missing, 12 broken"), std::string::npos) << report;
  // This file loads successfully, but the check also counts an asset with problems as broken.
  EXPECT_NE(report.find("broken   data/huge.json: a number out of range"), std::string::npos) << report;
  EXPECT_NE(report.find("broken   img/garbled.svg: SVG not well formed"), std::string::npos) << report;
  EXPECT_EQ(report.find("dot.png"), std::string::npos) << "good assets are not listed";
  EXPECT_EQ(Assets::LoadedCount(), 0u) << "the check lets everything go";

  EXPECT_NE(report.find("broken   img/tag.svg"), std::string::npos) << report;
  EXPECT_NE(report.find("broken   img/half.svg"), std::string::npos) << report;
  EXPECT_NE(report.find("broken   img/folder.svg: is a directory"), std::string::npos) << report;
  fs::remove_all(root / "img/folder.svg");
  fs::remove_all(root / "data/folder.json");
  EXPECT_NE(report.find("broken   sfx/cut.ogg"), std::string::npos) << report;
  for (const char* f : {"img/broken.png", "img/notsvg.svg", "img/tag.svg", "img/half.svg", "img/garbled.svg",
                        "data/broken.json", "data/huge.json", "sfx/broken.ogg", "sfx/cut.ogg"}) {
    fs::remove(root / f);
  }
  // Without this the music, the sign picture and the unknown template would still be named and the
  // second check would fail.
  AssetCatalogue::Clear();
  Assets::ClearTemplateAssets();
  std::ostringstream clean;
  EXPECT_TRUE(CheckAssets(clean).ok()) << clean.str();
  // What remains is dot.png, box.svg, tuning.json, beep.wav and whole.ogg: 19 less 2 missing and
  // 12 broken.
  EXPECT_NE(clean.str().find("5 assets checked, 0 missing, 0 broken"), std::string::npos) << clean.str();
}

}  // namespace
}  // namespace platform
