// The spider car: a web gun on its roof. At each stop the road ends at a broken bridge over a
// ravine, with three posts to tie webs to (one each side, a pillar in the middle). While the task
// is open the child taps: the gun turns and shoots a web strand at the tap; a strand that meets a
// post's ring sticks and the web bridge grows; one that meets nothing droops and falls. When every
// post is tied the bridge is mended and the car drives across.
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

namespace missions::spider {

class SpiderStop;

// The gun's turn (degrees, clamped to minAngle..maxAngle) that points it from `from` at `to`.
float AimAngle(platform::Vector2 from, platform::Vector2 to, float minAngle, float maxAngle);

class SpiderCar : public vehicles::Vehicle {
 public:
  float minAim = -15.0f, maxAim = 85.0f;
  float muzzle = 0.8f;  // from the gun's pivot along its barrel
  platform::Ref<platform::GameObject> gun;
  platform::Ref<SpiderStop> Stop;

  // Turns the gun towards a world point (within its range), at once.
  void AimAt(platform::Vector2 world);
  float Aim() const { return aim_; }
  platform::Vector2 Muzzle() const;

 private:
  float aim_ = 20.0f;
};

// The finger's control of the web gun during a stop's task, on a full-screen image of its own
// canvas (over the pedal zone, which is hidden meanwhile). The car stands braked meanwhile.
class WebController : public vehicles::VehicleController {
 public:
  platform::Ref<SpiderCar> car;
  platform::Ref<SpiderStop> stop;

  void Begin(SpiderStop& at, SpiderCar& vehicle);
  void End();

  bool OnPointerDown(platform::PointerEventData& e) override;
  void FixedUpdate() override;
};

}  // namespace missions::spider
