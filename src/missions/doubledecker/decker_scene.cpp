#include "missions/doubledecker/decker_scene.h"

#include <vector>

#include "characters/character_cloud.h"
#include "characters/road_character.h"
#include "level/level_scenes.h"
#include "missions/doubledecker/decker.h"
#include "missions/kit/auto_player.h"
#include "missions/kit/character_queue.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/kit/serving_stop.h"
#include "platform/app/app_module.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "shell/utilities.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::doubledecker {

namespace {

constexpr const char* kBusTemplate = "DoubledeckerMission";
constexpr float kStopX = 20.0f;
// The stop's view is a unit further right than the kit's, so the landmark is in sight on 4:3
// screens too; the passengers wait in the shelter in front of it.
constexpr float kCameraX = kStopX - 0.5f;
constexpr float kLandmarkX = kStopX + 5.0f;
constexpr float kLandmarkScale = 0.85f;

// The big wheel at its stop turns slowly.
class TurningWheel : public Component {
 public:
  float speed = 10.0f;  // degrees per second
  void Update() override { transform().Rotate(-speed * world().time().deltaTime); }
};

// The automatic player: when the clouds are shown it looks a moment, at some stops (one in three)
// taps a passenger who rides on first, then every passenger who gets off here, on its cloud as a
// finger would.
class DeckerAutoPlayer : public Component {
 public:
  void Update() override {
    // The stops are all laid with the road (those far off switched off): found once, not every frame.
    if (stops_.empty()) {
      for (DeckerStopTrigger* s : world().FindObjectsOfType<DeckerStopTrigger>(true)) stops_.emplace_back(s);
    }
    DeckerStopTrigger* stop = nullptr;
    for (Ref<DeckerStopTrigger>& s : stops_) {
      if (s && s->Asking()) stop = s.Get();
    }
    double now = world().time().time;
    if (!stop) {
      open_ = nullptr;
      return;
    }
    if (open_.Get() != stop) {
      open_ = stop;
      next_ = now + 1.2;
      wrongFirst_ = kit::ChanceOneIn(3);
    }
    if (now < next_) return;
    auto* bus = dynamic_cast<DeckerBus*>(stop->CurrentVehicle.Get());
    if (!bus) return;
    characters::RoadCharacter* target = nullptr;
    characters::RoadCharacter* other = nullptr;
    for (const DeckerBus::Rider& r : bus->riders) {
      characters::RoadCharacter* c = r.who.Get();
      characters::CharacterCloud* cloud = c ? c->Cloud.Get() : nullptr;
      if (!cloud || !cloud->gameObject().activeInHierarchy() || r.leaving) continue;
      (r.wants == stop->Landmark() ? target : other) = c;
    }
    characters::RoadCharacter* tap = wrongFirst_ && other ? other : target;
    wrongFirst_ = false;
    next_ = now + 0.9;
    characters::CharacterCloud* cloud = tap ? tap->Cloud.Get() : nullptr;
    auto* rt = cloud ? cloud->GetComponent<RectTransform>() : nullptr;
    if (!rt) return;
    if (Canvas* canvas = rt->canvas()) canvas->EnsureLayout();
    Vector2 corners[4];
    rt->GetWorldCorners(corners);
    kit::Tap((corners[0] + corners[2]) * 0.5f);
  }

