#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "platform/render/font.h"
#include "platform/render/line_renderer.h"
#include "platform/render/sprite_shape.h"
#include "platform/render/text_mesh.h"
#include "render_fixture.h"

namespace platform::testing {
namespace {

constexpr Color32 kRed{255, 0, 0, 255};
constexpr Color32 kGreen{0, 255, 0, 255};

SpriteShapeRenderer* AddShape(World& w, Vector2 at) {
  GameObject* go = w.CreateGameObject("shape");
  go->transform().SetPosition(at);
  return go->AddComponent<SpriteShapeRenderer>();
}

TEST(SpriteShape, StraightRoadFillsDownToItsBaseAndColliderFollowsTheSpline) {
  World w;
  w.MakeCurrent();
  SpriteShapeRenderer* road = AddShape(w, {0, 0});
  road->spline.AddPoint({-4, 0});
  road->spline.AddPoint({0, 1});
  road->spline.AddPoint({4, 0});
  road->baseY = -2.0f;
  road->RefreshMesh();
  // Two straight spans: the area between the polyline and y = -2 is 8 * 2 + the triangle 8 * 1 / 2.
  EXPECT_NEAR(road->FillArea(), 20.0f, 1e-3f);
  auto pts = road->GetColliderPoints();
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[1], (Vector2{0, 1}));
}

TEST(SpriteShape, BezierTangentsBendTheCurveAndRebuildOnlyOnChange) {
  World w;
  w.MakeCurrent();
  SpriteShapeRenderer* s = AddShape(w, {0, 0});
  s->spline.AddPoint({0, 0});
  s->spline.AddPoint({4, 0});
  s->spline.SetTangentMode(0, ShapeTangentMode::Continuous);
  s->spline.SetTangentMode(1, ShapeTangentMode::Continuous);
  s->spline.SetRightTangent(0, {0, 2});  // leave upwards
  s->spline.SetLeftTangent(1, {0, 2});   // arrive from above
  s->splineDetail = 20;
  auto pts = s->GetColliderPoints();
  ASSERT_EQ(pts.size(), 21u);
  // Every point is on the cubic Bezier (0,0) (0,2) (4,2) (4,0): midpoint (2, 1.5), and the curve
  // never leaves the box the control points span.
  EXPECT_NEAR(pts[10].x, 2.0f, 1e-4f);
  EXPECT_NEAR(pts[10].y, 1.5f, 1e-4f);
  for (size_t i = 0; i < pts.size(); ++i) {
    float t = static_cast<float>(i) / 20.0f, u = 1 - t;
    float y = 3 * u * u * t * 2 + 3 * u * t * t * 2;
    EXPECT_NEAR(pts[i].y, y, 1e-4f) << i;
  }
  // Continuous mode mirrored the tangents.
  EXPECT_EQ(s->spline.GetPoint(0).leftTangent, (Vector2{0, -2}));
  int builds = s->buildCount();
  s->RefreshMesh();
  s->GetBounds();
  EXPECT_EQ(s->buildCount(), builds);
  s->spline.SetPosition(1, {5, 0});
  s->RefreshMesh();
  EXPECT_EQ(s->buildCount(), builds + 1);
  s->edgeWidth = 0.25f;
  s->RefreshMesh();
  EXPECT_EQ(s->buildCount(), builds + 2);
  // An offset collider lies that far from the curve, on the left of travel (above, at the middle).
  auto lifted = s->GetColliderPoints(0.5f);
  EXPECT_GT(lifted[10].y, s->GetColliderPoints()[10].y + 0.45f);
}

TEST(SpriteShape, ClosedShapeFillsItsInsideWhateverItsWinding) {
  World w;
  w.MakeCurrent();
  for (bool clockwise : {false, true}) {
    SpriteShapeRenderer* s = AddShape(w, {0, 0});
    s->fill = ShapeFill::Closed;
    s->spline.SetOpenEnded(false);
    // An L shape of area 3 (a concave polygon).
    std::vector<Vector2> l = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    if (clockwise) std::reverse(l.begin(), l.end());
    for (Vector2 p : l) s->spline.AddPoint(p);
    s->RefreshMesh();
    EXPECT_NEAR(s->FillArea(), 3.0f, 1e-4f) << clockwise;
    EXPECT_EQ(s->GetColliderPoints().size(), 7u);  // closes on its first point
  }
}

TEST_F(RenderTest, SpriteShapeDrawsItsFillAndEdgeWhereTheCurveIs) {
  SpriteShapeRenderer* road = AddShape(*world, {0, 0});
  for (Vector2 p : {Vector2{-8, -1}, Vector2{0, 1}, Vector2{8, -1}}) road->spline.AddPoint(p);
  road->baseY = -4.5f;
  road->fillColor = Color(0, 1, 0, 1);
  road->edgeColor = Color(1, 0, 0, 1);
  road->edgeWidth = 0.6f;
  Frame();
  EXPECT_TRUE(Near(At({0.0f, 1.0f}), kRed)) << Str(At({0.0f, 1.0f}));      // on the edge
  EXPECT_TRUE(Near(At({0.0f, -2.0f}), kGreen)) << Str(At({0.0f, -2.0f}));  // in the body
  EXPECT_TRUE(Near(At({0.0f, 2.0f}), kBackground));                        // sky above
  EXPECT_TRUE(Near(At({-4.0f, 0.0f}), kRed)) << Str(At({-4.0f, 0.0f}));    // edge halfway down
}

TEST_F(RenderTest, APlainFillDownToItsBaseCoversEveryPixelUnderTheCurveAndNoneAbove) {
  // Drawn as a rectangle up to the curve's lowest point plus columns above it: no seam between
  // them, nothing above the curve, the base respected, and the same with the camera turned.
  SpriteShapeRenderer* hill = AddShape(*world, {0, 0});
  for (Vector2 p : {Vector2{-7.3f, -1.1f}, Vector2{-2.1f, 0.7f}, Vector2{1.9f, -0.4f}, Vector2{7.6f, 1.3f}}) {
    hill->spline.AddPoint(p);
  }
  hill->baseY = -3.05f;
  hill->fillColor = Color(0, 1, 0, 1);
  hill->edgeWidth = 0.0f;
  hill->RefreshMesh();
  auto curve = hill->GetColliderPoints();
  auto surfaceAt = [&](float x) {
    for (size_t i = 0; i + 1 < curve.size(); ++i) {
      if (x >= curve[i].x && x <= curve[i + 1].x) {
        float t = (x - curve[i].x) / (curve[i + 1].x - curve[i].x);
        return curve[i].y + (curve[i + 1].y - curve[i].y) * t;
      }
    }
    return -100.0f;
  };
  for (float turn : {0.0f, 7.0f}) {
    camera->transform().SetLocalRotation(turn);
    Frame();
    int wrong = 0, checked = 0;
    for (float x = -7.0f; x <= 7.3f; x += 0.13f) {
      float top = surfaceAt(x);
      for (float y = -4.4f; y <= 4.4f; y += 0.11f) {
        bool inside = y < top - 0.1f && y > hill->baseY + 0.1f;
        bool outside = y > top + 0.1f || y < hill->baseY - 0.1f;
        if (!inside && !outside) continue;  // within a pixel or two of an edge
        Vector3 sp = camera->WorldToScreenPoint({x, y});
        if (sp.x < 1 || sp.y < 1 || sp.x > kWidth - 2 || sp.y > kHeight - 2) continue;
        ++checked;
        bool green = Near(At({x, y}), kGreen);
        wrong += (inside != green) ? 1 : 0;
      }
    }
    EXPECT_GT(checked, 3000);
    EXPECT_EQ(wrong, 0) << "turned " << turn;
  }
}

TEST_F(RenderTest, LineRendererDrawsItsWidthAndGradient) {
  GameObject* go = world->CreateGameObject("line");
  auto* line = go->AddComponent<LineRenderer>();
  line->positions = {{-6, 0}, {6, 0}};
  line->SetWidth(1.0f, 1.0f);
  line->SetColors(Color(1, 0, 0, 1), Color(0, 1, 0, 1));
  Frame();
  EXPECT_TRUE(Near(At({-5.9f, 0.0f}), kRed, 16)) << Str(At({-5.9f, 0.0f}));
  EXPECT_TRUE(Near(At({5.9f, 0.0f}), kGreen, 16)) << Str(At({5.9f, 0.0f}));
  EXPECT_TRUE(Near(At({0.0f, 0.4f}), Color32{128, 128, 0, 255}, 16)) << Str(At({0.0f, 0.4f}));
  EXPECT_TRUE(Near(At({0.0f, 0.65f}), kBackground));
  // A bend keeps the line continuous through the joint.
  line->positions = {{-4, -3}, {0, 2}, {4, -3}};
  line->SetColors(Color(1, 0, 0, 1), Color(1, 0, 0, 1));
  Frame();
  EXPECT_TRUE(Near(At({0.0f, 1.9f}), kRed)) << Str(At({0.0f, 1.9f}));
  EXPECT_TRUE(Near(At({-2.0f, -0.5f}), kRed));
}

TEST_F(RenderTest, TrailKeepsRecentPositionsInItsRingAndForgetsOldOnes) {
  GameObject* go = world->CreateGameObject("trail");
  auto* trail = go->AddComponent<TrailRenderer>();
  trail->time = 0.5f;
  trail->minVertexDistance = 0.1f;
  trail->widthCurve = WidthCurve::Of(0.5f, 0.5f);
  trail->colorGradient = Gradient::TwoColors(Color(1, 0, 0, 1), Color(1, 0, 0, 1));
  for (int i = 0; i <= 30; ++i) {  // half a second moving right at 6 units per second
    go->transform().SetPosition({-3.0f + 0.1f * i, 0.0f});
    Frame();
  }
  EXPECT_GT(trail->positionCount(), 20);
  EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, 0.0f, 1e-4f);
  EXPECT_TRUE(Near(At({-0.5f, 0.0f}), kRed)) << Str(At({-0.5f, 0.0f}));
  // Standing still for longer than the trail's time lets it shrink to the object.
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_LE(trail->positionCount(), 2);
  EXPECT_TRUE(Near(At({-1.5f, 0.0f}), kBackground));
  // Far more points than the ring holds: the oldest go, nothing grows.
  trail->time = 100.0f;
  for (int i = 0; i < TrailRenderer::kCapacity * 2; ++i) {
    go->transform().SetPosition({-3.0f + 0.01f * i, std::sin(i * 0.1f)});
    trail->Update();
  }
  EXPECT_EQ(trail->positionCount(), TrailRenderer::kCapacity);
}

