#pragma once
// A grid of tiles: data only (drawing is the tilemap renderer's job, colliders are
// TilemapCollider2D's). Cells are integer (x, y); cell (x, y) covers [x, x+1) x [y, y+1) in the
// object's local space, so the grid's origin is the object's position and a cell is one world unit
// (16 pixels) at scale 1.
//
// Tile ids index a small palette of tile names (`tileNames()`): id i means the tile asset named
// tileNames()[i]; kNoTile (-1) is an empty cell. A renderer resolves each name to its picture once
// per palette change. Storage is sparse, in 16 x 16 chunks, so maps of any extent cost only what
// they paint.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.hpp"

namespace engine {

// A block of cells: `min` is the lowest cell, `size` the number of columns and rows. max() is
// exclusive (one past the last column and row).
struct CellBounds {
  Vector2Int min{};
  Vector2Int size{};

  Vector2Int max() const { return {min.x + size.x, min.y + size.y}; }
  bool empty() const { return size.x <= 0 || size.y <= 0; }
  bool Contains(Vector2Int c) const {
    return c.x >= min.x && c.y >= min.y && c.x < min.x + size.x && c.y < min.y + size.y;
  }
  bool operator==(const CellBounds&) const = default;
};

class Tilemap : public Component {
 public:
  static constexpr int kNoTile = -1;

  Tilemap();
  ~Tilemap() override;

  // The object's name: scenes find their tilemaps by it ("WaterTiles", "Objects_Collider"...).
  const std::string& name() const;

  // ---- palette
  const std::vector<std::string>& tileNames() const { return tileNames_; }
  void SetTileNames(std::vector<std::string> names);
  // Id of an existing name, or a new id for it.
  int AddTileName(std::string_view name);
  // kNoTile for a name not in the palette.
  int TileId(std::string_view name) const;
  // Empty for an id outside the palette.
  const std::string& TileName(int id) const;

  // ---- cells
  // kNoTile clears the cell; an id outside the palette is refused with a log line.
  void SetTile(Vector2Int cell, int tileId);
  // Adds the name to the palette when it is new; an empty name clears the cell.
  void SetTile(Vector2Int cell, std::string_view tileName);
  int GetTile(Vector2Int cell) const;
  const std::string& GetTileName(Vector2Int cell) const;
  bool HasTile(Vector2Int cell) const { return GetTile(cell) != kNoTile; }
  void ClearAllTiles();
  int usedCellCount() const { return usedCells_; }
  // Every painted cell, bottom row first, left to right.
  std::vector<Vector2Int> GetUsedCells() const;

  // Grows to take in every painted cell and never shrinks by itself (clearing cells keeps it);
  // CompressBounds shrinks it to the painted cells. Empty after ClearAllTiles.
  CellBounds cellBounds() const { return bounds_; }
  void CompressBounds();

  // ---- placement
  Vector2 cellSize() const { return {1, 1}; }
  // Centre of the cell in world space (z is the tilemap's depth).
  Vector3 CellToWorld(Vector2Int cell) const;
  // Lowest corner of the cell in world space.
  Vector3 CellCornerToWorld(Vector2Int cell) const;
  Vector2Int WorldToCell(Vector3 worldPosition) const;

  // ---- tint for the renderer
  Color color = Color::White();  // whole map
  void SetTileColor(Vector2Int cell, Color tint);
  Color GetTileColor(Vector2Int cell) const;  // white when not set

  // ---- change tracking
  // Bumped on every change (tiles, palette, per-tile tint): renderers rebuild on it.
  uint64_t version() const { return version_; }
  // Bumped only when cells become painted or empty: colliders rebuild on it.
  uint64_t occupancyVersion() const { return occupancyVersion_; }
  // Cells are kept in blocks of kBlockSize x kBlockSize (block (bx, by) holds the cells with
  // x >> kBlockShift == bx, likewise y). A block's version is the map's version at the last change
  // of one of its cells or tints, 0 for a block never painted; versions only grow, so the largest
  // over some blocks changes whenever one of them changes (chunk caches compare it).
  static constexpr int kBlockShift = 4;
  static constexpr int kBlockSize = 1 << kBlockShift;
  uint64_t BlockVersion(int bx, int by) const;
  // Bumped when any cell may look different at once: a new palette, everything cleared.
  uint64_t paletteVersion() const { return paletteVersion_; }

 private:
  static constexpr int kChunkShift = kBlockShift;
  static constexpr int kChunkSize = 1 << kChunkShift;
  struct Chunk {
    std::array<int32_t, kChunkSize * kChunkSize> tiles;
    int used = 0;
    uint64_t version = 0;
    Chunk() { tiles.fill(kNoTile); }
  };
  static uint64_t Key(int x, int y) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32) | static_cast<uint32_t>(y);
  }
  const Chunk* FindChunk(int cx, int cy) const;
  void Grow(Vector2Int cell);

  std::vector<std::string> tileNames_;
  std::unordered_map<uint64_t, std::unique_ptr<Chunk>> chunks_;
  std::unordered_map<uint64_t, Color> tints_;
  mutable uint64_t cachedKey_ = 0;
  mutable const Chunk* cachedChunk_ = nullptr;
  CellBounds bounds_{};
  int usedCells_ = 0;
  uint64_t version_ = 1;
  uint64_t occupancyVersion_ = 1;
  uint64_t paletteVersion_ = 1;
};

}  // namespace engine
