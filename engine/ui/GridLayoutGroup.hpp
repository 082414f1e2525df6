#pragma once
// Children in a grid of equal cells, filled row by row (or column by column) from a start corner.
// The column count follows from the width, or is fixed by the constraint.
#include "engine/ui/LayoutGroup.hpp"

namespace engine {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class StartAxis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vector2 cellSize{100, 100};
  Vector2 spacing{};
  Corner startCorner = Corner::UpperLeft;
  StartAxis startAxis = StartAxis::Horizontal;
  Constraint constraint = Constraint::Flexible;
  int constraintCount = 2;

  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override;
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<GridLayoutGroup>(*this); }

 protected:
  AxisTotals Totals(int axis) const override;

 private:
  void SetCells();
};

}  // namespace engine
