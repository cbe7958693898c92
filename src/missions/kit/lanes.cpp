/*
 * Runs the lane levels, from the tap to the road under the cars. A tap, from the child or from
 * LaneAutoPlayer, reaches LaneController, which counts it towards the start and asks the car for
 * the other lane. Hazards enter a shared list while enabled, and the automatic player reads that
 * list each frame to choose when to tap. ChaseCamera frames two cars, RoadAhead and RelayRoadFrom
 * lengthen and shorten the road, and RegisterLaneTiles supplies the two-lane tiles, which must be
 * registered before a pool set naming them is used.
 */
#include "missions/kit/lanes.h"

#include <algorithm>
#include <cmath>

#include "missions/kit/auto_player.h"
#include "missions/kit/mission_setup.h"
#include "missions/kit/mission_stop.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/sprite_shape.h"
#include "road/generation_tile.h"
#include "road/generator_rule.h"
#include "road/level_generator.h"
#include "road/road_level_handler.h"
#include "road/road_tiles.h"
#include "road/tuttorial_canvas.h"
#include "vehicles/auto_car_model.h"

using namespace platform;

namespace missions::kit {

// --- the child's taps ----------------------------------------------------------------------------

void LaneController::Initialize(vehicles::BaseCarModel* model) {
  VehicleController::Initialize(model);
  auto* auto_ = dynamic_cast<vehicles::AutoCarModel*>(model);
  if (!auto_) return;
  lanes = auto_;
  Ref<LaneController> self = this;
  // The callback is stored on the car, so it holds a Ref to the controller and looks it up on each
  // change instead of relying on `this` still being alive.
  auto_->onLaneChanged = [self](int from, int to) {
    LaneController* c = self.Get();
    vehicles::AutoCarModel* m = c ? c->lanes.Get() : nullptr;
    if (c) ++c->lanesChanged;
    Report::Event("lane_changed", {{"from", from}, {"to", to}, {"x", m ? m->transform().position().x : 0.0f}});
  };
}

void LaneController::DisableControlComponents() {
  if (road::TuttorialCanvas* h = hint.Get()) h->Deactivate();
}

// The hint returns with the controls as long as no tap has been accepted since it was last asked
// for.
void LaneController::EnableControlComponents() {
  if (hintWanted_) ShowHint();
}

void LaneController::ShowHint() {
  hintWanted_ = true;
  // While the controls are inactive the wish is just remembered in hintWanted_, and
  // EnableControlComponents acts on it later.
  if (road::TuttorialCanvas* h = hint.Get(); h && Active) h->Activate();
}

bool LaneController::OnPointerDown(PointerEventData&) {
  Tap();
  return true;
}

void LaneController::Tap() {
  if (!Active) return;
  hintWanted_ = false;
  if (road::TuttorialCanvas* h = hint.Get()) h->Deactivate();
  // Counting stops once InputDetected is set, so onInputDetected fires from here once. With
  // tapsForStart at 2, the first tap makes the count 1 and the second starts the story; both still
  // go on to ask for a lane change.
  if (!InputDetected && ++currentTaps >= tapsForStart) {
    InputDetected = true;
    if (onInputDetected) onInputDetected();
  }
  if (vehicles::AutoCarModel* m = lanes.Get()) m->LineDown();
}

// --- hazards and the automatic player --------------------------------------------------------------

namespace {
std::vector<LaneHazard*>& Hazards() {
  static std::vector<LaneHazard*> all;
  return all;
}
}  // namespace

// The search keeps a hazard from being listed twice if it is enabled again without a disable
// between.
void LaneHazard::OnEnable() {
  auto& all = Hazards();
  if (std::find(all.begin(), all.end(), this) == all.end()) all.push_back(this);
}

void LaneHazard::OnDisable() {
  auto& all = Hazards();
  // Erasing an absent hazard changes nothing, which lets OnDestroy call this again after a normal
  // disable. It must run before the hazard's memory goes, since the list holds plain pointers.
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

// This is the live list, not a copy: enabling or disabling a hazard inside a loop over it would
// invalidate the iteration.
const std::vector<LaneHazard*>& LaneHazard::All() { return Hazards(); }

// Taps once to start, then looks each frame for the nearest armed hazard in the car's lane and
// taps when it is close enough and the other lane is clear. Nothing is stored when a dodge is put
// off, so the next frame judges afresh.
void LaneAutoPlayer::Update() {
  road::RoadLevelHandler* h = road::RoadLevelHandler::LevelHandler();
  Camera* cam = Camera::main();
  if (!h || !h->Ready() || !cam) return;
  auto* car = dynamic_cast<vehicles::AutoCarModel*>(h->PlayerCar.Get());
  if (!car) return;
  double t = world().time().time;
  if (start_ < 0.0) start_ = t;
  Vector2 middle{cam->pixelWidth() * 0.5f, cam->pixelHeight() * 0.45f};
  if (!started_) {
    // The first tap once the child's controls are on (a level may hold them back a while).
    auto* controller = h->ControlManager() ? h->ControlManager()->Controller() : nullptr;
    if (t - start_ < firstTap || (controller && !controller->Active)) return;
    started_ = true;
    Tap(middle);
    return;
  }
  if (!car->LaneChangeAllowed()) return;
  float x = car->transform().position().x;
  // The floor of 1 keeps a warning distance for a car that is nearly standing still.
  float speed = std::max(car->CurrentSpeed(), 1.0f);
  // The nearest armed hazard ahead in the car's lane, and whether the other lane is clear there.
  LaneHazard* next = nullptr;
  float nextDx = 1e9f;
  for (LaneHazard* hz : LaneHazard::All()) {
    if (!hz->armed || hz->line != car->RoadLine()) continue;
    float dx = hz->transform().position().x - x;
    // A hazard up to one unit behind the car's position still counts, because the car may not have
    // cleared it yet.
    if (dx > -1.0f && dx < nextDx) {
      nextDx = dx;
      next = hz;
    }
  }
  if (!next) return;
  // The chance is drawn once per hazard. Drawn anew each frame, a late result would soon be
  // replaced by a prompt one and hits would all but vanish.
  if (decided_.Get() != next) {
    decided_ = next;
    late_ = ChanceOneIn(lateOneIn);
  }
  // Late: the tap comes when the hazard is already at the car (it hits first).
  if (nextDx > (late_ ? 0.5f : speed * reaction + 2.5f)) return;
  for (LaneHazard* hz : LaneHazard::All()) {
    if (hz == next || !hz->armed || hz->line == car->RoadLine()) continue;
    float dx = hz->transform().position().x - x;
    if (dx > -3.0f && dx < 4.0f) return;  // the other lane is blocked right here: stay
  }
  Tap(middle);
}

// --- the chase camera -------------------------------------------------------------------------------

ChaseCamera* BuildChaseCamera(World& world, const char* name) {
  GameObject* go = world.CreateGameObject(name);
  go->transform().SetPosition({0, 0, -10});
  auto* vcam = go->AddComponent<VirtualCamera>();
  auto* chase = go->AddComponent<ChaseCamera>();
  // The component finds its lens through this Ref, so it must be set before StartChase, which
  // otherwise neither raises the priority nor moves the view.
  chase->cam = vcam;
  vcam->SetPriority(chase->idlePriority);
  return chase;
}

float ChaseCamera::SizeFor(float distance, float aspect) const {
  // The upper bound is raised to the minimum if it was set lower, since std::clamp needs its
  // bounds in order. With the defaults and a 16:9 view, distances of 40 and more give 40 * 0.7 /
  // 1.78, about 15.8, and those of 20 and less about 7.9.
  float d = std::clamp(distance, minChaseCameraSize, std::max(MaxChaseDistance, minChaseCameraSize));
  return d * ScreenScale / std::max(aspect, 0.1f);
}

void ChaseCamera::StartChase(GameObject* a, GameObject* b) {
  a_ = a;
  b_ = b;
  Chasing = true;
  if (VirtualCamera* c = cam.Get()) {
    Camera* main = Camera::main();
    // The widest size is a starting value: the LateUpdate call below replaces it when both cars
    // exist, and places the camera in the same frame as the priority rises.
    c->lens.orthographicSize = SizeFor(MaxChaseDistance, main ? main->aspect() : 16.0f / 9.0f);
    c->SetPriority(chasePriority);
  }
  LateUpdate();
}

void ChaseCamera::StopChase() {
  Chasing = false;
  if (VirtualCamera* c = cam.Get()) c->SetPriority(idlePriority);
}

void ChaseCamera::LateUpdate() {
  if (!Chasing) return;
  GameObject* a = a_.Get();
  GameObject* b = b_.Get();
  VirtualCamera* c = cam.Get();
  // With a car gone the camera stays where it was, still chasing, until StopChase lowers its
  // priority.
  if (!a || !b || !c) return;
  Vector3 pa = a->transform().position(), pb = b->transform().position();
  Camera* main = Camera::main();
  float size = SizeFor(Vector2::Distance(pa.xy(), pb.xy()), main ? main->aspect() : 16.0f / 9.0f);
  c->lens.orthographicSize = size;
  transform().SetPosition({(pa.x + pb.x) * 0.5f, (pa.y + pb.y) * 0.5f + size * lift, -10.0f});
}

// --- road ahead ---------------------------------------------------------------------------------------

void RoadAhead::Update() {
  road::GeneratorRule* r = rule.Get();
  road::LevelGenerator* g = r ? r->Generator : nullptr;
  if (!g || !front) return;
  // Checked before laying, so no tile is added behind a finished road.
  if (done && done()) {
    SetEnabled(false);
    return;
  }
  // With the road's end at 500 and `ahead` at 120, laying begins when the front car reaches 380.
  // GenerateRight is called at most once per frame.
  if (front() < g->RightmostPosition.x - ahead) return;
  r->GenerateRight();
  road::TileNode* first = g->GeneratedTiles.First();
  // Tiles are taken off the left only after a call to lay more, one at a time, and a first tile
  // that `keep` claims blocks removal of those after it too.
  if (g->GeneratedTiles.Count() > keptTiles && first && !(keep && keep(first->tile))) {
    if (road::GenerationTile* old = g->DetachTileFromLeft()) road::TilePool::PoolTileToPool(old);
  }
}

// --- re-laying the road -----------------------------------------------------------------------------

bool RelayRoadFrom(road::LevelGenerator& generator, road::GenerationTile* tile) {
  road::TileNode* node = generator.FindTile(tile);
  if (!node) {
    // Laying from a tile that is not on the road would take the whole road away.
    Log::Error("Road: cannot lay on from a tile that is not on the road; the road stays as it is");
    return false;
  }
  // For tiles A B C D E and `tile` B, C is kept and E, then D, come off. If `tile` is already the
  // last one, nothing is removed.
  road::TileNode* keep = node->next ? node->next : node;
  while (generator.GeneratedTiles.Last() != keep) {
    road::GenerationTile* off = generator.DetachTileFromRight();
    if (!off) break;
    road::TilePool::PoolTileToPool(off);
  }
  return true;
}

// --- lane tiles ---------------------------------------------------------------------------------------

namespace {
constexpr float kFarLaneWidth = 1.7f;

// The far lane: a band of asphalt along the road's surface, behind the near lane, with a dashed
// line between the lanes.
void AddFarLane(GameObject& tileGo, const ShapeSpline& surface) {
  World& w = tileGo.world();
  struct Band {
    const char* name;
    uint32_t colour;
    float width, offset;
    int order;
  };
  for (const Band& b : {Band{"FarLane", 0x5E636B, kFarLaneWidth, 0.5f, 1}, Band{"FarKerb", 0x9AA5B1, 0.22f, 0.5f, 1},
                        Band{"LaneLine", 0xFAFAF5, 0.09f, 0.5f, 1}}) {
    GameObject* go = w.CreateGameObject(b.name, &tileGo.transform());
    auto* shape = go->AddComponent<SpriteShapeRenderer>();
    shape->fill = ShapeFill::None;
    shape->edgeColor = Color::FromHex(b.colour);
    shape->edgeWidth = b.width;
    shape->edgeOffset = b.offset;
    shape->splineDetail = 6;
    shape->sortingOrder = b.order;
    // The kerb is raised by the lane's full width to its far edge, and the dashed line by 0.3 to
    // lie between the lanes; the lane itself stays at the surface.
    float lift =
        std::string_view(b.name) == "FarKerb" ? kFarLaneWidth : (std::string_view(b.name) == "LaneLine" ? 0.3f : 0.0f);
    go->transform().SetLocalPosition({0.0f, lift, 0.0f});
    // The surface points (the outline's 1 to count - 2).
    for (int i = 1; i + 1 < surface.GetPointCount(); ++i) {
      const SplinePoint& p = surface.GetPoint(i);
      shape->spline.AddPoint(p.position);
      // The index of the point just added, so that its mode and tangents go to the copy in the new
      // spline.
      int k = shape->spline.GetPointCount() - 1;
      shape->spline.SetTangentMode(k, p.mode);
      shape->spline.SetLeftTangent(k, p.leftTangent);
      shape->spline.SetRightTangent(k, p.rightTangent);
    }
  }
}

void BuildLaneTile(GameObject& go, const std::string& base, bool spawn) {
  road::SpawnTile* spawnTile = spawn ? go.AddComponent<road::SpawnTile>() : nullptr;
  GameObject* road = LayTileRoad(go, base);
  if (!road) return;
  auto* tile = go.GetComponent<road::GenerationTile>();
  if (spawnTile) {
    Transform* point = road->transform().Find("CarSpawnPoint");
    spawnTile->carSpawnPoint = point;
  }
  if (SpriteShapeRenderer* shape = tile ? tile->roadShape.Get() : nullptr) AddFarLane(*road, shape->spline);
}

struct LaneTileSet {
  std::vector<std::string> road, start, spawn, flat, finish;
};

const LaneTileSet& LaneTiles() {
  static const LaneTileSet set = [] {
    LaneTileSet s;
    // Gentle tiles only: the cars glide along the surface, and a step would jolt them.
    for (const char* n :
         {"RoadFlatShort", "RoadFlatLong", "RoadGentleHill", "RoadDip", "RoadClimb", "RoadDescent", "RoadValley"}) {
      s.road.push_back(std::string("Lanes_") + n);
    }
    for (const std::string& n : road::TileNames(road::TileRole::Start)) s.start.push_back("Lanes_" + n);
    for (const std::string& n : road::TileNames(road::TileRole::Spawn)) s.spawn.push_back("Lanes_" + n);
    for (const std::string& n : road::TileNames(road::TileRole::Finish)) s.finish.push_back("Lanes_" + n);
    s.flat = {"Lanes_RoadFlatLong"};
    return s;
  }();
  return set;
}
}  // namespace

void RegisterLaneTiles() {
  road::RegisterRoadTemplates();
  const LaneTileSet& s = LaneTiles();
  // The flat list is left out because its one tile is already among the road tiles.
  for (const auto* list : {&s.road, &s.start, &s.spawn, &s.finish}) {
    bool spawn = list == &s.spawn;
    for (const std::string& name : *list) {
      // Drops the six letters of "Lanes_", so "Lanes_RoadDip" is built from "RoadDip". The lambda
      // below copies the name because this string ends with the loop pass.
      std::string base = name.substr(6);
      RegisterOnce(name, [base, spawn](GameObject& go) { BuildLaneTile(go, base, spawn); });
    }
  }
}

std::vector<std::string> LaneTileNames(const char* role) {
  const LaneTileSet& s = LaneTiles();
  std::string_view r(role);
  if (r == "start") return s.start;
  if (r == "spawn") return s.spawn;
  if (r == "flat") return s.flat;
  if (r == "finish") return s.finish;
  // An unknown role gets the road tiles too, without an error.
  return s.road;
}

road::PoolSet LanePoolSet() {
  road::PoolSet set;
  set.specialSpawnChance = 0.0f;
  set.pool.tileList = LaneTileNames("road");
  return set;
}

}  // namespace missions::kit
