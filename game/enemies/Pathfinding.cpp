#include "game/enemies/Pathfinding.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/Log.hpp"

namespace game {

void Pathfinding::Prepare() {
  const size_t count = grid->GetNodes().size();
  if (marks_.size() != count || generation_ == std::numeric_limits<uint32_t>::max()) {
    marks_.assign(count, Marks{});
    generation_ = 0;
  }
  ++generation_;
  heap_.clear();
}

std::optional<std::vector<Node*>> Pathfinding::FindPath(engine::Vector2 startPos, engine::Vector2 targetPos) {
  if (!grid) return std::nullopt;
  Node* start = grid->GetNodeAtPosition(startPos);
  Node* goal = grid->GetNodeAtPosition(targetPos);
  if (!start || !goal || !goal->IsWalkable()) return std::nullopt;
  // A goal walled off from the start would only be learnt after visiting every node it can reach.
  if (!grid->MayConnect(*start, *goal)) return std::nullopt;

  Prepare();
  const uint32_t gen = generation_;
  const int sizeY = grid->gridSizeY, sizeX = grid->gridSizeX;
  std::vector<Node>& nodes = grid->GetNodes();
  auto indexOf = [sizeY](const Node& n) {
    return static_cast<uint32_t>(n.GridX()) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(n.GridY());
  };
  uint32_t nextOrder = 0;

  const uint32_t startIndex = indexOf(*start);
  start->SetParent(nullptr);
  start->SetGCost(0);
  start->SetHCost(Distance(*start, *goal));
  marks_[startIndex].touched = gen;
  marks_[startIndex].open = gen;
  marks_[startIndex].order = nextOrder++;
  heap_.push_back({start->FCost(), start->HCost(), marks_[startIndex].order, startIndex});

  while (!heap_.empty()) {
    std::pop_heap(heap_.begin(), heap_.end(), After);
    const OpenEntry entry = heap_.back();
    heap_.pop_back();
    // An entry left behind by a later improvement of the same node.
    Marks& marks = marks_[entry.index];
    if (marks.closed == gen) continue;
    Node& current = nodes[entry.index];
    marks.open = 0;
    marks.closed = gen;
    if (&current == goal) return RetracePath(start, goal);

    const int cx = current.GridX(), cy = current.GridY();
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const int x = cx + dx, y = cy + dy;
        if (x < 0 || y < 0 || x >= sizeX || y >= sizeY) continue;
        const uint32_t ni = static_cast<uint32_t>(x) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(y);
        Node& neighbour = nodes[ni];
        Marks& next = marks_[ni];
        if (!neighbour.IsWalkable() || next.closed == gen) continue;
        const float cost = current.GCost() + Distance(current, neighbour);
        const bool inOpen = next.open == gen;
        const float known = next.touched == gen ? neighbour.GCost() : std::numeric_limits<float>::max();
        if (cost < known || !inOpen) {
          neighbour.SetGCost(cost);
          neighbour.SetParent(&current);
          neighbour.SetHCost(Distance(neighbour, *goal));
          next.touched = gen;
          if (!inOpen) {
            next.open = gen;
            next.order = nextOrder++;
          }
          heap_.push_back({neighbour.FCost(), neighbour.HCost(), next.order, ni});
          std::push_heap(heap_.begin(), heap_.end(), After);
        }
      }
  }
  return std::nullopt;
}

std::vector<Node*> Pathfinding::RetracePath(Node* startNode, Node* endNode) {
  std::vector<Node*> path;
  if (!startNode || !endNode) return path;
  const size_t limit = grid ? grid->GetNodes().size() : std::numeric_limits<size_t>::max();
  for (Node* node = endNode; node != startNode; node = node->Parent()) {
    if (!node || path.size() > limit) {
      engine::Log::Error("Pathfinding: the parent links do not lead back to the start; no path");
      return {};
    }
    path.push_back(node);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace game
