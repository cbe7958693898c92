// The mobile crane's level: its templates (the stops with their loads and platforms, the crane)
// and the level options that make the Avtocran scene play the mission.
#pragma once

#include <string>
#include <vector>

namespace missions::crane {

// The layer of the loads: they lie on the road and touch nothing else (not the crane).
inline constexpr int kCargoLayer = 22;

std::vector<std::string> StopTileNames();
void RegisterCraneTemplates();
// Makes the Avtocran road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::crane
