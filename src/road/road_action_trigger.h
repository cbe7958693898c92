// Stops on the road. A stop is a tile carrying an action trigger with two areas: entering the outer
// one (AutopilotVolume) hands the car to the autopilot, which brings it to the stop's position;
// entering the inner one starts the stop's action sequence with the stop's own close-up camera.
// When the sequence ends the car goes back to the child and the stop switches itself off.
#pragma once

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class Collider2D;
class GameObject;
class VirtualCamera;
}  // namespace platform
namespace vehicles {
class CarControlManager;
class CarModel;
class Vehicle;
}  // namespace vehicles

namespace road {

class RoadActionTrigger : public platform::Component {
 public:
  platform::Ref<platform::Collider2D> actionTrigger;
  platform::Ref<platform::Collider2D> autopilotVolume;
  platform::Ref<platform::VirtualCamera> triggerCamera;
  int inactiveCameraLayer = 0;
  int activeCameraLayer = 20;
  platform::Ref<vehicles::CarControlManager> ControllManager;
  bool IsActive = true;

  platform::VirtualCamera* TriggerCamera() const { return triggerCamera.Get(); }

  virtual void StartActionSequence() = 0;
  virtual void EndActionSequence() = 0;
  virtual void OnAutopilotEnter(vehicles::CarModel* model) = 0;
  virtual void OnAutopilotExit(vehicles::CarModel* model) = 0;

  void DisableTriggers();
  void EnableTriggers();
  void ActivateCamera();
  void DisableCamera();
  // The report's stop_started and stop_ended; a stop's index is the order in which the level's
  // stops began (from 0). Missions call them from their sequences.
  void ReportStopStarted();
  void ReportStopEnded();
  int StopIndex() const { return stopIndex_; }

  // The level's control manager (the scene's when there is no level handler).
  void Start() override;

 protected:
  // Hands the car to the autopilot with a destination; false without a control manager.
  bool DriveTo(platform::Vector2 destination);
  // The manager, taken now when the first frame has not come yet.
  vehicles::CarControlManager* Manager();

 private:
  int stopIndex_ = -1;
};

// The outer area of a stop: forwards the car's entry and exit to its trigger.
class AutopilotVolume : public platform::Component {
 public:
  platform::Ref<RoadActionTrigger> trigger;
  void OnTriggerEnter2D(platform::Collider2D* other) override;
  void OnTriggerExit2D(platform::Collider2D* other) override;
};

// Draws the car towards itself and, once the car touches it, sends it on to `redirection`.
class AutopilotRedirector : public RoadActionTrigger {
 public:
  platform::Ref<platform::GameObject> redirection;
  void StartActionSequence() override {}
  void EndActionSequence() override {}
  void OnAutopilotEnter(vehicles::CarModel* model) override;
  void OnAutopilotExit(vehicles::CarModel*) override {}
  void OnTriggerEnter2D(platform::Collider2D* other) override;
};

}  // namespace road
