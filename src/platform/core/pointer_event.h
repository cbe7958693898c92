// What a pointer handler is told: one pointer (mouse or finger) over a UI element or collider.
#pragma once

#include <climits>
#include <cstdint>

#include "platform/math/vector.h"

namespace platform {

// The smallest 32-bit integer: no pointer.
inline constexpr int32_t kNoPointer = INT32_MIN;

class GameObject;

struct PointerEventData {
  int32_t pointerId = kNoPointer;
  Vector2 position;                    // screen pixels, origin at the lower left, y up
  Vector2 delta;                       // screen movement since the last event
  Vector2 pressPosition;               // where the pointer went down
  Vector2 worldPosition;               // under the camera that routed the event
  GameObject* pointerPress = nullptr;  // the object that took the down event
  GameObject* pointerDrag = nullptr;   // the object being dragged
  int clickCount = 0;
  bool dragging = false;
  bool used = false;
};

}  // namespace platform
