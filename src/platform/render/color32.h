// Colours as the renderer stores them: four bytes in memory order R, G, B, A.
#pragma once

#include <cstdint>

#include "platform/math/color.h"

namespace platform {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;

  constexpr Color32() = default;
  constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_ = 255) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr Color32(Color c) : r(c.R8()), g(c.G8()), b(c.B8()), a(c.A8()) {}  // NOLINT: lossless enough
  constexpr Color ToColor() const { return Color::FromBytes(r, g, b, a); }
  constexpr bool operator==(const Color32&) const = default;
};
static_assert(sizeof(Color32) == 4);

// An integer rectangle in pixels: x to the right, y down from the top row (image order).
struct RectInt {
  int x = 0, y = 0, width = 0, height = 0;
  constexpr int xMax() const { return x + width; }
  constexpr int yMax() const { return y + height; }
  constexpr bool empty() const { return width <= 0 || height <= 0; }
  constexpr bool operator==(const RectInt&) const = default;
};

}  // namespace platform
