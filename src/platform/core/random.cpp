/*
 * Expands a 64-bit seed into four words of state and derives the floats, ranges and points from
 * NextU32. A draw advances the state, so one seed gives one sequence only if the calls also come
 * in the same order.
 */
#include "platform/core/random.h"

#include <cmath>

namespace platform {
namespace {
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void RandomSource::Seed(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  s_[0] = static_cast<uint32_t>(a);
  s_[1] = static_cast<uint32_t>(a >> 32);
  s_[2] = static_cast<uint32_t>(b);
  s_[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would stay zero for ever, since the step only shifts, rotates and xors.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

uint32_t RandomSource::NextU32() {
  uint32_t result = Rotl(s_[1] * 5, 7) * 9;
  uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 11);
  return result;
}

float RandomSource::Value() {
  // 24 bits over 2^24 - 1 so that 1.0 is reachable.
  return static_cast<float>(NextU32() >> 8) / 16777215.0f;
}

int RandomSource::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  // The high half of the product scales the draw without a division: with span 6, a draw of
  // 0x80000000 gives 3.
  uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(r));
}

float RandomSource::Range(float min, float maxInclusive) { return min + (maxInclusive - min) * Value(); }

Vector2 RandomSource::InsideUnitCircle() {
  float angle = Range(0.0f, 6.2831853f);
  // The square root spreads points evenly over the area; a plain radius would crowd them at the
  // centre.
  float r = std::sqrt(Value());
  return {std::cos(angle) * r, std::sin(angle) * r};
}

uint64_t RandomSource::StateHash() const {
  return (static_cast<uint64_t>(s_[0]) << 32 | s_[1]) ^ (static_cast<uint64_t>(s_[2]) << 32 | s_[3]);
}

namespace Random {
RandomSource& Global() {
  static RandomSource source(1);
  return source;
}
}  // namespace Random

}  // namespace platform
