// The vehicle base: ties a vehicle's car model, the level's control manager and the driver in the
// seat together. It picks the seat for the chosen driver, animates the driver in reaction to the
// car's acceleration, switches the physics of the whole vehicle off and on, and takes a dragged
// driver into the seat. Every vehicle lives under a container object (its root in the level);
// "the container" is the parent of the vehicle's own object.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "characters/drag_targets.h"
#include "characters/passenger_point.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "shell/game_enums.h"

namespace platform {
class Collider2D;
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
class Transform;
}  // namespace platform

namespace vehicles {

class CarModel;
class CarControlManager;

// What the vehicle asks of the character in the driver's seat. The road characters implement it;
// SkeletonDriver is the plain skeletal one.
class VehicleDriver : public platform::Component {
 public:
  shell::CharacterType characterType = shell::CharacterType::Brom;
  // Plays an animation on the character; onComplete runs when a one-shot ends.
  virtual void PlayAnimation(std::string_view name, bool loop, std::function<void()> onComplete) = 0;
  // The character's own bodies and colliders stop (it rides inside the vehicle).
  virtual void DeactivatePhysics() {}
  // The drawing order of the seat.
  virtual void SetSortingOrder(int /*order*/) {}
};

// A driver drawn by a skeletal rig on its object.
class SkeletonDriver : public VehicleDriver {
 public:
  void PlayAnimation(std::string_view name, bool loop, std::function<void()> onComplete) override;
  void DeactivatePhysics() override;
  void SetSortingOrder(int order) override;
  // What was last asked for (read by tests and the test track).
  std::string lastAnimation;
  int animationsStarted = 0;
};

// One seat per playable driver: they differ in size.
class DriverPlaces : public platform::Component {
 public:
  platform::Ref<characters::PassengerPoint> placeBrom, placePellin, placeMother, placeOska;
  // The passengers' seats, front to back as the vehicle's data lists them (hip on the seat).
  std::vector<platform::Ref<characters::PassengerPoint>> passengerPlaces;
  characters::PassengerPoint* GetPlace(shell::CharacterType character) const;
};

// A vehicle takes a driver dropped on it by a finger (a character with a DriverDragHandler) into
// its seat.
class Vehicle : public platform::Component, public characters::IDropTarget {
 public:
  static constexpr float driverMagnetSpeed = 12.0f;
  static constexpr float startTreshold = 5.0f;
  static constexpr float accelerationTresholdX = 18.0f;
  static constexpr float accelerationTresholdY = 6.5f;
  static constexpr float fallTreshold = 10.0f;
  static constexpr float fallVelocity = 20.0f;

  std::string driverStateName;
  bool driverStateComplete = true;
  int stopNumber = 0;
  platform::Ref<platform::GameObject> vehicleBottom;
  platform::Ref<DriverPlaces> driverPlaces;
  // The path from the seat out of the vehicle (the characters' route container goes here).
  platform::Ref<platform::GameObject> exitRoute;
  platform::Ref<characters::PassengerPoint> driverPoint;

  platform::Ref<CarControlManager> CarControll;
  platform::Ref<VehicleDriver> Driver;
  bool PhysicsEnabled = true;
  platform::Ref<CarModel> Model;

  platform::GameObject* ExitRoute() const { return exitRoute.Get(); }
  characters::PassengerPoint* DriverPoint() const { return driverPoint.Get(); }
  void SetDriverPoint(characters::PassengerPoint* p) { driverPoint = p; }
  DriverPlaces* GetDriverPlaces() const { return driverPlaces.Get(); }

  // Set up: the level's control manager (none outside a road level), the model, the seat of the
  // chosen driver; plays the start sound.
  virtual void Initialize();
  virtual void AccelerationReaction();
  void DropCallBack(characters::IDragTarget* dragTarget) override;

  void UpdateStopNumber() { ++stopNumber; }
  void DisablePhysics();
  void EnablePhysics();
  void RetargetVehicleContainer();
  void MoveToPoint(platform::Vector3 point, float moveTime, float scaleFactor, std::function<void()> callback);
  void DriverPlaceCallback(VehicleDriver* character);

  // The object everything of this vehicle lives under: the parent, or the vehicle's own object.
  platform::GameObject& Container() const;
  // Shows or hides the level's pedal zone: a job at a stop hides it while the child works (the
  // autopilot keeps the vehicle where it stands).
  void SetPedalVisible(bool on);

  void Update() override;

 protected:
  // Asks the driver for a state; a request for the state already running is ignored.
  void RequestDriverState(const char* name, bool looped);
};

// The common base of the school bus and the double-decker.
class Bus : public Vehicle {};

enum class TrailerType { PumpkinTrailler = 0, HorseTrailer = 1, HayTrailer = 2, CowTrailer = 3, WheelsTrailer = 4 };

class Trailer;

// A vehicle that can tow a trailer.
class TrailerVehicle : public Vehicle {
 public:
  platform::Ref<platform::GameObject> attachmentPoint;
  platform::Ref<platform::Rigidbody2D> Body;
  platform::Ref<Trailer> ConnectedTrailer;
  platform::Vector2 AttachmentPoint() const;
  void Initialize() override;
};

class Trailer : public platform::Component {
 public:
  TrailerType type = TrailerType::PumpkinTrailler;
  float tweenSpeed = 10.0f;
  platform::Ref<platform::Rigidbody2D> body;
  platform::Ref<platform::Rigidbody2D> hingeBody;
  std::vector<platform::Ref<platform::Rigidbody2D>> wheels;
  platform::Ref<platform::HingeJoint2D> hinge;
  std::vector<platform::Ref<platform::Rigidbody2D>> rbs;
  std::vector<platform::Ref<platform::Collider2D>> colliders;
  platform::Vector2 hingeOffset;

  TrailerType Type() const { return type; }
  void Initialize();
  void DisablePhysics();
  void EnablePhysics();
  void EnableColliders();
  void EnableRigidbodies();
  void MoveToPoint(platform::Vector2 point, std::function<void()> callback);
  void AttachToTrailerVehicle(TrailerVehicle* vehicle);
  void DetachFromTrailerVehicle(TrailerVehicle* vehicle);
};

}  // namespace vehicles
