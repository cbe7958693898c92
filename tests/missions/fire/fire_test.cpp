// The fire engine's level: one stop per house template in list order, the hoses (the rear one to
// the hydrant, the nozzle that sprays only when pulled out far enough), the flames burning down
// (faster under water, each counted once), the hoses winding back only once the nozzle is let
// go, and a house with nothing burning ending its stop at once.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "../../road/road_fixture.h"
#include "missions/fire/fire_scene.h"
#include "missions/fire/fire_stop.h"
#include "missions/fire/fire_truck.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/particles/particle_system.h"
#include "vehicles/vehicle_templates.h"

namespace missions::fire {
namespace {

using platform::Vector2;
using road::testing::FlatTile;
namespace Report = platform::Report;

// Counts since the last Report::Clear, which SetUp calls after the templates are registered.
int Count(const char* name) {
  int n = 0;
  for (auto& e : Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

float Distance(Vector2 a, Vector2 b) { return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y)); }

// The world comes from RoadTest. Tests about a stop call MakeStop first, since the pointers below
// are null until then; the generator test and the drop table do without it.
class FireTest : public road::testing::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    RegisterFireTemplates();
    Report::Clear();
  }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  // A stop tile at the origin and the truck standing where the autopilot brings it to rest.
  void MakeStop(const char* tile = "FireStop_0") {
    // The ASSERT macros need a function returning void, so MakeStop leaves its results in the
    // fixture's fields.
    platform::GameObject* tileGo = world->Instantiate(tile);
    ASSERT_TRUE(tileGo);
    stop = tileGo->GetComponentInChildren<FireStopTrigger>();
    ASSERT_TRUE(stop);
    house = stop->house.Get();
    ASSERT_TRUE(house && stop->hydrant);
    platform::GameObject* crew = world->Instantiate("FireTruckCrew");
    ASSERT_TRUE(crew);
    platform::GameObject* body = vehicles::VehicleBody(*crew);
    truck = body ? body->GetComponent<FireTruck>() : nullptr;
    ASSERT_TRUE(truck);
    truck->Initialize();
    // With physics off the truck stays where the next line puts it, and the hose distances are the
    // same on each run.
    truck->DisablePhysics();
    body->transform().SetPosition({stop->transform().position().x - 3.6f, 1.2f, 0.0f});
    // The rig has to catch up with the moved body before a test reads a handle's position or
    // converts a rig-local point.
    truck->FollowBody();
    rear = truck->rearDragHandle.Get();
    front = truck->frontDragHandle.Get();
    ASSERT_TRUE(rear && front);
    // The link goes both ways: the truck is given its stop and the stop its truck, as no autopilot
    // arrival does it here.
    truck->FireStop = stop;
    stop->Truck = truck;
  }
  // A finger that holds h and carries it to world point `to` (the handle's end lands there).
  void Carry(NozzleHandle* h, Vector2 to, int frames = 30) {
    // The handle sits at the finger plus its offset, so a grab at position minus offset does not
    // make it jump. There is no release here: the caller ends the drag with OnDrop.
    h->OnClickStarted(h->transform().position().xy() - h->offset);
    // No world frame runs between the drags, so carrying a handle takes no game time.
    for (int i = 0; i < frames; ++i) h->OnDrag(to - h->offset);
  }
  // The rear hose is blocked until EnableRearHoseDrag, so that comes first. The short run lets the
  // hose settle on the hydrant, after which the front nozzle can be dragged.
  void Connect() {
    truck->EnableRearHoseDrag();
    Carry(rear, stop->hydrant->AttachmentPoint());
    rear->OnDrop(stop->hydrant->AttachmentPoint() - rear->offset, nullptr);
    Run(0.3f);
  }
  // A rig-local point (the rig stands where the truck's body is) in the world.
  Vector2 RigPoint(Vector2 local) { return truck->rig->transform().TransformPoint(local); }

