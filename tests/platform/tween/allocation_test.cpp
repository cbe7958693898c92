// Counts heap allocations to check that tweens in the steady state allocate nothing.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

#include "support/allocation_counter.h"

namespace platform {
namespace {

TEST(TweenAllocations, SteadyStateAllocatesNothing) {
  if (!testsupport::CountsAllocations()) GTEST_SKIP() << "allocations are not counted under the sanitizer";
  World world;
  Tweener& engine = world.GetSubsystem<Tweener>();
  // Room for one round: 100 objects with four tweens each.
  engine.SetCapacity(400);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 100; ++i) objects.push_back(world.CreateGameObject("o"));
  int completed = 0;
  // The callbacks capture a single pointer each, which keeps them small.
  int* counter = &completed;
  float sink = 0.0f;
  float* out = &sink;
  // The path and the curve are built once, outside the rounds, so building them is not counted.
  std::vector<Vector3> path{{0, 0}, {0, 0}, {1, 2}, {3, 0}, {3, 0}};
  AnimationCurve curve = AnimationCurve::EaseInOut(0, 0, 1, 1);

  auto round = [&] {
    for (GameObject* go : objects) {
      Tween::Move(go->transform(), {1, 2, 0}, 0.3f).SetEase(Ease::OutBack).OnComplete([counter] { ++*counter; });
      Tween::Value(0.0f, 1.0f, 0.2f, [out](float v) { *out = v; }).SetDelay(0.1f).SetEase(curve);
      Tween::MoveAlongSpline(go->transform(), path, 0.3f);
      Tween::PunchScale(go->transform(), {0.2f, 0.2f, 0}, 0.3f);
    }
    // Half a second outlasts the longest tween, 0.3 s including the delay, so each round hands its
    // slots back before the next.
    for (int i = 0; i < 5; ++i) engine.Step(0.1f, 0.1f);
  };
  round();
  round();  // every slot has now held every kind
  long before = testsupport::Allocations();
  round();
  round();
  long during = testsupport::Allocations() - before;
  EXPECT_EQ(during, 0);
  // Four rounds of 100 moves, the warm-up rounds included.
  EXPECT_EQ(completed, 400);
  EXPECT_EQ(engine.ActiveCount(), 0);
}

}  // namespace
}  // namespace platform
