// The mobile crane: a yellow boom on the truck's back that rises and slides out (telescopic), a
// rope hanging from its tip with a hook. At a stop the boom reaches over the load, the rope pays
// out until the hook meets the load, hooks it and winds it up; then the child raises the boom on
// the lift panel. Raising too fast drops the load (it is set back and hooked again); up to the
// top, the load is placed on its platform and the boom comes down.
#pragma once

#include "missions/kit/rope.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle.h"

namespace platform {
class Rigidbody2D;
class HingeJoint2D;
}  // namespace platform
namespace missions::kit {
class LiftPanel;
}

namespace missions::crane {

class AvtocranStopTrigger;
class CranCargo;

class Avtocran : public vehicles::Vehicle {
 public:
  // The boom's angle above its resting one, degrees.
  float minRot = 0.0f;
  float maxRot = 42.0f;
  float elbowSpeed = 45.0f;     // degrees per second when it comes down by itself
  float criticalSpeed = 60.0f;  // degrees per second: a faster lift drops the load
  float liftGain = 0.022f;      // degrees per reference pixel of the finger's travel
  float ropeSpeed = 1.0f;       // units per second the rope winds up
  float hookMoveSpeed = 0.5f;   // time scale of the hook's move to the load (1 s)
  float initRopeLength = 1.3f;
  static constexpr float MaxRotationSpeed = 180.0f;  // degrees per second
  static constexpr float MaxElongationSpeed = 3.0f;  // units per second
  // The boom's geometry in its own frame: the pivot is its origin, the tip's pulley here.
  platform::Vector2 tipLocal{4.027f, 1.004f};

  float elbowAngle = 0.0f;       // the angle the boom turns to
  float cargoElongation = 0.0f;  // the telescope's reach out over the load (set at a stop)
  bool cargoConnected = false;
  platform::Ref<AvtocranStopTrigger> Stop;

  kit::Rope* Rope() const { return rope_.Get(); }
  platform::Rigidbody2D* Hook() const { return hook_.Get(); }
  kit::LiftPanel* Panel() const { return panel_.Get(); }
  float BoomAngle() const { return angle_; }
  float Elongation() const { return elongation_; }
  // World position of the boom's tip (where the rope hangs) now.
  platform::Vector2 TipPosition() const;

  // Makes the rope, the hook and the telescope, finds the lift panel. Runs once.
  void PrepareJob();
  // Reaches over the load, pays out the rope, moves the hook onto it, hooks it and winds it up.
  platform::Routine RunConnectionSequence(CranCargo& cargo);
  // The boom down to its resting angle and length.
  platform::Routine StartElbowReset();
  void OpenControl();
  void CloseControl();
  // One frame of the child's lift at this speed (reference pixels per second).
  void MoveUp(float speed, float dt);

  void Start() override { PrepareJob(); }
  void FixedUpdate() override;

 private:
  void SetElongation(float target, float dt);
  void BindPanel();
  platform::Ref<platform::GameObject> boom_, inner_;
  platform::Ref<platform::Rigidbody2D> tip_, hook_;
  platform::Ref<kit::Rope> rope_;
  platform::Ref<kit::LiftPanel> panel_;
  float angle_ = 0.0f;
  float elongation_ = 0.0f;
  float prevElongation_ = 0.0f;
  float liftSoundUntil_ = 0.0f;
  bool prepared_ = false;
  bool hintShown_ = false;
};

}  // namespace missions::crane
