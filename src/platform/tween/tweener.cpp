/*
 * Runs pooled tweens: each lives in a slot and is reached through a handle of engine serial, slot
 * and generation. A maker allocates and fills a record; Step then walks active_, Advance waits out
 * the delay and calls Startup to read the start value, and Goto turns elapsed time into a loop and
 * a fraction for ApplyAt to write. A sequence is a record too, driving its children through
 * SequenceGoto and ChildGoto. Finish only marks a record dead; Reclaim frees it later, when no
 * step or callback is running, so references held up the call stack stay valid.
 */
#include "platform/tween/tweener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/tween/tween_record.h"

namespace platform {

namespace {

// One entry per engine ever made. Entries are set to null but not removed, so a serial is never
// reused and an old handle cannot reach a newer engine.
std::vector<Tweener*>& LiveTweeners() {
  static std::vector<Tweener*> live;
  return live;
}

// A small deterministic hash for the shake's random turns.
float Hash01(uint32_t seed, uint32_t k) {
  uint32_t h = seed * 0x9E3779B1u + k * 0x85EBCA77u + 0x165667B1u;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // The low 24 bits fit a float exactly, so the result runs from 0 to 1 with both ends possible.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

// A sine of vibrato half swings that fades linearly to zero at t = 1; elasticity scales only the
// swings to the negative side. With vibrato 10 and elasticity 0.5, t = 0.05 gives 0.95 and t =
// 0.15 gives -0.85 * 0.5 = -0.425.
float PunchWave(float t, int vibrato, float elasticity) {
  float s = std::sin(Mathf::PI * static_cast<float>(std::max(1, vibrato)) * t) * (1.0f - t);
  return s < 0.0f ? s * Mathf::Clamp01(elasticity) : s;
}

}  // namespace

// --- handles -------------------------------------------------------------------------------------

Tweener* TweenRef::Owner() const { return Tweener::FromSerial(owner_); }

// A dead record still resolves in the engine until it is reclaimed, but not here. Handle calls
// made from a tween's own completion or kill callback therefore do nothing.
TweenRecord* TweenRef::Resolve() const {
  Tweener* t = Owner();
  if (!t) return nullptr;
  TweenRecord* r = t->Resolve(slot_, generation_);
  return r && r->state == TweenState::Active ? r : nullptr;
}

bool TweenRef::IsActive() const { return Resolve() != nullptr; }
bool TweenRef::IsPlaying() const {
  TweenRecord* r = Resolve();
  return r && !r->paused;
}
// The length of one loop, without the delay; for a sequence, the length of its timeline.
float TweenRef::Duration() const {
  TweenRecord* r = Resolve();
  return r ? r->duration : 0.0f;
}
// Counts over all loops and stays 0 while the delay runs.
float TweenRef::Elapsed() const {
  TweenRecord* r = Resolve();
  return r ? static_cast<float>(r->time) : 0.0f;
}
int TweenRef::CompletedLoops() const {
  TweenRecord* r = Resolve();
  return r ? r->completedLoops : 0;
}
void TweenRef::Kill(bool complete) const {
  TweenRecord* r = Resolve();
  if (!r) return;
  // The sequence's items still refer to the child's slot, so a child may not end on its own.
  if (r->parent != kNoSlot) {
    Log::Dev("tweens: a tween inside a sequence is killed with its sequence");
    return;
  }
  Owner()->KillRecord(slot_, complete);
}
// Step reads this flag for tweens outside a sequence; a child follows its sequence's time whatever
// its own flag says.
void TweenRef::Pause() const {
  if (TweenRecord* r = Resolve()) r->paused = true;
}
void TweenRef::Play() const {
  if (TweenRecord* r = Resolve()) r->paused = false;
}
void TweenRef::Complete() const { Kill(true); }

void TweenRef::ApplyEase(TweenRecord* r, Ease ease, float overshoot, float period) {
  r->ease = ease;
  r->overshoot = overshoot;
  r->period = period;
  // The last call wins: an ease switches off a curve set earlier.
  r->useCurve = false;
}
void TweenRef::ApplyCurve(TweenRecord* r, const AnimationCurve& curve) {
  r->x->curve = curve;  // copies into the record's kept storage
  // An empty curve falls back to the ease.
  r->useCurve = !curve.empty();
}
void TweenRef::ApplyDelay(TweenRecord* r, float seconds) { r->delay = std::max(0.0f, seconds); }
void TweenRef::ApplyLoops(TweenRecord* r, int loops, LoopType type) {
  // Any negative count means endless and 0 means once: -5 becomes -1, 0 becomes 1, 3 stays 3.
  r->loops = loops < 0 ? -1 : std::max(1, loops);
  r->loopType = type;
}
void TweenRef::ApplyRealtime(TweenRecord* r, bool on) { r->realtime = on; }
void TweenRef::ApplyId(TweenRecord* r, uint64_t id) { r->id = id; }
// The handle tells later whether the object still exists without touching it. For a component the
// game object's handle is kept too, so that killing by game object finds the tween; for a game
// object the owner stays empty.
void TweenRef::ApplyTarget(TweenRecord* r, Object* target) {
  r->hasTarget = target != nullptr;
  r->target = target;
  r->targetHandle = target ? target->GetHandle() : Handle{};
  r->ownerHandle = {};
  if (auto* c = dynamic_cast<Component*>(target)) r->ownerHandle = c->gameObject().GetHandle();
}
void TweenRef::ApplyRelative(TweenRecord* r, bool on) { r->relative = on; }
// Only sets a flag; Startup swaps the ends once the start value is known.
void TweenRef::ApplyFrom(TweenRecord* r) { r->reversed = true; }
void TweenRef::ApplyPaused(TweenRecord* r, bool on) { r->paused = on; }
void TweenRef::ApplyCallback(TweenRecord* r, int which, std::function<void()> fn) {
  r->x->callbacks[which] = std::move(fn);
  // The mask mirrors which callbacks are set, so Invoke can skip the empty ones without reading
  // the separate extra block. An empty function clears its bit.
  if (r->x->callbacks[which]) r->callbackMask |= static_cast<uint8_t>(1u << which);
  else r->callbackMask &= static_cast<uint8_t>(~(1u << which));
}

// The number passed on is the placement: 0 at the end, 1 beside the last appended, 2 at a given
// time, 3 in front. A sequence that has ended ignores the call.
Sequence& Sequence::Append(const TweenRef& t) {
  if (Tweener* o = Owner(); o && Resolve()) o->AddToSequence(slot_, t.slot(), 0, 0.0f);
  return *this;
}
Sequence& Sequence::Join(const TweenRef& t) {
  if (Tweener* o = Owner(); o && Resolve()) o->AddToSequence(slot_, t.slot(), 1, 0.0f);
  return *this;
}
Sequence& Sequence::Insert(float atTime, const TweenRef& t) {
  if (Tweener* o = Owner(); o && Resolve()) o->AddToSequence(slot_, t.slot(), 2, atTime);
  return *this;
}
Sequence& Sequence::Prepend(const TweenRef& t) {
  if (Tweener* o = Owner(); o && Resolve()) o->AddToSequence(slot_, t.slot(), 3, 0.0f);
  return *this;
}
Sequence& Sequence::AppendInterval(float seconds) {
  if (Tweener* o = Owner(); o && Resolve()) o->AddIntervalToSequence(slot_, seconds, false);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (Tweener* o = Owner(); o && Resolve()) o->AddIntervalToSequence(slot_, seconds, true);
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (Tweener* o = Owner(); o && Resolve()) o->AddCallbackToSequence(slot_, std::move(fn), 0, 0.0f);
  return *this;
}
Sequence& Sequence::InsertCallback(float atTime, std::function<void()> fn) {
  if (Tweener* o = Owner(); o && Resolve()) o->AddCallbackToSequence(slot_, std::move(fn), 2, atTime);
  return *this;
}
Sequence& Sequence::JoinCallback(std::function<void()> fn) {
  if (Tweener* o = Owner(); o && Resolve()) o->AddCallbackToSequence(slot_, std::move(fn), 1, 0.0f);
  return *this;
}

// --- the engine ----------------------------------------------------------------------------------

Tweener::Tweener(World& world) : world_(world) {
  LiveTweeners().push_back(this);
  // The serial is the position plus one, which leaves 0 for handles that belong to no engine.
  serial_ = static_cast<uint32_t>(LiveTweeners().size());
  Grow(kDefaultCapacity);
}

// The entry is emptied so that handles outliving the engine resolve to nothing.
Tweener::~Tweener() { LiveTweeners()[serial_ - 1] = nullptr; }

Tweener* Tweener::Current() {
  World* w = World::Current();
  return w ? &w->GetSubsystem<Tweener>() : nullptr;
}

Tweener* Tweener::FromSerial(uint32_t serial) {
  auto& live = LiveTweeners();
  return serial == 0 || serial > live.size() ? nullptr : live[serial - 1];
}

// Records live in fixed chunks that are never moved, so a reference to one stays valid when a
// callback makes tweens and the pool grows. The slot is not checked here.
TweenRecord& Tweener::At(uint32_t slot) { return chunks_[slot / kChunk][slot % kChunk]; }
const TweenRecord& Tweener::At(uint32_t slot) const { return chunks_[slot / kChunk][slot % kChunk]; }

// Dead records still resolve, free ones do not. The generation must match, since a slot is reused
// by later tweens.
TweenRecord* Tweener::Resolve(uint32_t slot, uint32_t generation) {
  if (slot >= static_cast<uint32_t>(capacity_)) return nullptr;
  TweenRecord& r = At(slot);
  return r.generation == generation && r.state != TweenState::Free ? &r : nullptr;
}
const TweenRecord* Tweener::Resolve(uint32_t slot, uint32_t generation) const {
  return const_cast<Tweener*>(this)->Resolve(slot, generation);
}

void Tweener::SetCapacity(int n) {
  // The pool never shrinks.
  if (n > capacity_) Grow(n);
}

void Tweener::Grow(int newCapacity) {
  auto oldCap = static_cast<uint32_t>(capacity_);
  auto cap = static_cast<uint32_t>(newCapacity);
  // Storage grows by whole chunks while the capacity may end inside one; the remaining records are
  // used by a later growth.
  while (chunks_.size() * kChunk < cap) {
    chunks_.push_back(std::make_unique<TweenRecord[]>(kChunk));
    extras_.push_back(std::make_unique<TweenExtra[]>(kChunk));
    // Each record keeps the same extra block for life, so x is never null and the block's storage
    // is reused.
    for (uint32_t i = 0; i < kChunk; ++i) chunks_.back()[i].x = &extras_.back()[i];
  }
  free_.reserve(cap);
  active_.reserve(cap);
  dead_.reserve(cap);
  // Lowest slots come out first.
  std::vector<uint32_t> fresh;
  fresh.reserve(cap - oldCap);
  // Pushed from high to low because Allocate takes from the back: growing from 16 to 32 pushes 31
  // down to 16, and 16 comes out first. Inserting them at the front of free_ lets slots already
  // free go before them.
  for (uint32_t s = cap; s > oldCap; --s) fresh.push_back(s - 1);
  free_.insert(free_.begin(), fresh.begin(), fresh.end());
  capacity_ = newCapacity;
}

uint32_t Tweener::Allocate() {
  // Dead records are collected before the pool is allowed to grow. During a step or a callback
  // nothing can be collected, so the pool may grow although dead slots exist.
  if (free_.empty()) Reclaim();
  if (free_.empty()) {
    int next = std::max(capacity_ * 2, 16);
    Log::Warning("tweens: more than ", capacity_, " tweens at once; growing the pool to ", next,
                 " (raise Tweener::SetCapacity)");
    ++growths_;
    Grow(next);
  }
  uint32_t slot = free_.back();
  free_.pop_back();
  TweenRecord& r = At(slot);
  r.state = TweenState::Active;
  // The ease is set here because releasing a record does not reset it; punches, shakes, delays and
  // sequences then replace it with Linear.
  r.ease = defaultEase;
  ++activeCount_;
  // The slot goes to the end of active_, past the count Step took beforehand, so a tween made
  // during a step first moves in the next one.
  active_.push_back(slot);
  return slot;
}

TweenHandle Tweener::HandleOf(uint32_t slot) { return TweenHandle(serial_, slot, At(slot).generation); }

void Tweener::ReleaseRecord(uint32_t slot) {
  TweenRecord& r = At(slot);
  // Guards against putting a slot into free_ twice.
  if (r.state == TweenState::Free) return;
  // Children are released with their sequence, before the item list that names them is cleared.
  for (auto& item : r.x->items) {
    if (item.child != kNoSlot) ReleaseRecord(item.child);
  }
  // Finish marks only direct children dead, so the tweens of a nested sequence may still be
  // counted as active here.
  if (r.state == TweenState::Active) --activeCount_;
  // Back to defaults, keeping the storage of the vectors and the curve.
  r.state = TweenState::Free;
  // A new generation makes all handles to the old tween stale. 0 is skipped when the counter
  // wraps.
  ++r.generation;
  if (r.generation == 0) r.generation = 1;
  r.kind = TweenKind::Delay;
  r.hasTarget = false;
  r.target = nullptr;
  r.targetHandle = {};
  r.ownerHandle = {};
  r.id = 0;
  r.parent = kNoSlot;
  r.delay = r.duration = 0.0f;
  r.loops = 1;
  r.loopType = LoopType::Restart;
  r.realtime = r.paused = r.relative = r.started = r.completeFired = r.completed = false;
  r.angleShortest = r.fromGiven = r.reversed = false;
  r.delayElapsed = r.time = 0.0;
  r.completedLoops = 0;
  r.overshoot = -1.0f;
  r.period = 0.0f;
  r.useCurve = false;
  r.mask = kMaskAll;
  r.to = r.start = r.change = TweenValue{};
  r.get = nullptr;
  r.set = nullptr;
  // Dropping the functions also frees what they captured.
  r.x->getFloat = nullptr;
  r.x->setFloat = nullptr;
  r.x->getVector = nullptr;
  r.x->setVector = nullptr;
  r.x->getColor = nullptr;
  r.x->setColor = nullptr;
  r.strength = {};
  r.vibrato = 10;
  r.elasticity = 1.0f;
  r.seed = 0;
  r.x->items.clear();
  r.lastStart = 0.0f;
  r.lastLocal = -1.0f;
  r.lastCycle = -1;
  for (auto& cb : r.x->callbacks) cb = nullptr;
  r.callbackMask = 0;
  free_.push_back(slot);
}

void Tweener::Reclaim() {
  // Releasing now would pull records from under a running step or callback. The flag is set by
  // Finish and by joining a sequence, so an idle call costs nothing.
  if (stepping_ || callbackDepth_ > 0 || !compact_) return;
  compact_ = false;
  for (uint32_t slot : dead_) ReleaseRecord(slot);
  dead_.clear();
  // Stale entries must go before a released slot is handed out again, or the new tween would be
  // listed twice and stepped twice per frame. Children of sequences leave the list too, as their
  // sequence moves them.
  std::erase_if(active_, [this](uint32_t s) {
    const TweenRecord& r = At(s);
    return r.state != TweenState::Active || r.parent != kNoSlot;
  });
}

void Tweener::Invoke(uint32_t slot, int which) {
  TweenRecord& r = At(slot);
  if (!(r.callbackMask & (1u << which))) return;
  auto& fn = r.x->callbacks[which];
  if (!fn) return;
  // While the depth is above zero Reclaim does nothing, so the function being run is not cleared
  // even if it kills its own tween.
  ++callbackDepth_;
  fn();
  --callbackDepth_;
}

// --- making tweens -------------------------------------------------------------------------------

TweenHandle Tweener::Typed(Object* target, TweenGetter get, TweenSetter set, TweenValue to, float duration,
                           uint8_t mask, bool angleShortest) {
  // A missing target or accessor gives an empty handle before a slot is taken.
  if (!target || !get || !set) return {};
  uint32_t s = Allocate();
  TweenRecord& r = At(s);
  r.kind = TweenKind::Typed;
  r.get = get;
  r.set = set;
  r.to = to;
  r.mask = mask;
  r.angleShortest = angleShortest;
  // A negative duration becomes 0, and Goto then finishes the tween in a single step.
  r.duration = std::max(0.0f, duration);
  TweenRef::ApplyTarget(&r, target);
  return HandleOf(s);
}

namespace {
// Where a function tween of T keeps its getter and setter, and which of the value's floats it moves.
template <typename T>
struct FunctionTween;
// The members are pointers into TweenExtra, which lets one template fill the right pair of
// functions for each value type.
template <>
struct FunctionTween<float> {
  static constexpr TweenKind kind = TweenKind::FloatFn;
  static constexpr uint8_t mask = kMaskX;
  static constexpr auto get = &TweenExtra::getFloat;
  static constexpr auto set = &TweenExtra::setFloat;
};
template <>
struct FunctionTween<Vector3> {
  static constexpr TweenKind kind = TweenKind::VectorFn;
  static constexpr uint8_t mask = kMaskXYZ;
  static constexpr auto get = &TweenExtra::getVector;
  static constexpr auto set = &TweenExtra::setVector;
};
template <>
struct FunctionTween<Color> {
  static constexpr TweenKind kind = TweenKind::ColorFn;
  static constexpr uint8_t mask = kMaskAll;
  static constexpr auto get = &TweenExtra::getColor;
  static constexpr auto set = &TweenExtra::setColor;
};
}  // namespace

template <typename T>
TweenHandle Tweener::FunctionTweenOf(const T* from, T to, float duration, std::function<T()> get,
                                     std::function<void(T)> set) {
  using F = FunctionTween<T>;
  uint32_t s = Allocate();
  TweenRecord& r = At(s);
  r.kind = F::kind;
  r.x->*F::get = std::move(get);
  r.x->*F::set = std::move(set);
  // A given start is stored at once; otherwise Startup asks the getter after the delay.
  if (from) {
    r.start = TweenValue::Of(*from);
    r.fromGiven = true;
  }
  r.to = TweenValue::Of(to);
  r.mask = F::mask;
  r.duration = std::max(0.0f, duration);
  return HandleOf(s);
}

TweenHandle Tweener::Value(float from, float to, float duration, std::function<void(float)> onValue) {
  return FunctionTweenOf<float>(&from, to, duration, nullptr, std::move(onValue));
}
TweenHandle Tweener::Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue) {
  return FunctionTweenOf<Vector3>(&from, to, duration, nullptr, std::move(onValue));
}
TweenHandle Tweener::Value(Color from, Color to, float duration, std::function<void(Color)> onValue) {
  return FunctionTweenOf<Color>(&from, to, duration, nullptr, std::move(onValue));
}
TweenHandle Tweener::To(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
  return FunctionTweenOf<float>(nullptr, to, duration, std::move(get), std::move(set));
}
TweenHandle Tweener::To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration) {
  return FunctionTweenOf<Vector3>(nullptr, to, duration, std::move(get), std::move(set));
}
TweenHandle Tweener::To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
  return FunctionTweenOf<Color>(nullptr, to, duration, std::move(get), std::move(set));
}

