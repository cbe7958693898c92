// A keyframed curve: keys of (time, value, in and out tangents), evaluated as a cubic Hermite
// between neighbouring keys and held flat before the first and after the last key. Tuning data
// gives easing curves, sizes over a lifetime and the like this way. Header only.
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <vector>

namespace platform {

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope arriving at the key
  float outTangent = 0.0f;  // slope leaving the key
  // An infinite tangent holds the value until the next key (a step).
  static constexpr float kStep = std::numeric_limits<float>::infinity();
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  AnimationCurve(std::initializer_list<Keyframe> keys) : keys_(keys) { Sort(); }

  // Straight line from (t0, v0) to (t1, v1).
  static AnimationCurve Linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return {{t0, v0, 0.0f, slope}, {t1, v1, slope, 0.0f}};
  }
  // S-shaped: flat at both ends.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1) {
    return {{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
  }
  static AnimationCurve Constant(float t0, float t1, float v) { return {{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}}; }

  // Adds a key, keeping the keys in time order; returns its index.
  int AddKey(Keyframe key) {
    auto it =
        std::upper_bound(keys_.begin(), keys_.end(), key.time, [](float t, const Keyframe& k) { return t < k.time; });
    return static_cast<int>(keys_.insert(it, key) - keys_.begin());
  }
  int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0.0f, 0.0f}); }
  void Clear() { keys_.clear(); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  int length() const { return static_cast<int>(keys_.size()); }
  bool empty() const { return keys_.empty(); }

  // Sets every tangent so that the curve passes smoothly through the keys (Catmull-Rom slopes;
  // the ends get the slope to their neighbour).
  void SmoothTangents() {
    size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) {
      const Keyframe& a = keys_[i > 0 ? i - 1 : i];
      const Keyframe& b = keys_[i + 1 < n ? i + 1 : i];
      float dt = b.time - a.time;
      float s = dt > 0.0f ? (b.value - a.value) / dt : 0.0f;
      keys_[i].inTangent = keys_[i].outTangent = s;
    }
  }

  // The value at time t; 0 for an empty curve.
  float Evaluate(float t) const {
    if (keys_.empty()) return 0.0f;
    if (t <= keys_.front().time) return keys_.front().value;
    if (t >= keys_.back().time) return keys_.back().value;
    auto it = std::upper_bound(keys_.begin(), keys_.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe& k1 = *it;
    const Keyframe& k0 = *(it - 1);
    float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
    float s = (t - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    float h10 = s3 - 2.0f * s2 + s;
    float h01 = -2.0f * s3 + 3.0f * s2;
    float h11 = s3 - s2;
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
  }

  float StartTime() const { return keys_.empty() ? 0.0f : keys_.front().time; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }

 private:
  void Sort() {
    std::stable_sort(keys_.begin(), keys_.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  }
  std::vector<Keyframe> keys_;
};

// A value that is a constant, a random pick between two constants, or a curve over normalised
// time (times a multiplier), as emitters take their start values and changes over a lifetime.
struct MinMaxCurve {
  enum class Mode { Constant, RandomBetweenConstants, Curve };
  Mode mode = Mode::Constant;
  float constantMin = 0.0f;
  float constantMax = 0.0f;  // also the constant in Constant mode
  AnimationCurve curve;
  float curveMultiplier = 1.0f;

  MinMaxCurve() = default;
  MinMaxCurve(float constant) : constantMin(constant), constantMax(constant) {}  // NOLINT
  MinMaxCurve(float min, float max) : mode(Mode::RandomBetweenConstants), constantMin(min), constantMax(max) {}
  static MinMaxCurve FromCurve(AnimationCurve c, float multiplier = 1.0f) {
    MinMaxCurve m;
    m.mode = Mode::Curve;
    m.curve = std::move(c);
    m.curveMultiplier = multiplier;
    return m;
  }

  // random01 picks between the constants; t is normalised time for the curve.
  float Evaluate(float t, float random01) const {
    switch (mode) {
      case Mode::Constant: return constantMax;
      case Mode::RandomBetweenConstants: return constantMin + (constantMax - constantMin) * random01;
      case Mode::Curve: return curve.Evaluate(t) * curveMultiplier;
    }
    return constantMax;
  }
};

}  // namespace platform
