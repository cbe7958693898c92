// Skeletons through the asset loader, and the viewer's contact sheets of the test figure.
#include <gtest/gtest.h>

#include <sstream>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "anim_test_util.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_asset.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/anim/skeleton_viewer.h"
#include "platform/app/app_module.h"
#include "platform/assets/asset_catalogue.h"
#include "platform/assets/assets.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/font.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"
#include "platform/render/texture.h"

namespace platform {
namespace {

// Relative to the asset folder; the loader and the viewer tests both work on this figure.
constexpr const char* kFigure = "skeletons/test_figure/test_figure.skeleton.json";

// Loads the same reference twice. Both handles must give the same SkeletonData object, so its
// textures exist once, and each handle is released on its own.
TEST(SkeletonAsset, LoadsWithTexturesAndTwoLoadsShareTheData) {
  AssetHandle a = Assets::LoadNow(SkeletonAsset::Ref(kFigure));
  AssetHandle b = Assets::LoadNow(SkeletonAsset::Ref(kFigure));
  ASSERT_EQ(a.Status(), AssetStatus::Succeeded) << a.Error();
  auto data = a.ResultShared<SkeletonData>();
  ASSERT_TRUE(data);
  EXPECT_EQ(data.get(), b.Result<SkeletonData>());
  EXPECT_EQ(data->name, "test_figure");
  for (const char* anim : {"idle", "wave", "jump", "walk"}) EXPECT_TRUE(data->HasAnimation(anim)) << anim;
  EXPECT_TRUE(data->FindSkin("original"));
  EXPECT_TRUE(data->FindSkin("green"));
  ASSERT_FALSE(data->images.empty());
  for (const SkeletonImage& img : data->images) {
    ASSERT_TRUE(img.texture) << img.path;
    EXPECT_TRUE(img.texture->valid()) << img.path;
    // Rasterised at the parts' pixels per unit: the head is 1.5 units wide.
    if (img.path == "parts/head.svg") {
      // 1.5 units across 192 pixels is 128 pixels per unit, the resolution the sharpening test
      // below starts from.
      EXPECT_EQ(img.texture->width(), 192);
    }
  }
  a.Release();
  b.Release();
}

TEST(SkeletonAsset, PartsShownLargerGetASharperRaster) {
  // The inner block makes the world, the handle and the skeleton data go away while the render
  // device is still open; closing it first would pull it from under their textures.
  if (!RenderDevice::OpenOffscreen(400, 400)) GTEST_SKIP() << "no offscreen renderer";
  {
    AssetHandle h = Assets::LoadNow(SkeletonAsset::Ref(kFigure));
    ASSERT_EQ(h.Status(), AssetStatus::Succeeded);
    auto data = h.ResultShared<SkeletonData>();
    const SkeletonImage* head = nullptr;
    for (const SkeletonImage& img : data->images) {
      if (img.path == "parts/head.svg") head = &img;
    }
    ASSERT_TRUE(head);
    ASSERT_EQ(head->texture->width(), 192);
    World world;
    GameObject* cam = world.CreateGameObject("camera");
    cam->transform().SetPosition({0, 2.5f, -10});
    Camera* camera = cam->AddComponent<Camera>();
    // The orthographic size is half the visible height, so 400 pixels show 10 units. The head then
    // covers 1.5 times 40, or 60 pixels, far fewer than the 192 it was rasterised with.
    camera->orthographicSize = 5.0f;  // 40 pixels per unit: every part smaller than its raster
    GameObject* go = world.CreateGameObject("figure");
    auto* anim = go->AddComponent<SkeletonAnimation>();
    anim->Initialize(data);
    Renderer2D& r = world.GetSubsystem<Renderer2D>();
    // The test calls Render itself and only needs its effects on the parts, not a picture put on
    // show.
    r.autoPresent = false;
    // Counts the runs of one texture the skeleton hands over.
    struct Runs final : QuadSink {
      int runs = 0, quads = 0;
      // Each call is one run of quads sharing a texture, so the number of calls tells how well the
      // parts are batched, whichever texture is passed.
      void Submit(Texture*, const Vertex*, int n) override {
        ++runs;
        quads += n;
      }
    };
    // The atlas is looked at only after this first render, which also lets the skeleton see the
    // size it is drawn at.
    r.Render();
    ASSERT_TRUE(data->atlas);
    Runs small;
    anim->EmitQuads(0, anim->SlotCount(), Color::white(), 40.0f, small);
    EXPECT_EQ(small.runs, 1) << "every part from the atlas in one run";
    EXPECT_EQ(small.quads, 12);
    // Now 400 pixels show 2 units. The head needs 1.5 times 200, or 300 pixels, more than its
    // raster of 192, so it has to be made again.
    camera->orthographicSize = 1.0f;  // 200 pixels per unit: the head 300 wide
    // Must come before the steps: the render shows the parts at the new scale, and the steps then
    // replace their rasters.
    r.Render();
    // The figure hands over 12 quads, so 20 steps leave room for each part to get its turn. A step
    // of zero time keeps the pose unchanged.
    for (int i = 0; i < 20; ++i) anim->Step(0.0f);  // one part per step
    EXPECT_GE(head->texture->width(), 300);
    EXPECT_TRUE(head->texture->isVector()) << "later zooms go through the texture cache";
    EXPECT_FALSE(head->inAtlas);
    Runs large;
    anim->EmitQuads(0, anim->SlotCount(), Color::white(), 200.0f, large);
    // A part with its own texture can't share the atlas run, so the runs increase while the 12
    // quads stay the same.
    EXPECT_GT(large.runs, 1);
    EXPECT_EQ(large.quads, 12);
    r.Render();
    h.Release();
  }
  RenderDevice::Close();
}

// Gives each test an empty asset folder of its own under the system's temporary folder and points
// the loader at it, so broken files can be written without touching the game's assets.
class BrokenSkeletonFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = std::filesystem::temp_directory_path() / "busyroad_anim_assets";
    std::filesystem::create_directories(dir / "skeletons");
    // Must be read before SetRoot replaces it: TearDown restores it, and the font test copies the
    // real font from it.
    oldRoot = Assets::Root();
    Assets::SetRoot(dir.string());
  }
  void TearDown() override {
    Assets::SetRoot(oldRoot);
    std::filesystem::remove_all(dir);
  }
  // The stream is a temporary, closed at the end of the statement, so the text is on disk before a
  // test loads it. The skeletons folder has to exist already, which SetUp sees to.
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / "skeletons" / name) << text; }
  std::filesystem::path dir;
  std::string oldRoot;
};

