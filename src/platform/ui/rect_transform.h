// A UI element's rectangle, laid out in its parent's rectangle.
//
// The anchors (anchorMin, anchorMax, fractions of the parent's rectangle) mark a reference area in
// the parent. The element's size is that area's size plus sizeDelta; its pivot (a fraction of its
// own rectangle) stands at the point of the area given by the pivot, moved by anchoredPosition.
// With both anchors at one point the size is just sizeDelta; with anchors (0, 0) and (1, 1) and a
// zero sizeDelta the element fills its parent.
//
// The canvas lays its elements out once per frame before it draws (and before pointers are
// routed), writing each element's local position into its Transform; the Transform's local
// scale and rotation apply about the pivot. Sibling order is the Transform's child order: later
// siblings draw on top.
#pragma once

#include "platform/core/component.h"
#include "platform/math/rect.h"
#include "platform/math/vector.h"

namespace platform {

class Canvas;

class RectTransform : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 anchoredPosition;
  Vector2 sizeDelta{100.0f, 100.0f};

  // Convenience setters for the common shapes.
  void SetAnchors(Vector2 min, Vector2 max) {
    anchorMin = min;
    anchorMax = max;
  }
  void SetAnchor(Vector2 both) { anchorMin = anchorMax = both; }
  // Fills the parent, inset by the given margins (left, bottom, right, top) in canvas units.
  void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);
  // The size the rectangle would have in a parent of the given size.
  void SetSizeWithCurrentAnchors(bool horizontal, float size);

  // The rectangle in its own local space (the pivot at the origin), as of the last layout.
  const Rect& rect() const { return rect_; }
  // The parent's rectangle used by the last layout (in the parent's local space).
  const Rect& parentRect() const { return parentRect_; }
  // The pivot's position in the parent's local space for a parent rectangle.
  Vector2 LocalPivotPosition(const Rect& parent) const;
  // The own rectangle for a parent rectangle (in own local space).
  Rect RectIn(const Rect& parent) const;

  // Corners in the canvas's draw space (screen pixels for an overlay canvas, world units
  // otherwise): lower left, lower right, upper right, upper left.
  void GetWorldCorners(Vector2 out[4]) const;
  // The rectangle in the root canvas's own units, lower-left origin at the canvas's lower left.
  Rect RectInCanvas() const;
  // Whether a point of the canvas's draw space lies inside.
  bool ContainsDrawPoint(Vector2 p) const;
  Vector2 DrawToLocal(Vector2 p) const;

  // The canvas this element belongs to (the nearest one above it, itself included).
  Canvas* canvas() const;

  // --- set by the canvas during layout ----------------------------------------------------------
  void ApplyLayout(const Rect& parent);
  void SetRootRect(const Rect& r) {
    rect_ = r;
    parentRect_ = r;
  }
  float groupAlpha = 1.0f;  // product of the canvas groups above, for drawing
  bool groupBlocksRaycasts = true;
  bool groupInteractable = true;

 private:
  Rect rect_{-50, -50, 100, 100};
  Rect parentRect_;
};

// Creates a UI element (a game object with a RectTransform) under parent.
RectTransform* CreateUIElement(const char* name, Transform* parent);

}  // namespace platform
