// Pixel probes on headless renders of canvases: the scaler across screen shapes, fills, masks,
// sort order, canvas-group alpha and text.
#include <SDL.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/camera.h"
#include "platform/render/renderer2d.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace platform::testing {
namespace {

// Renders canvases to an offscreen device and checks the colours of single pixels against
// positions worked out from the layout. Each test calls Open for a fresh device, world, camera and
// canvas, builds its elements, runs Frame and then reads pixels back through the renderer. Most
// tests go on to change a property and draw again, so each group of probes belongs to the frame
// just before it, and probe positions depend on the size given to Open.
constexpr Color32 kBackground{20, 40, 60, 255};
constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

// Alpha is left out, and a channel may differ by up to tol inclusive. The test colours lie far
// enough apart for that: background and red differ by 235 in the red channel.
bool Near(Color32 a, Color32 b, int tol = 10) {
  return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}
std::string Str(Color32 c) { return StrCat("(", int(c.r), ",", int(c.g), ",", int(c.b), ")"); }

class UiRenderTest : public ::testing::Test {
 protected:
  // Has to come first in a test, as there is no SetUp and the pointers below are null until then.
  // The old world goes before the device is closed, and a second call leaves pointers into the
  // first world invalid.
  void Open(int w, int h) {
    world.reset();
    RenderDevice::Close();
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    ASSERT_TRUE(RenderDevice::OpenOffscreen(w, h));
    world = std::make_unique<World>();
    world->MakeCurrent();
    GameObject* camGo = world->CreateGameObject("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>()->backgroundColor = kBackground.ToColor();
    renderer = &world->GetSubsystem<Renderer2D>();
    renderer->autoPresent = false;
    canvas = world->CreateGameObject("Canvas")->AddComponent<Canvas>();
  }
  void TearDown() override {
    world.reset();
    RenderDevice::Close();
  }
  // Without a parent the element goes directly under the canvas. Anchors, pivot and size are left
  // for the caller to set.
  Image* Solid(const char* name, Transform* parent, Color32 c) {
    RectTransform* rt = CreateUIElement(name, parent ? parent : &canvas->transform());
    Image* img = rt->gameObject().AddComponent<Image>();
    img->color = c.ToColor();
    return img;
  }
  // Coordinates count from the lower-left corner, as in the UI, and fractions are cut off.
  Color32 At(float x, float y) { return renderer->ReadPixel(static_cast<int>(x), static_cast<int>(y)); }
  void Frame() { world->Frame(1.0f / 60.0f); }

  std::unique_ptr<World> world;
  Renderer2D* renderer = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(UiRenderTest, ScalerKeepsAButtonAtTheSameRelativePlaceOnEveryScreenShape) {
  struct Shape {
    const char* name;
    int w, h;
  } shapes[] = {{"4:3", 1024, 768}, {"16:9", 1280, 720}, {"19.5:9", 1560, 720}};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.name);
    Open(s.w, s.h);
    auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 1.0f;  // sizes follow the screen's height
    Image* button = Solid("button", nullptr, kRed);
    RectTransform* rt = button->rectTransform();
    rt->SetAnchor({0.8f, 0.25f});
    rt->sizeDelta = {240, 160};
    Frame();
    const float cx = 0.8f * s.w, cy = 0.25f * s.h;
    // The height alone sets the scale. At 1024 x 768 it is 0.711, so the half sizes are about 85 x
    // 57 pixels around (819, 192); at 1560 x 720 they are 80 x 53 around (1248, 180).
    const float halfW = 120.0f * s.h / 1080.0f, halfH = 80.0f * s.h / 1080.0f;
    EXPECT_TRUE(Near(At(cx, cy), kRed)) << Str(At(cx, cy));
    // The probes keep 2 or 3 pixels away from the edges, so that rounding an edge to whole pixels
    // does not decide the result.
    EXPECT_TRUE(Near(At(cx - halfW + 2, cy + halfH - 2), kRed));
    EXPECT_TRUE(Near(At(cx + halfW - 2, cy - halfH + 2), kRed));
    EXPECT_TRUE(Near(At(cx - halfW - 3, cy), kBackground)) << Str(At(cx - halfW - 3, cy));
    EXPECT_TRUE(Near(At(cx + halfW + 3, cy), kBackground));
    EXPECT_TRUE(Near(At(cx, cy + halfH + 3), kBackground));
    EXPECT_TRUE(Near(At(cx, cy - halfH - 3), kBackground));
  }
}

TEST_F(UiRenderTest, FillsCoverTheirPartOfTheRectangle) {
  Open(400, 200);
  Image* bar = Solid("bar", nullptr, kRed);
  bar->rectTransform()->SetAnchor({0, 0});
  bar->rectTransform()->pivot = {0, 0};
  bar->rectTransform()->anchoredPosition = {20, 20};
  bar->rectTransform()->sizeDelta = {160, 40};
  bar->type = Image::Type::Filled;
  bar->fillAmount = 0.25f;
  Image* gauge = Solid("gauge", nullptr, kGreen);
  gauge->rectTransform()->SetAnchor({0, 0});
  gauge->rectTransform()->pivot = {0, 0};
  gauge->rectTransform()->anchoredPosition = {250, 50};
  gauge->rectTransform()->sizeDelta = {100, 100};
  gauge->type = Image::Type::Filled;
  gauge->fillMethod = Image::FillMethod::Radial360;
  gauge->fillOrigin = 2;  // from the top, clockwise: a quarter covers the upper right
  gauge->fillAmount = 0.25f;
  Frame();
  EXPECT_TRUE(Near(At(30, 40), kRed));
  EXPECT_TRUE(Near(At(55, 40), kRed));
  EXPECT_TRUE(Near(At(65, 40), kBackground)) << Str(At(65, 40));  // past 20 + 160 / 4
  // The gauge's centre is (300, 100), so these three probes lie in its upper-right, upper-left and
  // lower-right quarters.
  EXPECT_TRUE(Near(At(320, 120), kGreen)) << Str(At(320, 120));
  EXPECT_TRUE(Near(At(280, 120), kBackground)) << Str(At(280, 120));
  EXPECT_TRUE(Near(At(320, 80), kBackground)) << Str(At(320, 80));

  // From the right edge, and vertically from the top.
  bar->fillOrigin = 1;
  // The meaning of fillOrigin depends on fillMethod: 1 is the right edge for the bar and the top
  // for a vertical fill, whereas 2 was the top for the radial one. The bar keeps its 0.25 and now
  // covers x 140 to 180; the gauge covers y 100 to 150.
  gauge->fillMethod = Image::FillMethod::Vertical;
  gauge->fillOrigin = 1;
  gauge->fillAmount = 0.5f;
  Frame();
  EXPECT_TRUE(Near(At(30, 40), kBackground));
  EXPECT_TRUE(Near(At(170, 40), kRed));
  EXPECT_TRUE(Near(At(260, 140), kGreen));
  EXPECT_TRUE(Near(At(260, 60), kBackground));
}

TEST_F(UiRenderTest, MaskClipsChildrenAndSortOrderAndGroupAlphaHold) {
  Open(400, 200);
  Image* view = Solid("view", nullptr, kBackground);
  view->rectTransform()->SetAnchor({0, 0});
  view->rectTransform()->pivot = {0, 0};
  view->rectTransform()->anchoredPosition = {100, 50};
  view->rectTransform()->sizeDelta = {100, 100};
  // The view is transparent, yet its rectangle, x 100 to 200 and y 50 to 150, still clips. The red
  // child would reach from x 0 to 300 and past the top of the screen, so background at x 90 or y
  // 160 shows the mask at work.
  view->color = Color::clear();
  view->gameObject().AddComponent<RectMask2D>();
  Image* big = Solid("big", &view->transform(), kRed);
  big->rectTransform()->SetAnchor({0.5f, 0.5f});
  big->rectTransform()->sizeDelta = {300, 300};
  Frame();
  EXPECT_TRUE(Near(At(150, 100), kRed));
  EXPECT_TRUE(Near(At(105, 55), kRed));
  EXPECT_TRUE(Near(At(90, 100), kBackground)) << Str(At(90, 100));
  EXPECT_TRUE(Near(At(150, 160), kBackground)) << Str(At(150, 160));

  // A second canvas sorted above draws over the first; sorted below, under it.
  auto* top = world->CreateGameObject("Top")->AddComponent<Canvas>();
  top->sortingOrder = 5;
  RectTransform* cover = CreateUIElement("cover", &top->transform());
  cover->Stretch();
  cover->gameObject().AddComponent<Image>()->color = kGreen.ToColor();
  Frame();
  EXPECT_TRUE(Near(At(150, 100), kGreen));
  top->sortingOrder = -5;
  Frame();
  EXPECT_TRUE(Near(At(150, 100), kRed));
  // Outside the mask the first canvas draws nothing, so the canvas sorted below it shows here.
  EXPECT_TRUE(Near(At(20, 20), kGreen));

  // A canvas group at alpha 0 hides everything under it; at 0.5 it blends.
  auto* group = canvas->gameObject().AddComponent<CanvasGroup>();
  group->alpha = 0.0f;
  Frame();
  EXPECT_TRUE(Near(At(150, 100), kGreen));
  group->alpha = 0.5f;
  Frame();
  EXPECT_TRUE(Near(At(150, 100), {128, 128, 0, 255}, 12)) << Str(At(150, 100));
}

TEST_F(UiRenderTest, TextDrawsInsideItsRectangleInItsAlignment) {
  Open(400, 200);
  RectTransform* rt = CreateUIElement("label", &canvas->transform());
  rt->SetAnchor({0, 0});
  rt->pivot = {0, 0};
  rt->anchoredPosition = {50, 50};
  rt->sizeDelta = {300, 100};
  Text* text = rt->gameObject().AddComponent<Text>();
  text->text = "Hello";
  text->fontSize = 40;
  text->color = Color::white();
  text->alignment = TextAnchor::MiddleRight;
  Frame();
  std::vector<Color32> px;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(px, w, h));
  int inside = 0, outside = 0, leftHalf = 0;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color32 c = px[static_cast<size_t>(y * w + x)];
      // Background red is 20 and the text is 255, so this drops the background along with the
      // fainter glyph edges.
      if (c.r < 160) continue;  // bright: glyph pixels
      // ReadPixels has row 0 at the top, unlike At, so with h = 200 row 0 becomes sy 199.
      int sy = h - 1 - y;       // rows come from the top
      bool in = x >= 50 && x < 350 && sy >= 50 && sy < 150;
      (in ? inside : outside)++;
      if (in && x < 200) ++leftHalf;
    }
  }
  EXPECT_GT(inside, 200);
  EXPECT_EQ(outside, 0);
  EXPECT_EQ(leftHalf, 0);  // right-aligned: "Hello" at 40 units is well under 150 wide
  EXPECT_GT(text->preferredSize().x, 40.0f);
  EXPECT_NEAR(text->preferredSize().y, 40.0f, 1.0f);

  // Wrapped in a narrow rectangle the text takes more lines.
  text->text = "Hello hello hello hello";
  rt->sizeDelta = {120, 150};
  Frame();
  EXPECT_GE(text->preferredSize().y, 79.0f);
}

