/*
 * Builds a vehicle's order panel once, then shows and hides it around each stop. OpenOrder and
 * CloseOrder are a pair: they set and clear the order's Stop, switch the panel and the pedal, and
 * call the subclass hooks. OpenOrder prepares the panel itself, so it does not depend on Start
 * having run.
 */
#include "missions/kit/order_vehicle.h"

#include "missions/kit/counted_order.h"
#include "missions/kit/mission_stop.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "road/start_hint.h"
#include "road/tuttorial_canvas.h"

using namespace platform;

namespace missions::kit {

void OrderVehicle::PrepareJob() {
  if (prepared_) return;
  // Set before the work, so a missing template is logged once and not tried again; OpenOrder then
  // returns with the pedal untouched.
  prepared_ = true;
  if (!order && !panelPrefab.empty()) {
    if (GameObject* go = world().Instantiate(panelPrefab, &Container().transform())) {
      order = go->GetComponent<CountedOrder>();
      if (!order) Log::Error(gameObject().name, ": the panel template '", panelPrefab, "' has no order");
    } else {
      Log::Error(gameObject().name, ": no panel template '", panelPrefab, "'; nothing can be handed over");
    }
  }
  if (!tuttorial) tuttorial = road::FindTaskHint(world());
  if (CountedOrder* o = order.Get()) {
    o->Vehicle = this;
    o->Tuttorial = tuttorial;
    o->gameObject().SetActive(false);
  }
  if (road::TuttorialCanvas* t = tuttorial.Get()) t->gameObject().SetActive(false);
}

void OrderVehicle::OpenOrder(MissionStop& stop) {
  PrepareJob();
  CountedOrder* o = order.Get();
  if (!o) return;
  SetPedalVisible(false);
  OnOrderOpening();
  // The order has its stop and an active object by the time Open runs.
  o->Stop = &stop;
  o->gameObject().SetActive(true);
  o->Open();
}

void OrderVehicle::CloseOrder() {
  if (CountedOrder* o = order.Get()) {
    o->gameObject().SetActive(false);
    o->Stop = nullptr;
  }
  // Reached even when there is no order, so the pedal comes back in either case.
  OnOrderClosed();
  SetPedalVisible(true);
}

}  // namespace missions::kit
