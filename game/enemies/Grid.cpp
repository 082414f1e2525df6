/*
 * Turns a rectangle of the level into nodes marked open or blocked, for a path search to walk. The
 * constructor checks the request, places the node centres and takes a tile layer, which holds the
 * blocked flags and region numbers and is shared between grids through a small static list.
 * UpdateGrid must run after tilemaps or blocking points change: it renews the layer if the
 * tilemaps' stamps differ, then closes nodes near the points. The node flags and MayConnect show
 * the state of that last update, while IsPositionWalkable reads the tilemaps and points directly.
 */
#include "game/enemies/Grid.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

bool Finite(engine::Vector2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

std::string Describe(engine::Vector2 bottomLeft, engine::Vector2 mapSize, float nodeDiameter) {
  return engine::Format("bottom-left ({0}, {1}), size {2} x {3}, node size {4}", bottomLeft.x, bottomLeft.y,
                        mapSize.x, mapSize.y, nodeDiameter);
}

}  // namespace

Grid::Grid(const TilemapList* tilemaps, engine::Vector2 bl, engine::Vector2 size, float diameter)
    : obstacleTilemaps(tilemaps), bottomLeft(bl), mapSize(size), nodeDiameter(diameter) {
  const char* problem = nullptr;
  if (!tilemaps)
    problem = "no obstacle tilemap list";
  else if (!std::isfinite(diameter) || diameter <= 0)
    problem = "a node size of 0 or less";
  else if (!Finite(bl) || !Finite(size) || size.x <= 0 || size.y <= 0)
    problem = "an empty rectangle";
  if (!problem) {
    // A 10 by 6 rectangle with node size 0.5 gives 20 columns and 12 rows, so 240 nodes. The
    // division runs only after the checks above have ruled out a zero or non-finite node size.
    gridSizeX = engine::RoundToInt(size.x / diameter);
    gridSizeY = engine::RoundToInt(size.y / diameter);
    if (gridSizeX <= 0 || gridSizeY <= 0)
      problem = "a rectangle smaller than one node";
    else if (int64_t{gridSizeX} * int64_t{gridSizeY} > kMaxNodes)
      problem = "more nodes than a grid may hold";
  }
  if (problem) {
    engine::Log::Error(std::string("Grid refused: ") + problem + " (" + Describe(bl, size, diameter) + "); no path finding on it");
    // Zero sizes make Contains refuse every index, in step with the empty node list.
    gridSizeX = gridSizeY = 0;
    return;
  }

  nodes_.reserve(static_cast<size_t>(gridSizeX) * static_cast<size_t>(gridSizeY));
  for (int x = 0; x < gridSizeX; ++x)
    for (int y = 0; y < gridSizeY; ++y) {
      // Centres sit half a node in from the edge: with node size 0.5 and a left edge at 0, the
      // columns lie at 0.25, 0.75, 1.25. The y loop is the inner one because NodeAt expects whole
      // columns in a row; with 12 rows, node (3, 2) is at 3 * 12 + 2 = 38.
      engine::Vector2 centre{bottomLeft.x + nodeDiameter * 0.5f + static_cast<float>(x) * nodeDiameter,
                             bottomLeft.y + nodeDiameter * 0.5f + static_cast<float>(y) * nodeDiameter};
      Node& node = nodes_.emplace_back(centre, true);
      node.gridX_ = x;
      node.gridY_ = y;
    }
  // No blocking points yet: the tiles alone decide.
  tiles_ = CurrentLayer(CurrentStamps());
  for (size_t i = 0; i < nodes_.size(); ++i) nodes_[i].isWalkable_ = tiles_->onTile[i] == 0;
  FindUniformSteps();
}

namespace {

// The layers worked out so far, newest last; a handful covers every level a run keeps alive.
constexpr size_t kKeptLayers = 4;
// Held as untyped pointers because TileLayer is private to Grid and cannot be named here;
// CurrentLayer casts them back.
std::vector<std::shared_ptr<const void>>& SharedLayers() {
  static std::vector<std::shared_ptr<const void>> layers;
  return layers;
}

}  // namespace

// Existing grids keep working, as each holds its own reference to its layer in tiles_.
void Grid::Reset() { SharedLayers().clear(); }