TweenHandle Tweener::Path(Object* target, TweenGetter get, TweenSetter set, const Vector3* points, size_t n,
                          float duration) {
  if (!target || !get || !set) return {};
  uint32_t s = Allocate();
  TweenRecord& r = At(s);
  r.kind = TweenKind::Path;
  r.get = get;
  r.set = set;
  // Startup reads the target's value for a path as well, but the positions written come from the
  // path alone.
  r.mask = kMaskAll;
  r.x->path.SetPoints(points, n);
  r.duration = std::max(0.0f, duration);
  TweenRef::ApplyTarget(&r, target);
  return HandleOf(s);
}

TweenHandle Tweener::Punch(Object* target, TweenGetter get, TweenSetter set, Vector3 punch, float duration, int vibrato,
                           float elasticity) {
  if (!target || !get || !set) return {};
  uint32_t s = Allocate();
  TweenRecord& r = At(s);
  r.kind = TweenKind::Punch;
  r.get = get;
  r.set = set;
  // Three floats are driven; ApplyAt reads the fourth from the target and writes it back
  // unchanged.
  r.mask = kMaskXYZ;
  r.strength = punch;
  r.vibrato = std::max(1, vibrato);
  r.elasticity = Mathf::Clamp01(elasticity);
  // Replaces the default ease, which would otherwise bend the rhythm of the swings.
  r.ease = Ease::Linear;
  r.duration = std::max(0.0f, duration);
  TweenRef::ApplyTarget(&r, target);
  return HandleOf(s);
}

