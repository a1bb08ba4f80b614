/*
 * Lays children out in equal cells, in two passes that share one shape calculation.
 * CalculateSizes() reports what the grid asks for, and PlaceChildren() positions the children in
 * the rectangle it got. Both refill _children first, because GridShape() derives columns and rows
 * from that list and the current rectangle.
 */
#include "platform/ui/grid_layout_group.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/rect_transform.h"

namespace Engine {
namespace {

int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : 0; }

// How many cells of this size, with this spacing, fit in a length; at least one.
int CellsThatFit(float length, float cell, float gap) {
  // n cells need n * cell + (n - 1) * gap, which gives n <= (length + gap) / pitch. A length of
  // 320 with cells of 100 and a gap of 10 gives 330 / 110 = 3.
  const float pitch = cell + gap;
  if (pitch <= 0.0f) return 1;
  // The small addend keeps an exact fit from being rounded down to one cell fewer.
  return std::max(1, static_cast<int>(std::floor((length + gap + 1e-3f) / pitch)));
}

}  // namespace

void GridLayoutGroup::GridShape(int& columns, int& rows) const {
  const int count = static_cast<int>(_children.size());
  // At least 1, since the shape is divided by this value.
  const int fixed = std::max(1, constraintCount);
  const Vector2 own = OwnRect().LocalRect().Size();
  if (constraint == GridConstraint::FixedColumnCount) {
    columns = fixed;
    rows = std::max(1, CeilDiv(count, columns));
  } else if (constraint == GridConstraint::FixedRowCount) {
    rows = fixed;
    columns = std::max(1, CeilDiv(count, rows));
  } else if (startAxis == GridAxis::Horizontal) {
    // Capped by the child count, so a wide rectangle with few children gets no empty columns and
    // the block is aligned by the cells in use.
    columns = std::min(std::max(count, 1), CellsThatFit(own.x - PaddingAlong(0), cellSize.x, spacing.x));
    rows = std::max(1, CeilDiv(count, columns));
  } else {
    rows = std::min(std::max(count, 1), CellsThatFit(own.y - PaddingAlong(1), cellSize.y, spacing.y));
    columns = std::max(1, CeilDiv(count, rows));
  }
}

void GridLayoutGroup::CalculateSizes() {
  CollectChildren();
  int columns = 1;
  int rows = 1;
  GridShape(columns, rows);
  auto extent = [](int cells, float cell, float gap) {
    return cells > 0 ? static_cast<float>(cells) * cell + static_cast<float>(cells - 1) * gap : 0.0f;
  };
  const int count = static_cast<int>(_children.size());
  // A flexible grid can always fall back to one cell across; the preferred shape is what it has now.
  const int minColumns = constraint == GridConstraint::FixedColumnCount ? columns
                         : constraint == GridConstraint::FixedRowCount  ? columns
                                                                        : std::min(count, 1);
  // With no children these counts are 0 and extent() returns 0, leaving the padding alone.
  const int minRows = constraint == GridConstraint::Flexible ? std::min(count, 1) : rows;
  _sizes.min = {PaddingAlong(0) + extent(minColumns, cellSize.x, spacing.x),
                PaddingAlong(1) + extent(minRows, cellSize.y, spacing.y)};
  _sizes.preferred = {PaddingAlong(0) + extent(count > 0 ? columns : 0, cellSize.x, spacing.x),
                      PaddingAlong(1) + extent(count > 0 ? rows : 0, cellSize.y, spacing.y)};
  _sizes.flexible = {0.0f, 0.0f};
}

void GridLayoutGroup::PlaceChildren() {
  CollectChildren();
  if (_children.empty()) return;
  int columns = 1;
  int rows = 1;
  GridShape(columns, rows);
  const Vector2 own = OwnRect().LocalRect().Size();
  const float blockWidth =
      static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x;
  const float blockHeight = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
  // The room left beside the block is split by the alignment: 400 wide with a 320 block and
  // alignment 0.5 starts 40 in from the padding.
  const float left = PaddingStart(0) + (own.x - PaddingAlong(0) - blockWidth) * AlignmentAlong(0);
  const float top = PaddingStart(1) + (own.y - PaddingAlong(1) - blockHeight) * AlignmentAlong(1);
  const bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  const bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;
  for (std::size_t i = 0; i < _children.size(); ++i) {
    const int index = static_cast<int>(i);
    // Filling by rows, child 4 of a grid 3 columns wide lands in column 1, row 1.
    int column = startAxis == GridAxis::Horizontal ? index % columns : index / rows;
    int row = startAxis == GridAxis::Horizontal ? index / columns : index % rows;
    // Mirrors the cell after the fill order is settled, so a partly filled last row also begins at
    // the start corner's side.
    if (fromRight) column = columns - 1 - column;
    if (fromBottom) row = rows - 1 - row;
    RectTransform* child = _children[i];
    child->SetInsetAndSizeFromParentEdge(
        RectEdge::Left, left + static_cast<float>(column) * (cellSize.x + spacing.x), cellSize.x);
    child->SetInsetAndSizeFromParentEdge(
        RectEdge::Top, top + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
  }
}

}  // namespace Engine
