#include "missions/cola/cola_scene.h"

#include <memory>

#include "characters/drag_targets.h"
#include "characters/physics_drag_system.h"
#include "level/level_scenes.h"
#include "missions/cola/cola_stop.h"
#include "missions/cola/cola_truck.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/counted_order.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "platform/app/app_module.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "shell/game_enums.h"
#include "shell/ui_kit.h"
#include "shell/utilities.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::cola {

namespace {

constexpr const char* kTruckTemplate = "ColaTruck";
constexpr const char* kPanelTemplate = "ColaPanel";
constexpr float kStopX = 20.0f;  // where the truck stops on the stop tile
constexpr float kShopX = 3.4f;   // the shop, ahead of the truck's nose
constexpr int kLoadOrder = 22;   // the crates on the bed: over the body, under the wheels
// Where the three crates stand on the truck's bed (the body's frame; the bed is at y 0.5).
constexpr float kCrateX[3] = {-2.0f, -0.95f, 0.1f};
constexpr float kBedY = 0.5f;
constexpr Vector2 kCratePivot{0.5f, 0.0648f};
constexpr float kCrateMiddle = 0.45f;  // half a crate's height with its bottle tops

std::string CrateFile(int kind) {
  return "props/cola_crate_" + kit::MarkedColors()[static_cast<size_t>(kind)] + ".svg";
}

// A stop: the flat road, the shop that orders crates (its front takes them), the stop's trigger
// and its camera, moved a little ahead so the shop is in view on every screen.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<ColaStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "ColaStopTrigger";
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX - 0.5f, at.y, at.z});
  }
  GameObject* shop = GameObject::Create("Shop", &go.transform());
  shop->transform().SetLocalPosition({kStopX + kShopX + 0.3f * static_cast<float>(variant), 0.25f, 0});
  shop->SetLayer(characters::kDropTargetLayer);
  kit::AddPicture(*shop, "Picture", "props/cola_shop.svg", {0.5f, 0.0326f}, {0, 0, 0}, -9);
  auto* area = shop->AddComponent<BoxCollider2D>(Vector2{3.6f, 3.0f}, Vector2{0.0f, 1.5f});
  area->SetIsTrigger(true);
  stop->shop = shop;
}

// The truck: the road vehicle with three crates on its bed.
void BuildTruck(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Cola, [](GameObject& body) { return body.AddComponent<ColaTruck>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* truck = body ? body->GetComponent<ColaTruck>() : nullptr;
  if (!truck) {
    Log::Error("ColaTruck: the vehicle was not built; it cannot deliver");
    return;
  }
  truck->panelPrefab = kPanelTemplate;
  GameObject* load = GameObject::Create("Load", &body->transform());
  for (int i = 0; i < 3; ++i) {
    kit::AddPicture(*load, "Crate", CrateFile(i), kCratePivot, {kCrateX[i], kBedY, 0}, kLoadOrder);
  }
  truck->load = load;
}

// The order: the crates the child drags (standing where the load's are), and the board over the
// shop with a crate and its count for each colour still wanted.
void BuildPanel(GameObject& go) {
  auto* panel = go.AddComponent<ColaPanel>();
  GameObject* crates = GameObject::Create("Crates", &go.transform());
  panel->pieceContainer = crates;
  for (int i = 0; i < 3; ++i) {
    GameObject* crateGo =
        GameObject::Create("Crate_" + kit::MarkedColors()[static_cast<size_t>(i)], &crates->transform());
    // The crate's object is at its middle (where a finger takes it and the hand points), its
    // picture stands on the bed below.
    crateGo->transform().SetLocalPosition({kCrateX[i], kBedY + kCrateMiddle, 0});
    crateGo->SetLayer(characters::kDraggableLayer);
    SpriteRenderer* sr =
        kit::AddPicture(*crateGo, "Picture", CrateFile(i), kCratePivot, {0, -kCrateMiddle, 0}, kLoadOrder);
    auto* col = crateGo->AddComponent<BoxCollider2D>(Vector2{1.0f, 1.0f});
    col->SetIsTrigger(true);
    auto* crate = crateGo->AddComponent<kit::DraggedPiece>();
    crate->kind = i;
    crate->sr = sr;
    crate->returnSpeed = 40.0f;
    crate->dragScaleFactor = 1.1f;
    crate->acceptSound = shell::SoundType::ColaBox;
  }
  GameObject* board = GameObject::Create("Board", &go.transform());
  panel->board = board;
  kit::AddPicture(*board, "Plate", "ui/coin_tray.svg", {0.5f, 0.5f}, {0, 0, 0}, 59);
  RectTransform* badges = CreateUIElement("Badges", &board->transform());
  auto* canvas = badges->gameObject().AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->sortingOrder = 61;
  badges->sizeDelta = {540.0f, 200.0f};
  badges->transform().SetLocalScale({0.01f, 0.01f, 1.0f});
  const float xs[3] = {-170.0f, 0.0f, 170.0f};
  for (int i = 0; i < 3; ++i) {
    kit::AddCountBadge(&badges->transform(), xs[i], panel->countPanels[static_cast<size_t>(i)], CrateFile(i));
  }
}

void DressColaLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The hand: press on a crate, carry it to the shop, lift (the order moves both points).
  kit::BuildHintHand(w, "ColaTuttorial", kit::DragHint({700.0f, 400.0f}, {1300.0f, 450.0f}));
  kit::AddOrderPlayer<ColaTruck>(handler);
}

}  // namespace

std::vector<std::string> StopTileNames() { return {"ColaStop_0", "ColaStop_1", "ColaStop_2"}; }

void RegisterColaTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kTruckTemplate, BuildTruck);
  kit::RegisterOnce(kPanelTemplate, BuildPanel);
}

void RegisterMission() {
  RegisterColaTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "ColaRule", StopTileNames()); };
  options.vehicleTemplate = kTruckTemplate;
  options.dress = DressColaLevel;
  level::SetLevelOptions(shell::CarType::Cola, std::move(options));
}

}  // namespace missions::cola
