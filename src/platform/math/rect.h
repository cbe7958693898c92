// Axis-aligned rectangles and bounds.
#pragma once

#include <algorithm>

#include "platform/math/vector.h"

namespace platform {

// A rectangle by its lower-left corner and size (y up).
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w, float h) : x(x_), y(y_), width(w), height(h) {}
  // The corners are not sorted: an mx below mn gives a negative size, and Contains is then false
  // for any point.
  static constexpr Rect MinMax(Vector2 mn, Vector2 mx) { return {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y}; }

  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 min() const { return {x, y}; }
  constexpr Vector2 max() const { return {x + width, y + height}; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }
  // Edges count as inside, on the far sides too, so a point on the border between two adjoining
  // rectangles is in both.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // Strict, unlike Contains: rectangles that merely share an edge do not overlap.
  constexpr bool Overlaps(const Rect& o) const { return o.xMax() > x && o.x < xMax() && o.yMax() > y && o.y < yMax(); }
  constexpr bool operator==(const Rect&) const = default;
};

// Bounds by centre and extents, as colliders and renderers report them.
struct Bounds {
  Vector2 center;
  // Half the size on each axis, measured from the centre.
  Vector2 extents;

  constexpr Vector2 min() const { return center - extents; }
  constexpr Vector2 max() const { return center + extents; }
  constexpr Vector2 size() const { return extents * 2.0f; }
  constexpr bool Contains(Vector2 p) const {
    return p.x >= center.x - extents.x && p.x <= center.x + extents.x && p.y >= center.y - extents.y &&
           p.y <= center.y + extents.y;
  }
  // Touching counts here, which differs from Rect::Overlaps.
  constexpr bool Intersects(const Bounds& o) const {
    return min().x <= o.max().x && max().x >= o.min().x && min().y <= o.max().y && max().y >= o.min().y;
  }
  void Encapsulate(Vector2 p) {
    // Both corners are worked out before either field changes, because min() and max() read both.
    // With centre (0, 0) and extents (1, 1), adding (3, 0) gives corners (-1, -1) and (3, 1),
    // hence centre (1, 0) and extents (2, 1). A default Bounds already holds the origin, so the
    // first point should seed it.
    Vector2 mn{std::min(min().x, p.x), std::min(min().y, p.y)};
    Vector2 mx{std::max(max().x, p.x), std::max(max().y, p.y)};
    center = (mn + mx) * 0.5f;
    extents = (mx - mn) * 0.5f;
  }
  static constexpr Bounds FromMinMax(Vector2 mn, Vector2 mx) { return {(mn + mx) * 0.5f, (mx - mn) * 0.5f}; }
};

}  // namespace platform
