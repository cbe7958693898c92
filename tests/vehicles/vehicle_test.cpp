// The vehicle base: the seat for the chosen driver, the driver's reactions to the car, physics off
// and on, moves of the container, and a dragged driver taken into the seat.
#include <functional>
#include <string>
#include <vector>

#include "characters/character_drag_handler.h"
#include "characters/physics_drag_system.h"
#include "platform/camera/virtual_camera.h"
#include "platform/physics/collider2d.h"
#include "platform/tween/tweener.h"
#include "shell/session_data.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles_fixture.h"

namespace vehicles::testing {
namespace {

// Exercises Vehicle on a car built by the fixture. SetUp leaves that car settled on the road,
// inside a container, with four seats and no driver. React then plants chosen measurements and
// runs one reaction, while FakeDriver records each animation asked for and holds its completion
// callback until Finish runs it, so a test decides when a one-shot ends. The seat depends on the
// character in the session data, so that has to be set before Initialize is called.
class FakeDriver : public VehicleDriver {
 public:
  struct Call {
    std::string name;
    bool loop;
  };
  std::vector<Call> calls;
  // Holds the callback of the latest PlayAnimation only; a newer call overwrites it.
  std::function<void()> pending;
  int physicsOff = 0;
  // -1 means no order has been given yet.
  int order = -1;
  void PlayAnimation(std::string_view name, bool loop, std::function<void()> onComplete) override {
    // The name is copied into a string because a string_view may not outlive the call.
    calls.push_back({std::string(name), loop});
    pending = std::move(onComplete);
  }
  void DeactivatePhysics() override { ++physicsOff; }
  void SetSortingOrder(int o) override { order = o; }
  void Finish() {
    // Taken out and cleared before it runs, because the callback may call PlayAnimation again, as
    // the vehicle does to go back to idle_car. Clearing afterwards would wipe the new callback.
    auto f = std::move(pending);
    pending = nullptr;
    if (f) f();
  }
};

class VehicleTest : public VehiclesTest {
 protected:
  void SetUp() override {
    VehiclesTest::SetUp();
    Road();
    container = world->CreateGameObject("Container");
    car = Car();
    car->transform().SetParent(&container->transform(), true);
    vehicle = car->gameObject().AddComponent<Vehicle>();
    places = car->gameObject().AddComponent<DriverPlaces>();
    // Seats are children of the car, so they travel with it. The order 19 set here is what a
    // seated driver is later expected to receive.
    auto seat = [&](const char* n, float x) {
      GameObject* go = world->CreateGameObject(n, &car->transform());
      go->transform().SetLocalPosition({x, 0.5f, 0.0f});
      auto* p = go->AddComponent<characters::PassengerPoint>();
      p->scaleFactor = 0.8f;
      p->sortingLayer = 19;
      return p;
    };
    places->placeBrom = seat("Brom", 0.1f);
    places->placePellin = seat("Pellin", 0.2f);
    places->placeMother = seat("Mother", 0.3f);
    places->placeOska = seat("Oska", 0.4f);
    // Must be set before Initialize, which picks the seat from these places.
    vehicle->driverPlaces = places;
    vehicle->Initialize();
    // The axles start at 0.55 with wheels of radius 0.5, so the car begins 0.05 above the road; 20
    // frames of 0.02 s give it 0.4 s to settle.
    Frames(20);
  }
  // Assigns the driver directly, without the drop and the flight into the seat. Each call makes a
  // new driver, so its record starts empty.
  FakeDriver* SeatFake() {
    auto* d = world->CreateGameObject("Driver", &container->transform())->AddComponent<FakeDriver>();
    vehicle->Driver = d;
    return d;
  }
  // Runs no frame between setting the values and the reaction, so the reaction works on the
  // numbers given here and not on those of a physics step.
  void React(Vector2 a, Vector2 velocity = {}, float height = 0.5f, bool grounded = true, bool levitate = false) {
    car->SetMeasuredAcceleration(a);
    car->SetMeasuredHeights(height, 0.0f, 0.0f);
    car->Grounded = grounded;
    car->Levitate = levitate;
    car->body->SetVelocity(velocity);
    vehicle->AccelerationReaction();
  }

