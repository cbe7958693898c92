// The tow truck: its arm holds a rope with a hook. At a pick-up stop a broken-down car is set down
// behind it, the rope pays out, hooks the car's towing eye and winds in to towing length; the
// child then tows the car to the next delivery stop, where it is unhooked and parked. The rope
// feels the pull: above ropeStrength it stretches (towards its normal length + critElongation,
// where it breaks: the car stays behind and that delivery is lost); below it, it shortens back.
#pragma once

#include "missions/kit/rope.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle.h"

namespace platform {
class Rigidbody2D;
}

namespace missions::tow {

class DamagedCar;

class Evacuator : public vehicles::Vehicle {
 public:
  float ropeStrength = 1400.0f;  // newtons of (smoothed) pull above which the rope stretches
  float tensionBuildup = 2.0f;   // units per second it stretches under too much pull
  float relaxationSpeed = 1.0f;  // units per second it shortens back
  float critElongation = 2.0f;   // how far past its normal length it stretches before it breaks
  float towLength = 2.6f;        // the rope's length while towing
  float initRopeLength = 0.9f;   // hanging free from the arm
  float connectSpeed = 1.5f;     // units per second the rope winds in to towing length
  float pullSmoothing = 0.4f;    // seconds: the pull compared with ropeStrength is smoothed over this
  // The arm's hook, in the arm's own frame (its pivot is the origin).
  platform::Vector2 hookLocal{-2.35f, -0.4f};

  platform::Ref<DamagedCar> CurrentDamagedCar;
  bool CarAttached() const { return static_cast<bool>(CurrentDamagedCar); }
  int DeliveryCount = 0;

  kit::Rope* Rope() const { return rope_.Get(); }
  platform::Rigidbody2D* Hook() const { return hook_.Get(); }
  platform::Vector2 ArmHookPosition() const;
  // The rope's pull in the last step (newtons); the mission compares a smoothed pull.
  float Tension() const;
  // The strongest pull since the car was hooked (newtons).
  float PeakTension() const { return peakTension_; }
  // The smoothed pull now (newtons).
  float Pull() const { return pull_; }

  void PrepareJob();
  // Pays the rope out to the car's eye, hooks it ("car_hooked") and winds in to towing length.
  platform::Routine ConnectCar(DamagedCar& car, int stopIndex);
  // Unhooks the car at a delivery stop (the rope goes back to hanging free).
  void DisconectCar();

  void Start() override { PrepareJob(); }
  void FixedUpdate() override;

 private:
  void RopeBreakCallback();
  platform::Routine MendLater();
  platform::Ref<platform::GameObject> arm_;
  platform::Ref<platform::Rigidbody2D> tip_, hook_;
  platform::Ref<kit::Rope> rope_;
  bool prepared_ = false;
  bool towing_ = false;  // wound in: the pull may stretch the rope
  float peakTension_ = 0.0f;
  float pull_ = 0.0f;  // the smoothed pull
  bool strained_ = false;
  float relaxed_ = 0.0f;  // seconds the rope has been eased off
};

}  // namespace missions::tow
