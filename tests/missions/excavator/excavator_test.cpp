// The excavator: the arm turns towards the finger within its range, the drive brings the bucket
// under the finger both ways within the stop's limits; an empty bucket in the pile fills, a full
// one let go over the truck's bed loads it and anywhere else spills back; the bed full ends it.
#include <gtest/gtest.h>

#include <memory>

#include "missions/excavator/excavator.h"
#include "missions/excavator/excavator_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"

namespace missions::excavator {
namespace {

using platform::Vector2;

int Count(const char* name) {
  int n = 0;
  for (auto& e : platform::Report::Events()) n += e.name == name ? 1 : 0;
  return n;
}

TEST(ArmAngleTowards, PointsTheTipAtTheFingerWithinTheArmsRange) {
  const Vector2 tip{2.0f, 0.0f};
  EXPECT_NEAR(ArmAngleTowards({3.0f, 0.0f}, tip, -30, 40), 0.0f, 1e-4f) << "straight ahead";
  EXPECT_NEAR(ArmAngleTowards({1.0f, 1.0f}, tip, -30, 60), 45.0f, 1e-3f);
  EXPECT_NEAR(ArmAngleTowards({1.0f, 1.0f}, tip, -30, 40), 40.0f, 1e-4f) << "held at the top of the range";
  EXPECT_NEAR(ArmAngleTowards({1.0f, -5.0f}, tip, -30, 40), -30.0f, 1e-4f) << "held at the bottom";
  EXPECT_NEAR(ArmAngleTowards({2.0f, 0.0f}, {2.0f, 2.0f}, -90, 90), -45.0f, 1e-3f) << "a bent arm's own angle";
  EXPECT_NEAR(ArmAngleTowards({0.0f, 0.0f}, tip, -30, 40), 0.0f, 1e-4f) << "the finger on the pivot: at rest";
}

TEST(DriveTowards, EasesBothWaysAndKeepsInsideTheLimits) {
  EXPECT_FLOAT_EQ(DriveTowards(0.0f, 10.0f, -20.0f, 20.0f, 0.5f), 0.5f);
  EXPECT_FLOAT_EQ(DriveTowards(0.0f, -10.0f, -20.0f, 20.0f, 0.5f), -0.5f) << "backwards to the pile";
  EXPECT_NEAR(DriveTowards(0.0f, 1.0f, -20.0f, 20.0f, 0.5f), 0.2f, 1e-5f) << "eased near the target";
  EXPECT_EQ(DriveTowards(0.0f, 0.1f, -20.0f, 20.0f, 0.5f), 0.0f) << "there";
  EXPECT_EQ(DriveTowards(4.0f, 10.0f, -20.0f, 4.0f, 0.5f), 0.0f) << "at the truck: no further";
  EXPECT_EQ(DriveTowards(-3.0f, -10.0f, -3.0f, 4.0f, 0.5f), 0.0f) << "at the back limit: no further";
}

class ExcavatorStopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world = std::make_unique<platform::World>();
    world->MakeCurrent();
    platform::Report::Clear();
    // An excavator standing at the origin with its arm and bucket (no physics, no pictures).
    platform::GameObject* body = world->CreateGameObject("Body");
    digger = body->AddComponent<Excavator>();
    platform::GameObject* arm = world->CreateGameObject("arm", &body->transform());
    arm->transform().SetLocalPosition({0.95f, 1.1f, 0.0f});
    digger->arm = arm;
    digger->bucket = world->CreateGameObject("bucket", &body->transform());
    digger->bucketEarth = world->CreateGameObject("Earth", &digger->bucket->transform());
    digger->bucketEarth->SetActive(false);
    stop = world->CreateGameObject("Stop")->AddComponent<ExcavatorStop>();
    stop->pile = world->CreateGameObject("Pile");
    stop->pile->transform().SetPosition({2.8f, -0.5f, 0.0f});
    stop->truck = world->CreateGameObject("Truck");
    stop->truck->transform().SetPosition({6.0f, -0.5f, 0.0f});
    stop->truckLoad = world->CreateGameObject("Load", &stop->truck->transform());
    stop->loads = 2;
    stop->OpenTask();
  }
  void TearDown() override { world.reset(); }
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) world->Frame(1.0f / 60.0f);
  }
  // The bucket moved so its hinge is at a world point (the tip follows the arm's pivot).
  void BucketAt(float angle) { digger->SetArmAngle(angle); }
  std::unique_ptr<platform::World> world;
  Excavator* digger = nullptr;
  ExcavatorStop* stop = nullptr;
};

TEST_F(ExcavatorStopTest, DugIntoThePileTheBucketFillsOnceAndTheBedTakesIt) {
  BucketAt(30.0f);
  stop->Work(*digger);
  EXPECT_FALSE(digger->Full()) << "high over the pile: nothing dug";
  BucketAt(-30.0f);
  ASSERT_LT(digger->Mouth().y, -0.5f + 1.0f) << "the arm's lowest reach is in the pile";
  stop->Work(*digger);
  EXPECT_TRUE(digger->Full());
  EXPECT_TRUE(digger->bucketEarth->activeSelf());
  stop->Work(*digger);
  EXPECT_EQ(Count("earth_dug"), 1) << "a full bucket digs no more";
  // Over the bed (the truck brought under the tip, as the excavator rolling up would): let go.
  stop->truck->transform().SetPosition(
      {digger->Tip().x - stop->bedLocal.x, digger->Tip().y - stop->bedLocal.y - 0.2f, 0});
  ASSERT_TRUE(stop->OverBed(digger->Tip()));
  stop->LetGo(*digger);
  EXPECT_FALSE(digger->Full());
  EXPECT_EQ(stop->Loaded(), 1);
  EXPECT_EQ(Count("earth_loaded"), 1);
  EXPECT_TRUE(stop->truckLoad->activeSelf()) << "the earth shows in the bed";
  stop->LetGo(*digger);
  EXPECT_EQ(stop->Loaded(), 1) << "letting go of an empty bucket loads nothing";
}

TEST_F(ExcavatorStopTest, EarthLetGoBesideTheTruckSpillsBackAndTheBedFullEndsIt) {
  BucketAt(-30.0f);
  stop->Work(*digger);
  ASSERT_TRUE(digger->Full());
  ASSERT_FALSE(stop->OverBed(digger->Tip()));
  stop->LetGo(*digger);
  EXPECT_EQ(Count("earth_spilled"), 1);
  EXPECT_FALSE(digger->Full());
  EXPECT_EQ(stop->Loaded(), 0);
  Run(0.5f);
  for (int load = 0; load < 2; ++load) {
    BucketAt(-30.0f);
    stop->truck->transform().SetPosition({6.0f, -0.5f, 0.0f});
    stop->Work(*digger);
    ASSERT_TRUE(digger->Full()) << "the spilled earth is back in the pile to dig again";
    stop->truck->transform().SetPosition(
        {digger->Tip().x - stop->bedLocal.x, digger->Tip().y - stop->bedLocal.y - 0.2f, 0});
    stop->LetGo(*digger);
  }
  EXPECT_TRUE(stop->Full());
  stop->truck->transform().SetPosition({6.0f, -0.5f, 0.0f});
  BucketAt(-30.0f);
  stop->Work(*digger);
  EXPECT_FALSE(digger->Full()) << "the pile is dug out once the bed is full";
}

}  // namespace
}  // namespace missions::excavator
