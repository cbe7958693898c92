// The tow truck's level: pick-up stops (a broken-down car) and delivery stops (its garage) in
// turn, the truck, and the level options that make the Evacuator scene play the mission.
#pragma once

#include <vector>

#include "missions/kit/mission_rule.h"

namespace missions::tow {

// The layer of the broken-down cars: they roll on the road and touch nothing else.
inline constexpr int kTowCarLayer = 23;

// Pick-up (template 0) and delivery (template 1) in turn, stopCount stops in all.
class EvacuatorGenerationRule : public kit::MissionRule {
 protected:
  std::vector<int> StopOrder() override;
};

void RegisterTowTemplates();
// Makes the Evacuator road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::tow
