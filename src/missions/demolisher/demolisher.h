// The demolisher: a wrecking ball hangs on a chain from its arm and swings as it drives. At each
// stop an old house stands beside the road; the demolisher rolls up to it and holds its arm high.
// While the task is open the child's finger works the ball through the ball controller: a press on
// the ball takes it, the ball follows the finger round its chain, and let go it swings. A swing
// fast enough knocks the house down a stage; a gentle one only bonks it and the house wobbles. A
// press beside the ball gives it a little push.
#pragma once

#include <cstdint>

#include "platform/core/object.h"
#include "platform/core/pointer_event.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

namespace platform {
class GameObject;
}

namespace missions::demolisher {

class DemolisherStop;

// One step of a swinging ball: angle (radians from hanging straight down, positive towards +x) and
// its rate, on a chain of length under gravity, damped, with the chain's top accelerating sideways
// at pivotAccelX (the ball lags behind as the vehicle pulls away).
void SwingStep(float& angle, float& rate, float dt, float length, float gravity, float damping, float pivotAccelX);
// The chain's angle for a ball held at `at` from the chain's top (clamped to minAngle..maxAngle).
float ChainAngleTowards(platform::Vector2 at, float minAngle, float maxAngle);

class Demolisher : public vehicles::Vehicle {
 public:
  float chainLength = 1.6f;
  float ballRadius = 0.42f;
  float gravity = 9.81f;
  float damping = 0.35f;
  float workArmAngle = 20.0f;  // the arm held up while the ball works
  platform::Vector2 tipLocal{2.1f, 0.82f};
  platform::Ref<platform::GameObject> arm, claw, ballRig;
  platform::Ref<DemolisherStop> Stop;
  bool held = false;  // a finger holds the ball: it does not swing meanwhile

  void Initialize() override;
  void FixedUpdate() override;
  // The arm's angle (the ball's chain hangs from its tip).
  void SetArmAngle(float degrees);
  float ArmAngle() const { return armAngle_; }
  platform::Vector2 ChainTop() const;
  platform::Vector2 Ball() const;
  float Angle() const { return angle_; }
  float Rate() const { return rate_; }
  float BallSpeed() const;
  // Puts the ball at a chain angle at rest (held by a finger), or sends it on with a rate.
  void HoldAt(float angle);
  void Push(float rate) { rate_ += rate; }
  // The ball hit something: it bounces back with part of its rate.
  void Bounce(float keep);

 private:
  void PlaceBall();
  float armAngle_ = 0.0f;
  float angle_ = 0.0f, rate_ = 0.0f;
  platform::Vector2 lastTop_;
  float lastTopVx_ = 0.0f;
  bool started_ = false;
};

// The finger's control of the ball during a stop's task, on a full-screen image of its own canvas
// (over the pedal zone, which is hidden meanwhile). The demolisher stands braked meanwhile.
class BallController : public vehicles::VehicleController {
 public:
  float grabRadius = 1.1f;
  platform::Ref<Demolisher> demolisher;
  platform::Ref<DemolisherStop> stop;

  void Begin(DemolisherStop& at, Demolisher& vehicle);
  void End();
  bool Holding() const { return finger_ != platform::kNoPointer; }

  bool OnPointerDown(platform::PointerEventData& e) override;
  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  bool OnPointerUp(platform::PointerEventData& e) override;
  void FixedUpdate() override;

 private:
  platform::Vector2 World(platform::Vector2 screen) const;
  int32_t finger_ = platform::kNoPointer;
  platform::Vector2 target_;
};

}  // namespace missions::demolisher