  // The objects belong to the world; these are plain pointers that MakeStop fills.
  FireStopTrigger* stop = nullptr;
  House* house = nullptr;
  FireTruck* truck = nullptr;
  RearNozle* rear = nullptr;
  FrontNozzle* front = nullptr;
};

TEST_F(FireTest, EveryHouseOnceInListOrderAtLeast100Apart) {
  platform::GameObject* go = world->CreateGameObject("Generator");
  auto* g = go->AddComponent<road::FiniteGenerator>();
  g->leftBoundaryTemplate.clear();
  auto* rule = go->AddComponent<FireGenerationRule>();
  g->generatorRule = rule;
  auto set = std::make_shared<road::PoolSet>();
  set->pool.tileList = {FlatTile("FireRoad30", 30.0f)};
  // No chance tiles, so the order of the stops depends on the rule alone.
  set->specialSpawnChance = 0.0f;
  g->poolSet = set;
  rule->startTiles.tileList = {FlatTile("FireStart", 20.0f)};
  rule->spawnTiles.tileList = {FlatTile("FireSpawn", 20.0f, 0.0f, true)};
  rule->finishTilePool.tileList = {FlatTile("FireFinish", 30.0f)};
  rule->stopPool.tileList = StopTileNames();
  // As many stops as templates, so a full pass uses each template once.
  rule->stopCount = static_cast<int>(StopTileNames().size());
  rule->minStopInterval = 100.0f;
  g->Initialize();
  EXPECT_EQ(rule->sequence, (std::vector<int>{0, 1, 2}));
  ASSERT_EQ(rule->stops.size(), 3u);
  std::vector<float> stopAt;
  std::vector<std::string> names;
  float finishAt = -1.0f, at = 0.0f;
  // Walks the road from its first tile, adding up path lengths; a tile's place is its start, noted
  // before its own length is added.
  for (road::TileNode* n = g->GeneratedTiles.First(); n; n = n->next) {
    if (n->tile->gameObject().GetComponentInChildren<FireStopTrigger>()) {
      stopAt.push_back(at);
      names.push_back(n->tile->gameObject().name);
    }
    if (n->tile == rule->finishTile) finishAt = at;
    at += n->tile->PathLength;
  }
  EXPECT_EQ(names, StopTileNames());
  for (size_t i = 1; i < stopAt.size(); ++i) EXPECT_GE(stopAt[i] - stopAt[i - 1], 100.0f) << i;
  // Guards the back() below. Without a finish tile finishAt stays -1, and the last check fails.
  ASSERT_FALSE(stopAt.empty());
  EXPECT_GE(finishAt - stopAt.back(), 100.0f);
}

