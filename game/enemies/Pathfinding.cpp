#include "game/enemies/Pathfinding.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "engine/core/Log.hpp"

namespace {
using engine::Vector2;

// The eight steps in the order the neighbours are visited: (-1,-1), (-1,0), (-1,1), (0,-1),
// (0,1), (1,-1), (1,0), (1,1).
constexpr int kStepX[8] = {-1, -1, -1, 0, 0, 1, 1, 1};
constexpr int kStepY[8] = {-1, 0, 1, -1, 1, -1, 0, 1};
}  // namespace

namespace game {

void Pathfinding::Prepare() {
  const size_t count = grid->GetNodes().size();
  // Stamps are four times the generation plus up to three: start again well before they would wrap.
  if (cells_.size() != count || generation_ >= 0x3ffffff0u) {
    cells_.assign(count, Cell{});
    parent_.assign(count, 0);
    generation_ = 0;
  }
  ++generation_;
  heap_.clear();
  for (size_t b = 0; b < bucketsInUse_; ++b) buckets_[b].clear();
  bucketsInUse_ = 0;
  current_ = 0;
  waiting_ = 0;
  firstBand_ = 0;
}

uint32_t Pathfinding::BandOf(OpenKey key) const {
  const float scaled = std::bit_cast<float>(static_cast<uint32_t>(key >> 96)) * bandScale_;
  return scaled < 4.0e9f ? static_cast<uint32_t>(scaled) : 4000000000u;
}

// Keys in the current band or below it (a rounded F can dip under the band of the node it came
// from) go on the heap; later bands wait in their buckets, unordered.
[[gnu::always_inline]] inline void Pathfinding::Open(OpenKey key) {
  const uint32_t band = BandOf(key);
  const size_t rel = band <= size_t{firstBand_} + current_ ? current_ : std::min<size_t>(band - firstBand_, kMaxBuckets - 1);
  if (rel == current_) {
    PushOpen(key);
    return;
  }
  if (rel >= buckets_.size()) buckets_.resize(rel + 1);
  bucketsInUse_ = std::max(bucketsInUse_, rel + 1);
  buckets_[rel].push_back(key);
  ++waiting_;
}

// The heap is empty: the next band that holds keys becomes the heap.
bool Pathfinding::NextBand() {
  if (waiting_ == 0) return false;
  do ++current_;
  while (buckets_[current_].empty());
  heap_.swap(buckets_[current_]);
  waiting_ -= heap_.size();
  // Bottom-up heap construction.
  const size_t n = heap_.size();
  OpenKey* const heap = heap_.data();
  for (size_t start = n > 1 ? (n - 2) / 4 + 1 : 0; start-- > 0;) {
    const OpenKey key = heap[start];
    size_t i = start;
    for (size_t child = 4 * i + 1; child < n; child = 4 * i + 1) {
      size_t best = child;
      const size_t end = std::min(child + 4, n);
      for (size_t c = child + 1; c < end; ++c) best = heap[c] < heap[best] ? c : best;
      if (!(heap[best] < key)) break;
      heap[i] = heap[best];
      i = best;
    }
    heap[i] = key;
  }
  return true;
}

Pathfinding::OpenKey Pathfinding::KeyOf(float f, float h, uint32_t order, uint32_t index) {
  const uint64_t fh = (uint64_t{std::bit_cast<uint32_t>(f)} << 32) | std::bit_cast<uint32_t>(h);
  return (OpenKey{fh} << 64) | (OpenKey{order} << 32) | index;
}

// The open list is a four-way heap: half the levels of a binary one, and the four children of a
// node side by side in memory, so a pop waits on half as many loads.
namespace {

// Puts `key` into the hole at `i`, moving larger parents down into it on the way up.
template <class Key>
[[gnu::always_inline]] inline void SiftUp(Key* heap, size_t i, Key key) {
  while (i > 0) {
    const size_t parent = (i - 1) / 4;
    if (!(key < heap[parent])) break;
    heap[i] = heap[parent];
    i = parent;
  }
  heap[i] = key;
}

}  // namespace

void Pathfinding::PushOpen(OpenKey key) {
  heap_.push_back(key);
  SiftUp(heap_.data(), heap_.size() - 1, key);
}

// The smallest key. The hole at the top goes down along the smallest children to a leaf, and the
// last entry climbs back from there: it is usually a large key and seldom climbs far.
[[gnu::always_inline]] inline Pathfinding::OpenKey Pathfinding::PopOpen() {
  const OpenKey top = heap_.front();
  const OpenKey last = heap_.back();
  heap_.pop_back();
  const size_t n = heap_.size();
  if (n == 0) return top;
  OpenKey* const heap = heap_.data();
  size_t i = 0;
  for (size_t child = 1; child < n; child = 4 * i + 1) {
    size_t best = child;
    if (child + 3 < n) {
      const size_t a = heap[child + 1] < heap[child] ? child + 1 : child;
      const size_t b = heap[child + 3] < heap[child + 2] ? child + 3 : child + 2;
      best = heap[b] < heap[a] ? b : a;
    } else {
      for (size_t c = child + 1; c < n; ++c) best = heap[c] < heap[best] ? c : best;
    }
    heap[i] = heap[best];
    i = best;
  }
  SiftUp(heap, i, last);
  return top;
}

std::optional<std::vector<Node*>> Pathfinding::FindPath(engine::Vector2 startPos, engine::Vector2 targetPos) {
  if (!grid) return std::nullopt;
  Node* start = grid->GetNodeAtPosition(startPos);
  Node* goal = grid->GetNodeAtPosition(targetPos);
  if (!start || !goal || !goal->IsWalkable()) return std::nullopt;
  // A goal walled off from the start would only be learnt after visiting every node it can reach.
  if (!grid->MayConnect(*start, *goal)) return std::nullopt;

  Prepare();
  bandScale_ = kBandsPerNode / grid->nodeDiameter;
  float stepCost[8] = {};
  bool uniform = true;
  for (int k = 0; k < 8; ++k) uniform = uniform && grid->UniformStepCost(kStepX[k], kStepY[k], stepCost[k]);
  // The step rules as constants of the loop, so each visit of a neighbour tests only what it must.
  if (uniform) return avoidCornerSqueezes ? Search<true, true>(*start, *goal, stepCost) : Search<true, false>(*start, *goal, stepCost);
  return avoidCornerSqueezes ? Search<false, true>(*start, *goal, stepCost) : Search<false, false>(*start, *goal, stepCost);
}

// The flood from the goal over the nodes a path could reach it through, walking the search's
// steps backwards (a step's rules are the same both ways; only the start may be blocked), one
// node a call. It has met the search once it steps onto a node the search has reached (the start
// is the first): the goal can be reached, and only the search can tell how.
Pathfinding::GoalSide Pathfinding::FloodStep() {
  if (floodNext_ == flood_.size()) return GoalSide::kShutIn;
  const int sizeX = grid->gridSizeX, sizeY = grid->gridSizeY;
  const std::vector<Node>& nodes = grid->GetNodes();
  const uint32_t flooded = 4 * generation_, reached = flooded + 1;  // reached: open, or one more: closed
  const uint32_t index = flood_[floodNext_++];
  const int cx = static_cast<int>(index / static_cast<uint32_t>(sizeY)), cy = static_cast<int>(index % static_cast<uint32_t>(sizeY));
  for (int k = 0; k < 8; ++k) {
    const int x = cx + kStepX[k], y = cy + kStepY[k];
    if (x < 0 || y < 0 || x >= sizeX || y >= sizeY) continue;
    const uint32_t ni = static_cast<uint32_t>(x) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(y);
    if (avoidCornerSqueezes && kStepX[k] != 0 && kStepY[k] != 0 &&
        !nodes[static_cast<uint32_t>(x) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(cy)].IsWalkable() &&
        !nodes[static_cast<uint32_t>(cx) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(y)].IsWalkable())
      continue;
    const uint32_t stamp = cells_[ni].stamp;
    if (stamp - reached <= 1) return GoalSide::kMet;
    if (stamp == flooded || !nodes[ni].IsWalkable()) continue;
    cells_[ni].stamp = flooded;
    flood_.push_back(ni);
  }
  return floodNext_ == flood_.size() ? GoalSide::kShutIn : GoalSide::kOpen;
}

template <bool kUniform, bool kNoSqueezes>
std::optional<std::vector<Node*>> Pathfinding::Search(Node& startNode, Node& goalNode, const float* stepCost) {
  Node* const start = &startNode;
  Node* const goal = &goalNode;
  const uint32_t openStamp = 4 * generation_ + 1, closedStamp = openStamp + 1, blockedStamp = openStamp + 2;
  const int sizeY = grid->gridSizeY, sizeX = grid->gridSizeX;
  std::vector<Node>& nodes = grid->GetNodes();
  Cell* const cells = cells_.data();
  uint32_t* const parents = parent_.data();
  auto indexOf = [sizeY](const Node& n) {
    return static_cast<uint32_t>(n.GridX()) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(n.GridY());
  };
  // Per step, the index offset.
  int offset[8];
  for (int k = 0; k < 8; ++k) offset[k] = kStepX[k] * sizeY + kStepY[k];
  const Vector2 goalAt = goal->Position();
  const uint32_t goalIndex = indexOf(*goal);
  uint32_t nextOrder = 0;

  const uint32_t startIndex = indexOf(*start);
  Cell& first = cells[startIndex];
  first.stamp = openStamp;
  first.order = nextOrder++;
  first.g = 0;
  first.h = Distance(*start, *goal);
  const OpenKey firstKey = KeyOf(first.g + first.h, first.h, first.order, startIndex);
  firstBand_ = BandOf(firstKey);
  PushOpen(firstKey);

  // A goal the search cannot reach is known only once it has visited every node it can reach,
  // which may be most of the grid; a flood from the goal's side learns it after visiting that
  // side, which is often small (a ring of characters round the hero). It gets a head start (until
  // it has found kFloodHeadStart nodes) and then looks round a node for every kFloodEvery the
  // search closes, so it costs the search little.
  bool flooding = start != goal;
  uint32_t untilFlood = 0;
  if (flooding) {
    flood_.clear();
    floodNext_ = 0;
    flood_.push_back(goalIndex);
    cells[goalIndex].stamp = 4 * generation_;
    while (flooding && flood_.size() < kFloodHeadStart) {
      const GoalSide side = FloodStep();
      if (side == GoalSide::kShutIn) return std::nullopt;
      flooding = side == GoalSide::kOpen;
    }
    untilFlood = kFloodEvery;
  }

  while (!heap_.empty() || NextBand()) {
    const uint32_t index = IndexOf(PopOpen());
    Cell& current = cells[index];
    // An entry left behind by a later improvement of the same node.
    if (current.stamp == closedStamp) continue;
    current.stamp = closedStamp;
    if (flooding && --untilFlood == 0) {
      untilFlood = kFloodEvery;
      const GoalSide side = FloodStep();
      if (side == GoalSide::kShutIn) return std::nullopt;
      flooding = side == GoalSide::kOpen;
    }
    if (index == goalIndex) {
      std::vector<Node*> path;
      path.reserve(64);
      for (uint32_t at = goalIndex; at != startIndex; at = parents[at]) {
        if (path.size() > nodes.size()) {
          engine::Log::Error("Pathfinding: the parent links do not lead back to the start; no path");
          return std::vector<Node*>{};
        }
        Node& node = nodes[at];
        node.SetParent(&nodes[parents[at]]);
        node.SetGCost(cells[at].g);
        node.SetHCost(cells[at].h);
        path.push_back(&node);
      }
      start->SetParent(nullptr);
      start->SetGCost(0);
      start->SetHCost(first.h);
      std::reverse(path.begin(), path.end());
      return path;
    }

    const Node& here = nodes[index];
    const int cx = here.GridX(), cy = here.GridY();
    const bool inside = cx > 0 && cy > 0 && cx < sizeX - 1 && cy < sizeY - 1;
    const float currentCost = current.g;
#pragma GCC unroll 8
    for (int k = 0; k < 8; ++k) {
      if (!inside) {
        const int x = cx + kStepX[k], y = cy + kStepY[k];
        if (x < 0 || y < 0 || x >= sizeX || y >= sizeY) continue;
      }
      const uint32_t ni = static_cast<uint32_t>(static_cast<int>(index) + offset[k]);
      Cell& next = cells[ni];
      const uint32_t seen = next.stamp;
      if (seen > openStamp) continue;  // closed, or found blocked earlier in this search
      const Node& neighbour = nodes[ni];
      // A node's walkability is read once per search: the stamp remembers a blocked one, so the
      // many later looks at it read only the small cell.
      if (seen != openStamp && !neighbour.IsWalkable()) {
        next.stamp = blockedStamp;
        continue;
      }
      if (kNoSqueezes && kStepX[k] != 0 && kStepY[k] != 0 &&
          !nodes[static_cast<uint32_t>(static_cast<int>(index) + kStepX[k] * sizeY)].IsWalkable() &&
          !nodes[static_cast<uint32_t>(static_cast<int>(index) + kStepY[k])].IsWalkable())
        continue;
      const float cost = currentCost + (kUniform ? stepCost[k] : Distance(here, neighbour));
      if (seen != openStamp) {
        // The estimate of a node does not change within a search: measured once.
        next.stamp = openStamp;
        next.order = nextOrder++;
        next.h = Vector2::Distance(neighbour.Position(), goalAt);
      } else if (!(cost < next.g)) {
        continue;
      }
      next.g = cost;
      parents[ni] = index;
      Open(KeyOf(next.g + next.h, next.h, next.order, ni));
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
