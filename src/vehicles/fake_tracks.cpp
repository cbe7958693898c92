#include "vehicles/fake_tracks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/math/mathf.h"
#include "platform/physics/rigidbody2d.h"

using namespace platform;

namespace vehicles {

namespace {
constexpr float kPi = 3.14159265f;
constexpr float kRadToDeg = 57.29578f;
}  // namespace

float FakeTracks::Length() const { return 2.0f * std::max(x1 - x0, 0.0f) + 2.0f * kPi * radius; }

Vector2 FakeTracks::PointAt(float s, float* degrees) const {
  const float a = std::max(x1 - x0, 0.0f);
  const float arc = kPi * radius;
  s = Mathf::Repeat(s, std::max(Length(), 1e-4f));
  float deg = 0.0f;
  Vector2 p;
  if (s < a) {  // the top, forwards
    p = {x0 + s, y + radius};
    deg = 0.0f;
  } else if (s < a + arc) {      // round the front, downwards
    float t = (s - a) / radius;  // radians from the top
    p = {x1 + radius * std::sin(t), y + radius * std::cos(t)};
    deg = -t * kRadToDeg;
  } else if (s < 2.0f * a + arc) {  // the bottom, backwards
    p = {x1 - (s - a - arc), y - radius};
    deg = 180.0f;
  } else {  // round the back, upwards
    float t = (s - 2.0f * a - arc) / radius;
    p = {x0 - radius * std::sin(t), y - radius * std::cos(t)};
    deg = 180.0f - t * kRadToDeg;
  }
  if (degrees) *degrees = deg;
  return p;
}

void FakeTracks::Scroll(float distance) {
  // Wrapped both ways: a machine backing up moves the belt back round as well.
  offset = Mathf::Repeat(offset + distance, std::max(Length(), 1e-4f));
  Place();
}

void FakeTracks::Place() {
  if (anchors.empty()) return;
  const float step = Length() / static_cast<float>(anchors.size());
  for (size_t i = 0; i < anchors.size(); ++i) {
    GameObject* shoe = anchors[i].Get();
    if (!shoe) continue;
    float deg = 0.0f;
    Vector2 p = PointAt(offset + step * static_cast<float>(i), &deg);
    shoe->transform().SetLocalPosition({p.x, p.y, 0.0f});
    shoe->transform().SetLocalRotation(deg);
  }
}

void FakeTracks::FixedUpdate() {
  Rigidbody2D* rb = Body.Get();
  if (!rb) return;
  float along = rb->GetVector(rb->velocity()).x;  // the speed along the machine's own x
  float dt = world().time().fixedDeltaTime;
  Scroll(along * (dt > 0.0f ? dt : 0.02f));
}

}  // namespace vehicles
