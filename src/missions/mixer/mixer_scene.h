// The concrete mixer's level: its templates (the stops with their moulds) and the level options
// that make the ConcreteMixer scene play the mission.
#pragma once

#include <string>
#include <vector>

namespace missions::mixer {

std::vector<std::string> StopTileNames();
void RegisterMixerTemplates();
// Makes the ConcreteMixer road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::mixer
