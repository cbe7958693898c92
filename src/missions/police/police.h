// The police chase. The police car drives by itself on two lanes and a tap switches lanes. After
// the first tap the road leads to the bank: the police car stops, the coyote runs out with the
// money bag, jumps into his getaway car and speeds off, throwing garbage onto the lanes. Garbage
// in the police car's lane slows it down; the police catches up all the same, the finish is laid
// just ahead, both cars stop, the driver takes the handcuffs to the coyote, and the cup.
//
// Events: `lane_changed` (the kit's controller), `bank_reached`, `chase_started`, `garbage_thrown`,
// `obstacle_hit`, `caught`, `handcuffed`, with the stops' `stop_started`/`stop_ended` at the bank.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "road/generator_rule.h"
#include "road/tile_pool.h"
#include "vehicles/vehicle.h"

namespace platform {
class Rigidbody2D;
class SpriteRenderer;
class Transform;
class VirtualCamera;
}  // namespace platform
namespace characters {
class RoadCharacter;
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
class LaneController;
}  // namespace missions::kit

namespace missions::police {

class CoyoteCar;

// The road: start, spawn and pathLength of lane road; on the child's first tap the road ahead is
// laid again from the tile after the car's, tilesToBank ordinary tiles and the bank; at the catch,
// from the tile after the getaway car's, a flat stretch, the finish and road beyond.
class PoliceGenerationRule : public road::SimpleGeneratorRule {
 public:
  road::TilePool bankTilePool;
  road::TilePool flatTilePool;
  int tilesToBank = 1;
  // The bank and the finish laid so far (tests).
  road::GenerationTile* bankTile = nullptr;
  bool finishLaid = false;

  void GenerateTilesByRule() override;
  // Lays the way to the bank (once).
  void GenerateBank();
  // Lays the finish after the tile under `at`; false when there is no road tile there.
  bool SpawnFinish(platform::Vector2 at);
  // Where the finish's road begins (valid once it is laid).
  float FinishStartX() const;

 private:
  bool bankLaid_ = false;
};

class Police : public vehicles::Vehicle {
 public:
  platform::Ref<platform::GameObject> lights;
  platform::Ref<vehicles::CarBlinker> blinker;
  platform::Ref<kit::ChaseCamera> chaseCamera;
  platform::Ref<vehicles::AutoCarModel> carModel;
  float adviceTimer = 15.0f;
  bool adviceAvaliable = true;
  float MaxChaseDistance = 40.0f;
  // The getaway car is caught when the police car comes this close behind it.
  float catchDistance = 4.0f;
  platform::Ref<CoyoteCar> CoyoteCarRef;
  bool Chasing = false;
  bool Caught = false;
  int hits = 0;
  // Run once, at the catch.
  std::function<void()> onCaught;

  void Initialize() override;
  void TurnOnLights();
  void TurnOffLights();
  void Blink();
  // A piece of garbage in the police car's lane: a blink, a warning now and then, the screen
  // shakes, and the car slows down while the getaway car is within reach.
  void TakeGarbage(float slowdown, const std::string& kind);
  void StartChase(CoyoteCar* coyote);
  void FixedUpdate() override;
  // The roof lights take turns while they are on.
  void Update() override;

 private:
  bool caughtLogged_ = false;
};

class CoyoteCar : public vehicles::Vehicle {
 public:
  std::vector<std::string> garbagePrefabs;
  platform::Ref<platform::GameObject> garbagePoint;
  platform::Ref<platform::GameObject> moneyPoint;
  float dropDelay = 0.7f;
  float dropInterval = 2.0f;
  int dropCount = 30;
  float minDropDistance = 10.0f;
  platform::Ref<vehicles::AutoCarModel> car;
  platform::Ref<Police> PoliceCar;
  platform::Ref<characters::RoadCharacter> coyote;
  bool Active = false;
  int dropped = 0;

  void StartDropping();
  void DropGarbage();

 private:
  platform::Routine DropRoutine();
  void SpawnGarbage();
};

// A piece of garbage: thrown from the getaway car, it grows as it flies and lands on one lane,
// where it waits for the police car a few seconds.
class Garbage : public platform::Component {
 public:
  static constexpr float baseOffset = 0.05f;
  std::string kind;
  float slowdown = 5.0f;
  float destroyTime = 4.5f;
  float linesOffset = 1.2f;
  platform::Vector2 initSpeed{-3.0f, 7.0f};
  float startScale = 0.4f;
  float scaleTime = 0.6f;
  uint32_t groundLayer = 1u << 8;
  int lineOrders[2] = {34, 8};
  platform::Ref<platform::Rigidbody2D> rb;
  platform::Ref<platform::SpriteRenderer> sr;
  platform::Ref<Police> PoliceCar;
  int Line = 0;
  bool Landed = false;

  void Start() override;
  void FixedUpdate() override;
  void OnTriggerEnter2D(platform::Collider2D* other) override { Touch(other); }
  void OnTriggerStay2D(platform::Collider2D* other) override { Touch(other); }

 private:
  void Touch(platform::Collider2D* other);
  bool hit_ = false;
};

// The bank on its tile: the police car stops, the coyote escapes, the chase begins.
class PoliceBank : public platform::Component {
 public:
  platform::Ref<platform::GameObject> stopPoint;
  platform::Ref<platform::GameObject> bankDoor;
  platform::Ref<characters::RoadCharacter> coyote;
  platform::Ref<CoyoteCar> coyoteCar;
  platform::Ref<platform::VirtualCamera> triggerCamera;
  int activeCameraLayer = 20;
  int inactiveCameraLayer = 0;
  float coyoteSpeed = 25.0f;
  float chaseDistance = 40.0f;
  // Seconds the police needs to close the chase distance without garbage.
  float chaseTime = 12.0f;
  float chaseDelay = 1.0f;
  bool started = false;

  void OnTriggerEnter2D(platform::Collider2D* other) override;

 private:
  platform::Routine Job(platform::Ref<Police> police);
};

// The end of the chase on the finish tile: both cars brake to their points, the coyote climbs out,
// the driver takes the handcuffs to him on the way to the cup.
class PoliceFinish : public platform::Component {
 public:
  platform::Ref<finish::FinishCup> finish;
  platform::Ref<platform::VirtualCamera> finishCamera;
  int activeCameraLayer = 20;
  float startX = 0.0f;
  // The stop points along the finish tile, and the braking stretch before each.
  float policeStop = 2.0f;
  float coyoteStop = 10.0f;
  float brakeDistance = 24.0f;
  bool handcuffed = false;

  // Called when the finish has been laid ahead of the two cars.
  void Begin(Police* police, CoyoteCar* coyote);
  void FixedUpdate() override;
  void Update() override;

 private:
  platform::Ref<Police> police_;
  platform::Ref<CoyoteCar> coyote_;
  platform::Ref<platform::GameObject> cuffs_;
  platform::Ref<characters::RoadCharacter> driver_;
  bool coyoteOut_ = false;
  bool policeStopped_ = false;
  bool begun_ = false;
  bool coyoteBraking_ = false;
  bool policeBraking_ = false;
};

}  // namespace missions::police
