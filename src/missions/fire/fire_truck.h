// The fire engine: a road vehicle with two hoses. At a burning house the child first drags the end
// of the rear hose to the hydrant; when it clicks on, water runs through that hose and the front
// nozzle comes free; the child pulls the nozzle away from the truck, which sprays water at the
// house. When the last flame is out both hoses wind back onto the truck and it drives on.
//
// The hoses hang on a rig that follows the truck's body (its object under the vehicle's
// container, so the handles' colliders are no part of the chassis): each hose is a sprite shape of
// three points sagging between its reel and its end, with water drops running along it.
#pragma once

#include <functional>
#include <vector>

#include "characters/drag_targets.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle.h"

namespace platform {
class GameObject;
class ParticleSystem;
class SpriteShapeRenderer;
class Transform;
}  // namespace platform
namespace characters {
class CurveFollower;
}
namespace road {
class TuttorialCanvas;
}

namespace missions::fire {

class FireHose;
class FireStopTrigger;
class FireTruck;

// A hose's end that the finger drags: it follows halfway to the finger each drag, kept inside its
// limits (local to the rig, which stands where the truck's body is).
class NozzleHandle : public platform::Component, public characters::IDragTarget {
 public:
  static constexpr uint32_t DropLayer = 1024;
  static constexpr float ReturnSpeed = 40.0f;  // units per second on the way back
  static constexpr float TweenTime = 0.2f;
  static constexpr float maxParticleSpeed = 15.0f;

  float leftBorder = -8.0f, rightBorder = -1.0f, bottomBorder = -4.0f, upperBorder = 8.0f;
  platform::Vector2 offset{1.0f, 1.0f};  // added to the finger, so the end shows beside it
  platform::Vector2 startTangent{0.0f, -1.0f};
  platform::Vector2 endTangent{1.0f, 0.0f};
  platform::Vector2 initialPosition;  // local, at creation
  const char* kind = "hose";          // in the report: "rear" or "front"

  platform::Ref<FireHose> Hose;
  platform::Ref<FireTruck> Truck;
  bool DragBlocked = true;
  bool IsDragging = false;
  platform::Vector2 EndTangent{0.0f, 1.0f};  // the hose's direction at this end (rig space)

  void Awake() override;
  void Update() override;

  void OnClickStarted(platform::Vector2 position) override;
  void OnDrag(platform::Vector2 position) override;
  void OnDrop(platform::Vector2 position, characters::IDropTarget* dropTarget) override;

  // Back to where it hangs at the speed of the reel; unblocked there unless the fire is out.
  void ReturnToStart();
  // Back to where it hangs, blocked, then callback.
  void ReturnToInitPoint(std::function<void()> callback);
  // Its local position clamped to the limits.
  platform::Vector2 Clamp(platform::Vector2 local) const;
  float DistanceOut() const;

 protected:
  void MoveTowardsFinger(platform::Vector2 position);
  void MoveBack(std::function<void()> then);
};

// The rear hose's end: dropped on the hydrant it clicks on and the front nozzle comes free.
class RearNozle : public NozzleHandle {
 public:
  std::function<void()> AttachAction;
  RearNozle() { kind = "rear"; }
  bool Attached() const { return attached_; }

  void OnClickStarted(platform::Vector2 position) override;
  void OnDrop(platform::Vector2 position, characters::IDropTarget* dropTarget) override;
  void AttachHose(platform::Vector2 point);
  // Back on the reel: it may be attached again at the next stop.
  void Detach() { attached_ = false; }

 private:
  bool attached_ = false;
};

// The front nozzle: pulled out past minEmissionDistance it sprays, faster the further it is out.
class FrontNozzle : public NozzleHandle {
 public:
  platform::Ref<platform::ParticleSystem> waterParticles;
  float minEmissionDistance = 2.0f;
  float maxEmissionDistance = 10.0f;
  FrontNozzle() { kind = "front"; }

  bool Spraying() const { return spraying_; }

  void OnClickStarted(platform::Vector2 position) override;
  void OnDrag(platform::Vector2 position) override;
  void OnDrop(platform::Vector2 position, characters::IDropTarget* dropTarget) override;
  void StopWater();

 private:
  bool spraying_ = false;
};

// One hose drawn as a three-point spline from its reel (the hose object's origin) to its handle,
// sagging under gravity, with water drops that run along it while water flows.
class FireHose : public platform::Component {
 public:
  static constexpr int Points = 3;
  static constexpr float Epsilon = 0.1f;

  std::vector<platform::Ref<characters::CurveFollower>> curveFollows;
  float gravity = 10.0f;
  platform::Ref<platform::SpriteShapeRenderer> controller;
  platform::Ref<NozzleHandle> dragHandle;
  platform::Ref<platform::GameObject> nozzleVisuals;

  void Awake() override;
  void FixedUpdate() override;

  // The drops run from the reel to the end (or back, from the hydrant to the reel); the drops
  // start evenly spaced along the hose.
  void StartWaterMove();
  void StartReverseWaterMove();
  void StopWaterMove();
  bool WaterMoving() const { return moving_; }
  // Where drop i of n starts, in pieces of the path (the hose has Points - 1 pieces).
  static float DropStart(int i, int n);
  // Lays the spline out for the handle's place (in the hose's frame).
  void Shape();

 private:
  void StartDrops(bool forward);
  bool moving_ = false;
};

class FireTruck : public vehicles::Vehicle {
 public:
  platform::Ref<road::TuttorialCanvas> TuttorialHydrant, TuttorialHose;
  platform::Ref<RearNozle> rearDragHandle;
  platform::Ref<FrontNozzle> frontDragHandle;
  platform::Ref<platform::GameObject> rig;  // the hoses, following the body
  platform::Ref<FireStopTrigger> FireStop;
  bool InputDetectedHydrant = false;
  bool InputDetectedHose = false;
  bool MissionComplete = false;

  FrontNozzle* FrontDragHandle() const { return frontDragHandle.Get(); }

  void Initialize() override;
  void LateUpdate() override;

  void EnableRearHoseDrag();
  void EnableFrontHoseDrag();
  // Hides a hint hand at the child's first touch of its hose.
  void DeactivateTutorial(NozzleHandle* handle);
  // The front nozzle back, then the rear hose, then the stop is told.
  void ReturnFrontHose();
  void ReturnRearHose();
  // Puts the rig where the body is.
  void FollowBody();

 private:
  platform::Routine HydrantHint();
};

}  // namespace missions::fire
