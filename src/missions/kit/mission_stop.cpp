#include "missions/kit/mission_stop.h"

#include "platform/camera/virtual_camera.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_shape.h"
#include "road/generation_tile.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace missions::kit {

namespace {
vehicles::Vehicle* VehicleOn(GameObject& go) { return go.GetComponent<vehicles::Vehicle>(); }
}  // namespace

void MissionStop::OnEnable() {
  // A tile that comes back into view keeps a served stop switched off.
  if (started_) DisableTriggers();
  else EnableTriggers();
}

void MissionStop::OnTriggerEnter2D(Collider2D* other) {
  if (started_ || !IsActive || !other) return;
  vehicles::Vehicle* v = VehicleOn(other->gameObject());
  if (!v || !Serves(*v) || !Manager()) return;
  CurrentVehicle = v;
  StartActionSequence();
}

void MissionStop::StartActionSequence() {
  if (started_) return;
  started_ = true;
  DriveTo(transform().position().xy());
  OnStopStarted();
  ReportStopStarted();
  ActivateCamera();
  StartRoutine(Run());
}

Routine MissionStop::Run() {
  co_await Wait::Seconds(startDelay);
  if (hidesPedal) {
    if (vehicles::Vehicle* v = CurrentVehicle.Get()) v->SetPedalVisible(false);
  }
  co_await Job();
  EndActionSequence();
}

Routine MissionStop::Job() { co_return; }

void MissionStop::OnAutopilotEnter(vehicles::CarModel* model) {
  // Once the job has begun the autopilot already holds the car at the stop: a car whose task moves
  // it back into the outer area (an arm's swing, a prop's push) is not brought in a second time,
  // which would lift it off the road with the autopilot's pull.
  if (!IsActive || started_ || ended_ || !model) return;
  vehicles::Vehicle* v = VehicleOn(model->gameObject());
  if (v && Serves(*v)) DriveTo(transform().position().xy());
}

void MissionStop::OnAutopilotExit(vehicles::CarModel* model) {
  // While the job runs the autopilot holds the car; the end of the stop gives it back.
  if (started_ || !model || !VehicleOn(model->gameObject())) return;
  if (vehicles::CarControlManager* m = Manager()) m->ActivatePlayerControll();
}

void MissionStop::EndActionSequence() {
  if (ended_) return;
  ended_ = true;
  DisableCamera();
  if (hidesPedal) {
    if (vehicles::Vehicle* v = CurrentVehicle.Get()) v->SetPedalVisible(true);
  }
  if (vehicles::CarControlManager* m = Manager()) m->ActivatePlayerControll();
  DisableTriggers();
  if (vehicles::Vehicle* v = CurrentVehicle.Get()) v->UpdateStopNumber();
  OnStopEnding();
  ReportStopEnded();
}

GameObject* LayTileRoad(GameObject& tileGo, const std::string& roadTemplate) {
  World& w = tileGo.world();
  auto* tile = tileGo.GetComponent<road::GenerationTile>();
  if (!tile) tile = tileGo.AddComponent<road::GenerationTile>();
  GameObject* road = w.Instantiate(roadTemplate, &tileGo.transform());
  if (!road) {
    Log::Error("Tile: no road template '", roadTemplate, "'");
    return nullptr;
  }
  road->transform().SetLocalPosition({0, 0, 0});
  if (auto* inner = road->GetComponent<road::GenerationTile>()) {
    tile->roadShape = inner->roadShape ? inner->roadShape.Get() : road->GetComponent<SpriteShapeRenderer>();
    tile->surfaceShape = inner->surfaceShape;
    tile->surfaceCollider = inner->surfaceCollider;
    w.Destroy(inner);  // one tile: the road is this tile's
  }
  return road;
}

StopParts AddStopParts(GameObject& tileGo, road::RoadActionTrigger& trigger, float stopX,
                       const std::string& roadTemplate) {
  StopParts parts;
  parts.road = LayTileRoad(tileGo, roadTemplate);
  GameObject& trigGo = trigger.gameObject();
  trigGo.transform().SetLocalPosition({stopX, 1.0f, 0});
  // Wider than the autopilot's arrival distance, so a car it has stopped stands inside.
  auto* inner = trigGo.AddComponent<BoxCollider2D>(Vector2{7.0f, 8.0f});
  inner->SetIsTrigger(true);
  trigger.actionTrigger = inner;
  GameObject* volGo = GameObject::Create("AutopilotVolume", &tileGo.transform());
  volGo->transform().SetLocalPosition({stopX - 12.0f, 1.0f, 0});
  auto* outer = volGo->AddComponent<BoxCollider2D>(Vector2{18.0f, 14.0f});
  outer->SetIsTrigger(true);
  volGo->AddComponent<road::AutopilotVolume>()->trigger = &trigger;
  trigger.autopilotVolume = outer;
  GameObject* camGo = GameObject::Create("StopCamera", &tileGo.transform());
  camGo->transform().SetLocalPosition({stopX - 1.5f, 3.6f, -10});
  parts.camera = camGo->AddComponent<VirtualCamera>();
  parts.camera->lens.orthographicSize = 5.5f;
  parts.camera->SetPriority(trigger.inactiveCameraLayer);
  trigger.triggerCamera = parts.camera;
  return parts;
}

}  // namespace missions::kit
