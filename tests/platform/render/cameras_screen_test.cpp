#include "render_fixture.h"

namespace platform::testing {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};
constexpr Color32 kBlue{0, 0, 255, 255};

// Screen pixels in a few spots of a drawable that fills a screen rectangle with one colour.
class ScreenPanel : public Drawable {
 public:
  Rect rect;
  Color32 color;
  ScreenPanel() { space = DrawSpace::Screen; }
  Bounds GetBounds() const override { return Bounds::FromMinMax(rect.min(), rect.max()); }
  void Draw(DrawContext& ctx) override {
    Vector2 c[4] = {rect.min(), {rect.xMax(), rect.yMin()}, rect.max(), {rect.xMin(), rect.yMax()}};
    ctx.SubmitQuad(nullptr, c, {0, 0, 1, 1}, color);
  }
};

TEST_F(RenderTest, CamerasDrawTheirViewportsInDepthOrderWithTheirOwnLayers) {
  // The main camera on the left half sees layer 0; a second on the right half sees layer 3 only,
  // and a third drawn last over the whole screen clears nothing and sees layer 4.
  camera->rect = {0, 0, 0.5f, 1};
  camera->cullingMask = 1u << 0;
  GameObject* rightGo = world->CreateGameObject("right");
  auto* right = rightGo->AddComponent<Camera>();
  right->rect = {0.5f, 0, 0.5f, 1};
  right->backgroundColor = Color(0, 0, 1, 1);
  right->cullingMask = 1u << 3;
  right->depth = 1;
  GameObject* overGo = world->CreateGameObject("over");
  auto* over = overGo->AddComponent<Camera>();
  over->clearFlags = CameraClearFlags::Nothing;
  over->cullingMask = 1u << 4;
  over->depth = 5;
  over->orthographicSize = 4.5f;

  AddSprite("left thing", {0, 0}, Solid(kRed));                               // layer 0: left only
  AddSprite("right thing", {0, 0}, Solid(kGreen))->gameObject().SetLayer(3);  // right only
  AddSprite("overlay", {0, 3.5f}, Solid(kRed, 2, 1))->gameObject().SetLayer(4);
  Frame();
  ASSERT_EQ(renderer->cameras().size(), 3u);
  EXPECT_EQ(renderer->cameras().back(), over);
  Color32 leftCentre = renderer->ReadPixel(kWidth / 4, kHeight / 2);
  Color32 rightCentre = renderer->ReadPixel(3 * kWidth / 4, kHeight / 2);
  Color32 rightEdge = renderer->ReadPixel(kWidth - 3, 10);
  Color32 overTop = renderer->ReadPixel(kWidth / 2, kHeight - 12);
  EXPECT_TRUE(Near(leftCentre, kRed)) << Str(leftCentre);
  EXPECT_TRUE(Near(rightCentre, kGreen)) << Str(rightCentre);
  EXPECT_TRUE(Near(rightEdge, kBlue)) << Str(rightEdge);
  EXPECT_TRUE(Near(overTop, kRed)) << Str(overTop);
  EXPECT_TRUE(Near(renderer->ReadPixel(3, 10), kBackground));
  EXPECT_EQ(Camera::main(), camera);
}

TEST_F(RenderTest, ScreenDrawablesDrawOverEveryCameraInScreenPixels) {
  AddSprite("world", {0, 0}, Solid(kRed, 16, 9));  // covers the whole view
  auto* back = world->CreateGameObject("back")->AddComponent<ScreenPanel>();
  back->rect = {10, 10, 100, 50};  // lower left corner of the screen
  back->color = kGreen;
  back->sortingOrder = 2;
  auto* front = world->CreateGameObject("front")->AddComponent<ScreenPanel>();
  front->rect = {60, 30, 100, 50};
  front->color = kBlue;
  front->sortingOrder = 3;
  // A world drawable with a huge order still stays under screen drawables.
  AddSprite("high", {0, 0}, Solid(kRed, 1, 1), 1000);
  Frame();
  EXPECT_TRUE(Near(renderer->ReadPixel(20, 20), kGreen));
  EXPECT_TRUE(Near(renderer->ReadPixel(100, 40), kBlue));  // the overlap: front wins
  EXPECT_TRUE(Near(renderer->ReadPixel(150, 70), kBlue));
  EXPECT_TRUE(Near(renderer->ReadPixel(20, 70), kRed));  // above the green panel
  EXPECT_TRUE(Near(renderer->ReadPixel(5, 5), kRed));
  // Screen drawables are not culled by cameras, and draw with no camera at all.
  camera->SetEnabled(false);
  Frame();
  EXPECT_TRUE(Near(renderer->ReadPixel(20, 20), kGreen));
  EXPECT_TRUE(back->isVisible());
}

}  // namespace
}  // namespace platform::testing