TweenHandle Tweener::Shake(Object* target, TweenGetter get, TweenSetter set, Vector3 strength, float duration,
                           int vibrato, float randomness, uint32_t seed) {
  if (!target || !get || !set) return {};
  uint32_t s = Allocate();
  TweenRecord& r = At(s);
  r.kind = TweenKind::Shake;
  r.get = get;
  r.set = set;
  r.mask = kMaskXYZ;
  r.strength = strength;
  r.vibrato = std::max(1, vibrato);
  // Holds the randomness in degrees for a shake, so the range is 0 to 180 and not 0 to 1.
  r.elasticity = Mathf::Clamp(randomness, 0.0f, 180.0f);
  r.seed = seed;
  r.ease = Ease::Linear;
  r.duration = std::max(0.0f, duration);
  TweenRef::ApplyTarget(&r, target);
  return HandleOf(s);
}

TweenHandle Tweener::Delay(float seconds) {
  uint32_t s = Allocate();
  TweenRecord& r = At(s);
  r.kind = TweenKind::Delay;
  r.ease = Ease::Linear;
  // The wait is kept as the duration and not as the delay, so it passes through Goto and ends with
  // the completion callback like any other tween.
  r.duration = std::max(0.0f, seconds);
  return HandleOf(s);
}

Sequence Tweener::NewSequence() {
  uint32_t s = Allocate();
  TweenRecord& r = At(s);
  // The duration starts at 0 and grows as items are added.
  r.kind = TweenKind::Sequence;
  r.ease = Ease::Linear;
  return Sequence(serial_, s, r.generation);
}

