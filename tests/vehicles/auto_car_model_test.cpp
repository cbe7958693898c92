// The automatic car on a flat road built by hand: lanes and hops, braking to a point, the road
// scan, and the blinker.
#include "vehicles/auto_car_model.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "vehicles/car_blinker.h"
#include "vehicles_fixture.h"

namespace vehicles::testing {
namespace {

class AutoCarTest : public VehiclesTest {
 protected:
  void SetUp() override {
    VehiclesTest::SetUp();
    Road();
    world->Construct([&] {
      GameObject* go = world->CreateGameObject("AutoCar");
      go->transform().SetPosition({0.0f, 0.5f, 0.0f});
      auto* rb = go->AddComponent<platform::Rigidbody2D>();
      rb->SetBodyType(platform::RigidbodyType2D::Kinematic);
      car = go->AddComponent<AutoCarModel>();
      car->body = rb;
      car->offset = 0.5f;
    });
  }
  float X() const { return car->transform().position().x; }
  AutoCarModel* car = nullptr;
};

TEST_F(AutoCarTest, LanesToggleAndAHopRefusesAnotherButLeavesNoBlock) {
  car->LineDown();  // from lane 0 LineDown goes up
  EXPECT_EQ(car->RoadLine(), 1);
  EXPECT_TRUE(car->Hopping());
  car->LineDown();  // refused: a hop is under way
  EXPECT_EQ(car->RoadLine(), 1);
  car->OnFirstLine();  // not refused: the running hop is replaced
  EXPECT_EQ(car->RoadLine(), 0);
  Frames(60);
  EXPECT_FALSE(car->Hopping());
  EXPECT_FALSE(car->ControlIsBlocked) << "overlapping hops leave lane changes free";
  EXPECT_NEAR(car->CurrentLineOffset(), 0.0f, 1e-4f);
  car->LineDown();
  EXPECT_EQ(car->RoadLine(), 1);
  Frames(60);
  EXPECT_NEAR(car->CurrentLineOffset(), 1.2f, 1e-4f);
  EXPECT_NEAR(car->transform().position().y, 0.5f + 1.2f, 0.05f) << "the far lane is 1.2 above the road";
  car->ControlIsBlocked = true;
  car->LineDown();
  EXPECT_EQ(car->RoadLine(), 1) << "a mission's block refuses the change";
}

TEST_F(AutoCarTest, SlowDownStopsAtMinSpeed) {
  car->AutoAcceleration = false;
  car->SetCurrentSpeed(22.0f);
  car->SlowDown(5.0f);
  EXPECT_FLOAT_EQ(car->CurrentSpeed(), 17.0f);
  car->SetCurrentSpeed(20.0f);
  car->SlowDown(5.0f);
  EXPECT_FLOAT_EQ(car->CurrentSpeed(), 20.0f);
}

TEST_F(AutoCarTest, StopBrakesToThePointAndCallsBackOnceWhereverThePointIs) {
  car->AutoAcceleration = false;
  car->SetCurrentSpeed(40.0f);
  Frames(1);
  int calls = 0;
  float start = X();
  car->Stop(start + 40.0f, [&] { ++calls; });
  Frames(150);
  EXPECT_EQ(calls, 1);
  EXPECT_FLOAT_EQ(car->CurrentSpeed(), 0.0f);
  EXPECT_NEAR(X(), start + 40.0f, 1.5f);
  // At the car and behind it: standing at once, called back at once (no division by zero, no
  // speeding up towards a point behind).
  for (float d : {0.0f, -10.0f}) {
    car->SetCurrentSpeed(30.0f);
    int before = calls;
    car->Stop(X() + d, [&] { ++calls; });
    EXPECT_EQ(calls, before + 1) << "distance " << d;
    EXPECT_FLOAT_EQ(car->CurrentSpeed(), 0.0f);
  }
}

TEST_F(AutoCarTest, WithoutRoadUnderItTheCarKeepsItsLastHeightNotTheOrigin) {
  car->AutoAcceleration = false;
  car->SetCurrentSpeed(20.0f);
  Frames(10);
  ASSERT_TRUE(car->HasWaypoint());
  float y = car->transform().position().y;
  // Far past the road's end (the hand-built road is finite).
  car->transform().SetPosition({5000.0f, y, 0.0f});
  car->body->SetPosition({5000.0f, y});
  Frames(10);
  EXPECT_GT(X(), 5000.0f) << "it drives on, forwards";
  EXPECT_NEAR(car->transform().position().y, y, 0.05f);
}

TEST_F(AutoCarTest, BlinkerPutsEveryDrawableBackAsItWas) {
  platform::SpriteRenderer *on = nullptr, *off = nullptr;
  CarBlinker* blinker = nullptr;
  world->Construct([&] {
    on = world->CreateGameObject("On", &car->transform())->AddComponent<platform::SpriteRenderer>();
    off = world->CreateGameObject("Off", &car->transform())->AddComponent<platform::SpriteRenderer>();
    blinker = car->gameObject().AddComponent<CarBlinker>();
  });
  off->SetEnabled(false);
  blinker->Initialize();
  blinker->StartBlinking();
  EXPECT_FALSE(on->enabled());
  Frames(60);
  EXPECT_FALSE(blinker->Blinking());
  EXPECT_TRUE(on->enabled());
  EXPECT_FALSE(off->enabled()) << "a drawable off before the blink stays off";
  blinker->blinkCounts = 0;
  blinker->StartBlinking();
  EXPECT_TRUE(on->enabled()) << "no blinks: nothing goes off";
}

}  // namespace
}  // namespace vehicles::testing
