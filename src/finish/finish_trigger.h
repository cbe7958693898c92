// The finish of every level: a road action trigger that stops the car and starts the cup
// ceremony once, however many of the car's colliders enter it.
#pragma once

#include "platform/core/object.h"
#include "road/road_action_trigger.h"

namespace vehicles {
class CarModel;
class Vehicle;
}  // namespace vehicles

namespace finish {

class FinishCup;

class UniversalFinishTrigger : public road::RoadActionTrigger {
 public:
  platform::Ref<FinishCup> finish;
  platform::Ref<vehicles::Vehicle> Vehicle;
  // How many times the ceremony was started (tests and the report).
  int ceremoniesStarted = 0;

  void StartActionSequence() override;
  void EndActionSequence() override;
  void OnAutopilotEnter(vehicles::CarModel* model) override;
  void OnAutopilotExit(vehicles::CarModel*) override {}
  void OnTriggerEnter2D(platform::Collider2D* other) override;
};

}  // namespace finish
