// Rect-transform anchoring, the canvas scaler's factor and the layout groups.
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/layout_group.h"
#include "ui_fixture.h"

namespace platform::testing {
namespace {

using LayoutTest = UiTest;

// Checks the numbers that layout produces, without rendering anything. The fixture-based tests
// build elements under a 1000 x 500 canvas, call ForceUpdateLayout and compare the resulting
// rectangles with values worked out by hand, while the scaler tests need no world and ask
// ComputeScaleFactor directly. Several tests go on to change the same objects and lay out again,
// so later expectations rest on the state that earlier steps left behind.
TEST_F(LayoutTest, AnchorsPivotPositionAndSizeGiveTheRectangle) {
  // A 1000 x 500 canvas; rectangles in canvas units from its lower-left corner.
  struct Case {
    const char* what;
    // Size is added to the span between the anchors, and pos moves the pivot from its matching
    // point in that span. For the top bar the width is 1000 - 100 = 900, so x is 500 - 0.5 * 900 =
    // 50, and y is 500 - 10 - 80 = 410.
    Vector2 anchorMin, anchorMax, pivot, pos, size;
    Rect want;
  } cases[] = {
      {"centred point", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225, 100, 50}},
      {"lower-right corner, pivot there", {1, 0}, {1, 0}, {1, 0}, {-10, 20}, {100, 50}, {890, 20, 100, 50}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 980, 460}},
      {"top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-100, 80}, {50, 410, 900, 80}},
      {"half-width band, pivot left", {0.25f, 0.5f}, {0.75f, 0.5f}, {0, 0.5f}, {5, 0}, {0, 100}, {255, 200, 500, 100}},
  };
  std::vector<RectTransform*> rts;
  for (auto& c : cases) rts.push_back(Element(c.what, nullptr, c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size));
  canvas->ForceUpdateLayout();
  for (size_t i = 0; i < rts.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    ExpectRect(rts[i]->RectInCanvas(), cases[i].want);
  }

  // Children lay out in their parent's rectangle, and local scale applies about the pivot.
  RectTransform* child = Element("child", &rts[2]->transform(), {0, 0}, {0, 0}, {0, 0}, {5, 5}, {10, 10});
  rts[0]->transform().SetLocalScale({2, 2, 1});
  canvas->ForceUpdateLayout();
  ExpectRect(child->RectInCanvas(), {15, 25, 10, 10});
  ExpectRect(rts[0]->RectInCanvas(), {400, 200, 200, 100});

  // Stretch insets from each edge whatever the pivot.
  rts[4]->pivot = {0.2f, 0.7f};
  // The insets are left, bottom, right and top: 1000 - 10 - 30 = 960 wide and 500 - 20 - 40 = 440
  // high.
  rts[4]->Stretch(10, 20, 30, 40);
  canvas->ForceUpdateLayout();
  ExpectRect(rts[4]->RectInCanvas(), {10, 20, 960, 440});
}

TEST_F(LayoutTest, AStretchedElementFollowsTheScreenAndInactiveOnesAreLeftAlone) {
  RectTransform* bar = Element("bar", nullptr, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 60});
  canvas->ForceUpdateLayout();
  ExpectRect(bar->RectInCanvas(), {0, 0, 1000, 60});
  // This canvas has no scaler, so one unit stays one pixel and the canvas widens to 1600. The bar
  // follows through its 0 to 1 anchors and keeps its height.
  Screen::SetSize(1600, 500);
  canvas->ForceUpdateLayout();
  ExpectRect(bar->RectInCanvas(), {0, 0, 1600, 60});
  EXPECT_FLOAT_EQ(canvas->size().x, 1600.0f);
}

