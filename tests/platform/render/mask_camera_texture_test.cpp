#include "platform/render/screenshot.h"
#include "platform/render/sprite_mask.h"
#include "render_fixture.h"

#include <SDL_image.h>

#include <filesystem>
#include <fstream>

namespace platform::testing {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// A round mask 2 units across at the origin, over a red bar from x = -4 to 4.
class MaskTest : public RenderTest {
 protected:
  SpriteMask* AddCircleMask(Vector2 at) {
    auto tex = Texture::Create(40, 40);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        float dx = x + 0.5f - 20.0f, dy = y + 0.5f - 20.0f;
        if (dx * dx + dy * dy <= 400.0f) tex->SetPixel(x, y, {255, 255, 255, 255});
      }
    GameObject* go = world->CreateGameObject("mask");
    go->transform().SetPosition(at);
    auto* m = go->AddComponent<SpriteMask>();
    m->sprite = Sprite::Create(tex, {0.5f, 0.5f}, 20.0f);
    return m;
  }
};

TEST_F(MaskTest, InsideShowsOnlyWithinTheMaskAndOutsideTheReverse) {
  AddCircleMask({0, 0});
  SpriteRenderer* inside = AddSprite("inside", {0, 1.0f}, Solid(kRed, 8.0f, 1.0f));
  inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  SpriteRenderer* outside = AddSprite("outside", {0, -1.0f}, Solid(kGreen, 8.0f, 1.0f));
  outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  SpriteRenderer* unmasked = AddSprite("unmasked", {0, 3.0f}, Solid(kRed, 8.0f, 0.5f));
  Frame();
  // The inside bar spans y 0.5..1.5: the circle covers it near x = 0 only.
  EXPECT_TRUE(Near(At({0.0f, 0.7f}), kRed)) << Str(At({0.0f, 0.7f}));
  EXPECT_TRUE(Near(At({2.5f, 1.0f}), kBackground)) << Str(At({2.5f, 1.0f}));
  EXPECT_TRUE(Near(At({-3.0f, 1.0f}), kBackground));
  // The outside bar (y -1.5..-0.5) is hidden where the circle is and shown elsewhere.
  EXPECT_TRUE(Near(At({0.0f, -0.7f}), kBackground)) << Str(At({0.0f, -0.7f}));
  EXPECT_TRUE(Near(At({2.5f, -1.0f}), kGreen)) << Str(At({2.5f, -1.0f}));
  EXPECT_TRUE(Near(At({-3.0f, -1.0f}), kGreen));
  // A drawable without interaction ignores masks.
  EXPECT_TRUE(Near(At({3.0f, 3.0f}), kRed));
  EXPECT_GE(renderer->stats().maskedRuns, 2);
  (void)unmasked;
}

TEST_F(MaskTest, MaskFollowsItsObjectAndCustomRangeLimitsIt) {
  SpriteMask* mask = AddCircleMask({3.0f, 0.0f});
  SpriteRenderer* bar = AddSprite("bar", {0, 0}, Solid(kRed, 8.0f, 1.0f), 5);
  bar->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  Frame();
  EXPECT_TRUE(Near(At({3.0f, 0.0f}), kRed));
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kBackground));

  // A range that ends below the bar's order leaves the bar unmasked by it: with no mask acting,
  // inside-only shows nothing.
  mask->isCustomRangeActive = true;
  mask->backSortingOrder = 0;
  mask->frontSortingOrder = 4;
  Frame();
  EXPECT_TRUE(Near(At({3.0f, 0.0f}), kBackground)) << Str(At({3.0f, 0.0f}));
  mask->frontSortingOrder = 5;
  mask->transform().SetPosition({-3.0f, 0.0f});
  Frame();
  EXPECT_TRUE(Near(At({-3.0f, 0.0f}), kRed));
  EXPECT_TRUE(Near(At({3.0f, 0.0f}), kBackground));
}

