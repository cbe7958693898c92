#include "missions/mixer/mixer_scene.h"

#include "characters/drag_targets.h"
#include "level/level_scenes.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/mixer/mixer_stop.h"
#include "platform/app/app_module.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "shell/game_enums.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::mixer {

namespace {

constexpr float kStopX = 20.0f;
constexpr float kGroundY = 0.25f;
// The moulds on the verge behind where the mixer comes to rest (its middle about 3.65 short of
// the stop's mark, its chute 2.9 behind that), from the mixer back.
constexpr float kFirstMouldX = -8.0f;
constexpr float kMouldSpacing = 1.7f;
constexpr int kMouldOrder = -7;  // the frame over its concrete, both behind the road's vehicles

// A stop: the flat road, three moulds behind the mixer, the trigger and its camera, moved back
// over the moulds so the mixer and all three are in view.
void BuildStopTile(GameObject& go, int variant) {
  kit::StopParts parts;
  auto* stop = kit::AddStop<MixerStop>(go, kStopX, "RoadFlatLong", &parts);
  stop->gameObject().name = "MixerStopTrigger";
  if (VirtualCamera* cam = parts.camera) {
    Vector3 at = cam->transform().localPosition();
    cam->transform().SetLocalPosition({kStopX - 6.3f, at.y, at.z});
  }
  for (int i = 0; i < 3; ++i) {
    GameObject* m = GameObject::Create("Mould_" + std::to_string(i), &go.transform());
    float x = kStopX + kFirstMouldX - kMouldSpacing * static_cast<float>(i) + 0.15f * static_cast<float>(variant);
    m->transform().SetLocalPosition({x, kGroundY, 0});
    m->SetLayer(characters::kDraggableLayer);
    GameObject* concrete = GameObject::Create("Concrete", &m->transform());
    concrete->transform().SetLocalPosition({0.0f, 0.14f, 0.0f});
    kit::AddPicture(*concrete, "Picture", "props/concrete_fill.svg", {0.5f, 0.03f / 0.72f}, {0, 0, 0}, kMouldOrder - 1);
    kit::AddPicture(*m, "Frame", "props/mould_frame.svg", {0.5f, 0.04f}, {0, 0, 0}, kMouldOrder);
    GameObject* check = GameObject::Create("Check", &m->transform());
    check->transform().SetLocalPosition({0.0f, 1.45f, 0.0f});
    kit::AddPicture(*check, "Picture", "ui/check_mark.svg", {0.5f, 0.5f}, {0, 0, 0}, 45, 0.5f);
    // A generous area for a small finger: the mould and the air over it.
    m->AddComponent<BoxCollider2D>(Vector2{1.5f, 2.0f}, Vector2{0.0f, 0.8f})->SetIsTrigger(true);
    auto* mould = m->AddComponent<Mould>();
    mould->index = i;
    mould->concrete = concrete;
    mould->check = check;
    mould->stop = stop;
    mould->Reset();
    stop->moulds[static_cast<size_t>(i)] = mould;
  }
  GameObject* dollop = GameObject::Create("Dollop", &go.transform());
  kit::AddPicture(*dollop, "Picture", "props/concrete_pour.svg", {0.5f, 0.5f}, {0, 0, 0}, 44);
  dollop->SetActive(false);
  stop->dollop = dollop;
}

void DressMixerLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  kit::BuildHintHand(w, "MixerTuttorial", kit::TapHint({300.0f, 300.0f}));
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<MixerAutoPlayer>();
}

}  // namespace

std::vector<std::string> StopTileNames() { return {"MixerStop_0", "MixerStop_1", "MixerStop_2"}; }

void RegisterMixerTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(StopTileNames(), BuildStopTile);
}

void RegisterMission() {
  RegisterMixerTemplates();
  level::LevelOptions options;
  options.makeRule = [](GameObject& road) { return kit::AddPlainStopRule(road, "MixerRule", StopTileNames()); };
  options.dress = DressMixerLevel;
  level::SetLevelOptions(shell::CarType::ConcreteMixer, std::move(options));
}

}  // namespace missions::mixer
