/*
 * Binds the stop to the HarvestTractor that arrives and runs its job as a coroutine, from opening
 * the order to closing it.
 */
#include "missions/tractor/tractor_stop.h"

#include "missions/tractor/harvest_tractor.h"
#include "platform/core/log.h"

using namespace platform;

namespace missions::tractor {

bool TractorStop::Serves(vehicles::Vehicle& vehicle) {
  auto* tractor = dynamic_cast<HarvestTractor*>(&vehicle);
  if (tractor) Tractor = tractor;
  return tractor != nullptr;
}

Routine TractorStop::Job() {
  HarvestTractor* tractor = Tractor.Get();
  if (!tractor || !field) {
    Log::Error("TractorStop: ", gameObject().name, " has no tractor or no field; the stop ends at once");
    co_return;
  }
  tractor->OpenOrder(*this);
  Ref<HarvestOrder> panel = tractor->Panel();
  if (!panel) co_return;
  // A panel that is gone counts as done, so the wait cannot outlive it; the tractor is looked up
  // again afterwards for the same reason.
  auto done = Wait::Until([panel] {
    HarvestOrder* p = panel.Get();
    return !p || p->Done();
  });
  co_await done;
  if (HarvestTractor* t = Tractor.Get()) t->CloseOrder();
}

}  // namespace missions::tractor
