#include "missions/sticker/sticker_scene.h"

#include <memory>

#include "characters/drag_targets.h"
#include "characters/item_drop.h"
#include "characters/physics_drag_system.h"
#include "level/level_scenes.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/sticker/sticker_auto_player.h"
#include "missions/sticker/sticker_car.h"
#include "missions/sticker/sticker_stop.h"
#include "platform/app/app_module.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "shell/game_enums.h"
#include "shell/utilities.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::sticker {

namespace {

constexpr const char* kCarTemplate = "StickerCarShopper";
constexpr const char* kProductTemplate = "StickerProduct";
constexpr const char* kProducts = "props/products/products.json";
constexpr float kStopX = 20.0f;          // where the car stops on the stop tile
constexpr float kViewX = kStopX - 2.0f;  // the middle of the stop's view
constexpr float kBeltY = -1.15f;         // the belt runs along the bottom of the view, below the road
constexpr float kPlacesY = 6.3f;         // the places, over the car in the sky
constexpr float kPlaceSpacing = 2.2f;
constexpr float kProductScale = 1.2f;  // a product and its outline are the same size

std::shared_ptr<const characters::RecipeItemList> Products() {
  static std::shared_ptr<const characters::RecipeItemList> list =
      std::make_shared<const characters::RecipeItemList>(characters::RecipeItemList::Load(kProducts));
  return list;
}

// A stop: the flat road, the places panel over it and the belt along the bottom of its view.
void BuildStopTile(GameObject& go) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<StickerStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "StickerStopTrigger";
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kViewX, at.y, at.z});
  }

  // The places: a plate with three outlines, each taking its own product.
  GameObject* panelGo = GameObject::Create("Places", &go.transform());
  auto* panel = panelGo->AddComponent<characters::ItemDropPanel>();
  panel->recipes = Products();
  GameObject* body = GameObject::Create("PlacesBody", &panelGo->transform());
  body->transform().SetLocalPosition({kViewX + 0.5f, kPlacesY, 0});
  kit::AddPicture(*body, "Plate", "props/products/places_plate.svg", {0.5f, 0.5f}, {0, 0, 0}, 880);
  for (int i = 0; i < 3; ++i) {
    GameObject* placeGo = GameObject::Create("Place_" + std::to_string(i), &body->transform());
    placeGo->transform().SetLocalPosition({(static_cast<float>(i) - 1.0f) * kPlaceSpacing, 0, 0});
    placeGo->SetLayer(characters::kDropTargetLayer);
    auto* target = placeGo->AddComponent<characters::ItemDropTarget>();
    target->image = kit::AddPicture(*placeGo, "Outline", "props/products/apple_place.svg", {0.5f, 0.5f}, {0, 0, 0}, 890,
                                    kProductScale);
    placeGo->AddComponent<CircleCollider2D>(0.9f)->SetIsTrigger(true);
    panel->targets.emplace_back(target);
  }
  panelGo->SetActive(false);
  stop->dropPanel = panel;

  // The belt, wider than any screen, its products looping from the left edge to the right.
  GameObject* beltGo = GameObject::Create("Belt", &go.transform());
  // The belt's object is the line the products ride on, the band's middle a little lower.
  beltGo->transform().SetLocalPosition({kViewX, kBeltY + 0.2f, 0});
  kit::AddPicture(*beltGo, "Band", "props/products/belt.svg", {0.5f, 0.5f}, {0, -0.2f, 0}, 200);
  auto* belt = beltGo->AddComponent<characters::ProductLine>();
  belt->recipes = Products();
  belt->productPrefab = kProductTemplate;
  GameObject* limit = GameObject::Create("Limit", &beltGo->transform());
  limit->transform().SetLocalPosition({12.5f, 0.2f, 0});
  GameObject* enabler = GameObject::Create("Enabler", &beltGo->transform());
  enabler->transform().SetLocalPosition({-11.0f, 0.2f, 0});
  belt->limit = limit;
  belt->enabler = enabler;
  stop->belt = belt;
}

void BuildProduct(GameObject& go) {
  go.SetLayer(characters::kDraggableLayer);
  auto* item = go.AddComponent<characters::ProductItem>();
  item->sr = kit::AddPicture(go, "Picture", "props/products/apple.svg", {0.5f, 0.5f}, {0, 0, 0},
                             characters::ProductItem::LineOrder, kProductScale);
  auto* col = go.AddComponent<CircleCollider2D>(0.6f);
  col->SetIsTrigger(true);
  item->col = col;
}

void BuildCar(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::StickerCar,
                         [](GameObject& body) { return body.AddComponent<StickerCar>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* car = body ? body->GetComponent<StickerCar>() : nullptr;
  if (!car) {
    Log::Error("StickerCar: the vehicle was not built; it cannot shop");
    return;
  }
  car->recipes = Products();
}

void DressStickerLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The hand: press on a product on the belt, carry it up to its place, lift (the stop moves both).
  kit::BuildHintHand(w, "StickerTuttorial", kit::DragHint({500.0f, 120.0f}, {900.0f, 800.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<StickerAutoPlayer>();
}

}  // namespace

std::vector<std::string> StopTileNames() { return {"StickerStop_0", "StickerStop_1"}; }

void RegisterStickerTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), [](GameObject& go, int) { BuildStopTile(go); });
  kit::RegisterOnce(kProductTemplate, BuildProduct);
  kit::RegisterOnce(kCarTemplate, BuildCar);
}

void RegisterMission() {
  RegisterStickerTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "StickerRule", StopTileNames()); };
  options.vehicleTemplate = kCarTemplate;
  options.dress = DressStickerLevel;
  level::SetLevelOptions(shell::CarType::StickerCar, std::move(options));
}

}  // namespace missions::sticker