// --- sequences -----------------------------------------------------------------------------------

void Tweener::InsertItem(TweenRecord& seq, TweenSequenceItem&& item) {
  // upper_bound puts an item after those with the same start, so items at equal times keep the
  // order in which they were added.
  auto it = std::upper_bound(seq.x->items.begin(), seq.x->items.end(), item.start,
                             [](float t, const TweenSequenceItem& i) { return t < i.start; });
  seq.x->items.insert(it, std::move(item));
}

void Tweener::AddToSequence(uint32_t seqSlot, uint32_t childSlot, int mode, float atTime) {
  TweenRecord& seq = At(seqSlot);
  if (childSlot >= static_cast<uint32_t>(capacity_) || childSlot == seqSlot) return;
  TweenRecord& c = At(childSlot);
  // A child must be active, unstarted and without a parent: two parents would both drive and
  // release it.
  if (c.state != TweenState::Active || c.parent != kNoSlot || c.started) {
    Log::Dev("tweens: only a new tween that is in no sequence can join a sequence");
    return;
  }
  if (seq.started) {
    Log::Dev("tweens: a sequence that has started takes no more tweens");
    return;
  }
  // An endless child would give the timeline no length.
  if (c.loops < 0) {
    Log::Warning("tweens: an endless tween inside a sequence runs once");
    c.loops = 1;
  }
  c.parent = seqSlot;
  // Asks the next Reclaim to take the child out of active_; until then Step skips it because it
  // has a parent.
  compact_ = true;
  // Delay 0.5, duration 1 and 3 loops give a span of 3.5. The span is fixed here, so the child's
  // timing has to be set before it joins.
  float span = c.delay + c.duration * static_cast<float>(c.loops);
  TweenSequenceItem item;
  item.child = childSlot;
  item.span = span;
  switch (mode) {
    case 0:
      item.start = seq.duration;
      seq.lastStart = item.start;
      break;
    // Starts with the last appended child; Insert does not change that reference point.
    case 1: item.start = seq.lastStart; break;
    case 2: item.start = std::max(0.0f, atTime); break;
    // Everything already placed moves back by the child's span, and the child takes time 0.
    default:
      for (auto& i : seq.x->items) i.start += span;
      seq.lastStart += span;
      seq.duration += span;
      item.start = 0.0f;
      break;
  }
  // An insert may reach past the end: a span of 1 at time 5 makes a timeline of 3 seconds last 6.
  seq.duration = std::max(seq.duration, item.start + span);
  InsertItem(seq, std::move(item));
}

