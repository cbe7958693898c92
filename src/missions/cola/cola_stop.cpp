/*
 * Serves keeps the truck that Job then works on: it opens the order, waits until the panel is done
 * or gone, and closes it.
 */
#include "missions/cola/cola_stop.h"

#include "missions/cola/cola_truck.h"
#include "platform/core/log.h"

using namespace platform;

namespace missions::cola {

bool ColaStop::Serves(vehicles::Vehicle& vehicle) {
  auto* truck = dynamic_cast<ColaTruck*>(&vehicle);
  if (truck) Truck = truck;
  return truck != nullptr;
}

Routine ColaStop::Job() {
  ColaTruck* truck = Truck.Get();
  if (!truck || !shop) {
    Log::Error("ColaStop: ", gameObject().name, " has no truck or no shop; the stop ends at once");
    co_return;
  }
  truck->OpenOrder(*this);
  Ref<ColaPanel> panel = truck->Panel();
  if (!panel) co_return;
  // Holding a Ref lets a destroyed panel end the wait instead of leaving the stop stuck.
  co_await Wait::Until([panel] {
    ColaPanel* p = panel.Get();
    return !p || p->Done();
  });
  if (ColaTruck* t = Truck.Get()) t->CloseOrder();
}

}  // namespace missions::cola