// Rectangle and node size are compared exactly, because flags and regions are stored by node index
// and fit only a grid with the same centres.
bool Grid::LayerMatches(const TileLayer& layer, const std::vector<TilemapStamp>& stamps) const {
  if (layer.stamps != stamps || layer.maps.size() != stamps.size() || !(layer.bottomLeft == bottomLeft) ||
      !(layer.mapSize == mapSize) || layer.nodeDiameter != nodeDiameter)
    return false;
  // A stamp names a tilemap by its address, which a later tilemap may reuse: the kept handles
  // tell a removed one.
  for (size_t i = 0; i < stamps.size(); ++i)
    if (layer.maps[i].Get() != stamps[i].map) return false;
  return true;
}

std::shared_ptr<const Grid::TileLayer> Grid::CurrentLayer(const std::vector<TilemapStamp>& stamps) const {
  auto& shared = SharedLayers();
  // Newest first, so the layer added last is found soonest.
  for (auto it = shared.rbegin(); it != shared.rend(); ++it) {
    auto layer = std::static_pointer_cast<const TileLayer>(*it);
    if (LayerMatches(*layer, stamps)) return layer;
  }
  auto layer = std::make_shared<TileLayer>();
  layer->stamps = stamps;
  // Filled in the same order as the stamps, one handle per list entry, because LayerMatches
  // compares the two by index.
  if (obstacleTilemaps)
    for (const auto& ref : *obstacleTilemaps) layer->maps.push_back(ref);
  layer->bottomLeft = bottomLeft;
  layer->mapSize = mapSize;
  layer->nodeDiameter = nodeDiameter;
  layer->onTile.resize(nodes_.size());
  // One lookup per node and tilemap, until a tile is found; this is the work that sharing a layer
  // saves.
  for (size_t i = 0; i < nodes_.size(); ++i) layer->onTile[i] = IsOnObstacleTile(nodes_[i].Position()) ? 1 : 0;
  LabelRegions(*layer);
  // Layers of removed tilemaps can never match again.
  std::erase_if(shared, [](const std::shared_ptr<const void>& kept) {
    const auto& old = *std::static_pointer_cast<const TileLayer>(kept);
    for (size_t i = 0; i < old.maps.size(); ++i)
      if (old.stamps[i].map && !old.maps[i]) return true;
    return false;
  });
  // A fifth layer pushes out the oldest. Grids still using that one keep it alive through their
  // own pointer.
  if (shared.size() >= kKeptLayers) shared.erase(shared.begin());
  shared.push_back(layer);
  return layer;
}

// Compares each gap with the first one exactly. Rounding can make gaps differ slightly, for
// instance far from the origin, and then uniformSteps_ stays false and UniformStepCost gives no
// cost.
void Grid::FindUniformSteps() {
  uniformSteps_ = false;
  if (nodes_.empty()) return;
  // Columns differ only in x and rows only in y (each centre comes from its own column and row),
  // so one gap per axis, the same everywhere, makes every step of a kind cost the same.
  const float gapX = gridSizeX > 1 ? NodeAt(1, 0).Position().x - NodeAt(0, 0).Position().x : nodeDiameter;
  const float gapY = gridSizeY > 1 ? NodeAt(0, 1).Position().y - NodeAt(0, 0).Position().y : nodeDiameter;
  for (int x = 1; x < gridSizeX; ++x)
    if (NodeAt(x, 0).Position().x - NodeAt(x - 1, 0).Position().x != gapX) return;
  for (int y = 1; y < gridSizeY; ++y)
    if (NodeAt(0, y).Position().y - NodeAt(0, y - 1).Position().y != gapY) return;
  // The same arithmetic as the distance between two centres.
  stepCost_[0] = engine::Vector2{gapX, 0}.Length();
  stepCost_[1] = engine::Vector2{0, gapY}.Length();
  stepCost_[2] = engine::Vector2{gapX, gapY}.Length();
  uniformSteps_ = true;
}

