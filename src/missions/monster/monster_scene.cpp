#include "missions/monster/monster_scene.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "level/level_scenes.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/monster/destructable_obj.h"
#include "platform/assets/assets.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "road/road_tiles.h"
#include "shell/game_enums.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::monster {

namespace {

constexpr const char* kObstacles = "props/obstacles/obstacles.json";
constexpr float kObstacleX = 16.0f;      // where the obstacle stands on its tile
constexpr int kObstacleOrder = 15;       // in front of the road's back, behind the truck's wheels
constexpr float kObstacleScale = 1.25f;  // the art's size to the road's: big next to the truck

struct ObstacleArt {
  std::vector<std::string> stages;
  std::vector<float> heights;
  Vector2 pivot{0.5f, 0.02f};
};

// The obstacles' stage pictures and heights, read once; a kind missing from the file has no
// pictures (its obstacle is only its collider) and says so in the log.
ObstacleArt ArtOf(const std::string& kind) {
  static const nlohmann::json data = [] {
    AssetHandle h = Assets::LoadNow(AssetRef::Text(kObstacles));
    const std::string* text = h.Result<std::string>();
    nlohmann::json j = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    h.Release();
    return j;
  }();
  ObstacleArt art;
  if (!data.is_object()) {
    Log::Error("obstacles: no usable '", kObstacles, "'");
  } else {
    const auto& files = data["obstacles"][kind];
    if (files.is_array()) {
      for (const auto& f : files) {
        if (f.is_string()) art.stages.push_back(f);
      }
    }
    if (data["heights"].is_array()) {
      for (const auto& h : data["heights"]) {
        if (h.is_number()) art.heights.push_back(std::clamp(h.get<float>(), 0.2f, 3.0f) * kObstacleScale);
      }
    }
    if (data["pivot"].is_array() && data["pivot"].size() == 2 && data["pivot"][1].is_number()) {
      art.pivot = {0.5f, data["pivot"][1].get<float>()};
    }
    if (art.stages.empty()) Log::Error("obstacles: no stages for '", kind, "' in '", kObstacles, "'");
  }
  if (art.heights.size() < art.stages.size()) art.heights.resize(art.stages.size(), 0.4f);
  return art;
}

const std::vector<std::string>& Kinds() {
  static const std::vector<std::string> kinds{"boxes", "junkcar", "hay", "rocks"};
  return kinds;
}

// A flat stretch of road with one obstacle on it: a heavy body that stands on the road, with a
// look per stage.
void BuildObstacleTile(GameObject& go, const std::string& kind) {
  kit::LayTileRoad(go, "RoadFlatLong");
  ObstacleArt art = ArtOf(kind);
  GameObject* obstacle = GameObject::Create("Obstacle_" + kind, &go.transform());
  obstacle->transform().SetLocalPosition({kObstacleX, 0.1f, 0});
  auto* rb = obstacle->AddComponent<Rigidbody2D>();
  rb->SetMass(18.0f);
  rb->SetFreezeRotation(true);
  auto* box = obstacle->AddComponent<BoxCollider2D>(
      Vector2{2.8f * kObstacleScale, art.heights.empty() ? 1.0f : art.heights[0]});
  box->SetFriction(0.9f);
  auto* obj = obstacle->AddComponent<DestructableObj>();
  obj->rb = rb;
  obj->box = box;
  obj->stageHeights = art.heights;
  obj->width = 2.8f * kObstacleScale;
  // A wheel pressed against the obstacle stalls (its contact hardly slides): it still grinds a
  // stage in under two seconds, and a spinning one in about one.
  obj->stageHP = 900;
  obj->minDamage = 10;
  for (size_t i = 0; i < art.stages.size(); ++i) {
    SpriteRenderer* sr = kit::AddPicture(*obstacle, ("Stage_" + std::to_string(i)).c_str(), art.stages[i], art.pivot,
                                         {0, 0, 0}, kObstacleOrder, kObstacleScale);
    obj->stageObjects.emplace_back(&sr->gameObject());
  }
}

road::GeneratorRule* MakeMonsterRule(GameObject& road) {
  auto* rule = static_cast<kit::MissionRule*>(kit::AddPlainStopRule(road, "MonsterRule", ObstacleTileNames()));
  rule->minStopInterval = 160.0f;
  return rule;
}

}  // namespace

std::vector<std::string> ObstacleTileNames() {
  std::vector<std::string> names;
  for (const std::string& k : Kinds()) names.push_back("MonsterObstacle_" + k);
  return names;
}

void RegisterMonsterTemplates() {
  road::RegisterRoadTemplates();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterStopTiles(ObstacleTileNames(), [](GameObject& go, int variant) {
    BuildObstacleTile(go, Kinds()[static_cast<size_t>(variant)]);
  });
}

void RegisterMission() {
  RegisterMonsterTemplates();
  level::LevelOptions options;
  options.makeRule = MakeMonsterRule;
  level::SetLevelOptions(shell::CarType::MonstrTruck, std::move(options));
}

}  // namespace missions::monster
