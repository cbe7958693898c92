/*
 * Switches a stop's colliders and camera, reports its start and end, and steers the car through
 * the control manager's autopilot. An AutopilotVolume passes a car's entry and exit to its
 * trigger, whose overrides decide what to do. AutopilotRedirector is the simplest such trigger: it
 * sets one destination on approach and another on contact.
 */
#include "road/road_action_trigger.h"

#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "road/road_level_handler.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace road {

namespace {
// The model has to be on the collider's own object; null for anything else, which the callers
// ignore.
vehicles::CarModel* CarOf(Collider2D* c) { return c ? c->gameObject().GetComponent<vehicles::CarModel>() : nullptr; }
}  // namespace

void RoadActionTrigger::Start() { Manager(); }

// Prefers the level handler's manager and falls back to a search of the scene. A manager that was
// found is kept; after a miss the next call looks again.
vehicles::CarControlManager* RoadActionTrigger::Manager() {
  if (!ControllManager) {
    if (RoadLevelHandler* h = RoadLevelHandler::LevelHandler()) ControllManager = h->ControlManager();
    if (!ControllManager) ControllManager = world().FindObjectOfType<vehicles::CarControlManager>();
  }
  return ControllManager.Get();
}

bool RoadActionTrigger::DriveTo(Vector2 destination) {
  vehicles::CarControlManager* m = Manager();
  if (!m) return false;
  m->ActivateAutopilot(destination);
  return true;
}

void RoadActionTrigger::DisableTriggers() {
  if (Collider2D* c = actionTrigger.Get()) c->SetEnabled(false);
  if (Collider2D* c = autopilotVolume.Get()) c->SetEnabled(false);
  IsActive = false;
}

void RoadActionTrigger::EnableTriggers() {
  if (Collider2D* c = actionTrigger.Get()) c->SetEnabled(true);
  if (Collider2D* c = autopilotVolume.Get()) c->SetEnabled(true);
  IsActive = true;
}

void RoadActionTrigger::ActivateCamera() {
  if (VirtualCamera* c = triggerCamera.Get()) c->SetPriority(activeCameraLayer);
}

void RoadActionTrigger::DisableCamera() {
  if (VirtualCamera* c = triggerCamera.Get()) c->SetPriority(inactiveCameraLayer);
}

// The number is drawn from the handler's counter at the first report and then kept: the first stop
// to begin gets 0, the next 1, and a repeated report changes neither. Without a handler it is 0.
void RoadActionTrigger::ReportStopStarted() {
  if (stopIndex_ < 0) {
    RoadLevelHandler* h = RoadLevelHandler::LevelHandler();
    stopIndex_ = h ? h->stopsStarted++ : 0;
  }
  Report::Event("stop_started", {{"index", stopIndex_}});
}

// A stop that never reported a start is sent as index 0, not as the internal -1.
void RoadActionTrigger::ReportStopEnded() { Report::Event("stop_ended", {{"index", stopIndex_ < 0 ? 0 : stopIndex_}}); }

// --- AutopilotVolume ------------------------------------------------------------------------------

void AutopilotVolume::OnTriggerEnter2D(Collider2D* other) {
  RoadActionTrigger* t = trigger.Get();
  if (vehicles::CarModel* m = CarOf(other); m && t) t->OnAutopilotEnter(m);
}

void AutopilotVolume::OnTriggerExit2D(Collider2D* other) {
  RoadActionTrigger* t = trigger.Get();
  if (vehicles::CarModel* m = CarOf(other); m && t) t->OnAutopilotExit(m);
}

// --- AutopilotRedirector --------------------------------------------------------------------------

void AutopilotRedirector::OnAutopilotEnter(vehicles::CarModel* model) {
  if (model && model->GetComponent<vehicles::Vehicle>()) DriveTo(transform().position().xy());
}

void AutopilotRedirector::OnTriggerEnter2D(Collider2D* other) {
  if (!CarOf(other)) return;
  GameObject* to = redirection.Get();
  // Without a redirection the destination remains this trigger's own position.
  DriveTo(to ? to->transform().position().xy() : transform().position().xy());
}

}  // namespace road
