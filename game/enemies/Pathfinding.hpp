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
  struct OpenEntry {
    float f;
    float h;
    uint32_t order;
    uint32_t index;
  };
  static bool After(const OpenEntry& a, const OpenEntry& b) {
    if (a.f != b.f) return a.f > b.f;
    if (a.h != b.h) return a.h > b.h;
    return a.order > b.order;
  }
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
