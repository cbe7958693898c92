// The cola truck's level: its templates (the stops with their shops, the truck with its load, the
// order panel) and the level options that make the Cola scene play the mission.
#pragma once

#include <string>
#include <vector>

namespace missions::cola {

std::vector<std::string> StopTileNames();
void RegisterColaTemplates();
// Makes the Cola road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::cola
