// Layout groups place the active children of their element (rows, columns, grids), with padding,
// spacing and an alignment of the whole block inside the padded rectangle. The canvas runs them
// during its layout, top down, so a group's children are placed before their own children are.
// A child's size is its own sizeDelta unless the group controls that axis.
#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/math/rect.h"

namespace platform {

class RectTransform;

enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
// Horizontal and vertical fractions of an alignment: x 0 left .. 1 right, y 0 bottom .. 1 top.
Vector2 AlignmentFractions(TextAnchor a);

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
 public:
  RectOffset padding;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  // Grows or shrinks the element itself to hold its children: along the row for a horizontal
  // group, down the column for a vertical one, both ways for a grid (a scroll view's content).
  bool fitToContent = false;

  // Called by the canvas: before the element's own layout (to fit its size), and after it (to
  // place the children).
  virtual void FitSize(RectTransform& self) {}
  virtual void Arrange(RectTransform& self) = 0;

 protected:
  // The active children with a RectTransform, in sibling order (kept between frames).
  std::vector<RectTransform*>& Children(RectTransform& self);
  // Places a child's rectangle (x, y of its lower-left corner in the parent's rectangle, from the
  // parent's lower-left corner) with the given size.
  static void Place(RectTransform& child, const Rect& parentRect, float x, float y, float w, float h);

 private:
  std::vector<RectTransform*> children_;
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing = 0.0f;
  // A controlled axis takes its size from the group: across the row the children fill the padded
  // rectangle; along it they share it equally when force-expand is on.
  bool childControlWidth = false;
  bool childControlHeight = false;
  bool childForceExpandWidth = false;
  bool childForceExpandHeight = false;
  bool reverseArrangement = false;

  void FitSize(RectTransform& self) override;
  void Arrange(RectTransform& self) override;

 protected:
  explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

 private:
  bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
 public:
  VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint : uint8_t { Flexible, FixedColumnCount, FixedRowCount };
  enum class Axis : uint8_t { Horizontal, Vertical };

  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;
  Axis startAxis = Axis::Horizontal;  // fill rows first (Horizontal) or columns first

  void FitSize(RectTransform& self) override;
  void Arrange(RectTransform& self) override;

  // Columns and rows for n children in an element of this inner width/height.
  void GridShape(int n, float innerWidth, float innerHeight, int& columns, int& rows) const;
};

}  // namespace platform