TEST_F(RenderTest, CameraConversionsRoundTrip) {
  camera->transform().SetPosition({10.0f, -2.0f, -10.0f});
  camera->orthographicSize = 3.0f;
  // Screen centre is the camera position; the top edge is orthographicSize above it.
  Vector3 centre = camera->ScreenToWorldPoint({kWidth / 2.0f, kHeight / 2.0f, 0});
  EXPECT_NEAR(centre.x, 10.0f, 1e-4f);
  EXPECT_NEAR(centre.y, -2.0f, 1e-4f);
  Vector3 top = camera->ViewportToWorldPoint({0.5f, 1.0f, 0});
  EXPECT_NEAR(top.y, 1.0f, 1e-4f);
  EXPECT_NEAR(camera->aspect(), 16.0f / 9.0f, 1e-4f);
  Vector3 right = camera->ViewportToWorldPoint({1.0f, 0.5f, 0});
  EXPECT_NEAR(right.x, 10.0f + 3.0f * 16.0f / 9.0f, 1e-3f);

  struct Case {
    float rotation;
    Rect viewport;
  };
  const Case cases[] = {{0.0f, {0, 0, 1, 1}}, {30.0f, {0, 0, 1, 1}}, {-90.0f, {0.5f, 0.25f, 0.5f, 0.5f}}};
  for (const Case& c : cases) {
    camera->transform().SetRotation(c.rotation);
    camera->rect = c.viewport;
    for (Vector3 w : {Vector3{10, -2, 0}, Vector3{12.5f, 0.25f, 0}, Vector3{-40, 7, 0}}) {
      Vector3 s = camera->WorldToScreenPoint(w);
      Vector3 back = camera->ScreenToWorldPoint(s);
      EXPECT_NEAR(back.x, w.x, 1e-3f) << c.rotation;
      EXPECT_NEAR(back.y, w.y, 1e-3f) << c.rotation;
      Vector3 v = camera->WorldToViewportPoint(w);
      Vector3 s2 = camera->ViewportToScreenPoint(v);
      EXPECT_NEAR(s2.x, s.x, 1e-2f);
      EXPECT_NEAR(s2.y, s.y, 1e-2f);
    }
  }
  // With the viewport on the right half, the camera's centre lands at 3/4 of the screen width.
  camera->transform().SetRotation(0.0f);
  Vector3 s = camera->WorldToScreenPoint({10, -2, 0});
  EXPECT_NEAR(s.x, kWidth * 0.75f, 1e-3f);
  EXPECT_NEAR(s.y, kHeight * 0.5f, 1e-3f);
  EXPECT_EQ(Camera::main(), camera);
}

TEST_F(RenderTest, WorldToScreenMatchesWhereThePixelsLand) {
  // A small sprite placed at a world point shows under WorldToScreenPoint, with a turned camera too.
  camera->transform().SetRotation(25.0f);
  camera->transform().SetPosition({1.0f, 1.0f, 0});
  AddSprite("dot", {3.0f, 2.0f}, Solid(kRed, 0.4f, 0.4f));
  Frame();
  EXPECT_TRUE(Near(At({3.0f, 2.0f}), kRed)) << Str(At({3.0f, 2.0f}));
  EXPECT_TRUE(Near(At({3.6f, 2.0f}), kBackground));
}