void Tweener::AddCallbackToSequence(uint32_t seqSlot, std::function<void()> fn, int mode, float atTime) {
  TweenRecord& seq = At(seqSlot);
  TweenSequenceItem item;
  item.callback = std::move(fn);
  // A callback has no span and leaves lastStart alone, so a Join after it still goes with the last
  // appended child.
  item.start = mode == 0 ? seq.duration : mode == 1 ? seq.lastStart : std::max(0.0f, atTime);
  seq.duration = std::max(seq.duration, item.start);
  InsertItem(seq, std::move(item));
}

void Tweener::AddIntervalToSequence(uint32_t seqSlot, float seconds, bool prepend) {
  TweenRecord& seq = At(seqSlot);
  seconds = std::max(0.0f, seconds);
  // An interval is not an item. In front it shifts all items; at the end it only lengthens the
  // timeline, so the next Append starts later.
  if (prepend) {
    for (auto& i : seq.x->items) i.start += seconds;
    seq.lastStart += seconds;
  }
  seq.duration += seconds;
}

// --- stepping ------------------------------------------------------------------------------------

bool Tweener::TargetAlive(const TweenRecord& r) const {
  // Compares pointers only and never reads the target, which may be gone. A tween without a target
  // counts as alive.
  return !r.hasTarget || ObjectRegistry::Get().Resolve(r.targetHandle) == r.target;
}

void Tweener::Startup(uint32_t slot) {
  TweenRecord& r = At(slot);
  // Set before any user code runs, so a callback cannot start the tween a second time.
  r.started = true;
  switch (r.kind) {
    case TweenKind::Typed:
    case TweenKind::Path:
    case TweenKind::Punch:
    case TweenKind::Shake: r.start = r.get(r.target); break;
    case TweenKind::FloatFn:
      if (!r.fromGiven && r.x->getFloat) r.start = TweenValue::Of(r.x->getFloat());
      break;
    case TweenKind::VectorFn:
      if (!r.fromGiven && r.x->getVector) r.start = TweenValue::Of(r.x->getVector());
      break;
    case TweenKind::ColorFn:
      if (!r.fromGiven && r.x->getColor) r.start = TweenValue::Of(r.x->getColor());
      break;
    default: break;
  }
  for (int i = 0; i < 4; ++i) {
    // For a relative tween the requested value is the change itself: start 5 and to 3 end at 8.
    // This takes precedence over the shortest angle.
    if (r.relative) r.change.v[i] = r.to.v[i];
    else if (r.angleShortest) r.change.v[i] = Mathf::DeltaAngle(r.start.v[i], r.to.v[i]);
    else r.change.v[i] = r.to.v[i] - r.start.v[i];
  }
  if (r.reversed) {
    // Start at the end value and come back to where the target was.
    for (int i = 0; i < 4; ++i) {
      // With start 2 and end 10 the change is 8; reversed, it starts at 10 with a change of -8 and
      // lands on 2.
      r.start.v[i] += r.change.v[i];
      r.change.v[i] = -r.change.v[i];
    }
  }
  // Runs after the values are fixed, so changes the callback makes to the target do not alter the
  // start.
  Invoke(slot, kOnStart);
}

