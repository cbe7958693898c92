/*
 * Stamps brushes onto a small body of known colours and reads single pixels, or the whole result,
 * back. Most tests use Layer, which paints over a grey texture with a transparent right quarter
 * and takes the same texture as its clip, so one stamp shows both the brush's outline and the
 * shape's edge. Return values are checked too: Stamp gives the box it touched, and Line gives the
 * distance to carry into the next segment. Undo is compared over whole pixel copies, so a wrongly
 * restored pixel anywhere shows up.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/paint/paint_layer.h"

using namespace platform;
using namespace platform::paint;

namespace {

constexpr Color32 kGrey{100, 100, 100, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// A 64x32 grey body whose right quarter is empty (outside the shape).
std::shared_ptr<Texture> Body() {
  auto t = Texture::Create(64, 32, kGrey);
  for (int y = 0; y < 32; ++y)
    for (int x = 48; x < 64; ++x) t->SetPixel(x, y, {0, 0, 0, 0});
  return t;
}

// Leaves hardness, tool and texture at their defaults, which the tests take to be a hard, plain
// paint brush.
BrushSettings Round(float size, Color32 c = kRed) {
  BrushSettings b;
  b.size = size;
  b.colour = c;
  return b;
}

// The body is declared before the layer, so it is destroyed after it; the layer is handed only a
// raw pointer.
struct Layer {
  std::shared_ptr<Texture> body = Body();
  PaintLayer layer;
  Layer() {
    layer.Reset(body.get(), 0, 0);
    layer.SetClip(body.get());
  }
  Color32 At(int x, int y) const { return layer.result()->GetPixel(x, y); }
  // Copies the pixels, so a snapshot stays as it was while later stamps change the result.
  std::vector<Color32> Pixels() const {
    const Texture& t = *layer.result();
    return std::vector<Color32>(t.data(), t.data() + t.width() * t.height());
  }
};

TEST(PaintLayer, RoundStampPaintsInsideItsCircleAndTheShapeOnly) {
  Layer l;
  RectInt box = l.layer.Stamp(46, 16, 1, Round(10));
  // 46 - 10 / 2 = 41 and 16 - 5 = 11. The clip does not shrink the box, although the shape ends at
  // x = 48.
  EXPECT_EQ(box, (RectInt{41, 11, 10, 10}));
  EXPECT_EQ(l.At(46, 16), kRed);
  // The corner pixel's centre is 4.5 away on both axes, about 6.4 in all, beyond the radius of 5.
  EXPECT_EQ(l.At(41, 11), kGrey) << "the box's corner lies outside the circle";
  EXPECT_EQ(l.At(49, 16).a, 0) << "outside the body's shape nothing is painted";
  EXPECT_EQ(l.At(30, 16), kGrey);
  // The changed box is what an upload sends.
  EXPECT_EQ(l.layer.result()->pendingRegion().width > 0, true);
}

TEST(PaintLayer, SoftEdgeBlendsAndEraseBringsTheBaseBack) {
  Layer l;
  BrushSettings soft = Round(20);
  soft.hardness = 0.0f;
  l.layer.Stamp(20, 16, 1, soft);
  Color32 mid = l.At(25, 16);  // half way out: half covered
  // Red is 100 + 155 * coverage, so these bounds accept a coverage from about 0.32 to 0.65.
  EXPECT_GT(mid.r, 150);
  EXPECT_LT(mid.r, 200);
  EXPECT_EQ(mid.a, 255);
  BrushSettings rubber = Round(30);
  rubber.tool = PaintTool::Erase;
  // The rubber's radius of 15 exceeds the soft stamp's 10, so both pixels must return fully to the
  // base colour, not to transparent.
  l.layer.Stamp(20, 16, 1, rubber);
  EXPECT_EQ(l.At(20, 16), kGrey);
  EXPECT_EQ(l.At(25, 16), kGrey);
}

TEST(PaintLayer, StampsLeavingTheLayerAreClippedOrIgnored) {
  Layer l;
  // The brush spans -8..2 on each axis, which leaves columns and rows 0 and 1.
  EXPECT_EQ(l.layer.Stamp(-3, -3, 1, Round(10)), (RectInt{0, 0, 2, 2}));
  EXPECT_TRUE(l.layer.Stamp(-50, 10, 1, Round(10)).empty());
  EXPECT_TRUE(l.layer.Stamp(10, 1e6f, 1, Round(10)).empty());
  EXPECT_TRUE(l.layer.Stamp(500, 500, 1, Round(4000)).width == 64) << "a huge brush covers the layer, no more";
}

TEST(PaintLayer, TextureBrushTintsItsPictureAndSkipsItsTransparentTexels) {
  Layer l;
  auto stamp = Texture::Create(2, 2, {255, 255, 255, 255});
  // At size 8 each texel spans 4 pixels, so this one lands on x 8..12, y 4..8, where (10, 5) is
  // read.
  stamp->SetPixel(1, 0, {0, 0, 0, 0});
  BrushSettings b = Round(8, {0, 0, 255, 255});
  b.texture = stamp;
  l.layer.Stamp(8, 8, 1, b);  // covers 4..12 x 4..12; the upper right quarter is transparent
  EXPECT_EQ(l.At(5, 5), (Color32{0, 0, 255, 255}));
  EXPECT_EQ(l.At(10, 5), kGrey);
  EXPECT_EQ(l.At(10, 10), (Color32{0, 0, 255, 255})) << "a square picture keeps its corners";
}

TEST(PaintLayer, UndoTakesBackWholeStepsNewestFirst) {
  Layer l;
  auto before = l.Pixels();
  // Stamps up to EndStep share one undo step, so the three stamps here make two steps.
  l.layer.BeginStep();
  l.layer.Stamp(10, 10, 1, Round(6));
  l.layer.Stamp(30, 10, 1, Round(6));
  l.layer.EndStep();
  auto afterFirst = l.Pixels();
  l.layer.Stamp(10, 12, 1, Round(6, {0, 255, 0, 255}));  // a lone stamp is a step of its own
  EXPECT_EQ(l.layer.undoCount(), 2);
  ASSERT_TRUE(l.layer.Undo());
  EXPECT_EQ(l.Pixels(), afterFirst);
  ASSERT_TRUE(l.layer.Undo());
  EXPECT_EQ(l.Pixels(), before);
  EXPECT_FALSE(l.layer.CanUndo());
  EXPECT_FALSE(l.layer.Undo()) << "nothing left: nothing happens";
  EXPECT_EQ(l.Pixels(), before);
}

TEST(PaintLayer, UndoKeepsABoundedNumberOfStepsAndANewBaseDropsThem) {
  Layer l;
  // With five stamps more than the store holds, the one at x = 0 can no longer be undone.
  for (int i = 0; i < PaintLayer::kUndoSteps + 5; ++i) l.layer.Stamp(static_cast<float>(i * 2), 5, 1, Round(3));
  EXPECT_EQ(l.layer.undoCount(), PaintLayer::kUndoSteps);
  int undone = 0;
  while (l.layer.Undo()) ++undone;
  EXPECT_EQ(undone, PaintLayer::kUndoSteps);
  EXPECT_EQ(l.At(0, 5), kRed) << "the oldest stamps were beyond the undo store";
  l.layer.Stamp(20, 20, 1, Round(3));
  EXPECT_TRUE(l.layer.SetBase(*l.body));
  EXPECT_FALSE(l.layer.CanUndo());
  // A new base removes the paint as well, even paint that undo could not reach.
  EXPECT_EQ(l.At(0, 5), kGrey);
  auto other = Texture::Create(10, 10);
  EXPECT_FALSE(l.layer.SetBase(*other)) << "a picture of another size is refused";
  EXPECT_EQ(l.layer.width(), 64);
}

TEST(PaintLayer, LineSpacesStampsAlongThePathAndCarriesTheRest) {
  // A one-pixel brush on an empty layer marks each stamp's pixel.
  PaintLayer layer;
  // Without a base the size comes from the arguments; Layer passes 0, 0 and gets the size of its
  // texture.
  layer.Reset(nullptr, 200, 3);
  BrushSettings dot = Round(1);
  float d = 10.0f;
  // The path is 105 long: stamps fall at 10, 20 and so on to 100, none at the start, and 5 is left
  // over.
  float left = layer.Line(0.5f, 1.5f, 0.5f + 10.5f * d, 1.5f, d, 1, dot, 0.0f);
  EXPECT_NEAR(left, 0.5f * d, 1e-3f);
  // With 5 carried in, the next stamps come 5 and 15 into this segment, at pixels 110 and 120.
  left = layer.Line(0.5f + 10.5f * d, 1.5f, 0.5f + 12.0f * d, 1.5f, d, 1, dot, left);
  std::vector<int> marked;
  for (int x = 0; x < 200; ++x)
    if (layer.result()->GetPixel(x, 1).a > 0) marked.push_back(x);
  std::vector<int> expected;
  for (int k = 1; k <= 12; ++k) expected.push_back(static_cast<int>(k * d));
  EXPECT_EQ(marked, expected) << "stamps lie exactly d apart across the two segments";
}

TEST(PaintLayer, SamplerTakesTheLayerUnderTheBrushAsThePicture) {
  PaintLayer pattern;
  auto stripes = Texture::Create(20, 20, {0, 0, 0, 0});
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; x += 2) stripes->SetPixel(x, y, {255, 255, 255, 255});
  pattern.Reset(stripes.get(), 0, 0);
  BrushSettings s = Round(10);
  s.tool = PaintTool::BrushSampler;
  auto before = std::vector<Color32>(pattern.result()->data(), pattern.result()->data() + 400);
  EXPECT_TRUE(pattern.Stamp(10, 10, 1, s).empty()) << "sampling changes nothing";
  ASSERT_TRUE(pattern.sampled());
  EXPECT_EQ(pattern.sampled()->width(), 10);
  // Sampled texel (x, y) comes from layer pixel (5 + x, 5 + y): even layer columns are white.
  EXPECT_EQ(pattern.sampled()->GetPixel(5, 5).a, 255);
  EXPECT_EQ(pattern.sampled()->GetPixel(4, 5).a, 0);
  EXPECT_EQ(std::vector<Color32>(pattern.result()->data(), pattern.result()->data() + 400), before);

  Layer body;
  BrushSettings b = Round(10, {0, 200, 0, 255});
  b.texture = pattern.sampled();
  // The 10 texels map one to one onto x 15..25: pixel 20 takes the opaque texel 5, pixel 19 the
  // empty texel 4.
  body.layer.Stamp(20, 16, 1, b);
  EXPECT_EQ(body.At(20, 16), (Color32{0, 200, 0, 255}));
  EXPECT_EQ(body.At(19, 16), kGrey) << "the pattern's gaps leave the body as it was";
}

TEST(PaintLayer, CopiesOutliveTheLayer) {
  std::shared_ptr<Texture> copy;
  {
    Layer l;
    l.layer.Stamp(10, 10, 1, Round(6));
    copy = l.layer.CopyResult();
    // Painting blue over the same spot shows that the copy has its own pixels, before the layer
    // itself goes away.
    l.layer.Stamp(10, 10, 1, Round(6, {0, 0, 255, 255}));
  }
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->GetPixel(10, 10), kRed);
}

}  // namespace