TEST_F(UiRenderTest, CameraAndWorldCanvasesDrawAndTakePointersWhereTheCameraSeesThem) {
  Open(400, 200);
  Camera* cam = Camera::main();
  cam->orthographicSize = 5.0f;  // 10 units high, 20 wide: 20 pixels per unit
  cam->transform().SetPosition({10.0f, 0.0f, 0.0f});

  // Camera space: the canvas covers the camera's view wherever the camera is.
  canvas->renderMode = RenderMode::ScreenSpaceCamera;
  canvas->SetEnabled(false);
  // The canvas is enabled anew with its mode already set; keep that order here and for the sign
  // below.
  canvas->SetEnabled(true);
  Image* corner = Solid("corner", nullptr, kRed);
  corner->rectTransform()->SetAnchor({1, 1});
  corner->rectTransform()->pivot = {1, 1};
  // There is no scaler, so units are pixels and the corner covers x 300 to 400 and y 150 to 200.
  corner->rectTransform()->sizeDelta = {100, 50};
  int clicks = 0;
  corner->gameObject().AddComponent<Button>()->onClick += [&] { ++clicks; };

  // World space: a 200 x 100 canvas at 1/100 scale, i.e. 2 x 1 units, at world (6, -2).
  auto* sign = world->CreateGameObject("Sign")->AddComponent<Canvas>();
  sign->renderMode = RenderMode::WorldSpace;
  sign->SetEnabled(false);
  sign->SetEnabled(true);
  sign->rectTransform()->sizeDelta = {200, 100};
  sign->transform().SetPosition({6.0f, -2.0f, 0.0f});
  sign->transform().SetLocalScale({0.01f, 0.01f, 1.0f});
  RectTransform* face = CreateUIElement("face", &sign->transform());
  face->Stretch();
  face->gameObject().AddComponent<Image>()->color = kGreen.ToColor();
  int signClicks = 0;
  face->gameObject().AddComponent<Button>()->onClick += [&] { ++signClicks; };
  Frame();

  EXPECT_TRUE(Near(At(395, 195), kRed)) << Str(At(395, 195));
  EXPECT_TRUE(Near(At(305, 155), kRed));
  EXPECT_TRUE(Near(At(295, 195), kBackground));
  // World (6, -2) is 4 units left of the camera and 2 below: pixel (120, 60); the sign spans
  // 40 x 20 pixels around it.
  EXPECT_TRUE(Near(At(120, 60), kGreen)) << Str(At(120, 60));
  // The sign covers x 100 to 140 and y 50 to 70, so 138 is inside and 143 is outside.
  EXPECT_TRUE(Near(At(138, 68), kGreen));
  EXPECT_TRUE(Near(At(143, 60), kBackground));

  Input& in = world->GetSubsystem<Input>();
  // Pointer positions use the same 400 x 200 pixels that At reads, so a tap lands where a probe
  // would.
  in.SetScreenSize({400, 200});
  auto tap = [&](Vector2 p) {
    in.Push(PointerKind::Down, 0, p);
    Frame();
    in.Push(PointerKind::Up, 0, p);
    Frame();
  };
  tap({380, 190});
  tap({125, 62});
  tap({200, 100});  // neither
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(signClicks, 1);

  // The camera moves: the camera canvas follows it, the world canvas stays in the world.
  cam->transform().SetPosition({12.0f, 0.0f, 0.0f});
  Frame();
  EXPECT_TRUE(Near(At(395, 195), kRed));
  // The sign is now 6 units left of the camera: 200 - 6 * 20 = 80. It spans x 60 to 100, which
  // leaves its old place at 120 bare.
  EXPECT_TRUE(Near(At(80, 60), kGreen)) << Str(At(80, 60));
  EXPECT_TRUE(Near(At(120, 60), kBackground));
}

}  // namespace
}  // namespace platform::testing