void Tweener::ApplyAt(uint32_t slot, float fraction, int loopIndex) {
  TweenRecord& r = At(slot);
  // Odd loops of a yoyo mirror the fraction before easing, so they retrace the same curve: 0.25 is
  // evaluated as 0.75.
  bool backwards = r.loopType == LoopType::Yoyo && (loopIndex % 2) == 1;
  float f = backwards ? 1.0f - fraction : fraction;
  float e = r.useCurve ? r.x->curve.Evaluate(f) : Easing::Evaluate(r.ease, f, r.overshoot, r.period);
  // Each loop adds one full change: start 1, change 4, eased 0.5 in loop index 2 gives 1 + 4 * 2.5
  // = 11. Paths, punches, shakes and sequences do not use it.
  float inc = r.loopType == LoopType::Incremental ? static_cast<float>(loopIndex) : 0.0f;

  auto lerped = [&] {
    TweenValue out;
    for (int i = 0; i < 4; ++i) out.v[i] = r.start.v[i] + r.change.v[i] * (e + inc);
    return out;
  };
  auto write = [&](const TweenValue& v) {
    if (r.mask == kMaskAll) {  // nothing of the target's own value to keep
      r.set(r.target, v);
      return;
    }
    // Reading the current value just before writing keeps what other tweens did to the unmasked
    // floats.
    TweenValue cur = r.get(r.target);
    for (int i = 0; i < 4; ++i) {
      if (r.mask & (1u << i)) cur.v[i] = v.v[i];
    }
    r.set(r.target, cur);
  };

  switch (r.kind) {
    case TweenKind::Typed: write(lerped()); break;
    case TweenKind::FloatFn:
      if (r.x->setFloat) r.x->setFloat(lerped().v[0]);
      break;
    case TweenKind::VectorFn:
      if (r.x->setVector) r.x->setVector(lerped().AsVector3());
      break;
    case TweenKind::ColorFn:
      if (r.x->setColor) r.x->setColor(lerped().AsColor());
      break;
    case TweenKind::Path: write(TweenValue::Of(r.x->path.Evaluate(e))); break;
    case TweenKind::Punch: {
      // Clamped because an ease can leave the range 0 to 1. At 1 the wave is 0, so the target is
      // back at its start value.
      float w = PunchWave(Mathf::Clamp01(e), r.vibrato, r.elasticity);
      Vector3 base = r.start.AsVector3();
      write(TweenValue::Of(base + r.strength * w));
      break;
    }
    case TweenKind::Shake: {
      // Key points at even steps, each at a turn from the last, fading to nothing at the end.
      int count = std::max(2, static_cast<int>(std::lround(static_cast<float>(r.vibrato) * r.duration)));
      // At 10 shakes a second over 0.5 seconds there are 5 steps; e = 0.5 gives k = 2.5, halfway
      // between key points 2 and 3.
      float k = Mathf::Clamp01(e) * static_cast<float>(count);
      // Keeps e = 1 in the last step with a full fraction, which lands on the zero key at the end.
      int i = std::min(static_cast<int>(k), count - 1);
      float frac = k - static_cast<float>(i);
      auto key = [&](int idx, float& angle) -> Vector3 {
        // The first and last key points are zero, so the shake begins and ends at the start value.
        if (idx <= 0 || idx >= count) return {};
        float fade = 1.0f - static_cast<float>(idx) / static_cast<float>(count);
        float a = angle * Mathf::Deg2Rad;
        return {std::cos(a) * r.strength.x * fade, std::sin(a) * r.strength.y * fade,
                std::cos(a) * r.strength.z * fade};
      };
      float angle = Hash01(r.seed, 0) * 360.0f;
      Vector3 a{}, b{};
      // Each angle builds on the one before, so the turns are added up from the first key every
      // time. Nothing is stored between steps, and any moment can be shown in either direction.
      for (int j = 1; j <= i + 1; ++j) {
        // Half a turn give or take the randomness: at 90 the direction changes by 90 to 270
        // degrees, at 0 it flips exactly.
        if (j > 1) angle += 180.0f + (Hash01(r.seed, static_cast<uint32_t>(j)) * 2.0f - 1.0f) * r.elasticity;
        Vector3 p = key(j, angle);
        if (j == i) a = p;
        if (j == i + 1) b = p;
      }
      Vector3 base = r.start.AsVector3();
      write(TweenValue::Of(base + (a + (b - a) * frac)));
      break;
    }
    case TweenKind::Delay: break;
    case TweenKind::Sequence:
      // A new loop of a restarting sequence begins from the top.
      if (loopIndex > r.lastCycle && r.lastCycle >= 0 && r.loopType != LoopType::Yoyo) Rewind(slot);
      r.lastCycle = loopIndex;
      // The ease applies to the timeline as a whole, and a yoyo's mirrored fraction makes the time
      // run down.
      SequenceGoto(slot, e * r.duration, backwards);
      break;
  }
}

void Tweener::ChildGoto(uint32_t child, float t) {
  TweenRecord& c = At(child);
  // A child whose target is gone is passed over and the rest of the sequence goes on.
  if (!TargetAlive(c)) return;
  // t includes the child's delay. Moving back into the delay puts a child that has moved back to
  // its start and lets its completion be reported again.
  if (t < c.delay) {
    if (c.started && (c.time > 0.0 || c.completedLoops > 0)) {
      Goto(child, 0.0, true);
      At(child).completeFired = false;
    }
    return;
  }
  // A child reads its start value when first reached, so it continues from wherever earlier
  // children left the target.
  if (!c.started) {
    Startup(child);
    if (At(child).state != TweenState::Active) return;
  }
  bool done = Goto(child, static_cast<double>(t - c.delay), true);
  TweenRecord& cc = At(child);
  // A finished child is visited again in each step; the flag keeps its completion callback to once
  // per pass.
  if (done && !cc.completeFired) {
    cc.completeFired = true;
    Invoke(child, kOnComplete);
  } else if (!done) {
    cc.completeFired = false;
  }
}

void Tweener::SequenceGoto(uint32_t slot, float local, bool backwards) {
  TweenRecord& seq = At(slot);
  float prev = seq.lastLocal;
  seq.lastLocal = local;
  size_t n = seq.x->items.size();
  bool reverse = local < prev;
  for (size_t k = 0; k < n; ++k) {
    // Going back in time visits the items from last to first, so the earliest child writes last
    // and its value stands.
    size_t idx = reverse ? n - 1 - k : k;
    if (At(slot).state != TweenState::Active) return;
    TweenSequenceItem& item = At(slot).x->items[idx];
    if (item.child == kNoSlot) {
      // Fires when the time passes the item going forward: from 0.9 to 1.1 runs a callback at 1.
      // lastLocal begins at -1, so one at time 0 runs as well.
      if (!backwards && !reverse && prev < item.start && item.start <= local) {
        ++callbackDepth_;
        if (item.callback) item.callback();
        --callbackDepth_;
      }
      continue;
    }
    float ct = local - item.start;
    if (ct < 0.0f) {
      // Not reached (any more): a child that has moved goes back to its start.
      const TweenRecord& c = At(item.child);
      if (c.started && (c.time > 0.0 || c.completedLoops > 0)) ChildGoto(item.child, 0.0f);
      continue;
    }
    // Children already over are written at their end value in every step. When two drive the same
    // value going forward, the later one in the list wins.
    ChildGoto(item.child, std::min(ct, item.span));
  }
}

void Tweener::Rewind(uint32_t slot) {
  TweenRecord& seq = At(slot);
  // Last to first, so that the earliest child has the final say on a shared target. The children
  // stay started, so a new loop reuses the start values read the first time.
  for (size_t k = seq.x->items.size(); k > 0; --k) {
    TweenSequenceItem& item = At(slot).x->items[k - 1];
    if (item.child == kNoSlot) continue;
    TweenRecord& c = At(item.child);
    if (c.started && TargetAlive(c)) {
      Goto(item.child, 0.0, true);
      if (c.kind == TweenKind::Sequence) Rewind(item.child);
    }
    c.completeFired = false;
    c.completedLoops = 0;
    c.lastCycle = -1;
  }
  // Below zero again, so that callbacks at time 0 run in the next loop.
  At(slot).lastLocal = -1.0f;
}

