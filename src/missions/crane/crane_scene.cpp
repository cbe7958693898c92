/*
 * Builds the crane's stop tiles and vehicle, and hands the level system what it needs to play
 * them. RegisterMission registers the templates first, then stores level options that refer to
 * them by name and carry the callbacks for the stop rule and for dressing the level. Dressing sets
 * the loads' collisions and adds the lift panel that the crane later finds in the world.
 */
#include "missions/crane/crane_scene.h"

#include "level/level_scenes.h"
#include "missions/crane/crane.h"
#include "missions/crane/crane_stop.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/lift_panel.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "platform/app/app_module.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "road/generation_tile.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "road/tuttorial_canvas.h"
#include "shell/game_enums.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::crane {

namespace {

constexpr const char* kCraneTemplate = "AvtocranCrane";
constexpr float kStopX = 20.0f;
// The autopilot brings the crane to rest about 3.5 units short of the stop: the load lies just ahead
// of its nose, under the boom's tip once the telescope reaches out, the platform beyond.
constexpr float kLoadX = 0.5f;
constexpr float kPlatformX = 4.4f;
constexpr float kGround = 0.25f;

// The name goes into the object's name, the picture's path and the reports, so a new kind needs a
// matching props/crane_load_ picture and a new divisor in BuildStopTile.
const char* const kLoads[3] = {"crate", "pipes", "bricks"};

// A stop: the flat road, a load on it, the platform beyond, the trigger and its camera.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<AvtocranStopTrigger>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "AvtocranStopTrigger";
  if (VirtualCamera* cam = parts.camera) {
    cam->transform().SetLocalPosition({kStopX - 0.2f, 4.6f, cam->transform().localPosition().z});
    cam->lens.orthographicSize = 6.0f;
  }
  // Variants wrap round: 0 is the crate, 2 the bricks, 4 the pipes. The variant must not be
  // negative.
  const char* kind = kLoads[variant % 3];
  GameObject* load = GameObject::Create(std::string("Load_") + kind, &go.transform());
  load->transform().SetLocalPosition({kStopX + kLoadX, kGround + 0.05f, 0});
  load->SetLayer(kCargoLayer);
  kit::AddPicture(*load, "Picture", std::string("props/crane_load_") + kind + ".svg", {0.5f, 0.04f}, {0, 0, 0}, 18);
  auto* rb = load->AddComponent<Rigidbody2D>();
  rb->SetMass(6.0f);
  rb->SetGravityScale(3.0f);
  rb->SetAngularDrag(2.0f);
  load->AddComponent<BoxCollider2D>(Vector2{1.2f, 0.95f}, Vector2{0.0f, 0.5f})->SetFriction(0.9f);
  auto* cargo = load->AddComponent<CranCargo>();
  cargo->kind = kind;
  // The ring is in the load's own frame: with the load upright at 0.30 on the tile, it sits at
  // 1.52. The crane aims its reach and its hook at this point.
  cargo->ringLocal = {0.0f, 1.22f};
  stop->cargo = cargo;
  GameObject* platform = GameObject::Create("Platform", &go.transform());
  platform->transform().SetLocalPosition({kStopX + kPlatformX, kGround - 0.05f, 0});
  kit::AddPicture(*platform, "Picture", "props/crane_platform.svg", {0.5f, 0.0f}, {0, 0, 0}, 16);
  GameObject* target = GameObject::Create("CargoTarget", &platform->transform());
  // Relative to the platform, which stands at 0.20, so the load's origin ends at 2.64 on the tile.
  // The stop's job gives up at once if either cargo or cargoTarget is unset.
  target->transform().SetLocalPosition({0.0f, 2.44f, 0.0f});
  stop->cargoTarget = target;
}

void BuildCrane(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Avtocran,
                         [](GameObject& body) { return body.AddComponent<Avtocran>(); });
  GameObject* body = vehicles::VehicleBody(root);
  // A failed build is only logged; the level still runs, but with no crane for its stops to serve.
  if (!body || !body->GetComponent<Avtocran>()) Log::Error("Avtocran: the vehicle was not built; it cannot lift");
}

void DressCraneLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The loads lie on the road and touch nothing else.
  for (int layer = 0; layer < 32; ++layer) {
    // Every layer is written, so the two ground layers are switched on as well as the others off,
    // whatever was set before. The loads' own layer is among those switched off, so loads do not
    // collide with each other.
    Physics2D::SetLayerCollision(kCargoLayer, layer,
                                 layer == road::kRoadLayer || layer == vehicles::kSecondGroundLayer);
  }
  kit::LiftPanel* panel = kit::BuildLiftPanel(w, "CraneLiftPanel");
  // The hand: press low on the plate and push up (the panel moves it onto itself when it opens).
  panel->hint = kit::BuildHintHand(w, "CraneTuttorial", kit::DragHint({1690.0f, 300.0f}, {1690.0f, 760.0f}));
  if (CurrentAppOptions().autoplay) {
    auto* player = handler.gameObject().AddComponent<kit::LiftAutoPlayer>();
    // The player gets a lookup instead of a pointer, so it finds null rather than a dead panel
    // once the panel is gone.
    player->findPanel = [ref = Ref<kit::LiftPanel>(panel)] { return ref.Get(); };
  }
}

}  // namespace

// Tile registration and the stop rule both take this list, which keeps the names they use the
// same.
std::vector<std::string> StopTileNames() { return {"CraneStop_0", "CraneStop_1", "CraneStop_2"}; }

void RegisterCraneTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kCraneTemplate, BuildCrane);
}

void RegisterMission() {
  RegisterCraneTemplates();
  level::LevelOptions options;
  // The callbacks capture nothing, so they stay valid after this function returns.
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "AvtocranRule", StopTileNames()); };
  options.vehicleTemplate = kCraneTemplate;
  options.dress = DressCraneLevel;
  level::SetLevelOptions(shell::CarType::Avtocran, std::move(options));
}

}  // namespace missions::crane
