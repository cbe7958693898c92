/*
 * Flashes a vehicle's drawables by switching them off and on from a routine. StartBlinking takes a
 * snapshot of each drawable's enabled state in held_, and Show works only from that snapshot, so
 * lists collected anew by Initialize take effect at the next blink.
 */
#include "vehicles/car_blinker.h"

#include "characters/road_character.h"
#include "platform/core/game_object.h"
#include "platform/render/drawable.h"
#include "vehicles/vehicle.h"

using namespace platform;

namespace vehicles {

void CarBlinker::Initialize() {
  if (blinking_) Restore();
  StopRoutine(routine_);
  blinking_ = false;
  carRenderers.clear();
  charRenderers.clear();
  for (Drawable* d : gameObject().GetComponentsInChildren<Drawable>(true)) {
    bool character = d->GetComponentInParent<VehicleDriver>(true) != nullptr ||
                     d->GetComponentInParent<characters::RoadCharacter>(true) != nullptr;
    (character ? charRenderers : carRenderers).emplace_back(d);
  }
}

void CarBlinker::StartBlinking() {
  // Must come before the new snapshot: restarted in a dark half, the blink would otherwise record
  // its drawables as off and leave them hidden.
  if (blinking_) Restore();
  StopRoutine(routine_);
  blinking_ = false;
  held_.clear();
  if (blinkCar) {
    for (auto& r : carRenderers) {
      if (Drawable* d = r.Get()) held_.push_back({d, d->enabled()});
    }
  }
  if (blinkCharacter) {
    for (auto& r : charRenderers) {
      if (Drawable* d = r.Get()) held_.push_back({d, d->enabled()});
    }
  }
  if (blinkCounts <= 0 || held_.empty()) return;
  ++blinksStarted_;
  blinking_ = true;
  routine_ = StartRoutine(BlinkRoutine());
}

Routine CarBlinker::BlinkRoutine() {
  for (int i = 0; i < blinkCounts; ++i) {
    Show(false);
    // Half the cycle dark, half lit: at 0.3 s and three counts the blink lasts about 0.9 s.
    co_await Wait::Seconds(blinkDuration * 0.5f);
    Show(true);
    co_await Wait::Seconds(blinkDuration * 0.5f);
  }
  blinking_ = false;
}

void CarBlinker::Show(bool visible) {
  for (Held& h : held_) {
    // On: back to the drawable's own state (one that was off before the blink stays off).
    if (Drawable* d = h.drawable.Get()) d->SetEnabled(visible && h.wasEnabled);
  }
}

void CarBlinker::Restore() { Show(true); }

void CarBlinker::OnDisable() {
  // Disabling in a dark half would otherwise leave the drawables off.
  if (blinking_) Restore();
  blinking_ = false;
}

}  // namespace vehicles
