#pragma once
// One cell of a walkability grid: its centre, whether it can be walked, and the bookkeeping an A*
// search writes into it (meaningless between searches).
#include "engine/core/Math.hpp"

namespace game {

class Node {
 public:
  Node(engine::Vector2 position, bool isWalkable) : position_(position), isWalkable_(isWalkable) {}

  // Fixed by the grid that built the node (the search relies on its grid's spacing).
  engine::Vector2 Position() const { return position_; }
  bool IsWalkable() const { return isWalkable_; }
  // For grids laid out by hand (tests); the game changes walkability only through
  // Grid::UpdateGrid, which assumes so (as does Grid::MayConnect: opening a node on a blocked tile
  // by hand joins no regions).
  void SetIsWalkable(bool value) { isWalkable_ = value; }
  float GCost() const { return gCost_; }
  void SetGCost(float value) { gCost_ = value; }
  float HCost() const { return hCost_; }
  void SetHCost(float value) { hCost_ = value; }
  Node* Parent() const { return parent_; }
  void SetParent(Node* value) { parent_ = value; }
  float FCost() const { return gCost_ + hCost_; }

  // Column and row in the grid that built the node.
  int GridX() const { return gridX_; }
  int GridY() const { return gridY_; }

 private:
  friend class Grid;

  engine::Vector2 position_;
  bool isWalkable_ = true;
  float gCost_ = 0;
  float hCost_ = 0;
  Node* parent_ = nullptr;
  int gridX_ = 0;
  int gridY_ = 0;
};

}  // namespace game
