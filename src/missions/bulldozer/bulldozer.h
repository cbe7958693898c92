// The bulldozer: at each stop a hole gapes in the road with sand heaps before it. While the task is
// open the child's finger drives the bulldozer through the blade controller: a press on the
// bulldozer lowers the blade, and the bulldozer rolls after the finger, pushing the heaps ahead of
// its blade until each slides into the hole; letting go lifts the blade. A heap pressed on directly
// is too heavy for a finger: it wobbles with the wrong-answer sound; a press on the empty road or
// sky makes the blade nod, and the hand shows the drag again. The bulldozer never drives its
// blade past the hole's near edge before the hole is full.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/pointer_event.h"
#include "platform/math/vector.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

namespace platform {
class GameObject;
}

namespace missions::bulldozer {

class BulldozerStop;

// Pushes the heaps still on the road (their middles, ascending) ahead of a blade whose edge is at
// edgeX: each lies at least halfWidth ahead of the edge or of the heap behind it (pushed heaps
// close up to each other). Returns how many of the front heaps now reach past lipX, the hole's
// near edge (they fall in); the others keep their places in xs.
int PushHeaps(float edgeX, float lipX, float halfWidth, std::vector<float>& xs);
// The drive power (0..maxPower) towards the finger at targetX for a blade edge at edgeX that may go
// no further than limitX: full a few units away, easing off close by, none at the limit or behind.
float DrivePower(float edgeX, float targetX, float limitX, float maxPower);

class Bulldozer : public vehicles::Vehicle {
 public:
  float bladeDownAngle = -13.0f;  // degrees: the edge on the road
  float bladeUpAngle = 14.0f;     // lifted, as it drives
  float bladeTime = 0.25f;
  // The blade's edge relative to the blade's pivot (the picture's corner that meets the road).
  platform::Vector2 edgeLocal{1.85f, -0.6f};
  platform::Ref<platform::GameObject> blade;  // the blade's part (it turns about its pivot)
  platform::Ref<BulldozerStop> Stop;          // the stop whose hole is open

  // Where a press takes hold of the bulldozer: from this far behind its middle to this far ahead
  // of the blade's edge, up to this high over its middle.
  float grabBehind = 2.6f;
  float grabAhead = 0.9f;
  float grabHeight = 3.0f;

  void Initialize() override;
  // Whether a world point is on the bulldozer or its blade (a press there takes hold).
  bool Under(platform::Vector2 world) const;
  // A press beside the bulldozer: the blade nods (with its sound) to show what drives it.
  void NodBlade();
  void LowerBlade();
  void RaiseBlade();
  bool BladeLowered() const { return lowered_; }
  // The blade's edge in the world.
  platform::Vector2 BladeEdge() const;

 private:
  bool lowered_ = false;
};

// The finger's control of the bulldozer during a stop's task, on a full-screen image of its own
// canvas (above the pedal zone, which is hidden meanwhile). The autopilot is off while it drives.
class BladeController : public vehicles::VehicleController {
 public:
  float maxPower = 0.6f;
  platform::Ref<Bulldozer> dozer;
  platform::Ref<BulldozerStop> stop;

  // The task at stop opens: the controller takes the bulldozer from the autopilot.
  void Begin(BulldozerStop& at, Bulldozer& vehicle);
  // The task is over: the blade goes up, the controller lets go of the bulldozer.
  void End();
  bool Holding() const { return finger_ != platform::kNoPointer; }

  bool OnPointerDown(platform::PointerEventData& e) override;
  bool OnBeginDrag(platform::PointerEventData& e) override;
  bool OnDrag(platform::PointerEventData& e) override;
  bool OnPointerUp(platform::PointerEventData& e) override;
  void FixedUpdate() override;

 private:
  float WorldX(platform::Vector2 screen) const;
  int32_t finger_ = platform::kNoPointer;
  float targetX_ = 0.0f;
};

}  // namespace missions::bulldozer
