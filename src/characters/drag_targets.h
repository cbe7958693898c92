// What can be dragged by a finger and what can take a drop. Draggable objects stand on physics
// layer 9 and drop targets on layer 10, so the two searches never see each other's colliders.
#pragma once

#include <cstdint>

#include "platform/math/vector.h"

namespace characters {

class IDropTarget;

// Positions are the finger's world positions.
class IDragTarget {
 public:
  virtual ~IDragTarget() = default;
  virtual void OnClickStarted(platform::Vector2 position) = 0;
  virtual void OnDrag(platform::Vector2 position) = 0;
  // dropTarget: the target under the finger at release, or none.
  virtual void OnDrop(platform::Vector2 position, IDropTarget* dropTarget) = 0;
};

class IDropTarget {
 public:
  virtual ~IDropTarget() = default;
  virtual void DropCallBack(IDragTarget* dragTarget) = 0;
};

inline constexpr int kDraggableLayer = 9;
inline constexpr int kDropTargetLayer = 10;

}  // namespace characters
