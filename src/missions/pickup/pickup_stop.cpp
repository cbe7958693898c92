/*
 * Serves keeps the truck it accepts, and Job, a coroutine, later runs the order on that truck: it
 * opens the order, polls the panel and closes it. A panel that disappears meanwhile counts as
 * done, so the stop cannot hang.
 */
#include "missions/pickup/pickup_stop.h"

#include "missions/pickup/pickup_truck.h"
#include "platform/core/log.h"

using namespace platform;

namespace missions::pickup {

bool PickupStop::Serves(vehicles::Vehicle& vehicle) {
  auto* truck = dynamic_cast<PickupTruck*>(&vehicle);
  if (truck) Truck = truck;
  return truck != nullptr;
}

Routine PickupStop::Job() {
  PickupTruck* truck = Truck.Get();
  if (!truck || !patch) {
    Log::Error("PickupStop: ", gameObject().name, " has no pickup or no patch; the stop ends at once");
    co_return;
  }
  truck->OpenOrder(*this);
  Ref<PumpkinOrder> panel = truck->Panel();
  if (!panel) co_return;
  auto done = Wait::Until([panel] {
    PumpkinOrder* p = panel.Get();
    return !p || p->Done();
  });
  co_await done;
  if (PickupTruck* t = Truck.Get()) t->CloseOrder();
}

}  // namespace missions::pickup
