// Paths, routes, chains, seats and the curve follower.
#include <string>
#include <vector>

#include "character_fixture.h"
#include "characters/curve_follower.h"
#include "characters/passenger_point.h"
#include "characters/route_container.h"
#include "characters/sub_path.h"
#include "characters/super_path.h"
#include "platform/render/sprite_shape.h"

namespace characters::testing {
namespace {

// Walks and hops characters along way-point paths, seats one in a car and moves a follower along a
// spline, checking where each ends up and when its callback runs. Paths hang under a route object,
// the RouteContainer gathers them as it is added, and a SuperPath built from the route plays them
// in order, so the paths have to exist before the route component does. Movement advances as
// Frames or RunUntil steps the shared world; a check placed right after a start call sees what
// that call did by itself. A frame is 0.02 s, so 25 of them make half a second.
class PathsTest : public CharacterWorld {};

TEST_F(PathsTest, ChainOfThreePathsRunsInOrderAndFinishesOnce) {
  RoadCharacter* c = AddCharacter("Brom", {6.0f, 0.0f, 0.0f});
  platform::GameObject* routeGo = world.CreateGameObject("Route");
  auto* a = CreatePath<SubPath>("A", {{3.0f, 0.0f, 0.0f}}, &routeGo->transform());
  auto* b = CreatePath<JumpSubPath>("B", {{2.0f, 1.0f, 0.0f}}, &routeGo->transform());
  auto* d = CreatePath<SubPath>("C", {{1.0f, 1.5f, 0.0f}, {0.0f, 1.0f, 0.0f}}, &routeGo->transform());
  a->subpathLoopedAnimation = "walk";
  // The second number is the path's order and is added to the layer offset of 10 passed below: 3 +
  // 10 gives 13 while A runs, and C's -2 + 10 gives 8 at the end. The first number is the scale,
  // so the character finishes at C's 0.6.
  a->pathParams = {1.0f, 3};
  d->pathParams = {0.6f, -2};
  auto* route = routeGo->AddComponent<RouteContainer>();  // collects its paths as it wakes
  std::vector<std::string> entered, done;
  // The braced list needs one common pointer type, hence the cast of the jump path. Each lambda
  // copies p, because the loop variable is gone by the time a path starts.
  for (SubPath* p : {static_cast<SubPath*>(a), static_cast<SubPath*>(b), d}) {
    p->SubPathStartAction = [&entered, p] { entered.push_back(p->gameObject().name); };
  }
  SuperPath chain(route);
  ASSERT_EQ(chain.LinkedSubPaths.size(), 3u);
  chain.onPathDone = [&](SubPath* p) { done.push_back(p->gameObject().name); };
  int finished = 0;
  chain.MoveAlongSuperPath(
      c, [&] { ++finished; }, 10);
  EXPECT_EQ(c->GetLayer(), 13) << "layer offset + the first path's order";
  RunUntil([&] { return finished > 0; }, 10.0f);
  // Another 1.2 s pass after the finish, so a second finish callback or a path entered again would
  // show in the checks below.
  Frames(60);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(entered, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(done, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(c->GetLayer(), 8);
  EXPECT_NEAR(Vector3::Distance(c->transform().position(), {0.0f, 1.0f, 0.0f}), 0.0f, 1e-3f)
      << "ends on the last way-point";
  EXPECT_NEAR(c->transform().localScale().y, 0.6f, 1e-4f);
  EXPECT_EQ(SubPath::last.Get(), d) << "the last walking path owns the footsteps";
}

TEST_F(PathsTest, OnePointWalksStraightAtWalkingSpeed) {
  RoadCharacter* c = AddCharacter("", {0.0f, 0.0f, 0.0f});
  auto* p = CreatePath<SubPath>("Straight", {{6.0f, 0.0f, 0.0f}});
  bool done = false;
  p->PathStart(
      c, [&] { done = true; }, 0);
  Frames(25);  // half-way at 0.5 s, on the straight line
  EXPECT_NEAR(c->transform().position().y, 0.0f, 1e-4f);
  // RunUntil counts from its own start, so the 25 frames already run are added back: 6 units at 6
  // units a second make 1 s.
  float took = RunUntil([&] { return done; }, 3.0f) + 25 * kDt;
  EXPECT_NEAR(took, 1.0f, 0.05f);
}

TEST_F(PathsTest, BrokenChainsStillFinish) {
  RoadCharacter* c = AddCharacter("");
  // A path without way-points calls back at once.
  auto* empty = CreatePath<SubPath>("Empty", {});
  // One counter serves all three callbacks of this test, so each expected value is the total so
  // far: 1, 2, then 3.
  int calls = 0;
  empty->PathStart(
      c, [&] { ++calls; }, 0);
  EXPECT_EQ(calls, 1);
  // An empty chain finishes at once.
  SuperPath none;
  none.MoveAlongSuperPath(
      c, [&] { ++calls; }, 0);
  EXPECT_EQ(calls, 2);
  // A route child that is no path is left out (with one error line).
  platform::Log::SetEcho(false);
  // The count is cleared before the route component is added, because the error is logged while
  // that component collects its children.
  platform::Log::ResetErrorCount();
  platform::GameObject* routeGo = world.CreateGameObject("Route");
  world.CreateGameObject("NotAPath", &routeGo->transform());
  CreatePath<SubPath>("Real", {{1.0f, 0.0f, 0.0f}}, &routeGo->transform());
  auto* route = routeGo->AddComponent<RouteContainer>();
  platform::Log::SetEcho(true);
  EXPECT_EQ(platform::Log::ErrorCount(), 1);
  ASSERT_EQ(route->subPaths.size(), 1u);
  // A path destroyed after the chain was built is skipped.
  SuperPath chain(route);
  auto* gone = CreatePath<SubPath>("Gone", {{9.0f, 0.0f, 0.0f}});
  chain.AddPath(gone);
  // Gone is last in the chain and lies at x = 9. The finish callback has to come all the same,
  // with the character left at x = 1, the end of Real.
  world.DestroyImmediate(&gone->gameObject());
  chain.MoveAlongSuperPath(
      c, [&] { ++calls; }, 0);
  RunUntil([&] { return calls == 3; }, 3.0f);
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(c->transform().position().x, 1.0f, 1e-3f);
}

TEST_F(PathsTest, JumpPathJumpsThroughEveryPoint) {
  RoadCharacter* c = AddCharacter("Bunny");
  auto* p = CreatePath<JumpSubPath>("Hops", {{1.0f, 0.0f, 0.0f}, {2.0f, 0.5f, 0.0f}, {3.0f, 0.0f, 0.0f}});
  p->pathParams = {0.25f, 4};
  std::vector<float> xs;
  int calls = 0;
  p->PathStart(
      c, [&] { ++calls; }, 1);
  EXPECT_EQ(c->GetLayer(), 5);
  float took = RunUntil([&] { return calls > 0; }, 6.0f);
  // A jump is a 0.2 s crouch and 0.8 s in the air, so three way-points take 3 s.
  EXPECT_NEAR(took, 3.0f, 0.1f) << "three jumps of a second each";
  EXPECT_EQ(calls, 1);
  EXPECT_NEAR(c->transform().position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(c->transform().localScale().x, 1.0f, 1e-4f) << "a jump path does not rescale";
}

TEST_F(PathsTest, SeatResetsPlacementScaleAndOrder) {
  RoadCharacter* c = AddCharacter("Brom", {5.0f, 3.0f, 0.0f});
  c->transform().SetLocalRotation(40.0f);
  // The character starts turned, mirrored and doubled in size, so anything left over after seating
  // shows. The car's own 10 degrees separate a rotation reset relative to the seat from one reset
  // in the world.
  c->transform().SetLocalScale({-2.0f, 2.0f, 2.0f});
  platform::GameObject* car = world.CreateGameObject("Car");
  car->transform().SetPosition({1.0f, 1.0f, 0.0f});
  car->transform().SetLocalRotation(10.0f);
  platform::GameObject* seatGo = world.CreateGameObject("Seat", &car->transform());
  seatGo->transform().SetLocalPosition({0.5f, 0.2f, 0.0f});
  auto* seat = seatGo->AddComponent<PassengerPoint>();
  seat->scaleFactor = 0.8f;
  seat->sortingLayer = -3;
  seat->PlacePassanger(c);
  EXPECT_EQ(c->transform().parent(), &seatGo->transform());
  EXPECT_EQ(c->transform().localPosition(), (Vector3{0.0f, 0.0f, 0.0f}));
  EXPECT_FLOAT_EQ(c->transform().localRotation(), 0.0f);
  EXPECT_EQ(c->transform().localScale(), (Vector3{0.8f, 0.8f, 0.8f}));
  EXPECT_EQ(c->GetLayer(), -3);
  EXPECT_NEAR(Vector3::Distance(c->transform().position(), seatGo->transform().position()), 0.0f, 1e-5f);
}

class CurveFollowerTest : public CharacterWorld {
 protected:
  // Points at x = 0, 1, 2 and so on give points - 1 elements. With control points at i, i + 1/3, i
  // + 2/3 and i + 1 the cubic reduces to x = i + t, so a position reads directly as element plus
  // parameter.
  CurveFollower* MakeFollower(int points) {
    platform::ShapeSpline spline;
    // Tangents of a third: each piece is the straight, evenly paced segment [i, i + 1].
    for (int i = 0; i < points; ++i) {
      spline.AddPoint({static_cast<float>(i), 0.0f});
      spline.SetLeftTangent(i, {-1.0f / 3.0f, 0.0f});
      spline.SetRightTangent(i, {1.0f / 3.0f, 0.0f});
    }
    auto* f = world.CreateGameObject("Drop")->AddComponent<CurveFollower>();
    f->SetPath(spline);
    return f;
  }
};

TEST_F(CurveFollowerTest, StartPositionsPickElementAndOffset) {
  struct Case {
    float start;
    bool reverse;
    int element;
    float t;
  };
  // The whole part of start picks the element and the fraction the parameter: 2.5 gives element 2
  // at 0.5. A start past the five elements is not wrapped round: 7 begins at element 0 going
  // forwards, and 9 at the far end, element 4 at 1, in reverse. Reverse from 0 means the far end
  // too.
  for (Case k : {Case{0.0f, false, 0, 0.0f}, Case{2.5f, false, 2, 0.5f}, Case{7.0f, false, 0, 0.0f},
                 Case{0.0f, true, 4, 1.0f}, Case{1.25f, true, 1, 0.25f}, Case{9.0f, true, 4, 1.0f}}) {
    SCOPED_TRACE(k.start);
    CurveFollower* f = MakeFollower(6);  // five elements
    ASSERT_EQ(f->path.size(), 5u);
    if (k.reverse) f->StartReverseMovement(k.start);
    else f->StartPathMovement(k.start);
    EXPECT_EQ(f->CurrentElement(), k.element);
    EXPECT_NEAR(f->CurrentParameter(), k.t, 1e-5f);
    EXPECT_NEAR(f->transform().localPosition().x, static_cast<float>(k.element) + k.t, 1e-4f);
  }
}

TEST_F(CurveFollowerTest, PulsesLoopsAndStops) {
  CurveFollower* f = MakeFollower(3);
  EXPECT_FLOAT_EQ(f->ScaleAt(0.0f), 0.5f);
  EXPECT_FLOAT_EQ(f->ScaleAt(0.5f), 1.5f);
  f->speedModifier = 2.0f;  // an element in half a second
  f->StartPathMovement(0.0f);
  Frames(60);  // 1.2 s: both elements, and round to the first again
  EXPECT_EQ(f->CurrentElement(), 0);
  // 1.2 s at two elements a second cover 2.4 elements; the path has two, which leaves the follower
  // at about 0.4 on the first.
  EXPECT_LT(f->CurrentParameter(), 0.5f);
  // Restarting stops the running element: it moves at one speed, not two.
  f->StartPathMovement(0.0f);
  f->StartPathMovement(0.0f);
  Frames(5);
  // Five frames give 0.1 s * 2 = 0.2. The margin allows for one frame (0.04) more or less, while
  // two movements running at once would reach 0.4 and fail.
  EXPECT_NEAR(f->CurrentParameter(), 5 * kDt * 2.0f, 0.041f);
  f->StopPathMovement();
  EXPECT_FALSE(f->gameObject().activeSelf());
  EXPECT_EQ(f->transform().localScale(), (Vector3{0.0f, 0.0f, 0.0f}));
}

TEST_F(CurveFollowerTest, OnePointSplineDoesNothing) {
  CurveFollower* f = MakeFollower(1);
  EXPECT_TRUE(f->path.empty());
  // A position off the spline shows whether either start call, or a later frame, writes a new one.
  f->transform().SetLocalPosition({3.0f, 3.0f, 0.0f});
  f->StartPathMovement(0.0f);
  f->StartReverseMovement(0.0f);
  Frames(5);
  EXPECT_EQ(f->transform().localPosition(), (Vector3{3.0f, 3.0f, 0.0f}));
}

}  // namespace
}  // namespace characters::testing
