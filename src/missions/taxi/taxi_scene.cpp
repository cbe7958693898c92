#include "missions/taxi/taxi_scene.h"

#include <cmath>
#include <memory>

#include "characters/character_cloud.h"
#include "characters/passenger_point.h"
#include "characters/physics_drag_system.h"
#include "characters/road_character.h"
#include "characters/route_container.h"
#include "characters/sub_path.h"
#include "level/level_scenes.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/counted_order.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/taxi/taxi.h"
#include "missions/taxi/taxi_generation_rule.h"
#include "missions/taxi/taxi_panel.h"
#include "missions/taxi/taxi_passenger_tile.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/app/app_module.h"
#include "platform/assets/assets.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/sprite_shape.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "road/generation_tile.h"
#include "road/level_generator.h"
#include "road/player_spawner.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "road/tuttorial_canvas.h"
#include "road/tuttorial_path.h"
#include "shell/game_enums.h"
#include "shell/ui_kit.h"
#include "shell/utilities.h"
#include "vehicles/car_model.h"
#include "vehicles/vehicle.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::taxi {

namespace {

constexpr const char* kTaxiTemplate = "TaxiCab";
constexpr const char* kPanelTemplate = "TaxiPanel";
constexpr const char* kStopRoad = "RoadFlatLong";  // the stop's road: a long flat stretch
constexpr int kOutside = 25;                       // characters outside the taxi: in front of it
constexpr int kWaiting = -6;                       // at the shelter, behind the road's edge
constexpr float kStopX = 20.0f;                    // where the taxi stops on the stop tile

using kit::AddPicture;

// The waypoints become children of the path object before Initialize is called, and the path's
// parameters are set after it. Points are local to the route, because neither the route object nor
// the path object is moved from its parent's origin.
template <typename P = characters::SubPath>
P* AddPath(characters::RouteContainer& route, const char* name, const std::vector<Vector3>& localPoints, float endScale,
           int order, const char* startAnim = "", const char* loopAnim = "walk") {
  GameObject* go = GameObject::Create(name, &route.transform());
  for (size_t i = 0; i < localPoints.size(); ++i) {
    GameObject* wp = GameObject::Create(std::string(name) + "_" + std::to_string(i), &go->transform());
    wp->transform().SetLocalPosition(localPoints[i]);
  }
  P* path = go->AddComponent<P>();
  path->Initialize();
  path->pathParams = {endScale, order};
  path->subpathStartAnimation = startAnim;
  path->subpathLoopedAnimation = loopAnim;
  return path;
}

// The route comes back empty and not yet initialized: the caller adds its paths in walking order
// and then calls Initialize on it.
characters::RouteContainer* AddRoute(GameObject& parent, const char* name) {
  GameObject* go = GameObject::Create(name, &parent.transform());
  return go->AddComponent<characters::RouteContainer>();
}

// A stop: the flat road, a shelter with the taxi sign, the waiting place, the trigger with its
// autopilot area, the stop's camera and the way the passenger leaves.
void BuildStopTile(GameObject& go, int variant) {
  auto* tile = go.AddComponent<TaxiPassengerTile>();
  kit::StopParts parts;
  auto* trigger = kit::AddStop<TaxiPassengerTrigger>(go, kStopX, kStopRoad, &parts);
  trigger->gameObject().name = "TaxiStopTrigger";
  trigger->stop = tile;
  tile->trigger = trigger;
  tile->vcam = parts.camera;

  float shelterX = kStopX + 2.6f + 0.5f * static_cast<float>(variant);
  AddPicture(go, "Shelter", "road/bus_shelter.svg", {0.5f, 0.02f}, {shelterX, 0.25f, 0}, -9, 0.85f);
  AddPicture(go, "TaxiSign", "road/taxi_sign.svg", {0.5f, 0.02f}, {kStopX - 3.0f, 0.25f, 0}, -8, 0.8f);
  GameObject* wait = GameObject::Create("WaitingPlace", &go.transform());
  wait->transform().SetLocalPosition({shelterX - 0.2f, 0.3f, 0});
  tile->waitingPlace = wait;
  tile->passengers.clear();
  for (const std::string& rig : PassengerRigs()) tile->passengers.push_back("TaxiPassenger_" + rig);

  // Out of the door and away to the left, off the stop's view, where the passenger stays.
  characters::RouteContainer* away = AddRoute(go, "StopExit");
  AddPath(*away, "Away", {{kStopX - 4.0f, 0.3f, 0}, {kStopX - 9.0f, 0.35f, 0}, {kStopX - 15.0f, 0.3f, 0}}, 1.0f,
          kOutside);
  away->Initialize();
  trigger->exitRoute = away;
}

void BuildPassenger(GameObject& go, const std::string& rig) {
  auto* skel = go.AddComponent<SkeletonAnimation>();
  skel->skeletonData = LoadSkeletonNow("skeletons/" + rig + "/" + rig + ".skeleton.json");
  skel->startingAnimation = "idle";
  skel->sortingOrder = kWaiting;
  go.AddComponent<characters::RoadCharacter>();  // with the speech cloud that shows the fare
  go.transform().SetLocalScale({0.9f, 0.9f, 1.0f});
}

// The taxi: the road vehicle with a back seat, the routes in and out of it and the taxi's job.
void BuildTaxi(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Taxi, [](GameObject& body) { return body.AddComponent<Taxi>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* taxi = body ? body->GetComponent<Taxi>() : nullptr;
  if (!taxi) {
    Log::Error("Taxi: the vehicle was not built; it cannot take passengers");
    return;
  }
  taxi->taxiPanelPrefab = kPanelTemplate;
  vehicles::Vehicle* vehicle = taxi;
  // The back seat the vehicle's data gives (the passenger's hip on it), else one of its own.
  characters::PassengerPoint* seat = nullptr;
  vehicles::DriverPlaces* places = vehicle->GetDriverPlaces();
  if (places && !places->passengerPlaces.empty()) seat = places->passengerPlaces.front().Get();
  if (!seat) {
    GameObject* seatGo = GameObject::Create("PassengerSeat", &body->transform());
    seatGo->transform().SetLocalPosition({-0.9f, 0.45f, 0});
    seat = seatGo->AddComponent<characters::PassengerPoint>();
    seat->scaleFactor = 0.8f;
    seat->hipOnSeat = true;
    seat->sortingLayer = 19;
    if (places) {
      if (characters::PassengerPoint* p = places->placeBrom.Get()) seat->sortingLayer = p->sortingLayer;
    }
  }
  const int seatOrder = seat->sortingLayer;
  taxi->passengerPlace = seat;
  Vector3 at = seat->transform().localPosition();
  // Seated, a passenger's feet are about half a unit under the hip: the walk in ends there.
  Vector3 feet{at.x, at.y - 0.45f * seat->scaleFactor, 0};

  characters::RouteContainer* in = AddRoute(*body, "PassengerEnter");
  AddPath(*in, "ToKerb", {{3.0f, -0.2f, 0}, {0.0f, -0.25f, 0}}, 0.9f, kOutside);
  AddPath<characters::JumpSubPath>(*in, "IntoDoor", {{at.x + 0.3f, 0.35f, 0}}, 0.85f, kOutside, "", "");
  AddPath(*in, "ToSeat", {feet}, seat->scaleFactor, seatOrder);
  in->Initialize();
  characters::RouteContainer* out = AddRoute(*body, "PassengerExit");
  AddPath(*out, "ToDoor", {{at.x + 0.3f, 0.4f, 0}}, 0.85f, seatOrder);
  AddPath<characters::JumpSubPath>(*out, "OutOfDoor", {{-1.8f, -0.25f, 0}}, 0.9f, kOutside, "", "");
  out->Initialize();
  taxi->passengerEnterRoute = in;
  taxi->passengerExitRoute = out;
}

// The payment panel: a coin of each value on a plate over the taxi, the count badges above them,
// and the area over the taxi that takes the coins.
void BuildPanel(GameObject& go) {
  auto* panel = go.AddComponent<TaxiPanel>();
  // The plate's picture is drawn around the panel's origin (the middle coin's centre).
  AddPicture(go, "Tray", "ui/coin_tray.svg", {2.81f / 5.82f, 1.06f / 2.27f}, {0, 0, 0}, 59);
  GameObject* coinsGo = GameObject::Create("Coins", &go.transform());
  panel->pieceContainer = coinsGo;
  const float xs[3] = {-1.7f, 0.0f, 1.7f};
  for (size_t i = 0; i < 3; ++i) {
    int value = panel->kinds[i];
    GameObject* coinGo = GameObject::Create("Coin_" + std::to_string(value), &coinsGo->transform());
    coinGo->transform().SetLocalPosition({xs[i], 0.0f, 0.0f});
    coinGo->SetLayer(characters::kDraggableLayer);
    // The picture grows and shrinks; the collider keeps its size.
    SpriteRenderer* sr =
        AddPicture(*coinGo, "Picture", "ui/coin_" + std::to_string(value) + ".svg", {0.5f, 0.5f}, {0, 0, 0}, 60, 1.1f);
    auto* col = coinGo->AddComponent<CircleCollider2D>(0.6f);
    col->SetIsTrigger(true);
    auto* coin = coinGo->AddComponent<kit::DraggedPiece>();
    coin->kind = value;
    coin->acceptSound = shell::SoundType::Coins;
    coin->sr = sr;
  }
  RectTransform* badges = CreateUIElement("Badges", &go.transform());
  auto* canvas = badges->gameObject().AddComponent<Canvas>();
  canvas->renderMode = RenderMode::WorldSpace;
  canvas->sortingOrder = 61;
  badges->sizeDelta = {480.0f, 120.0f};
  badges->transform().SetLocalScale({0.01f, 0.01f, 1.0f});
  badges->transform().SetLocalPosition({0.55f, 0.55f, 0.0f});
  for (size_t i = 0; i < 3; ++i) kit::AddCountBadge(&badges->transform(), xs[i] * 100.0f, panel->countPanels[i]);

  GameObject* drop = GameObject::Create("DropArea", &go.transform());
  drop->SetLayer(characters::kDropTargetLayer);
  drop->transform().SetLocalPosition({0.0f, 0.75f - panel->localOffset.y, 0.0f});
  auto* box = drop->AddComponent<BoxCollider2D>(Vector2{4.6f, 2.2f});
  box->SetIsTrigger(true);
  drop->AddComponent<kit::OrderDropArea>();
}

road::GeneratorRule* MakeTaxiRule(GameObject& road) {
  auto* rule = kit::AddMissionRule<TaxiGenerationRule>(road, "TaxiRule");
  rule->stopPool.tileList = StopTileNames();
  return rule;
}

void DressTaxiLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  // The hand: press on a coin, drag it to the taxi, lift (the panel moves both points).
  kit::BuildHintHand(w, "TaxiTuttorial", kit::DragHint({900.0f, 700.0f}, {900.0f, 400.0f}));
  // The passenger says hello first.
  if (kit::OrderAutoPlayer* player = kit::AddOrderPlayer<Taxi>(handler, 1.6f)) player->between = 0.6f;
}

}  // namespace

