/*
 * Drives the render module headless through its whole life and checks what can be seen from
 * outside: screenshots on disk, the centre pixel, the SVG raster setting and the events listeners
 * receive. RunHeadless keeps the order of use: Start, then PumpEvents, Frame and AfterFrame for
 * each step, then Shutdown. Options go in through AppOptions, and the screenshot folder they name
 * outlives a run, so the screenshot test empties it before each one.
 */
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/app/app_module.h"
#include "platform/render/render_module.h"
#include "platform/render/window_events.h"
#include "render_fixture.h"

namespace platform::testing {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Files(const fs::path& dir) {
  std::vector<std::string> out;
  if (!fs::exists(dir)) return out;
  for (auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
  // Directory iteration has no set order, so the names are sorted before they are compared.
  std::sort(out.begin(), out.end());
  return out;
}

// Runs the module's life around a world with one red sprite, for `seconds` of 60 Hz frames.
std::vector<std::string> RunHeadless(AppOptions o, double seconds, Color32* centre = nullptr) {
  // The last argument, 0, keeps a driver already chosen in the environment.
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto module = MakeRenderModule();
  World world;
  world.MakeCurrent();
  EXPECT_TRUE(module->Start(world, o));
  EXPECT_EQ(Screen::width(), o.width);
  auto* cam = world.CreateGameObject("cam")->AddComponent<Camera>();
  cam->orthographicSize = 2.0f;
  auto* sr = world.CreateGameObject("red")->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::Create(Texture::Create(10, 10, {255, 0, 0, 255}), {0.5f, 0.5f}, 10.0f);
  // The small margin stops a clock that has reached `seconds` but for rounding from running one
  // more frame, and perhaps saving one more screenshot.
  while (world.time().time + 1e-9 < seconds) {
    EXPECT_TRUE(module->PumpEvents(world));
    world.Frame(1.0f / 60.0f);
    module->AfterFrame(world);
  }
  // Read before Shutdown, after which the render device is closed.
  if (centre) *centre = world.GetSubsystem<Renderer2D>().ReadPixel(o.width / 2, o.height / 2);
  module->Shutdown(world);
  EXPECT_FALSE(RenderDevice::IsOpen());
  return Files(o.screenshotDir);
}

TEST(RenderModule, HeadlessRunSavesScreenshotsAtTheAskedTimes) {
  // Two missing levels, so the module has to create the parent folder as well.
  fs::path dir = fs::temp_directory_path() / "busyroad_module_shots" / "made_by_the_module";
  fs::remove_all(dir.parent_path());
  AppOptions o;
  o.headless = true;
  o.width = 320;
  o.height = 180;
  o.screenshotDir = dir.string();
  // Given out of order; the file numbers follow the clock, so 0.5 becomes frame_0001.
  o.screenshotTimes = {1.0, 0.5};
  Color32 centre;
  auto files = RunHeadless(o, 1.5, &centre);
  EXPECT_EQ(files, (std::vector<std::string>{"frame_0001_t0.50.png", "frame_0002_t1.00.png"}));
  EXPECT_TRUE(Near(centre, {255, 0, 0, 255}));
  auto shot = Texture::Load((dir / "frame_0002_t1.00.png").string());
  EXPECT_EQ(shot->width(), 320);
  EXPECT_TRUE(Near(shot->GetPixel(160, 90), {255, 0, 0, 255}));

  // Neither times nor an interval: one a second.
  fs::remove_all(dir);
  o.screenshotTimes.clear();
  files = RunHeadless(o, 2.5);
  EXPECT_EQ(files, (std::vector<std::string>{"frame_0001_t1.00.png", "frame_0002_t2.00.png"}));
  // An interval.
  fs::remove_all(dir);
  o.screenshotEvery = 0.25;
  files = RunHeadless(o, 1.0);
  // At 0.25, 0.5, 0.75 and 1.0 seconds.
  EXPECT_EQ(files.size(), 4u);
  fs::remove_all(dir.parent_path());
}

// A scene run rasterises pictures only when they are first drawn; the asset check rasterises each
// as it loads (so it can report the broken ones); the setting does not outlive the module.
TEST(RenderModule, ScenesDeferSvgRastersTheAssetCheckDoesNot) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  struct Case {
    bool checkAssets;
    bool deferred;
  };
  for (Case c : {Case{false, true}, Case{true, false}}) {
    SCOPED_TRACE(c.checkAssets ? "asset check" : "scene run");
    AppOptions o;
    o.headless = true;
    o.width = 64;
    o.height = 64;
    o.checkAssets = c.checkAssets;
    auto module = MakeRenderModule();
    World world;
    world.MakeCurrent();
    ASSERT_TRUE(module->Start(world, o));
    EXPECT_EQ(Texture::deferSvgRasters(), c.deferred);
    module->Shutdown(world);
    EXPECT_FALSE(Texture::deferSvgRasters());
  }
}

TEST(RenderModule, QuitEndsTheRunAndListenersSeeEveryEvent) {
  // SDL counts subsystem starts, so this one and the matching quit keep the event queue up around
  // the module's own life.
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
  auto module = MakeRenderModule();
  World world;
  AppOptions o;
  o.headless = true;
  ASSERT_TRUE(module->Start(world, o));
  std::vector<uint32_t> seen;
  auto id = WindowEvents::AddListener([&](const SDL_Event& e) { seen.push_back(e.type); });
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  SDL_PushEvent(&e);
  EXPECT_TRUE(module->PumpEvents(world));
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
  EXPECT_FALSE(module->PumpEvents(world));
  WindowEvents::RemoveListener(id);
  EXPECT_EQ(seen, (std::vector<uint32_t>{SDL_MOUSEBUTTONDOWN, SDL_QUIT}));
  // e still holds SDL_QUIT.
  SDL_PushEvent(&e);
  module->PumpEvents(world);
  EXPECT_EQ(seen.size(), 2u);  // removed listeners hear nothing more
  module->Shutdown(world);
  SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

}  // namespace
}  // namespace platform::testing
