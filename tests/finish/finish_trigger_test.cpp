// The finish trigger starts one ceremony however many of the car's colliders, or cars, enter it.
#include <gtest/gtest.h>

#include "finish/finish_cup.h"
#include "finish/finish_trigger.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

namespace finish {
namespace {

using platform::GameObject;
using platform::World;

// Calls the trigger's enter handler directly, with no physics step, so the test decides which
// collider arrives and in what order. The first entry has to start the cup for that collider's
// vehicle and then shut the trigger in two ways: its own flag goes off and its collider is
// disabled. The later calls skip the physics, so they reach the handler although the collider is
// already off.
TEST(LevelFinish, SecondEntryStartsNothing) {
  World w;
  w.MakeCurrent();
  auto* m = w.CreateGameObject("Manager")->AddComponent<vehicles::CarControlManager>();
  GameObject* fgo = w.CreateGameObject("Finish");
  auto* inner = fgo->AddComponent<platform::BoxCollider2D>(platform::Vector2{1, 10});
  inner->SetIsTrigger(true);
  auto* t = fgo->AddComponent<UniversalFinishTrigger>();
  t->actionTrigger = inner;
  t->ControllManager = m;
  auto* cup = fgo->AddComponent<FinishCup>();
  t->finish = cup;
  GameObject* body = w.CreateGameObject("Body");
  body->AddComponent<vehicles::Vehicle>();
  auto* coll = body->AddComponent<platform::BoxCollider2D>(platform::Vector2{2, 1});
  GameObject* body2 = w.CreateGameObject("Body2");
  body2->AddComponent<vehicles::Vehicle>();
  auto* coll2 = body2->AddComponent<platform::BoxCollider2D>(platform::Vector2{2, 1});

  t->OnTriggerEnter2D(coll);
  t->OnTriggerEnter2D(coll2);  // a second vehicle, or the same one's other collider
  t->OnTriggerEnter2D(coll);
  // Three entries came in, yet the count stays at 1.
  EXPECT_EQ(t->ceremoniesStarted, 1);
  EXPECT_FALSE(t->IsActive);
  EXPECT_FALSE(inner->enabled());
  EXPECT_TRUE(cup->Started());
  // The target is still the first vehicle, so the second entry didn't replace it.
  EXPECT_EQ(cup->TargetVehicle.Get(), body->GetComponent<vehicles::Vehicle>());
}

}  // namespace
}  // namespace finish
