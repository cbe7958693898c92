// The pooled record behind a tween handle. Private to the tween engine.
#pragma once

#include <functional>
#include <vector>

#include "platform/tween/tweener.h"

namespace platform {

enum class TweenKind : uint8_t { Typed, FloatFn, VectorFn, ColorFn, Path, Punch, Shake, Delay, Sequence };
enum class TweenState : uint8_t { Free, Active, Dead };

inline constexpr uint32_t kNoSlot = 0xFFFFFFFFu;

// One entry of a sequence's timeline: a child tween or a callback.
struct TweenSequenceItem {
  float start = 0.0f;
  float span = 0.0f;         // child: delay + all its loops
  uint32_t child = kNoSlot;  // kNoSlot: a callback
  std::function<void()> callback;
};

enum TweenCallback {
  kOnStart = 0,
  kOnUpdate = 1,
  kOnComplete = 2,
  kOnStepComplete = 3,
  kOnKill = 4,
  kCallbackCount = 5
};

struct TweenExtra;

struct TweenRecord {
  uint32_t generation = 1;
  TweenState state = TweenState::Free;
  TweenKind kind = TweenKind::Delay;

  // Target: the tween ends once it is gone. owner is the game object of a component target.
  bool hasTarget = false;
  Object* target = nullptr;
  Handle targetHandle;
  Handle ownerHandle;
  uint64_t id = 0;
  uint32_t parent = kNoSlot;  // the sequence that holds it

  // Timing.
  float delay = 0.0f;
  float duration = 0.0f;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  bool realtime = false;
  bool paused = false;
  bool relative = false;
  bool started = false;
  bool completeFired = false;  // inside a sequence: its completion was reported this pass
  bool completed = false;
  bool angleShortest = false;
  bool fromGiven = false;  // Value tweens know their start
  bool reversed = false;   // From(): from the end value back to the start
  double delayElapsed = 0.0;
  double time = 0.0;  // since the delay ended, over all loops
  int completedLoops = 0;

  // Easing.
  Ease ease = Ease::OutQuad;
  float overshoot = -1.0f;
  float period = 0.0f;
  bool useCurve = false;

  // Values: start and change are set when the tween starts; `to` is what was asked for.
  uint8_t mask = kMaskAll;
  TweenValue to, start, change;
  TweenGetter get = nullptr;
  TweenSetter set = nullptr;

  // Punch and shake.
  Vector3 strength;
  int vibrato = 10;
  float elasticity = 1.0f;  // punch; the shake keeps its randomness here
  uint32_t seed = 0;

  // Sequence.
  float lastStart = 0.0f;
  float lastLocal = -1.0f;
  int lastCycle = -1;

  uint8_t callbackMask = 0;  // which callbacks are set
  // The parts few tweens use, kept apart so that stepping many tweens stays within the cache.
  struct TweenExtra* x = nullptr;
};

struct TweenExtra {
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<Vector3()> getVector;
  std::function<void(Vector3)> setVector;
  std::function<Color()> getColor;
  std::function<void(Color)> setColor;
  AnimationCurve curve;
  CatmullRomPath path;
  std::vector<TweenSequenceItem> items;
  std::function<void()> callbacks[kCallbackCount];
};

}  // namespace platform
