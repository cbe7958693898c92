/*
 * Moves an element through a path's points while scaling it. MoveByPath copies the points'
 * positions, then runs a position tween beside a scale tween of the same length, and the scale
 * tween reports the end.
 */
#include "road/tuttorial_path.h"

#include <utility>

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"
#include "platform/ui/rect_transform.h"

using namespace platform;

namespace road {

void SplineControlPoints(const Vector3* points, size_t n, Vector3 first, Vector3 final, std::vector<Vector3>& out) {
  // The output is cleared before points is read, so points must not lie inside out.
  out.clear();
  out.reserve(n + 3 > 4 ? n + 3 : 4);
  out.push_back(first);
  out.push_back(first);
  // Leaves out the last point, which final replaces. Points A, B, C from H to C give H, H, A, B,
  // C, C. Comparing i + 1 with n avoids the wrap of n - 1 at n = 0.
  for (size_t i = 0; i + 1 < n; ++i) out.push_back(points[i]);
  out.push_back(final);
  out.push_back(final);
}

Vector3 CanvasPosition(const RectTransform& rt) { return {rt.anchoredPosition.x, rt.anchoredPosition.y, 0.0f}; }

void SetCanvasPosition(RectTransform& rt, Vector3 p) {
  // Anchoring at the parent's lower left gives the position below the same origin that
  // CanvasPosition reads.
  rt.SetAnchor({0.0f, 0.0f});
  rt.anchoredPosition = {p.x, p.y};
}

void TuttorialPath::Initialize() {
  PathPoints.clear();
  for (Transform* child : transform().children()) {
    if (auto* rt = child->gameObject().GetComponent<RectTransform>()) PathPoints.emplace_back(rt);
  }
}

void TuttorialPath::MoveByPath(RectTransform& obj, std::function<void()> callback) {
  points_.clear();
  for (const auto& p : PathPoints) {
    if (RectTransform* rt = p.Get()) points_.push_back(CanvasPosition(*rt));
  }
  Ref<RectTransform> target(&obj);
  // A single point gives a straight move; if the element is already there, only its scale changes.
  if (points_.size() == 1) {
    Vector3 from = CanvasPosition(obj), to = points_[0];
    Tween::Value(0.0f, 1.0f, pathTime, [target, from, to](float k) {
      if (RectTransform* rt = target.Get()) SetCanvasPosition(*rt, Vector3::Lerp(from, to, k));
    }).SetTarget(&obj);
  } else if (points_.size() >= 2) {
    SplineControlPoints(points_.data(), points_.size(), CanvasPosition(obj), points_.back(), controls_);
    // The curve belongs to the path and the tween reads it on each update, so one path can serve
    // only one move at a time.
    spline_.SetPoints(controls_);
    Ref<TuttorialPath> self(this);
    Tween::Value(0.0f, 1.0f, pathTime, [target, self](float k) {
      RectTransform* rt = target.Get();
      TuttorialPath* path = self.Get();
      if (rt && path) SetCanvasPosition(*rt, path->spline_.Evaluate(k));
    }).SetTarget(&obj);
  }
  // The callback hangs on this tween because it is started in every case, even with no points, and
  // so the sequence still moves on.
  Tween::Scale(obj.transform(), Vector3{scaleFactor, scaleFactor, scaleFactor}, pathTime)
      .OnComplete([callback = std::move(callback)] {
        if (callback) callback();
      });
}

}  // namespace road
