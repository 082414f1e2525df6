#pragma once
// The A* search in its plainest form: every node reset first, an insertion-ordered open list
// scanned front to back for the best entry (lowest F, then lowest H, the earlier entry on a full
// tie) and for membership, a hash set of closed nodes. It is the yardstick Pathfinding must match
// path for path, in tests and in the benchmark; the game itself uses Pathfinding.
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/enemies/Grid.hpp"

namespace game {

class ReferencePathfinding {
 public:
  explicit ReferencePathfinding(Grid* grid) : grid(grid) {}

  Grid* grid = nullptr;

  std::optional<std::vector<Node*>> FindPath(engine::Vector2 startPos, engine::Vector2 targetPos);
};

}  // namespace game
