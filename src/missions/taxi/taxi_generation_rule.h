// The taxi's road: the start, the spawn tile, stopCount passenger stops at least minStopInterval
// of path apart (no two following stops with the same passenger; the last stop's passenger is
// left out, since nobody boards there), the finish and road beyond it, all laid at the start.
#pragma once

#include <string>
#include <vector>

#include "missions/kit/mission_rule.h"

namespace missions::taxi {

class TaxiPassengerTile;

class TaxiGenerationRule : public kit::MissionRule {
 public:
  std::string lastPassengerPrefab;
  // The stops of the last layout, in road order (tests and the automatic player).
  std::vector<TaxiPassengerTile*> passengerStops;

 protected:
  void OnLayoutStarted() override;
  void OnStopLaid(int index, road::GenerationTile* tile) override;
};

}  // namespace missions::taxi
