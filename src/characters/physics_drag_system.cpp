/*
 * Follows one pointer gesture at a time: Update turns the pointer into a world point, then handles
 * press, release and hold in that order against the target remembered from the press. Frames
 * without pointer activity or a main camera change nothing.
 */
#include "characters/physics_drag_system.h"

#include "platform/core/game_object.h"
#include "platform/input/input.h"
#include "platform/physics/collider2d.h"
#include "platform/physics/physics2d.h"
#include "platform/render/camera.h"

using namespace platform;

namespace characters {

namespace {
constexpr float kRayLength = 100.0f;

template <typename T>
T* InterfaceOnHit(Vector2 origin, uint32_t mask) {
  // An orthographic camera looks straight down z: the ray through a pointer is a point in 2D.
  RaycastHit2D hit = Physics2D::Raycast(origin, {0.0f, 0.0f}, kRayLength, mask);
  if (!hit.collider) return nullptr;
  // The interface is looked for on the collider's own object, so a collider on a child object does
  // not find a handler on its parent.
  return hit.collider->gameObject().GetComponent<T>();
}
}  // namespace

IDragTarget* PhysicsDragSystem::DragTargetAt(Vector2 world) {
  return InterfaceOnHit<IDragTarget>(world, InteractibleLayer);
}

IDropTarget* PhysicsDragSystem::DropTargetAt(Vector2 world) { return InterfaceOnHit<IDropTarget>(world, DropLayer); }

void PhysicsDragSystem::ClickStarted() {
  // A press on empty ground stores none, which makes the drag and release that follow do nothing.
  currentDragTarget = DragTargetAt(pointerWorldPosition);
  if (IDragTarget* t = currentDragTarget.Get()) t->OnClickStarted(pointerWorldPosition);
}

void PhysicsDragSystem::Drag() {
  if (IDragTarget* t = currentDragTarget.Get()) t->OnDrag(pointerWorldPosition);
}

void PhysicsDragSystem::Drop(IDropTarget* dropTarget) {
  IDragTarget* t = currentDragTarget.Get();
  if (!t) return;
  // The drop target hears of the drop before the dragged object does.
  if (dropTarget) dropTarget->DropCallBack(t);
  // The drop may have destroyed the dragged object.
  if (IDragTarget* still = currentDragTarget.Get()) still->OnDrop(pointerWorldPosition, dropTarget);
}

void PhysicsDragSystem::Update() {
  Input& input = Input::Current();
  bool down = input.GetPointerDown(), held = input.GetPointer(), up = input.GetPointerUp();
  if (!down && !held && !up) return;
  Camera* cam = Camera::main();
  if (!cam) return;
  pointerPosition = input.pointerPosition();
  Vector3 w = cam->ScreenToWorldPoint({pointerPosition.x, pointerPosition.y, 0.0f});
  pointerWorldPosition = {w.x, w.y};
  if (down) ClickStarted();
  if (!currentDragTarget) return;
  if (up) Drop(DropTargetAt(pointerWorldPosition));
  // The target is tested again because a drop just above may have destroyed it.
  if (held && currentDragTarget) Drag();
}

}  // namespace characters
