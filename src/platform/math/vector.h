// Small value types for 2D and 3D vectors.
#pragma once

#include <cmath>

namespace platform {

// Provides plain 2D and 3D vectors that are passed by value and convert into each other
// implicitly. Going to 3D sets z to 0 and going to 2D drops it, so in mixed arithmetic the left
// operand decides the result: a Vector2 plus a Vector3 loses z, while the reverse keeps it.
// Lengths rest on Magnitude, which Normalized, Distance and MoveTowards use, and the cut-off for
// very short vectors lies in Normalized alone.
struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static constexpr Vector2 zero() { return {0.0f, 0.0f}; }
  static constexpr Vector2 one() { return {1.0f, 1.0f}; }
  static constexpr Vector2 up() { return {0.0f, 1.0f}; }
  static constexpr Vector2 down() { return {0.0f, -1.0f}; }
  static constexpr Vector2 left() { return {-1.0f, 0.0f}; }
  static constexpr Vector2 right() { return {1.0f, 0.0f}; }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // There is no check for zero: dividing by it gives infinities or NaN.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vector2& operator+=(Vector2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vector2& operator-=(Vector2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vector2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr Vector2& operator/=(float s) {
    x /= s;
    y /= s;
    return *this;
  }
  // Compares the components exactly, so results of different calculations may differ by rounding;
  // test a small distance where that matters.
  constexpr bool operator==(const Vector2&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y); }
  // Saves the square root when lengths are only compared; the other side must then be squared too,
  // so a reach of 3 is tested against 9.
  constexpr float SqrMagnitude() const { return x * x + y * y; }
  // A zero vector normalises to zero.
  Vector2 Normalized() const {
    float m = Magnitude();
    // The limit also turns vectors shorter than 0.00001 into zero, so a result is either about
    // unit length or exactly zero, and callers need to allow for the zero.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }

  static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  // The z part of the 3D cross product: positive when b lies counter-clockwise of a, as right to
  // up gives 1, and zero when they are parallel.
  static constexpr float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  // Clamps t to 0..1.
  static constexpr Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Here t may leave 0..1, which an overshooting ease needs: from 0 to 10, t = 1.1 gives 11, where
  // Lerp would stop at 10.
  static constexpr Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  // Lands exactly on the target when it is within reach.
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float maxDelta) {
    Vector2 d = target - current;
    float dist = d.Magnitude();
    // The zero test matters when maxDelta is negative: the first test then fails even at the
    // target, and d / dist would be 0 / 0. Away from the target, a negative maxDelta moves further
    // off.
    if (dist <= maxDelta || dist == 0.0f) return target;
    return current + d / dist * maxDelta;
  }
  // Perpendicular, turned a quarter counter-clockwise.
  constexpr Vector2 Perpendicular() const { return {-y, x}; }
  // Signed angle from a to b in degrees, counter-clockwise positive.
  static float SignedAngle(Vector2 a, Vector2 b) { return std::atan2(Cross(a, b), Dot(a, b)) * 57.29577951308232f; }
  // Drops the turning direction, leaving 0..180. Neither vector needs unit length, since atan2
  // depends only on the ratio and signs of cross and dot.
  static float Angle(Vector2 a, Vector2 b) { return std::fabs(SignedAngle(a, b)); }
};

constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

struct Vector3 {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0.0f) : x(x_), y(y_), z(z_) {}
  // Lets 2D points go straight into 3D calls such as Distance, where they count as lying at z = 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0.0f) {}  // NOLINT: implicit like a 2D point

  static constexpr Vector3 zero() { return {0.0f, 0.0f, 0.0f}; }
  static constexpr Vector3 one() { return {1.0f, 1.0f, 1.0f}; }
  static constexpr Vector3 up() { return {0.0f, 1.0f, 0.0f}; }
  static constexpr Vector3 right() { return {1.0f, 0.0f, 0.0f}; }

  constexpr Vector2 xy() const { return {x, y}; }
  // The conversion is silent, so passing two Vector3 values to Vector2::Distance measures them
  // without their depth.
  constexpr operator Vector2() const { return {x, y}; }  // NOLINT: drops z, as 2D code expects

  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  constexpr Vector3& operator+=(Vector3 o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  constexpr Vector3& operator-=(Vector3 o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  constexpr Vector3& operator*=(float s) {
    x *= s;
    y *= s;
    z *= s;
    return *this;
  }
  constexpr bool operator==(const Vector3&) const = default;

  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
  Vector3 Normalized() const {
    float m = Magnitude();
    // Uses the same short-length limit as Vector2, but z counts towards the length: (0, 0, 2)
    // becomes (0, 0, 1), although its 2D part is zero.
    return m > 1e-5f ? Vector3{x / m, y / m, z / m} : Vector3{};
  }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static constexpr Vector3 Lerp(Vector3 a, Vector3 b, float t) {
    // Keeps the result between a and b; Vector3 has no unclamped form.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
    Vector3 d = target - current;
    float dist = d.Magnitude();
    if (dist <= maxDelta || dist == 0.0f) return target;
    // d / dist is the unit direction. From the origin to (3, 4, 0) with maxDelta 2, dist is 5 and
    // the result is (1.2, 1.6, 0).
    return current + d / dist * maxDelta;
  }
};

// Without this overload a scalar on the left would still compile, through the conversion to
// Vector2, and the product would lose z.
constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace platform
