/*
 * Turns a shape spline into cubic pieces and moves the object along them in a routine that
 * advances once per fixed step. Both start methods end the old routine, split the start position
 * into a piece and a fraction, and launch Run, which writes position and scale through Place.
 * SetPath has to come first: with an empty path the starts return before they switch the object
 * on. Stopping shrinks the object to zero and deactivates it, and the next Place gives it a size
 * again.
 */
#include "characters/curve_follower.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/math/spline.h"
#include "platform/render/sprite_shape.h"
#include "platform/tween/tween.h"

using namespace platform;

namespace characters {

// The call wants both tangents between the points, while the struct holds point, tangent, point,
// tangent.
Vector3 PathElement::Evaluate(float t) const { return Spline::HermiteBezier(firstP, firstTan, secondTan, secondP, t); }

void CurveFollower::SetPath(const ShapeSpline& spline) {
  path.clear();
  int n = spline.GetPointCount();
  for (int i = 0; i + 1 < n; ++i) {
    const SplinePoint& a = spline.GetPoint(i);
    const SplinePoint& b = spline.GetPoint(i + 1);
    path.push_back({Vector3{a.position.x, a.position.y, 0.0f}, Vector3{a.rightTangent.x, a.rightTangent.y, 0.0f},
                    Vector3{b.position.x, b.position.y, 0.0f}, Vector3{b.leftTangent.x, b.leftTangent.y, 0.0f}});
  }
}

// With the default scaleModifier of 2 this gives 0.5 at t = 0, 1.5 at t = 0.5 and 0.5 again at t =
// 1.
float CurveFollower::ScaleAt(float t) const { return (std::sin(Mathf::PI * t) * scaleModifier + 1.0f) * 0.5f; }

void CurveFollower::Place(int element, float t) {
  element_ = element;
  t_ = t;
  const PathElement& e = path[static_cast<size_t>(element)];
  transform().SetLocalPosition(e.Evaluate(t));
  float s = ScaleAt(t);
  transform().SetLocalScale({s, s, s});
}

void CurveFollower::StartPathMovement(float startPosition) {
  if (path.empty()) return;
  gameObject().SetActive(true);
  Tween::Kill(&gameObject());
  StopRoutine(running_);
  int count = static_cast<int>(path.size());
  int element = 0;
  float offset = 0.0f;
  if (startPosition > 0.0f) {
    element = static_cast<int>(std::floor(startPosition));
    offset = startPosition - static_cast<float>(element);
    // With 4 pieces, 2.25 means piece 2 at 0.25; 5.0 is clamped to the end of piece 3, from where
    // a forward run wraps to piece 0.
    if (element >= count) {
      element = count - 1;
      offset = 1.0f;
    }
  }
  running_ = StartRoutine(Run(element, offset, true));
}

void CurveFollower::StartReverseMovement(float startPosition) {
  if (path.empty()) return;
  gameObject().SetActive(true);
  Tween::Kill(&gameObject());
  StopRoutine(running_);
  int count = static_cast<int>(path.size());
  // Zero or less means the far end of the path here, so the default call runs the whole path
  // backwards.
  int element = count - 1;
  float offset = 1.0f;
  if (startPosition > 0.0f) {
    element = static_cast<int>(std::floor(startPosition));
    offset = startPosition - static_cast<float>(element);
    if (element >= count) {
      element = count - 1;
      offset = 1.0f;
    }
  }
  running_ = StartRoutine(Run(element, offset, false));
}

Routine CurveFollower::Run(int element, float offset, bool forward) {
  const int count = static_cast<int>(path.size());
  float t = offset;
  for (;;) {
    if (element >= static_cast<int>(path.size())) co_return;  // the path was replaced
    Place(element, t);
    while (forward ? t < 1.0f : t > 0.0f) {
      co_await Wait::FixedStep();
      // Speed counts pieces, not distance: at 0.5 a long piece and a short one both take two
      // seconds.
      float step = world().time().fixedDeltaTime * speedModifier;
      t += forward ? step : -step;
      Place(element, t);
    }
    // The piece is done: the next one (wrapping round) from its start.
    if (forward) {
      element = element + 1 < count ? element + 1 : 0;
      t = 0.0f;
    } else {
      element = element > 0 ? element - 1 : count - 1;
      t = 1.0f;
    }
  }
}

void CurveFollower::StopPathMovement() {
  transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  FadeCallback();
}

void CurveFollower::FadeCallback() {
  StopRoutine(running_);
  running_ = 0;
  StopAllRoutines();
  gameObject().SetActive(false);
}

}  // namespace characters
