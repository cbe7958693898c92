// Tweens: values animated over time with easing, delays, loops, sequences and callbacks.
//
// The Tweener is the world's tween engine (a subsystem; it steps in the tweens phase, after the
// routines and before LateUpdate). Its records are pooled: SetCapacity(n) makes room for n tweens
// and sequences at once, and a running game allocates nothing per tween. When more are running
// than the capacity allows, the pool doubles and says so in one warning line; the game should then
// raise its capacity.
//
// A tween of a scene object holds a weak reference to it and checks it every step: once the object
// is destroyed the tween ends quietly, without any callback. When a scene is replaced, tweens
// linked to no object (plain values, delayed calls) end quietly too: a persistent object keeps
// such a tween across scene loads by linking it to itself with SetTarget. Tweens are created through
// the functions of namespace Tween (tween.h) and return a TweenHandle, a small value that stays
// safe to use after its tween has ended.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/math/color.h"
#include "platform/math/curve.h"
#include "platform/math/easing.h"
#include "platform/math/spline.h"
#include "platform/math/vector.h"

namespace platform {

class GameObject;
class Component;
class Transform;
class Tweener;
struct TweenRecord;
struct TweenExtra;
struct TweenSequenceItem;

enum class LoopType : uint8_t {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop runs backwards
  Incremental,  // each loop continues from where the last one ended
};

// Up to four floats: the value a tween animates.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
  static TweenValue Of(float x) { return {{x, 0, 0, 0}}; }
  static TweenValue Of(Vector3 p) { return {{p.x, p.y, p.z, 0}}; }
  static TweenValue Of(Color c) { return {{c.r, c.g, c.b, c.a}}; }
  Vector3 AsVector3() const { return {v[0], v[1], v[2]}; }
  Color AsColor() const { return {v[0], v[1], v[2], v[3]}; }
};

// How a typed tween reads and writes its target (a scene object or component). Plain function
// pointers: a tween of a known kind allocates nothing.
using TweenGetter = TweenValue (*)(Object* target);
using TweenSetter = void (*)(Object* target, const TweenValue& value);

// Which of the value's floats a typed tween animates (1 << i per float); the others are left as
// the target has them, so a move along x does not fight a move along y.
enum TweenMask : uint8_t { kMaskX = 1, kMaskY = 2, kMaskZ = 4, kMaskW = 8, kMaskXY = 3, kMaskXYZ = 7, kMaskAll = 15 };

// A tween or a sequence, by slot and generation. Copyable, cheap, and harmless after its tween has
// ended: every call then does nothing and the queries report an ended tween.
class TweenRef {
 public:
  TweenRef() = default;

  // True while the tween exists (waiting for its delay, running or paused).
  bool IsActive() const;
  bool IsPlaying() const;  // active and not paused
  float Duration() const;  // one loop, without the delay
  float Elapsed() const;   // time since the delay ended, over all loops
  int CompletedLoops() const;
  explicit operator bool() const { return IsActive(); }

  void Kill(bool complete = false) const;
  void Pause() const;
  void Play() const;
  // Jumps to the end, applies the end value and completes (callbacks included).
  void Complete() const;

  uint32_t slot() const { return slot_; }
  uint32_t generation() const { return generation_; }
  bool operator==(const TweenRef&) const = default;

 protected:
  friend class Tweener;
  TweenRef(uint32_t owner, uint32_t slot, uint32_t generation) : owner_(owner), slot_(slot), generation_(generation) {}
  TweenRecord* Resolve() const;
  Tweener* Owner() const;
  static void ApplyEase(TweenRecord* r, Ease ease, float overshoot, float period);
  static void ApplyCurve(TweenRecord* r, const AnimationCurve& curve);
  static void ApplyDelay(TweenRecord* r, float seconds);
  static void ApplyLoops(TweenRecord* r, int loops, LoopType type);
  static void ApplyRealtime(TweenRecord* r, bool on);
  static void ApplyId(TweenRecord* r, uint64_t id);
  static void ApplyTarget(TweenRecord* r, Object* target);
  static void ApplyRelative(TweenRecord* r, bool on);
  static void ApplyFrom(TweenRecord* r);
  static void ApplyPaused(TweenRecord* r, bool on);
  static void ApplyCallback(TweenRecord* r, int which, std::function<void()> fn);

