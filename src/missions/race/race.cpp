/*
 * Runs the race as a chain of stages in RaceCar::Update, moved along by the signed gap to the
 * rival, the race timer and the child's first input. Speeds are set relative to the rival's top
 * speed, so the gap grows, holds or closes at a chosen rate. At the turning points
 * RaceGenerationRule lays the road again from the tile under one of the cars: first barriers, then
 * the finish line, then the finish. Barriers reach both cars through the shared LaneHazard list.
 * When the overtake is complete, RaceFinish takes over and brakes both cars.
 */
#include "missions/race/race.h"

#include <algorithm>
#include <cmath>

#include "finish/finish_cup.h"
#include "missions/kit/lanes.h"
#include "platform/camera/virtual_camera.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "road/generation_tile.h"
#include "road/level_generator.h"
#include "road/road_level_handler.h"
#include "shell/audio_controller.h"
#include "shell/utilities.h"
#include "vehicles/auto_car_model.h"
#include "vehicles/car_blinker.h"
#include "vehicles/vehicle_controller.h"

using namespace platform;

namespace missions::race {

namespace {
shell::AudioController* Audio() { return shell::AudioController::Instance(); }
}  // namespace

// --- the road -----------------------------------------------------------------------------------

void RaceGenerationRule::GenerateTilesByRule() {
  if (!Generator) return;
  // Cleared before any tile is laid, so the starting stretch comes out as ordinary road even when
  // the rule runs again.
  raceInProcess = false;
  finishLaid = false;
  obstacleCounter = 0;
  GenerateStartingTiles();
  raceTilePool.RandomInitialize(&transform(), -1);
  triggerTilePool.RandomInitialize(&transform(), -1);
  finishTilePool.RandomInitialize(&transform(), -1);
  // One line tile and one finish tile are taken now and kept, and SpawnTrigger and SpawnFinish
  // attach these same tiles later.
  triggerTile = triggerTilePool.GetRandomTile();
  finishTile = finishTilePool.GetRandomTile();
  // Handed out, they stand active where the pool made them: off until they are laid.
  for (road::GenerationTile* t : {triggerTile, finishTile}) {
    if (t) t->gameObject().SetActive(false);
  }
  int guard = 0;
  // A tile without length would never bring the total closer to initialLength, so the loop ends
  // there; the guard caps it at about 100 tiles in any case.
  while (Generator->TotalPathLength < initialLength && guard++ < 100) {
    road::GenerationTile* t = GenerateRight();
    if (!t || t->PathLength <= 0.0f) break;
  }
}

// During the race, specialInterval ordinary tiles separate two barrier tiles. With an interval of
// 2 and the counter starting at 2, the order is barrier, plain, plain, barrier. If the barrier
// pool gives nothing, an ordinary tile fills the place so the road has no gap.
road::GenerationTile* RaceGenerationRule::GenerateRight() {
  if (!raceInProcess || !Generator) return SimpleGeneratorRule::GenerateRight();
  if (obstacleCounter < specialInterval) {
    ++obstacleCounter;
    return SimpleGeneratorRule::GenerateRight();
  }
  obstacleCounter = 0;
  road::GenerationTile* t = raceTilePool.GetRandomTile();
  if (!t) return SimpleGeneratorRule::GenerateRight();
  Generator->AttachTileToRight(t);
  return t;
}

bool RaceGenerationRule::SpawnRace(Vector2 at) {
  // The race state changes only after the road has been laid again, so a failed call leaves the
  // rule as it was.
  if (!Generator || !kit::RelayRoadFrom(*Generator, road::GetCurrentTile(at))) return false;
  raceInProcess = true;
  obstacleCounter = specialInterval;  // a barrier tile first
  for (int i = 0; i < 3; ++i) GenerateRight();
  return true;
}

bool RaceGenerationRule::SpawnTrigger(Vector2 at) {
  // The tile is tested before RelayRoadFrom, so the road ahead is not given up when there is no
  // line to put there.
  if (!Generator || !triggerTile || !kit::RelayRoadFrom(*Generator, road::GetCurrentTile(at))) return false;
  // Switched off before GenerateRight, which would otherwise go on placing barriers behind the
  // line.
  raceInProcess = false;
  Generator->AttachTileToRight(triggerTile);
  for (int i = 0; i < 2; ++i) GenerateRight();
  return true;
}

bool RaceGenerationRule::SpawnFinish(Vector2 at) {
  if (finishLaid || !Generator || !finishTile) return false;
  if (!kit::RelayRoadFrom(*Generator, road::GetCurrentTile(at))) return false;
  raceInProcess = false;
  finishLaid = true;
  Generator->AttachTileToRight(finishTile);
  for (int i = 0; i < 3; ++i) GenerateRight();
  return true;
}

// World position of the tile's start edge, meaningful only after SpawnFinish has attached the
// tile.
float RaceGenerationRule::FinishStartX() const {
  return finishTile ? (finishTile->transform().position() + finishTile->LocalStartPosition).x : 0.0f;
}

// --- the child's car ----------------------------------------------------------------------------

float RaceCar::DistanceToEnemy() const {
  // Positive while the rival leads and negative once he is passed. No rival also gives 0, so
  // callers that act on the gap check for him separately.
  EnemyRaceCar* e = EnemyCar.Get();
  return e ? e->transform().position().x - transform().position().x : 0.0f;
}

// Sets a speed that closes the full chase distance in chaseTime: 40 units in 10 seconds means 4
// faster than the rival. The lower limit of 0.1 prevents a division by zero.
void RaceCar::AdaptSpeed() {
  EnemyRaceCar* e = EnemyCar.Get();
  if (e && e->carModel && carModel) {
    carModel->SetSpeed(e->carModel->MaxSpeed() + maxChaseDistance / std::max(chaseTime, 0.1f));
  }
}

// Has to cover the gap and then the lead: a gap of 5 and an overtakeDistance of 15 in 4 seconds
// means 20 / 4 = 5 faster than the rival.
void RaceCar::SpeedBoost() {
  EnemyRaceCar* e = EnemyCar.Get();
  if (e && e->carModel && carModel) {
    carModel->SetSpeed(e->carModel->MaxSpeed() + (DistanceToEnemy() + overtakeDistance) / std::max(overtakeTime, 0.1f));
  }
}

// Puts the cars on different lanes so one can pass the other. The lanes are chosen before control
// is blocked, so the block cannot stand in the way of these moves.
void RaceCar::SplitLanes() {
  EnemyRaceCar* e = EnemyCar.Get();
  if (!e || !e->carModel || !carModel) return;
  e->carModel->OnSecondLine();
  carModel->OnFirstLine();
  e->carModel->ControlIsBlocked = true;
  carModel->ControlIsBlocked = true;
}

void RaceCar::TimerOverCallback() {
  timerEnded_ = true;
  SpeedBoost();
  EnemyRaceCar* e = EnemyCar.Get();
  RaceGenerationRule* r = rule.Get();
  // The line is laid beyond the rival's tile because he is the car in front. If that fails there
  // is no line to cross, so the overtake is started directly.
  if (e && r && !r->SpawnTrigger(e->transform().position().xy())) {
    Log::Warning("Race: no road under the rival for the finish line; the overtake starts here");
    OnFinishlineTrigger();
  }
}

void RaceCar::OnFinishlineTrigger() {
  if (finishLineCrossed_) return;
  finishLineCrossed_ = true;
  SplitLanes();
  // Worked out again because the gap has changed since the boost at the end of the timer.
  SpeedBoost();
  behaviour = Behaviour::Overtake;
  Report::Event("finish_line", {{"x", transform().position().x}, {"gap", DistanceToEnemy()}});
}

void RaceCar::TakeGarbage(float slowdown, const std::string& kind) {
  vehicles::AutoCarModel* m = carModel.Get();
  if (behaviour == Behaviour::Overtake || behaviour == Behaviour::None || !EnemyCar || !m) return;
  ++hits;
  if (auto* shake = shell::ScreenShakeManager::Instance()) shake->ScreenShake();
  if (vehicles::CarBlinker* b = blinker.Get()) {
    b->Initialize();
    b->StartBlinking();
  }
  if (adviceAvaliable) {
    if (auto* a = Audio()) a->PlayVoice(shell::VoiceType::BeCareful);
    adviceAvaliable = false;
    Ref<RaceCar> self = this;
    Invoke(
        [self] {
          if (RaceCar* c = self.Get()) c->adviceAvaliable = true;
        },
        adviceTimer);
  }
  if (auto* a = Audio()) a->PlaySound(shell::SoundType::PoliceWheelCollision);
  // A hit slows the car only while the gap is below maxChaseDistance, so barriers do not push it
  // ever further behind. The hit is counted and reported either way.
  bool slowed = DistanceToEnemy() < maxChaseDistance;
  if (slowed) m->SlowDown(slowdown);
  Report::Event("obstacle_hit", {{"kind", kind}, {"lane", m->RoadLine()}, {"slowed", slowed}});
}

void RaceCar::Update() {
  Vehicle::Update();
  EnemyRaceCar* e = EnemyCar.Get();
  vehicles::AutoCarModel* m = carModel.Get();
  road::RoadLevelHandler* h = road::RoadLevelHandler::LevelHandler();
  vehicles::CarControlManager* manager = h ? h->ControlManager() : nullptr;
  if (!e || !e->carModel || !m) return;
  // Done once, on the first frame that has both a rival and a model. Control stays blocked until
  // WaitForChase sees the full gap and releases it.
  if (!timerMade_) {
    timerMade_ = true;
    Ref<RaceCar> self = this;
    raceTimer = shell::Timer(maxChaseTime, [self] {
      if (RaceCar* c = self.Get()) c->TimerOverCallback();
    });
    raceTimer.ResetTimer(maxChaseTime);
    m->ControlIsBlocked = true;
    if (manager) manager->DisablePlayerControll();
  }
  const float rivalSpeed = e->carModel->MaxSpeed();
  const float gap = DistanceToEnemy();
  const float dt = world().time().deltaTime;
  switch (behaviour) {
    case Behaviour::Start:
      if (gap > 10.0f) {
        // Being 7 slower lets the rival pull away: from a gap of 10 to one of 40 takes about 30 /
        // 7 = 4.3 seconds.
        m->SetSpeed(rivalSpeed - 7.0f);
        if (kit::ChaseCamera* c = chaseCamera.Get()) {
          c->MaxChaseDistance = maxChaseDistance;
          c->StartChase(&gameObject(), &e->gameObject());
        }
        behaviour = Behaviour::WaitForChase;
      }
      break;
    case Behaviour::WaitForChase:
      if (gap >= maxChaseDistance) {
        m->ControlIsBlocked = false;
        if (manager) manager->ActivatePlayerControll();
        m->SetSpeed(rivalSpeed);
        behaviour = Behaviour::WaitForInput;
      }
      break;
    case Behaviour::WaitForInput:
      if (manager && manager->Controller() && manager->Controller()->InputDetected) {
        AdaptSpeed();
        if (RaceGenerationRule* r = rule.Get()) r->SpawnRace(e->transform().position().xy());
        Report::Event("race_started", {{"x", transform().position().x}, {"gap", gap}});
        behaviour = Behaviour::Chase;
      }
      break;
    case Behaviour::Chase:
      raceTimer.RunTimer(dt);
      // Once the timer has ended the car is already boosted towards the line, and entering here
      // would drop it back to the rival's speed.
      if (gap <= finishTriggerDistance && !raceTimer.TimerIsEnded) {
        m->SetSpeed(rivalSpeed);
        behaviour = Behaviour::RivalReached;
        // Must come last: the timer's callback sets the boost and may even start the overtake, and
        // the two lines above would overwrite both.
        raceTimer.RunTimer(maxChaseTime);  // the catch-up ends the race time at once
      }
      break;
    case Behaviour::RivalReached:
      raceTimer.RunTimer(dt);
      if (gap > finishTriggerDistance + 1.0f && !timerEnded_) {
        AdaptSpeed();
        behaviour = Behaviour::Chase;
      }
      break;
    case Behaviour::Overtake:
      if (-gap >= overtakeDistance) {
        m->SetSpeed(rivalSpeed);
        behaviour = Behaviour::None;
        Report::Event("overtaken", {{"x", transform().position().x}, {"hits", hits}});
        RaceGenerationRule* r = rule.Get();
        // The player leads now, so the finish is laid from his tile and not the rival's.
        if (r && r->SpawnFinish(transform().position().xy())) {
          if (RaceFinish* f = finishEnd.Get()) {
            f->startX = r->FinishStartX();
            f->Begin(this, e);
          }
        } else {
          behaviour = Behaviour::Overtake;  // no road found under the car: the next frame tries again
        }
      }
      break;
    case Behaviour::None: break;
  }
}

void RaceCar::FixedUpdate() {
  // Barriers on the car's lane right here.
  vehicles::AutoCarModel* m = carModel.Get();
  if (!m) return;
  float x = transform().position().x;
  for (kit::LaneHazard* hz : kit::LaneHazard::All()) {
    if (!hz->armed || hz->line != m->RoadLine()) continue;
    if (std::fabs(hz->transform().position().x - x) > 1.8f) continue;
    if (auto* b = hz->GetComponent<RaceBarier>()) {
      // Hiding also disarms the barrier, so it counts once although the car spends several steps
      // within 1.8 units of it.
      b->Hide();
      TakeGarbage(b->slowdown, hz->kind);
    }
  }
}

// --- the rival ----------------------------------------------------------------------------------

void EnemyRaceCar::FixedUpdate() {
  vehicles::AutoCarModel* m = carModel.Get();
  if (!m || !m->LaneChangeAllowed()) return;
  float x = transform().position().x;
  for (kit::LaneHazard* hz : kit::LaneHazard::All()) {
    if (!hz->armed || hz->line != m->RoadLine()) continue;
    float dx = hz->transform().position().x - x;
    // Only barriers ahead count: with a lookAhead of 8 one at 5 is dodged, while one at 9 or
    // already passed is ignored. The return below allows one lane change per step.
    if (dx > 0.0f && dx < lookAhead) {
      m->LineDown();
      ++dodged;
      Report::Event("rival_dodged", {{"x", x}, {"lane", m->RoadLine()}});
      return;
    }
  }
}

// --- barriers and the finish line ---------------------------------------------------------------

void RaceBarier::OnEnable() {
  // Undoes Hide, so a barrier that was hit is whole again when its tile is used another time.
  if (GameObject* p = picture.Get()) p->SetActive(true);
  if (kit::LaneHazard* h = hazard.Get()) {
    h->armed = true;
    h->line = line;
  }
}

void RaceBarier::Hide() {
  // Only the picture goes off. The barrier object stays active, so it can be enabled again
  // together with its tile.
  if (GameObject* p = picture.Get()) p->SetActive(false);
  if (kit::LaneHazard* h = hazard.Get()) h->armed = false;
}

void ChaseFinishlineTrigger::FixedUpdate() {
  if (crossed) return;
  road::RoadLevelHandler* h = road::RoadLevelHandler::LevelHandler();
  vehicles::BaseCarModel* car = h ? h->PlayerCar.Get() : nullptr;
  // Compares positions along the road, so the lane the car is on makes no difference.
  if (!car || car->transform().position().x < transform().position().x) return;
  crossed = true;
  if (auto* race = car->GetComponent<RaceCar>()) race->OnFinishlineTrigger();
}

void RaceFinish::Begin(RaceCar* player, EnemyRaceCar* enemy) {
  player_ = player;
  enemy_ = enemy;
  begun_ = true;
}

void RaceFinish::FixedUpdate() {
  if (!begun_) return;
  Ref<RaceFinish> self = this;
  EnemyRaceCar* e = enemy_.Get();
  // Braking begins brakeDistance before the stop point: with a start of 300, a stop of 10 and a
  // distance of 24 that is at 286, before the finish tile itself. The flag makes sure Stop is
  // called once.
  if (vehicles::AutoCarModel* c = e ? e->carModel.Get() : nullptr;
      c && !enemyBraking_ && c->transform().position().x >= startX + enemyStop - brakeDistance) {
    enemyBraking_ = true;
    c->AutoAcceleration = false;
    // Nothing follows the rival's stop; the camera and the cup wait for the player's car below.
    c->Stop(startX + enemyStop, nullptr);
  }
  RaceCar* p = player_.Get();
  if (vehicles::AutoCarModel* m = p ? p->carModel.Get() : nullptr;
      m && !playerBraking_ && m->transform().position().x >= startX + playerStop - brakeDistance) {
    playerBraking_ = true;
    m->AutoAcceleration = false;
    Ref<RaceCar> pr = p;
    m->Stop(startX + playerStop, [self, pr] {
      RaceFinish* f = self.Get();
      RaceCar* car = pr.Get();
      if (!f || !car) return;
      Report::Event("finish_reached", {{"x", car->transform().position().x}});
      if (auto* a = Audio()) a->StopSoundSmooth(shell::SoundType::CarEngineIdle, 0.5f);
      if (VirtualCamera* cam = f->finishCamera.Get()) cam->SetPriority(f->activeCameraLayer);
      if (finish::FinishCup* cup = f->finish.Get()) {
        // The cup is given its vehicle before it is told to start.
        cup->TargetVehicle = car;
        cup->GoToCupDelayed();
      }
    });
  }
}

}  // namespace missions::race
