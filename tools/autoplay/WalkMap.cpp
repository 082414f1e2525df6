/*
 * Turns a generated level into a grid of open and blocked cells and answers where the scripted
 * player can stand, shoot and walk. Build must run first and Block after it, since a rebuild
 * starts the grid afresh. Grid lookups go through Index, which gives -1 outside the grid, so cells
 * off the map count as blocked. FindPath moves each end that is blocked to an open cell nearby,
 * then runs A* over the grid.
 */
#include "tools/autoplay/WalkMap.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "game/world/LevelGenerator.hpp"

namespace autoplay {

using engine::Vector2;
using engine::Vector2Int;

void WalkMap::Build(const game::LevelGenerator& generator) {
  walkable_.clear();
  size_ = {};
  const engine::Tilemap* ground = generator.groundTilemap.Get();
  if (!ground) return;
  // The grid has a margin of one cell round the map: a map width of 40 gives 42 columns, x from -1
  // to 40.
  min_ = {-1, -1};
  size_ = {generator.mapWidth + 2, generator.mapHeight + 2};
  origin_ = ground->CellToWorld({0, 0}).xy();
  walkable_.assign(static_cast<size_t>(size_.x) * static_cast<size_t>(size_.y), 0);
  const engine::Tilemap* blockers[] = {generator.wallTilemap.Get(), generator.obstacleTilemap.Get(),
                                       generator.waterTilemap.Get()};
  for (int y = 0; y < size_.y; ++y)
    for (int x = 0; x < size_.x; ++x) {
      Vector2Int cell{min_.x + x, min_.y + y};
      bool open = ground->HasTile(cell);
      for (const engine::Tilemap* map : blockers)
        if (open && map && map->HasTile(cell)) open = false;
      walkable_[static_cast<size_t>(Index(cell))] = open ? 1 : 0;
    }
}

void WalkMap::Block(Vector2 worldPoint) {
  int i = Index(CellOf(worldPoint));
  if (i >= 0) walkable_[static_cast<size_t>(i)] = 0;
}

int WalkMap::Index(Vector2Int cell) const {
  int x = cell.x - min_.x, y = cell.y - min_.y;
  if (x < 0 || y < 0 || x >= size_.x || y >= size_.y) return -1;
  return y * size_.x + x;
}

bool WalkMap::Walkable(Vector2Int cell) const {
  int i = Index(cell);
  return i >= 0 && walkable_[static_cast<size_t>(i)] != 0;
}

Vector2Int WalkMap::CellOf(Vector2 p) const {
  // Cells are one world unit wide and origin_ is the centre of cell (0, 0), so adding 0.5 before
  // the floor finds the cell around a point: with an origin of 0.5, x = 1.2 gives cell 1, whose
  // centre is 1.5.
  return {static_cast<int>(std::floor(p.x - origin_.x + 0.5f)), static_cast<int>(std::floor(p.y - origin_.y + 0.5f))};
}

Vector2 WalkMap::CentreOf(Vector2Int cell) const {
  return {origin_.x + static_cast<float>(cell.x), origin_.y + static_cast<float>(cell.y)};
}

bool WalkMap::NearWall(Vector2Int c) const {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (!Walkable({c.x + dx, c.y + dy})) return true;
  return false;
}

std::optional<Vector2Int> WalkMap::NearestWalkable(Vector2 p, int radius) const {
  const Vector2Int centre = CellOf(p);
  std::optional<Vector2Int> best;
  float bestDistance = std::numeric_limits<float>::max();
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx) {
      Vector2Int c{centre.x + dx, centre.y + dy};
      if (!Walkable(c)) continue;
      // A cell beside a wall counts half a unit further away, so an open cell at 1.2 beats one by
      // a wall at 0.8.
      float d = Vector2::Distance(CentreOf(c), p) + (NearWall(c) ? 0.5f : 0.0f);
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
  return best;
}

bool WalkMap::ClearLine(Vector2 from, Vector2 to) const {
  const float length = Vector2::Distance(from, to);
  // Samples lie a quarter unit or a little more apart and leave out both end points: a length of 2
  // gives 8 steps and 7 samples, a length below 0.5 gives none and passes.
  const int steps = std::max(1, static_cast<int>(length / 0.25f));
  for (int i = 1; i < steps; ++i) {
    Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps));
    if (!Walkable(CellOf(p))) return false;
  }
  return true;
}

std::optional<std::vector<Vector2>> WalkMap::FindPath(Vector2 from, Vector2 to) const {
  std::optional<Vector2Int> start = Walkable(CellOf(from)) ? std::optional<Vector2Int>(CellOf(from)) : NearestWalkable(from, 3);
  std::optional<Vector2Int> goal = Walkable(CellOf(to)) ? std::optional<Vector2Int>(CellOf(to)) : NearestWalkable(to, 4);
  if (!start || !goal) return std::nullopt;
  const size_t n = walkable_.size();
  std::vector<float> cost(n, std::numeric_limits<float>::max());
  std::vector<int> parent(n, -1);
  using Entry = std::pair<float, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
  auto heuristic = [&](Vector2Int c) { return std::hypot(float(c.x - goal->x), float(c.y - goal->y)); };
  const int s = Index(*start), g = Index(*goal);
  cost[static_cast<size_t>(s)] = 0;
  open.push({heuristic(*start), s});
  while (!open.empty()) {
    auto [f, i] = open.top();
    open.pop();
    if (i == g) break;
    Vector2Int c{min_.x + i % size_.x, min_.y + i / size_.x};
    // A cell is pushed again when a cheaper way to it turns up; the older entry shows by its
    // higher cost and is skipped.
    if (f - heuristic(c) > cost[static_cast<size_t>(i)] + 1e-3f) continue;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) {
        if (dx == 0 && dy == 0) continue;
        Vector2Int next{c.x + dx, c.y + dy};
        if (!Walkable(next)) continue;
        if (dx != 0 && dy != 0 && (!Walkable({c.x + dx, c.y}) || !Walkable({c.x, c.y + dy}))) continue;
        const int j = Index(next);
        float step = (dx != 0 && dy != 0) ? 1.4142f : 1.0f;
        // Six straight steps along a wall cost 6 * 1.8 = 10.8, while stepping out diagonally,
        // going four cells in the open and stepping back costs about 7.6, so the path swings out
        // where there is room.
        if (NearWall(next)) step += 0.8f;
        float candidate = cost[static_cast<size_t>(i)] + step;
        if (candidate < cost[static_cast<size_t>(j)]) {
          cost[static_cast<size_t>(j)] = candidate;
          parent[static_cast<size_t>(j)] = i;
          open.push({candidate + heuristic(next), j});
        }
      }
  }
  if (s != g && parent[static_cast<size_t>(g)] < 0) return std::nullopt;
  std::vector<Vector2> points;
  // The start's own centre is left out, so a path within one cell is an empty list, not a missing
  // one.
  for (int i = g; i != s && i >= 0; i = parent[static_cast<size_t>(i)])
    points.push_back(CentreOf({min_.x + i % size_.x, min_.y + i / size_.x}));
  std::reverse(points.begin(), points.end());
  return points;
}

}  // namespace autoplay
