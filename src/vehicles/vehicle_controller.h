// The child's controls and the switch between them and the autopilot.
//
// CarController: the pedal zone. A touch right of the screen's middle drives right, left of it
// brakes or reverses; the power is the signed square of the finger's distance from the middle and
// is full at 70 % of the half-width. A touch that starts on the car lifts it towards the finger;
// a tap on the car (less than 5 world units of travel) makes it jump.
// BikeController / BikeControllerSimplified: the bike rides by itself after the first touch; two
// held buttons tilt it.
// CarControlManager: hands the car to the child or to the autopilot.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/pointer_event.h"
#include "platform/math/vector.h"

namespace platform {
class Camera;
class GameObject;
}  // namespace platform
namespace shell {
class PressButton;
}

namespace vehicles {

class BaseCarModel;
class CarModel;
class Bike;

class VehicleController : public platform::Component {
 public:
  std::function<void()> onInputDetected;
  platform::Ref<CarModel> Car;
  bool Active = true;
  bool InputDetected = false;

  virtual void Deactivate();
  virtual void Initialize(BaseCarModel* model);
  virtual void DisableControlComponents() {}
  virtual void EnableControlComponents() {}

 protected:
  float StepLength() const;
};

class CarController : public VehicleController {
 public:
  static constexpr float jumpTreshold = 5.0f;
  static constexpr float touchZoneWidth = 1.0f;
  static constexpr float maxPoverZoneLimit = 0.7f;
  static constexpr float directionChangeSpeed = 2.0f;
  static constexpr uint32_t carLayer = 1024;

  platform::Ref<platform::GameObject> tuttorial;
  // After the first input, this long without a press (while the child has the car) shows
  // `tuttorial` again, until the next press; 0 never shows it again.
  float idleHintDelay = 10.0f;
  float inputH = 0.0f;
  // The camera that maps the touch zone to the world; the main camera when none is given.
  mutable platform::Ref<platform::Camera> cam;
  platform::Vector2 pointerPosition;
  platform::Vector2 pointerWorldPosition;
  platform::Vector2 pointerStartWorldPosition;
  int32_t pointerID = platform::kNoPointer;
  bool PressDetected = false;

  void Initialize(BaseCarModel* model) override;
  void Deactivate() override;
  void DisableControlComponents() override;
  void EnableControlComponents() override;

  bool OnPointerDown(platform::PointerEventData& e) override;
  bool OnPointerUp(platform::PointerEventData& e) override;
  bool OnPointerExit(platform::PointerEventData& e) override;
  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  void Update() override;
  void FixedUpdate() override;

  // The pedal power of a horizontal screen position: the signed square of its distance from the
  // middle, full at maxPoverZoneLimit of the half-width, 0 outside the zone.
  static float PedalPower(float x, float screenWidth);
  // The direction a touch at x chooses: -1 at the left edge, 1 at the right.
  static float TouchDirection(float x, float screenWidth);

  void DownStep(platform::Vector2 position);
  void PressStep(platform::Vector2 position);
  void UpStep(platform::Vector2 position);

 private:
  platform::Camera* Cam() const;
  float ScreenWidth() const;
  platform::Vector2 ToWorld(platform::Vector2 screen) const;
  // Whether a collider of the car model's own object lies under the world point.
  bool CarUnder(platform::Vector2 worldPoint, uint32_t layerMask) const;
  float idleTime_ = 0.0f;
};

class BikeController : public VehicleController {
 public:
  float maxAngularVelocity = 720.0f;
  float rotationPower = 80.0f;
  float rotationBuildUp = 80.0f;
  float destabilizationPower = 40.0f;
  platform::Ref<platform::GameObject> tuttorial;
  platform::Ref<shell::PressButton> rightButton, leftButton;
  platform::Ref<Bike> bike;
  float currentRotationPower = 0.0f;

  void Initialize(BaseCarModel* model) override;
  void DisableControlComponents() override;
  void EnableControlComponents() override;
  bool OnPointerClick(platform::PointerEventData& e) override;
  void FixedUpdate() override;

  void LeftPress() { Tilt(1.0f); }
  void RightPress() { Tilt(-1.0f); }
  void MovePress();
  void LimitAngularVelocity();

 protected:
  void FirstInput();
  // A press of a tilt button: backwards for +1 (left), forwards for -1 (right); the power builds up
  // while the same button is pressed and starts afresh from the other one.
  virtual void Tilt(float direction);
};

// The same bike with the simpler tilt: each press turns it by the full rotation power at once
// (no build-up).
class BikeControllerSimplified : public BikeController {
 protected:
  void Tilt(float direction) override;
};

// What the control manager needs of the autopilot; the autopilot is a component that the manager
// switches on and off.
class IAutopilot {
 public:
  virtual ~IAutopilot() = default;
  virtual void Initialize(BaseCarModel* model) = 0;
  virtual void SetDestination(platform::Vector3 destination) = 0;
};

class CarControlManager : public platform::Component {
 public:
  // The autopilot: a component implementing IAutopilot (may be absent).
  platform::Ref<platform::Component> pilot;
  platform::Ref<VehicleController> controller;

  IAutopilot* Pilot() const;
  VehicleController* Controller() const { return controller.Get(); }

  void Initialize(BaseCarModel* model);
  void ActivatePlayerControll();
  void ActivateAutopilot(platform::Vector2 position);
  void DisablePlayerControll();
  void DisableAutopilot();
};

}  // namespace vehicles
