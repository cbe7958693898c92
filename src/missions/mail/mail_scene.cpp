/*
 * Registers builders for the mail level's stops, van and parcel tray under template names, then
 * sets level options that refer to them. The van refers to its tray by name too, so the parts meet
 * through these strings. A colour's kind, 0 to 2, ties a parcel to its mailbox and badge, whatever
 * order the boxes stand in.
 */
#include "missions/mail/mail_scene.h"

#include "characters/drag_targets.h"
#include "characters/physics_drag_system.h"
#include "level/level_scenes.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/counted_order.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/mail/mail_stop.h"
#include "missions/mail/mail_van.h"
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
#include "shell/utilities.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::mail {

namespace {

// The same constant is used for registering a template and for referring to it, so the two cannot
// drift apart.
constexpr const char* kVanTemplate = "MailVanCourier";
constexpr const char* kPanelTemplate = "MailPanel";
constexpr float kStopX = 20.0f;
constexpr float kFirstBoxX = 1.6f;  // the mailboxes, ahead of the van's nose
constexpr float kBoxSpacing = 1.9f;
constexpr Vector2 kBoxPivot{0.4f, 0.027f};

// The index is not checked: kind must be 0, 1 or 2, as it is from the loops and the order table
// here.
std::string Color(int kind) { return kit::MarkedColors()[static_cast<size_t>(kind)]; }

// A stop: the flat road, three mailboxes in a row (their order changes from stop to stop), a
// badge over each, the trigger and its camera.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<MailStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "MailStopTrigger";
  // Only x changes, half a unit left of the stop point; height and depth stay as AddStop set them.
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX - 0.5f, at.y, at.z});
  }
  // Each row holds every kind once, so all three mailbox and badge entries get filled. Variant 4
  // takes row 1 (4 % 3), which gives green, yellow, blue from left to right. A variant must not be
  // negative, since the remainder would then fall outside the table.
  static const int kOrders[3][3] = {{0, 1, 2}, {2, 0, 1}, {1, 2, 0}};
  for (int slot = 0; slot < 3; ++slot) {
    int kind = kOrders[variant % 3][slot];
    GameObject* box = GameObject::Create("Mailbox_" + Color(kind), &go.transform());
    // The boxes stand at x 21.6, 23.5 and 25.4 on the tile.
    box->transform().SetLocalPosition({kStopX + kFirstBoxX + kBoxSpacing * static_cast<float>(slot), 0.25f, 0});
    box->SetLayer(characters::kDropTargetLayer);
    kit::AddPicture(*box, "Picture", "props/mailbox_" + Color(kind) + ".svg", kBoxPivot, {0, 0, 0}, -8);
    // At 1.4 wide and 1.9 apart, neighbouring drop areas keep a gap of 0.5 and do not overlap.
    box->AddComponent<BoxCollider2D>(Vector2{1.4f, 2.4f}, Vector2{0.0f, 1.2f})->SetIsTrigger(true);
    // Stored by kind, not by slot, so a colour finds its box in every variant.
    stop->mailboxes[static_cast<size_t>(kind)] = box;
    // The badge over the box: how many parcels it waits for (hidden at zero).
    RectTransform* holder = CreateUIElement("Badge", &box->transform());
    auto* canvas = holder->gameObject().AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->sortingOrder = 61;
    holder->sizeDelta = {100.0f, 100.0f};
    // A hundred canvas units make one world unit, so the 84-unit badge is 0.84 wide in the world.
    holder->transform().SetLocalScale({0.01f, 0.01f, 1.0f});
    holder->transform().SetLocalPosition({0.0f, 2.75f, 0.0f});
    kit::AddCountBadge(&holder->transform(), 0.0f, stop->badges[static_cast<size_t>(kind)]);
    // The badge starts with the text "0", so it is switched off until there is a count to show.
    if (shell::CountPanel* b = stop->badges[static_cast<size_t>(kind)].Get()) b->gameObject().SetActive(false);
  }
}

void BuildVan(GameObject& root) {
  // The callback chooses the component that makes the body a mail van; it is looked up again below
  // because BuildVehicle is given the root, not the body.
  vehicles::BuildVehicle(root, shell::CarType::Mail, [](GameObject& body) { return body.AddComponent<MailVan>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* van = body ? body->GetComponent<MailVan>() : nullptr;
  if (!van) {
    Log::Error("MailVan: the vehicle was not built; it cannot deliver");
    return;
  }
  van->panelPrefab = kPanelTemplate;
}

// The tray over the van with one parcel of each colour.
void BuildPanel(GameObject& go) {
  auto* panel = go.AddComponent<MailPanel>();
  // Order 59 puts the tray just under the parcels at 60, and the badges at 61 draw over both.
  kit::AddPicture(go, "Tray", "ui/coin_tray.svg", {2.81f / 5.82f, 1.06f / 2.27f}, {0, 0, 0}, 59);
  GameObject* parcels = GameObject::Create("Parcels", &go.transform());
  panel->pieceContainer = parcels;
  const float xs[3] = {-1.7f, 0.0f, 1.7f};
  // Here i is both position and kind, so the tray reads yellow, blue, green from the left, unlike
  // the mailboxes, whose order varies.
  for (int i = 0; i < 3; ++i) {
    GameObject* p = GameObject::Create("Parcel_" + Color(i), &parcels->transform());
    p->transform().SetLocalPosition({xs[i], 0.0f, 0.0f});
    p->SetLayer(characters::kDraggableLayer);
    SpriteRenderer* sr =
        kit::AddPicture(*p, "Picture", "props/parcel_" + Color(i) + ".svg", {0.5f, 0.5f}, {0, 0, 0}, 60, 1.3f);
    // Colliders 1.3 wide at a spacing of 1.7 leave 0.4 between parcels, so a press between two of
    // them hits neither.
    p->AddComponent<BoxCollider2D>(Vector2{1.3f, 1.2f})->SetIsTrigger(true);
    auto* piece = p->AddComponent<kit::DraggedPiece>();
    piece->kind = i;
    piece->sr = sr;
    piece->returnSpeed = 30.0f;
    piece->dragScaleFactor = 1.2f;
    piece->acceptSound = shell::SoundType::MailBox;
  }
}

void DressMailLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The hand: press on a parcel, carry it to its mailbox, lift (the order moves both points).
  kit::BuildHintHand(w, "MailTuttorial", kit::DragHint({800.0f, 800.0f}, {1300.0f, 450.0f}));
  kit::AddOrderPlayer<MailVan>(handler);
}

}  // namespace

// Registration and the stop rule both take their names from here, so the rule asks for no stop
// tile that was not registered.
std::vector<std::string> StopTileNames() { return {"MailStop_0", "MailStop_1", "MailStop_2"}; }

void RegisterMailTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kVanTemplate, BuildVan);
  kit::RegisterOnce(kPanelTemplate, BuildPanel);
}

void RegisterMission() {
  RegisterMailTemplates();
  level::LevelOptions options;
  // The callback captures nothing, so it can run after this function has returned.
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "MailRule", StopTileNames()); };
  options.vehicleTemplate = kVanTemplate;
  options.dress = DressMailLevel;
  level::SetLevelOptions(shell::CarType::Mail, std::move(options));
}

}  // namespace missions::mail
