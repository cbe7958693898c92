#include "missions/pickup/pickup_scene.h"

#include <cmath>

#include "characters/drag_targets.h"
#include "level/level_scenes.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/counted_order.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/pickup/pickup_stop.h"
#include "missions/pickup/pickup_truck.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "shell/game_enums.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::pickup {

namespace {

constexpr const char* kTruckTemplate = "PickupFarm";
constexpr const char* kPanelTemplate = "PumpkinPanel";
constexpr float kStopX = 20.0f;
constexpr float kPatchX = 4.6f;  // the patch's middle, ahead of the pickup's nose
constexpr float kGroundY = 0.25f;
constexpr int kLoadOrder = 19;   // the pumpkins in the bed: behind the body's side, so they sit in it
constexpr int kPieceOrder = 40;  // the patch's pumpkins, over the road and the patch
// Where the loaded pumpkins lie in the bed (the body's frame; their bottoms behind the side, the
// smaller ones on top of the others, so each shows over the side).
constexpr float kBedFloorY[kSizeCount] = {1.0f, 0.88f, 0.8f};
constexpr float kLoadX[kSizeCount][PickupTruck::kSlotsPerSize] = {{-2.0f, -0.85f}, {-1.55f, -0.95f}, {-1.9f, -1.2f}};
constexpr float kLoadZ[kSizeCount] = {2.0f, 1.0f, 0.0f};  // the small ones in front

// The picture's pivot: the pumpkin's ground line is 0.04 above the picture's bottom edge, and the
// picture is a whole number of pixels high (see tools/art/props.py).
Vector2 PumpkinPivot(int kind) {
  float w = PumpkinWidth(kind);
  float height = std::ceil((w * 0.92f + 0.12f) * 100.0f - 0.01f) / 100.0f;
  return {0.5f, 0.04f / height};
}

// The three orders of the sizes along the patch, one per stop template.
constexpr int kPlaces[3][kSizeCount] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
constexpr float kPlaceX[kSizeCount] = {-1.3f, 0.0f, 1.35f};

// A stop: the flat road, the pumpkin patch ahead of the pickup (its pumpkins' places in this
// stop's order), the stop's trigger and its camera, moved a little ahead so the patch is in view.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<PickupStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "PickupStopTrigger";
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX + 0.3f, at.y, at.z});
  }
  GameObject* patch = GameObject::Create("PumpkinPatch", &go.transform());
  patch->transform().SetLocalPosition({kStopX + kPatchX, kGroundY, 0});
  kit::AddPicture(*patch, "Picture", "props/pumpkin_patch.svg", {0.5f + 0.0f, 0.0f}, {0, 0, 0}, -8);
  stop->patch = patch;
  for (int slot = 0; slot < kSizeCount; ++slot) {
    stop->placeX[static_cast<size_t>(kPlaces[variant % 3][slot])] = kPlaceX[slot];
  }
}