// When expanding, the smaller of the two side ratios wins. At 1024 x 768 they are 0.533 and 0.711,
// so the canvas becomes 1920 x 1440 units; at 2340 x 1080 the height decides with 1.0.
TEST(CanvasScaler, ExpandKeepsTheWholeReferenceOnScreenAtEveryAspect) {
  CanvasScaler s;
  s.referenceResolution = {1920, 1080};
  s.expand = true;
  s.matchWidthOrHeight = 1.0f;  // not used while expanding
  for (Vector2 screen : {Vector2{1024, 768}, Vector2{2048, 1536}, Vector2{1280, 720}, Vector2{2340, 1080}}) {
    float k = s.ComputeScaleFactor(screen);
    Vector2 units = screen / k;
    EXPECT_GE(units.x, 1920.0f - 0.5f) << screen.x << "x" << screen.y;
    EXPECT_GE(units.y, 1080.0f - 0.5f) << screen.x << "x" << screen.y;
    // Without this check a factor that is too small would pass, since it only makes the canvas
    // larger in units.
    EXPECT_TRUE(std::fabs(units.x - 1920.0f) < 0.5f || std::fabs(units.y - 1080.0f) < 0.5f) << "one side is exact";
  }
  EXPECT_NEAR(s.ComputeScaleFactor({1024, 768}), 1024.0f / 1920.0f, 1e-5f);
  EXPECT_NEAR(s.ComputeScaleFactor({2340, 1080}), 1.0f, 1e-5f);
}

// Match 0 takes the width ratio, 1 the height ratio and 0.5 their geometric mean. For 1024 x 768
// that is about 0.6158; a plain average would give 0.6222, well outside the tolerance.
TEST(CanvasScaler, ScaleWithScreenSizeBlendsWidthAndHeightLogarithmically) {
  CanvasScaler s;
  s.referenceResolution = {1920, 1080};
  struct Case {
    Vector2 screen;
    float match, want;
  } cases[] = {
      {{1280, 720}, 0.0f, 2.0f / 3.0f},  // same aspect: any match gives the same factor
      {{1280, 720}, 1.0f, 2.0f / 3.0f},
      {{1024, 768}, 0.0f, 1024.0f / 1920.0f},
      {{1024, 768}, 1.0f, 768.0f / 1080.0f},
      {{1024, 768}, 0.5f, std::sqrt(1024.0f / 1920.0f * 768.0f / 1080.0f)},
      {{2340, 1080}, 1.0f, 1.0f},
  };
  for (auto& c : cases) {
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScaleFactor(c.screen), c.want, 1e-4f) << c.screen.x << "x" << c.screen.y;
  }
  s.uiScaleMode = CanvasScaleMode::ConstantPixelSize;
  s.scaleFactor = 1.5f;
  EXPECT_FLOAT_EQ(s.ComputeScaleFactor({100, 100}), 1.5f);
}

TEST_F(LayoutTest, HorizontalGroupPlacesChildrenWithPaddingSpacingAndAlignment) {
  RectTransform* row = Box("row", {100, 100}, {400, 100});
  auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
  h->padding = {10, 10, 5, 5};
  h->spacing = 10;
  h->childAlignment = TextAnchor::MiddleCenter;
  RectTransform* a = Box("a", {0, 0}, {50, 20}, &row->transform());
  RectTransform* b = Box("b", {0, 0}, {60, 30}, &row->transform());
  // Placed between b and c, so that counting its width, or even just its gap, would shift the
  // others.
  RectTransform* hidden = Box("hidden", {0, 0}, {500, 30}, &row->transform());
  RectTransform* c = Box("c", {0, 0}, {70, 40}, &row->transform());
  hidden->gameObject().SetActive(false);  // takes no room
  canvas->ForceUpdateLayout();
  // Children 50 + 60 + 70 and two gaps of 10 make 200 of the 380 inside; centred: 90 each side.
  ExpectRect(a->RectInCanvas(), {100 + 10 + 90, 100 + 5 + 35, 50, 20});
  ExpectRect(b->RectInCanvas(), {100 + 160, 100 + 5 + 30, 60, 30});
  ExpectRect(c->RectInCanvas(), {100 + 230, 100 + 5 + 25, 70, 40});

  // Controlled and expanded: the children share the width and fill the height.
  h->padding = {};
  h->spacing = 20;
  // Two gaps of 20 leave 360 of the 400, so the three active children get 120 each, whatever their
  // own sizes.
  h->childControlWidth = h->childControlHeight = true;
  h->childForceExpandWidth = true;
  canvas->ForceUpdateLayout();
  ExpectRect(a->RectInCanvas(), {100, 100, 120, 100});
  ExpectRect(b->RectInCanvas(), {240, 100, 120, 100});
  ExpectRect(c->RectInCanvas(), {380, 100, 120, 100});
}

