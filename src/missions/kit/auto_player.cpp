/*
 * Plays tasks without a person, by calling drag interfaces or pushing pointer events.
 * OrderAutoPlayer looks up the open order each frame, waits, chooses a piece and lets its
 * ScriptedDrag carry it one step per frame; these drags call the piece directly and do not pass
 * through the pointer stream. Tap, Press, MoveTo and Release do use that stream, and EventWatch
 * follows the report log for code that must wait for something to happen.
 */
#include "missions/kit/auto_player.h"

#include <algorithm>
#include <utility>

#include "characters/drag_targets.h"
#include "missions/kit/counted_order.h"
#include "platform/core/game_object.h"
#include "platform/core/random.h"
#include "platform/core/report.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"

using namespace platform;

namespace missions::kit {

// The draw runs from 0 to oneIn - 1, so oneIn 3 is true for one value of three; zero or less is
// false and uses up no random number.
bool ChanceOneIn(int oneIn) { return oneIn > 0 && Random::Range(0, oneIn) == 0; }

// --- ScriptedDrag ----------------------------------------------------------------------------------

characters::IDragTarget* ScriptedDrag::Target() const { return dynamic_cast<characters::IDragTarget*>(target_.Get()); }

void ScriptedDrag::Begin(Component* target, Vector2 from, Vector2 to, int steps, int hold) {
  target_ = target;
  from_ = from;
  to_ = to;
  // At least one step, because Step divides by this number.
  steps_ = std::max(1, steps);
  hold_ = std::max(0, hold);
  step_ = 0;
  if (characters::IDragTarget* t = Target()) t->OnClickStarted(from_);
  else target_ = nullptr;
}

bool ScriptedDrag::Step(characters::IDropTarget* dropTarget) {
  characters::IDragTarget* t = Target();
  if (!t) {
    target_ = nullptr;
    return false;
  }
  ++step_;
  float f = std::min(static_cast<float>(step_) / static_cast<float>(steps_), 1.0f);
  // With 24 steps and a hold of 4, frames 1 to 24 move the piece, 25 to 27 repeat the end point,
  // and frame 28 drops it.
  if (step_ < steps_ + hold_) {
    t->OnDrag(from_ + (to_ - from_) * f);
    return false;
  }
  // Cleared before the drop is reported, so the drag is no longer active while OnDrop runs and a
  // new one begun there would not be wiped out.
  target_ = nullptr;
  t->OnDrop(to_, dropTarget);
  return true;
}

// --- the pointer -----------------------------------------------------------------------------------

void Tap(Vector2 screen, int pointerId) {
  Press(screen, pointerId);
  Release(screen, pointerId);
}

void Press(Vector2 screen, int pointerId) { Input::Current().Push(PointerKind::Down, pointerId, screen); }
void MoveTo(Vector2 screen, int pointerId) { Input::Current().Push(PointerKind::Move, pointerId, screen); }
void Release(Vector2 screen, int pointerId) { Input::Current().Push(PointerKind::Up, pointerId, screen); }

bool OnScreen(Vector3 world, Vector2& screen) {
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vector3 s = cam->WorldToScreenPoint(world);
  screen = s.xy();
  return s.x >= 0 && s.y >= 0 && s.x <= static_cast<float>(cam->pixelWidth()) &&
         s.y <= static_cast<float>(cam->pixelHeight());
}

// --- EventWatch ------------------------------------------------------------------------------------

EventWatch::EventWatch(std::string name) : name_(std::move(name)), seen_(Report::Events().size()) {}

int EventWatch::Count() {
  const auto& events = Report::Events();
  if (events.size() < seen_) seen_ = 0;  // the report was cleared
  for (; seen_ < events.size(); ++seen_) count_ += events[seen_].name == name_ ? 1 : 0;
  return count_;
}

// Takes one event per call: after three new events it is true three times, then false.
bool EventWatch::Happened() {
  if (Count() <= taken_) return false;
  ++taken_;
  return true;
}

void EventWatch::Reset() {
  seen_ = Report::Events().size();
  count_ = taken_ = 0;
}

void OrderAutoPlayer::Update() {
  CountedOrder* order = findOrder ? findOrder() : nullptr;
  double now = world().time().time;
  // Closing an order forgets the look and any drag under way, so the next one starts with a fresh
  // wait and a fresh draw for the wrong first piece.
  if (!order || !order->gameObject().activeInHierarchy() || order->Finished) {
    opened_ = false;
    drag_.Cancel();
    return;
  }
  if (!opened_) {
    opened_ = true;
    next_ = now + firstLook;
    wrongFirst_ = ChanceOneIn(3);
  }
  if (drag_.Active()) {
    if (drag_.Step()) next_ = now + between;
    return;
  }
  if (now < next_) return;
  int want = order->NextWanted();
  if (wrongFirst_) {
    wrongFirst_ = false;
    // The last kind with a count of zero wins: counts 2, 0, 0 give the third kind. If every kind
    // is wanted, the right piece is kept.
    for (size_t i = 0; i < order->counts.size(); ++i) {
      if (order->counts[i] == 0) want = order->kinds[i];
    }
  }
  auto* piece = dynamic_cast<DraggedPiece*>(order->FindPiece(want));
  platform::Vector3 to;
  // next_ is left as it is, so a missing or blocked piece is tried again on the next frame.
  if (!piece || piece->dragBlocked || !order->ReceiverPoint(want, to)) return;
  platform::Vector2 from = piece->transform().position().xy();
  if (ChanceOneIn(4)) {
    // One step and no hold make the very first Step drop the piece where it was pressed.
    drag_.Begin(piece, from, from, 1, 0);  // a tap: the piece goes by itself
    return;
  }
  drag_.Begin(piece, from, to.xy());
}

}  // namespace missions::kit
