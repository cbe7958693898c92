// Laying a mission's road: a fixed number of stop tiles at least a path length apart, then the
// finish, then road on past it. The taxi uses it, and so can every mission whose stops come one
// after another along the road (the crane, the ambulance, the double-decker, the sticker car).
#pragma once

#include <functional>
#include <vector>

namespace road {
class GeneratorRule;
class GenerationTile;
class TilePool;
}  // namespace road

namespace missions::taxi {

// The template indices 0..maxIndex shuffled (each once), read cyclically into sequenceLength
// entries: every template is used once before any repeats. Empty when maxIndex < 0.
std::vector<int> GenerateIndexSequence(int maxIndex, int sequenceLength);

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

}  // namespace missions::taxi
