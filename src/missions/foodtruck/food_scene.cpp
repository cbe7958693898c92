/*
 * Builds the road levels of the two serving trucks from a FoodSet each. Registration stores
 * closures under names that begin with the set's name; stop tiles, buyers and trucks are put
 * together when those templates are instantiated, and the rule and the dressing when the level
 * runs its options. The names are the only link between the parts, so the rule's tile list and the
 * vehicle name have to match what RegisterSet registered. The set's list of kinds likewise feeds
 * the stop pictures, the choice panel and the rule's count.
 */
#include "missions/foodtruck/food_scene.h"

#include <memory>

#include "characters/character_cloud.h"
#include "level/level_scenes.h"
#include "missions/foodtruck/food_truck.h"
#include "missions/kit/character_queue.h"
#include "missions/kit/choice_auto_player.h"
#include "missions/kit/choice_panel.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "platform/app/app_module.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "road/tuttorial_canvas.h"
#include "shell/utilities.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::foodtruck {

namespace {

std::string TruckTemplate(const FoodSet& set) { return set.name + "Truck"; }

std::string Picture(const FoodSet& set, const std::string& kind) {
  return "wishes/" + set.pictureGroup + "_" + kind + ".svg";
}

void BuildStopTile(GameObject& go, const FoodSet& set, int variant) {
  auto* tile = go.AddComponent<FoodTile>();
  std::vector<std::string> buyers;
  for (const std::string& rig : BuyerRigs()) buyers.push_back(set.name + "Buyer_" + rig);
  // The modulo keeps the variant inside the list: with five kinds, variants 0 to 2 take the first
  // three and variant 5 would take the first again. The list must not be empty, or this divides by
  // zero.
  const std::string& kind = set.kinds[static_cast<size_t>(variant) % set.kinds.size()];
  auto* stop = kit::AddServingStop<FoodStopTrigger>(go, buyers, Picture(set, kind), variant);
  stop->gameObject().name = set.name + "StopTrigger";
  // Tile and stop share one queue, so the buyers that the rule adds through the tile are the ones
  // waiting at this stop.
  tile->queue = stop->queue;
}

void BuildTruck(GameObject& root, const FoodSet& set) {
  vehicles::BuildVehicle(root, set.type, [](GameObject& body) { return body.AddComponent<FoodTruck>(); });
  GameObject* body = vehicles::VehicleBody(root);
  // The component sits on the vehicle's body, not on the root, so it is looked up there; a null
  // body or component ends in the error below.
  auto* truck = body ? body->GetComponent<FoodTruck>() : nullptr;
  if (!truck) {
    Log::Error(set.name, "Truck: the vehicle was not built; it cannot serve");
    return;
  }
  truck->window = set.window;
  truck->rear = set.rear;
  truck->front = set.front;
}

void Dress(World& w, road::RoadLevelHandler& handler, const FoodSet& set) {
  if (!shell::ScreenShakeManager::Instance())
    w.CreateGameObject("ScreenShake")->AddComponent<shell::ScreenShakeManager>();
  kit::ChoicePanel* panel = kit::BuildChoicePanel(w, set.name + "CheckPanel");
  // Both lists grow in step, so an index means the same kind in the pictures, the names and
  // set.kinds.
  for (const std::string& kind : set.kinds) {
    panel->assortment.push_back(Sprite::Load(Assets::FullPath(Picture(set, kind)), 100.0f, {0.5f, 0.5f}));
    panel->kindNames.push_back(kind);
  }
  panel->hint = kit::BuildHintHand(w, set.name + "Hint", kit::TapHint({960.0f, 900.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<kit::ChoiceAutoPlayer>()->panel = panel;
}

void RegisterSet(const FoodSet& set) {
  std::vector<std::string> stops = StopTileNames(set);
  for (size_t i = 0; i < stops.size(); ++i) {
    if (Registry::HasTemplate(stops[i])) continue;
    int variant = static_cast<int>(i);
    // The set is captured by reference and must outlive the registry; both sets are function
    // statics, so they do. The variant is copied because the loop variable is gone when the tile
    // is built.
    Registry::RegisterTemplate(stops[i], [&set, variant](GameObject& go) { BuildStopTile(go, set, variant); });
  }
  for (const std::string& rig : BuyerRigs()) {
    std::string name = set.name + "Buyer_" + rig;
    if (!Registry::HasTemplate(name)) {
      Registry::RegisterTemplate(name, [rig](GameObject& go) { kit::BuildQueueCharacter(go, rig); });
    }
  }
  if (!Registry::HasTemplate(TruckTemplate(set))) {
    Registry::RegisterTemplate(TruckTemplate(set), [&set](GameObject& root) { BuildTruck(root, set); });
  }
}

void RegisterLevel(const FoodSet& set) {
  level::LevelOptions options;
  options.makeRule = [&set](GameObject& road) {
    auto* rule = kit::AddMissionRule<FoodGenerationRule>(road, (set.name + "GenerationRule").c_str());
    rule->stopPool.tileList = StopTileNames(set);
    rule->kinds = static_cast<int>(set.kinds.size());
    return rule;
  };
  options.vehicleTemplate = TruckTemplate(set);
  options.dress = [&set](World& w, road::RoadLevelHandler& h) { Dress(w, h, set); };
  level::SetLevelOptions(set.type, std::move(options));
}

}  // namespace

const std::vector<std::string>& BuyerRigs() {
  static const std::vector<std::string> rigs{"Grandpa", "Auntie", "Bear", "Bunny"};
  return rigs;
}

std::vector<std::string> StopTileNames(const FoodSet& set) {
  // The position in this list becomes the tile's variant: "FoodStop_1" gets variant 1 and so the
  // picture of "hotdog".
  return {set.name + "Stop_0", set.name + "Stop_1", set.name + "Stop_2"};
}

void RegisterFoodTemplates() {
  road::RegisterRoadTemplates();
  characters::RegisterCloudTemplate();
  vehicles::RegisterVehicleTemplates();
  RegisterSet(FoodTruckSet());
  RegisterSet(MilkTruckSet());
}

void RegisterMission() {
  RegisterFoodTemplates();
  RegisterLevel(FoodTruckSet());
  RegisterLevel(MilkTruckSet());
}

}  // namespace missions::foodtruck
