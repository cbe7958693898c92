/*
 * Converts between world, viewport and screen coordinates for an orthographic camera, and keeps
 * the camera on the renderer's list while it is enabled. World and screen points are converted by
 * way of viewport coordinates, and pixel sizes are worked out from the current screen size on each
 * call, so nothing here goes stale when the window or rect changes. The static queries go through
 * the current world's renderer and answer null or 0 when there is no world or renderer.
 */
#include "platform/render/camera.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/render_device.h"
#include "platform/render/renderer2d.h"

namespace platform {

float Camera::aspect() const {
  // An override of 0 or less counts as unset. Otherwise 1920 by 1080 pixels gives about 1.78, and
  // a viewport without height gives 1 instead of dividing by zero.
  if (aspectOverride_ > 0.0f) return aspectOverride_;
  Rect p = pixelRect();
  return p.height > 0.0f ? p.width / p.height : 1.0f;
}

Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return {rect.x * w, rect.y * h, rect.width * w, rect.height * h};
}
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

float Camera::PixelsPerUnit() const {
  // The floor keeps the division finite for a zero or negative size. With size 5, a viewport 1080
  // pixels high gives 1080 / 10 = 108.
  float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
  return pixelRect().height / (2.0f * size);
}

Bounds Camera::ViewBounds() const {
  Vector2 c = transform().position();
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  float rot = transform().rotation() * Mathf::Deg2Rad;
  if (rot == 0.0f) return {c, {halfW, halfH}};
  // Absolute values keep the half extents positive at any angle; at 90 degrees {8, 5} becomes {5,
  // 8}.
  float cs = std::fabs(std::cos(rot)), sn = std::fabs(std::sin(rot));
  return {c, {halfW * cs + halfH * sn, halfW * sn + halfH * cs}};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector2 c = transform().position();
  Vector2 d = Vector2{world.x, world.y} - c;
  float rot = transform().rotation() * Mathf::Deg2Rad;
  if (rot != 0.0f) {
    // Turning by the negative angle brings the offset into the camera's own axes.
    // ViewportToWorldPoint turns by the positive angle, so the two must change together.
    float cs = std::cos(-rot), sn = std::sin(-rot);
    d = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
  }
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  return {0.5f + d.x / (2.0f * halfW), 0.5f + d.y / (2.0f * halfH), world.z - transform().position().z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 vp) const {
  float halfH = orthographicSize, halfW = orthographicSize * aspect();
  Vector2 d{(vp.x - 0.5f) * 2.0f * halfW, (vp.y - 0.5f) * 2.0f * halfH};
  float rot = transform().rotation() * Mathf::Deg2Rad;
  if (rot != 0.0f) {
    float cs = std::cos(rot), sn = std::sin(rot);
    d = {cs * d.x - sn * d.y, sn * d.x + cs * d.y};
  }
  Vector3 c = transform().position();
  return {c.x + d.x, c.y + d.y, c.z + vp.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  Rect p = pixelRect();
  return {p.width > 0 ? (s.x - p.x) / p.width : 0.0f, p.height > 0 ? (s.y - p.y) / p.height : 0.0f, s.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  Rect p = pixelRect();
  return {p.x + v.x * p.width, p.y + v.y * p.height, v.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

void Camera::OnEnable() { world().GetSubsystem<Renderer2D>().AddCamera(this); }
void Camera::OnDisable() {
  if (auto* r = world().FindSubsystem<Renderer2D>()) r->RemoveCamera(this);
}

Camera* Camera::main() {
  World* w = World::Current();
  if (!w) return nullptr;
  auto* r = w->FindSubsystem<Renderer2D>();
  return r ? r->MainCamera() : nullptr;
}

int Camera::allCamerasCount() {
  World* w = World::Current();
  auto* r = w ? w->FindSubsystem<Renderer2D>() : nullptr;
  return r ? static_cast<int>(r->cameras().size()) : 0;
}

}  // namespace platform