  uint32_t owner_ = 0;  // serial of the tweener that made it; 0: none
  uint32_t slot_ = 0;
  uint32_t generation_ = 0;
};

// The settings every tween and sequence takes, returning the handle for chaining.
template <typename Self>
class TweenSettings : public TweenRef {
 public:
  using TweenRef::TweenRef;
  TweenSettings() = default;

  Self& SetEase(Ease ease, float overshootOrAmplitude = -1.0f, float period = 0.0f) {
    if (TweenRecord* r = Resolve()) ApplyEase(r, ease, overshootOrAmplitude, period);
    return self();
  }
  // Eases with a curve over 0..1 (its value at 0 should be 0 and at 1 should be 1).
  Self& SetEase(const AnimationCurve& curve) {
    if (TweenRecord* r = Resolve()) ApplyCurve(r, curve);
    return self();
  }
  Self& SetDelay(float seconds) {
    if (TweenRecord* r = Resolve()) ApplyDelay(r, seconds);
    return self();
  }
  // loops: how many times it runs; -1 runs for ever. A sequence's children ignore endless loops.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (TweenRecord* r = Resolve()) ApplyLoops(r, loops, type);
    return self();
  }
  // Runs on real time: the global time scale (pauses, slow motion) does not touch it.
  Self& SetUpdate(bool ignoreTimeScale) {
    if (TweenRecord* r = Resolve()) ApplyRealtime(r, ignoreTimeScale);
    return self();
  }
  Self& SetRealtime(bool realtime = true) { return SetUpdate(realtime); }
  // An id to kill or pause tweens by (Tween::KillById). Strings are hashed.
  Self& SetId(uint64_t id) {
    if (TweenRecord* r = Resolve()) ApplyId(r, id);
    return self();
  }
  Self& SetId(std::string_view id) { return SetId(HashId(id)); }
  // Links the tween to an object: it then ends when the object is destroyed (and outlives a scene
  // change only with it) and is found by Tween::Kill(object). Typed tweens are linked to their
  // target already.
  Self& SetTarget(Object* target) {
    if (TweenRecord* r = Resolve()) ApplyTarget(r, target);
    return self();
  }
  // The end value is an offset from the start value.
  Self& SetRelative(bool relative = true) {
    if (TweenRecord* r = Resolve()) ApplyRelative(r, relative);
    return self();
  }
  // Runs backwards: from the end value to the value the target has when the delay ends.
  Self& From() {
    if (TweenRecord* r = Resolve()) ApplyFrom(r);
    return self();
  }
  // Starts paused; Play() starts it.
  Self& SetAutoPlay(bool autoPlay) {
    if (TweenRecord* r = Resolve()) ApplyPaused(r, !autoPlay);
    return self();
  }
  // Called when the delay has passed and the tween first moves.
  Self& OnStart(std::function<void()> fn) {
    if (TweenRecord* r = Resolve()) ApplyCallback(r, 0, std::move(fn));
    return self();
  }
  // Called every step the tween moves, after the value is applied.
  Self& OnUpdate(std::function<void()> fn) {
    if (TweenRecord* r = Resolve()) ApplyCallback(r, 1, std::move(fn));
    return self();
  }
  // Called once when the last loop ends (not when killed, nor when the target is gone).
  Self& OnComplete(std::function<void()> fn) {
    if (TweenRecord* r = Resolve()) ApplyCallback(r, 2, std::move(fn));
    return self();
  }
  // Called at the end of every loop.
  Self& OnStepComplete(std::function<void()> fn) {
    if (TweenRecord* r = Resolve()) ApplyCallback(r, 3, std::move(fn));
    return self();
  }
  // Called when the tween is completed or killed (not when it ends quietly because its target or
  // its scene went away: then no callback runs).
  Self& OnKill(std::function<void()> fn) {
    if (TweenRecord* r = Resolve()) ApplyCallback(r, 4, std::move(fn));
    return self();
  }

  static uint64_t HashId(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 1099511628211ull;
    return h;
  }

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class TweenHandle : public TweenSettings<TweenHandle> {
 public:
  using TweenSettings::TweenSettings;
  TweenHandle() = default;
};

