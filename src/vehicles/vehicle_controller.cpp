/*
 * Turns touches into calls on a car model and passes the car between the player and an autopilot.
 * In the car controls the pointer handlers record the press, Update turns its position into pedal
 * power and a world point, and FixedUpdate feeds these to the car, which either drives or is
 * lifted. The bike controls drive at full power after the first input, while the tilt buttons turn
 * the body. FixedUpdate drives only while Active, and InputDetected marks that a first input has
 * come. Initialize has to bind a CarModel before anything can move.
 */
#include "vehicles/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"
#include "shell/press_button.h"
#include "vehicles/bike.h"
#include "vehicles/car_model.h"

using namespace platform;

namespace vehicles {

// --- VehicleController --------------------------------------------------------------------------

float VehicleController::StepLength() const {
  // A fixed step of zero or less is replaced by 0.02 s, so that the build-up in
  // BikeController::Tilt still advances.
  float dt = world().time().fixedDeltaTime;
  return dt > 0.0f ? dt : 0.02f;
}

void VehicleController::Deactivate() { Active = false; }

void VehicleController::Initialize(BaseCarModel* model) {
  // A null model, or one that is not a CarModel, fails the cast and leaves the previous Car in
  // place.
  if (auto* car = dynamic_cast<CarModel*>(model)) Car = car;
}

// --- CarController ------------------------------------------------------------------------------

float CarController::PedalPower(float x, float screenWidth) {
  if (screenWidth <= 0.0f) return 0.0f;
  // Worked on a screen 1000 wide: x = 750 gives 0.5 / 0.7 = 0.71 and a power of 0.51 after
  // squaring; x = 250 gives -0.51. From x = 850 to the edge the clamp holds it at 1.
  float p = (x / screenWidth - 0.5f) * 2.0f / maxPoverZoneLimit;
  constexpr float zone = touchZoneWidth / maxPoverZoneLimit;
  if (p < -zone || p > zone) p = 0.0f;
  p = p * std::fabs(p);
  return Mathf::Clamp(p, -1.0f, 1.0f);
}

float CarController::TouchDirection(float x, float screenWidth) {
  if (screenWidth <= 0.0f) return 0.0f;
  return (x / screenWidth - 0.5f) * 2.0f;
}

void CarController::Initialize(BaseCarModel* model) {
  VehicleController::Initialize(model);
  if (!cam) cam = Camera::main();
}

Camera* CarController::Cam() const {
  // A scene being built has no live camera yet: the main camera is looked up again when needed.
  if (!cam) cam = Camera::main();
  return cam.Get();
}

float CarController::ScreenWidth() const {
  Camera* c = Cam();
  // With no camera the width is 0, which PedalPower and TouchDirection both answer with 0, so the
  // car gets no pedal.
  return c ? static_cast<float>(c->pixelWidth()) : 0.0f;
}

Vector2 CarController::ToWorld(Vector2 screen) const {
  Camera* c = Cam();
  return c ? c->ScreenToWorldPoint({screen.x, screen.y, 0.0f}).xy() : screen;
}

bool CarController::CarUnder(Vector2 worldPoint, uint32_t layerMask) const {
  CarModel* car = Car.Get();
  if (!car) return false;
  Collider2D* hits[16];
  int n = Physics2D::OverlapPointAll(worldPoint, layerMask, hits, 16);
  for (int i = 0; i < n; ++i) {
    // Only the object that holds the CarModel counts; a collider on a wheel or other child object
    // is passed over.
    if (&hits[i]->gameObject() == &car->gameObject()) return true;
  }
  return false;
}

void CarController::DownStep(Vector2 position) {
  pointerPosition = position;
  CarModel* car = Car.Get();
  // At or above directionChangeSpeed the press leaves InitialDirection as it was; the release in
  // UpStep sets it at any speed.
  if (car && car->Speed() < directionChangeSpeed) {
    car->InitialDirection = TouchDirection(position.x, ScreenWidth());
  }
  pointerStartWorldPosition = ToWorld(position);
  pointerWorldPosition = pointerStartWorldPosition;
  if (car && CarUnder(pointerStartWorldPosition, carLayer)) car->Levitate = true;
}

void CarController::PressStep(Vector2 position) {
  pointerPosition = position;
  pointerWorldPosition = ToWorld(position);
  inputH = PedalPower(position.x, ScreenWidth());
}

void CarController::UpStep(Vector2 position) {
  pointerPosition = position;
  Vector2 releaseWorld = ToWorld(position);
  bool onCar = CarUnder(releaseWorld, LayerMask::kAll);
  // The pedal is let go before the check for a car, so inputH is cleared even when none is bound.
  inputH = 0.0f;
  CarModel* car = Car.Get();
  if (!car) return;
  car->Levitate = false;
  car->InitialDirection = TouchDirection(position.x, ScreenWidth());
  // A tap: the press and the release of this touch lie close together.
  if (onCar && Vector2::Distance(pointerStartWorldPosition, releaseWorld) < jumpTreshold && Active) {
    car->Jump();
    car->InitialDirection = 0.0f;
  }
}

bool CarController::OnPointerDown(PointerEventData& e) {
  // The first finger owns the touch: a second one is ignored until the first is released, and its
  // id does not replace pointerID.
  if (!Active || PressDetected) return true;
  pointerID = e.pointerId;
  DownStep(e.position);
  PressDetected = true;
  return true;
}

bool CarController::OnBeginDrag(PointerEventData& e) { return OnDrag(e); }

bool CarController::OnDrag(PointerEventData& e) {
  if (Active && PressDetected && e.pointerId == pointerID) pointerPosition = e.position;
  return true;
}

bool CarController::OnPointerExit(PointerEventData& e) {
  if (!Active || !PressDetected || e.pointerId != pointerID) return false;
  UpStep(e.position);
  PressDetected = false;
  pointerID = kNoPointer;
  return true;
}

bool CarController::OnPointerUp(PointerEventData& e) {
  // Active is not tested here: a finger lifted after Deactivate still has to clear PressDetected,
  // or OnPointerDown would refuse every later touch.
  if (!PressDetected || e.pointerId != pointerID) return true;
  UpStep(e.position);
  PressDetected = false;
  pointerID = kNoPointer;
  return true;
}

void CarController::Update() {
  if (!Active) return;
  GameObject* t = tuttorial.Get();
  if (!PressDetected) {
    // Idle time builds up only after the first input and while the hint is hidden; a press sets it
    // back to 0.
    if (InputDetected && idleHintDelay > 0.0f && t && !t->activeSelf()) {
      idleTime_ += world().time().deltaTime;
      if (idleTime_ >= idleHintDelay) t->SetActive(true);
    }
    return;
  }
  idleTime_ = 0.0f;
  PressStep(pointerPosition);
  if (!InputDetected) {
    InputDetected = true;
    if (t) t->SetActive(false);
    if (onInputDetected) onInputDetected();
  } else if (t && t->activeSelf()) {
    t->SetActive(false);  // the hint shown again after an idle
  }
}

void CarController::FixedUpdate() {
  if (!Active) return;
  CarModel* car = Car.Get();
  if (!car) return;
  if (!car->Levitate) {
    car->Move(inputH);
  } else {
    // While lifted, the car gets no pedal; it follows the world point that PressStep refreshes
    // each frame.
    car->ResumeMovement();
    car->LevitateTowards(pointerWorldPosition);
  }
}

void CarController::Deactivate() {
  Active = false;
  inputH = 0.0f;
}

void CarController::DisableControlComponents() {
  if (GameObject* t = tuttorial.Get()) t->SetActive(false);
}

void CarController::EnableControlComponents() {
  idleTime_ = 0.0f;
  if (GameObject* t = tuttorial.Get()) t->SetActive(!InputDetected);
}

// --- the bike controllers -----------------------------------------------------------------------

namespace {

void ShowButtons(Ref<shell::PressButton>& a, Ref<shell::PressButton>& b, bool on) {
  if (auto* x = a.Get()) x->gameObject().SetActive(on);
  if (auto* x = b.Get()) x->gameObject().SetActive(on);
}

void ClampAngularVelocity(CarModel* car, float limit) {
  if (!car) return;
  if (Rigidbody2D* rb = car->Body()) {
    rb->SetAngularVelocity(Mathf::Clamp(rb->angularVelocity(), -limit, limit));
  }
}

}  // namespace

void BikeController::Initialize(BaseCarModel* model) {
  VehicleController::Initialize(model);
  // The Bike is looked up on the model's own object. A null model clears bike but not Car, which
  // is enough to stop FixedUpdate and Tilt.
  bike = model ? model->GetComponent<Bike>() : nullptr;
  // The handlers capture this, so the controller has to outlive every call the buttons make.
  if (auto* b = rightButton.Get()) b->OnPress = [this] { RightPress(); };
  if (auto* b = leftButton.Get()) b->OnPress = [this] { LeftPress(); };
  EnableControlComponents();
}

void BikeController::FirstInput() {
  if (InputDetected) return;
  InputDetected = true;
  if (GameObject* t = tuttorial.Get()) t->SetActive(false);
}

void BikeController::FixedUpdate() {
  if (!Active) return;
  CarModel* car = Car.Get();
  Bike* b = bike.Get();
  // Without its bike (or its model) there is nothing to ride.
  if (!car || !b) return;
  if (!b->Alive) {
    car->Move(0.0f);
    return;
  }
  if (InputDetected) {
    MovePress();
  } else {
    car->Move(0.0f);
  }
  LimitAngularVelocity();
}

void BikeController::MovePress() {
  CarModel* car = Car.Get();
  if (!Active || !InputDetected || !car) return;
  if (car->Grounded) car->RotateBodyWithPower(destabilizationPower);
  car->Move(1.0f);
}

void BikeController::LimitAngularVelocity() { ClampAngularVelocity(Car.Get(), maxAngularVelocity); }

void BikeController::Tilt(float direction) {
  Bike* b = bike.Get();
  CarModel* car = Car.Get();
  if (!b || !b->Alive || !Active || !car) return;
  if (currentRotationPower * direction < 0.0f) currentRotationPower = 0.0f;
  // The step shrinks as the power nears its limit: with both settings at 80 and a 0.02 s step, the
  // first call adds 1.6, the next 80 * 0.02 * 78.4 / 80 = 1.57. The value approaches
  // rotationPower, which must not be 0.
  float step = rotationBuildUp * StepLength() * (rotationPower - std::fabs(currentRotationPower)) / rotationPower;
  currentRotationPower = Mathf::MoveTowards(currentRotationPower, direction * rotationPower, step);
  car->RotateBodyWithPower(currentRotationPower);
  FirstInput();
}

bool BikeController::OnPointerClick(PointerEventData&) {
  FirstInput();
  return true;
}

void BikeController::DisableControlComponents() {
  if (GameObject* t = tuttorial.Get()) t->SetActive(false);
  ShowButtons(rightButton, leftButton, false);
}

void BikeController::EnableControlComponents() {
  if (GameObject* t = tuttorial.Get()) t->SetActive(!InputDetected);
  ShowButtons(rightButton, leftButton, true);
}

void BikeControllerSimplified::Tilt(float direction) {
  Bike* b = bike.Get();
  CarModel* car = Car.Get();
  if (!b || !b->Alive || !Active || !car) return;
  car->RotateBodyWithPower(direction * rotationPower);
  FirstInput();
}

// --- CarControlManager --------------------------------------------------------------------------

IAutopilot* CarControlManager::Pilot() const { return dynamic_cast<IAutopilot*>(pilot.Get()); }

void CarControlManager::Initialize(BaseCarModel* model) {
  if (IAutopilot* p = Pilot()) p->Initialize(model);
  if (VehicleController* c = controller.Get()) c->Initialize(model);
}

void CarControlManager::ActivatePlayerControll() {
  if (VehicleController* c = controller.Get()) {
    c->Active = true;
    c->EnableControlComponents();
  }
  DisableAutopilot();
}

void CarControlManager::ActivateAutopilot(Vector2 position) {
  // The player is switched off first, so the two do not drive the car together; the pilot is
  // enabled before it gets its destination.
  DisablePlayerControll();
  if (Component* p = pilot.Get()) p->SetEnabled(true);
  if (IAutopilot* p = Pilot()) p->SetDestination({position.x, position.y, 0.0f});
}

void CarControlManager::DisablePlayerControll() {
  VehicleController* c = controller.Get();
  if (!c) return;
  c->Deactivate();
  c->DisableControlComponents();
  // The finger may still be holding the car up at this moment, so the lift is ended here instead
  // of waiting for the release.
  if (CarModel* car = c->Car.Get()) car->Levitate = false;
}

void CarControlManager::DisableAutopilot() {
  if (Component* p = pilot.Get()) p->SetEnabled(false);
}

}  // namespace vehicles
