#include "missions/taxi/taxi_passenger_tile.h"

#include "characters/road_character.h"
#include "characters/route_container.h"
#include "missions/taxi/taxi.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace missions::taxi {

namespace {
Taxi* TaxiOf(GameObject& go) { return go.GetComponent<Taxi>(); }
}  // namespace

// --- TaxiPassengerTile ------------------------------------------------------------------------------

std::string TaxiPassengerTile::SpawnPassenger(const std::string& last) {
  if (passengers.empty()) return {};
  int n = static_cast<int>(passengers.size());
  int index = Random::Range(0, n);
  if (passengers[static_cast<size_t>(index)] == last) index = (index + 1) % n;
  const std::string& name = passengers[static_cast<size_t>(index)];
  Vector3 at = waitingPlace ? waitingPlace->transform().position() : transform().position();
  GameObject* go = world().Instantiate(name, at, 0.0f, &transform());
  if (!go) {
    Log::Error("TaxiPassengerTile: no passenger template '", name, "'; nobody waits at this stop");
    return last;
  }
  Passenger = go->GetComponentInChildren<characters::RoadCharacter>(true);
  if (!Passenger) Log::Error("TaxiPassengerTile: '", name, "' carries no RoadCharacter");
  passengerTemplate_ = name;
  return name;
}

void TaxiPassengerTile::HidePassenger() {
  characters::RoadCharacter* p = Passenger.Get();
  if (!p) return;
  Vector3 at = p->transform().position();
  if (VirtualCamera* cam = vcam.Get()) {
    at.x = cam->transform().position().x + cam->lens.orthographicSize * cam->lens.aspect * PassengerScreenShift;
  }
  p->transform().SetPosition(at);
  p->gameObject().SetActive(false);
}

void TaxiPassengerTile::RemovePassenger() {
  if (characters::RoadCharacter* p = Passenger.Get()) world().Destroy(&p->gameObject());
  Passenger = nullptr;
  passengerTemplate_.clear();
}

// --- TaxiPassengerTrigger ---------------------------------------------------------------------------

characters::RoadCharacter* TaxiPassengerTrigger::Passenger() const {
  TaxiPassengerTile* s = stop.Get();
  return s ? s->Passenger.Get() : nullptr;
}

void TaxiPassengerTrigger::OnEnable() {
  // A tile that comes back into view keeps a served stop switched off.
  if (started_) DisableTriggers();
  else EnableTriggers();
}

void TaxiPassengerTrigger::OnTriggerEnter2D(Collider2D* other) {
  // Overshooting, bouncing or a second collider of the taxi entering again start nothing.
  if (started_ || !IsActive || !other) return;
  Taxi* taxi = TaxiOf(other->gameObject());
  if (!taxi || !Manager()) return;
  CurrentTaxi = taxi;
  StartActionSequence();
}

void TaxiPassengerTrigger::StartActionSequence() {
  if (started_) return;
  started_ = true;
  DriveTo(transform().position().xy());
  if (Taxi* taxi = CurrentTaxi.Get()) taxi->PassengerStop = this;
  ReportStopStarted();
  StartRoutine(DelayedStart(static_cast<float>(delay)));
  ActivateCamera();
}

Routine TaxiPassengerTrigger::DelayedStart(float seconds) {
  co_await Wait::Seconds(seconds);
  if (Taxi* taxi = CurrentTaxi.Get()) taxi->StartTaxiSequence();
  else EndActionSequence();
}

void TaxiPassengerTrigger::OnAutopilotEnter(vehicles::CarModel* model) {
  if (!IsActive || ended_ || !model || !TaxiOf(model->gameObject())) return;
  DriveTo(transform().position().xy());
}

void TaxiPassengerTrigger::OnAutopilotExit(vehicles::CarModel* model) {
  // While the job runs the autopilot holds the taxi; the end of the stop gives it back.
  if (started_ || !model || !TaxiOf(model->gameObject())) return;
  if (vehicles::CarControlManager* m = Manager()) m->ActivatePlayerControll();
}

void TaxiPassengerTrigger::EndActionSequence() {
  if (ended_) return;
  ended_ = true;
  DisableCamera();
  Taxi* taxi = CurrentTaxi.Get();
  if (taxi) taxi->PassengerStop = nullptr;
  if (vehicles::CarControlManager* m = Manager()) m->ActivatePlayerControll();
  DisableTriggers();
  if (taxi) taxi->UpdateStopNumber();
  ReportStopEnded();
}

}  // namespace missions::taxi
