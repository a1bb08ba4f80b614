#pragma once
// Children in cells of one size, filled row by row (startAxis Horizontal) or column by column from
// startCorner. The number of columns (or rows) is fixed by the constraint, or, when flexible, as
// many as fit the rectangle's width (height when filling by columns).

#include <cstdint>

#include "platform/math/vector2.h"
#include "platform/ui/layout_group.h"

namespace Engine {

enum class GridCorner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
enum class GridAxis { Horizontal = 0, Vertical = 1 };
enum class GridConstraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

class GridLayoutGroup final : public LayoutGroup {
  ENGINE_OBJECT(GridLayoutGroup, "Engine.GridLayoutGroup", LayoutGroup)
 public:
  Vector2 cellSize{100.0f, 100.0f};
  Vector2 spacing;
  GridCorner startCorner = GridCorner::UpperLeft;
  GridAxis startAxis = GridAxis::Horizontal;
  GridConstraint constraint = GridConstraint::Flexible;
  std::int32_t constraintCount = 2;

  static void DeclareFields(Fields<GridLayoutGroup>& f) {
    f.Add("cellSize", &GridLayoutGroup::cellSize);
    f.Add("spacing", &GridLayoutGroup::spacing);
    f.Add("startCorner", &GridLayoutGroup::startCorner);
    f.Add("startAxis", &GridLayoutGroup::startAxis);
    f.Add("constraint", &GridLayoutGroup::constraint);
    f.Add("constraintCount", &GridLayoutGroup::constraintCount);
  }

  void CalculateSizes() override;
  void PlaceChildren() override;
  // Columns and rows the current children take in the current rectangle.
  void GridShape(int& columns, int& rows) const;
};

}  // namespace Engine

ENGINE_ENUM(Engine::GridCorner, {"UpperLeft", 0}, {"UpperRight", 1}, {"LowerLeft", 2}, {"LowerRight", 3})
ENGINE_ENUM(Engine::GridAxis, {"Horizontal", 0}, {"Vertical", 1})
ENGINE_ENUM(Engine::GridConstraint, {"Flexible", 0}, {"FixedColumnCount", 1}, {"FixedRowCount", 2})
