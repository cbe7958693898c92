// The child's controls: pedal mapping, the press that lifts or the tap that jumps, the bike's tilt
// buttons, and the manager's switch between the child and the autopilot.
#include <cmath>

#include "platform/render/render_device.h"
#include "road/autopilot.h"
#include "shell/press_button.h"
#include "vehicles/bike.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles_fixture.h"

namespace vehicles::testing {
namespace {

// The power is full from 0.7 of the half width outwards, and squared below that: at 0.35 it is
// (0.35 / 0.7) squared = 0.25, with the sign of the side. The screen's edges still count, while
// points beyond them give 0. TouchDirection is linear instead: (250 - 500) / 500 = -0.5.
TEST(PedalPower, SignedSquareOfTheDistanceFromTheMiddle) {
  const float w = 1000.0f;
  struct Case {
    float x, power;
  } cases[] = {{500.0f, 0.0f},
               {500.0f + 0.35f * 500.0f, 0.25f},
               {500.0f - 0.35f * 500.0f, -0.25f},
               {500.0f + 0.7f * 500.0f, 1.0f},
               {1000.0f, 1.0f},
               {0.0f, -1.0f},
               {1100.0f, 0.0f},
               {-100.0f, 0.0f}};
  for (const Case& c : cases) {
    EXPECT_NEAR(CarController::PedalPower(c.x, w), c.power, 1e-4f) << c.x;
  }
  EXPECT_EQ(CarController::PedalPower(300.0f, 0.0f), 0.0f) << "no screen, no power";
  EXPECT_FLOAT_EQ(CarController::TouchDirection(250.0f, w), -0.5f);
}

class ControllerTest : public VehiclesTest {
 protected:
  // The road has to exist before the car can settle on it, and the controller gets the car and a
  // main camera before the first frames run.
  void SetUp() override {
    VehiclesTest::SetUp();
    Road();
    // A long car, so that a finger can travel along it without leaving it.
    car = Car({0.0f, 0.55f}, 2, 16.0f);
    cam = MainCamera({0.0f, 0.0f}, 10.0f);
    GameObject* go = world->CreateGameObject("Zone");
    controller = go->AddComponent<CarController>();
    controller->Initialize(car);
    Frames(20);
  }
  // Builds a touch over a point of the world. The position is worked out through the camera at the
  // time of the call, so make the event just before it is used if the car or camera may have
  // moved.
  platform::PointerEventData At(Vector2 world, int id = 0) {
    platform::PointerEventData e;
    e.pointerId = id;
    e.position = cam->WorldToScreenPoint({world.x, world.y, 0.0f}).xy();
    return e;
  }
  // Builds a pedal touch at a fraction fx of the screen's width. The fixed low y keeps it off the
  // car, so the press drives instead of lifting.
  platform::PointerEventData AtScreen(float fx, int id = 0) {
    platform::PointerEventData e;
    e.pointerId = id;
    e.position = {fx * static_cast<float>(platform::Screen::width()), 5.0f};
    return e;
  }
  // A point above the middle of the car where it is now, moved along it by dx. With a car 16 long,
  // shifts of 3 either way stay on it.
  Vector2 OnCar(float dx = 0.0f) const { return car->body->position() + Vector2{dx, 0.8f}; }