// Moves the tween to time t since its delay ended, over all loops, and returns whether the end is
// reached. It also returns false when a callback ended the tween on the way.
bool Tweener::Goto(uint32_t slot, double t, bool child) {
  TweenRecord& r = At(slot);
  int loops = r.loops < 0 && child ? 1 : r.loops;
  // No length to divide by: the end value is shown once and the tween is over, even if it was set
  // to loop without end.
  if (r.duration <= 0.0f) {
    r.time = 0.0;
    ApplyAt(slot, 1.0f, 0);
    if (r.state != TweenState::Active) return false;
    r.completedLoops = std::max(1, loops);
    Invoke(slot, kOnUpdate);
    return true;
  }
  const double d = r.duration;
  if (t < 0.0) t = 0.0;
  // Frame steps add up with rounding; a hair short of a loop's end counts as the end.
  const double eps = 1e-6;
  const double q = t / d;  // loops run so far
  int reached = static_cast<int>(std::floor(q + eps));
  bool done = loops >= 0 && reached >= loops;
  int cycle;
  float frac;
  // Time past the end is cut back: duration 2, 3 loops and t = 7 give t = 6, loop index 2 and
  // fraction 1.
  if (done) {
    reached = loops;
    cycle = loops - 1;
    frac = 1.0f;
    t = d * loops;
  } else {
    double local = q - reached;  // fraction of the current loop
    // Duration 2 and t = 4 give two finished loops and a local part of 0, shown as loop index 1 at
    // its end and not as the start of loop index 2.
    if (reached > 0 && local <= eps) {
      // Exactly at the end of a loop: show that loop's end value.
      cycle = reached - 1;
      frac = 1.0f;
    } else {
      cycle = reached;
      frac = Mathf::Clamp01(static_cast<float>(local));
    }
  }
  if (r.completedLoops > reached) r.completedLoops = reached;  // moved back (inside a sequence)
  // Loops ended in this step end properly: their end value, then their step callback.
  int guard = 0;
  bool shown = false;
  r.time = t;
  // One long frame can end several loops. At most 1000 are ended per call, which bounds the time
  // spent on very short loops.
  while (r.completedLoops < reached && guard++ < 1000) {
    // True when the loop just ended is the one to be shown, so the same value is not written
    // twice.
    shown = r.completedLoops == cycle && frac == 1.0f;
    ApplyAt(slot, 1.0f, r.completedLoops);
    // Setters and callbacks may kill the tween, so the state is checked after each of them.
    if (r.state != TweenState::Active) return false;
    ++r.completedLoops;
    Invoke(slot, kOnStepComplete);
    if (r.state != TweenState::Active) return false;
  }
  if (!shown) {
    ApplyAt(slot, frac, cycle);
    if (r.state != TweenState::Active) return false;
  }
  Invoke(slot, kOnUpdate);
  if (r.state != TweenState::Active) return false;
  return done;
}

void Tweener::Advance(uint32_t slot, float dt) {
  TweenRecord& r = At(slot);
  double step = dt;
  if (!r.started) {
    r.delayElapsed += dt;
    if (r.delayElapsed + 1e-6 < r.delay) return;
    // Time beyond the delay is not lost: with a delay of 0.5 and 0.53 elapsed, the tween starts
    // 0.03 in.
    step = std::max(0.0, r.delayElapsed - r.delay);
    Startup(slot);
    if (r.state != TweenState::Active) return;
  }
  if (Goto(slot, r.time + step, false) && r.state == TweenState::Active) Finish(slot, true);
}

void Tweener::Finish(uint32_t slot, bool completed, bool quiet) {
  TweenRecord& r = At(slot);
  if (r.state != TweenState::Active) return;
  // Marked dead before the callbacks, so killing the tween again from inside them has no effect
  // and it is counted off once.
  r.state = TweenState::Dead;
  r.completed = completed;
  --activeCount_;
  // Children go with their sequence.
  if (r.kind == TweenKind::Sequence)
    for (auto& item : r.x->items) {
      if (item.child == kNoSlot) continue;
      TweenRecord& c = At(item.child);
      if (c.state == TweenState::Active) {
        c.state = TweenState::Dead;
        --activeCount_;
      }
    }
  dead_.push_back(slot);
  compact_ = true;
  if (quiet) return;  // what the callbacks would touch may be gone
  // The kill callback follows every end that is not quiet, completed or not. Children get no kill
  // callback of their own.
  if (completed) Invoke(slot, kOnComplete);
  Invoke(slot, kOnKill);
}

void Tweener::Step(float gameDt, float realDt) {
  // Only the outermost step clears the flag and reclaims, in case a callback steps the engine
  // again.
  bool outer = !stepping_;
  stepping_ = true;
  size_t n = active_.size();
  // Goes by index up to the count taken above, because callbacks may append to active_ and move
  // its storage.
  for (size_t i = 0; i < n; ++i) {
    uint32_t slot = active_[i];
    TweenRecord& r = At(slot);
    if (r.state != TweenState::Active || r.parent != kNoSlot) continue;
    // Checked before the pause, so a paused tween does not outlive its target.
    if (!TargetAlive(r)) {
      Finish(slot, false, /*quiet=*/true);
      continue;
    }
    if (r.paused) continue;
    Advance(slot, r.realtime ? realDt : gameDt);
  }
  if (outer) {
    stepping_ = false;
    Reclaim();
  }
}

void Tweener::OnSceneUnloaded(World&) {
  // The scene's objects are gone. Tweens linked to one end at their next step anyway; tweens
  // linked to nothing were most likely the scene's too, and their callbacks may reach into it.
  bool wasStepping = stepping_;
  stepping_ = true;
  for (size_t i = 0; i < active_.size(); ++i) {
    uint32_t slot = active_[i];
    TweenRecord& r = At(slot);
    if (r.state != TweenState::Active || r.parent != kNoSlot) continue;
    // Tweens whose target survived the unload keep running.
    if (!r.hasTarget || !TargetAlive(r)) Finish(slot, false, /*quiet=*/true);
  }
  stepping_ = wasStepping;
  Reclaim();
}

