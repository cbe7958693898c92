// The race of the racing car. The child's car and a rival (the second character at the wheel) drive
// by themselves on two lanes; the rival starts ahead and pulls away; once the child taps, a race
// stretch with barriers is laid and the child's car, a little faster, closes in while taps dodge
// the barriers. When it has caught up (or the race time is over) a finish line is laid; at it the
// cars take separate lanes, the child's car gets a boost and overtakes, the finish is laid just
// ahead, both cars stop, and the cup.
//
// Events: `lane_changed` (the kit's controller), `race_started`, `obstacle_hit`, `rival_dodged`,
// `finish_line`, `overtaken`, then `finish_reached`, `cup_lifted`.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"
#include "road/generator_rule.h"
#include "road/tile_pool.h"
#include "shell/timer.h"
#include "vehicles/vehicle.h"

namespace platform {
class VirtualCamera;
}
namespace finish {
class FinishCup;
}
namespace vehicles {
class AutoCarModel;
class CarBlinker;
}  // namespace vehicles
namespace missions::kit {
class ChaseCamera;
class LaneHazard;
}  // namespace missions::kit

namespace missions::race {

class EnemyRaceCar;
class RaceFinish;

// Start, spawn and initialLength of lane road; during the race a barrier tile after every
// ordinary one; the finish-line tile, then the finish, each laid again from the tile after the
// one under a car.
class RaceGenerationRule : public road::SimpleGeneratorRule {
 public:
  road::TilePool raceTilePool;
  road::TilePool triggerTilePool;
  float initialLength = 200.0f;
  bool raceInProcess = false;
  int obstacleCounter = 0;
  // Ordinary tiles between two barrier tiles.
  int specialInterval = 1;
  road::GenerationTile* triggerTile = nullptr;
  bool finishLaid = false;

  void GenerateTilesByRule() override;
  road::GenerationTile* GenerateRight() override;
  // Each lays from the tile after the one under `at`; false when there is no road there.
  bool SpawnRace(platform::Vector2 at);
  bool SpawnTrigger(platform::Vector2 at);
  bool SpawnFinish(platform::Vector2 at);
  float FinishStartX() const;
};

class RaceCar : public vehicles::Vehicle {
 public:
  enum class Behaviour { Start, WaitForChase, WaitForInput, Chase, RivalReached, Overtake, None };

  platform::Ref<vehicles::AutoCarModel> carModel;
  platform::Ref<EnemyRaceCar> EnemyCar;
  platform::Ref<kit::ChaseCamera> chaseCamera;
  platform::Ref<vehicles::CarBlinker> blinker;
  platform::Ref<RaceGenerationRule> rule;
  platform::Ref<RaceFinish> finishEnd;
  float maxChaseDistance = 40.0f;
  float chaseTime = 20.0f;
  float maxChaseTime = 25.0f;
  float finishTriggerDistance = 5.0f;
  float overtakeDistance = 5.0f;
  float overtakeTime = 4.0f;
  float adviceTimer = 15.0f;
  bool adviceAvaliable = true;
  Behaviour behaviour = Behaviour::Start;
  shell::Timer raceTimer;
  int hits = 0;

  // Rival x minus own x.
  float DistanceToEnemy() const;
  void TakeGarbage(float slowdown, const std::string& kind);
  void OnFinishlineTrigger();
  void Update() override;
  void FixedUpdate() override;

 private:
  void AdaptSpeed();
  void SpeedBoost();
  void SplitLanes();
  void TimerOverCallback();
  bool timerEnded_ = false;
  bool timerMade_ = false;
  bool finishLineCrossed_ = false;
};

class EnemyRaceCar : public vehicles::Vehicle {
 public:
  platform::Ref<vehicles::AutoCarModel> carModel;
  platform::Ref<RaceCar> Player;
  // A barrier in the rival's lane closer than this is dodged.
  float lookAhead = 14.0f;
  int dodged = 0;

  void FixedUpdate() override;
};

// A barrier on one lane of a race tile: hit by the child's car on that lane it slows it down and
// is gone until its tile is laid again.
class RaceBarier : public platform::Component {
 public:
  int line = 1;
  float slowdown = 15.0f;
  platform::Ref<kit::LaneHazard> hazard;
  platform::Ref<platform::GameObject> picture;

  // Shown and armed again (the tile is laid again from its pool).
  void OnEnable() override;
  void Hide();
};

// The finish line on its tile: the child's car crossing it starts the overtake.
class ChaseFinishlineTrigger : public platform::Component {
 public:
  bool crossed = false;
  void FixedUpdate() override;
};

// Both cars brake to their points on the finish tile; the child's car stops first in line, and
// the cup.
class RaceFinish : public platform::Component {
 public:
  platform::Ref<finish::FinishCup> finish;
  platform::Ref<platform::VirtualCamera> finishCamera;
  int activeCameraLayer = 20;
  float startX = 0.0f;
  float playerStop = 12.0f;
  float enemyStop = 4.0f;
  float brakeDistance = 24.0f;

  void Begin(RaceCar* player, EnemyRaceCar* enemy);
  void FixedUpdate() override;

 private:
  platform::Ref<RaceCar> player_;
  platform::Ref<EnemyRaceCar> enemy_;
  bool begun_ = false, playerBraking_ = false, enemyBraking_ = false;
};

}  // namespace missions::race
