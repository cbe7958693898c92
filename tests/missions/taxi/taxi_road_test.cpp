// The taxi's road: where the stops and the finish fall, which stop templates and passengers they
// get, and what a stop does when the taxi comes (and comes again).
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "../../road/road_fixture.h"
#include "characters/road_character.h"
#include "missions/taxi/taxi.h"
#include "missions/taxi/taxi_generation_rule.h"
#include "missions/taxi/taxi_passenger_tile.h"
#include "missions/taxi/taxi_scene.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/report.h"
#include "platform/physics/collider2d.h"
#include "vehicles/vehicle_controller.h"

namespace missions::taxi {
namespace {

using road::testing::FlatTile;
namespace Report = platform::Report;

int CountEvents(const char* name) {
  int n = 0;
  for (auto& e : Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

class TaxiRoadTest : public road::testing::RoadTest {
 protected:
  void SetUp() override {
    RoadTest::SetUp();
    RegisterTaxiTemplates();
    Report::Clear();
  }

  // A finite generator with the taxi's rule: ordinary road of 50, start and spawn of 20, the
  // finish of 30, the real stop tiles.
  TaxiGenerationRule* Make(int stopCount, std::vector<std::string> stops = StopTileNames()) {
    platform::GameObject* go = world->CreateGameObject("Generator");
    g = go->AddComponent<road::FiniteGenerator>();
    g->leftBoundaryTemplate.clear();
    auto* rule = go->AddComponent<TaxiGenerationRule>();
    g->generatorRule = rule;
    auto set = std::make_shared<road::PoolSet>();
    set->pool.tileList = {FlatTile("TaxiRoad50", 50.0f)};
    set->specialSpawnChance = 0.0f;
    g->poolSet = set;
    rule->startTiles.tileList = {FlatTile("TaxiStart", 20.0f)};
    rule->spawnTiles.tileList = {FlatTile("TaxiSpawn", 20.0f, 0.0f, true)};
    rule->finishTilePool.tileList = {FlatTile("TaxiFinish", 30.0f)};
    rule->stopPool.tileList = std::move(stops);
    rule->stopCount = stopCount;
    g->Initialize();
    return rule;
  }

  road::FiniteGenerator* g = nullptr;
};

TEST_F(TaxiRoadTest, StopsEvery200UnitsThenTheFinishAndRoadBeyond) {
  TaxiGenerationRule* rule = Make(4);
  ASSERT_EQ(rule->passengerStops.size(), 4u);
  ASSERT_TRUE(rule->finishTile);
  // Path length at the start of each laid tile, counted from the end of the spawn tile.
  std::vector<float> stopAt;
  float finishAt = -1.0f, at = 0.0f, spawnEnd = 0.0f;
  for (road::TileNode* n = g->GeneratedTiles.First(); n; n = n->next) {
    const std::string& name = n->tile->gameObject().name;
    if (name == "TaxiSpawn") spawnEnd = at + n->tile->PathLength;
    if (dynamic_cast<TaxiPassengerTile*>(n->tile)) stopAt.push_back(at);
    if (n->tile == rule->finishTile) finishAt = at;
    at += n->tile->PathLength;
  }
  ASSERT_EQ(stopAt.size(), 4u);
  EXPECT_GE(stopAt[0] - spawnEnd, 200.0f);
  EXPECT_LT(stopAt[0] - spawnEnd, 250.0f) << "the first stop as soon as 200 units are laid";
  for (size_t i = 1; i < stopAt.size(); ++i) {
    EXPECT_GE(stopAt[i] - stopAt[i - 1], 200.0f) << i;
    EXPECT_LT(stopAt[i] - stopAt[i - 1], 250.0f) << i;
  }
  EXPECT_GE(finishAt - stopAt.back(), 200.0f);
  EXPECT_LT(finishAt - stopAt.back(), 250.0f);
  EXPECT_GE(at - finishAt, 200.0f) << "road goes on past the finish";
}

TEST_F(TaxiRoadTest, FourStopsOnThreeTemplatesRepeatTheFirstAndPassengersAlternate) {
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Random::InitState(seed);
    TaxiGenerationRule* rule = Make(4);
    ASSERT_EQ(rule->sequence.size(), 4u);
    EXPECT_EQ(rule->sequence[3], rule->sequence[0]) << "seed " << seed;
    ASSERT_EQ(rule->passengerStops.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
      EXPECT_EQ(rule->passengerStops[i]->gameObject().name, StopTileNames()[static_cast<size_t>(rule->sequence[i])]);
    }
    // Who waits: the first stop's passenger in sight, the next two beyond the right edge of the
    // stop's view and hidden, nobody at the last stop.
    characters::RoadCharacter* first = rule->passengerStops[0]->Passenger.Get();
    ASSERT_TRUE(first);
    EXPECT_TRUE(first->gameObject().activeSelf());
    for (size_t i = 1; i < 3; ++i) {
      TaxiPassengerTile* stop = rule->passengerStops[i];
      characters::RoadCharacter* p = stop->Passenger.Get();
      ASSERT_TRUE(p) << i;
      EXPECT_FALSE(p->gameObject().activeSelf()) << i;
      platform::VirtualCamera* cam = stop->vcam.Get();
      EXPECT_GT(p->transform().position().x, cam->transform().position().x + cam->lens.HalfWidth()) << i;
      EXPECT_NE(stop->PassengerTemplate(), rule->passengerStops[i - 1]->PassengerTemplate())
          << "seed " << seed << " stop " << i;
    }
    EXPECT_FALSE(rule->passengerStops[3]->Passenger) << "nobody boards at the last stop";
  }
}

// The stop's trigger with a control manager to hand the taxi to, and a taxi to come.
struct StopRig {
  TaxiPassengerTrigger* trigger = nullptr;
  Taxi* taxi = nullptr;
  platform::Collider2D* body = nullptr;
  platform::Collider2D* wheel = nullptr;
};

StopRig MakeRig(platform::World& w, TaxiPassengerTile* stop) {
  StopRig r;
  w.CreateGameObject("Manager")->AddComponent<vehicles::CarControlManager>();
  r.trigger = stop->trigger.Get();
  platform::GameObject* car = w.CreateGameObject("Taxi");
  r.taxi = car->AddComponent<Taxi>();
  r.taxi->taxiPanelPrefab.clear();
  r.body = car->AddComponent<platform::BoxCollider2D>(platform::Vector2{4.0f, 1.5f});
  r.wheel = car->AddComponent<platform::CircleCollider2D>(0.5f);
  return r;
}

TEST_F(TaxiRoadTest, OneStopOnlyTheTaxiArrivesEmptyAndTheStopEndsAfterTheDelay) {
  TaxiGenerationRule* rule = Make(1);
  ASSERT_EQ(rule->passengerStops.size(), 1u);
  EXPECT_FALSE(rule->passengerStops[0]->Passenger) << "the only stop is the last one";
  StopRig r = MakeRig(*world, rule->passengerStops[0]);
  ASSERT_TRUE(r.trigger);
  world->Frame(1.0f / 60.0f);
  // The car's two colliders enter, it bounces out and back in: one job all the same.
  r.trigger->OnTriggerEnter2D(r.body);
  r.trigger->OnTriggerEnter2D(r.wheel);
  r.trigger->OnTriggerEnter2D(r.body);
  EXPECT_TRUE(r.trigger->Started());
  EXPECT_EQ(r.taxi->PassengerStop.Get(), r.trigger);
  for (int i = 0; i < 50; ++i) world->Frame(1.0f / 60.0f);
  EXPECT_FALSE(r.trigger->Ended()) << "the job waits for the delay";
  for (int i = 0; i < 20; ++i) world->Frame(1.0f / 60.0f);
  EXPECT_TRUE(r.trigger->Ended());
  EXPECT_FALSE(r.trigger->IsActive);
  EXPECT_FALSE(r.taxi->PassengerStop);
  EXPECT_EQ(CountEvents("stop_started"), 1);
  EXPECT_EQ(CountEvents("stop_ended"), 1);
  // The tile going out of sight and back does not open a served stop again.
  r.trigger->gameObject().SetActive(false);
  r.trigger->gameObject().SetActive(true);
  EXPECT_FALSE(r.trigger->IsActive);
}

TEST_F(TaxiRoadTest, UnloadAtAStopWithoutPassengerLeavesTheTaxiEmpty) {
  TaxiGenerationRule* rule = Make(1);
  StopRig r = MakeRig(*world, rule->passengerStops[0]);
  platform::GameObject* riderGo = world->CreateGameObject("Rider");
  riderGo->transform().SetPosition(r.trigger->transform().position());
  auto* rider = riderGo->AddComponent<characters::RoadCharacter>();
  r.taxi->Passenger = rider;
  ASSERT_TRUE(r.trigger->ExitRoute());
  ASSERT_TRUE(r.trigger->gameObject().activeInHierarchy());
  r.taxi->PassengerStop = r.trigger;
  r.trigger->CurrentTaxi = r.taxi;
  world->Frame(1.0f / 60.0f);
  r.taxi->Unload();
  EXPECT_FALSE(r.taxi->Passenger) << "the passenger who got out is not asked to pay at the next stop";
  // The passenger walks off along the stop's route; then, with nobody to take in, the stop ends.
  for (int i = 0; i < 60 * 30 && !r.trigger->Ended(); ++i) world->Frame(1.0f / 60.0f);
  EXPECT_TRUE(r.trigger->Ended());
  EXPECT_LT(rider->transform().position().x, r.trigger->transform().position().x - 10.0f) << "walked away";
  EXPECT_EQ(CountEvents("passenger_left"), 1);
}

}  // namespace
}  // namespace missions::taxi
