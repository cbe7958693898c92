// The tutorial hand: its control points, its loop over the paths, its fades.
#include <vector>

#include "character_fixture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "road/tuttorial_canvas.h"
#include "road/tuttorial_path.h"
#include "shell/ui_kit.h"

namespace characters::testing {
namespace {

using platform::RectTransform;
using road::TuttorialCanvas;
using road::TuttorialPath;

// Checks how the tutorial hand's control points are built, and how the hand loops over its paths,
// fades in and out, and leaves things alone when a request does not apply. The fixture lays out a
// canvas with a container of one-point paths and a pointer image, and wires them into a
// TuttorialCanvas before initialising it. A test then sets the end points, activates the hand and
// steps frames, reading the result from the pointer's laid-out corners and its alpha.
TEST(SplineControlPoints, DoublesTheEndsAndDropsTheLastPoint) {
  struct Case {
    std::vector<Vector3> points;
    std::vector<Vector3> expected;
  };
  const Vector3 first{-1, -1, 0}, final{9, 9, 0};
  const Vector3 a{1, 0, 0}, b{2, 0, 0}, c{3, 0, 0};
  // The last input point gives way to final, so {a, b, c} keeps a and b. A lone point is dropped
  // the same way, which is why no points and one point give the same four entries.
  for (const Case& k : {Case{{}, {first, first, final, final}}, Case{{a}, {first, first, final, final}},
                        Case{{a, b, c}, {first, first, a, b, final, final}}}) {
    SCOPED_TRACE(k.points.size());
    std::vector<Vector3> out{{7, 7, 7}};  // replaced, not appended to
    road::SplineControlPoints(k.points.data(), k.points.size(), first, final, out);
    EXPECT_EQ(out, k.expected);
  }
}

class TuttorialTest : public CharacterWorld {
 protected:
  void SetUp() override {
    CharacterWorld::SetUp();
    canvas = shell::UiKit::CreateCanvas(world, "Tutorial");
    canvasGo = &canvas->gameObject();
  }
  // A hand whose paths have one point each, at the given canvas positions.
  TuttorialCanvas* MakeHand(const std::vector<Vector2>& paths, int pathsModified) {
    RectTransform* container = platform::CreateUIElement("Paths", &canvasGo->transform());
    container->Stretch();
    for (Vector2 p : paths) {
      RectTransform* path = platform::CreateUIElement("Path", &container->transform());
      path->Stretch();
      RectTransform* pt = platform::CreateUIElement("Point", &path->transform());
      road::SetCanvasPosition(*pt, {p.x, p.y, 0.0f});
      path->gameObject().AddComponent<TuttorialPath>();
    }
    pointer = platform::CreateUIElement("Hand", &canvasGo->transform());
    pointer->sizeDelta = {10.0f, 10.0f};
    pointer->gameObject().AddComponent<platform::Image>();
    // The component sits on the shared canvas object, so a second call adds another hand there,
    // and pointer then refers to the newer image. Checks on an earlier hand's pointer have to come
    // before that call.
    auto* hand = canvasGo->AddComponent<TuttorialCanvas>();
    hand->pathContainer = &container->gameObject();
    hand->tuttorialPointer = pointer;
    hand->pathsModified = pathsModified;
    hand->Initialize();
    return hand;
  }
  // The hand's pivot on the screen, from its laid-out corners.
  Vector2 PointerOnScreen() {
    // The layout is brought up to date first, or the corners could still show an earlier position.
    // Opposite corners average to the middle of the 10 by 10 hand.
    canvas->ForceUpdateLayout();
    Vector2 corners[4];
    pointer->GetWorldCorners(corners);
    return (corners[0] + corners[2]) * 0.5f;
  }
  platform::Canvas* canvas = nullptr;
  platform::GameObject* canvasGo = nullptr;
  RectTransform* pointer = nullptr;
};

TEST_F(TuttorialTest, TwoOnePointPathsMoveToFirstThenLastThenRepeat) {
  // With pathsModified at 1, SetFirstPoint moves the point of path 0 and SetLastPoint that of path
  // 1, so the two equal points become A and B.
  TuttorialCanvas* hand = MakeHand({{0.0f, 0.0f}, {0.0f, 0.0f}}, 1);
  Frames(1);
  const Vector2 A{200.0f, 150.0f}, B{600.0f, 400.0f};
  hand->SetFirstPoint(A);
  hand->SetLastPoint(B);
  hand->Activate();
  EXPECT_TRUE(pointer->gameObject().activeSelf());
  auto near = [](Vector2 p, Vector2 q) { return Vector2::Distance(p, q) < 2.0f; };
  EXPECT_TRUE(near(PointerOnScreen(), A));
  Frames(25);  // path 0 to A: 0.5 s (already there)
  Frames(13);  // moving to B
  // 38 frames make 0.76 s. Path 1 runs from 0.5 s to 1 s, so the hand is about half-way through it
  // and near neither end.
  Vector2 mid = PointerOnScreen();
  EXPECT_FALSE(near(mid, A));
  EXPECT_FALSE(near(mid, B));
  Frames(11);  // ~0.98 s: nearly at B
  // A and B are about 472 pixels apart, so 30 pixels leave roughly the last 6% of the way.
  EXPECT_LT(Vector2::Distance(PointerOnScreen(), B), 30.0f);
  Frames(5);  // past 1 s: jumped back to A, moving there again
  EXPECT_TRUE(near(PointerOnScreen(), A));
  // At 1.08 s the loop has just begun again; full alpha shows that a repeat does not fade the hand
  // in anew.
  EXPECT_NEAR(hand->PointerAlpha(), 1.0f, 1e-5f);
}

TEST_F(TuttorialTest, FadeTakesItsTimeWhateverTheFrames) {
  TuttorialCanvas* hand = MakeHand({{10.0f, 10.0f}}, 0);
  Frames(1);
  hand->Activate();
  EXPECT_FLOAT_EQ(hand->PointerAlpha(), 0.0f);
  // A tiny first frame must not fix the fade's pace.
  Frames(1, 0.001f);
  Frames(2, 0.1f);
  // 0.201 s have passed here and 0.401 s at the next check, so the fade-in has to end between the
  // two. A step per frame worked out from the first 0.001 s would be far too small for that.
  EXPECT_GT(hand->PointerAlpha(), 0.5f);
  EXPECT_LT(hand->PointerAlpha(), 1.0f);
  Frames(2, 0.1f);
  EXPECT_FLOAT_EQ(hand->PointerAlpha(), 1.0f);
  hand->Deactivate();
  Frames(4, 0.1f);
  EXPECT_FLOAT_EQ(hand->PointerAlpha(), 0.0f);
  EXPECT_TRUE(hand->deactivated);
  EXPECT_FALSE(pointer->gameObject().activeSelf());
  // Zero duration: at once.
  bool called = false;
  // No frame runs before the checks, so the alpha is set and the callback run before TweenColor
  // returns, even with the pointer switched off.
  hand->TweenColor(0.7f, 0.0f, [&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_FLOAT_EQ(hand->PointerAlpha(), 0.7f);
}

TEST_F(TuttorialTest, OutOfRangeRequestsChangeNothing) {
  struct Case {
    int pathsModified;
    bool firstMoves, lastMoves;
  };
  // pathsModified splits the two paths: SetFirstPoint moves those before it, SetLastPoint acts
  // from it on. With 0 there is nothing before the split, and with 2 SetFirstPoint has moved both
  // and nothing is left for SetLastPoint. -1 and 3 lie outside 0 to 2, so neither call moves a
  // point.
  for (Case k : {Case{0, false, true}, Case{-1, false, false}, Case{3, false, false}, Case{2, true, false}}) {
    SCOPED_TRACE(k.pathsModified);
    TuttorialCanvas* hand = MakeHand({{5.0f, 5.0f}, {5.0f, 5.0f}}, k.pathsModified);
    Frames(1);
    auto firstPoint = [&](int i) {
      return hand->tuttorialPaths[static_cast<size_t>(i)]->PathPoints[0]->anchoredPosition;
    };
    hand->SetFirstPoint({300.0f, 300.0f});
    EXPECT_EQ(firstPoint(0) != (Vector2{5.0f, 5.0f}), k.firstMoves);
    hand->SetLastPoint({300.0f, 300.0f});
    // This check follows both calls, so path 1 may have been moved by either one.
    EXPECT_EQ(firstPoint(1) != (Vector2{5.0f, 5.0f}), k.lastMoves || k.firstMoves);
    // The canvas outlives the loop, so each pass removes its paths, its pointer and its component,
    // and runs a frame before the next hand is made.
    world.DestroyImmediate(hand->pathContainer.Get());
    world.DestroyImmediate(&pointer->gameObject());
    world.Destroy(hand);
    Frames(1);
  }
}

TEST_F(TuttorialTest, NoPathsOrInactiveCanvasDoNothing) {
  TuttorialCanvas* hand = MakeHand({}, 0);
  hand->Activate();
  Frames(30);
  EXPECT_FALSE(pointer->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(hand->PointerAlpha(), 0.0f);

  TuttorialCanvas* other = MakeHand({{1.0f, 1.0f}}, 0);
  other->Activate();
  Frames(30);
  // The 0.6 s above are enough for the fade-in to finish, so alpha is 1 when the canvas goes
  // inactive. Deactivate then has to leave both the flag and the alpha as they were.
  canvasGo->SetActive(false);
  other->Deactivate();
  EXPECT_FALSE(other->deactivated);
  EXPECT_NEAR(other->PointerAlpha(), 1.0f, 1e-5f);
}

}  // namespace
}  // namespace characters::testing
