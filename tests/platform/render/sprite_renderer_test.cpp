#include <vector>
#include "render_fixture.h"

namespace platform::testing {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

TEST_F(RenderTest, RedSpriteCoversItsRectAndNothingElse) {
  AddSprite("red", {2.0f, 1.0f}, Solid(kRed, 2.0f, 1.0f));
  Frame();
  // Inside, near each corner.
  for (Vector2 p :
       {Vector2{1.1f, 0.6f}, Vector2{2.9f, 0.6f}, Vector2{2.9f, 1.4f}, Vector2{1.1f, 1.4f}, Vector2{2.0f, 1.0f}}) {
    EXPECT_TRUE(Near(At(p), kRed)) << p.x << "," << p.y << " " << Str(At(p));
  }
  // Just outside each edge, and far away.
  for (Vector2 p : {Vector2{0.85f, 1.0f}, Vector2{3.15f, 1.0f}, Vector2{2.0f, 0.35f}, Vector2{2.0f, 1.65f},
                    Vector2{-5.0f, -3.0f}}) {
    EXPECT_TRUE(Near(At(p), kBackground)) << p.x << "," << p.y << " " << Str(At(p));
  }
}

TEST_F(RenderTest, AOneColourPictureDrawnAsAFillShowsWhatIsPaintedOnItLater) {
  // A one-colour texture is drawn as a plain fill; once part of it is painted over, the picture
  // must show the paint (and keep its colour elsewhere), and painting it one colour again works too.
  SpriteRenderer* r = AddSprite("board", {0.0f, 0.0f}, Solid(kRed, 2.0f, 2.0f));  // 40 x 40 pixels
  Frame();
  ASSERT_TRUE(Near(At({0.5f, 0.5f}), kRed));
  Texture* t = r->sprite->texture();
  std::vector<Color32> blue(20 * 20, Color32{0, 0, 255, 255});
  ASSERT_TRUE(t->SetPixels({20, 0, 20, 20}, blue.data()));  // the upper right quarter
  t->Apply();
  Frame();
  EXPECT_TRUE(Near(At({0.5f, 0.5f}), Color32{0, 0, 255, 255})) << Str(At({0.5f, 0.5f}));
  EXPECT_TRUE(Near(At({-0.5f, -0.5f}), kRed)) << Str(At({-0.5f, -0.5f}));
  t->Fill(Color32{0, 255, 0, 255});
  t->Apply();
  Frame();
  EXPECT_TRUE(Near(At({0.5f, 0.5f}), Color32{0, 255, 0, 255})) << Str(At({0.5f, 0.5f}));
  EXPECT_TRUE(Near(At({-0.5f, -0.5f}), Color32{0, 255, 0, 255})) << Str(At({-0.5f, -0.5f}));
}

TEST_F(RenderTest, TintFlipAndRotationFollowTheTransform) {
  // Left half red, right half blue: flipping swaps the halves on screen.
  auto tex = Texture::Create(40, 20, kRed);
  for (int y = 0; y < 20; ++y)
    for (int x = 20; x < 40; ++x) tex->SetPixel(x, y, kBlue);
  auto sprite = Sprite::Create(tex, {0.5f, 0.5f}, 20.0f);
  SpriteRenderer* plain = AddSprite("plain", {-4.0f, 0.0f}, sprite);
  SpriteRenderer* flipped = AddSprite("flipped", {4.0f, 0.0f}, sprite);
  flipped->flipX = true;
  SpriteRenderer* turned = AddSprite("turned", {0.0f, 2.5f}, sprite);
  turned->transform().SetRotation(90.0f);  // left half now at the bottom
  turned->color = Color(1, 1, 1, 1);
  SpriteRenderer* tinted = AddSprite("tinted", {0.0f, -2.5f}, Solid({255, 255, 255, 255}));
  tinted->color = Color(0, 1, 0, 1);
  (void)plain;
  Frame();
  EXPECT_TRUE(Near(At({-4.5f, 0.0f}), kRed));
  EXPECT_TRUE(Near(At({-3.5f, 0.0f}), kBlue));
  EXPECT_TRUE(Near(At({3.5f, 0.0f}), kBlue));
  EXPECT_TRUE(Near(At({4.5f, 0.0f}), kRed));
  EXPECT_TRUE(Near(At({0.0f, 2.0f}), kRed)) << Str(At({0.0f, 2.0f}));
  EXPECT_TRUE(Near(At({0.0f, 3.0f}), kBlue)) << Str(At({0.0f, 3.0f}));
  EXPECT_TRUE(Near(At({0.0f, -2.5f}), Color32{0, 255, 0, 255})) << Str(At({0.0f, -2.5f}));
}

TEST_F(RenderTest, HigherSortingOrderDrawsOnTopWhateverTheCreationOrder) {
  struct Case {
    int redOrder, blueOrder, redLayer, blueLayer;
    Color32 expected;
  };
  SortingLayers::Define("Back", -10);
  SortingLayers::Define("Front", 10);
  const Case cases[] = {
      {5, 1, 0, 0, kRed},  // red created first but ordered above
      {1, 5, 0, 0, kBlue},
      {100, 0, -10, 10, kBlue},  // the layer wins over the order
      {0, 0, 0, 0, kBlue},       // a tie keeps the order of enabling: blue came second
  };
  for (const Case& c : cases) {
    SpriteRenderer* red = AddSprite("red", {0, 0}, Solid(kRed), c.redOrder);
    SpriteRenderer* blue = AddSprite("blue", {0, 0}, Solid(kBlue), c.blueOrder);
    red->sortingLayer = c.redLayer;
    blue->sortingLayer = c.blueLayer;
    Frame();
    EXPECT_TRUE(Near(At({0, 0}), c.expected)) << c.redOrder << " vs " << c.blueOrder << ": " << Str(At({0, 0}));
    world->DestroyImmediate(&red->gameObject());
    world->DestroyImmediate(&blue->gameObject());
  }
  EXPECT_EQ(SortingLayers::ValueOf("Front"), 10);
  EXPECT_EQ(SortingLayers::NameOf(-10), "Back");
}

TEST_F(RenderTest, CullingSkipsWhatNoCameraSees) {
  AddSprite("on", {0, 0}, Solid(kRed));
  AddSprite("off right", {30.0f, 0.0f}, Solid(kRed));
  SpriteRenderer* hidden = AddSprite("other layer", {1.0f, 0.0f}, Solid(kBlue));
  hidden->gameObject().SetLayer(5);
  camera->cullingMask &= ~(1u << 5);
  Frame();
  EXPECT_EQ(renderer->stats().drawables, 3);
  EXPECT_EQ(renderer->stats().drawn, 1);
  EXPECT_EQ(renderer->stats().culled, 2);
  EXPECT_TRUE(Near(At({1.0f, 0.0f}), kBackground));
  EXPECT_FALSE(hidden->isVisible());

  // Moving the camera brings the far sprite in.
  camera->transform().SetPosition({30.0f, 0.0f, -10.0f});
  Frame();
  EXPECT_TRUE(Near(At({30.0f, 0.0f}), kRed));
  EXPECT_EQ(renderer->stats().drawn, 1);
}

TEST_F(RenderTest, ManySpritesOfOneTextureGoOutInOneBatch) {
  // Turned sprites are triangles: one texture, one SDL_RenderGeometry call for all of them.
  auto s = Solid(kRed, 0.25f, 0.25f);
  for (int i = 0; i < 200; ++i)
    AddSprite("s", {-7.0f + 0.07f * i, 0.0f}, s, i)->transform().SetRotation(10.0f + static_cast<float>(i % 60));
  Frame();
  EXPECT_EQ(renderer->stats().drawn, 200);
  EXPECT_EQ(renderer->stats().batches, 1);
  EXPECT_EQ(renderer->stats().triangles, 400);
  // A second texture in between splits the run: orders 0..99 one texture, 100 another, 101.. first.
  AddSprite("other", {0.0f, 2.0f}, Solid(kBlue, 0.25f, 0.25f), 100)->transform().SetRotation(5.0f);
  Frame();
  EXPECT_EQ(renderer->stats().batches, 3);
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

// Big textures on big, turned triangles: the software rasteriser's integer texture coordinates
// overflow unless the renderer cuts such triangles, and the picture shows the wrong texels.
TEST_F(RenderTest, LargeTurnedTextureMapsTheRightTexels) {
  for (int width : {1500, 3000}) {
    auto tex = Texture::Create(width, 16);
    for (int x = 0; x < width; ++x)
      for (int y = 0; y < 16; ++y) tex->SetPixel(x, y, {static_cast<uint8_t>(x * 255 / (width - 1)), 0, 0, 255});
    // 48 units wide (three screens), 20 high, turned a little.
    auto sprite = Sprite::Create(tex, {0.5f, 0.5f}, width / 48.0f);
    SpriteRenderer* sr = AddSprite("wide", {0, 0}, sprite);
    sr->transform().SetLocalScale({1.0f, 20.0f / sprite->size().y, 1.0f});
    sr->transform().SetRotation(4.0f);
    Frame();
    for (float x : {-7.0f, -3.0f, 0.0f, 2.5f, 6.5f}) {
      for (float y : {-3.5f, 0.0f, 3.5f}) {
        Vector2 local = sr->transform().InverseTransformPoint({x, y});
        int expected = static_cast<int>((local.x / 48.0f + 0.5f) * 255.0f);
        Color32 got = At({x, y});
        EXPECT_NEAR(got.r, expected, 8) << width << " at " << x << "," << y;
      }
    }
    world->DestroyImmediate(&sr->gameObject());
  }
}

}  // namespace
}  // namespace platform::testing
