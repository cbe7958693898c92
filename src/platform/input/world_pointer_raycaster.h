// World colliders under a pointer: the point under the topmost camera whose viewport holds the
// pointer, asked of the physics (every collider containing it, triggers included). Hits are
// ordered by the sprite on the collider's object (sorting layer, then order), else as physics
// lists them.
#pragma once

#include <cstdint>

#include "platform/core/world.h"
#include "platform/input/event_system.h"

namespace platform {

class Camera;
class Collider2D;

class WorldPointerRaycaster : public PointerRaycaster {
 public:
  explicit WorldPointerRaycaster(World& world) : world_(world) {}

  // Layers whose colliders take pointers (bit n = layer n); the camera's culling mask applies too.
  uint32_t layerMask = 0xFFFFFFFFu;

  void Raycast(Vector2 screenPosition, std::vector<PointerHit>& out) override;
  bool ScreenToWorld(Vector2 screenPosition, Vector2& world) const override;
  // The camera that sees this screen point, or null.
  Camera* CameraAt(Vector2 screenPosition) const;

 private:
  static constexpr int kMaxColliders = 32;
  World& world_;
  Collider2D* found_[kMaxColliders] = {};
};

}  // namespace platform