// The list is built on first use and lives until the program ends, so the reference stays valid. A
// new rig also needs its skeleton folder; its template and its place at the stops follow from this
// list.
const std::vector<std::string>& PassengerRigs() {
  static const std::vector<std::string> rigs{"Grandpa", "Auntie", "Bear", "Bunny"};
  return rigs;
}

// A name's position in this list is the variant number passed to BuildStopTile, so reordering the
// names moves their shelters.
std::vector<std::string> StopTileNames() { return {"TaxiStop_0", "TaxiStop_1", "TaxiStop_2"}; }

void RegisterTaxiTemplates() {
  road::RegisterRoadTemplates();
  characters::RegisterCloudTemplate();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
  for (const std::string& rig : PassengerRigs()) {
    kit::RegisterOnce("TaxiPassenger_" + rig, [rig](GameObject& go) { BuildPassenger(go, rig); });
  }
  kit::RegisterOnce(kTaxiTemplate, BuildTaxi);
  kit::RegisterOnce(kPanelTemplate, BuildPanel);
}

void RegisterMission() {
  RegisterTaxiTemplates();
  level::LevelOptions options;
  options.makeRule = MakeTaxiRule;
  options.vehicleTemplate = kTaxiTemplate;
  options.dress = DressTaxiLevel;
  level::SetLevelOptions(shell::CarType::Taxi, std::move(options));
}

}  // namespace missions::taxi
