// Turns the primary pointer into three calls on the draggable object the finger first touched:
// the press, the drag (every frame while held) and the drop, with the drop target found under
// the finger at release. One per scene that has dragging.
#pragma once

#include <cstdint>

#include "characters/drag_targets.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/math/vector.h"

namespace characters {

class PhysicsDragSystem : public platform::Component {
 public:
  static constexpr uint32_t InteractibleLayer = 512;  // layer 9
  static constexpr uint32_t DropLayer = 1024;         // layer 10

  platform::Vector2 pointerPosition;       // screen pixels
  platform::Vector2 pointerWorldPosition;  // world units
  // Weak: drop targets and dragged items are often destroyed on a drop.
  platform::Ref<IDragTarget> currentDragTarget;

  void ClickStarted();
  void Drag();
  void Drop(IDropTarget* dropTarget);

  void Update() override;

  // The draggable thing and the drop target under a world point (null when there is none).
  static IDragTarget* DragTargetAt(platform::Vector2 world);
  static IDropTarget* DropTargetAt(platform::Vector2 world);
};

}  // namespace characters