void Tweener::OnTweens(World& world) { Step(world.time().deltaTime, world.time().unscaledDeltaTime); }

void Tweener::CompleteRecord(uint32_t slot) {
  TweenRecord& r = At(slot);
  if (r.state != TweenState::Active) return;
  // A tween whose target is gone ends without callbacks, even when completion was asked for.
  if (!TargetAlive(r)) {
    Finish(slot, false, /*quiet=*/true);
    return;
  }
  // Completing during the delay still reads the start value and reports the start first.
  if (!r.started) {
    Startup(slot);
    if (r.state != TweenState::Active) return;
  }
  double end;
  if (r.loops < 0) end = (std::floor(r.time / std::max(1e-6, static_cast<double>(r.duration))) + 1.0) * r.duration;
  else end = static_cast<double>(r.duration) * r.loops;
  bool wasStepping = stepping_;
  stepping_ = true;  // nothing is released while the completion runs
  // For an endless tween the last argument makes Goto count a single loop, so it stops at the end
  // value of its first loop.
  Goto(slot, end, r.loops < 0);
  Finish(slot, true);
  stepping_ = wasStepping;
}

void Tweener::KillRecord(uint32_t slot, bool complete) {
  if (complete) CompleteRecord(slot);
  else Finish(slot, false);
  // Does nothing when the kill came from a step or callback; the outer step reclaims later.
  Reclaim();
}

// --- by target or id -----------------------------------------------------------------------------

bool Tweener::Matches(const TweenRecord& r, const Object* target) const {
  if (!r.hasTarget || !target) return false;
  Handle h = target->GetHandle();
  // The second test lets a game object match the tweens of its components; a component matches
  // only its own. An empty owner never matches.
  return r.targetHandle == h || (r.ownerHandle && r.ownerHandle == h);
}

namespace {
// The count is taken first, so tweens made by a completion callback are not visited. The test runs
// just before each action, so a tween ended by an earlier callback is not counted.
template <typename Pred, typename Fn>
int ForEachTop(std::vector<uint32_t>& active, Pred pred, Fn fn) {
  int count = 0;
  size_t n = active.size();
  for (size_t i = 0; i < n; ++i) {
    uint32_t slot = active[i];
    if (pred(slot)) {
      fn(slot);
      ++count;
    }
  }
  return count;
}
}  // namespace

int Tweener::Kill(const Object* target, bool complete) {
  if (!target) return 0;
  bool wasStepping = stepping_;
  // Holds Reclaim back while the list is walked: a completion callback may make or kill tweens,
  // and erasing entries then would shift the ones still to come.
  stepping_ = true;
  int n = ForEachTop(
      active_,
      [&](uint32_t s) {
        const TweenRecord& r = At(s);
        return r.state == TweenState::Active && r.parent == kNoSlot && Matches(r, target);
      },
      [&](uint32_t s) { complete ? CompleteRecord(s) : Finish(s, false); });
  stepping_ = wasStepping;
  Reclaim();
  return n;
}

int Tweener::KillById(uint64_t id, bool complete) {
  bool wasStepping = stepping_;
  stepping_ = true;
  int n = ForEachTop(
      active_,
      [&](uint32_t s) {
        const TweenRecord& r = At(s);
        return r.state == TweenState::Active && r.parent == kNoSlot && r.id == id;
      },
      [&](uint32_t s) { complete ? CompleteRecord(s) : Finish(s, false); });
  stepping_ = wasStepping;
  Reclaim();
  return n;
}

int Tweener::KillAll(bool complete) {
  bool wasStepping = stepping_;
  stepping_ = true;
  int n = ForEachTop(
      active_,
      [&](uint32_t s) {
        const TweenRecord& r = At(s);
        return r.state == TweenState::Active && r.parent == kNoSlot;
      },
      [&](uint32_t s) { complete ? CompleteRecord(s) : Finish(s, false); });
  stepping_ = wasStepping;
  Reclaim();
  return n;
}

// Runs no callbacks, so the list cannot change and needs no such protection.
int Tweener::Pause(const Object* target) {
  return ForEachTop(
      active_,
      [&](uint32_t s) {
        const TweenRecord& r = At(s);
        return r.state == TweenState::Active && r.parent == kNoSlot && Matches(r, target);
      },
      [&](uint32_t s) { At(s).paused = true; });
}
int Tweener::Play(const Object* target) {
  return ForEachTop(
      active_,
      [&](uint32_t s) {
        const TweenRecord& r = At(s);
        return r.state == TweenState::Active && r.parent == kNoSlot && Matches(r, target);
      },
      [&](uint32_t s) { At(s).paused = false; });
}
int Tweener::PauseById(uint64_t id) {
  return ForEachTop(
      active_,
      [&](uint32_t s) {
        const TweenRecord& r = At(s);
        return r.state == TweenState::Active && r.parent == kNoSlot && r.id == id;
      },
      [&](uint32_t s) { At(s).paused = true; });
}
int Tweener::PlayById(uint64_t id) {
  return ForEachTop(
      active_,
      [&](uint32_t s) {
        const TweenRecord& r = At(s);
        return r.state == TweenState::Active && r.parent == kNoSlot && r.id == id;
      },
      [&](uint32_t s) { At(s).paused = false; });
}

int Tweener::CountFor(const Object* target) const {
  int n = 0;
  for (uint32_t s : active_) {
    const TweenRecord& r = At(s);
    // Leaves out tweens whose target is gone but which the next step has not ended yet; paused
    // ones count.
    if (r.state == TweenState::Active && r.parent == kNoSlot && Matches(r, target) && TargetAlive(r)) ++n;
  }
  return n;
}
bool Tweener::IsTweening(const Object* target) const { return CountFor(target) > 0; }

}  // namespace platform
