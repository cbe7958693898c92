// The automatic car: a car on rails for the chase levels. It glides along the road surface at a
// set speed, a constant height above it, tilted with the road, and hops between lanes on a short
// parabola when asked. Nobody steers it: taps, obstacles and missions ask it to change lane, slow
// down or stop at a point. Lane k lies linesOffset × k above lane 0 (the road itself); a lane
// further up is drawn as the road's far side.
//
// The body is kinematic: each physics step the model moves it to the next point along the road
// (its velocity follows), so triggers see it move and nothing pushes it off its lane.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "vehicles/car_model.h"

namespace platform {
class Transform;
}

namespace vehicles {

class AutoCarModel : public BaseCarModel {
 public:
  // Height of the car's origin above the road surface.
  float offset = 3.0f;
  // Wheel pictures, spun to match the speed (their radius below).
  std::vector<platform::Ref<platform::GameObject>> wheels;
  float wheelRadius = 3.0f;
  float maxSpeed = 40.0f;
  // Slowing down never goes below this.
  float minSpeed = 20.0f;
  // Speed change per second.
  float acceleration = 20.0f;
  // Gravity of the lane-change hop.
  float gravity = 20.0f;
  uint32_t roadLayer = 1u << kRoadLayer;
  // Lanes above lane 0 (lanes 0 … reserveLines).
  int reserveLines = 1;
  float linesOffset = 1.2f;
  // Seconds of a lane change.
  float transitionTime = 1.0f;
  // How far the up axis turns towards the road's normal each step.
  float orientationShare = 0.2f;

  bool AutoAcceleration = true;
  // The mission's block of lane changes (a cut-scene, the finish). A hop under way refuses them
  // too, without touching this flag, so a hop never leaves it set.
  bool ControlIsBlocked = false;
  // Called when a hop to another lane begins (from, to).
  std::function<void(int, int)> onLaneChanged;

  float MaxSpeed() const { return maxSpeed; }
  float LinearAcceleration() const { return acceleration; }
  float CurrentSpeed() const { return currentSpeed_; }
  int RoadLine() const { return roadLine_; }
  float CurrentLineOffset() const { return currentLineOffset_; }
  bool Hopping() const { return hopRunning_; }
  bool Stopping() const { return stopRunning_; }
  // The last road point found under the car (kept through a scan that finds no road).
  bool HasWaypoint() const { return hasWaypoint_; }
  platform::Vector2 Waypoint() const { return waypoint_; }
  platform::Vector2 WaypointNormal() const { return waypointNormal_; }

  // Ask for a lane change (refused while ControlIsBlocked, or with no lane to change to). LineDown
  // from lane 0 goes up instead and LineUp from the top lane goes down, so with one reserve lane
  // either toggles between the two.
  void LineUp();
  void LineDown();
  // Put the car on lane 0 or lane 1 whatever ControlIsBlocked says.
  void OnFirstLine();
  void OnSecondLine();
  // Lose value of speed, unless already at or below minSpeed.
  void SlowDown(float value);
  // One step of the automatic acceleration towards maxSpeed.
  void Accelerate();
  void SetSpeed(float newSpeed) { maxSpeed = newSpeed; }
  // Puts the car on lane k at once, without a hop (placing a car when a level is built).
  void PlaceOnLine(int k);
  // Drawing orders move by this much per lane up (negative: a far lane draws behind).
  int laneOrderStep = 0;
  // Sets the current speed at once (placing a car by hand, tests).
  void SetCurrentSpeed(float s) { currentSpeed_ = s; }
  // Brake evenly to stand still at x = stopPointX, then call callback. A stop point at or behind
  // the car stops it where it is and calls back at once. Callers switch AutoAcceleration off.
  void Stop(float stopPointX, std::function<void()> callback);

  void FixedUpdate() override;
  void OnDisable() override;

  // Whether LineUp and LineDown are taken now.
  bool LaneChangeAllowed() const { return !ControlIsBlocked && !hopRunning_ && reserveLines > 0; }

 private:
  // Hops from the current offset to lane `to`'s; a hop under way is cancelled and the new one
  // starts where the car is.
  void StartHop(int to);
  platform::Routine HopRoutine(float from, int to);
  platform::Routine BrakeRoutine(float brake, std::function<void()> callback);
  void ScanRoad(float x);
  void UpdateSound();
  void ShiftOrders(int lanes);

  float currentSpeed_ = 0.0f;
  int roadLine_ = 0;
  float currentLineOffset_ = 0.0f;
  bool hasWaypoint_ = false;
  platform::Vector2 waypoint_;
  platform::Vector2 waypointNormal_{0.0f, 1.0f};
  bool hopRunning_ = false;
  platform::RoutineId hop_;
  bool stopRunning_ = false;
  platform::RoutineId stop_;
};

}  // namespace vehicles