// Flood fill: each open node without a number starts a new region and passes its number to all
// open nodes it can reach. Diagonal steps count, so two open cells touching only at a corner share
// a region. The explicit stack keeps a large region from exhausting the call stack.
void Grid::LabelRegions(TileLayer& layer) const {
  const std::vector<uint8_t>& onTile = layer.onTile;
  std::vector<uint32_t>& region = layer.region;
  region.assign(onTile.size(), kNoRegion);
  std::vector<size_t> stack;
  uint32_t next = 0;
  for (size_t seed = 0; seed < onTile.size(); ++seed) {
    if (onTile[seed] || region[seed] != kNoRegion) continue;
    region[seed] = next;
    stack.push_back(seed);
    while (!stack.empty()) {
      const size_t i = stack.back();
      stack.pop_back();
      // Undoes the column-by-column index: with 12 rows, node 38 is column 38 / 12 = 3 and row 38
      // % 12 = 2.
      const int x = static_cast<int>(i / static_cast<size_t>(gridSizeY));
      const int y = static_cast<int>(i % static_cast<size_t>(gridSizeY));
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          if ((dx == 0 && dy == 0) || !Contains(x + dx, y + dy)) continue;
          const size_t j = static_cast<size_t>(x + dx) * static_cast<size_t>(gridSizeY) + static_cast<size_t>(y + dy);
          if (onTile[j] || region[j] != kNoRegion) continue;
          // Numbered when pushed, not when popped, so no node enters the stack twice.
          region[j] = next;
          stack.push_back(j);
        }
    }
    ++next;
  }
}

// Compares two stored region numbers, with no search. Without a layer, or with a node outside this
// grid, nothing can be ruled out and the answer is true.
bool Grid::MayConnect(const Node& start, const Node& goal) const {
  if (!tiles_ || tiles_->region.empty() || !Contains(start.GridX(), start.GridY()) ||
      !Contains(goal.GridX(), goal.GridY()))
    return true;
  auto at = [this](const Node& n) {
    return tiles_
        ->region[static_cast<size_t>(n.GridX()) * static_cast<size_t>(gridSizeY) + static_cast<size_t>(n.GridY())];
  };
  const uint32_t from = at(start);
  return from == kNoRegion || from == at(goal);
}

std::unique_ptr<Grid> Grid::Create(const TilemapList* tilemaps, engine::Vector2 bl, engine::Vector2 size,
                                   float diameter) {
  auto grid = std::make_unique<Grid>(tilemaps, bl, size, diameter);
  if (!grid->IsValid()) return nullptr;
  return grid;
}

bool Grid::IsOnObstacleTile(engine::Vector2 point) const {
  if (!obstacleTilemaps) return false;
  for (const auto& ref : *obstacleTilemaps) {
    const engine::Tilemap* map = ref.Get();
    if (map && map->HasTile(map->WorldToCell({point.x, point.y, 0}))) return true;
  }
  return false;
}

// The comparison is strict: with node size 1, a point exactly 0.5 away from an obstacle is still
// open.
bool Grid::IsNearDynamicObstacle(engine::Vector2 point) const {
  for (const engine::Vector2& obstacle : dynamicObstacles)
    if (engine::Vector2::Distance(point, obstacle) < nodeDiameter / 2) return true;
  return false;
}

bool Grid::IsPositionWalkable(engine::Vector2 worldPosition) const {
  return !IsOnObstacleTile(worldPosition) && !IsNearDynamicObstacle(worldPosition);
}

// The left and bottom edges belong to the grid, the right and top edges do not. The pointer leads
// into nodes_, so it must not outlive the grid.
Node* Grid::GetNodeAtPosition(engine::Vector2 position) {
  if (nodes_.empty() || !Finite(position)) return nullptr;
  engine::Vector2 local = position - bottomLeft;
  if (local.x < 0 || local.y < 0 || local.x >= mapSize.x || local.y >= mapSize.y) return nullptr;
  // The clamp matters when the width is no whole number of nodes: width 10.4 with node size 1
  // gives 10 columns, and a point at 10.2 falls to column 9 instead of past the end.
  int x = std::clamp(static_cast<int>(std::floor(local.x / nodeDiameter)), 0, gridSizeX - 1);
  int y = std::clamp(static_cast<int>(std::floor(local.y / nodeDiameter)), 0, gridSizeY - 1);
  return &NodeAt(x, y);
}

