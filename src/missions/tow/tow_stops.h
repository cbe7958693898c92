// The tow truck's stops. A pick-up stop sets its broken-down car on the road behind the truck and
// hooks it; a delivery stop takes the towed car off the rope and parks it by its garage
// ("car_delivered", a check mark). A truck without a car drives past a delivery stop, one with a
// car past a pick-up stop.
#pragma once

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"

namespace platform {
class GameObject;
class HingeJoint2D;
class Rigidbody2D;
}  // namespace platform

namespace missions::tow {

class Evacuator;

// The broken-down car: a body on two freely turning wheels, a towing eye at its front. The
// component is on the car's root object; the body and the wheels are its children.
class DamagedCar : public platform::Component {
 public:
  static constexpr float tweenTime = 1.0f;
  platform::Vector2 eyeLocal{1.6f, 0.5f};  // in the body's frame
  platform::Ref<platform::Rigidbody2D> body;
  platform::Ref<platform::Rigidbody2D> wheels[2];

  platform::Rigidbody2D* Body() const;
  platform::Vector2 EyePosition() const;
  bool Hooked() const { return static_cast<bool>(hinge_); }
  void ConnectToRope(platform::Rigidbody2D& hook, platform::Vector2 hookLocal);
  void DisconectHinge();
  // Its bodies simulated or not (placed by hand while off).
  void SetPhysics(bool on);
  // Left behind on a broken rope: its wheels drag to a stop.
  void Lose();
  // Moves the whole car (its body and wheels) so that its body is at `to`, upright, in tweenTime.
  platform::Routine TweenTo(platform::Vector2 to);

 private:
  platform::Ref<platform::HingeJoint2D> hinge_;
};

class EvacuatorStopTrigger : public kit::MissionStop {
 public:
  platform::Ref<DamagedCar> brokenCar;
  platform::Ref<Evacuator> CurrentEvacuator;
  float behind = 6.8f;  // how far behind the truck's middle the car is set down

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;
};

class EvacuatorDeliveryTrigger : public kit::MissionStop {
 public:
  platform::Ref<platform::GameObject> movePoint;  // where the delivered car is parked
  platform::Ref<platform::GameObject> checkmark;
  platform::Ref<Evacuator> CurrentEvacuator;

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;
};

}  // namespace missions::tow