// Every reader of assets looks in the one asset folder ($BUSYROAD_ASSETS, or the folder a test
// sets): the skeletons' paths and the game's font too, not the folder the build was made from.
TEST_F(BrokenSkeletonFiles, SkeletonsAndTheGameFontComeFromTheAssetFolderInUse) {
  Write("here.skeleton.json", R"({"bones": [{"name": "root"}]})");
  EXPECT_EQ(ResolveSkeletonPath("skeletons/here.skeleton.json"), (dir / "skeletons/here.skeleton.json").string());
  std::filesystem::create_directories(dir / "fonts");
  // The font is taken from the old root because the loader already points at the temporary folder.
  std::filesystem::copy_file(oldRoot + "/fonts/Comfortaa-Bold.ttf", dir / "fonts/Comfortaa-Bold.ttf");
  EXPECT_EQ(Font::DefaultPath(), (dir / "fonts/Comfortaa-Bold.ttf").string());
}

TEST_F(BrokenSkeletonFiles, CorruptFileFailsWithOneLineAndMissingPartsFallBack) {
  // The JSON breaks off in the middle of a value, so parsing itself has to fail.
  Write("corrupt.skeleton.json", "{\"bones\": [ {\"name\": ");
  // Well-formed, but its only image names a file that is not written, so just that part can fail.
  Write("partless.skeleton.json", R"({"bones": [{"name": "root"}],
    "slots": [{"name": "s", "bone": "root", "attachment": "a"}],
    "skins": {"original": {"s": {"a": {"image": "gone.svg"}}}}})");
  {
    // A capture of its own for each block, so the count of one error line covers this load alone.
    LogCapture log;
    AssetHandle h = Assets::LoadNow(SkeletonAsset::Ref("skeletons/corrupt.skeleton.json"));
    EXPECT_EQ(h.Status(), AssetStatus::Failed);
    EXPECT_EQ(log.errors.size(), 1u);
    // The expectation above does not stop the test, so this guards the access to the first line.
    ASSERT_FALSE(log.errors.empty());
    EXPECT_NE(log.errors[0].find("corrupt.skeleton.json"), std::string::npos) << log.errors[0];
    h.Release();
  }
  {
    LogCapture log;
    AssetHandle h = Assets::LoadNow(SkeletonAsset::Ref("skeletons/partless.skeleton.json"));
    ASSERT_EQ(h.Status(), AssetStatus::Succeeded) << "a missing part does not lose the skeleton";
    ASSERT_EQ(log.errors.size(), 1u);
    EXPECT_NE(log.errors[0].find("gone.svg"), std::string::npos) << log.errors[0];
    const SkeletonData* data = h.Result<SkeletonData>();
    // The image keeps its place in the list and has a texture object even though the file is
    // missing, so drawing code need not deal with a null texture; valid() tells the two apart.
    ASSERT_TRUE(data && data->images.size() == 1 && data->images[0].texture);
    EXPECT_FALSE(data->images[0].texture->valid()) << "the fallback checker stands in";
    ASSERT_EQ(h.Problems().size(), 1u) << "what was left out goes with the asset";
    EXPECT_NE(h.Problems()[0].find("gone.svg"), std::string::npos);
    h.Release();
  }
  {
    // The asset check reports both: a skeleton that plays without its parts is still a broken file.
    Write("huge.skeleton.json", R"({"bones": [{"name": "root"}, {"name": "arm", "parent": "root"}],
      "animations": {"wave": {"bones": {"arm": {"rotate": [{"time": 1e308, "angle": 5}]}}}}})");
    // The key time 1e308 in the file above fits a double but is far beyond the largest float,
    // about 3.4e38, so it can't be kept as a float time.
    LogCapture log;
    std::ostringstream out;
    AssetCheckSummary summary = CheckAssets(out);
    // The folder holds the corrupt, the partless and the huge skeleton. The partless one counts
    // too, although it loaded with success above.
    EXPECT_EQ(summary.broken, 3) << out.str();
    EXPECT_NE(
        out.str().find("broken   skeletons/partless.skeleton.json: skeleton skeletons/partless.skeleton.json: image "
                       "gone.svg is missing"),
        std::string::npos)
        << out.str();
    EXPECT_NE(out.str().find("broken   skeletons/huge.skeleton.json"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("broken   skeletons/corrupt.skeleton.json"), std::string::npos) << out.str();
  }
  // Runs before TearDown restores the old root and deletes the folder these assets came from.
  Assets::Shutdown();
}

