// The level's pieces that decide how a stop feels: the autopilot's drive towards a stop, the
// follow camera's zoom and framing, the quest's timing and the control manager handed the car
// once per car.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "road/autopilot.h"
#include "road/camera_controller.h"
#include "road/quest_canvas.h"
#include "road/road_action_trigger.h"
#include "road/road_level_handler.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

namespace road {
namespace {

using platform::GameObject;
using platform::World;

TEST(LevelAutopilot, InputTowardsAStop) {
  Autopilot a;  // defaults: stopDistance 5, fullDistance 15, stopingSpeed 10
  struct Case {
    float distance, speed, input;
    const char* what;
  } cases[] = {
      {-30.0f, 0.0f, 1.0f, "far left: full drive right"},
      {-30.0f, 25.0f, 1.0f, "far left and fast: still full drive"},
      {-10.0f, 12.0f, -1.0f, "near and fast: drive away, which brakes"},
      {-10.0f, 8.0f, 1.0f, "near and slow: creep on"},
      {8.0f, 3.0f, -1.0f, "overshot slowly: back to the left"},
      {8.0f, 14.0f, 1.0f, "overshot fast: brakes by driving on"},
      {30.0f, 0.0f, -1.0f, "far right: full drive left"},
      {-3.0f, 20.0f, 0.0f, "arrived: no drive"},
      {5.0f, 0.0f, 0.0f, "on the edge of arrival"},
      {-5.01f, 0.0f, 1.0f, "just outside"},
  };
  for (const Case& c : cases) EXPECT_EQ(a.InputFor(c.distance, c.speed), c.input) << c.what;
}

// A stop of a mission, as plain as can be: it reports its stop and gives the car back.
class PlainStop : public RoadActionTrigger {
 public:
  void StartActionSequence() override { ReportStopStarted(); }
  void EndActionSequence() override {
    ReportStopEnded();
    if (ControllManager) ControllManager->ActivatePlayerControll();
    DisableTriggers();
  }
  void OnAutopilotEnter(vehicles::CarModel*) override { DriveTo(transform().position().xy()); }
  void OnAutopilotExit(vehicles::CarModel*) override {
    if (ControllManager) ControllManager->ActivatePlayerControll();
  }
};

TEST(LevelStops, HandOverToTheAutopilotAndBack) {
  World w;
  w.MakeCurrent();
  GameObject* mgo = w.CreateGameObject("Manager");
  auto* m = mgo->AddComponent<vehicles::CarControlManager>();
  auto* pilot = mgo->AddComponent<Autopilot>();
  pilot->SetEnabled(false);
  m->pilot = pilot;
  GameObject* body = w.CreateGameObject("Body");
  auto* model = body->AddComponent<vehicles::CarModel>();
  body->AddComponent<vehicles::Vehicle>();
  auto* carCollider = body->AddComponent<platform::BoxCollider2D>(platform::Vector2{2, 1});
  m->Initialize(model);
  EXPECT_EQ(pilot->Car.Get(), model);

  GameObject* sgo = w.CreateGameObject("Stop");
  sgo->transform().SetPosition({40, 0, 0});
  auto* stop = sgo->AddComponent<PlainStop>();
  stop->ControllManager = m;
  GameObject* vgo = w.CreateGameObject("Volume");
  auto* volume = vgo->AddComponent<AutopilotVolume>();
  volume->trigger = stop;

  volume->OnTriggerEnter2D(carCollider);
  EXPECT_TRUE(pilot->enabled());
  EXPECT_FLOAT_EQ(pilot->destination.x, 40.0f);
  volume->OnTriggerExit2D(carCollider);  // driven back out before the action began
  EXPECT_FALSE(pilot->enabled());
  volume->OnTriggerEnter2D(carCollider);
  stop->StartActionSequence();
  stop->EndActionSequence();
  EXPECT_FALSE(pilot->enabled());
  EXPECT_FALSE(stop->IsActive);
  EXPECT_EQ(stop->StopIndex(), 0);

  // A collider without a car model is not the player's car.
  GameObject* rock = w.CreateGameObject("Rock");
  auto* rockCollider = rock->AddComponent<platform::BoxCollider2D>(platform::Vector2{1, 1});
  pilot->SetEnabled(false);
  volume->OnTriggerEnter2D(rockCollider);
  EXPECT_FALSE(pilot->enabled());

  // The redirector draws the car to itself, then on to its redirection point.
  GameObject* rgo = w.CreateGameObject("Redirector");
  rgo->transform().SetPosition({60, 0, 0});
  auto* redirector = rgo->AddComponent<AutopilotRedirector>();
  redirector->ControllManager = m;
  GameObject* target = w.CreateGameObject("There");
  target->transform().SetPosition({75, 3, 0});
  redirector->redirection = target;
  redirector->OnAutopilotEnter(model);
  EXPECT_FLOAT_EQ(pilot->destination.x, 60.0f);
  redirector->OnTriggerEnter2D(carCollider);
  EXPECT_TRUE(pilot->enabled());
  EXPECT_FLOAT_EQ(pilot->destination.x, 75.0f);
  EXPECT_FLOAT_EQ(pilot->destination.y, 3.0f);
}

TEST(LevelAutopilot, NonWheelModelIsNotDriven) {
  World w;
  w.MakeCurrent();
  GameObject* go = w.CreateGameObject("Pilot");
  auto* a = go->AddComponent<Autopilot>();
  GameObject* base = w.CreateGameObject("NotACar");
  // A base model that is no CarModel: the autopilot keeps what it had, and drives nothing.
  class Plain : public vehicles::BaseCarModel {};
  a->Initialize(base->AddComponent<Plain>());
  EXPECT_FALSE(a->Car);
  a->MoveToDestination();  // does nothing, must not crash
  EXPECT_EQ(a->DistanceToDestination(), 0.0f);
}

TEST(LevelCamera, ZoomTargets) {
  CameraController c;
  EXPECT_FLOAT_EQ(c.ZoomTarget(35.0f), 17.5f);
  EXPECT_FLOAT_EQ(c.ZoomTarget(0.0f), 15.0f);
  EXPECT_FLOAT_EQ(c.ZoomTarget(10.0f), 15.0f);
  EXPECT_FLOAT_EQ(c.ZoomTarget(60.0f), 20.0f);
  EXPECT_FLOAT_EQ(c.ZoomTarget(500.0f), 20.0f);
  c.maxZoomSpeed = 0.0f;  // a broken tuning gives a finite target
  EXPECT_TRUE(std::isfinite(c.ZoomTarget(35.0f)));
}

TEST(LevelCamera, FramingStaysOnScreen) {
  struct Case {
    float height, maxHeight, y;
  } cases[] = {
      {0.0f, 20.0f, 0.3f},   // on the road
      {20.0f, 20.0f, 0.8f},  // at the top of its range
      {40.0f, 20.0f, 0.8f},  // above it: clamped
      {-5.0f, 20.0f, 0.3f},  // below the road: clamped
      {3.0f, 0.0f, 0.3f},    // no range: framed as on the road
      {3.0f, -4.0f, 0.3f},
  };
  for (const Case& c : cases) {
    float y = CameraController::FramingY(c.height, c.maxHeight);
    EXPECT_NEAR(y, c.y, 1e-5f) << c.height << " of " << c.maxHeight;
  }
}

TEST(LevelQuest, IntervalsShorterThanTexts) {
  QuestCanvas q;
  q.questText = {"a", "b", "c"};
  q.textIntervals = {1.0f};
  EXPECT_EQ(q.IntervalAt(0), 1.0f);
  EXPECT_EQ(q.IntervalAt(1), 0.0f);
  EXPECT_EQ(q.IntervalAt(2), 0.0f);
}

TEST(LevelQuest, EndsAfterDelayAndIntervals) {
  World w;
  w.MakeCurrent();
  GameObject* go = w.CreateGameObject("Quest");
  go->SetActive(false);
  auto* q = go->AddComponent<QuestCanvas>();
  q->questText = {"one", "two", "three"};
  q->textIntervals = {1.0f, 2.0f, 3.0f};
  int ran = 0;
  q->QuestStartAction = [&ran] { ++ran; };
  go->SetActive(true);
  double endedAt = -1.0;
  for (int i = 0; i < 60 * 10 && endedAt < 0; ++i) {
    w.Frame(1.0f / 60.0f);
    if (!go->activeSelf()) endedAt = w.time().time;
  }
  EXPECT_NEAR(endedAt, 8.0, 0.05);
  for (int i = 0; i < 60; ++i) w.Frame(1.0f / 60.0f);
  EXPECT_EQ(ran, 1);
}

TEST(LevelHandler, ControlsInitialisedOncePerCar) {
  World w;
  w.MakeCurrent();
  GameObject* go = w.CreateGameObject("Handler");
  auto* h = go->AddComponent<RoadLevelHandler>();
  auto* m = w.CreateGameObject("Manager")->AddComponent<vehicles::CarControlManager>();
  h->controlManager = m;
  auto* car = w.CreateGameObject("Car")->AddComponent<vehicles::CarModel>();
  h->InitializeControls(car);
  h->InitializeControls(car);  // the spawner and ContinueInitialize both ask
  EXPECT_EQ(h->controlInitializations, 1);
  auto* other = w.CreateGameObject("Car2")->AddComponent<vehicles::CarModel>();
  h->InitializeControls(other);
  EXPECT_EQ(h->controlInitializations, 2);
  h->InitializeControls(nullptr);
  EXPECT_EQ(h->controlInitializations, 2);
}

}  // namespace
}  // namespace road
