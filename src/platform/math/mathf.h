// Scalar helpers with the engine's fixed semantics: Lerp clamps, MoveTowards lands on the target,
// angles are degrees.
#pragma once

#include <algorithm>
#include <cmath>

namespace platform::Mathf {

// Gives scalar interpolation, wrapping, angle and smoothing helpers that keep no state of their
// own. The angle functions build on Repeat through DeltaAngle, which picks the shorter way round,
// and their results are not wrapped back afterwards. SmoothDamp's motion carries on between calls
// only through the velocity the caller keeps.
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest normal float, not a comparison tolerance; Approximately uses 1e-6.
inline constexpr float Epsilon = 1.17549435e-38f;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr int Clamp(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }
constexpr float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
constexpr float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
// Works for a falling range too: from 10 to 0, the value 2.5 gives 0.75. Equal ends give 0 instead
// of a division by zero.
inline float InverseLerp(float a, float b, float v) { return a != b ? Clamp01((v - a) / (b - a)) : 0.0f; }
inline float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + (target > current ? maxDelta : -maxDelta);
}
inline float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }
inline bool Approximately(float a, float b) {
  // The tolerance is relative for values above 1 and a flat 1e-6 below, so numbers near zero can
  // still match.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), 1e-6f);
}
// t wrapped into 0..length.
inline float Repeat(float t, float length) { return Clamp(t - std::floor(t / length) * length, 0.0f, length); }
inline float PingPong(float t, float length) {
  // A full there-and-back is two lengths: with length 3, t = 5 gives 3 - |5 - 3| = 1.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}
// Shortest difference between two angles in degrees, in -180..180.
inline float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw difference -340 wraps to 20; from 10 to 350 it is 340, which becomes
  // -20.
  float d = Repeat(target - current, 360.0f);
  return d > 180.0f ? d - 360.0f : d;
}
inline float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // The aim is current + delta, not target, so the step goes the short way: 350 towards 10 by 15
  // gives 365.
  return MoveTowards(current, current + delta, maxDelta);
}
// Angle normalised to -180..180.
inline float NormalizeAngle(float a) { return DeltaAngle(0.0f, a); }
inline float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}
// Critically damped spring towards target; velocity is carried by the caller.
inline float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt,
                        float maxSpeed = 1e30f) {
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * dt;
  // A rational approximation of exp(-x), the spring's decay over this step.
  float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTo = target;
  float maxChange = maxSpeed * smoothTime;
  change = Clamp(change, -maxChange, maxChange);
  // A distance beyond maxChange is shortened by moving the target closer, which limits speed;
  // originalTo keeps the real one for the overshoot test.
  target = current - change;
  float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * e;
  float out = target + (change + temp) * e;
  if ((originalTo - current > 0.0f) == (out > originalTo)) {
    out = originalTo;
    velocity = (out - originalTo) / dt;
  }
  return out;
}

}  // namespace platform::Mathf