  CarModel* car = nullptr;
  platform::Camera* cam = nullptr;
  CarController* controller = nullptr;
};

TEST_F(ControllerTest, PressDrivesWithThePedalAndChoosesTheDirectionWhileSlow) {
  // 0.85 lies (0.85 - 0.5) / 0.5 = 0.7 of the way out from the middle, just where the pedal
  // reaches full power.
  auto e = AtScreen(0.85f);
  controller->OnPointerDown(e);
  EXPECT_GT(car->InitialDirection, 0.0f);
  EXPECT_FALSE(car->Levitate);
  Frames(3);
  EXPECT_FLOAT_EQ(controller->inputH, 1.0f);
  EXPECT_TRUE(controller->InputDetected);
  EXPECT_FLOAT_EQ(car->power, 1.0f);
}

TEST_F(ControllerTest, APressAtSpeedKeepsTheDirectionAndTheOppositeHalfBrakes) {
  car->InitialDirection = 0.8f;
  car->body->SetVelocity({5.0f, 0.0f});
  auto e = AtScreen(0.1f);
  controller->OnPointerDown(e);
  EXPECT_FLOAT_EQ(car->InitialDirection, 0.8f);
  // Update turns the finger into inputH and FixedUpdate hands it to the car, so the order matters.
  // Calling them by hand leaves out the physics step, which would change the speed set above.
  controller->Update();
  controller->FixedUpdate();
  EXPECT_TRUE(Wheel(car, 0)->freezeRotation()) << "left half brakes while moving right";
  // Releasing anywhere sets the direction from the release point, even at speed.
  auto up = AtScreen(0.25f);
  controller->OnPointerUp(up);
  // The release at a quarter of the width gives (0.25 - 0.5) / 0.5 = -0.5, replacing the 0.8 that
  // the press had left alone.
  EXPECT_FLOAT_EQ(car->InitialDirection, -0.5f);
  EXPECT_EQ(controller->inputH, 0.0f);
}

TEST_F(ControllerTest, TapOnTheCarJumpsWhenTheFingerTravelsLessThanFive) {
  struct Case {
    float travel;
    bool jumps;
  } cases[] = {{0.0f, true}, {4.9f, true}, {5.0f, false}, {6.0f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.travel);
    // Back on the road, cooled down and settled.
    for (int i = 0; i < 600 && !(car->Grounded && std::fabs(car->body->velocity().y) < 0.05f); ++i) Frames(1);
    Frames(30);
    ASSERT_TRUE(car->Grounded);
    auto down = At(OnCar(-3.0f));
    controller->OnPointerDown(down);
    EXPECT_TRUE(car->Levitate) << "a touch on the car lifts it";
    controller->Update();  // the per-frame sample stays at the press point
    float vy = car->body->velocity().y;
    auto up = At(OnCar(-3.0f + c.travel));
    controller->OnPointerUp(up);
    EXPECT_FALSE(car->Levitate);
    // A jump gives 15 upwards. Asking for 10 more than the speed just before the release tells it
    // from any rise the lift has caused.
    EXPECT_EQ(car->body->velocity().y > vy + 10.0f, c.jumps);
    if (c.jumps) {
      EXPECT_EQ(car->InitialDirection, 0.0f);
    }
  }
}

TEST_F(ControllerTest, ATouchOffTheCarNeverJumps) {
  auto down = At(OnCar() + Vector2{0.0f, 6.0f});
  controller->OnPointerDown(down);
  EXPECT_FALSE(car->Levitate);
  // The finger has not travelled at all, so the distance rule alone would allow a jump; what
  // prevents it is that the press did not begin on the car.
  auto up = At(OnCar() + Vector2{0.0f, 6.0f});
  controller->OnPointerUp(up);
  EXPECT_LT(car->body->velocity().y, 1.0f);
}

TEST_F(ControllerTest, WhileLiftedTheCarFollowsTheFingerInsteadOfDriving) {
  auto down = At(OnCar());
  controller->OnPointerDown(down);
  ASSERT_TRUE(car->Levitate);
  Vector2 target = car->body->position() + Vector2{3.0f, 5.0f};
  auto drag = At(target);
  controller->OnDrag(drag);
  // The wheels are locked first, so that finding them free afterwards proves that the lift
  // released them.
  car->Brake();
  // One drag event is enough: the controller keeps steering towards the last finger position on
  // each step.
  Frames(100);
  EXPECT_FALSE(Wheel(car, 0)->freezeRotation()) << "the wheels turn freely in the air";
  EXPECT_EQ(car->power, 0.0f) << "no drive while lifted";
  EXPECT_LT(Vector2::Distance(car->body->position(), target), 1.0f);
  auto up = At(target);
  controller->OnPointerUp(up);
  EXPECT_FALSE(car->Levitate);
}

TEST_F(ControllerTest, ASecondFingerIsIgnoredUntilTheFirstLifts) {
  auto first = AtScreen(0.9f, 1);
  controller->OnPointerDown(first);
  // The second finger is on the other half, where it would give -1. An inputH still at 1 shows
  // that its press, drag and release were all passed over by pointer id.
  auto second = AtScreen(0.1f, 2);
  controller->OnPointerDown(second);
  controller->OnDrag(second);
  controller->OnPointerUp(second);
  EXPECT_TRUE(controller->PressDetected);
  controller->Update();
  EXPECT_FLOAT_EQ(controller->inputH, 1.0f);
  controller->OnPointerUp(first);
  EXPECT_FALSE(controller->PressDetected);
}

TEST_F(ControllerTest, APressEndsEvenWhileTheControllerIsInactive) {
  auto down = AtScreen(0.9f);
  controller->OnPointerDown(down);
  controller->Deactivate();
  EXPECT_EQ(controller->inputH, 0.0f);
  // The release must be taken even when inactive. Otherwise PressDetected would stay set, and the
  // press would seem to be held when control comes back.
  controller->OnPointerUp(down);
  EXPECT_FALSE(controller->PressDetected);
  auto again = AtScreen(0.9f);
  controller->OnPointerDown(again);
  EXPECT_FALSE(controller->PressDetected) << "an inactive controller takes no new press";
}

TEST_F(ControllerTest, FirstInputShowsOnceAndHidesTheHint) {
  GameObject* hint = world->CreateGameObject("Hint");
  controller->tuttorial = hint;
  int calls = 0;
  controller->onInputDetected = [&] { ++calls; };
  auto down = AtScreen(0.9f);
  controller->OnPointerDown(down);
  Frames(3);
  // The press is held over several frames, yet the callback runs for the first input only.
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(hint->activeSelf());
  controller->EnableControlComponents();
  EXPECT_FALSE(hint->activeSelf()) << "the hint does not come back after the first input";
}

TEST_F(ControllerTest, TheHintComesBackAfterALongIdleUntilTheNextPress) {
  GameObject* hint = world->CreateGameObject("Hint");
  controller->tuttorial = hint;
  controller->idleHintDelay = 2.0f;
  auto down = AtScreen(0.9f);
  controller->OnPointerDown(down);
  Frames(3);
  controller->OnPointerUp(down);
  ASSERT_FALSE(hint->activeSelf());
  Frames(60);  // about a second
  EXPECT_FALSE(hint->activeSelf()) << "a short pause shows nothing";
  // Together with the pause before, this is 140 frames, a little over the delay of 2 seconds.
  Frames(80);
  EXPECT_TRUE(hint->activeSelf()) << "a long idle shows the hint again";
  controller->OnPointerDown(down);
  Frames(2);
  EXPECT_FALSE(hint->activeSelf()) << "the next press hides it";
  controller->OnPointerUp(down);
  controller->Deactivate();
  controller->DisableControlComponents();
  // Longer than the idle delay, so a clock still running here would bring the hint up.
  Frames(200);
  EXPECT_FALSE(hint->activeSelf()) << "while the car is not the child's, idling shows nothing";
  controller->Active = true;
  controller->EnableControlComponents();
  // Half the delay. Had the 200 frames before been counted, the hint would show at once.
  Frames(60);
  EXPECT_FALSE(hint->activeSelf()) << "the idle counts afresh when the car comes back";
}

// --- the manager ------------------------------------------------------------------------------

class ManagerTest : public ControllerTest {
 protected:
  // The pilot and the controller are set before Initialize. The last call gives the car to the
  // child, the state from which the tests start.
  void SetUp() override {
    ControllerTest::SetUp();
    GameObject* go = world->CreateGameObject("Manager");
    manager = go->AddComponent<CarControlManager>();
    pilot = go->AddComponent<road::Autopilot>();
    manager->pilot = pilot;
    manager->controller = controller;
    manager->Initialize(car);
    manager->ActivatePlayerControll();
  }
  CarControlManager* manager = nullptr;
  road::Autopilot* pilot = nullptr;
};

TEST_F(ManagerTest, SwitchesBetweenTheChildAndTheAutopilot) {
  EXPECT_EQ(pilot->Car.Get(), car);
  EXPECT_TRUE(controller->Active);
  EXPECT_FALSE(pilot->enabled());
  // The switch is made in the middle of a press, the hard case: the lift and the input have to end
  // although no release event has come.
  auto down = At(OnCar());
  controller->OnPointerDown(down);
  ASSERT_TRUE(car->Levitate);
  manager->ActivateAutopilot({40.0f, 2.0f});
  EXPECT_FALSE(controller->Active);
  EXPECT_EQ(controller->inputH, 0.0f);
  EXPECT_FALSE(car->Levitate) << "a car held by the finger drops";
  EXPECT_TRUE(pilot->enabled());
  EXPECT_EQ(pilot->destination, (Vector2{40.0f, 2.0f}));
  manager->ActivatePlayerControll();
  EXPECT_TRUE(controller->Active);
  EXPECT_FALSE(pilot->enabled());
}

TEST_F(ManagerTest, TheAutopilotDrivesToItsStopAndHoldsThere) {
  manager->ActivateAutopilot({30.0f, 0.0f});
  Frames(400);
  // The pilot brakes to a stop near the point instead of hitting it exactly, so the place has a
  // wide margin while the speed must be almost nothing.
  EXPECT_NEAR(car->body->position().x, 30.0f, 5.0f);
  EXPECT_LT(car->Speed(), 1.0f);
}

TEST_F(ManagerTest, WorksWithoutAnAutopilot) {
  // The pilot is optional. The child's control still has to be switched off and on when there is
  // nobody to hand the car to.
  manager->pilot = nullptr;
  manager->ActivateAutopilot({10.0f, 0.0f});
  EXPECT_FALSE(controller->Active);
  manager->ActivatePlayerControll();
  EXPECT_TRUE(controller->Active);
}

// --- the bikes --------------------------------------------------------------------------------

class BikeTest : public VehiclesTest {
 protected:
  void SetUp() override {
    VehiclesTest::SetUp();
    Road();
    car = Car();
    GameObject* ui = world->CreateGameObject("Buttons");
    left = world->CreateGameObject("Left", &ui->transform())->AddComponent<shell::PressButton>();
    right = world->CreateGameObject("Right", &ui->transform())->AddComponent<shell::PressButton>();
    Frames(20);
  }
  // Makes a controller of type T. The bike and both buttons are in place before Initialize, so a
  // test can press a button straight afterwards with no binding of its own. Passing false leaves
  // the car without a Bike.
  template <typename T>
  T* Controller(bool withBike) {
    if (withBike) car->gameObject().AddComponent<Bike>();
    auto* c = world->CreateGameObject("BikeZone")->AddComponent<T>();
    c->leftButton = left;
    c->rightButton = right;
    c->Initialize(car);
    return c;
  }
  CarModel* car = nullptr;
  shell::PressButton* left = nullptr;
  shell::PressButton* right = nullptr;
};

TEST_F(BikeTest, RidesOnlyAfterTheFirstTouch) {
  auto* c = Controller<BikeController>(true);
  car->power = 0.5f;
  // Before the first touch the controller does more than wait: it sets the power to 0 over the 0.5
  // given here. After the click it holds full power.
  c->FixedUpdate();
  EXPECT_EQ(car->power, 0.0f);
  platform::PointerEventData e;
  c->OnPointerClick(e);
  c->FixedUpdate();
  EXPECT_EQ(car->power, 1.0f);
}

TEST_F(BikeTest, TiltBuildsUpEverSlowerAndTheOtherSideResetsIt) {
  auto* c = Controller<BikeController>(true);
  // The first step has nothing to be compared with, so the previous one starts out huge.
  float previous = 0.0f, previousStep = 1e9f;
  for (int i = 0; i < 20; ++i) {
    c->LeftPress();
    float step = c->currentRotationPower - previous;
    EXPECT_GT(step, 0.0f);
    EXPECT_LT(step, previousStep);
    previousStep = step;
    previous = c->currentRotationPower;
  }
  EXPECT_LT(c->currentRotationPower, 80.0f);
  EXPECT_TRUE(c->InputDetected);
  c->RightPress();
  EXPECT_LT(c->currentRotationPower, 0.0f);
  // One step covers at most 80 x 0.02 = 1.6. Without the reset the value would still be positive,
  // coming down from the left side's build-up.
  EXPECT_GT(c->currentRotationPower, -80.0f * 0.02f - 1e-4f) << "reset to 0, then one step towards -80";
}

TEST_F(BikeTest, ButtonsAreBoundAndShownAndHidden) {
  auto* c = Controller<BikeControllerSimplified>(true);
  car->body->SetAngularVelocity(0.0f);
  left->OnPress();
  EXPECT_GT(car->body->angularVelocity(), 0.0f);
  c->DisableControlComponents();
  EXPECT_FALSE(left->gameObject().activeSelf());
  c->EnableControlComponents();
  EXPECT_TRUE(right->gameObject().activeSelf());
}

TEST_F(BikeTest, BothBikeControllersDoNothingWithoutTheirBike) {
  auto* a = Controller<BikeController>(false);
  auto* b = Controller<BikeControllerSimplified>(false);
  // The first touch is marked as done, so the missing bike is the one thing that can hold the
  // controllers back. With a bike the power would become 1 instead of staying at 0.5.
  a->InputDetected = b->InputDetected = true;
  car->power = 0.5f;
  a->FixedUpdate();
  b->FixedUpdate();
  EXPECT_EQ(car->power, 0.5f);
}

TEST_F(BikeTest, AngularVelocityIsClamped) {
  auto* c = Controller<BikeController>(true);
  car->body->SetAngularVelocity(2000.0f);
  c->LimitAngularVelocity();
  // The limit is 720 degrees a second, two full turns.
  EXPECT_FLOAT_EQ(car->body->angularVelocity(), 720.0f);
}

}  // namespace
}  // namespace vehicles::testing