TEST_F(RenderTest, TextureRegionWriteShowsAfterUpload) {
  auto tex = Texture::Create(40, 20, kRed);
  AddSprite("canvas", {0, 0}, Sprite::Create(tex, {0.5f, 0.5f}, 20.0f));
  Frame();
  EXPECT_TRUE(Near(At({0.5f, 0.25f}), kRed));
  // Paint the top-right quarter green (image rows go down) and upload only that region.
  std::vector<Color32> patch(20 * 10, kGreen);
  ASSERT_TRUE(tex->SetPixels({20, 0, 20, 10}, patch.data()));
  EXPECT_EQ(tex->pendingRegion(), (RectInt{20, 0, 20, 10}));
  tex->Apply();
  EXPECT_TRUE(tex->pendingRegion().empty());
  Frame();
  EXPECT_TRUE(Near(At({0.5f, 0.25f}), kGreen)) << Str(At({0.5f, 0.25f}));
  EXPECT_TRUE(Near(At({-0.5f, 0.25f}), kRed));
  EXPECT_TRUE(Near(At({0.5f, -0.25f}), kRed));
  EXPECT_EQ(tex->GetPixel(25, 5), kGreen);
  EXPECT_EQ(tex->GetPixel(5, 15), kRed);
  EXPECT_FALSE(tex->SetPixels({30, 0, 20, 10}, patch.data()));  // leaves the texture
}

TEST(TextureLoad, SvgAndPngLoadAtTheAskedSizeAndBadFilesFallBack) {
  auto dir = std::filesystem::temp_directory_path() / "busyroad_render_test";
  std::filesystem::create_directories(dir);
  std::string svg = (dir / "box.svg").string();
  {
    std::ofstream out(svg);
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='10'>"
           "<rect x='0' y='0' width='10' height='10' fill='#ff0000'/>"
           "<rect x='10' y='0' width='10' height='10' fill='#0000ff'/></svg>";
  }
  auto own = Texture::Load(svg);
  ASSERT_TRUE(own->valid());
  EXPECT_EQ(own->width(), 20);
  EXPECT_EQ(own->height(), 10);
  auto big = Texture::Load(svg, 80, 0);
  EXPECT_EQ(big->width(), 80);
  EXPECT_EQ(big->height(), 40);
  EXPECT_FLOAT_EQ(big->rasterScale(), 4.0f);
  EXPECT_TRUE(Near(big->GetPixel(10, 20), kRed));
  EXPECT_TRUE(Near(big->GetPixel(70, 20), Color32{0, 0, 255, 255}));
  // A sprite measures the SVG's own size whatever the raster.
  EXPECT_FLOAT_EQ(Sprite::Create(big, {0.5f, 0.5f}, 10.0f)->size().x, 2.0f);
  // Rasterising again keeps the picture and doubles the pixels.
  ASSERT_TRUE(big->Rasterise(8.0f));
  EXPECT_EQ(big->width(), 160);
  EXPECT_TRUE(Near(big->GetPixel(150, 40), Color32{0, 0, 255, 255}));

  // PNG round trip through a saved surface.
  std::string png = (dir / "px.png").string();
  {
    auto t = Texture::Create(4, 2, kGreen);
    t->SetPixel(3, 1, kRed);
    SDL_Surface* s = t->WrapAsSurface();
    ASSERT_EQ(IMG_SavePNG(s, png.c_str()), 0);
    SDL_FreeSurface(s);
  }
  auto p = Texture::Load(png);
  ASSERT_TRUE(p->valid());
  EXPECT_EQ(p->GetPixel(3, 1), kRed);
  EXPECT_EQ(p->GetPixel(0, 0), kGreen);

  // Missing and corrupt files: one error each, and a visible fallback.
  std::string corrupt = (dir / "bad.png").string();
  { std::ofstream(corrupt) << "not an image"; }
  Log::SetEcho(false);
  int before = Log::ErrorCount();
  auto missing = Texture::Load((dir / "none.svg").string());
  auto bad = Texture::Load(corrupt);
  Log::SetEcho(true);
  EXPECT_EQ(Log::ErrorCount() - before, 2);
  EXPECT_FALSE(missing->valid());
  EXPECT_FALSE(bad->valid());
  EXPECT_GT(missing->width(), 0);

  // The cache hands out one texture per path and size.
  TextureCache::Clear();
  EXPECT_EQ(TextureCache::Get(svg).get(), TextureCache::Get(svg).get());
  EXPECT_NE(TextureCache::Get(svg).get(), TextureCache::Get(svg, 40, 20).get());
  EXPECT_EQ(TextureCache::Size(), 2u);

  // A scene change lets go of what only the cache holds; what something still uses stays shared.
  {
    auto kept = TextureCache::Get(svg);
    std::weak_ptr<Texture> dropped = TextureCache::Get(svg, 40, 20);
    World w;
    w.GetSubsystem<Renderer2D>().OnSceneUnloaded(w);
    EXPECT_TRUE(dropped.expired());
    EXPECT_EQ(TextureCache::Size(), 1u);
    EXPECT_EQ(TextureCache::Get(svg).get(), kept.get());
    EXPECT_EQ(TextureCache::ReleaseUnused(), 0u) << "still held";
    kept.reset();
    EXPECT_EQ(TextureCache::ReleaseUnused(), 1u);
    EXPECT_EQ(TextureCache::Size(), 0u);
    EXPECT_TRUE(TextureCache::Get(svg, 40, 20)->valid()) << "loads again when asked again";
  }
  TextureCache::Clear();
  std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, ZoomingInOnAnSvgSpriteRasterisesItAgain) {
  auto dir = std::filesystem::temp_directory_path() / "busyroad_render_zoom";
  std::filesystem::create_directories(dir);
  std::string svg = (dir / "dot.svg").string();
  {
    std::ofstream out(svg);
    out << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
           "<circle cx='5' cy='5' r='5' fill='#ff0000'/></svg>";
  }
  TextureCache::Clear();
  auto sprite = Sprite::Load(svg, 10.0f);  // 1 unit across, 10 pixels
  AddSprite("dot", {0, 0}, sprite);
  Frame();  // 20 screen pixels per unit: needs twice the pixels
  EXPECT_EQ(sprite->texture()->width(), 20);
  camera->orthographicSize = 0.5f;  // 180 pixels per unit
  Frame();
  EXPECT_GE(sprite->texture()->width(), 180);
  EXPECT_TRUE(Near(At({0.0f, 0.0f}), kRed));
  EXPECT_FLOAT_EQ(sprite->size().x, 1.0f);
  TextureCache::Clear();
  std::filesystem::remove_all(dir);
}

