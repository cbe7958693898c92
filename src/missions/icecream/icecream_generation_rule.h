// The ice-cream bus's road: the kit's mission road (the start, stopCount ice-cream stops at least
// minStopInterval of path apart, the finish), each stop with its queue of buyers.
#pragma once

#include <vector>

#include "missions/kit/mission_rule.h"

namespace missions::icecream {

class IcecreamTile;

class IcecreamGenerationRule : public kit::MissionRule {
 public:
  IcecreamGenerationRule() {
    stopCount = 3;
    minStopInterval = 150.0f;
  }
  // The stops of the last layout, in road order.
  std::vector<IcecreamTile*> icecreamStops;

 protected:
  void OnLayoutStarted() override { icecreamStops.clear(); }
  void OnStopLaid(int index, road::GenerationTile* tile) override;
};

}  // namespace missions::icecream
