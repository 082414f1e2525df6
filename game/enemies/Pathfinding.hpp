#pragma once
// A* with straight and diagonal steps on one Grid. The open list is a binary heap keyed by
// (F, H, order of first entry), which picks exactly the node a front-to-back scan of an
// insertion-ordered list would pick (lowest F, then lowest H, then the earliest entry). Per-search
// stamps stand in for resetting every node, so a search costs only the nodes it touches.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/enemies/Grid.hpp"

namespace game {

class Pathfinding {
 public:
  explicit Pathfinding(Grid* grid) : grid(grid) {}

  Grid* grid = nullptr;
  // When set, no diagonal step between two blocked cells that touch only at a corner: a body cannot
  // squeeze through there (the allies walk their paths with a collider and would stick).
  bool avoidCornerSqueezes = false;

  // The nodes to walk, from the first one after the start to the goal (empty when both points lie
  // in the same cell); none when either point is off the grid, the goal is blocked or nothing
  // connects them. The start cell itself may be blocked.
  std::optional<std::vector<Node*>> FindPath(engine::Vector2 startPos, engine::Vector2 targetPos);
  // Follows the parent links back from endNode to startNode (neither start nor a broken chain is
  // included); the result runs start to goal.
  std::vector<Node*> RetracePath(Node* startNode, Node* endNode);

  // The cost of a step and the estimate: straight-line distance between centres.
  static float Distance(const Node& a, const Node& b) { return engine::Vector2::Distance(a.Position(), b.Position()); }

 private:
  // F and H are never negative (sums of distances), so their bit patterns order as the numbers
  // do: one 64-bit key of F then H, and the order of first entry breaks the remaining ties.
  struct OpenEntry {
    uint64_t fh;
    uint32_t order;
    uint32_t index;
  };
  static uint64_t KeyOf(float f, float h);
  // A min-heap of open entries (the smallest key at the front).
  void PushOpen(const OpenEntry& entry);
  OpenEntry PopOpen();
  void Prepare();

  uint32_t generation_ = 0;
  // Per node, side by side so a visit reads one cache line instead of four.
  struct Marks {
    uint32_t touched = 0;  // generation that last wrote the node's costs
    uint32_t open = 0;     // generation in which the node is on the open list
    uint32_t closed = 0;   // generation in which the node was closed
    uint32_t order = 0;    // when the node first joined the open list
  };
  std::vector<Marks> marks_;
  std::vector<OpenEntry> heap_;
};

}  // namespace game
