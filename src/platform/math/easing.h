// The standard easing functions: t in 0..1 maps to 0..1 (back and elastic overshoot on the way).
// Header only; tweens, camera blends and particles share them.
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>

#include "platform/math/mathf.h"

namespace platform {

// Turns linear progress into eased progress, with the curve chosen by an enum value.
// Easing::Evaluate clamps t, settles the optional tuning arguments and computes the curve in one
// switch, handing bounce and elastic to helpers. In-out forms fit an in curve into the first half
// and an out curve into the second. The enumerators also index kNames, through which Name and
// FromName go to and from text, so enum and table must keep the same order, with Count last.
enum class Ease : uint8_t {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
  Count
};

namespace Easing {

inline constexpr float kDefaultOvershoot = 1.70158f;  // back: about 10% past the end
inline constexpr float kDefaultAmplitude = 1.0f;      // elastic: peak of the first swing
// Elastic period 0 means the classic value: 0.3 for in and out, 0.45 for in-out.

inline float OutBounce(float t) {
  // n is d squared, so the first parabola reaches exactly 1 at t = 1/d. The later arcs are the
  // same parabola moved along t and raised, and they meet at 1 where the branches change. At t =
  // 0.5 the second arc applies: 7.5625 * 0.04545^2 + 0.75 is about 0.766.
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

namespace detail {
inline float ElasticIn(float t, float a, float p) {
  // The formula leaves a tiny remainder at t = 0, since 2^-10 is not zero, so both ends are
  // returned exactly.
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  float s;
  // An amplitude below 1 would put asin's argument above 1 and give NaN. It is raised to 1, where
  // the shift is a quarter period. The shift s makes the sine term cancel a at the end of the
  // swing, so the curve arrives at 1.
  if (a < 1.0f) {
    a = 1.0f;
    s = p / 4.0f;
  } else s = p / (2.0f * Mathf::PI) * std::asin(1.0f / a);
  t -= 1.0f;
  return -(a * std::exp2(10.0f * t) * std::sin((t - s) * (2.0f * Mathf::PI) / p));
}
// The in curve turned round: the swing is widest at the start and dies out towards 1. At t = 0 the
// sine term is -1/a, which cancels the added 1.
inline float ElasticOut(float t, float a, float p) {
  if (t <= 0.0f) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  float s;
  if (a < 1.0f) {
    a = 1.0f;
    s = p / 4.0f;
  } else s = p / (2.0f * Mathf::PI) * std::asin(1.0f / a);
  return a * std::exp2(-10.0f * t) * std::sin((t - s) * (2.0f * Mathf::PI) / p) + 1.0f;
}
}  // namespace detail

// Eases t (0..1; values outside are clamped). overshoot is the back constant or the elastic
// amplitude (negative: the family's default); period is the elastic period (0: the classic one).
inline float Evaluate(Ease ease, float t, float overshoot = -1.0f, float period = 0.0f) {
  t = Mathf::Clamp01(t);
  // One argument serves two families, so both readings are prepared and the switch uses the one
  // that fits. Zero is a real value for back, where InBack becomes plain t cubed; for elastic it
  // is raised to 1.
  const float back = overshoot < 0.0f ? kDefaultOvershoot : overshoot;
  const float amplitude = overshoot < 0.0f ? kDefaultAmplitude : overshoot;
  constexpr float pi = Mathf::PI;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * pi * 0.5f);
    case Ease::OutSine: return std::sin(t * pi * 0.5f);
    case Ease::InOutSine: return -(std::cos(pi * t) - 1.0f) * 0.5f;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
    // The second half mirrors the first: -2t + 2 runs from 1 down to 0. For quad, t = 0.25 gives
    // 0.125 and t = 0.75 gives 1 - 0.25 * 0.5 = 0.875.
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) * 0.5f;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
    case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) * 0.5f;
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: return 1.0f - std::pow(1.0f - t, 4.0f);
    case Ease::InOutQuart: return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 4.0f) * 0.5f;
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: return 1.0f - std::pow(1.0f - t, 5.0f);
    case Ease::InOutQuint: return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 5.0f) * 0.5f;
    // 2^-10 is about 0.001, so without the test the curve would not start at exactly 0.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::exp2(10.0f * t - 10.0f);
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::exp2(-10.0f * t);
    case Ease::InOutExpo:
      if (t <= 0.0f) return 0.0f;
      if (t >= 1.0f) return 1.0f;
      return t < 0.5f ? std::exp2(20.0f * t - 10.0f) * 0.5f : (2.0f - std::exp2(-20.0f * t + 10.0f)) * 0.5f;
    // The clamp on t keeps the root's argument from going negative.
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    case Ease::InOutCirc:
      return t < 0.5f ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f
                      : (std::sqrt(1.0f - std::pow(-2.0f * t + 2.0f, 2.0f)) + 1.0f) * 0.5f;
    // Dips below zero before rising: with the default constant the lowest point is about -0.1,
    // near t = 0.42.
    case Ease::InBack: {
      float c1 = back, c3 = c1 + 1.0f;
      return c3 * t * t * t - c1 * t * t;
    }
    case Ease::OutBack: {
      float c1 = back, c3 = c1 + 1.0f, u = t - 1.0f;
      return 1.0f + c3 * u * u * u + c1 * u * u;
    }
    case Ease::InOutBack: {
      // Halving the curve would also halve its overshoot; the larger constant brings it back to
      // about 10% for the default.
      float c2 = back * 1.525f;
      return t < 0.5f ? (std::pow(2.0f * t, 2.0f) * ((c2 + 1.0f) * 2.0f * t - c2)) * 0.5f
                      : (std::pow(2.0f * t - 2.0f, 2.0f) * ((c2 + 1.0f) * (t * 2.0f - 2.0f) + c2) + 2.0f) * 0.5f;
    }
    case Ease::InElastic: return detail::ElasticIn(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::OutElastic: return detail::ElasticOut(t, amplitude, period > 0.0f ? period : 0.3f);
    case Ease::InOutElastic: {
      float p = period > 0.0f ? period : 0.45f;
      return t < 0.5f ? detail::ElasticIn(2.0f * t, amplitude, p) * 0.5f
                      : detail::ElasticOut(2.0f * t - 1.0f, amplitude, p) * 0.5f + 0.5f;
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
      return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    // Count, like a value outside the enum, falls through to the linear result.
    case Ease::Count: break;
  }
  return t;
}

inline constexpr std::string_view kNames[] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",  "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",     "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce"};
// Checks the number of names only; two swapped entries would still compile and give the wrong
// ease.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(Ease::Count));

// The bounds check covers values cast from stored integers. The view points at string literals, so
// it stays valid.
inline std::string_view Name(Ease ease) {
  auto i = static_cast<size_t>(ease);
  return i < static_cast<size_t>(Ease::Count) ? kNames[i] : std::string_view("?");
}
// The ease of that name (as in tuning data); Linear and false for an unknown name.
inline bool FromName(std::string_view name, Ease& out) {
  // The match is exact and case-sensitive, so "insine" is not found.
  for (size_t i = 0; i < static_cast<size_t>(Ease::Count); ++i) {
    if (kNames[i] == name) {
      out = static_cast<Ease>(i);
      return true;
    }
  }
  out = Ease::Linear;
  return false;
}

}  // namespace Easing
}  // namespace platform
