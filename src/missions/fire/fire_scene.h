// The fire engine's level: one stop per burning-house template, in list order, at least 100 units
// apart, then the finish. Its templates (the stop tiles with their houses, flames and hydrants,
// the truck with its hoses) and the level options that make the FireEngine scene play the mission.
#pragma once

#include <string>
#include <vector>

#include "missions/kit/mission_rule.h"

namespace missions::fire {

// Every stop template once, in the order of the list.
class FireGenerationRule : public kit::MissionRule {
 protected:
  std::vector<int> StopOrder() override;
};

std::vector<std::string> StopTileNames();
void RegisterFireTemplates();
// Makes the FireEngine road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::fire
