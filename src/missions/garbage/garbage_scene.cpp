/*
 * Builds the garbage level's stops, cans and truck as templates and gives the level its rule,
 * vehicle and dressing. A stop tile holds only a picture of a can and the name of the can
 * template; the stop makes the real can from that name when its job runs. Pouring rests on three
 * layers, whose numbers are set on the objects and whose collisions are set in the dressing, so
 * the two must change together. Trash that reaches the bay gets to the current stop through the
 * truck reference stored here.
 */
#include "missions/garbage/garbage_scene.h"

#include "level/level_scenes.h"
#include "missions/garbage/garbage_stop.h"
#include "missions/garbage/garbage_truck.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/lift_panel.h"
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
#include "platform/physics/physics2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "road/generation_tile.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "road/tuttorial_canvas.h"
#include "shell/game_enums.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::garbage {

namespace {

constexpr const char* kTruckTemplate = "GarbageTruckLoader";
constexpr const char* kCanTemplate = "GarbageCan";
constexpr float kStopX = 20.0f;
constexpr float kGround = 0.25f;
constexpr float kCanX = -6.65f;  // behind the stopping truck (it rests about 3.5 short of the stop)

void BuildStopTile(GameObject& go, int) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<GarbageStopTrigger>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "GarbageStopTrigger";
  stop->canTemplate = kCanTemplate;
  if (VirtualCamera* cam = parts.camera) {
    // The view is centred at 20 - 4 = 16, between the can at 13.35 and the stop at 20; the camera
    // keeps its own depth.
    cam->transform().SetLocalPosition({kStopX - 4.0f, 3.6f, cam->transform().localPosition().z});
    cam->lens.orthographicSize = 5.0f;
  }
  GameObject* point = GameObject::Create("GarbagePoint", &go.transform());
  // This gives (13.35, 0.27) in the tile's frame. The stop's job later moves the point in x to lie
  // under the fork and keeps its height.
  point->transform().SetLocalPosition({kStopX + kCanX, kGround + 0.02f, 0});
  stop->garbagePoint = point;
  // It hangs under the point, so it moves along with it. It has no body or shape, and MakeCan
  // hides it once a real can stands there.
  GameObject* waiting = GameObject::Create("WaitingCan", &point->transform());
  kit::AddPicture(*waiting, "Picture", "props/garbage_can.svg", {0.5f, 0.05f}, {0, 0, 0}, 16);
  stop->waitingCan = waiting;
}

// A can: an open bin (its bottom and two walls are its shapes) that the arm takes by its side.
void BuildCan(GameObject& go) {
  go.SetLayer(kCanLayer);
  auto* rb = go.AddComponent<Rigidbody2D>();
  rb->SetMass(3.0f);
  // The pieces of trash get the same scale, so the can and its contents fall alike.
  rb->SetGravityScale(2.0f);
  rb->SetAngularDrag(2.0f);
  struct Part {
    const char* name;
    Vector2 at, size;
  };
  // The walls' inner faces lie at -0.34 and 0.34, leaving 0.68 for the trash, and they start at
  // 0.055, below the bottom's upper edge at 0.12, so no gap opens at the corners. The bay's test
  // for a piece still inside the can uses limits just around these shapes (0.5 to each side, 1.15
  // up); change them together.
  const Part parts[3] = {{"Bottom", {0.0f, 0.06f}, {0.8f, 0.12f}},
                         {"WallLeft", {-0.40f, 0.58f}, {0.12f, 1.05f}},
                         {"WallRight", {0.40f, 0.58f}, {0.12f, 1.05f}}};
  for (const Part& p : parts) {
    // The parts have no bodies of their own, so their shapes belong to the can's single body and
    // move with it.
    GameObject* part = GameObject::Create(p.name, &go.transform());
    part->SetLayer(kCanLayer);
    part->transform().SetLocalPosition({p.at.x, p.at.y, 0});
    part->AddComponent<BoxCollider2D>(p.size)->SetFriction(0.2f);
  }
  // Order 18 lies in front of the trash at 17, which is why the can has to fade for its contents
  // to show.
  SpriteRenderer* front = kit::AddPicture(go, "Picture", "props/garbage_can.svg", {0.5f, 0.05f}, {0, 0, 0}, 18);
  go.AddComponent<TrashCan>()->front = front;
}

void BuildTruck(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::GarbageTruck,
                         [](GameObject& body) { return body.AddComponent<GarbageTruck>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* truck = body ? body->GetComponent<GarbageTruck>() : nullptr;
  if (!truck) {
    Log::Error("GarbageTruck: the vehicle was not built; it cannot take cans");
    return;
  }
  // The hopper in the truck's back, a trigger on its body that takes the trash poured into it.
  GameObject* bay = GameObject::Create("Bay", &body->transform());
  bay->SetLayer(kBayLayer);
  // With the size below, the bay spans -3.0 to -1.4 along and 1.0 to 2.4 up in the body's frame.
  // As a trigger it lets pieces fall in instead of stopping them on top.
  bay->transform().SetLocalPosition({-2.2f, 1.7f, 0});
  bay->AddComponent<BoxCollider2D>(Vector2{1.6f, 1.4f})->SetIsTrigger(true);
  bay->AddComponent<GarbageBay>()->truck = truck;
}

void DressGarbageLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // Each layer gets its full row, so pairs not named are switched off: a can touches neither the
  // truck nor another can. A pair such as can and trash is written from both sides, and the two
  // conditions must agree, since the later call would override the earlier one.
  for (int layer = 0; layer < 32; ++layer) {
    bool ground = layer == road::kRoadLayer || layer == vehicles::kSecondGroundLayer;
    Physics2D::SetLayerCollision(kCanLayer, layer, ground || layer == kTrashLayer);
    Physics2D::SetLayerCollision(kTrashLayer, layer,
                                 ground || layer == kCanLayer || layer == kTrashLayer || layer == kBayLayer);
    Physics2D::SetLayerCollision(kBayLayer, layer, layer == kTrashLayer);
  }
  kit::LiftPanel* panel = kit::BuildLiftPanel(w, "LoaderLiftPanel");
  panel->hint = kit::BuildHintHand(w, "LoaderTuttorial", kit::DragHint({1690.0f, 500.0f}, {1690.0f, 900.0f}));
  if (CurrentAppOptions().autoplay) {
    auto* player = handler.gameObject().AddComponent<kit::LiftAutoPlayer>();
    // The player asks through a Ref each time, so it gets null rather than a stale pointer if the
    // panel is destroyed.
    player->findPanel = [ref = Ref<kit::LiftPanel>(panel)] { return ref.Get(); };
  }
}

}  // namespace

std::vector<std::string> StopTileNames() { return {"GarbageStop_0", "GarbageStop_1", "GarbageStop_2"}; }

void RegisterGarbageTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  // All three names share one builder that ignores its index, so the stops are alike.
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  kit::RegisterOnce(kCanTemplate, BuildCan);
  kit::RegisterOnce(kTruckTemplate, BuildTruck);
}

void RegisterMission() {
  RegisterGarbageTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) {
    auto* rule = kit::AddMissionRule<kit::MissionRule>(road, "GarbageRule");
    rule->stopPool.tileList = StopTileNames();
    rule->stopCount = 3;
    return static_cast<road::GeneratorRule*>(rule);
  };
  options.vehicleTemplate = kTruckTemplate;
  options.dress = DressGarbageLevel;
  level::SetLevelOptions(shell::CarType::GarbageTruck, std::move(options));
}

}  // namespace missions::garbage
