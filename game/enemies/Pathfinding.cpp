#include "game/enemies/Pathfinding.hpp"

#include <algorithm>
#include <bit>
#include <limits>

#include "engine/core/Log.hpp"

namespace {
using engine::Vector2;
}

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

uint64_t Pathfinding::KeyOf(float f, float h) {
  return (uint64_t{std::bit_cast<uint32_t>(f)} << 32) | std::bit_cast<uint32_t>(h);
}

namespace {

template <class Entry>
bool Less(const Entry& a, const Entry& b) {
  return a.fh != b.fh ? a.fh < b.fh : a.order < b.order;
}

}  // namespace

void Pathfinding::PushOpen(const OpenEntry& entry) {
  size_t i = heap_.size();
  heap_.push_back(entry);
  while (i > 0) {
    const size_t parent = (i - 1) / 2;
    if (!Less(entry, heap_[parent])) break;
    heap_[i] = heap_[parent];
    i = parent;
  }
  heap_[i] = entry;
}

Pathfinding::OpenEntry Pathfinding::PopOpen() {
  const OpenEntry top = heap_.front();
  const OpenEntry last = heap_.back();
  heap_.pop_back();
  const size_t n = heap_.size();
  if (n == 0) return top;
  size_t i = 0;
  for (;;) {
    size_t child = 2 * i + 1;
    if (child >= n) break;
    if (child + 1 < n && Less(heap_[child + 1], heap_[child])) ++child;
    if (!Less(heap_[child], last)) break;
    heap_[i] = heap_[child];
    i = child;
  }
  heap_[i] = last;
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
  const uint32_t gen = generation_;
  const int sizeY = grid->gridSizeY, sizeX = grid->gridSizeX;
  std::vector<Node>& nodes = grid->GetNodes();
  auto indexOf = [sizeY](const Node& n) {
    return static_cast<uint32_t>(n.GridX()) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(n.GridY());
  };
  uint32_t nextOrder = 0;
  // Step costs by direction, (dx + 1) * 3 + (dy + 1); on a grid of even spacing each is one
  // number, else each step measures its own.
  float stepCost[9] = {};
  bool uniform = true;
  for (int dx = -1; dx <= 1 && uniform; ++dx)
    for (int dy = -1; dy <= 1 && uniform; ++dy)
      if (dx != 0 || dy != 0) uniform = grid->UniformStepCost(dx, dy, stepCost[(dx + 1) * 3 + (dy + 1)]);
  const Vector2 goalAt = goal->Position();

  const uint32_t startIndex = indexOf(*start);
  start->SetParent(nullptr);
  start->SetGCost(0);
  start->SetHCost(Distance(*start, *goal));
  marks_[startIndex].touched = gen;
  marks_[startIndex].open = gen;
  marks_[startIndex].order = nextOrder++;
  PushOpen({KeyOf(start->FCost(), start->HCost()), marks_[startIndex].order, startIndex});

  while (!heap_.empty()) {
    const OpenEntry entry = PopOpen();
    // An entry left behind by a later improvement of the same node.
    Marks& marks = marks_[entry.index];
    if (marks.closed == gen) continue;
    Node& current = nodes[entry.index];
    marks.open = 0;
    marks.closed = gen;
    if (&current == goal) return RetracePath(start, goal);

    const int cx = current.GridX(), cy = current.GridY();
    const float currentCost = current.GCost();
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = cx + dx;
      if (x < 0 || x >= sizeX) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        if (dx == 0 && dy == 0) continue;
        const int y = cy + dy;
        if (y < 0 || y >= sizeY) continue;
        const uint32_t ni = static_cast<uint32_t>(x) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(y);
        Marks& next = marks_[ni];
        if (next.closed == gen) continue;
        Node& neighbour = nodes[ni];
        if (!neighbour.IsWalkable()) continue;
        if (avoidCornerSqueezes && dx != 0 && dy != 0 &&
            (!nodes[static_cast<uint32_t>(x) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(cy)].IsWalkable() &&
             !nodes[static_cast<uint32_t>(cx) * static_cast<uint32_t>(sizeY) + static_cast<uint32_t>(y)].IsWalkable()))
          continue;
        const float step = uniform ? stepCost[(dx + 1) * 3 + (dy + 1)] : Distance(current, neighbour);
        const float cost = currentCost + step;
        const bool inOpen = next.open == gen;
        const bool touched = next.touched == gen;
        if (!inOpen || cost < (touched ? neighbour.GCost() : std::numeric_limits<float>::max())) {
          neighbour.SetGCost(cost);
          neighbour.SetParent(&current);
          // The estimate of a node does not change within a search: measured once.
          if (!touched) neighbour.SetHCost(Vector2::Distance(neighbour.Position(), goalAt));
          next.touched = gen;
          if (!inOpen) {
            next.open = gen;
            next.order = nextOrder++;
          }
          PushOpen({KeyOf(neighbour.FCost(), neighbour.HCost()), next.order, ni});
        }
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