// Finds the cell from the node's position rather than its stored indices, so a node of another
// grid gets the neighbours around the same place here.
std::vector<Node*> Grid::GetNeighbors(const Node& node) {
  std::vector<Node*> out;
  if (nodes_.empty()) return out;
  engine::Vector2 local = node.Position() - bottomLeft;
  // Far-off positions are clamped before the conversion; they have no neighbours either way.
  auto index = [&](float v) {
    return static_cast<int>(std::clamp(std::floor(v / nodeDiameter), -2.0f, static_cast<float>(kMaxNodes)));
  };
  const int nx = index(local.x), ny = index(local.y);
  out.reserve(8);
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) {
      if (dx == 0 && dy == 0) continue;
      if (Contains(nx + dx, ny + dy)) out.push_back(&NodeAt(nx + dx, ny + dy));
    }
  return out;
}

std::vector<Grid::TilemapStamp> Grid::CurrentStamps() const {
  std::vector<TilemapStamp> stamps;
  if (!obstacleTilemaps) return stamps;
  stamps.reserve(obstacleTilemaps->size());
  for (const auto& ref : *obstacleTilemaps) {
    const engine::Tilemap* map = ref.Get();
    // A removed tilemap still gets an empty stamp, which keeps stamps and list entries aligned by
    // index.
    stamps.push_back(map ? TilemapStamp{map, map->occupancyVersion(), map->transform().Version()}
                         : TilemapStamp{nullptr, 0, 0});
  }
  return stamps;
}

void Grid::UpdateGrid() {
  if (nodes_.empty()) return;
  std::vector<TilemapStamp> stamps = CurrentStamps();
  // The stamps alone would miss a new tilemap at an old address, hence the second test through the
  // handles.
  if (!tiles_ || stamps != tiles_->stamps || !LayerMatches(*tiles_, stamps)) {
    tiles_ = CurrentLayer(stamps);
    for (size_t i = 0; i < nodes_.size(); ++i) nodes_[i].isWalkable_ = tiles_->onTile[i] == 0;
  } else {
    // The tiles are as they were: only the nodes the last blocking points closed can differ from
    // them (walkability changes nowhere else), so a re-plan does not pass over the whole grid.
    for (size_t i : closedByPoints_) nodes_[i].isWalkable_ = tiles_->onTile[i] == 0;
  }
  // Both branches have put these nodes back to their tile state, so the list can start afresh.
  closedByPoints_.clear();
  // A blocking point can only reach the nodes of its own cell and the ring around it; the test
  // on each of them is the same as the walkability test of a point.
  for (const engine::Vector2& obstacle : dynamicObstacles) {
    if (!Finite(obstacle)) continue;
    const double fx = std::floor((static_cast<double>(obstacle.x) - bottomLeft.x) / nodeDiameter);
    const double fy = std::floor((static_cast<double>(obstacle.y) - bottomLeft.y) / nodeDiameter);
    // Done on doubles before the conversion, since a far-off point may not fit an int. A point
    // just outside still counts: cell -1 reaches column 0.
    if (fx < -2 || fy < -2 || fx > gridSizeX + 1 || fy > gridSizeY + 1) continue;
    const int cx = static_cast<int>(fx), cy = static_cast<int>(fy);
    for (int x = std::max(cx - 1, 0); x <= std::min(cx + 1, gridSizeX - 1); ++x)
      for (int y = std::max(cy - 1, 0); y <= std::min(cy + 1, gridSizeY - 1); ++y) {
        const size_t index = static_cast<size_t>(x) * static_cast<size_t>(gridSizeY) + static_cast<size_t>(y);
        Node& node = nodes_[index];
        // With node size 1 and the corner at (0, 0), a point at (3.4, 2.5) closes node (3, 2),
        // whose centre is 0.1 away, but not (2, 2) at 0.9. Testing isWalkable_ keeps tile-blocked
        // nodes out of the list and enters a node once even when points repeat.
        if (engine::Vector2::Distance(node.Position(), obstacle) < nodeDiameter / 2 && node.isWalkable_) {
          node.isWalkable_ = false;
          closedByPoints_.push_back(index);
        }
      }
  }
}

}  // namespace game
