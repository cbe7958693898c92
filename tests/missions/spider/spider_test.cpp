// The spider car's web: the gun aims within its range; a shot meets the nearest ring not yet tied
// within reach; a strand that meets a ring ties it and weaves the bridge on, one that meets nothing
// falls; a tap while a strand flies is shot after it; every ring tied mends the bridge.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "missions/spider/spider_car.h"
#include "missions/spider/spider_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"

namespace missions::spider {
namespace {

using platform::Vector2;

// Checks aiming and ring picking on plain numbers first, then a whole stop: a tap goes to Shoot,
// Run steps the world while the strand flies, and the outcome is read from Tied(), the decks and
// the reported events. Events are counted by name in a shared report that SetUp clears, so each
// expected count is a running total since the test began. A tap made in flight waits its turn, so
// a check must run enough frames first.
int Count(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

TEST(AimAngle, PointsTheGunAtTheTapWithinItsRange) {
  EXPECT_NEAR(AimAngle({0, 0}, {1, 1}, -15, 85), 45.0f, 1e-3f);
  EXPECT_NEAR(AimAngle({0, 0}, {-1, 0.1f}, -15, 85), 85.0f, 1e-3f) << "behind the car: as far up as it turns";
  // The direction (1, -1) is -45 degrees, below the range, so the lower limit of -15 comes back.
  EXPECT_NEAR(AimAngle({0, 0}, {1, -1}, -15, 85), -15.0f, 1e-3f) << "down into the road: as low as it goes";
  EXPECT_NEAR(AimAngle({0, 0}, {0, 0}, -15, 85), 0.0f, 1e-3f);
}

TEST(RingHit, TheNearestRingNotYetTiedWithinReach) {
  const std::vector<Vector2> rings{{0, 0}, {3, 0}, {6, 0}};
  EXPECT_EQ(RingHit(rings, {false, false, false}, {3.2f, 0.3f}, 0.9f), 1);
  // x = 4.5 is 1.5 from both the ring at 3 and the ring at 6, past the reach of 0.9.
  EXPECT_EQ(RingHit(rings, {false, false, false}, {4.5f, 0.0f}, 0.9f), -1) << "between two rings";
  EXPECT_EQ(RingHit(rings, {false, true, false}, {3.2f, 0.3f}, 0.9f), -1) << "a tied ring is not tied again";
  // The rings at 0 and 3 are 1.4 and 1.6 away, both within 2.0, so distance decides.
  EXPECT_EQ(RingHit(rings, {false, false, false}, {1.4f, 0.0f}, 2.0f), 0) << "the nearer of two in reach";
  EXPECT_EQ(RingHit({}, {}, {0, 0}, 0.9f), -1);
}

class SpiderStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Report::Clear();
    platform::GameObject* body = world->CreateGameObject("Body");
    car = body->AddComponent<SpiderCar>();
    car->gun = world->CreateGameObject("Gun", &body->transform());
    car->gun->transform().SetLocalPosition({0.3f, 1.7f, 0.0f});
    stop = world->CreateGameObject("Stop")->AddComponent<SpiderStop>();
    for (float x : {4.0f, 7.0f, 10.0f}) {
      platform::GameObject* ring = world->CreateGameObject("Ring");
      ring->transform().SetPosition({x, 1.1f, 0.0f});
      stop->rings.emplace_back(ring);
      stop->decks.emplace_back(world->CreateGameObject("Deck"));
    }
    stop->strand = world->CreateGameObject("Strand");
    // Opened last, with rings, decks and strand already in place.
    stop->OpenTask();
  }
  void TearDown() override { world.reset(); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  std::unique_ptr<platform::World> world;
  SpiderCar* car = nullptr;
  SpiderStop* stop = nullptr;
};

TEST_F(SpiderStopTest, AStrandTiesARingAndWeavesTheBridgeOrFallsIfItMeetsNothing) {
  // Midway between the rings at 7 and 10 and 1.9 above them: about 2.4 from either, so the strand
  // ties nothing.
  stop->Shoot(*car, {8.5f, 3.0f});
  EXPECT_TRUE(stop->Busy());
  Run(0.8f);
  EXPECT_EQ(Count("web_missed"), 1);
  EXPECT_EQ(stop->Tied(), 0);
  EXPECT_FALSE(stop->strand->activeSelf()) << "the missed strand fell away";
  stop->Shoot(*car, {8.5f, 3.0f});
  stop->Shoot(*car, {7.2f, 1.3f});  // while that strand flies
  EXPECT_EQ(Count("web_shot"), 2) << "one strand at a time";
  // Long enough for the rest of the first flight and the whole of the stored shot.
  Run(1.2f);
  EXPECT_EQ(Count("web_shot"), 3) << "the tap made in flight is shot when the strand is back";
  EXPECT_EQ(stop->Tied(), 1);
  EXPECT_TRUE(stop->decks[0]->activeSelf()) << "the bridge woven one strand on";
  EXPECT_NEAR(car->Aim(), AimAngle({0.3f, 1.7f}, {7.2f, 1.3f}, -15, 85), 1e-3f) << "the gun turned to the tap";
  // Aimed exactly at the tied ring; its neighbours are 3 units off, so the shot can only miss.
  stop->Shoot(*car, {7.0f, 1.1f});
  Run(0.8f);
  EXPECT_EQ(Count("web_missed"), 2) << "the tied ring takes no second strand";
}

TEST_F(SpiderStopTest, EveryRingTiedMendsTheBridge) {
  for (int i = 0; i < 3; ++i) {
    stop->Shoot(*car, stop->RingPoint(stop->NextRing()));
    Run(0.8f);
  }
  EXPECT_TRUE(stop->Mended());
  EXPECT_EQ(Count("bridge_mended"), 1);
  EXPECT_TRUE(stop->decks[2]->activeSelf());
  // The decks are stages of the bridge: the last replaces the first instead of joining it.
  EXPECT_FALSE(stop->decks[0]->activeSelf());
  stop->Shoot(*car, {5.0f, 5.0f});
  EXPECT_EQ(Count("web_shot"), 3) << "mended: no more shots";
}

}  // namespace
}  // namespace missions::spider
