#pragma once
// Where the scripted player can walk on a generated level: floor cells without a wall, tree or
// border tile (bushes do not block), and no chest. Paths step straight or diagonally, never past a
// blocked corner, and keep a cell away from walls where they can, so the hero's body does not catch.
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/render/Tilemap.hpp"

namespace game {
class LevelGenerator;
}

namespace autoplay {

class WalkMap {
 public:
  // Empty (nothing walkable) without a generator or its floor.
  void Build(const game::LevelGenerator& generator);
  // Blocks the cell under a world point (a chest).
  void Block(engine::Vector2 worldPoint);

  bool Walkable(engine::Vector2Int cell) const;
  engine::Vector2Int CellOf(engine::Vector2 worldPoint) const;
  engine::Vector2 CentreOf(engine::Vector2Int cell) const;
  // The walkable cell nearest to a point (within `radius` cells), or none.
  std::optional<engine::Vector2Int> NearestWalkable(engine::Vector2 worldPoint, int radius = 12) const;
  // True when the straight line between two points crosses no blocked cell (a shot gets through).
  bool ClearLine(engine::Vector2 from, engine::Vector2 to) const;
  // World points from the start's cell to the goal's cell; none when they do not connect.
  std::optional<std::vector<engine::Vector2>> FindPath(engine::Vector2 from, engine::Vector2 to) const;

 private:
  int Index(engine::Vector2Int cell) const;
  bool NearWall(engine::Vector2Int cell) const;

  engine::Vector2Int min_{};
  engine::Vector2Int size_{};
  std::vector<uint8_t> walkable_;
  engine::Vector2 origin_{};  // world centre of cell (0, 0)
};

}  // namespace autoplay
