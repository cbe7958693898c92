/*
 * Collects live and replayed pointer samples and releases them once per frame. Update ages the
 * slots, then passes due replay samples and after them the live ones through Deliver, which
 * filters them, updates the slot of each pointer and lists what it accepts in frameSamples_. From
 * the slots Update then derives touch phases, movement and the primary pointer, which stay fixed
 * until the next frame.
 */
#include "platform/input/input.h"

#include <algorithm>

namespace platform {

Input::Input(World& world) : world_(world) {
  pending_.reserve(64);
  frameSamples_.reserve(64);
}

Input& Input::Current() { return World::Current()->GetSubsystem<Input>(); }

void Input::Push(PointerKind kind, int32_t id, Vector2 screenPosition) {
  if (id == kNoPointer) return;
  // The time is only a placeholder; Update stamps the sample when it delivers it.
  pending_.push_back({0.0, kind, id, screenPosition});
}

void Input::SetReplay(std::vector<PointerSample> normalisedSamples) {
  replay_ = std::move(normalisedSamples);
  // Stable, so a press and release with equal times keep their given order.
  std::stable_sort(replay_.begin(), replay_.end(),
                   [](const PointerSample& a, const PointerSample& b) { return a.t < b.t; });
  replayNext_ = 0;
}

// Ends because at most ten slots are in use: with 0 and 1 taken it returns 2. A pointer released
// this frame still occupies its id.
int32_t Input::FreePointerId() const {
  for (int32_t id = 0;; ++id) {
    if (!Find(id)) return id;
  }
}

Input::Slot* Input::Find(int32_t id) {
  for (auto& s : slots_) {
    if (s.used && s.touch.fingerId == id) return &s;
  }
  return nullptr;
}

const Input::Slot* Input::Find(int32_t id) const {
  for (auto& s : slots_) {
    if (s.used && s.touch.fingerId == id) return &s;
  }
  return nullptr;
}

bool Input::IsHeld(int32_t id) const {
  const Slot* s = Find(id);
  return s && s->held;
}

Touch Input::GetTouch(int index) const {
  int seen = 0;
  // Slots in press order: at most ten, so a plain scan per rank is cheap.
  int64_t last = -1;
  // Each pass picks the lowest press order above the last one. For orders 7, 3, 5 and index 1 it
  // passes 3 and returns the touch of 5; an index past the end gives a default Touch.
  for (int rank = 0; rank < kMaxPointers; ++rank) {
    const Slot* best = nullptr;
    for (auto& s : slots_) {
      if (!s.used || s.order <= last) continue;
      if (!best || s.order < best->order) best = &s;
    }
    if (!best) break;
    if (seen == index) return best->touch;
    ++seen;
    last = best->order;
  }
  return Touch{};
}

// Whatever returns early here reaches neither frameSamples_ nor the recorder, so routing and
// recordings see only accepted samples.
void Input::Deliver(const PointerSample& s) {
  if (!multiTouch_) {
    if (s.kind == PointerKind::Down) {
      if (singleTouchOwner_ != kNoPointer && singleTouchOwner_ != s.id) return;
      singleTouchOwner_ = s.id;
    } else if (s.id != singleTouchOwner_) {
      return;
    }
  }
  Slot* slot = Find(s.id);
  switch (s.kind) {
    case PointerKind::Down: {
      if (slot && slot->held) return;  // a second press of a pressed pointer means nothing
      if (!slot) {
        for (auto& candidate : slots_) {
          if (!candidate.used) {
            slot = &candidate;
            break;
          }
        }
      }
      if (!slot) return;  // more fingers than we track
      slot->used = true;
      slot->held = true;
      slot->pressedThisFrame = true;
      slot->releasedThisFrame = false;
      slot->moved = false;
      slot->order = ++pressCounter_;
      slot->frameStart = s.position;
      slot->touch = Touch{s.id, s.position, {}, s.position, TouchPhase::Began, s.t};
      break;
    }
    case PointerKind::Move:
      if (!slot || !slot->held) return;
      slot->touch.position = s.position;
      slot->moved = true;
      break;
    case PointerKind::Up:
      if (!slot || !slot->held) return;
      slot->touch.position = s.position;
      // The slot stays used, so the release remains visible this frame; the next Update frees it.
      slot->held = false;
      slot->releasedThisFrame = true;
      // Frees the stream at once, so another pointer may press later in the same frame.
      if (!multiTouch_) singleTouchOwner_ = kNoPointer;
      break;
  }
  frameSamples_.push_back(s);
  if (recorder_) {
    PointerSample n = s;
    // Stored as a fraction, so x 640 on a width of 1280 becomes 0.5; a zero size gives 0 instead
    // of a division by zero.
    n.position = {screenSize_.x > 0 ? s.position.x / screenSize_.x : 0.0f,
                  screenSize_.y > 0 ? s.position.y / screenSize_.y : 0.0f};
    recorder_->push_back(n);
  }
}

void Input::Update() {
  const TimeState& time = world_.time();
  // A second call in the same frame must do nothing, or it would clear the samples just delivered.
  if (updatedFrame_ == time.frameCount) return;
  updatedFrame_ = time.frameCount;

  for (auto& s : slots_) {
    if (!s.used) continue;
    if (s.releasedThisFrame) {
      s = Slot{};
      continue;
    }
    s.pressedThisFrame = false;
    s.moved = false;
    s.frameStart = s.touch.position;
  }
  frameSamples_.clear();

  // A pointer held when single-touch mode went on keeps the stream until it lifts.
  if (!multiTouch_ && singleTouchOwner_ == kNoPointer) {
    for (auto& s : slots_) {
      if (s.used && s.held) singleTouchOwner_ = s.touch.fingerId;
    }
  }

  const double now = time.time;
  // The small tolerance absorbs rounding in the game clock: a sample due at 0.5 goes out when now
  // is 0.4999995.
  while (replayNext_ < replay_.size() && replay_[replayNext_].t <= now + 1e-6) {
    PointerSample s = replay_[replayNext_++];
    s.position = {s.position.x * screenSize_.x, s.position.y * screenSize_.y};
    s.t = now;
    Deliver(s);
  }
  for (auto& p : pending_) {
    p.t = now;
    Deliver(p);
  }
  pending_.clear();

  touchCount_ = 0;
  const Slot* primary = nullptr;
  for (auto& s : slots_) {
    if (!s.used) continue;
    ++touchCount_;
    Touch& t = s.touch;
    // Spans the whole frame: from x 100 through samples at 110 and 125 the delta is 25.
    t.deltaPosition = t.position - s.frameStart;
    // Release wins over press: a tap within one frame shows Ended, though the primary pointer
    // reports both down and up.
    if (s.releasedThisFrame) t.phase = TouchPhase::Ended;
    else if (s.pressedThisFrame) t.phase = TouchPhase::Began;
    else t.phase = s.moved ? TouchPhase::Moved : TouchPhase::Stationary;
    if (!primary || s.order < primary->order) primary = &s;
  }
  if (primary) {
    primaryId_ = primary->touch.fingerId;
    primaryDown_ = primary->pressedThisFrame;
    primaryHeld_ = primary->held;
    primaryUp_ = primary->releasedThisFrame;
    primaryPosition_ = primary->touch.position;
  } else {
    // The position is left alone, so it still gives the last primary pointer's place.
    primaryId_ = kNoPointer;
    primaryDown_ = primaryHeld_ = primaryUp_ = false;
  }
}

}  // namespace platform
