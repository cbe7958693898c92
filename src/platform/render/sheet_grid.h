// The grid of a contact sheet: n cells of one size in the columns and rows that show them largest
// on a screen of the given aspect, with a gap around every cell and a title band on top. World
// units, the origin at the sheet's lower left.
#pragma once

#include <algorithm>

#include "platform/math/vector.h"

namespace platform {

struct SheetGrid {
  int cols = 1, rows = 1;
  float cellW = 1.0f, cellH = 1.0f, gap = 0.0f, titleH = 0.0f;
  float width = 0.0f, height = 0.0f;  // of the whole sheet

  // Lays out n cells for a screen of aspect (width / height).
  static SheetGrid For(int n, float cellW, float cellH, float gap, float titleH, float aspect) {
    SheetGrid g;
    g.cellW = cellW;
    g.cellH = cellH;
    g.gap = gap;
    g.titleH = titleH;
    float best = 0.0f;
    for (int c = 1; c <= std::max(n, 1); ++c) {
      int rows = (n + c - 1) / c;
      float w = c * cellW + (c + 1) * gap, h = rows * cellH + (rows + 1) * gap + titleH;
      float scale = std::min(aspect / w, 1.0f / h);
      if (scale > best + 1e-6f) {
        best = scale;
        g.cols = c;
      }
    }
    g.rows = std::max(1, (n + g.cols - 1) / g.cols);
    g.width = g.cols * cellW + (g.cols + 1) * gap;
    g.height = g.rows * cellH + (g.rows + 1) * gap + titleH;
    return g;
  }

  // The lower left corner of cell i (row by row from the top left).
  Vector2 CellMin(int i) const {
    int col = i % cols, row = i / cols;
    return {gap + col * (cellW + gap), height - titleH - (row + 1) * (cellH + gap)};
  }
};

}  // namespace platform
