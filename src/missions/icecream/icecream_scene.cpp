/*
 * Puts the ice-cream level together from named templates and three level options. RegisterMission
 * registers the stops, buyers and bus, then hands the level a rule maker, the bus's template name
 * and a dressing function. Names tie the parts together: the rule's tile pool uses the list the
 * stops are registered from, and each stop's queue builds its buyers' names with the prefix used
 * at registration. Kinds are tied by position, so a wish number, a name and a picture agree only
 * while all follow the order of IcecreamKinds.
 */
#include "missions/icecream/icecream_scene.h"

#include <memory>

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "level/level_scenes.h"
#include "missions/icecream/icecream_bus.h"
#include "missions/icecream/icecream_generation_rule.h"
#include "missions/icecream/icecream_stop.h"
#include "missions/kit/character_queue.h"
#include "missions/kit/choice_auto_player.h"
#include "missions/kit/choice_panel.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_stop.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/app/app_module.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite.h"
#include "platform/render/sprite_renderer.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "road/tuttorial_canvas.h"
#include "shell/game_enums.h"
#include "shell/utilities.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::icecream {

namespace {

constexpr const char* kBusTemplate = "IcecreamBus";

std::shared_ptr<Sprite> WorldSprite(const std::string& file, Vector2 pivot = {0.5f, 0.5f}) {
  return Sprite::Load(Assets::FullPath(file), 100.0f, pivot);
}

// A stop: the flat road, a shelter with an ice-cream sign, the queue of buyers and the stop.
void BuildStopTile(GameObject& go, int variant) {
  auto* tile = go.AddComponent<IcecreamTile>();
  std::vector<std::string> buyers;
  for (const std::string& rig : BuyerRigs()) buyers.push_back("IcecreamBuyer_" + rig);
  // The remainder keeps the sign's index inside the list: with five kinds, variants 0, 1 and 2
  // show cone, double and lolly, and a variant 5 would show cone again.
  const std::string& kind = IcecreamKinds()[static_cast<size_t>(variant) % IcecreamKinds().size()];
  auto* stop = kit::AddServingStop<IcecreamStopActionTrigger>(go, buyers, "wishes/icecream_" + kind + ".svg", variant);
  stop->gameObject().name = "IcecreamStopTrigger";
  // The tile shares the stop's queue, because the rule fills it through the tile's SpawnBuyers;
  // without this link no buyer would come.
  tile->queue = stop->queue;
}

void BuildBus(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::IceCream,
                         [](GameObject& body) { return body.AddComponent<IcecreamBus>(); });
  // The bus component sits on the vehicle's body, not on the root, so it is looked up there.
  GameObject* body = vehicles::VehicleBody(root);
  auto* bus = body ? body->GetComponent<IcecreamBus>() : nullptr;
  if (!bus) {
    Log::Error("IcecreamBus: the vehicle was not built; it cannot serve");
    return;
  }
  // The hatch and the bus's ends (assets/vehicles/IceCream: the hatch at -1.5 .. 0.3, 0.95 .. 1.65).
  bus->window = {-0.6f, 1.3f};
  // The window point just set is the middle of the hatch: (-1.5 + 0.3) / 2 = -0.6 across and (0.95
  // + 1.65) / 2 = 1.3 up.
  bus->rear = -2.5f;
  bus->front = 2.45f;
  bus->coin = WorldSprite("ui/coin_1.svg");
}

road::GeneratorRule* MakeRule(GameObject& road) {
  auto* rule = kit::AddMissionRule<IcecreamGenerationRule>(road, "IcecreamRule");
  rule->stopPool.tileList = StopTileNames();
  return rule;
}

void Dress(World& w, road::RoadLevelHandler& handler) {
  if (!shell::ScreenShakeManager::Instance())
    w.CreateGameObject("ScreenShake")->AddComponent<shell::ScreenShakeManager>();
  auto* cream = w.CreateGameObject("AvaliableCream")->AddComponent<AvaliableCream>();
  // Name and picture are added in pairs, so one index means the same kind in both lists.
  for (const std::string& kind : IcecreamKinds()) {
    cream->names.push_back(kind);
    cream->iceCreams.push_back(WorldSprite("wishes/icecream_" + kind + ".svg"));
  }
  kit::ChoicePanel* panel = kit::BuildChoicePanel(w, "IcecreamPanel");
  // Filled here, the panel no longer has an empty assortment when the bus prepares, so PrepareJob
  // leaves these lists alone and just hides it.
  panel->assortment = cream->iceCreams;
  panel->kindNames = cream->names;
  panel->hint = kit::BuildHintHand(w, "IcecreamHint", kit::TapHint({960.0f, 900.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<kit::ChoiceAutoPlayer>()->panel = panel;
}

}  // namespace

const std::vector<std::string>& BuyerRigs() {
  static const std::vector<std::string> rigs{"Grandpa", "Auntie", "Bear", "Bunny"};
  return rigs;
}

std::vector<std::string> StopTileNames() { return {"IcecreamStop_0", "IcecreamStop_1", "IcecreamStop_2"}; }

void RegisterIcecreamTemplates() {
  road::RegisterRoadTemplates();
  characters::RegisterCloudTemplate();
  vehicles::RegisterVehicleTemplates();
  std::vector<std::string> stops = StopTileNames();
  for (size_t i = 0; i < stops.size(); ++i) {
    // A name that is already registered keeps its first builder, which is what lets this function
    // run again.
    if (Registry::HasTemplate(stops[i])) continue;
    int variant = static_cast<int>(i);
    // The builder runs later, when the loop is over, so it holds its own copy of the variant; the
    // buyers' builders copy their rig for the same reason.
    Registry::RegisterTemplate(stops[i], [variant](GameObject& go) { BuildStopTile(go, variant); });
  }
  for (const std::string& rig : BuyerRigs()) {
    std::string name = "IcecreamBuyer_" + rig;
    if (!Registry::HasTemplate(name)) {
      Registry::RegisterTemplate(name, [rig](GameObject& go) { kit::BuildQueueCharacter(go, rig); });
    }
  }
  if (!Registry::HasTemplate(kBusTemplate)) Registry::RegisterTemplate(kBusTemplate, BuildBus);
}

void RegisterMission() {
  RegisterIcecreamTemplates();
  level::LevelOptions options;
  options.makeRule = MakeRule;
  options.vehicleTemplate = kBusTemplate;
  options.dress = Dress;
  level::SetLevelOptions(shell::CarType::IceCream, std::move(options));
}

}  // namespace missions::icecream
