/*
 * Keeps a trigger box the size of the camera's view, less a padding, and ends the drag of a
 * character that leaves it, so a finger cannot pull one off the screen.
 */
#include "characters/drag_zone.h"

#include "characters/character_drag_handler.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/rigidbody2d.h"
#include "platform/render/camera.h"

using namespace platform;

namespace characters {

void DragZone::Awake() {
  if (!dragZone) {
    dragZone = GetComponent<BoxCollider2D>();
    if (!dragZone) dragZone = gameObject().AddComponent<BoxCollider2D>();
  }
  if (BoxCollider2D* box = dragZone.Get()) box->SetIsTrigger(true);
}

void DragZone::FitToView() {
  Camera* c = cam.Get();
  if (!c) c = Camera::main();
  BoxCollider2D* box = dragZone.Get();
  if (!c || !box) return;
  // orthographicSize is half the view's height, hence the doubling: 4.2 with no padding gives 8.4.
  float h = 2.0f * c->orthographicSize * (1.0f - padding);
  float w = 2.0f * c->orthographicSize * c->aspect() * (1.0f - padding);
  Vector2 size{w, h};
  // Runs each frame, so the collider is resized only on a real change.
  if (Vector2::Distance(size, box->size()) > 1e-4f) box->SetSize(size);
}

void DragZone::Update() { FitToView(); }

void DragZone::OnTriggerExit2D(Collider2D* other) {
  if (!other) return;
  auto* handler = other->gameObject().GetComponent<CharacterDragHandler>();
  Rigidbody2D* body = other->attachedRigidbody();
  if (!body) body = other->gameObject().GetComponent<Rigidbody2D>();
  if (!handler || !handler->isDragable || !body) return;
  handler->DragIsInterrupted = true;
  Vector2 v = body->velocity();
  // Turns the body back at a third of its speed: (6, 2) becomes (-2, 0).
  body->SetVelocity({-v.x / 3.0f, 0.0f});
}

}  // namespace characters
