#pragma once
// A square walkability grid laid over the level: a cell is blocked when its centre lies on a tile
// of any obstacle tilemap or close to one of a few blocking points (characters in the way). Each
// pathing character owns its grid, because the search keeps its bookkeeping in the nodes; what the
// tiles alone decide (per node: on a tile or not, and its region) is worked out once per level
// and shared by every grid laid over the same tilemaps and rectangle.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/enemies/Node.hpp"

namespace game {

using TilemapList = std::vector<engine::Ref<engine::Tilemap>>;

class Grid {
 public:
  // Largest grid built (2048 x 2048 nodes); bigger requests are refused like bad sizes.
  static constexpr int64_t kMaxNodes = int64_t{1} << 22;

  // `obstacleTilemaps` is the caller's list, read at every walkability test, so it must outlive
  // the grid. A missing list, a node size of 0 or less, an empty or non-finite rectangle, or a
  // rectangle of more than kMaxNodes nodes is refused with a log line: the grid then has no nodes
  // (IsValid() is false) and answers no node for every point.
  Grid(const TilemapList* obstacleTilemaps, engine::Vector2 bottomLeft, engine::Vector2 mapSize,
       float nodeDiameter);
  // The grid, or none when it is refused.
  static std::unique_ptr<Grid> Create(const TilemapList* obstacleTilemaps, engine::Vector2 bottomLeft,
                                      engine::Vector2 mapSize, float nodeDiameter);

  Grid(const Grid&) = delete;
  Grid& operator=(const Grid&) = delete;

  const TilemapList* obstacleTilemaps = nullptr;
  engine::Vector2 bottomLeft;
  engine::Vector2 mapSize;
  float nodeDiameter = 1;
  int gridSizeX = 0;
  int gridSizeY = 0;
  std::vector<engine::Vector2> dynamicObstacles;

  bool IsValid() const { return !nodes_.empty(); }
  bool IsPositionWalkable(engine::Vector2 worldPosition) const;
  Node* GetNodeAtPosition(engine::Vector2 position);
  // Up to eight surrounding nodes inside the grid, walkable or not, in the order (-1,-1), (-1,0),
  // (-1,1), (0,-1), (0,1), (1,-1), (1,0), (1,1).
  std::vector<Node*> GetNeighbors(const Node& node);
  // Takes effect at the next UpdateGrid; duplicates are kept.
  void AddDynamicObstacle(engine::Vector2 position) { dynamicObstacles.push_back(position); }
  void ClearDynamicObstacles() { dynamicObstacles.clear(); }
  void UpdateGrid();

  // Nodes column by column: node (x, y) is at x * gridSizeY + y.
  std::vector<Node>& GetNodes() { return nodes_; }
  const std::vector<Node>& GetNodes() const { return nodes_; }
  Node& NodeAt(int x, int y) { return nodes_[static_cast<size_t>(x) * static_cast<size_t>(gridSizeY) + static_cast<size_t>(y)]; }
  const Node& NodeAt(int x, int y) const {
    return nodes_[static_cast<size_t>(x) * static_cast<size_t>(gridSizeY) + static_cast<size_t>(y)];
  }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < gridSizeX && y < gridSizeY; }
  // False only when no search can lead from `start` to `goal`: both lie on open tiles that no
  // chain of open tiles connects (blocking points only ever close more). A start on a blocked
  // tile may step anywhere around it, so it is never ruled out. Follows the tiles as of the last
  // UpdateGrid (or the construction).
  bool MayConnect(const Node& start, const Node& goal) const;

  // The cost of a step from a node to its neighbour at (dx, dy) when every column and every row
  // lies the same distance from the next (exactly, in floats), so that cost is the same all over
  // the grid and equal to the distance between the two centres; otherwise false.
  bool UniformStepCost(int dx, int dy, float& cost) const {
    if (!uniformSteps_) return false;
    cost = stepCost_[static_cast<size_t>((dx != 0) + 2 * (dy != 0) - 1)];
    return true;
  }

  // Forgets the shared tile layers (a new level builds its own anyway; tests start clean).
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 private:
  bool IsOnObstacleTile(engine::Vector2 point) const;
  bool IsNearDynamicObstacle(engine::Vector2 point) const;
  // The tilemaps' state the cached tile walkability was computed from.
  struct TilemapStamp {
    const engine::Tilemap* map;
    uint64_t occupancy;
    uint64_t transform;
    bool operator==(const TilemapStamp&) const = default;
  };
  std::vector<TilemapStamp> CurrentStamps() const;

  // What the tiles decide for every node of one rectangle over one set of tilemaps, as of the
  // tilemaps' state in `stamps`.
  struct TileLayer {
    std::vector<engine::Ref<engine::Tilemap>> maps;  // a removed tilemap makes the layer stale
    std::vector<TilemapStamp> stamps;
    engine::Vector2 bottomLeft, mapSize;
    float nodeDiameter = 1;
    // Per node (same order as the nodes): on an obstacle tile or not.
    std::vector<uint8_t> onTile;
    // Per node, the number of its region of open tiles (eight neighbours, as the search steps);
    // kNoRegion on a blocked tile.
    std::vector<uint32_t> region;
  };
  static constexpr uint32_t kNoRegion = 0xffffffffu;
  // The layer for this grid's tilemaps as they are now: a shared one when another grid has
  // already worked it out, else a new one (then shared).
  std::shared_ptr<const TileLayer> CurrentLayer(const std::vector<TilemapStamp>& stamps) const;
  bool LayerMatches(const TileLayer& layer, const std::vector<TilemapStamp>& stamps) const;
  void LabelRegions(TileLayer& layer) const;
  void FindUniformSteps();

  std::vector<Node> nodes_;
  // Tile walkability per node, reused while no obstacle tilemap changes (UpdateGrid then only
  // has to lay the blocking points over it).
  std::shared_ptr<const TileLayer> tiles_;
  // Nodes on open tiles that the blocking points of the last UpdateGrid closed.
  std::vector<size_t> closedByPoints_;
  bool uniformSteps_ = false;
  float stepCost_[3] = {0, 0, 0};  // along x, along y, diagonal
};

}  // namespace game
