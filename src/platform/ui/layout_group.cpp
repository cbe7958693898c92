/*
 * Places sibling rectangles in rows, columns or grids in two passes. FitSize writes the group's
 * own sizeDelta from what its children need; Arrange then reads the laid-out rect() and passes
 * each child's corner and size to Place. Both passes refill the same child buffer first. Column
 * and grid offsets are counted down from the top edge and flipped to a lower-left corner just
 * before Place. The result shows once the child's own layout is applied.
 */
#include "platform/ui/layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"

namespace platform {

Vector2 AlignmentFractions(TextAnchor a) {
  // Relies on the enum running row by row from the upper left, three to a row: MiddleRight is 5,
  // giving x = 2 * 0.5 = 1 and y = 1 - 1 * 0.5 = 0.5.
  int i = static_cast<int>(a);
  float x = static_cast<float>(i % 3) * 0.5f;
  float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
  return {x, y};
}

std::vector<RectTransform*>& LayoutGroup::Children(RectTransform& self) {
  // One buffer serves each call, so the next call overwrites a list the caller still holds.
  children_.clear();
  for (Transform* t : self.transform().children()) {
    GameObject& go = t->gameObject();
    if (!go.activeSelf() || go.IsDestroying()) continue;
    if (auto* rt = go.GetComponent<RectTransform>()) children_.push_back(rt);
  }
  return children_;
}

void LayoutGroup::Place(RectTransform& child, const Rect& parentRect, float x, float y, float w, float h) {
  // Both anchors go to the parent's lower-left corner, which makes anchoredPosition a plain
  // distance from it. That distance locates the pivot, not the corner: x = 20, w = 100 and a pivot
  // of 0.5 give 70.
  child.anchorMin = child.anchorMax = {0.0f, 0.0f};
  child.sizeDelta = {w, h};
  child.anchoredPosition = {x + child.pivot.x * w, y + child.pivot.y * h};
  (void)parentRect;
}

// --- rows and columns --------------------------------------------------------------------------

void HorizontalOrVerticalLayoutGroup::FitSize(RectTransform& self) {
  if (!fitToContent) return;
  auto& kids = Children(self);
  float total = 0.0f;
  for (size_t i = 0; i < kids.size(); ++i) {
    total += vertical_ ? kids[i]->sizeDelta.y : kids[i]->sizeDelta.x;
    if (i > 0) total += spacing;
  }
  // The anchors' own span counts towards the size, so take it back out.
  const Rect& parent = self.parentRect();
  if (vertical_) {
    float span = (self.anchorMax.y - self.anchorMin.y) * parent.height;
    self.sizeDelta.y = total + padding.top + padding.bottom - span;
  } else {
    float span = (self.anchorMax.x - self.anchorMin.x) * parent.width;
    self.sizeDelta.x = total + padding.left + padding.right - span;
  }
}

void HorizontalOrVerticalLayoutGroup::Arrange(RectTransform& self) {
  auto& kids = Children(self);
  // Past this point n is at least 1, so n - 1 cannot wrap and the divisions by n hold.
  if (kids.empty()) return;
  const Rect r = self.rect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  const float mainInner = vertical_ ? innerH : innerW;
  const float crossInner = vertical_ ? innerW : innerH;
  const bool controlMain = vertical_ ? childControlHeight : childControlWidth;
  const bool controlCross = vertical_ ? childControlWidth : childControlHeight;
  const bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
  const bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;
  const Vector2 align = AlignmentFractions(childAlignment);
  const size_t n = kids.size();

  float total = 0.0f;
  for (auto* k : kids) total += vertical_ ? k->sizeDelta.y : k->sizeDelta.x;
  const float spacingTotal = spacing * static_cast<float>(n - 1);
  const float equalShare = (mainInner - spacingTotal) / static_cast<float>(n);
  float free = mainInner - spacingTotal - total;
  float extraPerChild = 0.0f;
  float start = 0.0f;  // offset of the block along the main axis, from its leading edge
  if (controlMain && expandMain) {
    free = 0.0f;
  } else if (expandMain && free > 0.0f) {
    // Spare room widens the slots, not the children: two of 50 in 300 with spacing 10 leave 190,
    // so each slot grows by 95 to 145.
    extraPerChild = free / static_cast<float>(n);
    free = 0.0f;
  }
  // Rows lead from the left; columns lead from the top.
  float mainAlign = vertical_ ? 1.0f - align.y : align.x;
  start = std::max(0.0f, free) * mainAlign;
  // Negative free space means the children overflow: -40 with centred alignment starts the block
  // at -20, so it sticks out equally at both ends.
  if (free < 0.0f) start = free * mainAlign;

  float cursor = start;
  for (size_t j = 0; j < n; ++j) {
    RectTransform* k = kids[reverseArrangement ? n - 1 - j : j];
    float mainSize = vertical_ ? k->sizeDelta.y : k->sizeDelta.x;
    float crossSize = vertical_ ? k->sizeDelta.x : k->sizeDelta.y;
    if (controlMain && expandMain) mainSize = equalShare;
    if (controlCross || (expandCross && controlCross)) crossSize = crossInner;
    float slot = mainSize + extraPerChild;
    float inSlot = (slot - mainSize) * mainAlign;
    float crossAlign = vertical_ ? align.x : align.y;
    float crossOffset = (crossInner - crossSize) * crossAlign;
    if (vertical_) {
      float top = padding.top + cursor + inSlot;
      float x = padding.left + crossOffset;
      // top counts down from the upper edge, but Place wants the lower edge: height 200, top 10
      // and size 30 give y = 160.
      float y = r.height - top - mainSize;
      Place(*k, r, x, y, crossSize, mainSize);
    } else {
      float x = padding.left + cursor + inSlot;
      float y = padding.bottom + crossOffset;
      Place(*k, r, x, y, mainSize, crossSize);
    }
    cursor += slot + spacing;
  }
}

// --- grids --------------------------------------------------------------------------------------

void GridLayoutGroup::GridShape(int n, float innerWidth, float innerHeight, int& columns, int& rows) const {
  if (n <= 0) {
    columns = rows = 0;
    return;
  }
  switch (constraint) {
    case Constraint::FixedColumnCount:
      columns = std::max(1, constraintCount);
      // Rounds up so a part-filled last row still counts: 7 children in 3 columns need (7 + 2) / 3
      // = 3 rows.
      rows = (n + columns - 1) / columns;
      break;
    case Constraint::FixedRowCount:
      rows = std::max(1, constraintCount);
      columns = (n + rows - 1) / rows;
      break;
    case Constraint::Flexible:
    default:
      if (startAxis == Axis::Horizontal) {
        // Columns have one gap fewer than their number, hence the spacing added to the width: 320
        // with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small slack keeps float
        // rounding from turning an exact fit into one column less.
        columns =
            std::max(1, static_cast<int>(std::floor((innerWidth + spacing.x + 1e-3f) / (cellSize.x + spacing.x))));
        // Capped at n so that alignment works on the cells in use, not on empty columns.
        columns = std::min(columns, n);
        rows = (n + columns - 1) / columns;
      } else {
        rows = std::max(1, static_cast<int>(std::floor((innerHeight + spacing.y + 1e-3f) / (cellSize.y + spacing.y))));
        rows = std::min(rows, n);
        columns = (n + rows - 1) / rows;
      }
      break;
  }
}

void GridLayoutGroup::FitSize(RectTransform& self) {
  if (!fitToContent) return;
  auto& kids = Children(self);
  const Rect& parent = self.parentRect();
  // Worked out from the current anchors and sizeDelta, since rect() still holds the last layout's
  // size.
  Rect own = self.RectIn(parent);
  int cols = 0, rows = 0;
  GridShape(static_cast<int>(kids.size()), own.width - padding.left - padding.right,
            own.height - padding.top - padding.bottom, cols, rows);
  float w = cols * cellSize.x + std::max(0, cols - 1) * spacing.x + padding.left + padding.right;
  float h = rows * cellSize.y + std::max(0, rows - 1) * spacing.y + padding.top + padding.bottom;
  // A grid that wraps by width keeps its width and grows downwards; one that wraps by height
  // keeps its height and grows sideways. A fixed count fixes both.
  const float spanW = (self.anchorMax.x - self.anchorMin.x) * parent.width;
  const float spanH = (self.anchorMax.y - self.anchorMin.y) * parent.height;
  const bool wrapsByWidth = constraint == Constraint::FixedColumnCount ||
                            (constraint == Constraint::Flexible && startAxis == Axis::Horizontal);
  if (wrapsByWidth || constraint == Constraint::FixedRowCount) self.sizeDelta.y = h - spanH;
  if (!wrapsByWidth || constraint == Constraint::FixedColumnCount) self.sizeDelta.x = w - spanW;
}

void GridLayoutGroup::Arrange(RectTransform& self) {
  auto& kids = Children(self);
  if (kids.empty()) return;
  const Rect r = self.rect();
  const float innerW = r.width - padding.left - padding.right;
  const float innerH = r.height - padding.top - padding.bottom;
  int cols = 0, rows = 0;
  GridShape(static_cast<int>(kids.size()), innerW, innerH, cols, rows);
  const float blockW = cols * cellSize.x + (cols - 1) * spacing.x;
  const float blockH = rows * cellSize.y + (rows - 1) * spacing.y;
  const Vector2 align = AlignmentFractions(childAlignment);
  const float x0 = padding.left + (innerW - blockW) * align.x;
  const float top0 = padding.top + (innerH - blockH) * (1.0f - align.y);
  for (size_t i = 0; i < kids.size(); ++i) {
    int idx = static_cast<int>(i);
    // By rows with 3 columns, index 4 lands in column 1, row 1; by columns with 2 rows, it lands
    // in column 2, row 0.
    int col = startAxis == Axis::Horizontal ? idx % cols : idx / rows;
    int row = startAxis == Axis::Horizontal ? idx / cols : idx % rows;
    float x = x0 + col * (cellSize.x + spacing.x);
    float top = top0 + row * (cellSize.y + spacing.y);
    Place(*kids[i], r, x, r.height - top - cellSize.y, cellSize.x, cellSize.y);
  }
}

}  // namespace platform
