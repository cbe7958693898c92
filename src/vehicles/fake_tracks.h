// Painted tracks: the shoes of a tracked machine's belt go round it as the machine drives. The
// belt runs along a straight from x0 to x1 at y (the body's local frame) and round two ends of
// radius `radius`; each physics step the shoes move on by the body's speed along its own x (the
// top forwards, the bottom backwards, as a real belt against its machine). The offset wraps both
// ways, driving forwards or backwards.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace platform {
class Rigidbody2D;
}

namespace vehicles {

class FakeTracks : public platform::Component {
 public:
  float x0 = -1.0f, x1 = 1.0f, y = 0.0f, radius = 0.5f;
  // The body whose speed drives the belt.
  platform::Ref<platform::Rigidbody2D> Body;
  // The shoes, spaced evenly round the belt.
  std::vector<platform::Ref<platform::GameObject>> anchors;
  // How far the belt has moved, in 0 .. Length().
  float offset = 0.0f;

  float Length() const;
  // The point of the belt at distance s from the top of its rear end, going clockwise, and the
  // direction of travel there in degrees.
  platform::Vector2 PointAt(float s, float* degrees = nullptr) const;
  // Moves the belt by distance (negative: backwards) and places the shoes.
  void Scroll(float distance);
  void Place();
  void FixedUpdate() override;
};

}  // namespace vehicles
