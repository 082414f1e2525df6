/*
 * Stores each cell once in order_ and marks it in either the bitmap or the hash set, so a cell's
 * membership mark and its place in the list must change together.
 */
#include "game/world/CellSet.hpp"

#include <algorithm>

namespace game {

void CellSet::SetWindow(engine::CellBounds window) {
  window_ = window.empty() ? engine::CellBounds{} : window;
  bits_.assign(window_.empty() ? 0 : static_cast<size_t>(window_.size.x) * static_cast<size_t>(window_.size.y), 0);
  outside_.clear();
  order_.clear();
}

bool CellSet::Add(engine::Vector2Int cell) {
  if (InWindow(cell)) {
    uint8_t& bit = bits_[Slot(cell)];
    if (bit) return false;
    bit = 1;
  } else if (!outside_.insert(Key(cell)).second) {
    return false;
  }
  order_.push_back(cell);
  return true;
}

bool CellSet::Contains(engine::Vector2Int cell) const {
  if (InWindow(cell)) return bits_[Slot(cell)] != 0;
  return !outside_.empty() && outside_.count(Key(cell)) != 0;
}

void CellSet::Clear() {
  // A sparse set is cleared cell by cell, a fuller one by wiping the bitmap: for a 100 by 100
  // window the switch comes at 2500 cells.
  if (order_.size() * 4 < bits_.size()) {
    for (engine::Vector2Int c : order_)
      if (InWindow(c)) bits_[Slot(c)] = 0;
  } else {
    std::fill(bits_.begin(), bits_.end(), 0);
  }
  outside_.clear();
  order_.clear();
}

}  // namespace game
