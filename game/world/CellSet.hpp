#pragma once
// A set of cells that keeps its cells in insertion order and answers membership in constant time:
// a bitmap over a chosen window, a hash set for the few cells outside it. Cells are only ever
// removed all at once.
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Tilemap.hpp"

namespace game {

class CellSet {
 public:
  CellSet() = default;
  explicit CellSet(engine::CellBounds window) { SetWindow(window); }

  // Empties the set and makes `window` the cells looked up by bitmap.
  void SetWindow(engine::CellBounds window);
  // False when the cell was already there.
  bool Add(engine::Vector2Int cell);
  bool Contains(engine::Vector2Int cell) const;
  void Clear();

  size_t size() const { return order_.size(); }
  bool empty() const { return order_.empty(); }
  const std::vector<engine::Vector2Int>& cells() const { return order_; }
  std::vector<engine::Vector2Int>::const_iterator begin() const { return order_.begin(); }
  std::vector<engine::Vector2Int>::const_iterator end() const { return order_.end(); }
  engine::Vector2Int front() const { return order_.front(); }

 private:
  static uint64_t Key(engine::Vector2Int c) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(c.x)) << 32) | static_cast<uint32_t>(c.y);
  }
  bool InWindow(engine::Vector2Int c) const { return window_.Contains(c); }
  size_t Slot(engine::Vector2Int c) const {
    return static_cast<size_t>(c.y - window_.min.y) * static_cast<size_t>(window_.size.x) +
           static_cast<size_t>(c.x - window_.min.x);
  }

  engine::CellBounds window_{};
  std::vector<uint8_t> bits_;
  std::unordered_set<uint64_t> outside_;
  std::vector<engine::Vector2Int> order_;
};

}  // namespace game
