#include "finish/finish_trigger.h"

#include "finish/finish_cup.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/physics/collider2d.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace finish {

namespace {
vehicles::Vehicle* VehicleOf(Collider2D* c) { return c ? c->gameObject().GetComponent<vehicles::Vehicle>() : nullptr; }
}  // namespace

void UniversalFinishTrigger::OnTriggerEnter2D(Collider2D* other) {
  // A trigger that has fired keeps its areas off; the flag also covers a second body entering in
  // the same step as the first.
  if (!IsActive) return;
  vehicles::Vehicle* v = VehicleOf(other);
  if (!v || !Manager()) return;
  Vehicle = v;
  StartActionSequence();
  DisableTriggers();
}

void UniversalFinishTrigger::StartActionSequence() {
  DriveTo(transform().position().xy());
  ActivateCamera();
  ++ceremoniesStarted;
  Report::Event("finish_reached", {{"x", transform().position().x}});
  if (FinishCup* cup = finish.Get()) {
    cup->TargetVehicle = Vehicle;
    cup->GoToCupDelayed();
  }
}

void UniversalFinishTrigger::EndActionSequence() {
  if (vehicles::CarControlManager* m = Manager()) m->ActivatePlayerControll();
  DisableTriggers();
  DisableCamera();
}

void UniversalFinishTrigger::OnAutopilotEnter(vehicles::CarModel* model) {
  if (model && model->GetComponent<vehicles::Vehicle>()) DriveTo(transform().position().xy());
}

}  // namespace finish
