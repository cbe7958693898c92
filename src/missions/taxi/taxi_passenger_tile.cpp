/*
 * Runs the waiting side of a taxi stop: it creates, hides and removes the passenger, and links the
 * stop to the taxi that arrives. The trigger remembers the taxi in Serves, writes itself into that
 * taxi's PassengerStop when the stop starts and clears it when the stop is ending. Job starts the
 * taxi's own sequence and then waits for the stop to be ended from outside the coroutine.
 */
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

// --- TaxiPassengerTile ------------------------------------------------------------------------------

std::string TaxiPassengerTile::SpawnPassenger(const std::string& last) {
  if (passengers.empty()) return {};
  int n = static_cast<int>(passengers.size());
  int index = Random::Range(0, n);
  // A repeat moves on to the next template, wrapping at the end: with four templates and last at
  // index 3, a draw of 3 becomes 0. With a single template (0 + 1) % 1 is 0 again, so that one
  // does repeat.
  if (passengers[static_cast<size_t>(index)] == last) index = (index + 1) % n;
  const std::string& name = passengers[static_cast<size_t>(index)];
  Vector3 at = waitingPlace ? waitingPlace->transform().position() : transform().position();
  GameObject* go = world().Instantiate(name, at, 0.0f, &transform());
  if (!go) {
    Log::Error("TaxiPassengerTile: no passenger template '", name, "'; nobody waits at this stop");
    // Passenger and passengerTemplate_ keep their old values here, and returning last leaves the
    // caller's no-repeat memory unchanged.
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
    // orthographicSize is half the view's height, so multiplying by aspect gives half its width:
    // size 5 and aspect 2 make 10, and the passenger lands 12 to the right of the camera.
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

bool TaxiPassengerTrigger::Serves(vehicles::Vehicle& vehicle) {
  auto* taxi = dynamic_cast<Taxi*>(&vehicle);
  if (taxi) CurrentTaxi = taxi;
  return taxi != nullptr;
}

void TaxiPassengerTrigger::OnStopStarted() {
  if (Taxi* taxi = CurrentTaxi.Get()) taxi->PassengerStop = this;
}

void TaxiPassengerTrigger::OnStopEnding() {
  if (Taxi* taxi = CurrentTaxi.Get()) taxi->PassengerStop = nullptr;
}

Routine TaxiPassengerTrigger::Job() {
  Taxi* taxi = CurrentTaxi.Get();
  if (!taxi) co_return;
  taxi->StartTaxiSequence();
  co_await Wait::Until([this] { return Ended(); });
}

}  // namespace missions::taxi
