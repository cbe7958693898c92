// The taxi's road: the start, the spawn tile, stopCount passenger stops at least minStopInterval
// of path apart (no two following stops with the same passenger; the last stop's passenger is
// left out, since nobody boards there), the finish and road beyond it, all laid at the start.
#pragma once

#include <string>
#include <vector>

#include "road/generator_rule.h"

namespace missions::taxi {

class TaxiPassengerTile;

class TaxiGenerationRule : public road::SimpleGeneratorRule {
 public:
  road::TilePool passengerStopPool;
  int stopCount = 4;
  int minStopInterval = 200;
  std::vector<int> sequence;
  std::string lastPassengerPrefab;
  // Another rule that should know the finish tile (the level dresses its rule's finish).
  road::SimpleGeneratorRule* finishOwner = nullptr;

  void GenerateTilesByRule() override;
  void Generate();

  // The stops of the last layout, in road order (tests and the automatic player).
  std::vector<TaxiPassengerTile*> stops;
};

}  // namespace missions::taxi
