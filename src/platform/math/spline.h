// Splines: Catmull-Rom through points and Bezier helpers. Header only.
//
// A CatmullRomPath takes its points the way moves along a path are laid out in scenes: the first
// and the last point are control points only (they shape the ends but are not reached), so the
// path runs from points[1] to points[n - 2]. Doubling the ends ([a, a, ..., z, z]) makes a path
// that starts at a and ends at z. Positions along the path are by length, so a move along it
// runs at an even speed.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/math/mathf.h"
#include "platform/math/vector.h"

namespace platform {

namespace Spline {

// Uniform Catmull-Rom between p1 and p2 (t in 0..1), shaped by p0 and p3.
constexpr Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
         0.5f;
}
constexpr Vector3 CatmullRomTangent(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float t2 = t * t;
  return ((p2 - p0) + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * (2.0f * t) +
          (p1 * 3.0f - p0 - p2 * 3.0f + p3) * (3.0f * t2)) *
         0.5f;
}
constexpr Vector3 QuadraticBezier(Vector3 p0, Vector3 p1, Vector3 p2, float t) {
  float u = 1.0f - t;
  return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}
constexpr Vector3 CubicBezier(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float u = 1.0f - t;
  return p0 * (u * u * u) + p1 * (3.0f * u * u * t) + p2 * (3.0f * u * t * t) + p3 * (t * t * t);
}
constexpr Vector3 CubicBezierTangent(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
  float u = 1.0f - t;
  return (p1 - p0) * (3.0f * u * u) + (p2 - p1) * (6.0f * u * t) + (p3 - p2) * (3.0f * t * t);
}
// The cubic Bezier of a Hermite piece: from a leaving along outTangent to b arriving along
// inTangent (tangents as offsets of the control points, as sprite shapes store them).
constexpr Vector3 HermiteBezier(Vector3 a, Vector3 outTangent, Vector3 inTangent, Vector3 b, float t) {
  return CubicBezier(a, a + outTangent, b + inTangent, b, t);
}

// [first, first, waypoints..., last, last]: control points for a path through every waypoint.
inline void ControlPointsThrough(const Vector3* waypoints, size_t n, std::vector<Vector3>& out) {
  out.clear();
  if (n == 0) return;
  out.push_back(waypoints[0]);
  for (size_t i = 0; i < n; ++i) out.push_back(waypoints[i]);
  out.push_back(waypoints[n - 1]);
}

}  // namespace Spline

class CatmullRomPath {
 public:
  CatmullRomPath() = default;
  explicit CatmullRomPath(const std::vector<Vector3>& points, int samplesPerSegment = 16) {
    SetPoints(points.data(), points.size(), samplesPerSegment);
  }

  // With fewer than four points there are no control points to spare: the path is then the
  // straight polyline through all of them. Reuses its storage.
  void SetPoints(const Vector3* points, size_t n, int samplesPerSegment = 16) {
    points_.assign(points, points + n);
    samples_ = std::max(1, samplesPerSegment);
    Rebuild();
  }
  void SetPoints(const std::vector<Vector3>& points, int samplesPerSegment = 16) {
    SetPoints(points.data(), points.size(), samplesPerSegment);
  }
  void Clear() {
    points_.clear();
    lengths_.clear();
  }
  const std::vector<Vector3>& points() const { return points_; }
  bool IsPolyline() const { return points_.size() < 4; }
  int SegmentCount() const {
    size_t n = points_.size();
    if (n < 2) return 0;
    return static_cast<int>(n < 4 ? n - 1 : n - 3);
  }
  float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  Vector3 StartPoint() const { return EvaluateSegment(0.0f); }
  Vector3 EndPoint() const { return EvaluateSegment(static_cast<float>(SegmentCount())); }

  // Position on segment floor(u) at fraction frac(u); u in 0..SegmentCount().
  Vector3 EvaluateSegment(float u) const {
    size_t n = points_.size();
    if (n == 0) return {};
    if (n == 1) return points_[0];
    int segs = SegmentCount();
    u = Mathf::Clamp(u, 0.0f, static_cast<float>(segs));
    int i = std::min(static_cast<int>(u), segs - 1);
    float f = u - static_cast<float>(i);
    if (n < 4) return Vector3::Lerp(points_[static_cast<size_t>(i)], points_[static_cast<size_t>(i) + 1], f);
    auto k = static_cast<size_t>(i);
    return Spline::CatmullRom(points_[k], points_[k + 1], points_[k + 2], points_[k + 3], f);
  }
  Vector3 TangentSegment(float u) const {
    size_t n = points_.size();
    if (n < 2) return {};
    int segs = SegmentCount();
    u = Mathf::Clamp(u, 0.0f, static_cast<float>(segs));
    int i = std::min(static_cast<int>(u), segs - 1);
    float f = u - static_cast<float>(i);
    auto k = static_cast<size_t>(i);
    if (n < 4) return points_[k + 1] - points_[k];
    return Spline::CatmullRomTangent(points_[k], points_[k + 1], points_[k + 2], points_[k + 3], f);
  }

  // Position at fraction t (0..1) of the path's length.
  Vector3 Evaluate(float t) const { return EvaluateSegment(SegmentParamAt(t)); }
  // Direction of travel at fraction t of the length (not normalised).
  Vector3 Tangent(float t) const { return TangentSegment(SegmentParamAt(t)); }

  // The segment parameter at fraction t of the length.
  float SegmentParamAt(float t) const {
    if (lengths_.size() < 2) return 0.0f;
    float total = lengths_.back();
    if (total <= 0.0f) return 0.0f;
    float target = Mathf::Clamp01(t) * total;
    auto it = std::lower_bound(lengths_.begin(), lengths_.end(), target);
    size_t j = static_cast<size_t>(it - lengths_.begin());
    if (j == 0) return 0.0f;
    if (j >= lengths_.size()) j = lengths_.size() - 1;
    float a = lengths_[j - 1], b = lengths_[j];
    float f = b > a ? (target - a) / (b - a) : 0.0f;
    float perSample = 1.0f / static_cast<float>(SamplesPerSegment());
    return (static_cast<float>(j - 1) + f) * perSample;
  }

 private:
  int SamplesPerSegment() const { return IsPolyline() ? 1 : samples_; }
  void Rebuild() {
    lengths_.clear();
    int segs = SegmentCount();
    if (segs <= 0) return;
    int per = SamplesPerSegment();
    int total = segs * per;
    lengths_.reserve(static_cast<size_t>(total) + 1);
    lengths_.push_back(0.0f);
    Vector3 prev = EvaluateSegment(0.0f);
    for (int s = 1; s <= total; ++s) {
      Vector3 p = EvaluateSegment(static_cast<float>(s) / static_cast<float>(per));
      lengths_.push_back(lengths_.back() + Vector3::Distance(prev, p));
      prev = p;
    }
  }

  std::vector<Vector3> points_;
  std::vector<float> lengths_;  // length from the start at each sample
  int samples_ = 16;
};

}  // namespace platform