// Tweens, intervals and callbacks laid out on one timeline. A tween put into a sequence belongs
// to it: it no longer runs on its own and cannot be killed alone.
class Sequence : public TweenSettings<Sequence> {
 public:
  using TweenSettings::TweenSettings;
  Sequence() = default;

  // Adds t after everything so far.
  Sequence& Append(const TweenRef& t);
  // Adds t at the start of the last appended (or joined) item, so it runs alongside it.
  Sequence& Join(const TweenRef& t);
  // Adds t at a given time of the sequence.
  Sequence& Insert(float atTime, const TweenRef& t);
  // Puts t before everything so far (moving the rest later).
  Sequence& Prepend(const TweenRef& t);
  Sequence& AppendInterval(float seconds);
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  Sequence& InsertCallback(float atTime, std::function<void()> fn);
  Sequence& JoinCallback(std::function<void()> fn);
};

class Tweener : public Subsystem {
 public:
  static constexpr int kDefaultCapacity = 200;

  explicit Tweener(World& world);
  ~Tweener() override;

  // The tweener of the current world (made on first use); null without a current world.
  static Tweener* Current();

  // Room for n tweens and sequences at once. Never shrinks below what is running.
  void SetCapacity(int n);
  int Capacity() const { return capacity_; }
  int ActiveCount() const { return activeCount_; }
  // How often the pool had to grow past its capacity.
  int GrowthCount() const { return growths_; }

  // The ease of tweens that do not set one (sequences default to Linear).
  Ease defaultEase = Ease::OutQuad;

