// Dragging a character: its rigid body is pulled towards the finger (RoadCharacter::MagnetTowards),
// so it swings and bumps into things on the way. A driver's handler marks a character that may be
// dropped into a vehicle's seat.
#pragma once

#include "characters/drag_targets.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace characters {

class RoadCharacter;

class CharacterDragHandler : public platform::Component, public IDragTarget {
 public:
  bool isDragable = false;
  platform::Ref<RoadCharacter> character;
  bool DragIsInterrupted = false;
  platform::Vector2 StartPosition;

  bool IsDragable() const { return isDragable; }
  void SetIsDragable(bool on) { isDragable = on; }

  // Takes the character and switches its physics and collider on: a draggable character stands,
  // falls and collides as a body.
  void Start() override;

  void OnClickStarted(platform::Vector2 position) override;
  void OnDrag(platform::Vector2 position) override;
  // The character keeps its momentum and falls.
  void OnDrop(platform::Vector2 position, IDropTarget* dropTarget) override;
};

class DriverDragHandler : public CharacterDragHandler {};

}  // namespace characters
