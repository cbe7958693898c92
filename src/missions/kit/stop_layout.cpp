/*
 * Lays the road rightwards in one loop that alternates between filling distance with ordinary
 * tiles and attaching a stop or the finish. The count of placed tiles picks the next special one,
 * and the path length since the last of them decides when it is due.
 */
#include "missions/kit/stop_layout.h"

#include "platform/core/log.h"
#include "road/generation_tile.h"
#include "road/generator_rule.h"
#include "road/level_generator.h"
#include "road/tile_pool.h"

using namespace platform;

namespace missions::kit {

StopRoad LayStopsAndFinish(road::GeneratorRule& rule, road::TilePool& stopPool, road::TilePool& finishPool,
                           const std::vector<int>& sequence, float minStopInterval,
                           const std::function<void(int, road::GenerationTile*)>& onStop) {
  StopRoad laid;
  if (!rule.Generator) return laid;
  const int stopCount = static_cast<int>(sequence.size());
  int placed = 0;
  float sinceStop = 0.0f;
  // With an interval of 30 and ordinary tiles of 20, two tiles (40) come before the first stop.
  // The second half of the condition keeps road coming after the finish.
  while (placed < stopCount + 1 || sinceStop < minStopInterval) {
    if (sinceStop < minStopInterval) {
      road::GenerationTile* tile = rule.GenerateRight();
      // A tile without length would never raise sinceStop, and the loop would not end.
      if (!tile || tile->PathLength <= 0.0f) {
        Log::Error("Stops: the road ran out of ordinary tiles after ", placed, " stops");
        break;
      }
      sinceStop += tile->PathLength;
      continue;
    }
    road::GenerationTile* tile = nullptr;
    if (placed == stopCount) {
      tile = finishPool.GetRandomTile();
      if (!tile) Log::Error("Stops: no finish tile could be made; the road goes on without one");
    } else if (stopPool.PoolFromList(sequence[static_cast<size_t>(placed)])) {
      tile = stopPool.GetRandomTile();
    } else {
      Log::Error("Stops: stop template ", sequence[static_cast<size_t>(placed)], " could not be made");
    }
    if (!tile) break;
    if (placed < stopCount) {
      if (onStop) onStop(placed, tile);
      laid.stops.push_back(tile);
    } else {
      laid.finish = tile;
    }
    rule.Generator->AttachTileToRight(tile);
    ++placed;
    // The special tile's own length counts towards the next interval.
    sinceStop = tile->PathLength;
  }
  return laid;
}

}  // namespace missions::kit
