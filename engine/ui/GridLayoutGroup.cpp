/*
 * Reports the size a grid of equal cells needs and places the children in it. Totals gives the
 * wanted width and height, the horizontal pass sets the cell sizes, and the vertical pass places
 * the cells on both axes through SetCells. Widths have to be settled before heights, because a
 * flexible grid derives its row count from its own width.
 */
#include "engine/ui/GridLayoutGroup.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace engine {

namespace {
// Rounds up, so a partly filled row still counts: 7 children in 3 columns give (7 + 2) / 3 = 3
// rows.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }
}  // namespace

LayoutGroup::AxisTotals GridLayoutGroup::Totals(int axis) const {
  int count = static_cast<int>(rectChildren().size());
  int n = std::max(1, constraintCount);
  AxisTotals t;
  if (axis == 0) {
    int minColumns = 1, prefColumns = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minColumns = prefColumns = n;
    } else if (constraint == Constraint::FixedRowCount) {
      minColumns = prefColumns = CeilDiv(count, n);
    } else {
      // A flexible grid prefers a roughly square shape: 7 children ask for ceil(2.65) = 3 columns,
      // while the minimum stays at one.
      prefColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    }
    // Each column brings a gap with it, so the one after the last column is taken off: 3 columns
    // of 100 with spacing 10 need 3 * 110 - 10 = 320, plus padding.
    t.min = padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(minColumns) - spacing.x;
    t.preferred = padding.horizontal() + (cellSize.x + spacing.x) * static_cast<float>(prefColumns) - spacing.x;
    t.flexible = -1;
  } else {
    int minRows = 1;
    if (constraint == Constraint::FixedColumnCount) {
      minRows = CeilDiv(count, n);
    } else if (constraint == Constraint::FixedRowCount) {
      minRows = n;
    } else {
      // One spacing is added to the width since the last column needs no gap: 320 wide without
      // padding gives 330 / 110 = 3 columns. The 0.001 stops float rounding from losing a column
      // that fits exactly.
      float width = OwnSize().x;
      int columns = std::max(1, static_cast<int>(std::floor((width - padding.horizontal() + spacing.x + 0.001f) /
                                                            (cellSize.x + spacing.x))));
      minRows = CeilDiv(count, columns);
    }
    t.min = padding.vertical() + (cellSize.y + spacing.y) * static_cast<float>(minRows) - spacing.y;
    t.preferred = t.min;
    t.flexible = -1;
  }
  return t;
}

void GridLayoutGroup::SetLayoutHorizontal() {
  // Sizes first: every cell is cellSize; places follow in the vertical pass.
  for (RectTransform* child : rectChildren()) {
    child->anchorMin = child->anchorMax = {0, 1};
    child->sizeDelta = cellSize;
  }
}

void GridLayoutGroup::SetLayoutVertical() { SetCells(); }

void GridLayoutGroup::SetCells() {
  auto children = rectChildren();
  int count = static_cast<int>(children.size());
  if (count == 0) return;
  Vector2 size = OwnSize();
  int n = std::max(1, constraintCount);
  int cellsX = 1, cellsY = 1;
  if (constraint == Constraint::FixedColumnCount) {
    cellsX = n;
    cellsY = std::max(1, CeilDiv(count, cellsX));
  } else if (constraint == Constraint::FixedRowCount) {
    cellsY = n;
    cellsX = std::max(1, CeilDiv(count, cellsY));
  } else {
    cellsX = cellSize.x + spacing.x <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((size.x - padding.horizontal() + spacing.x + 0.001f) /
                                                           (cellSize.x + spacing.x))));
    cellsY = cellSize.y + spacing.y <= 0
                 ? INT_MAX
                 : std::max(1, static_cast<int>(std::floor((size.y - padding.vertical() + spacing.y + 0.001f) /
                                                           (cellSize.y + spacing.y))));
  }
  // The corner's value packs two flags, right in the low bit and lower in the next: LowerRight = 3
  // gives 1 and 1.
  int cornerX = static_cast<int>(startCorner) % 2;
  int cornerY = static_cast<int>(startCorner) / 2;
  int perMainAxis, actualX, actualY;
  // The actual counts cover the occupied cells, so alignment works on the block in use. Two
  // children in a row with room for five make a block of 2 by 1, not 5 by 1.
  if (startAxis == StartAxis::Horizontal) {
    perMainAxis = cellsX;
    actualX = std::clamp(cellsX, 1, count);
    actualY = std::clamp(cellsY, 1, CeilDiv(count, perMainAxis));
  } else {
    perMainAxis = cellsY;
    actualY = std::clamp(cellsY, 1, count);
    actualX = std::clamp(cellsX, 1, CeilDiv(count, perMainAxis));
  }
  Vector2 required{static_cast<float>(actualX) * cellSize.x + static_cast<float>(actualX - 1) * spacing.x,
                   static_cast<float>(actualY) * cellSize.y + static_cast<float>(actualY - 1) * spacing.y};
  Vector2 start{StartOffset(0, required.x), StartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int px, py;
    if (startAxis == StartAxis::Horizontal) {
      // The index runs along the main axis first: with 3 per row, child 4 lands in column 1, row
      // 1.
      px = i % perMainAxis;
      py = i / perMainAxis;
    } else {
      px = i / perMainAxis;
      py = i % perMainAxis;
    }
    // Mirrors within the occupied block, so in 3 columns the first child moves from column 0 to
    // column 2.
    if (cornerX == 1) px = actualX - 1 - px;
    if (cornerY == 1) py = actualY - 1 - py;
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 0, start.x + (cellSize.x + spacing.x) * static_cast<float>(px),
                      cellSize.x);
    SetChildAlongAxis(*children[static_cast<size_t>(i)], 1, start.y + (cellSize.y + spacing.y) * static_cast<float>(py),
                      cellSize.y);
  }
}

}  // namespace engine
