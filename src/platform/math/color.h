// RGBA colour with float channels in 0..1.
#pragma once

#include <cstdint>

#include "platform/math/mathf.h"

namespace platform {

// Holds a colour as four floats and turns it to and from bytes. Arithmetic works channel by
// channel, alpha included, and does not hold results to 0..1: a sum or product may pass 1 and
// keeps that value until R8 to A8 clamp it on the way to a byte.
struct Color {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
  // 0xRRGGBB or 0xRRGGBBAA given as bytes.
  static constexpr Color FromHex(uint32_t rgb, float alpha = 1.0f) {
    return {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
  }
  static constexpr Color FromBytes(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
  }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator+(Color o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
  constexpr bool operator==(const Color&) const = default;

  // Only t is clamped, not the channels. Alpha blends like the rest, so clear to white at 0.5
  // gives 0.5 in all four.
  static constexpr Color Lerp(Color x, Color y, float t) {
    t = Mathf::Clamp01(t);
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
  }
  constexpr uint8_t R8() const { return ToByte(r); }
  constexpr uint8_t G8() const { return ToByte(g); }
  constexpr uint8_t B8() const { return ToByte(b); }
  constexpr uint8_t A8() const { return ToByte(a); }

 private:
  // Adding 0.5 rounds to nearest instead of truncating: 0.5 becomes 127.5 + 0.5 = 128, and 1.0
  // becomes 255.5, cut to 255. The clamp must come first, as converting a float outside the byte's
  // range is undefined.
  static constexpr uint8_t ToByte(float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); }
};

}  // namespace platform
