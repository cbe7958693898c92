// The garbage truck's level: its templates (the stops with their cans, the cans, the truck with
// its bay) and the level options that make the GarbageTruck scene play the mission.
#pragma once

#include <string>
#include <vector>

namespace missions::garbage {

std::vector<std::string> StopTileNames();
void RegisterGarbageTemplates();
// Makes the GarbageTruck road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::garbage
