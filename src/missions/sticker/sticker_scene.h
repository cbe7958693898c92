// The sticker car's level: its templates (the stops with their places and belts, the products, the
// car) and the level options that make the StickerCar scene play the mission.
#pragma once

#include <string>
#include <vector>

namespace missions::sticker {

std::vector<std::string> StopTileNames();
void RegisterStickerTemplates();
// Makes the StickerCar road scene play the mission (called once at start-up).
void RegisterMission();

}  // namespace missions::sticker