TEST_F(LayoutTest, VerticalGroupRunsTopDownAndCanFitItsContent) {
  // Anchored at the canvas top, growing downwards, as a scroll view's content is.
  RectTransform* col = Element("col", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 10});
  auto* v = col->gameObject().AddComponent<VerticalLayoutGroup>();
  v->padding = {7, 0, 10, 3};
  v->spacing = 5;
  RectTransform* a = Box("a", {0, 0}, {100, 30}, &col->transform());
  RectTransform* b = Box("b", {0, 0}, {80, 40}, &col->transform());
  canvas->ForceUpdateLayout();
  ExpectRect(a->RectInCanvas(), {7, 500 - 10 - 30, 100, 30});
  ExpectRect(b->RectInCanvas(), {7, 500 - 45 - 40, 80, 40});

  v->fitToContent = true;
  canvas->ForceUpdateLayout();
  EXPECT_FLOAT_EQ(col->rect().height, 10 + 30 + 5 + 40 + 3);
  ExpectRect(b->RectInCanvas(), {7, 500 - 45 - 40, 80, 40});  // the top stays put
}

TEST_F(LayoutTest, GridFillsRowsOfCellsAndGrowsDownToFit) {
  RectTransform* grid = Element("grid", nullptr, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {350, 300});
  auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
  g->cellSize = {100, 50};
  g->spacing = {10, 10};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 7; ++i) cells.push_back(Box("cell", {0, 0}, {1, 1}, &grid->transform()));
  canvas->ForceUpdateLayout();
  // (350 + 10) / 110: three columns, so seven cells make three rows.
  ExpectRect(cells[0]->RectInCanvas(), {0, 500 - 50, 100, 50});
  ExpectRect(cells[4]->RectInCanvas(), {110, 500 - 60 - 50, 100, 50});
  ExpectRect(cells[6]->RectInCanvas(), {0, 500 - 120 - 50, 100, 50});

  g->fitToContent = true;
  canvas->ForceUpdateLayout();
  // Without a column constraint only the height is fitted; the width must stay, because the column
  // count is derived from it.
  EXPECT_FLOAT_EQ(grid->rect().height, 3 * 50 + 2 * 10);
  EXPECT_FLOAT_EQ(grid->rect().width, 350);

  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  // The fitted width of 210 is exactly two columns, so right alignment has no slack to use in a
  // full row and cell 3 stays at x = 110.
  g->childAlignment = TextAnchor::UpperRight;
  canvas->ForceUpdateLayout();
  EXPECT_FLOAT_EQ(grid->rect().width, 2 * 100 + 10);
  EXPECT_FLOAT_EQ(grid->rect().height, 4 * 50 + 3 * 10);
  ExpectRect(cells[3]->RectInCanvas(), {110, 500 - 60 - 50, 100, 50});
}

TEST_F(LayoutTest, PreserveAspectFitsTheSpriteInsideTheRectangle) {
  auto wide = Sprite::Create(Texture::Create(200, 100, {255, 255, 255, 255}));
  Image* img = Panel("picture", {0, 0}, {100, 100});
  img->sprite = wide;
  canvas->ForceUpdateLayout();
  ExpectRect(img->DrawRect(), img->rectTransform()->rect());
  img->preserveAspect = true;
  // A 2:1 sprite in a 100 x 100 box is limited by the width, which leaves 25 above and below. In
  // the 300 x 100 box further down the height is the limit, leaving 50 on either side.
  ExpectRect(img->DrawRect(), {0, 25, 100, 50});
  img->rectTransform()->sizeDelta = {300, 100};
  canvas->ForceUpdateLayout();
  ExpectRect(img->DrawRect(), {50, 0, 200, 100});
}

}  // namespace
}  // namespace platform::testing
