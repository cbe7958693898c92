// The pickup's level: its templates (the stops with their pumpkin patches, the pickup with its bed,
// the pumpkins and the board) and the level options that make the Pickup scene play the mission.
#pragma once

#include <string>
#include <vector>

namespace missions::pickup {

std::vector<std::string> StopTileNames();
void RegisterPickupTemplates();
// Makes the Pickup road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::pickup
