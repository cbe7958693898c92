// The monster truck's level: four big obstacles on the road that the truck's wheels grind down
// stage by stage, then the finish. Its templates and the level options for the MonstrTruck scene.
#pragma once

#include <string>
#include <vector>

namespace missions::monster {

std::vector<std::string> ObstacleTileNames();
void RegisterMonsterTemplates();
// Makes the MonstrTruck road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::monster
