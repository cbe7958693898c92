// A mission's stop: a road tile with a stop trigger. The car entering the trigger's outer area is
// handed to the autopilot, which brings it to the stop's position; entering the inner area starts
// the stop's job once (whatever the car's colliders do afterwards): the stop's camera takes over,
// "stop_started" is logged, and after startDelay seconds the mission's Job routine runs, written
// top to bottom (walk in, ask, wait for the child, pay, walk out). When Job returns the stop ends:
// the camera goes, the car goes back to the child, "stop_ended" is logged and the stop switches
// itself off for good. A stop with hidesPedal hides the pedal while its job runs (the child works
// on the task, not on driving, and the driving hint does not come back meanwhile).
#pragma once

#include <string>

#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "road/road_action_trigger.h"

namespace platform {
class GameObject;
class VirtualCamera;
}  // namespace platform
namespace vehicles {
class Vehicle;
}

namespace missions::kit {

class MissionStop : public road::RoadActionTrigger {
 public:
  float startDelay = 1.0f;
  bool hidesPedal = false;
  // The vehicle being served (set when the job starts).
  platform::Ref<vehicles::Vehicle> CurrentVehicle;

  bool Started() const { return started_; }
  bool Ended() const { return ended_; }

  void StartActionSequence() override;
  void EndActionSequence() override;
  void OnAutopilotEnter(vehicles::CarModel* model) override;
  void OnAutopilotExit(vehicles::CarModel* model) override;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
  void OnEnable() override;

 protected:
  // The stop's job; the stop ends when it returns. The default does nothing.
  virtual platform::Routine Job();
  // Whether this stop serves the vehicle (any Vehicle unless a mission says otherwise).
  virtual bool Serves(vehicles::Vehicle& /*vehicle*/) { return true; }
  // The job has begun (the car is being brought in), and the stop is ending (before its event).
  virtual void OnStopStarted() {}
  virtual void OnStopEnding() {}

 private:
  platform::Routine Run();
  bool started_ = false;
  bool ended_ = false;
};

// The parts of a stop tile that AddStop makes.
struct StopParts {
  platform::GameObject* road = nullptr;  // the tile's road piece
  platform::VirtualCamera* camera = nullptr;
};

// Makes tile a road tile laid with roadTemplate's road (for a mission's tiles without a stop, such as
// an obstacle's); null when there is no such template.
platform::GameObject* LayTileRoad(platform::GameObject& tile, const std::string& roadTemplate);

// Lays the road of roadTemplate on the tile (the stop's tile is that road), and a stop trigger of
// type Stop at stopX along it with its outer autopilot area and its close-up camera.
StopParts AddStopParts(platform::GameObject& tile, road::RoadActionTrigger& trigger, float stopX,
                       const std::string& roadTemplate);
template <typename Stop>
Stop* AddStop(platform::GameObject& tile, float stopX, const std::string& roadTemplate = "RoadFlatLong",
              StopParts* parts = nullptr);

}  // namespace missions::kit

#include "platform/core/game_object.h"

namespace missions::kit {

template <typename Stop>
Stop* AddStop(platform::GameObject& tile, float stopX, const std::string& roadTemplate, StopParts* parts) {
  platform::GameObject* go = platform::GameObject::Create("StopTrigger", &tile.transform());
  auto* stop = go->AddComponent<Stop>();
  StopParts made = AddStopParts(tile, *stop, stopX, roadTemplate);
  if (parts) *parts = made;
  return stop;
}

}  // namespace missions::kit