TEST_F(RenderTest, TextMeshDrawsGlyphsInsideItsBoundsInItsColour) {
  ASSERT_FALSE(Font::DefaultPath().empty());
  GameObject* go = world->CreateGameObject("text");
  auto* text = go->AddComponent<TextMesh>();
  text->text = "HHHH";
  text->characterSize = 2.0f;
  text->color = Color(1, 0, 0, 1);
  Frame();
  Bounds b = text->GetBounds();
  EXPECT_GT(b.size().x, 3.0f);
  // Some red pixels inside the block, none far outside it.
  std::vector<Color32> px;
  int w = 0, h = 0;
  ASSERT_TRUE(renderer->ReadPixels(px, w, h));
  int redInside = 0, redOutside = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!Near(px[static_cast<size_t>(y * w + x)], kRed, 40)) continue;
      Vector3 wp = camera->ScreenToWorldPoint({x + 0.5f, h - y - 0.5f, 0});
      (b.Contains(wp) ? redInside : redOutside)++;
    }
  EXPECT_GT(redInside, 100);
  EXPECT_EQ(redOutside, 0) << b.min().x << "," << b.min().y << " " << b.max().x << "," << b.max().y;
}

TEST(FontTest, LayoutWrapsAlignsAndCachesGlyphs) {
  auto font = Font::Default(32);
  ASSERT_TRUE(font->valid());
  EXPECT_EQ(Font::Default(32).get(), font.get());
  float one = font->MeasureWidth("ab");
  EXPECT_GT(one, 10.0f);
  std::vector<PlacedGlyph> glyphs;
  Vector2 size = font->Layout("ab ab ab", {one * 1.5f, TextAlignment::Left, 1.0f}, glyphs);
  int lines = 0;
  for (auto& g : glyphs) lines = std::max(lines, g.line + 1);
  EXPECT_EQ(lines, 3);
  EXPECT_NEAR(size.y, 3 * font->lineHeight(), 1e-3f);
  // Centred lines start halfway into the spare width.
  font->Layout("ab", {one * 3.0f, TextAlignment::Center, 1.0f}, glyphs);
  ASSERT_FALSE(glyphs.empty());
  EXPECT_NEAR(glyphs[0].rect.x, one, 3.0f);
  // UTF-8: two-byte letters decode to one glyph each; broken bytes to U+FFFD.
  std::string s =
      "\xC3\xA9"
      "a\xFF";
  size_t i = 0;
  EXPECT_EQ(Font::NextCodepoint(s, i), 0xE9u);
  EXPECT_EQ(Font::NextCodepoint(s, i), uint32_t('a'));
  EXPECT_EQ(Font::NextCodepoint(s, i), 0xFFFDu);
  EXPECT_EQ(i, s.size());
  // A missing font falls back with one error line.
  Log::SetEcho(false);
  int before = Log::ErrorCount();
  auto missing = Font::Get("/nonexistent/font.ttf", 20);
  Log::SetEcho(true);
  EXPECT_EQ(Log::ErrorCount() - before, 1);
  EXPECT_FALSE(missing->valid());
  EXPECT_GT(missing->MeasureWidth("abc"), 0.0f);
}

