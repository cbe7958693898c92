/*
 * Builds the police level in two stages: templates registered by name, then a wiring step on the
 * live level. The templates create one another by name, so the bank tile gets its coyote and
 * getaway car only when theirs are registered. DressPoliceLevel joins the parts through callbacks:
 * the first input lays the bank, RoadLaid prepares the finish and the player's car, and the catch
 * lays the finish and starts its end sequence. These callbacks can run long after the dressing, so
 * they hold Ref handles and test them before use.
 */
#include "missions/police/police_scene.h"

#include <algorithm>

#include "characters/road_character.h"
#include "finish/finish_cup.h"
#include "finish/finish_trigger.h"
#include "level/level_scenes.h"
#include "missions/kit/hint_hand.h"
#include "missions/kit/lanes.h"
#include "missions/kit/mission_rule.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "missions/kit/scene_parts.h"
#include "missions/police/police.h"
#include "platform/anim/skeleton_animation.h"
#include "platform/anim/skeleton_textures.h"
#include "platform/app/app_module.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/sprite_renderer.h"
#include "road/level_generator.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "road/tuttorial_canvas.h"
#include "shell/game_enums.h"
#include "vehicles/auto_car_model.h"
#include "vehicles/car_blinker.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_templates.h"

using namespace platform;

namespace missions::police {

namespace {

// Template names. The same constant is used to register a template and to ask for it by
// Instantiate, tile list or level options, so the two sides cannot drift apart.
constexpr const char* kPoliceCar = "PoliceCar";
constexpr const char* kCoyoteCar = "CoyoteCar";
constexpr const char* kCoyote = "Coyote";
constexpr const char* kBankTile = "PoliceBank";
constexpr const char* kArt = "props/chase/";
// A far lane draws this much behind the near one.
constexpr int kLaneOrderStep = -15;
// Positions along the bank tile, in driving order: the police car halts at 10, the door is at 16
// and the getaway car waits at 22, so the coyote has 6 units to run, away from the police.
constexpr float kBankX = 16.0f;        // the bank on its tile
constexpr float kGetawayX = 22.0f;     // where the getaway car waits
constexpr float kPoliceStopX = 10.0f;  // where the police car stops

void BuildPoliceCar(GameObject& root) {
  vehicles::AutoCarTuning tuning;
  tuning.maxSpeed = 25.0f;
  tuning.minSpeed = 12.0f;
  tuning.acceleration = 15.0f;
  // The callback puts the Police component on the body. The call returns only the model, so the
  // component is fetched again through VehicleBody.
  vehicles::AutoCarModel* model = vehicles::BuildAutoVehicle(
      root, shell::CarType::Police, tuning, [](GameObject& body) { return body.AddComponent<Police>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* police = body ? body->GetComponent<Police>() : nullptr;
  if (!model || !police) {
    Log::Error("Police: the police car was not built");
    return;
  }
  model->laneOrderStep = kLaneOrderStep;
  police->carModel = model;
  police->blinker = body->AddComponent<vehicles::CarBlinker>();
  // The roof lights: a round red lamp and a square blue one, glowing when the siren is on.
  GameObject* lights = GameObject::Create("Lights", &body->transform());
  kit::AddPicture(*lights, "Red", std::string(kArt) + "light_red.svg", {0.5f, 0.5f}, {-0.58f, 1.62f, 0}, 27);
  kit::AddPicture(*lights, "Blue", std::string(kArt) + "light_blue.svg", {0.5f, 0.5f}, {-0.11f, 1.62f, 0}, 27);
  police->lights = lights;
}

vehicles::VehicleArt CoyoteCarArt() {
  vehicles::VehicleArt a;
  a.type = shell::CarType::Police;
  a.size = {4.77f, 2.33f};
  a.bounds[0] = -2.45f;
  a.bounds[1] = -0.6f;
  a.bounds[2] = 2.2f;
  a.bounds[3] = 1.7f;
  a.body = {"coyote_car.svg", {4.77f, 2.33f}, {0.5257f, 0.2618f}, {0, 0}, 0.0f, ""};
  a.glass = vehicles::VehicleSprite{"coyote_glass.svg", {1.92f, 0.62f}, {0.5247f, -1.5202f}, {0, 0}, 0.5f, ""};
  a.wheels = {{"coyote_wheel.svg", {-1.3f, 0.0f}, 0.5f}, {"coyote_wheel.svg", {1.3f, 0.0f}, 0.5f}};
  a.seat = {-0.45f, 0.45f};
  // Copied from the seat set just above, so this line has to stay after it.
  a.seatAdult = a.seat;
  a.driverZ = -1.0f;
  return a;
}

void BuildCoyoteCar(GameObject& root) {
  vehicles::AutoCarTuning tuning;
  tuning.sound = false;
  tuning.garageWork = false;
  tuning.minSpeed = 10.0f;
  vehicles::AutoCarModel* model = vehicles::BuildAutoVehicle(
      root, CoyoteCarArt(), kArt, tuning, [](GameObject& body) { return body.AddComponent<CoyoteCar>(); });
  GameObject* body = vehicles::VehicleBody(root);
  auto* car = body ? body->GetComponent<CoyoteCar>() : nullptr;
  if (!model || !car) return;
  model->laneOrderStep = kLaneOrderStep;
  // The car is parked on the bank tile until the escape, so it must not pick up speed by itself.
  model->AutoAcceleration = false;
  car->car = model;
  car->garbagePrefabs = GarbageTemplates();
  GameObject* gp = GameObject::Create("GarbagePoint", &body->transform());
  // Close to the rear edge of the body, whose bounds begin at -2.45, so garbage leaves from the
  // back, towards the police car.
  gp->transform().SetLocalPosition({-2.4f, 1.2f, 0});
  car->garbagePoint = gp;
  GameObject* mp = GameObject::Create("MoneyPoint", &body->transform());
  mp->transform().SetLocalPosition({-1.75f, 1.1f, 0});
  car->moneyPoint = mp;
  if (vehicles::DriverPlaces* places = car->GetDriverPlaces()) car->SetDriverPoint(places->placeBrom.Get());
}

void BuildCoyote(GameObject& go) {
  auto* skel = go.AddComponent<SkeletonAnimation>();
  skel->skeletonData = LoadSkeletonNow("skeletons/Coyote/Coyote.skeleton.json");
  skel->startingAnimation = "idle";
  skel->sortingOrder = 12;
  auto* who = go.AddComponent<characters::RoadCharacter>();
  who->cloudPrefab.clear();
  go.transform().SetLocalScale({0.9f, 0.9f, 1.0f});
}

void BuildGarbage(GameObject& go, const std::string& kind) {
  auto* rb = go.AddComponent<Rigidbody2D>();
  rb->SetGravityScale(2.0f);
  rb->SetFreezeRotation(true);
  // The box is 0.6 high and its centre is raised by 0.3, so it spans 0 to 0.6 and the object's
  // origin lies at its bottom edge. The picture pivots sit near the bottom too, which keeps the
  // two together.
  auto* box = go.AddComponent<BoxCollider2D>(Vector2{0.9f, 0.6f}, Vector2{0.0f, 0.3f});
  // Garbage does its work in the trigger callbacks, so the box has to be a trigger and not a solid
  // body.
  box->SetIsTrigger(true);
  Vector2 pivot = kind == "can"      ? Vector2{0.5522f, 0.089f}
                  : kind == "banana" ? Vector2{0.4956f, 0.0813f}
                                     : Vector2{0.5f, 0.0707f};
  SpriteRenderer* sr =
      kit::AddPicture(go, "Picture", std::string(kArt) + "garbage_" + kind + ".svg", pivot, {0, 0, 0}, 34);
  auto* g = go.AddComponent<Garbage>();
  g->kind = kind;
  g->rb = rb;
  g->sr = sr;
  go.AddComponent<kit::LaneHazard>()->kind = kind;
}

void BuildBankTile(GameObject& go) {
  kit::LayTileRoad(go, "Lanes_RoadFlatLong");
  kit::AddPicture(go, "Bank", std::string(kArt) + "bank.svg", {0.5f, 0.0137f}, {kBankX, 1.75f, 0}, -8);
  GameObject* trig = GameObject::Create("BankTrigger", &go.transform());
  // Centred at 2 and 4 wide, the trigger covers x from 0 to 4 at the very start of the tile. That
  // leaves the police car about 6 to 10 units to brake before the stop point at 10.
  trig->transform().SetLocalPosition({2.0f, 2.0f, 0});
  auto* box = trig->AddComponent<BoxCollider2D>(Vector2{4.0f, 8.0f});
  box->SetIsTrigger(true);
  auto* bank = trig->AddComponent<PoliceBank>();
  GameObject* stop = GameObject::Create("StopPoint", &go.transform());
  stop->transform().SetLocalPosition({kPoliceStopX, 0, 0});
  bank->stopPoint = stop;
  GameObject* door = GameObject::Create("BankDoor", &go.transform());
  door->transform().SetLocalPosition({kBankX, 1.75f, 0});
  bank->bankDoor = door;
  // The coyote and the car are each tested separately: if one cannot be created the tile is still
  // built, and the bank's reference to it stays unset.
  GameObject* coyote = go.world().Instantiate(kCoyote, &go.transform());
  if (coyote) {
    coyote->transform().SetLocalPosition({kBankX, 1.77f, 0});
    bank->coyote = coyote->GetComponent<characters::RoadCharacter>();
    coyote->SetActive(false);  // inside the bank until the police comes
  }
  GameObject* car = go.world().Instantiate(kCoyoteCar, &go.transform());
  if (car) {
    car->transform().SetLocalPosition({kGetawayX, 0.5f + 1.2f, 0});
    if (auto* body = vehicles::VehicleBody(*car)) {
      bank->coyoteCar = body->GetComponent<CoyoteCar>();
      if (auto* m = body->GetComponent<vehicles::AutoCarModel>()) m->PlaceOnLine(1);
    }
  }
  GameObject* camGo = GameObject::Create("BankCamera", &go.transform());
  camGo->transform().SetLocalPosition({kBankX + 1.0f, 4.2f, -10});
  auto* cam = camGo->AddComponent<VirtualCamera>();
  cam->lens.orthographicSize = 6.0f;
  // Starts at the bank's inactive priority, so the camera stays out of the way until it is raised.
  cam->SetPriority(bank->inactiveCameraLayer);
  bank->triggerCamera = cam;
}

road::GeneratorRule* MakePoliceRule(GameObject& road) {
  if (auto* g = road.GetComponent<road::LevelGenerator>()) {
    g->poolSet = std::make_shared<road::PoolSet>(kit::LanePoolSet());
  }
  auto* rule = kit::AddMissionRule<PoliceGenerationRule>(road, "PoliceRule");
  rule->pathLength = 200.0f;
  rule->startTiles.tileList = kit::LaneTileNames("start");
  rule->spawnTiles.tileList = kit::LaneTileNames("spawn");
  rule->finishTilePool.tileList = kit::LaneTileNames("finish");
  // A single entry, so whatever the pool picks is the bank.
  rule->bankTilePool.tileList = {kBankTile};
  rule->flatTilePool.tileList = kit::LaneTileNames("flat");
  return rule;
}

void DressPoliceLevel(World& w, road::RoadLevelHandler& handler) {
  kit::AddTouchSystems(w);
  road::TuttorialCanvas* hint = kit::BuildHintHand(w, "PoliceHint", kit::TapHint({1200.0f, 560.0f}));
  kit::ChaseCamera* chase = kit::BuildChaseCamera(w, "ChaseCamera");
  // The options supply only base types, so both casts check that this level really got the lane
  // controller and the police rule. Without either one nothing below is hooked up.
  auto* controller =
      handler.ControlManager() ? dynamic_cast<kit::LaneController*>(handler.ControlManager()->Controller()) : nullptr;
  road::LevelGenerator* generator = handler.Generator();
  auto* rule = generator ? dynamic_cast<PoliceGenerationRule*>(generator->GetGeneratorRule()) : nullptr;
  if (!controller || !rule) {
    Log::Error("Police: the level has no lane controller or no police rule; it stays a drive");
    return;
  }
  controller->hint = hint;
  Ref<PoliceGenerationRule> ruleRef = rule;
  controller->onInputDetected = [ruleRef] {
    if (PoliceGenerationRule* r = ruleRef.Get()) r->GenerateBank();
  };
  auto* ahead = handler.gameObject().AddComponent<kit::RoadAhead>();
  ahead->rule = rule;
  // A missing rule counts as done too, so no more road is asked of a rule that no longer exists.
  ahead->done = [ruleRef] { return !ruleRef || ruleRef->finishLaid; };
  // The coyote, his car and the bank camera are created as children of the bank tile, so losing
  // that tile early would take them with it.
  ahead->keep = [ruleRef](road::GenerationTile* t) { return ruleRef && t == ruleRef->bankTile; };
  // The front is the car furthest along the road: with the police at 100 and the coyote at 140 it
  // is 140. Before the police car has a coyote to chase, its own position counts. With no player
  // car the huge negative value lies behind any road.
  ahead->front = [] {
    road::RoadLevelHandler* hh = road::RoadLevelHandler::LevelHandler();
    vehicles::BaseCarModel* car = hh ? hh->PlayerCar.Get() : nullptr;
    if (!car) return -1e9f;
    float x = car->transform().position().x;
    if (auto* police = car->GetComponent<Police>()) {
      if (CoyoteCar* c = police->CoyoteCarRef.Get()) x = std::max(x, c->transform().position().x);
    }
    return x;
  };
  if (CurrentAppOptions().autoplay) handler.gameObject().AddComponent<kit::LaneAutoPlayer>();
  Ref<road::RoadLevelHandler> h = &handler;
  Ref<kit::ChaseCamera> chaseRef = chase;
  Ref<kit::LaneController> controllerRef = controller;
  // The finish tile and the player's car are looked up here and not during the dressing, because
  // they are needed as they stand once the road is laid.
  handler.RoadLaid += [h, ruleRef, chaseRef, controllerRef] {
    PoliceGenerationRule* r = ruleRef.Get();
    road::RoadLevelHandler* hh = h.Get();
    if (!r || !hh) return;
    if (kit::LaneController* c = controllerRef.Get()) c->ShowHint();
    // The finish the level dressed: the cup stays, the chase's own end replaces its trigger.
    PoliceFinish* end = nullptr;
    if (road::GenerationTile* tile = r->finishTile) {
      if (auto* universal = tile->GetComponentInChildren<finish::UniversalFinishTrigger>(true)) {
        universal->DisableTriggers();
        universal->SetEnabled(false);
        end = universal->gameObject().AddComponent<PoliceFinish>();
        end->finish = universal->finish;
        end->finishCamera = universal->triggerCamera;
      }
    }
    // Without a police car the catch is never hooked up, so the PoliceFinish added above stays
    // idle.
    Police* police = kit::PlayerVehicle<Police>();
    if (!police) {
      Log::Error("Police: the level's car is not the police car");
      return;
    }
    police->chaseCamera = chaseRef;
    Ref<Police> pr = police;
    Ref<PoliceFinish> endRef = end;
    police->onCaught = [ruleRef, pr, endRef] {
      PoliceGenerationRule* rr = ruleRef.Get();
      Police* p = pr.Get();
      CoyoteCar* coyote = p ? p->CoyoteCarRef.Get() : nullptr;
      if (!rr || !p || !coyote) return;
      // The road is laid again from the getaway car's tile, not the police car's: the coyote is
      // ahead, and the road under him has to stay.
      if (!rr->SpawnFinish(coyote->transform().position().xy())) {
        p->Caught = false;  // no road found under the getaway car: the next step tries again
        return;
      }
      if (PoliceFinish* f = endRef.Get()) {
        // The start is known only after SpawnFinish has succeeded, and both stop points are
        // offsets from it. With a start of 300 the police stop of 2 means 302 and the coyote's
        // stop of 10 means 310. So it is set before Begin.
        f->startX = rr->FinishStartX();
        f->Begin(p, coyote);
      }
    };
  };
}

}  // namespace

const std::vector<std::string>& GarbageTemplates() {
  // These names must match the ones RegisterPoliceTemplates composes from "Garbage_" and the kind.
  // A new kind has to be added in both places, and needs its picture and perhaps its own pivot in
  // BuildGarbage.
  static const std::vector<std::string> names{"Garbage_can", "Garbage_banana", "Garbage_box"};
  return names;
}

void RegisterPoliceTemplates() {
  road::RegisterRoadTemplates();
  kit::RegisterLaneTiles();
  vehicles::RegisterVehicleTemplates();
  kit::RegisterOnce(kCoyote, BuildCoyote);
  kit::RegisterOnce(kCoyoteCar, BuildCoyoteCar);
  kit::RegisterOnce(kPoliceCar, BuildPoliceCar);
  for (const char* kind : {"can", "banana", "box"}) {
    // Copied into a string that the lambda captures by value, so each template keeps its own kind
    // after the loop has moved on.
    std::string k = kind;
    kit::RegisterOnce("Garbage_" + k, [k](GameObject& go) { BuildGarbage(go, k); });
  }
  kit::RegisterOnce(kBankTile, BuildBankTile);
}

void RegisterMission() {
  RegisterPoliceTemplates();
  level::LevelOptions options;
  options.makeRule = MakePoliceRule;
  options.vehicleTemplate = kPoliceCar;
  // The return type is spelled out because the option deals in the base class; DressPoliceLevel
  // casts back to LaneController.
  options.makeController = [](GameObject& zone) -> vehicles::VehicleController* {
    return zone.AddComponent<kit::LaneController>();
  };
  options.levelPlayerDrives = false;
  options.dress = DressPoliceLevel;
  level::SetLevelOptions(shell::CarType::Police, std::move(options));
}

}  // namespace missions::police