  // The world made these objects, so the pointers must not be used once TearDown has reset it.
  GameObject* container = nullptr;
  CarModel* car = nullptr;
  Vehicle* vehicle = nullptr;
  DriverPlaces* places = nullptr;
};

TEST_F(VehicleTest, SeatFollowsTheChosenDriverAndNoneForOthers) {
  struct Case {
    shell::CharacterType who;
    const char* seat;
  } cases[] = {{shell::CharacterType::Brom, "Brom"},
               {shell::CharacterType::Pellin, "Pellin"},
               {shell::CharacterType::Mother, "Mother"},
               {shell::CharacterType::Oska, "Oska"},
               {shell::CharacterType::NonPlayable, nullptr}};
  for (const Case& c : cases) {
    shell::SessionData::Character().CharacterType = c.who;
    // Initialize keeps a seat that is already set, so without this each case would still see the
    // seat of the one before.
    vehicle->SetDriverPoint(nullptr);
    vehicle->Initialize();
    characters::PassengerPoint* p = vehicle->DriverPoint();
    if (c.seat) {
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(p->gameObject().name, c.seat);
    } else {
      EXPECT_EQ(p, nullptr);
    }
  }
  // The last case left NonPlayable in the session data and the fixture doesn't reset it.
  // Initialize in a later test's SetUp would read that value.
  shell::SessionData::Character().CharacterType = shell::CharacterType::Brom;
  EXPECT_EQ(vehicle->Model.Get(), car);
  EXPECT_EQ(vehicle->CarControll.Get(), nullptr) << "outside a road level there is no control manager";
  // Initialize has run six times by now, once in SetUp and once per case, so only a lower bound is
  // checked.
  EXPECT_GE(audio.Plays(SoundType::CarStart), 1);
}

TEST_F(VehicleTest, SeatSetByTheDataIsKept) {
  // Oska's seat differs from the one Brom would get, so a fresh lookup would show.
  vehicle->SetDriverPoint(places->placeOska.Get());
  shell::SessionData::Character().CharacterType = shell::CharacterType::Brom;
  vehicle->Initialize();
  EXPECT_EQ(vehicle->DriverPoint(), places->placeOska.Get());
}

TEST_F(VehicleTest, InitializeTakesTheLevelsControlManager) {
  // SetUp has already initialised the vehicle without a manager; the second Initialize has to pick
  // this one up.
  auto* manager = world->CreateGameObject("Manager")->AddComponent<CarControlManager>();
  vehicle->Initialize();
  EXPECT_EQ(vehicle->CarControll.Get(), manager);
}

// Neighbouring rows bracket the limits. Braking at -18.5 starts idle_stop and -17 starts nothing,
// not even the idle loop. Rising at 3 starts idle_up at height 8, but at height 1 only when
// levitating. Falling at -21 counts as a landing only on the ground.
TEST_F(VehicleTest, DriverReactsToTheCar) {
  struct Case {
    const char* what;
    Vector2 a, velocity;
    float height;
    bool grounded, levitate;
    const char* animation;  // null: nothing new is started
  } cases[] = {
      {"calm", {1.0f, 1.0f}, {}, 0.5f, true, false, "idle_car"},
      {"pulling away", {6.0f, 0.0f}, {}, 0.5f, true, false, "idle_start"},
      {"braking hard", {-18.5f, 0.0f}, {}, 0.5f, true, false, "idle_stop"},
      {"braking gently", {-17.0f, 0.0f}, {}, 0.5f, true, false, nullptr},
      {"flying up high", {0.0f, 7.0f}, {0.0f, 3.0f}, 8.0f, false, false, "idle_up"},
      {"lifted low", {0.0f, 7.0f}, {0.0f, 3.0f}, 1.0f, false, true, "idle_up"},
      {"rising low", {0.0f, 7.0f}, {0.0f, 3.0f}, 1.0f, false, false, nullptr},
      {"hard landing", {0.0f, 12.0f}, {0.0f, -21.0f}, 0.5f, true, false, "idle_stop"},
      {"falling in the air", {0.0f, 12.0f}, {0.0f, -21.0f}, 8.0f, false, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakeDriver* d = SeatFake();
    // Both fields carry over from the previous row: an unchanged name would not start its
    // animation again, and a one-shot that was never finished would block this row.
    vehicle->driverStateName.clear();
    vehicle->driverStateComplete = true;
    React(c.a, c.velocity, c.height, c.grounded, c.levitate);
    if (c.animation) {
      ASSERT_EQ(d->calls.size(), 1u);
      EXPECT_EQ(d->calls[0].name, c.animation);
      // Only the idle loops; the others are one-shots whose end lets the next reaction through.
      EXPECT_EQ(d->calls[0].loop, std::string(c.animation) == "idle_car");
    } else {
      EXPECT_TRUE(d->calls.empty());
    }
  }
}

TEST_F(VehicleTest, OneShotBlocksUntilItEndsThenIdles) {
  FakeDriver* d = SeatFake();
  React({6.0f, 0.0f});
  ASSERT_EQ(d->calls.size(), 1u);
  EXPECT_FALSE(vehicle->driverStateComplete);
  // Taken alone, -30 would start idle_stop and the next call idle_car; both are dropped because
  // idle_start has not ended.
  React({-30.0f, 0.0f});
  React({1.0f, 0.0f});
  EXPECT_EQ(d->calls.size(), 1u) << "nothing changes while the one-shot runs";
  // Runs the callback the vehicle passed along with idle_start, which itself asks for idle_car,
  // hence the second call.
  d->Finish();
  ASSERT_EQ(d->calls.size(), 2u);
  EXPECT_EQ(d->calls[1].name, "idle_car");
  EXPECT_TRUE(vehicle->driverStateComplete);
  // The one-shot's name stays, so the next idle request restarts the loop once.
  React({1.0f, 0.0f});
  // The loop's name is now the current state, so this request adds nothing and the count stays at
  // three.
  React({1.0f, 0.0f});
  EXPECT_EQ(d->calls.size(), 3u);
}

TEST_F(VehicleTest, VoicesOfTheFlyAndTheHardLanding) {
  SeatFake();
  React({0.0f, 7.0f}, {0.0f, 3.0f}, 1.0f, false, true);
  // The lift started the one-shot idle_up and nobody calls Finish, so the block is lifted by hand
  // to let the landing through.
  vehicle->driverStateComplete = true;
  React({0.0f, 12.0f}, {0.0f, -21.0f}, 0.5f, true, false);
  EXPECT_EQ(audio.voices,
            (std::vector<shell::CharVoiceType>{shell::CharVoiceType::FlyUp, shell::CharVoiceType::FallHit}));
  EXPECT_EQ(vehicle->driverStateName, "idle_up") << "the landing leaves the state's name as it was";
}

TEST_F(VehicleTest, PerFrameStepNeedsADriver) {
  // With a driver, 6 would start idle_start; an empty name shows that Update stopped short of the
  // reaction.
  car->SetMeasuredAcceleration({6.0f, 0.0f});
  vehicle->Update();
  EXPECT_TRUE(vehicle->driverStateName.empty());
}

TEST_F(VehicleTest, PhysicsOffAndOnWithAndWithoutADriver) {
  vehicle->DisablePhysics();
  EXPECT_FALSE(vehicle->PhysicsEnabled);
  EXPECT_FALSE(car->body->simulated());
  EXPECT_FALSE(Wheel(car, 0)->simulated());
  vehicle->EnablePhysics();  // no driver: nothing to switch off again
  EXPECT_TRUE(car->body->simulated());
  FakeDriver* d = SeatFake();
  // Even though the car's physics is already on, enabling it again switches the driver's own
  // physics off.
  vehicle->EnablePhysics();
  EXPECT_EQ(d->physicsOff, 1);
}

TEST_F(VehicleTest, RetargetMovesTheContainerToTheBottomWithoutMovingAnything) {
  GameObject* bottom = world->CreateGameObject("Bottom", &car->transform());
  // Off the car's centre on both axes, so the container really has to move to reach it.
  bottom->transform().SetLocalPosition({0.5f, -0.5f, 0.0f});
  vehicle->vehicleBottom = bottom;
  container->transform().SetRotation(10.0f);
  // Read after the tilt, because turning the container also swings the car, its child.
  Vector3 carAt = car->transform().position();
  vehicle->RetargetVehicleContainer();  // no camera rig: skipped
  EXPECT_EQ(container->transform().rotation(), 0.0f);
  EXPECT_NEAR(Vector3::Distance(container->transform().position(), bottom->transform().position()), 0.0f, 1e-4f);
  EXPECT_NEAR(Vector3::Distance(car->transform().position(), carAt), 0.0f, 1e-4f);
  EXPECT_EQ(car->transform().parent(), &container->transform());
}

TEST_F(VehicleTest, RetargetStraightensTheCameraRig) {
  GameObject* rig = world->CreateGameObject("Rig", &container->transform());
  rig->AddComponent<platform::VirtualCamera>();
  // The container itself stands at 0, so the 25 degrees are the rig's own.
  rig->transform().SetRotation(25.0f);
  vehicle->RetargetVehicleContainer();
  EXPECT_NEAR(rig->transform().rotation(), 0.0f, 1e-4f);
}

TEST_F(VehicleTest, MoveToPointCallsBackAlsoWithPhysicsOn) {
  int called = 0;
  vehicle->MoveToPoint({10.0f, 0.0f, 0.0f}, 1.0f, 1.0f, [&] { ++called; });
  // With physics on the callback comes at once, before any frame.
  EXPECT_EQ(called, 1);
  vehicle->DisablePhysics();
  vehicle->MoveToPoint({10.0f, 0.0f, 0.0f}, 0.5f, 0.5f, [&] { ++called; });
  EXPECT_EQ(called, 1);
  // 40 frames make 0.8 s, enough for the move to end. It is the container that travels and
  // shrinks, not the car within it.
  Frames(40);
  EXPECT_EQ(called, 2);
  EXPECT_NEAR(container->transform().position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(container->transform().localScale().x, 0.5f, 1e-3f);
}

// A finger drags the driver and lets go over the car: the drag system finds the vehicle as the
// drop target under the finger (the car's body is on the drop targets' layer) and hands it the
// driver, who flies into the seat; then the child drives.
TEST_F(VehicleTest, DriverDroppedOnTheCarFliesIntoTheSeatAndThenTheChildDrives) {
  auto* manager = world->CreateGameObject("Manager")->AddComponent<CarControlManager>();
  auto* controller = world->CreateGameObject("Zone")->AddComponent<CarController>();
  manager->controller = controller;
  // Starts inactive, so that its activation at the end can only follow from the driver's arrival.
  controller->Active = false;
  shell::SessionData::Character().CharacterType = shell::CharacterType::Brom;
  vehicle->Initialize();
  GameObject* person = world->CreateGameObject("Person");
  person->SetLayer(characters::kDraggableLayer);
  Vector3 seat = places->placeBrom->transform().position();
  // 24 units to the side, well clear of the car's 4 unit width, so the click lands on the person
  // alone.
  person->transform().SetPosition(seat + Vector3{24.0f, 0.0f, 0.0f});
  person->AddComponent<platform::CircleCollider2D>(0.5f)->SetIsTrigger(true);
  auto* handler = person->AddComponent<characters::DriverDragHandler>();
  auto* d = person->AddComponent<FakeDriver>();
  Frames(1);
  handler->isDragable = true;

  auto* drag = world->CreateGameObject("Drag")->AddComponent<characters::PhysicsDragSystem>();
  drag->pointerWorldPosition = person->transform().position().xy();
  drag->ClickStarted();
  ASSERT_EQ(drag->currentDragTarget.Get(), static_cast<characters::IDragTarget*>(handler));
  // The chassis box spans 0.2 to 1.4 above the car's origin, so a point 0.5 up on the centre line
  // falls inside it and between the wheels.
  characters::IDropTarget* target =
      characters::PhysicsDragSystem::DropTargetAt(car->transform().position().xy() + Vector2{0.0f, 0.5f});
  ASSERT_EQ(target, static_cast<characters::IDropTarget*>(vehicle)) << "the car is the drop target under the finger";
  drag->Drop(target);

  // These hold right after Drop, before any frame: the driver can't be dragged again during the
  // flight.
  EXPECT_FALSE(handler->isDragable);
  EXPECT_EQ(d->physicsOff, 1);
  EXPECT_EQ(vehicle->Driver.Get(), d);
  EXPECT_EQ(container->transform().parent(), nullptr);
  Frames(90);  // 1.8 s: still on the way
  EXPECT_FALSE(controller->Active);
  // Brings the total to 2.1 s, so the flight must end between 1.8 and 2.1 s.
  Frames(15);
  EXPECT_TRUE(controller->Active);
  EXPECT_EQ(d->order, 19);
  // Compared with the seat's present position and not the one saved earlier, since the seat moves
  // with the car.
  EXPECT_NEAR(Vector3::Distance(person->transform().position(), places->placeBrom->transform().position()), 0.0f,
              0.05f);
}

TEST_F(VehicleTest, DropOfSomethingElseIsIgnored) {
  // Implements the drag interface but is no driver's handler, so the vehicle has to tell the two
  // apart.
  class OtherDrag : public platform::Component, public characters::IDragTarget {
   public:
    void OnClickStarted(Vector2) override {}
    void OnDrag(Vector2) override {}
    void OnDrop(Vector2, characters::IDropTarget*) override {}
  };
  auto* other = world->CreateGameObject("Box")->AddComponent<OtherDrag>();
  vehicle->Initialize();
  vehicle->DropCallBack(other);
  vehicle->DropCallBack(nullptr);
  EXPECT_EQ(vehicle->Driver.Get(), nullptr);
}

}  // namespace
}  // namespace vehicles::testing
