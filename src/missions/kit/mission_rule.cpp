/*
 * Picks the order of the stop templates, then lays the whole road from it: start tiles, stops,
 * finish. The pools have to be initialized before the layout is handed them, and without a
 * Generator the results of the last layout stay as they were.
 */
#include "missions/kit/mission_rule.h"

#include "missions/kit/stop_layout.h"
#include "road/level_generator.h"
#include "shell/extensions.h"

namespace missions::kit {

std::vector<int> MissionRule::StopOrder() {
  return shell::Extensions::GenerateIndexSequence(stopPool.ListCount() - 1, stopCount);
}

void MissionRule::GenerateTilesByRule() {
  if (!Generator) return;
  sequence = StopOrder();
  GenerateStartingTiles();
  finishTilePool.RandomInitialize(&transform(), -1);
  // No instances yet: the layout makes a fresh one per stop.
  stopPool.RandomInitialize(&transform(), 0);
  stops.clear();
  OnLayoutStarted();
  StopRoad laid = LayStopsAndFinish(*this, stopPool, finishTilePool, sequence, minStopInterval,
                                    [this](int i, road::GenerationTile* tile) {
                                      // The hook runs before the tile joins stops, so an override
                                      // called for a tile does not find it there yet.
                                      OnStopLaid(i, tile);
                                      stops.push_back(tile);
                                    });
  finishTile = laid.finish;
}

}  // namespace missions::kit
