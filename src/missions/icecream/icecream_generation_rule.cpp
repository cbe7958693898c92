/*
 * Gives each ice-cream stop its buyers as it is laid, with wishes drawn over all kinds, and keeps
 * the stops in that order.
 */
#include "missions/icecream/icecream_generation_rule.h"

#include "missions/icecream/icecream_bus.h"
#include "missions/icecream/icecream_stop.h"

namespace missions::icecream {

void IcecreamGenerationRule::OnStopLaid(int, road::GenerationTile* tile) {
  auto* stop = dynamic_cast<IcecreamTile*>(tile);
  if (!stop) return;
  stop->SpawnBuyers(static_cast<int>(IcecreamKinds().size()));
  icecreamStops.push_back(stop);
}

}  // namespace missions::icecream