 private:
  std::vector<Ref<DeckerStopTrigger>> stops_;
  Ref<DeckerStopTrigger> open_;
  bool wrongFirst_ = false;
  double next_ = 0.0;
};

// A stop: the road, the landmark behind, a shelter right of where the bus stands, two waiting places.
void BuildStop(GameObject& go, int landmark) {
  auto* tile = go.AddComponent<DeckerStopTile>();
  tile->landmark = landmark;
  kit::StopParts parts;
  auto* stop = kit::AddStop<DeckerStopTrigger>(go, kStopX, "RoadFlatLong", &parts);
  if (parts.camera) {
    Vector3 cam = parts.camera->transform().localPosition();
    parts.camera->transform().SetLocalPosition({kCameraX, cam.y, cam.z});
  }
  stop->gameObject().name = "DeckerStopTrigger";
  stop->deckerStop = tile;
  stop->exitPoint = {kLandmarkX, 0.3f, 0};
  const std::string name = LandmarkNames()[static_cast<size_t>(landmark)];
  if (name == "wheel") {
    kit::AddPicture(go, "Landmark", "landmarks/wheel_stand.svg", {0.5f, 0.0f}, {kLandmarkX, 0.2f, 0}, -11,
                    kLandmarkScale);
    // The ring's hub: the stand's picture is the whole wheel's box, the hub 2 units up.
    SpriteRenderer* ring =
        kit::AddPicture(go, "Ring", "landmarks/wheel_ring.svg", {0.5f, 0.5f},
                        {kLandmarkX, 0.2f + (2.0f + 0.04f) * kLandmarkScale, 0}, -12, kLandmarkScale);
    if (ring) ring->gameObject().AddComponent<TurningWheel>();
  } else {
    kit::AddPicture(go, "Landmark", "landmarks/" + name + ".svg", {0.5f, 0.0f}, {kLandmarkX, 0.2f, 0}, -11,
                    kLandmarkScale);
  }
  kit::AddPicture(go, "Shelter", "road/bus_shelter.svg", {0.5f, 0.02f}, {kStopX + 2.6f, 0.25f, 0}, -9, 0.85f);
  auto* queue = GameObject::Create("Passengers", &go.transform())->AddComponent<kit::CharacterQueue>();
  for (const std::string& rig : PassengerRigs()) queue->templates.push_back("DeckerPassenger_" + rig);
  queue->places = {{kStopX + 2.1f, 0.3f, 0}, {kStopX + 3.3f, 0.32f, 0}};
  queue->characterScale = 0.9f;
  tile->queue = queue;
}

void BuildBus(GameObject& root) {
  vehicles::BuildVehicle(root, shell::CarType::Doubledecker,
                         [](GameObject& body) { return body.AddComponent<DeckerBus>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* bus = body ? body->GetComponent<DeckerBus>() : nullptr;
  if (!bus) {
    Log::Error("Doubledecker: the vehicle was not built; it cannot take passengers");
    return;
  }
  // assets/vehicles/Doubledecker: lower windows at x -2.42, -1.47, -0.52, 0.43 (1.0 .. 1.72 up),
  // upper ones at the same x and 1.38 (2.35 .. 3.07 up). The door takes the fourth lower window.
  // The upper deck first, from the front, every other window, so the clouds of neighbours stand
  // apart.
  bus->places = {{{1.38f, 2.05f},
                  {-0.52f, 2.05f},
                  {-2.42f, 2.05f},
                  {-1.47f, 2.05f},
                  {0.43f, 2.05f},
                  {-2.42f, 0.7f},
                  {-1.47f, 0.7f},
                  {-0.52f, 0.7f}}};
  const Vector2 high{0.0f, 1.2f}, higher{0.0f, 2.7f};
  bus->cloudOffsets = {high, high, high, higher, higher, higher, higher, higher};
  bus->door = {0.43f, 0.0f};
  SpriteRenderer* door = kit::AddPicture(*body, "Door", "props/bus_door.svg", {0.5f, 0.0f}, {0.43f, 0.02f, 0}, 22);
  if (door) door->gameObject().transform().SetLocalScale({1.6f, 0.98f, 1.0f});
  bus->doorPanel = door ? &door->gameObject() : nullptr;
}

road::GeneratorRule* MakeRule(GameObject& road) {
  auto* rule = kit::AddMissionRule<DeckerGenerationRule>(road, "DeckerGenerationRule");
  rule->stopPool.tileList = StopTileNames();
  return rule;
}

void Dress(World& w, road::RoadLevelHandler& handler) {
  if (!shell::ScreenShakeManager::Instance())
    w.CreateGameObject("ScreenShake")->AddComponent<shell::ScreenShakeManager>();
  kit::BuildHintHand(w, "DeckerHint", kit::TapHint({960.0f, 500.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<DeckerAutoPlayer>();
}

}  // namespace

const std::vector<std::string>& PassengerRigs() {
  static const std::vector<std::string> rigs{"Auntie", "Grandpa", "Mother", "Bunny", "Bear"};
  return rigs;
}

std::vector<std::string> StopTileNames() {
  std::vector<std::string> names;
  for (size_t i = 0; i < LandmarkNames().size(); ++i) names.push_back("DeckerStop_" + std::to_string(i));
  return names;
}

void RegisterDeckerTemplates() {
  road::RegisterRoadTemplates();
  characters::RegisterCloudTemplate();
  vehicles::RegisterVehicleTemplates();
  std::vector<std::string> stops = StopTileNames();
  for (size_t i = 0; i < stops.size(); ++i) {
    if (Registry::HasTemplate(stops[i])) continue;
    int landmark = static_cast<int>(i);
    Registry::RegisterTemplate(stops[i], [landmark](GameObject& go) { BuildStop(go, landmark); });
  }
  for (const std::string& rig : PassengerRigs()) {
    std::string name = "DeckerPassenger_" + rig;
    if (!Registry::HasTemplate(name))
      Registry::RegisterTemplate(name, [rig](GameObject& go) { kit::BuildQueueCharacter(go, rig); });
  }
  if (!Registry::HasTemplate(kBusTemplate)) Registry::RegisterTemplate(kBusTemplate, BuildBus);
}

void RegisterMission() {
  RegisterDeckerTemplates();
  level::LevelOptions options;
  options.makeRule = MakeRule;
  options.vehicleTemplate = kBusTemplate;
  options.dress = Dress;
  level::SetLevelOptions(shell::CarType::Doubledecker, std::move(options));
}

}  // namespace missions::doubledecker
