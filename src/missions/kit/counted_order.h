// A counted order: a panel asks for 0 to maxCount pieces of each of three kinds (at least one in
// all), shows each count on a badge (hidden at zero), and holds one piece of each kind that the
// child hands over, one at a time: a coin to the taxi, a crate to the shop. A piece rides under the
// finger and a drop anywhere on the receiver counts; a tapped piece flies there by itself. A piece
// that is not wanted is refused with a shake and the wrong-answer sound, and goes back; a piece
// taken up grows a little with a pick-up sound. When every count is zero the order is
// complete, and after completionDelay the mission goes on. The hint hand shows the drag from the
// first wanted piece to the receiver until the child has handed one over.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "characters/drag_targets.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/core/routine.h"
#include "platform/math/vector.h"
#include "shell/game_enums.h"

namespace platform {
class GameObject;
class SpriteRenderer;
class Transform;
}  // namespace platform
namespace road {
class TuttorialCanvas;
}
namespace shell {
class CountPanel;
}

namespace vehicles {
class Vehicle;
}

namespace missions::kit {

class CountedOrder;
class MissionStop;

// Something the child hands over for an order, of one of the order's kinds.
class OrderPiece : public platform::Component {
 public:
  virtual int Kind() const = 0;
  virtual void Initialize(CountedOrder* order) = 0;
};

// A collider on the drop layer that takes pieces: the receiver's body, or an area over it.
class OrderDropArea : public platform::Component {};

class CountedOrder : public platform::Component {
 public:
  static constexpr float TutorialDelay = 1.0f;

  // The three kinds (a coin's value, a crate's colour number) and how many of each are wanted.
  std::array<int, 3> kinds{0, 1, 2};
  std::array<int, 3> counts{0, 0, 0};
  int maxCount = 3;
  float completionDelay = 0.7f;
  platform::Ref<platform::GameObject> pieceContainer;
  std::vector<platform::Ref<OrderPiece>> pieces;
  std::array<platform::Ref<shell::CountPanel>, 3> countPanels;
  platform::Ref<road::TuttorialCanvas> Tuttorial;
  // The vehicle that brings the order and the stop it is open at (set by kit::OrderVehicle).
  platform::Ref<vehicles::Vehicle> Vehicle;
  platform::Ref<MissionStop> Stop;
  bool PressDetected = false;
  bool Finished = false;

  // Opens the panel for a new order: finds its pieces, draws the counts, readies the pieces and
  // starts the hint hand's wait.
  void Open();
  // Draws new counts (never all zero) and shows them on the badges.
  void DrawCounts();
  // A piece of kind handed over: false (refused) when the kind is unknown, no longer wanted, or
  // the order is already complete.
  bool Deliver(int kind);
  bool Complete() const;
  // The order is complete and its completion delay is over (the mission has gone on).
  bool Done() const { return done_; }
  OrderPiece* FindPiece(int kind) const;
  int IndexOfKind(int kind) const;
  // The first still-wanted kind in the kinds' order; the first kind when none is.
  int NextWanted() const;
  // Where the hand points at for a kind: its piece, or the panel when there is none.
  platform::Vector3 HintPoint(int kind) const;
  void ActivateTutorial();
  void DeactivateTutorial();
  // A finger took up a piece of kind (for the mission's report).
  void Taken(int kind) { OnTaken(kind); }

  // Where a handed-over piece of kind goes (a tapped piece flies there; the hand drags to it);
  // false when there is no receiver to go to.
  virtual bool ReceiverPoint(int kind, platform::Vector3& at) const = 0;
  // What a drop of a piece of kind on this collider's object is: on no receiver (the piece goes
  // quietly back), on its receiver, or on a receiver of another kind (refused with a shake). An
  // order may have one receiver for all kinds, or one for each.
  enum class Drop { Nowhere, Right, Wrong };
  virtual Drop DropOn(platform::GameObject& hit, int kind) const;
  // A piece was taken to a receiver not its own: refused as an unwanted one is.
  void Misdelivered(int kind) { OnRefused(kind); }

 protected:
  // Puts the panel where it shows (beside or over the vehicle) before the order is drawn.
  virtual void Place() {}
  virtual void OnCountsDrawn() {}
  // A piece of kind was taken up by a finger.
  virtual void OnTaken(int /*kind*/) {}
  virtual void OnDelivered(int /*kind*/) {}
  virtual void OnRefused(int /*kind*/) {}
  virtual void OnCompleted() {}
  // After completionDelay: the mission goes on (the passenger gets out, the stop ends).
  virtual void OnDone() {}

 private:
  platform::Routine CompletionRoutine();
  platform::Routine TutorialRoutine();
  platform::RoutineId tutorialRoutine_ = 0;
  bool done_ = false;
};

// A piece the child drags (or taps) onto the order's receiver.
class DraggedPiece : public OrderPiece, public characters::IDragTarget {
 public:
  static constexpr uint32_t DropLayer = 1024;
  static constexpr float TweenTime = 0.2f;
  // A press let go within this distance (world units) and time (seconds) is a tap.
  static constexpr float TapDistance = 0.4f;
  static constexpr float TapTime = 0.5f;
  static constexpr float TapFlightTime = 0.3f;

  platform::Ref<platform::SpriteRenderer> sr;
  int kind = 0;
  float returnSpeed = 20.0f;     // world units a second on the way back
  float dragScaleFactor = 1.5f;  // how much bigger it is in the finger
  shell::SoundType acceptSound = shell::SoundType::Coins;
  platform::Vector3 initialPosition{};
  platform::Vector3 initialScale{1, 1, 1};
  platform::Ref<CountedOrder> order;
  bool dragBlocked = false;
  int dragLayer = 1200;
  int dragStartLayer = 0;

  int Kind() const override { return kind; }
  void Initialize(CountedOrder* o) override;
  void OnClickStarted(platform::Vector2 position) override;
  void OnDrag(platform::Vector2 position) override;
  void OnDrop(platform::Vector2 position, characters::IDropTarget* dropTarget) override;
  void ReturnToStart();
  // A tapped piece flies to the receiver and counts there, or shakes where it is when not wanted.
  void HandOverByTap();
  void AcceptPiece();
  void AcceptCallback();
  void SetLayer(int order);
  // What grows and shrinks: the sprite's object (the piece's own when the sprite is on it).
  platform::Transform& Picture();
  // Whether a press has been taken (a drag is under way).
  bool Dragging() const { return dragging_; }

 private:
  bool Accepted();
  bool dragging_ = false;
  bool initialised_ = false;
  platform::Vector2 pressPoint_;
  double pressTime_ = 0.0;
};

}  // namespace missions::kit
