/*
 * Declares the templates of the race level and hands the level its callbacks. RegisterMission only
 * records them: a rule maker, a controller maker and a dress function for the level to use.
 * MakeRaceRule fills the road rule's tile pools by template name, so the names registered here and
 * the names in the pools must agree. DressRaceLevel connects the hint, the camera and the laying
 * of road, but leaves the pairing of the two cars to a RoadLaid handler, since that needs the laid
 * finish tile and the child's car.
 */
#include "missions/race/race_scene.h"

#include <algorithm>

#include "finish/finish_cup.h"
#include "finish/finish_trigger.h"
#include "level/level_scenes.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/lanes.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/race/race.h"
#include "platform/app/app_module.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/sprite_renderer.h"
#include "road/level_generator.h"
#include "road/road_level_handler.h"
#include "road/tuttorial_canvas.h"
#include "shell/game_enums.h"
#include "shell/session_data.h"
#include "vehicles/auto_car_model.h"
#include "vehicles/car_blinker.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::race {

namespace {

constexpr const char* kRaceCar = "RaceCar";
constexpr const char* kRival = "RaceRival";
constexpr const char* kFinishLine = "RaceFinishLine";
constexpr const char* kArt = "props/chase/";
// Given to both car models and also added by hand to the order of the rival's driver. Both uses
// must keep the same value, or the driver is drawn at another depth than the car it sits in.
constexpr int kLaneOrderStep = -15;
constexpr float kLinesOffset = 1.2f;

// Both cars get the same speed range and acceleration, so a difference in pace has to come from
// somewhere other than this tuning. Only sound and garageWork depend on whose car it is.
vehicles::AutoCarTuning RaceTuning(bool player) {
  vehicles::AutoCarTuning t;
  t.maxSpeed = 25.0f;
  t.minSpeed = 12.0f;
  t.acceleration = 15.0f;
  t.sound = player;
  t.garageWork = player;
  return t;
}

// The callback adds RaceCar to the body during the build, so the component is looked up on the
// body afterwards. If the model or the component is missing, the links between them stay unset.
void BuildRaceCar(GameObject& root) {
  vehicles::AutoCarModel* model = vehicles::BuildAutoVehicle(
      root, shell::CarType::LegoCar, RaceTuning(true), [](GameObject& body) { return body.AddComponent<RaceCar>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* car = body ? body->GetComponent<RaceCar>() : nullptr;
  if (!model || !car) return;
  model->laneOrderStep = kLaneOrderStep;
  car->carModel = model;
  car->blinker = body->AddComponent<vehicles::CarBlinker>();
}

void BuildRival(GameObject& root) {
  vehicles::AutoCarModel* model =
      vehicles::BuildAutoVehicle(root, shell::CarType::LegoCar, RaceTuning(false),
                                 [](GameObject& body) { return body.AddComponent<EnemyRaceCar>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* car = body ? body->GetComponent<EnemyRaceCar>() : nullptr;
  if (!model || !car) return;
  model->laneOrderStep = kLaneOrderStep;
  car->carModel = model;
  // The rival's car in a colour of its own (a tint of the same car), so the two never look alike.
  if (auto* sr = body->GetComponent<SpriteRenderer>()) sr->color = Color::FromHex(0xBFE6F7);
}

// The lane goes into both the hazard and the barrier, and into the height of the object. All three
// come from the one argument and have to stay in step.
void BuildBarrierTile(GameObject& go, int line) {
  kit::LayTileRoad(go, "Lanes_RoadFlatLong");
  GameObject* b = GameObject::Create("Barrier", &go.transform());
  b->transform().SetLocalPosition({24.0f, kLinesOffset * static_cast<float>(line), 0});
  auto* hazard = b->AddComponent<kit::LaneHazard>();
  hazard->kind = "barrier";
  hazard->line = line;
  auto* barrier = b->AddComponent<RaceBarier>();
  barrier->line = line;
  barrier->hazard = hazard;
  SpriteRenderer* sr = kit::AddPicture(*b, "Picture", std::string(kArt) + "barrier.svg", {0.4919f, 0.0537f}, {0, 0, 0},
                                       line == 0 ? 34 : 8);
  barrier->picture = &sr->gameObject();
}

void BuildFinishLineTile(GameObject& go) {
  kit::LayTileRoad(go, "Lanes_RoadFlatShort");
  kit::AddPicture(go, "FinishLine", std::string(kArt) + "finish_line.svg", {0.5f, 0.0192f}, {10.0f, -0.3f, 0}, 3);
  GameObject* t = GameObject::Create("FinishLineTrigger", &go.transform());
  // Same x as the picture of the line, so the crossing is noticed where the child sees it. Move
  // both together.
  t->transform().SetLocalPosition({10.0f, 0, 0});
  t->AddComponent<ChaseFinishlineTrigger>();
}

std::vector<std::string> BarrierTiles() { return {"RaceBarrier_0", "RaceBarrier_1"}; }

road::GeneratorRule* MakeRaceRule(GameObject& road) {
  if (auto* g = road.GetComponent<road::LevelGenerator>()) {
    g->poolSet = std::make_shared<road::PoolSet>(kit::LanePoolSet());
  }
  auto* rule = kit::AddMissionRule<RaceGenerationRule>(road, "RaceRule");
  rule->startTiles.tileList = kit::LaneTileNames("start");
  rule->spawnTiles.tileList = kit::LaneTileNames("spawn");
  rule->finishTilePool.tileList = kit::LaneTileNames("finish");
  rule->raceTilePool.tileList = BarrierTiles();
  rule->triggerTilePool.tileList = {kFinishLine};
  return rule;
}

// The rival's driver: the mother, or Brom when the child plays the mother.
shell::CharacterType RivalDriver() {
  return shell::SessionData::Character().CharacterType == shell::CharacterType::Mother ? shell::CharacterType::Brom
                                                                                       : shell::CharacterType::Mother;
}

void DressRaceLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  road::TuttorialCanvas* hint = kit::BuildHintHand(w, "RaceHint", kit::TapHint({1200.0f, 560.0f}));
  kit::ChaseCamera* chase = kit::BuildChaseCamera(w, "ChaseCamera");
  auto* controller =
      handler.ControlManager() ? dynamic_cast<kit::LaneController*>(handler.ControlManager()->Controller()) : nullptr;
  road::LevelGenerator* generator = handler.Generator();
  auto* rule = generator ? dynamic_cast<RaceGenerationRule*>(generator->GetGeneratorRule()) : nullptr;
  // On failure the hint and the camera already exist, but neither the road feeding nor the
  // RoadLaid handler is attached, so no rival appears.
  if (!controller || !rule) {
    Log::Error("Race: the level has no lane controller or no race rule; it stays a drive");
    return;
  }
  controller->hint = hint;
  // The callbacks below outlive this function, so they capture Refs, which they can test before
  // use.
  Ref<RaceGenerationRule> ruleRef = rule;
  auto* ahead = handler.gameObject().AddComponent<kit::RoadAhead>();
  ahead->rule = rule;
  ahead->done = [ruleRef] { return !ruleRef || ruleRef->finishLaid; };
  // Road is measured from whichever car leads: with the child at x = 100 and the rival at 140 the
  // front is 140. Without the child's car the value lies far behind any road.
  ahead->front = [] {
    RaceCar* car = kit::PlayerVehicle<RaceCar>();
    if (!car) return -1e9f;
    float x = car->transform().position().x;
    if (EnemyRaceCar* e = car->EnemyCar.Get()) x = std::max(x, e->transform().position().x);
    return x;
  };
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<kit::LaneAutoPlayer>();
  Ref<kit::ChaseCamera> chaseRef = chase;
  handler.RoadLaid += [ruleRef, chaseRef] {
    RaceGenerationRule* r = ruleRef.Get();
    RaceCar* car = kit::PlayerVehicle<RaceCar>();
    if (!r || !car) {
      Log::Error("Race: the level's car is not the racing car");
      return;
    }
    RaceFinish* end = nullptr;
    if (road::GenerationTile* tile = r->finishTile) {
      if (auto* universal = tile->GetComponentInChildren<finish::UniversalFinishTrigger>(true)) {
        // The ordinary finish is switched off and its cup and camera pass to a RaceFinish on the
        // same object, so the race decides when the level ends. Without a finish tile or such a
        // trigger, `end` stays null.
        universal->DisableTriggers();
        universal->SetEnabled(false);
        end = universal->gameObject().AddComponent<RaceFinish>();
        end->finish = universal->finish;
        end->finishCamera = universal->triggerCamera;
      }
    }
    car->rule = r;
    car->finishEnd = end;
    car->chaseCamera = chaseRef;
    // The rival starts a little ahead, on the far lane.
    Vector3 at = car->Container().transform().position() + Vector3{12.0f, kLinesOffset, 0.0f};
    GameObject* rivalGo = car->world().Instantiate(kRival, at, 0.0f);
    GameObject* body = rivalGo ? vehicles::VehicleBody(*rivalGo) : nullptr;
    auto* rival = body ? body->GetComponent<EnemyRaceCar>() : nullptr;
    if (!rival) {
      Log::Error("Race: the rival could not be made; the race cannot start");
      return;
    }
    rival->carModel->PlaceOnLine(1);
    // The cars are linked in both directions. Until EnemyCar is set, the road's front follows the
    // child's car alone.
    rival->Player = car;
    car->EnemyCar = rival;
    if (GameObject* driver = vehicles::SeatDriver(*rivalGo, RivalDriver())) {
      // Drawn as the rest of the rival's car on its lane.
      if (auto* d = driver->GetComponentInChildren<vehicles::VehicleDriver>(true)) {
        if (characters::PassengerPoint* seat = rival->DriverPoint())
          d->SetSortingOrder(seat->sortingLayer + kLaneOrderStep);
      }
    }
  };
}

}  // namespace

void RegisterRaceTemplates() {
  kit::RegisterLaneTiles();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterOnce(kRaceCar, BuildRaceCar);
  kit::RegisterOnce(kRival, BuildRival);
  for (int line = 0; line < 2; ++line) {
    // `line` is captured by value because the builder is kept and may run after the loop has
    // ended.
    kit::RegisterOnce(BarrierTiles()[static_cast<size_t>(line)],
                      [line](GameObject& go) { BuildBarrierTile(go, line); });
  }
  kit::RegisterOnce(kFinishLine, BuildFinishLineTile);
}

void RegisterMission() {
  RegisterRaceTemplates();
  level::LevelOptions options;
  options.makeRule = MakeRaceRule;
  options.vehicleTemplate = kRaceCar;
  options.makeController = [](GameObject& zone) -> vehicles::VehicleController* {
    return zone.AddComponent<kit::LaneController>();
  };
  // The car drives by itself; the child's taps go through the LaneController made above.
  options.levelPlayerDrives = false;
  options.dress = DressRaceLevel;
  level::SetLevelOptions(shell::CarType::LegoCar, std::move(options));
}

}  // namespace missions::race
