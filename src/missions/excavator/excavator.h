// The excavator: at each stop a pile of earth lies ahead and a dump truck waits beyond it. While the
// task is open the child's finger works the excavator through the arm controller: a press on the
// excavator takes hold of its bucket, which follows the finger — the arm turns towards it and the
// excavator rolls to bring the bucket under it. The bucket dug into the pile fills; let go over the
// truck's bed, it tips the earth in; let go anywhere else, the earth spills back onto the pile
// with the wrong-answer sound. A press beside the excavator makes the arm nod. When the bed is full
// the truck drives off.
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

namespace missions::excavator {

class ExcavatorStop;

// The arm's angle (degrees, clamped to minAngle..maxAngle) that points its tip, tipLocal from the
// arm's pivot at rest, towards a point at `to` from that pivot.
float ArmAngleTowards(platform::Vector2 to, platform::Vector2 tipLocal, float minAngle, float maxAngle);
// The signed drive power (-maxPower..maxPower) that brings a vehicle at x towards targetX, the target
// first held inside minX..maxX: full a few units away, easing off close by, none within 0.15.
float DriveTowards(float x, float targetX, float minX, float maxX, float maxPower);

class Excavator : public vehicles::Vehicle {
 public:
  float minArmAngle = -40.0f;                 // the bucket in the ground ahead (a little past the data's -30) …
  float maxArmAngle = 40.0f;                  // … up high over the cab's front
  platform::Vector2 tipLocal{1.95f, 0.3f};    // the bucket's hinge from the arm's pivot
  platform::Vector2 mouthLocal{0.1f, -0.4f};  // the bucket's mouth from its hinge
  float grabBehind = 2.4f, grabAhead = 1.0f, grabHeight = 3.6f;
  platform::Ref<platform::GameObject> arm, bucket, bucketEarth;
  platform::Ref<ExcavatorStop> Stop;

  void Initialize() override;
  // Turns the arm (clamped) and keeps the bucket hanging at its tip.
  void SetArmAngle(float degrees);
  float ArmAngle() const { return armAngle_; }
  // The bucket's hinge and mouth in the world; the arm's pivot in the world.
  platform::Vector2 Tip() const;
  platform::Vector2 Mouth() const;
  platform::Vector2 Pivot() const;
  // Whether a world point is on the excavator, its arm or its bucket.
  bool Under(platform::Vector2 world) const;
  bool Full() const { return full_; }
  // The bucket fills (a dig) or empties (tipped, with a swing).
  void Fill();
  void Empty();
  void NodArm();

 private:
  float armAngle_ = 0.0f;
  bool full_ = false;
};

// The finger's control of the excavator during a stop's task, on a full-screen image of its own
// canvas (over the pedal zone, which is hidden meanwhile). The autopilot is off while it drives.
class ArmController : public vehicles::VehicleController {
 public:
  float maxPower = 0.55f;
  platform::Ref<Excavator> excavator;
  platform::Ref<ExcavatorStop> stop;

  void Begin(ExcavatorStop& at, Excavator& vehicle);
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
  platform::Vector2 target_, grabOffset_;
};

}  // namespace missions::excavator
