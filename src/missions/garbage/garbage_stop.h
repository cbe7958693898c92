// A garbage stop: a can by the road behind the stopping truck, full of trash. The job: the arm
// takes the can, the child lifts it until every piece has fallen into the bay ("can_emptied"),
// the can is set back. A thrown can or a piece on the road fails the attempt ("can_failed", once
// per attempt); a second later a fresh can stands there and the arm takes it.
#pragma once

#include <string>
#include <vector>

#include "missions/kit/mission_stop.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"

namespace platform {
class Collider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
struct Collision2D;
}  // namespace platform

namespace missions::garbage {

class GarbageTruck;
class GarbageStopTrigger;
class TrashCan;

// The layers: the cans and their trash touch each other and the road, the bay only the trash.
inline constexpr int kTrashLayer = 24;
inline constexpr int kCanLayer = 25;
inline constexpr int kBayLayer = 26;

// One piece of trash: a small body that rides in its can.
class Trash : public platform::Component {
 public:
  platform::Ref<TrashCan> can;
  void OnCollisionEnter2D(const platform::Collision2D& c) override;
};

class TrashCan : public platform::Component {
 public:
  std::vector<platform::Ref<Trash>> garbage;
  platform::Ref<GarbageStopTrigger> trigger;
  bool OnArm = false;  // taken by the truck: a piece on the road now spills the attempt
  bool Thrown = false;
  platform::Ref<platform::SpriteRenderer> front;  // faded while on the arm, so the trash shows
  platform::Rigidbody2D* Rb() const;
  void Fade(bool on);
  // Pieces still its own (those taken by the hopper or destroyed skipped).
  int TrashCount() const;
  // The can and every piece left go.
  void SelfDestroy();
};

// The truck's bay: a trigger over its back that takes the pieces of the can on the arm.
class GarbageBay : public platform::Component {
 public:
  platform::Ref<GarbageTruck> truck;
  int TrashRemaining = 0;
  float pourAngle = 100.0f;  // the arm's lift past which the can is over the hopper
  void OnTriggerStay2D(platform::Collider2D* other) override;
};

class GarbageStopTrigger : public kit::MissionStop {
 public:
  float resetDelay = 1.0f;
  std::string canTemplate;                           // a fresh can is made from it at each attempt
  platform::Ref<platform::GameObject> garbagePoint;  // where the can stands
  platform::Ref<platform::GameObject> waitingCan;    // the can's picture until the truck comes
  platform::Ref<TrashCan> Can;
  platform::Ref<GarbageTruck> Truck;
  bool failed = false;
  bool emptied = false;
  int attempts = 0;

  // Once per attempt: a thrown can or a spilled piece.
  void GarbageFail(const char* reason);
  // The bay has every piece.
  void Emptied();
  // The live can, made when there is none.
  TrashCan* MakeCan();

 protected:
  bool Serves(vehicles::Vehicle& vehicle) override;
  platform::Routine Job() override;
};

}  // namespace missions::garbage