  // --- making tweens (tween.h has the friendly forms) ------------------------------------------
  // A typed tween of a target: from the target's current value (read when the delay ends) to
  // `to`. Only the floats in mask are written; with kMaskAll the setter gets the tween's value
  // alone, without a read of the target first.
  // An angle tween (angleShortest) turns the short way round to `to`.
  TweenHandle Typed(Object* target, TweenGetter get, TweenSetter set, TweenValue to, float duration,
                    uint8_t mask = kMaskAll, bool angleShortest = false);
  // From a value to a value, reported to a callback.
  TweenHandle Value(float from, float to, float duration, std::function<void(float)> onValue);
  TweenHandle Value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> onValue);
  TweenHandle Value(Color from, Color to, float duration, std::function<void(Color)> onValue);
  // A getter and a setter of any float, vector or colour.
  TweenHandle To(std::function<float()> get, std::function<void(float)> set, float to, float duration);
  TweenHandle To(std::function<Vector3()> get, std::function<void(Vector3)> set, Vector3 to, float duration);
  TweenHandle To(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
  // Along a Catmull-Rom path (first and last points are control points only).
  TweenHandle Path(Object* target, TweenGetter get, TweenSetter set, const Vector3* points, size_t n, float duration);
  // Swings around the start value by `punch` and comes back to it: vibrato swings over the
  // duration; elasticity 0..1 is how far each swing goes back past the start.
  TweenHandle Punch(Object* target, TweenGetter get, TweenSetter set, Vector3 punch, float duration, int vibrato,
                    float elasticity);
  // Shakes around the start value by up to strength, fading out, and comes back to it: vibrato
  // shakes per second; randomness 0..180 degrees is how far each shake turns from the opposite
  // of the last. Deterministic for a given seed.
  TweenHandle Shake(Object* target, TweenGetter get, TweenSetter set, Vector3 strength, float duration, int vibrato,
                    float randomness, uint32_t seed);
  // Waits (a sequence's interval, or a timer): does nothing but call its callbacks.
  TweenHandle Delay(float seconds);
  Sequence NewSequence();

  // --- by target or id ---------------------------------------------------------------------------
  // A game object's tweens include those of its components. Return how many were affected.
  int Kill(const Object* target, bool complete = false);
  int KillById(uint64_t id, bool complete = false);
  int KillAll(bool complete = false);
  int Pause(const Object* target);
  int Play(const Object* target);
  int PauseById(uint64_t id);
  int PlayById(uint64_t id);
  bool IsTweening(const Object* target) const;
  int CountFor(const Object* target) const;

  // --- the frame ---------------------------------------------------------------------------------
  void OnTweens(World& world) override;
  // Ends, without callbacks, every tween linked to nothing (see SetTarget) and every tween whose
  // target went with the scene.
  void OnSceneUnloaded(World& world) override;
  // Steps every tween by these times (the tweens phase calls it with the frame's times).
  void Step(float gameDt, float realDt);

  // Used by the handles.
  TweenRecord* Resolve(uint32_t slot, uint32_t generation);
  const TweenRecord* Resolve(uint32_t slot, uint32_t generation) const;
  static Tweener* FromSerial(uint32_t serial);
  void KillRecord(uint32_t slot, bool complete);
  void CompleteRecord(uint32_t slot);
  void AddToSequence(uint32_t seqSlot, uint32_t childSlot, int mode, float atTime);
  void AddCallbackToSequence(uint32_t seqSlot, std::function<void()> fn, int mode, float atTime);
  void AddIntervalToSequence(uint32_t seqSlot, float seconds, bool prepend);

 private:
  static constexpr uint32_t kChunk = 256;

  // A tween of a value through functions (a getter, or a start value given, and a setter).
  template <typename T>
  TweenHandle FunctionTweenOf(const T* from, T to, float duration, std::function<T()> get, std::function<void(T)> set);
  uint32_t Allocate();
  TweenRecord& At(uint32_t slot);
  const TweenRecord& At(uint32_t slot) const;
  void Grow(int newCapacity);
  TweenHandle HandleOf(uint32_t slot);
  bool Matches(const TweenRecord& r, const Object* target) const;
  bool TargetAlive(const TweenRecord& r) const;
  void Advance(uint32_t slot, float dt);
  // Puts the tween at time `t` since its delay ended (all loops), firing callbacks on the way.
  // Returns true when it completed.
  bool Goto(uint32_t slot, double t, bool child);
  void Startup(uint32_t slot);
  void ApplyAt(uint32_t slot, float loopFraction, int loopIndex);
  void SequenceGoto(uint32_t slot, float local, bool backwards);
  void ChildGoto(uint32_t child, float t);
  void Rewind(uint32_t slot);
  void Finish(uint32_t slot, bool completed, bool quiet = false);
  void Reclaim();
  void ReleaseRecord(uint32_t slot);
  void InsertItem(TweenRecord& seq, TweenSequenceItem&& item);
  void Invoke(uint32_t slot, int which);

  World& world_;
  uint32_t serial_;
  std::vector<std::unique_ptr<TweenRecord[]>> chunks_;
  std::vector<std::unique_ptr<TweenExtra[]>> extras_;
  std::vector<uint32_t> free_;    // free slots, last out first
  std::vector<uint32_t> active_;  // top-level tweens and sequences, in creation order
  std::vector<uint32_t> dead_;    // ended, waiting to be released
  int capacity_ = 0;
  int activeCount_ = 0;
  int growths_ = 0;
  int callbackDepth_ = 0;
  bool stepping_ = false;
  bool compact_ = false;  // something ended or joined a sequence since the last reclaim
};

}  // namespace platform