// Renders the test figure's sheets and checks them by their pixels.
TEST(SkeletonViewer, WritesASheetPerAnimationAndOneOfSkins) {
  if (!RenderDevice::OpenOffscreen(640, 360)) GTEST_SKIP() << "no offscreen renderer";
  auto dir = std::filesystem::temp_directory_path() / "busyroad_anim_sheets";
  // Clears sheets left by an earlier run, which could otherwise pass the pixel checks in place of
  // new ones.
  std::filesystem::remove_all(dir);
  std::vector<std::string> written;
  {
    // The world lives in its own block so that it is gone before the device closes.
    World world;
    EXPECT_EQ(RenderContactSheets(world, kFigure, dir.string(), &written), 0);
  }
  RenderDevice::Close();
  std::vector<std::string> names;
  for (auto& p : written) names.push_back(std::filesystem::path(p).filename().string());
  // The animations come in alphabetical order, with the skins sheet last.
  std::vector<std::string> want = {"test_figure_idle.png", "test_figure_jump.png", "test_figure_walk.png",
                                   "test_figure_wave.png", "test_figure_skins.png"};
  EXPECT_EQ(names, want);

  // The skins sheet: the red shirt in the left cell, the green one in the right.
  auto sheet = Texture::Load((dir / "test_figure_skins.png").string());
  ASSERT_TRUE(sheet->valid());
  // Counts the matching pixels in columns x0 up to but not including x1, over the full height, so
  // the two halves share no column.
  auto count = [&](int x0, int x1, auto pred) {
    int n = 0;
    for (int y = 0; y < sheet->height(); ++y)
      for (int x = x0; x < x1; ++x) n += pred(sheet->GetPixel(x, y));
    return n;
  };
  auto red = [](Color32 c) { return c.r > 200 && c.g < 100 && c.b < 100; };
  auto green = [](Color32 c) { return c.g > 150 && c.r < 100 && c.b < 130; };
  int half = sheet->width() / 2;
  // Each shirt must show at least some hundreds of pixels in its own half, while a few stray ones
  // in the other half are let through.
  EXPECT_GT(count(0, half, red), 500);
  EXPECT_LT(count(half, sheet->width(), red), 50);
  EXPECT_GT(count(half, sheet->width(), green), 500);
  EXPECT_LT(count(0, half, green), 50);

  // Each animation's sheet shows eight figures, four to a row of cells (16:9 screen): count the
  // separate runs of columns holding coloured pixels (grey text, white cells and the light
  // background are not coloured) in each row band, below the title.
  for (const char* anim : {"idle", "jump", "walk", "wave"}) {
    auto img = Texture::Load((dir / (std::string("test_figure_") + anim + ".png")).string());
    ASSERT_TRUE(img->valid()) << anim;
    auto coloured = [](Color32 c) {
      // The spread between the strongest and weakest channel measures colour: a grey of 128, 128,
      // 128 gives 0 and a red of 220, 40, 40 gives 180.
      int hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
      return hi - lo > 60;
    };
    const int h = img->height();
    // Leaves out the top 12 percent, where the title is, then splits the sheet at half height. A
    // sheet 360 high gives rows 43 to 179 and 180 to 359.
    for (auto [y0, y1] : {std::pair{h * 12 / 100, h / 2}, std::pair{h / 2, h}}) {
      // The gap starts large so that the first coloured column opens a run even at the left edge.
      int runs = 0, gap = 99;
      for (int x = 0; x < img->width(); ++x) {
        bool any = false;
        for (int y = y0; y < y1 && !any; ++y) any = coloured(img->GetPixel(x, y));
        // A new run needs at least four blank columns before it, so a thin gap of up to three
        // inside a figure does not count it twice.
        if (any && gap > 3) ++runs;
        gap = any ? 0 : gap + 1;
      }
      EXPECT_EQ(runs, 4) << anim << " rows " << y0 << ".." << y1;
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(SkeletonViewer, ModuleRunsOnlyForTheSkeletonCommand) {
  std::unique_ptr<AppModule> module = MakeSkeletonViewerModule();
  World world;
  AppOptions options;
  // The value -1 means the command is not this module's; once a skeleton path is set, the result
  // is an exit code, 0 or 1.
  EXPECT_EQ(module->RunCommand(world, options), -1) << "not asked for a skeleton";
  ASSERT_TRUE(module->Start(world, options));
  EXPECT_TRUE(Assets::FindKind(SkeletonAsset::Kind())) << "the module registers the skeleton kind";
  AssetKind kind;
  // The kind is chosen from the file name alone; no such file is needed.
  ASSERT_TRUE(Assets::KindForFile("skeletons/x/x.skeleton.json", &kind));
  EXPECT_EQ(kind, SkeletonAsset::Kind());
  options.skeletonPath = kFigure;
  options.screenshotDir = (std::filesystem::temp_directory_path() / "busyroad_anim_module").string();
  {
    LogCapture log;
    // Has to run before a device is opened below: it tests that the command reports the failure
    // with one error line and an exit code of 1.
    EXPECT_EQ(module->RunCommand(world, options), 1) << "no render device";
    EXPECT_EQ(log.errors.size(), 1u);
  }
  if (!RenderDevice::OpenOffscreen(320, 180)) GTEST_SKIP() << "no offscreen renderer";
  EXPECT_EQ(module->RunCommand(world, options), 0);
  RenderDevice::Close();
  EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(options.screenshotDir) / "test_figure_walk.png"));
  std::filesystem::remove_all(options.screenshotDir);
}

TEST(SkeletonViewer, MissingSkeletonExitsWithOne) {
  // A missing device also ends in 1, so one is opened here to make sure the result comes from the
  // missing skeleton.
  if (!RenderDevice::OpenOffscreen(64, 64)) GTEST_SKIP() << "no offscreen renderer";
  LogCapture log;
  World world;
  EXPECT_EQ(RenderContactSheets(world, "skeletons/none.skeleton.json", "/tmp/unused"), 1);
  EXPECT_EQ(log.errors.size(), 1u);
  RenderDevice::Close();
}

}  // namespace
}  // namespace platform
