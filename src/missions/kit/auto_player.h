// What a mission's automatic player is written with. The player is a component on the level
// handler's object (added only under --autoplay) that watches its task and plays it as a child
// would: it waits a moment when a task opens, carries things with a drag a finger could make, taps
// the screen through the same pointer stream as the mouse, and on some seeds chooses wrongly once
// first (the game must answer a wrong choice, so the run shows that it does).
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace characters {
class IDragTarget;
class IDropTarget;
}  // namespace characters

namespace missions::kit {

// True one time in oneIn, drawn from the game's seeded random numbers: the player's "wrong once".
bool ChanceOneIn(int oneIn);

// A finger's drag of one draggable thing in the world, through its drag interface: pressed at
// from, carried in a straight line to to over `steps` frames, held there `hold` frames, dropped.
// The thing may be destroyed on the way; the drag then just ends.
class ScriptedDrag {
 public:
  // Presses on target at once (OnClickStarted).
  void Begin(platform::Component* target, platform::Vector2 from, platform::Vector2 to, int steps = 24, int hold = 4);
  // One frame of the drag; true in the frame it drops (onto dropTarget, which may be null).
  bool Step(characters::IDropTarget* dropTarget = nullptr);
  bool Active() const { return static_cast<bool>(target_); }
  void Cancel() { target_ = nullptr; }
  platform::Vector2 To() const { return to_; }

 private:
  characters::IDragTarget* Target() const;
  platform::Ref<platform::Component> target_;
  platform::Vector2 from_, to_;
  int steps_ = 24, hold_ = 4, step_ = 0;
};

// Taps, presses and releases on the screen through the input's pointer stream (screen pixels,
// origin at the lower left), as the mouse would. Ids keep the player's fingers apart from the
// level player's pedal finger (0).
void Tap(platform::Vector2 screen, int pointerId = 3);
void Press(platform::Vector2 screen, int pointerId = 3);
void MoveTo(platform::Vector2 screen, int pointerId = 3);
void Release(platform::Vector2 screen, int pointerId = 3);
// Where a world point is on the screen (the main camera's view); false when it is off screen.
bool OnScreen(platform::Vector3 world, platform::Vector2& screen);

class CountedOrder;

// Plays a counted order (kit::CountedOrder) as a child would: when an order opens it takes a look
// (firstLook seconds), then hands the wanted pieces over one at a time, mostly dragged onto their
// receiver, one in four tapped; one order in three begins with a piece that is not wanted, which is
// refused. findOrder gives the open order each frame (null when none is open).
class OrderAutoPlayer : public platform::Component {
 public:
  std::function<CountedOrder*()> findOrder;
  float firstLook = 1.4f;
  float between = 0.5f;

  void Update() override;

 private:
  ScriptedDrag drag_;
  bool opened_ = false;
  bool wrongFirst_ = false;
  double next_ = 0.0;
};

// Counts the report events of one name logged since it was made (or since Reset): a player
// waits for "stop_started", a test for "cup_lifted". Looks only at events logged since it last
// looked.
class EventWatch {
 public:
  explicit EventWatch(std::string name);
  // How many such events have been logged since the watch began.
  int Count();
  // True when one has been logged since the last call that returned true.
  bool Happened();
  void Reset();

 private:
  std::string name_;
  size_t seen_ = 0;
  int count_ = 0, taken_ = 0;
};

}  // namespace missions::kit
