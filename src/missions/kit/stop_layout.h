// Laying a mission's road: a fixed number of stop tiles at least a path length apart, then the
// finish, then road on past it. MissionRule lays its stops with it; a rule of another shape can
// call it too.
#pragma once

#include <functional>
#include <vector>

namespace road {
class GeneratorRule;
class GenerationTile;
class TilePool;
}  // namespace road

namespace missions::kit {

struct StopRoad {
  std::vector<road::GenerationTile*> stops;  // in road order
  road::GenerationTile* finish = nullptr;
};

// After the starting tiles: ordinary road until minStopInterval of path, a fresh instance of stop
// template sequence[i] (onStop sees it before it is attached), again for each entry of sequence,
// then a tile of finishPool, then road for at least minStopInterval more. A template that cannot
// be made ends the layout early with one error line.
StopRoad LayStopsAndFinish(road::GeneratorRule& rule, road::TilePool& stopPool, road::TilePool& finishPool,
                           const std::vector<int>& sequence, float minStopInterval,
                           const std::function<void(int index, road::GenerationTile* tile)>& onStop);

}  // namespace missions::kit