// The game's own font damaged: its text (the parents' question among it) is drawn in a system
// font, not left blank.
TEST(FontTest, ADamagedGameFontFallsBackToASystemFontThatOpens) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("busyroad_badfont_" + std::to_string(::getpid()) + ".ttf")).string();
  std::ofstream(path, std::ios::binary) << std::string(5000, 'x');
  Font::ClearCache();
  Font::SetDefaultPathOverride(path);
  Log::SetEcho(false);
  auto damaged = Font::Default(24);
  Log::SetEcho(true);
  Font::SetDefaultPathOverride("");
  Font::ClearCache();
  std::filesystem::remove(path);
  EXPECT_FALSE(damaged->valid());
  EXPECT_GT(damaged->MeasureWidth("5+4="), 10.0f) << "no font opened: every text blank";
}

}  // namespace
}  // namespace platform::testing

namespace platform::testing {
namespace {

TEST_F(RenderTest, SpriteShapeTilesItsEdgeAlongTheCurveAndItsFillOnTheGrid) {
  // Tiles half red, half blue, left to right.
  auto halves = Texture::Create(20, 20, {255, 0, 0, 255});
  for (int y = 0; y < 20; ++y)
    for (int x = 10; x < 20; ++x) halves->SetPixel(x, y, {0, 0, 255, 255});
  auto tile = Sprite::Create(halves, {0.5f, 0.5f}, 20.0f);
  SpriteShapeRenderer* s = AddShape(*world, {0, 0});
  s->spline.AddPoint({-8, 0});
  s->spline.AddPoint({8, 0});
  s->edgeSprite = tile;
  s->edgeTileLength = 2.0f;
  s->edgeWidth = 1.0f;
  s->fillSprite = tile;
  s->fillTileSize = {1.0f, 1.0f};
  s->baseY = -4.5f;
  Frame();
  const Color32 red{255, 0, 0, 255}, blue{0, 0, 255, 255};
  // Edge: a repeat every 2 units from x = -8.
  for (float x : {-7.5f, -5.5f, 0.5f, 4.5f}) EXPECT_TRUE(Near(At({x, 0.2f}), red)) << x << Str(At({x, 0.2f}));
  for (float x : {-6.5f, -0.5f, 1.5f, 7.5f}) EXPECT_TRUE(Near(At({x, 0.2f}), blue)) << x << Str(At({x, 0.2f}));
  // Fill: a repeat every unit from x = 0, in both directions.
  for (float x : {0.25f, 3.25f, -0.75f, -6.75f}) EXPECT_TRUE(Near(At({x, -2.5f}), red)) << x << Str(At({x, -2.5f}));
  for (float x : {0.75f, -0.25f, -5.25f}) EXPECT_TRUE(Near(At({x, -2.5f}), blue)) << x << Str(At({x, -2.5f}));
  EXPECT_NEAR(s->FillArea(), 16.0f * 4.5f, 1e-2f);
}

}  // namespace
}  // namespace platform::testing
