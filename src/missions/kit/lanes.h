// What the lane levels (the police chase, the race) are written with: a car on the automatic car
// model (vehicles/auto_car_model.h) drives by itself on a two-lane road and the child's tap
// switches lanes.
//
// - LaneController: the child's controls. A tap anywhere asks the car for the other lane; the
//   first tapsForStart taps also start the level's story (onInputDetected). Logs `lane_changed`.
// - LaneHazard: a thing on one lane (garbage, a barrier) that the lane player dodges.
// - LaneAutoPlayer: the automatic player: taps once to start, then switches lanes when a hazard
//   comes up in its lane (now and then a moment late, so some seeds show a hit).
// - ChaseCamera: a camera of its own that looks at the middle of two cars, its lens growing with
//   the distance between them; it takes over from the follow camera while it chases.
// - RelayRoadFrom: takes the road back to the tile after a given one (the next stretch is laid
//   from there); the tiles taken off go back to their pools.
// - Lane tiles: the road's tiles with the far lane drawn behind the near one.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "road/tile_pool.h"
#include "vehicles/vehicle_controller.h"

namespace platform {
class Transform;
class VirtualCamera;
}  // namespace platform
namespace road {
class GenerationTile;
class GeneratorRule;
class LevelGenerator;
class TuttorialCanvas;
}  // namespace road
namespace vehicles {
class AutoCarModel;
}

namespace missions::kit {

class LaneController : public vehicles::VehicleController {
 public:
  platform::Ref<vehicles::AutoCarModel> lanes;
  // The hint hand that shows the tap until the first one (optional).
  platform::Ref<road::TuttorialCanvas> hint;
  int tapsForStart = 1;
  int currentTaps = 0;
  int lanesChanged = 0;

  void Initialize(vehicles::BaseCarModel* model) override;
  void DisableControlComponents() override;
  void EnableControlComponents() override;
  bool OnPointerDown(platform::PointerEventData& e) override;
  // One tap: counts towards the start, then asks for the other lane.
  void Tap();
  // Shows the hint hand again (until the next tap).
  void ShowHint();

 private:
  bool hintWanted_ = true;
};

class LaneHazard : public platform::Component {
 public:
  // The lane it is on, and whether it would hit a car there now.
  int line = 0;
  bool armed = false;
  std::string kind;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { OnDisable(); }
  // The hazards enabled now (a fixed few at a time).
  static const std::vector<LaneHazard*>& All();
};

class LaneAutoPlayer : public platform::Component {
 public:
  // Seconds before the first tap.
  float firstTap = 1.5f;
  // A switch starts when a hazard in the lane is this many seconds ahead.
  float reaction = 0.7f;
  // One dodge in lateOneIn starts late (the hazard hits).
  int lateOneIn = 4;

  void Update() override;

 private:
  bool started_ = false;
  double start_ = -1.0;
  platform::Ref<LaneHazard> decided_;
  bool late_ = false;
};

class ChaseCamera : public platform::Component {
 public:
  platform::Ref<platform::VirtualCamera> cam;
  float minChaseCameraSize = 20.0f;
  float MaxChaseDistance = 40.0f;
  float ScreenScale = 0.7f;
  // While chasing it outranks the follow camera (10) and yields to stop and finish cameras (20).
  int chasePriority = 15;
  int idlePriority = 0;
  // The view's middle stands this share of the lens size above the cars' middle (more sky).
  float lift = 0.35f;
  bool Chasing = false;

  // Looks at the middle of a and b from now on.
  void StartChase(platform::GameObject* a, platform::GameObject* b);
  void StopChase();
  // The lens size for a distance between the cars, for a view of this aspect.
  float SizeFor(float distance, float aspect) const;
  void LateUpdate() override;

 private:
  platform::Ref<platform::GameObject> a_, b_;
};

// Road ahead of the cars until the level's road is complete: a lane level waits for the child's
// first tap, and a chase lasts as long as it lasts, so the rule lays on while the front car comes
// within `ahead` of the road's end; the tiles beyond keptTiles behind go back to their pools, so
// a long wait lays no more road than a short one.
class RoadAhead : public platform::Component {
 public:
  platform::Ref<road::GeneratorRule> rule;
  // The x of the car furthest ahead.
  std::function<float()> front;
  // True once the road is complete (the finish laid): the component then stops.
  std::function<bool()> done;
  // A tile that must stay on the road (the one the story is on).
  std::function<bool(road::GenerationTile*)> keep;
  float ahead = 120.0f;
  int keptTiles = 14;

  void Update() override;
};

// Makes a ChaseCamera on an object of its own in the world.
ChaseCamera* BuildChaseCamera(platform::World& world, const char* name);

// Removes tiles from the road's right end until `tile` is the last but one (the tile after it
// stays) and gives each to its pool. False, with one error line, when `tile` is not on the road:
// nothing is removed then.
bool RelayRoadFrom(road::LevelGenerator& generator, road::GenerationTile* tile);

// The lane versions of the road's tiles ("Lanes_<tile>"), registered once.
void RegisterLaneTiles();
std::vector<std::string> LaneTileNames(const char* role);  // "road", "start", "spawn", "finish", "flat"
// The pools of a lane level: the lane road tiles, no special tiles.
road::PoolSet LanePoolSet();

}  // namespace missions::kit
