// What every mission's scene file would otherwise write again: registering its templates once, its
// stop tiles by variant, the plain stop rule, the touch systems a task of drags needs, and the
// automatic player of a counted order on the player's vehicle.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "missions/kit/auto_player.h"
#include "platform/app/app_module.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "road/road_level_handler.h"
#include "vehicles/car_model.h"

namespace road {
class GeneratorRule;
}

namespace missions::kit {

class CountedOrder;

// Registers a template unless one of that name is there already (a second call, or a test's own).
void RegisterOnce(const std::string& name, platform::TemplateBuilder builder);
// One stop tile template per name, each built by build(tile, variant), variant being its index.
void RegisterStopTiles(const std::vector<std::string>& names, std::function<void(platform::GameObject&, int)> build);
// A kit::MissionRule named name on the road with these stop templates: the rule of a mission whose
// stops need nothing done as they are laid.
road::GeneratorRule* AddPlainStopRule(platform::GameObject& road, const char* name, std::vector<std::string> stops);
// What a task of drags needs in the level: the scene's drag system and the screen shake.
void AddTouchSystems(platform::World& world);

// The player's vehicle of the running road level as a V (null outside one, or for another kind).
template <typename V>
V* PlayerVehicle() {
  road::RoadLevelHandler* h = road::RoadLevelHandler::LevelHandler();
  vehicles::BaseCarModel* car = h ? h->PlayerCar.Get() : nullptr;
  return car ? car->GetComponent<V>() : nullptr;
}

// Under --autoplay, the automatic player of the counted order of the player's vehicle V (its
// Panel()), on the level handler's object; null when not playing automatically.
template <typename V>
OrderAutoPlayer* AddOrderPlayer(road::RoadLevelHandler& handler, float firstLook = 1.4f) {
  if (!platform::CurrentAppOptions().autoplay) return nullptr;
  auto* player = handler.gameObject().AddComponent<OrderAutoPlayer>();
  player->firstLook = firstLook;
  player->findOrder = []() -> CountedOrder* {
    V* vehicle = PlayerVehicle<V>();
    return vehicle ? vehicle->Panel() : nullptr;
  };
  return player;
}

}  // namespace missions::kit
