/*
 * Resets the grid's nodes, then closes the best open node and updates its neighbours until the
 * goal is closed or the open list runs dry. Costs and parents live in the nodes themselves, so
 * each search that gets past the opening checks overwrites the previous one's results on that
 * grid.
 */
#include "game/enemies/ReferencePathfinding.hpp"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "game/enemies/Pathfinding.hpp"

namespace game {

std::optional<std::vector<Node*>> ReferencePathfinding::FindPath(engine::Vector2 startPos, engine::Vector2 targetPos) {
  if (!grid) return std::nullopt;
  Node* start = grid->GetNodeAtPosition(startPos);
  Node* goal = grid->GetNodeAtPosition(targetPos);
  if (!start || !goal || !goal->IsWalkable()) return std::nullopt;

  for (Node& node : grid->GetNodes()) {
    node.SetParent(nullptr);
    node.SetGCost(std::numeric_limits<float>::max());
    node.SetHCost(0);
  }
  start->SetGCost(0);
  start->SetHCost(Pathfinding::Distance(*start, *goal));
  std::vector<Node*> open{start};
  std::unordered_set<Node*> closed;

  while (!open.empty()) {
    size_t best = 0;
    // Strict comparisons keep the earlier entry: with (F, H) of (10, 4), (10, 3), (10, 3), index 1
    // wins.
    for (size_t i = 1; i < open.size(); ++i)
      if (open[i]->FCost() < open[best]->FCost() ||
          (open[i]->FCost() == open[best]->FCost() && open[i]->HCost() < open[best]->HCost()))
        best = i;
    Node* current = open[best];
    // Erasing in place keeps the insertion order that the tie-break relies on.
    open.erase(open.begin() + static_cast<std::ptrdiff_t>(best));
    closed.insert(current);
    if (current == goal) return Pathfinding(grid).RetracePath(start, goal);

    for (Node* neighbour : grid->GetNeighbors(*current)) {
      if (!neighbour->IsWalkable() || closed.count(neighbour)) continue;
      const float cost = current->GCost() + Pathfinding::Distance(*current, *neighbour);
      const bool inOpen = std::find(open.begin(), open.end(), neighbour) != open.end();
      // A cheaper route, say 4.4 against 5, replaces cost and parent, but the node keeps its place
      // in the list.
      if (cost < neighbour->GCost() || !inOpen) {
        neighbour->SetGCost(cost);
        neighbour->SetParent(current);
        neighbour->SetHCost(Pathfinding::Distance(*neighbour, *goal));
        if (!inOpen) open.push_back(neighbour);
      }
    }
  }
  return std::nullopt;
}

}  // namespace game
