#include "missions/tractor/tractor_scene.h"

#include "characters/drag_targets.h"
#include "level/level_scenes.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/counted_order.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/tractor/harvest_tractor.h"
#include "missions/tractor/tractor_stop.h"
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
#include "shell/utilities.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::tractor {

namespace {

constexpr const char* kTractorTemplate = "TractorHarvest";
constexpr const char* kPanelTemplate = "HarvestPanel";
constexpr float kStopX = 20.0f;
constexpr float kFieldX = 1.2f;  // the field's middle, ahead of the tractor's nose
constexpr float kGroundY = 0.25f;
constexpr int kTrailerOrder = 18;  // behind the tractor's body, over what is loaded in its crates
constexpr int kLoadOrder = 17;
constexpr int kPieceOrder = 40;  // the field's vegetables, over the road and the field
// The vegetables' pictures: 1.1 high, the ground line 0.04 over the bottom edge.
constexpr Vector2 kVegPivot{0.5f, 0.04f / 1.1f};
// What lies in a crate: two of a kind side by side, their bottoms behind the crate's front.
constexpr float kLoadDX[HarvestTractor::kSlotsPerCrate] = {-0.2f, 0.2f};
constexpr float kLoadY[kVegCount] = {0.62f, 0.78f, 0.66f};
constexpr float kLoadScale = 0.8f;

// The three orders of the vegetables along the field, one per stop template.
constexpr int kPlaces[3][kVegCount] = {{1, 2, 0}, {0, 1, 2}, {2, 0, 1}};
constexpr float kPlaceX[kVegCount] = {-1.5f, 0.0f, 1.5f};

// A stop: the flat road, the field ahead of the tractor (its vegetables' places in this stop's
// order), the trigger and its camera, moved back so the trailer behind is in view too.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<TractorStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "TractorStopTrigger";
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX - 3.0f, at.y, at.z});
  }
  GameObject* field = GameObject::Create("Field", &go.transform());
  field->transform().SetLocalPosition({kStopX + kFieldX, kGroundY, 0});
  kit::AddPicture(*field, "Picture", "props/veg_field.svg", {2.4f / 5.4f, 0.04f / 1.9f}, {0, 0, 0}, -8);
  stop->field = field;
  for (int slot = 0; slot < kVegCount; ++slot) {
    stop->placeX[static_cast<size_t>(kPlaces[variant % 3][slot])] = kPlaceX[slot];
  }
}

// The tractor with its trailer (a picture on the body, behind it) and what its crates hold.
void BuildTractor(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Tractor,
                         [](GameObject& body) { return body.AddComponent<HarvestTractor>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* tractor = body ? body->GetComponent<HarvestTractor>() : nullptr;
  if (!tractor) {
    Log::Error("HarvestTractor: the vehicle was not built; it cannot harvest");
    return;
  }
  tractor->panelPrefab = kPanelTemplate;
  kit::AddPicture(*body, "Trailer", "props/tractor_trailer.svg", {0.0f, 0.0f}, {-5.6f, -0.66f, 0}, kTrailerOrder);
  GameObject* load = GameObject::Create("Load", &body->transform());
  for (int k = 0; k < kVegCount; ++k) {
    for (int j = 0; j < HarvestTractor::kSlotsPerCrate; ++j) {
      GameObject* slot = GameObject::Create(std::string("Veg_") + VegName(k), &load->transform());
      slot->transform().SetLocalPosition({CrateX(k) + kLoadDX[j], kLoadY[k], 0});
      kit::AddPicture(*slot, "Picture", VegFile(k), kVegPivot, {0, 0, 0}, kLoadOrder - j, kLoadScale);
      slot->SetActive(false);
      tractor->load[static_cast<size_t>(k)][static_cast<size_t>(j)] = slot;
    }
  }
}

// The order: the three vegetables the child drags (laid on the stop's field when it opens), and
// a drop area over each crate with the crate's count above it.
void BuildPanel(GameObject& go) {
  auto* panel = go.AddComponent<HarvestOrder>();
  GameObject* vegs = GameObject::Create("Vegetables", &go.transform());
  panel->pieceContainer = vegs;
  for (int k = 0; k < kVegCount; ++k) {
    GameObject* v = GameObject::Create(std::string("Veg_") + VegName(k), &vegs->transform());
    v->SetLayer(characters::kDraggableLayer);
    SpriteRenderer* sr =
        kit::AddPicture(*v, "Picture", VegFile(k), kVegPivot, {0, -VegHeight(k) * 0.5f, 0}, kPieceOrder);
    v->AddComponent<BoxCollider2D>(Vector2{1.0f, std::max(VegHeight(k), 0.95f)})->SetIsTrigger(true);
    auto* piece = v->AddComponent<kit::DraggedPiece>();
    piece->kind = k;
    piece->sr = sr;
    piece->returnSpeed = 25.0f;
    piece->dragScaleFactor = 1.2f;
    piece->acceptSound = shell::SoundType::CargoPlace;
  }
  for (int k = 0; k < kVegCount; ++k) {
    GameObject* crate = GameObject::Create(std::string("Crate_") + VegName(k), &go.transform());
    crate->SetLayer(characters::kDropTargetLayer);
    crate->AddComponent<BoxCollider2D>(Vector2{1.0f, 1.6f}, Vector2{0.0f, 0.2f})->SetIsTrigger(true);
    panel->crates[static_cast<size_t>(k)] = crate;
    // The badge over the crate: how many it waits for (hidden at zero).
    RectTransform* holder = CreateUIElement("Badge", &crate->transform());
    auto* canvas = holder->gameObject().AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->sortingOrder = 61;
    holder->sizeDelta = {100.0f, 100.0f};
    holder->transform().SetLocalScale({0.01f, 0.01f, 1.0f});
    holder->transform().SetLocalPosition({0.0f, 1.15f, 0.0f});
    kit::AddCountBadge(&holder->transform(), 0.0f, panel->countPanels[static_cast<size_t>(k)]);
    if (shell::CountPanel* b = panel->countPanels[static_cast<size_t>(k)].Get()) b->gameObject().SetActive(false);
  }
}

void DressTractorLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The hand: press on a vegetable, carry it to its crate, lift (the order moves both points).
  kit::BuildHintHand(w, "TractorTuttorial", kit::DragHint({1000.0f, 650.0f}, {400.0f, 450.0f}));
  kit::AddOrderPlayer<HarvestTractor>(handler);
}

}  // namespace

std::vector<std::string> StopTileNames() { return {"TractorStop_0", "TractorStop_1", "TractorStop_2"}; }

void RegisterTractorTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kTractorTemplate, BuildTractor);
  kit::RegisterOnce(kPanelTemplate, BuildPanel);
}

void RegisterMission() {
  RegisterTractorTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "TractorRule", StopTileNames()); };
  options.vehicleTemplate = kTractorTemplate;
  options.dress = DressTractorLevel;
  level::SetLevelOptions(shell::CarType::Tractor, std::move(options));
}

}  // namespace missions::tractor
