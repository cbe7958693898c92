// The garbage truck: a loader arm at its back takes a can standing by the road; the child lifts it
// on the lift panel, the can turns over the truck's bay and its trash falls in. Lifting too fast
// once the can is up throws it off the arm; a piece that falls on the road spills the attempt;
// either way a fresh can stands there a second later.
#pragma once

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle.h"

namespace missions::kit {
class LiftPanel;
}

namespace missions::garbage {

class GarbageStopTrigger;
class TrashCan;

class GarbageTruck : public vehicles::Vehicle {
 public:
  // The arm's lift in degrees: 0 hanging down at the back, upperAngle over the bay.
  float upperAngle = 150.0f;
  float liftedAngle = 30.0f;                    // past this the can is up (lifting too fast throws it)
  float autoMoveSpeed = 45.0f;                  // degrees per second when the arm moves by itself
  float criticalSpeed = 80.0f;                  // degrees per second: faster, with the can up, throws it
  float liftGain = 0.04f;                       // degrees per reference pixel of the finger's travel
  float trashFallSpeed = 3.0f;                  // the thrown can's speed
  platform::Vector2 forkLocal{-0.45f, -1.28f};  // in the arm's frame

  platform::Ref<GarbageStopTrigger> Stop;
  platform::Ref<TrashCan> Can;  // the can on the arm

  float Angle() const { return angle_; }
  kit::LiftPanel* Panel() const { return panel_.Get(); }
  platform::Vector2 ForkPosition() const;
  float ForkRotation() const;

  void PrepareJob();
  // The arm down (automatically), then the can glides onto the fork.
  platform::Routine TakeCan(TrashCan& can);
  // The arm down with the can, which is set back at `at`; the arm keeps hanging down.
  platform::Routine PlaceCan(platform::Vector2 at);
  // The arm down with nothing on it.
  platform::Routine LoaderDown();
  void OpenControl();
  void CloseControl();
  // One frame of the child's lift at this speed (reference pixels per second).
  void MoveUp(float speed, float dt);
  // Throws the can off the arm (too fast).
  void ThrowCan();

  void Start() override { PrepareJob(); }
  void FixedUpdate() override;

 private:
  void BindPanel();
  platform::Ref<platform::GameObject> loader_;
  platform::Ref<kit::LiftPanel> panel_;
  float angle_ = 0.0f;
  float restRotation_ = 0.0f;
  bool prepared_ = false, hintShown_ = false, lifted_ = false;
  float soundUntil_ = 0.0f;
};

}  // namespace missions::garbage
