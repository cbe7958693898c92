// An orthographic camera. Screen points are output pixels with the origin at the lower left and y
// up (z carries the distance in front of the camera, as given); viewport points are 0..1 over the
// camera's viewport rectangle.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/math/color.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"

namespace platform {

enum class CameraClearFlags : uint8_t { SolidColor, Nothing };

class Camera : public Component {
 public:
  // Half the height of the view in world units.
  float orthographicSize = 5.0f;
  Color backgroundColor = Color::FromHex(0x6FC3F0);
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  // The part of the screen this camera draws to, in 0..1 from the lower left.
  Rect rect{0.0f, 0.0f, 1.0f, 1.0f};
  // Layers (GameObject::layer) this camera draws; bit n is layer n.
  uint32_t cullingMask = 0xFFFFFFFFu;
  // Cameras draw in increasing depth; on a tie, in the order they were enabled.
  float depth = 0.0f;

  // Width over height of the viewport in pixels, unless an aspect was set.
  float aspect() const;
  void SetAspect(float aspect) { aspectOverride_ = aspect; }
  void ResetAspect() { aspectOverride_ = 0.0f; }

  // The viewport in screen pixels (lower-left origin).
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  // Screen pixels per world unit.
  float PixelsPerUnit() const;
  // The world-space rectangle the camera sees (its axis-aligned box when the camera is turned).
  Bounds ViewBounds() const;

  Vector3 WorldToScreenPoint(Vector3 world) const;
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;

  // The camera tagged "MainCamera" that is enabled, else the first enabled camera; null if none.
  static Camera* main();
  // Enabled cameras of the current world in draw order.
  static int allCamerasCount();

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class Renderer2D;
  float aspectOverride_ = 0.0f;
  uint64_t sequence_ = 0;
};

}  // namespace platform
