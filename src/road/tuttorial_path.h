// One stroke of the tutorial hand: the path object's children are its points (UI elements). The
// hand moves from where it is through the points to the last one in pathTime seconds, growing or
// shrinking to scaleFactor on the way.
//
// Points and the hand are placed in canvas units from the canvas's lower left: each point is
// anchored at its parent's lower left, and the path objects (and their container) fill the canvas.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/spline.h"
#include "platform/math/vector.h"

namespace platform {
class RectTransform;
}

namespace road {

// [first, first, points[0 .. n-2], final, final]: n + 3 control points for a spline move that
// runs from first through every point but the last to final (the doubled ends are control points
// only). With no points it is [first, first, final, final].
void SplineControlPoints(const platform::Vector3* points, size_t n, platform::Vector3 first, platform::Vector3 final,
                         std::vector<platform::Vector3>& out);

// A point's place: its anchored position (canvas units from the canvas's lower left).
platform::Vector3 CanvasPosition(const platform::RectTransform& rt);
void SetCanvasPosition(platform::RectTransform& rt, platform::Vector3 p);

class TuttorialPath : public platform::Component {
 public:
  float scaleFactor = 1.0f;  // the hand's scale at the end of this path
  float pathTime = 0.5f;
  std::vector<platform::Ref<platform::RectTransform>> PathPoints;

  // Refills PathPoints from the object's children, in order.
  void Initialize();
  void Awake() override { Initialize(); }

  // Moves obj along this path; callback runs when the move (its scale tween) ends.
  void MoveByPath(platform::RectTransform& obj, std::function<void()> callback);

 private:
  std::vector<platform::Vector3> points_, controls_;
  platform::CatmullRomPath spline_;
};

}  // namespace road
