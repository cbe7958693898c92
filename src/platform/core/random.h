// The run's seedable random source. One per run, seeded from --seed, so a seed replays a run.
#pragma once

#include <cstdint>

#include "platform/math/vector.h"

namespace platform {

// xoshiro128** generator: small, fast, and the same on every platform.
class RandomSource {
 public:
  explicit RandomSource(uint64_t seed = 1) { Seed(seed); }
  void Seed(uint64_t seed);
  uint32_t NextU32();
  // 0..1, both ends included.
  float Value();
  // min..max-1; returns min when max <= min.
  int Range(int min, int maxExclusive);
  // min..max, both ends included.
  float Range(float min, float maxInclusive);
  Vector2 InsideUnitCircle();
  uint64_t StateHash() const;

 private:
  uint32_t s_[4];
};

namespace Random {
RandomSource& Global();
inline void InitState(uint64_t seed) { Global().Seed(seed); }
inline float value() { return Global().Value(); }
inline int Range(int min, int maxExclusive) { return Global().Range(min, maxExclusive); }
inline float Range(float min, float maxInclusive) { return Global().Range(min, maxInclusive); }
inline Vector2 insideUnitCircle() { return Global().InsideUnitCircle(); }
}  // namespace Random

}  // namespace platform
