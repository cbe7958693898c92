// The tractor's level: its templates (the stops with their fields, the tractor with its trailer and
// crates, the vegetables and the crates' counts) and the level options that make the Tractor scene
// play the mission.
#pragma once

#include <string>
#include <vector>

namespace missions::tractor {

std::vector<std::string> StopTileNames();
void RegisterTractorTemplates();
// Makes the Tractor road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::tractor