void BuildTruck(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Pickup,
                         [](GameObject& body) { return body.AddComponent<PickupTruck>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* truck = body ? body->GetComponent<PickupTruck>() : nullptr;
  if (!truck) {
    Log::Error("PickupTruck: the vehicle was not built; it cannot load");
    return;
  }
  truck->panelPrefab = kPanelTemplate;
  GameObject* load = GameObject::Create("Load", &body->transform());
  for (int k = 0; k < kSizeCount; ++k) {
    for (int j = 0; j < PickupTruck::kSlotsPerSize; ++j) {
      GameObject* slot = GameObject::Create(std::string("Pumpkin_") + SizeName(k), &load->transform());
      slot->transform().SetLocalPosition({kLoadX[k][j], kBedFloorY[k], 0});
      kit::AddPicture(*slot, "Picture", PumpkinFile(k), PumpkinPivot(k), {0, 0, 0},
                      kLoadOrder - static_cast<int>(kLoadZ[k]) - 3 * j);
      slot->SetActive(false);
      truck->load[static_cast<size_t>(k)][static_cast<size_t>(j)] = slot;
    }
  }
}

// The order: the three pumpkins the child drags (laid on the stop's patch when it opens), the bed's
// drop area, and the board over the pickup with a pumpkin and its count for each size wanted.
void BuildPanel(GameObject& go) {
  auto* panel = go.AddComponent<PumpkinOrder>();
  GameObject* pumpkins = GameObject::Create("Pumpkins", &go.transform());
  panel->pieceContainer = pumpkins;
  for (int k = 0; k < kSizeCount; ++k) {
    GameObject* p = GameObject::Create(std::string("Pumpkin_") + SizeName(k), &pumpkins->transform());
    p->SetLayer(characters::kDraggableLayer);
    // The object is the pumpkin's middle (where a finger takes it), its picture stands below.
    SpriteRenderer* sr =
        kit::AddPicture(*p, "Picture", PumpkinFile(k), PumpkinPivot(k), {0, -PumpkinHeight(k) * 0.5f, 0}, kPieceOrder);
    float w = PumpkinWidth(k);
    p->AddComponent<BoxCollider2D>(Vector2{std::max(w, 0.95f), std::max(PumpkinHeight(k), 0.95f)})->SetIsTrigger(true);
    auto* piece = p->AddComponent<kit::DraggedPiece>();
    piece->kind = k;
    piece->sr = sr;
    piece->returnSpeed = 25.0f;
    piece->dragScaleFactor = 1.15f;
    piece->acceptSound = shell::SoundType::PumpkinLoaded;
  }
  GameObject* bed = GameObject::Create("Bed", &go.transform());
  bed->SetLayer(characters::kDropTargetLayer);
  bed->AddComponent<BoxCollider2D>(Vector2{2.6f, 2.0f})->SetIsTrigger(true);
  bed->AddComponent<kit::OrderDropArea>();
  panel->bed = bed;

  GameObject* board = GameObject::Create("Board", &go.transform());
  panel->board = board;
  kit::AddPicture(*board, "Plate", "ui/coin_tray.svg", {0.5f, 0.5f}, {0, 0, 0}, 59, 0.82f);
  RectTransform* badges = CreateUIElement("Badges", &board->transform());
  auto* canvas = badges->gameObject().AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->sortingOrder = 61;
  badges->sizeDelta = {540.0f, 200.0f};
  badges->transform().SetLocalScale({0.01f, 0.01f, 1.0f});
  for (int k = 0; k < kSizeCount; ++k) {
    Image* badge =
        kit::AddCountBadge(&badges->transform(), 0.0f, panel->countPanels[static_cast<size_t>(k)], PumpkinFile(k));
    // The sizes show on the board as they are: the small one smaller, the big one bigger.
    Transform* slot = badge ? badge->transform().parent() : nullptr;
    if (Transform* icon = slot ? slot->Find("Icon") : nullptr) {
      float s = 0.55f + 0.24f * static_cast<float>(k);
      icon->SetLocalScale({s, s, 1.0f});
    }
  }
}

void DressPickupLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The hand: press on a pumpkin, carry it into the bed, lift (the order moves both points).
  kit::BuildHintHand(w, "PickupTuttorial", kit::DragHint({1200.0f, 700.0f}, {500.0f, 450.0f}));
  kit::AddOrderPlayer<PickupTruck>(handler);
}

}  // namespace

std::vector<std::string> StopTileNames() { return {"PickupStop_0", "PickupStop_1", "PickupStop_2"}; }

void RegisterPickupTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kTruckTemplate, BuildTruck);
  kit::RegisterOnce(kPanelTemplate, BuildPanel);
}

void RegisterMission() {
  RegisterPickupTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "PickupRule", StopTileNames()); };
  options.vehicleTemplate = kTruckTemplate;
  options.dress = DressPickupLevel;
  level::SetLevelOptions(shell::CarType::Pickup, std::move(options));
}

}  // namespace missions::pickup