// The start is i * 2 / n: drop 1 of 5 gives 0.4 and drop 4 of 5 gives 1.6. A count of zero gives 0
// instead of dividing by it.
TEST_F(FireTest, DropsStartEvenlyAlongTheHose) {
  struct Case {
    int i, n;
    float at;
  } cases[] = {{0, 5, 0.0f}, {1, 5, 0.4f}, {4, 5, 1.6f}, {1, 2, 1.0f}, {0, 1, 0.0f}, {0, 0, 0.0f}, {3, 0, 0.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(FireHose::DropStart(c.i, c.n), c.at) << c.i << " of " << c.n;
}

TEST_F(FireTest, TheRearHoseGoesBackUnlessDroppedOnTheHydrantThenTheNozzleComesFree) {
  MakeStop();
  EXPECT_TRUE(rear->DragBlocked) << "nothing to drag before the stop offers it";
  truck->EnableRearHoseDrag();
  EXPECT_FALSE(rear->DragBlocked);
  EXPECT_TRUE(front->DragBlocked);
  Vector2 home = rear->transform().position().xy();
  Carry(rear, home + Vector2{-2.5f, 2.0f});
  // The distance is taken from where the handle really got to, not from where the finger asked it
  // to go.
  Vector2 out = rear->transform().position().xy();
  float d = Distance(out, home);
  ASSERT_GT(d, 2.5f);
  rear->OnDrop(out - rear->offset, nullptr);
  EXPECT_TRUE(rear->DragBlocked);
  // Run rounds up to whole frames. A pull of 3.2 takes 0.08 s at 40 units a second; the 0.04 s
  // asked for becomes three frames, 0.05 s, so the hose is still under way.
  Run(d / NozzleHandle::ReturnSpeed - 0.04f);
  EXPECT_TRUE(rear->DragBlocked) << "still on its way back at 40 units a second";
  Run(0.1f);
  EXPECT_FALSE(rear->DragBlocked) << "it can be taken again once back";
  EXPECT_LT(Distance(rear->transform().position().xy(), home), 0.01f);
  EXPECT_EQ(Count("hose_connected"), 0);

  Carry(rear, stop->hydrant->AttachmentPoint());
  rear->OnDrop(stop->hydrant->AttachmentPoint() - rear->offset, nullptr);
  Run(0.3f);
  EXPECT_TRUE(rear->Attached());
  EXPECT_TRUE(rear->DragBlocked);
  EXPECT_LT(Distance(rear->transform().position().xy(), stop->hydrant->AttachmentPoint()), 0.01f);
  EXPECT_EQ(Count("hose_connected"), 1);
  EXPECT_FALSE(front->DragBlocked);
  // A second drop on a connected hose changes nothing.
  rear->OnClickStarted(stop->hydrant->AttachmentPoint());
  // The hose is attached and blocked by now, so neither the grab nor the drop may report a second
  // connection.
  rear->OnDrop(stop->hydrant->AttachmentPoint(), nullptr);
  Run(0.3f);
  EXPECT_EQ(Count("hose_connected"), 1);
}

TEST_F(FireTest, TheNozzleSpraysOnlyPulledOutAndFasterFurther) {
  MakeStop();
  Connect();
  platform::ParticleSystem* water = front->waterParticles.Get();
  ASSERT_TRUE(water);
  // Emission distances are measured along the rig's x axis, and this point is 0.5 short of the
  // smallest.
  Carry(front, RigPoint({front->minEmissionDistance - 0.5f, 2.5f}));
  EXPECT_FALSE(front->Spraying()) << "not yet out far enough";
  EXPECT_FALSE(house->flamesStarted);
  Carry(front, RigPoint({12.0f, 2.5f}));
  // The finger asked for 12.0, but the nozzle is held at its right border, where the water already
  // has full speed.
  EXPECT_FLOAT_EQ(front->transform().localPosition().x, front->rightBorder);
  EXPECT_TRUE(front->Spraying());
  EXPECT_TRUE(house->flamesStarted) << "the first spray starts the flames burning down";
  EXPECT_FLOAT_EQ(water->main.startSpeed.constantMax, NozzleHandle::maxParticleSpeed);
  // Speed grows evenly between the two emission distances, so halfway gives half the maximum.
  float half = (front->minEmissionDistance + front->maxEmissionDistance) * 0.5f;
  Carry(front, RigPoint({half, 2.5f}));
  EXPECT_NEAR(water->main.startSpeed.constantMax, NozzleHandle::maxParticleSpeed * 0.5f, 0.05f);
  front->OnDrop(front->transform().position().xy(), nullptr);
  EXPECT_FALSE(front->Spraying());
  // The flames keep burning down without water and are out 30 seconds after the first spray.
  Run(29.0f);
  // Carrying ran no frames, so the burning time starts with the 29 seconds just run; 2.5 more take
  // it past 30.
  EXPECT_FALSE(stop->FireEnded());
  Run(2.5f);
  EXPECT_TRUE(stop->FireEnded());
  EXPECT_EQ(Count("fire_out"), static_cast<int>(house->Flames.size()));
  EXPECT_EQ(Count("house_saved"), 1);
  // The hoses wind back over some frames after the fire ends, as the nozzle was already let go.
  Run(1.0f);
  EXPECT_TRUE(stop->HosesAreBack());
  EXPECT_FALSE(rear->Attached());
  EXPECT_TRUE(front->DragBlocked && rear->DragBlocked) << "nothing to drag until the next house";
}

TEST_F(FireTest, AFlameUnderWaterBurnsOutInAThirdOfTheTimeAndCountsOnce) {
  MakeStop();
  ASSERT_EQ(house->Flames.size(), 2u);
  Fire* wet = house->Flames[0].Get();
  Fire* dry = house->Flames[1].Get();
  // Started directly, so neither truck nor hose is needed to time the flames.
  house->StartFlamesFading();
  house->StartFlamesFading();  // once per house
  float wetOut = -1.0f, dryOut = -1.0f;
  for (float t = 0.0f; t < 32.0f; t += 1.0f / 60.0f) {
    // One hit per frame stands in for the water, and it stops once the flame is out.
    if (!wet->Out()) wet->OnParticleCollision({});
    world->Frame(1.0f / 60.0f);
    // -1 means still burning, so only the first moment is kept.
    if (wet->Out() && wetOut < 0.0f) wetOut = t;
    if (dry->Out() && dryOut < 0.0f) dryOut = t;
  }
  EXPECT_NEAR(wetOut, 10.0f, 1.1f);
  EXPECT_NEAR(dryOut, 30.0f, 1.1f);
  EXPECT_GT(wet->Hits(), 0);
  EXPECT_EQ(house->flamesFaded, 2);
  house->FlameFadeCallback(wet);  // a flame told twice counts once
  EXPECT_EQ(house->flamesFaded, 2);
  EXPECT_EQ(Count("fire_out"), 2);
  EXPECT_EQ(Count("house_saved"), 1);
}

TEST_F(FireTest, HeldWhenTheLastFlameGoesOutTheWaterStopsAndTheHosesWaitForTheRelease) {
  MakeStop();
  Connect();
  Carry(front, RigPoint({6.0f, 2.5f}));
  ASSERT_TRUE(front->Spraying());
  // Dragging the nozzle to its own position keeps it held without moving it. The cap of 32 seconds
  // ends the loop even if the fire never does.
  for (int i = 0; i < 60 * 32 && !stop->FireEnded(); ++i) {
    front->OnDrag(front->transform().position().xy() - front->offset);
    world->Frame(1.0f / 60.0f);
  }
  ASSERT_TRUE(stop->FireEnded());
  EXPECT_FALSE(front->Spraying()) << "the water stops at once";
  Vector2 held = front->transform().position().xy();
  // Longer than the second the hoses get after the release, so a return that had begun too early
  // would show.
  Run(1.5f);
  EXPECT_FALSE(stop->HosesAreBack()) << "the hoses wait for the child to let go";
  EXPECT_LT(Distance(front->transform().position().xy(), held), 0.01f);
  front->OnDrop(held - front->offset, nullptr);
  Run(1.0f);
  EXPECT_TRUE(stop->HosesAreBack());
  EXPECT_EQ(Count("house_saved"), 1);
}

TEST_F(FireTest, AHouseWithNothingBurningEndsItsStopAtOnce) {
  MakeStop();
  for (auto& f : house->Flames) world->Destroy(&f->gameObject());
  // Frames pass so that the destroyed flames are gone before Initialize gathers the house's flames
  // again.
  Run(0.1f);
  house->Initialize(stop);
  ASSERT_TRUE(house->Flames.empty());
  // The stop needs its vehicle before the sequence starts. This test runs the stop's own sequence,
  // where the others call its steps directly.
  stop->CurrentVehicle = truck;
  stop->StartActionSequence();
  Run(stop->startDelay + 0.2f);
  EXPECT_TRUE(stop->Ended());
  EXPECT_EQ(Count("stop_ended"), 1);
  // The stop ends without a rescue being reported, since no flame went out.
  EXPECT_EQ(Count("house_saved"), 0);
  EXPECT_TRUE(rear->DragBlocked) << "no hose is offered";
}

}  // namespace
}  // namespace missions::fire
