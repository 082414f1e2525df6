#pragma once
// A* with straight and diagonal steps on one Grid. The open list is a four-way heap keyed by
// (F, H, order of first entry), which picks exactly the node a front-to-back scan of an
// insertion-ordered list would pick (lowest F, then lowest H, then the earliest entry). The
// search keeps its bookkeeping (costs, parents, open and closed) in arrays of its own, stamped per
// search instead of reset, so a search costs only the nodes it touches; the nodes of the path it
// returns get their parent links and costs, so RetracePath follows that path.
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
  // do: one 128-bit key of F, H, the order of first entry and the node's index orders the open
  // list in one comparison (two entries of one node never tie: a later one has a lower F).
  __extension__ using OpenKey = unsigned __int128;
  static OpenKey KeyOf(float f, float h, uint32_t order, uint32_t index);
  static uint32_t IndexOf(OpenKey key) { return static_cast<uint32_t>(key); }
  void PushOpen(OpenKey key);
  OpenKey PopOpen();
  // The open list in bands of F (an eighth of a node's width each): only the lowest band that
  // holds keys is a heap, the later ones are plain lists made a heap when their turn comes. Every
  // key of a later band is larger than every key of an earlier one, so the pops come in the one
  // big heap's order, from a heap that stays small (a search that explores widely spreads its
  // thousands of keys over hundreds of bands).
  static constexpr float kBandsPerNode = 8;
  static constexpr size_t kMaxBuckets = 4096;
  float bandScale_ = 1;
  uint32_t BandOf(OpenKey key) const;
  void Open(OpenKey key);
  bool NextBand();
  std::vector<std::vector<OpenKey>> buckets_;  // per band from firstBand_ on; the last takes every later band
  size_t bucketsInUse_ = 0;
  size_t current_ = 0;   // the band the heap holds, counted from firstBand_
  size_t waiting_ = 0;   // keys in the buckets
  uint32_t firstBand_ = 0;
  void Prepare();
  // The flood from the goal's side (see Search): its nodes in the order reached, the next one to
  // look round (a flooded node's cell has its own stamp).
  enum class GoalSide { kOpen, kShutIn, kMet };
  GoalSide FloodStep();
  static constexpr size_t kFloodHeadStart = 16;
  static constexpr uint32_t kFloodEvery = 8;
  std::vector<uint32_t> flood_;
  size_t floodNext_ = 0;
  // The search itself, for one kind of step cost (one number per direction or measured) and one
  // rule on corners.
  template <bool kUniform, bool kNoSqueezes>
  std::optional<std::vector<Node*>> Search(Node& start, Node& goal, const float* stepCost);

  // Per node, for one search. The stamp says what this search did with the node: 4 * generation
  // when only the flood from the goal reached it, one more once it has costs (it is then on the
  // open list), two more once it is closed, three more when the search found it blocked; older
  // stamps mean untouched.
  struct Cell {
    uint32_t stamp = 0;
    uint32_t order = 0;  // when the node first joined the open list
    float g = 0;
    float h = 0;
  };
  uint32_t generation_ = 0;
  std::vector<Cell> cells_;
  std::vector<uint32_t> parent_;  // the node a touched node is reached from
  std::vector<OpenKey> heap_;
};

}  // namespace game
