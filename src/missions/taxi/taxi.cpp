/*
 * Takes the taxi through a stop as a chain of callbacks. StartTaxiSequence branches on Passenger:
 * an empty taxi goes to Load, whose walk leads to PlacePassenger, PlaceCallback and EndStop, while
 * an occupied one opens the panel in UnloadPay, and the panel calls Unload when payment is done.
 * Unload walks the passenger out and then goes on to Load for the next one, so both branches
 * finish in EndStop. The steps share Passenger and PassengerStop.
 */
#include "missions/taxi/taxi.h"

#include "characters/passenger_point.h"
#include "characters/road_character.h"
#include "characters/route_container.h"
#include "characters/super_path.h"
#include "missions/taxi/taxi_panel.h"
#include "missions/taxi/taxi_passenger_tile.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"
#include "shell/audio_controller.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace missions::taxi {

void Taxi::PrepareJob() {
  // Start and StartTaxiSequence both come here, so whichever runs first does the setup and later
  // calls change nothing.
  if (initialized_) return;
  initialized_ = true;
  if (!taxiPanel && !taxiPanelPrefab.empty()) {
    // The panel lives under the vehicle's container (it goes with the taxi) but not under the
    // moving body: its colliders must not ride on the car's rigid body.
    Transform* parent = &Container().transform();
    if (GameObject* go = world().Instantiate(taxiPanelPrefab, parent)) {
      taxiPanel = go->GetComponent<TaxiPanel>();
      if (!taxiPanel) Log::Error("Taxi: the panel template '", taxiPanelPrefab, "' has no TaxiPanel");
    } else {
      Log::Error("Taxi: no panel template '", taxiPanelPrefab, "'; fares cannot be paid");
    }
  }
  if (!tuttorial) {
    // A named prefab comes first; the scene's hint is used when no name is given or the prefab
    // cannot be made.
    GameObject* go = tuttorialPrefab.empty() ? nullptr : world().Instantiate(tuttorialPrefab);
    tuttorial = go ? go->GetComponent<road::TuttorialCanvas>() : road::FindTaskHint(world());
  }
  if (TaxiPanel* p = taxiPanel.Get()) {
    p->CurrentTaxi = this;
    p->Tuttorial = tuttorial;
    p->gameObject().SetActive(false);
  }
  if (road::TuttorialCanvas* t = tuttorial.Get()) t->gameObject().SetActive(false);
}

void Taxi::StartTaxiSequence() {
  PrepareJob();
  if (Passenger) UnloadPay();
  else Load();
}

void Taxi::Load() {
  TaxiPassengerTrigger* stop = PassengerStop.Get();
  characters::RoadCharacter* waiting = stop ? stop->Passenger() : nullptr;
  if (!waiting) {
    EndStop();
    return;
  }
  // Set before the walk begins, because PlacePassenger reads it when the walk ends.
  Passenger = waiting;
  waiting->gameObject().SetActive(true);
  waiting->FaceLeft(true);
  characters::SuperPath chain(passengerEnterRoute.Get());
  Ref<Taxi> self = this;
  chain.MoveAlongSuperPath(
      waiting,
      [self] {
        if (Taxi* t = self.Get()) t->PlacePassenger();
      },
      0);
}

void Taxi::PlacePassenger() {
  characters::RoadCharacter* p = Passenger.Get();
  characters::PassengerPoint* seat = passengerPlace.Get();
  if (!p) {
    EndStop();
    return;
  }
  // A missing seat does not hold up the stop: the passenger is not placed, but PlaceCallback still
  // runs and ends it.
  if (seat) seat->PlacePassanger(p);
  PlaceCallback();
}

void Taxi::PlaceCallback() {
  if (characters::RoadCharacter* p = Passenger.Get()) {
    p->RunAnimation("idle_car", true, nullptr);  // seated
    if (characters::PassengerPoint* seat = passengerPlace.Get()) p->SetLayer(seat->sortingLayer);
    Report::Event("passenger_boarded", {{"passenger", p->gameObject().name}});
  }
  EndStop();
}

void Taxi::UnloadPay() {
  TaxiPanel* panel = taxiPanel.Get();
  if (!panel) {  // without a panel nobody can pay: the passenger gets out as if paid
    Unload();
    return;
  }
  // The pedal stays hidden while the fare is open, and Unload shows it again.
  SetPedalVisible(false);
  panel->gameObject().SetActive(true);
  panel->Open();
  if (characters::RoadCharacter* p = Passenger.Get()) {
    // The passenger waves and says hello, and the cloud shows the coins the ride costs.
    Ref<characters::RoadCharacter> who = p;
    p->RunAnimation("hi", false, [who] {
      if (characters::RoadCharacter* c = who.Get()) c->RunAnimation("idle_car", true, nullptr);  // still seated
    });
    if (shell::AudioController* a = shell::AudioController::Instance()) a->PlayVoice(shell::VoiceType::YooHoo);
    panel->ShowFareIn(p);
  }
}

void Taxi::Unload() {
  SetPedalVisible(true);
  if (TaxiPanel* panel = taxiPanel.Get()) {
    panel->HideFare();
    panel->gameObject().SetActive(false);
  }
  characters::RoadCharacter* p = Passenger.Get();
  // The passenger is out of the taxi from now on, whether or not the stop has one waiting.
  Passenger = nullptr;
  // With nobody to let out, control still passes to Load, which ends the stop if no one is waiting
  // there.
  if (!p) {
    Load();
    return;
  }
  characters::SuperPath chain(passengerExitRoute.Get());
  // The stop's route is added to the taxi's own exit route, so one walk covers both and the
  // callback comes once, at the end.
  if (TaxiPassengerTrigger* stop = PassengerStop.Get()) chain.AddPaths(stop->ExitRoute());
  // Detached before the walk, so the passenger no longer moves with the taxi.
  p->transform().SetParent(nullptr, true);
  Ref<Taxi> self = this;
  Ref<characters::RoadCharacter> who = p;
  chain.MoveAlongSuperPath(
      p,
      [self, who] {
        if (characters::RoadCharacter* c = who.Get()) {
          c->RunAnimation("idle", true, nullptr);
          if (Taxi* t = self.Get()) c->SetLayer(t->inDestination);
        }
        // This is outside the passenger check: even if the passenger has gone, the taxi must go on
        // to Load or the stop would not end.
        if (Taxi* t = self.Get()) t->UnloadCallback();
      },
      0);
  Report::Event("passenger_left", {{"passenger", p->gameObject().name}});
}

void Taxi::UnloadCallback() { Load(); }

void Taxi::EndStop() {
  if (TaxiPassengerTrigger* stop = PassengerStop.Get()) stop->EndActionSequence();
}

}  // namespace missions::taxi