TEST_F(RenderTest, ScreenshotWritesThePictureAsPng) {
  AddSprite("red", {0, 0}, Solid(kRed));
  Frame();
  auto dir = std::filesystem::temp_directory_path() / "busyroad_shots" / "nested";
  std::filesystem::remove_all(dir.parent_path());
  std::string path = Screenshot::FrameFileName(dir.string(), 3, 1.0);
  EXPECT_EQ(std::filesystem::path(path).filename(), "frame_0003_t1.00.png");
  ASSERT_TRUE(Screenshot::Capture(path));
  auto png = Texture::Load(path);
  ASSERT_TRUE(png->valid());
  EXPECT_EQ(png->width(), kWidth);
  EXPECT_TRUE(Near(png->GetPixel(kWidth / 2, kHeight / 2), kRed));
  EXPECT_TRUE(Near(png->GetPixel(2, 2), kBackground));
  std::filesystem::remove_all(dir.parent_path());
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

TEST_F(RenderTest, WithoutAnyMaskInsideShowsNothingAndOutsideShowsAll) {
  SpriteRenderer* inside = AddSprite("inside", {-2, 0}, Solid({255, 0, 0, 255}));
  inside->maskInteraction = SpriteMaskInteraction::VisibleInsideMask;
  SpriteRenderer* outside = AddSprite("outside", {2, 0}, Solid({0, 255, 0, 255}));
  outside->maskInteraction = SpriteMaskInteraction::VisibleOutsideMask;
  Frame();
  EXPECT_TRUE(Near(At({-2, 0}), kBackground)) << Str(At({-2, 0}));
  EXPECT_TRUE(Near(At({2, 0}), {0, 255, 0, 255}));
}

}  // namespace
}  // namespace platform::testing
