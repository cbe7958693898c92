/*
 * Finds the world objects under a screen point. CameraAt picks the camera, which turns the point
 * into a world position, and Raycast asks the physics for the colliders there, adding one hit per
 * collider to out without clearing it. The sprite's layer and order are copied into each hit for
 * sorting; no sorting is done here.
 */
#include "platform/input/world_pointer_raycaster.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"
#include "platform/render/renderer2d.h"
#include "platform/render/sprite_renderer.h"

namespace platform {

Camera* WorldPointerRaycaster::CameraAt(Vector2 screenPosition) const {
  if (auto* renderer = world_.FindSubsystem<Renderer2D>()) {
    const auto& cams = renderer->cameras();
    // Walks from the last camera to the first, so a later one wins where viewports overlap. The
    // test comes before the decrement, which keeps the unsigned index from wrapping on an empty
    // list.
    for (size_t i = cams.size(); i-- > 0;) {
      if (cams[i]->isActiveAndEnabled() && cams[i]->pixelRect().Contains(screenPosition)) {
        return cams[i];
      }
    }
    return nullptr;
  }
  return Camera::main();
}

bool WorldPointerRaycaster::ScreenToWorld(Vector2 screenPosition, Vector2& world) const {
  Camera* cam = CameraAt(screenPosition);
  if (!cam) return false;
  world = cam->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
  return true;
}

void WorldPointerRaycaster::Raycast(Vector2 screenPosition, std::vector<PointerHit>& out) {
  // Asking Physics2D::Current() would create the physics in the middle of the input phase; a
  // world without physics simply has no colliders to hit.
  if (!world_.FindSubsystem<Physics2D>()) return;
  Camera* cam = CameraAt(screenPosition);
  if (!cam) return;
  Vector2 p = cam->ScreenToWorldPoint({screenPosition.x, screenPosition.y, 0.0f});
  // A layer needs its bit in both masks: 0b0110 and 0b0011 leave only 0b0010.
  uint32_t mask = layerMask & cam->cullingMask;
  int n = Physics2D::OverlapPointAll(p, mask, found_, kMaxColliders);
  for (int i = 0; i < n; ++i) {
    GameObject& go = found_[i]->gameObject();
    PointerHit hit;
    hit.gameObject = &go;
    hit.kind = PointerHit::World;
    hit.worldPosition = p;
    // The object's own sprite takes precedence over a child's; with neither, the hit keeps its
    // default group and order.
    if (auto* sr = go.GetComponent<SpriteRenderer>()) {
      hit.group = sr->sortingLayer;
      hit.order = sr->sortingOrder;
    } else if (auto* child = go.GetComponentInChildren<SpriteRenderer>()) {
      hit.group = child->sortingLayer;
      hit.order = child->sortingOrder;
    }
    out.push_back(hit);
  }
}

}  // namespace platform
