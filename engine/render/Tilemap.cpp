/*
 * Stores a sparse grid of palette indices in square chunks that are created when first painted,
 * and converts between cells and world positions. Edits to cells go through SetTile, which keeps
 * the used-cell counts, bounds and tints in step. Version counters tell observers what changed:
 * version_ moves with each palette, tile or tint change, occupancyVersion_ only when cells become
 * used or empty. FindChunk remembers the last chunk it found, which makes runs of nearby lookups
 * cheap.
 */
#include "engine/render/Tilemap.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
const std::string kEmptyName;
}

Tilemap::Tilemap() = default;
Tilemap::~Tilemap() = default;

const std::string& Tilemap::name() const { return gameObject().name; }

// Painted cells keep their numbers: a cell holding 2 now shows the new third name, or an empty
// name if the list is shorter.
void Tilemap::SetTileNames(std::vector<std::string> names) {
  tileNames_ = std::move(names);
  ++version_;
  ++paletteVersion_;
}

int Tilemap::AddTileName(std::string_view n) {
  if (int id = TileId(n); id != kNoTile) return id;
  tileNames_.emplace_back(n);
  // Appending leaves existing ids with the same names, so paletteVersion_ does not move as it does
  // in SetTileNames.
  ++version_;
  return static_cast<int>(tileNames_.size()) - 1;
}

int Tilemap::TileId(std::string_view n) const {
  for (size_t i = 0; i < tileNames_.size(); ++i)
    if (tileNames_[i] == n) return static_cast<int>(i);
  return kNoTile;
}

const std::string& Tilemap::TileName(int id) const {
  return id >= 0 && static_cast<size_t>(id) < tileNames_.size() ? tileNames_[static_cast<size_t>(id)] : kEmptyName;
}

const Tilemap::Chunk* Tilemap::FindChunk(int cx, int cy) const {
  uint64_t key = Key(cx, cy);
  // The pointer stays good while the map grows because each chunk is allocated on its own. Code
  // that removes chunks must clear it, as ClearAllTiles does.
  if (cachedChunk_ && cachedKey_ == key) return cachedChunk_;
  auto it = chunks_.find(key);
  if (it == chunks_.end()) return nullptr;
  cachedKey_ = key;
  cachedChunk_ = it->second.get();
  return cachedChunk_;
}

// The upper edge is exclusive, hence the + 1. Bounds covering only (0, 0), grown by (-2, 3), start
// at (-2, 0) with size (3, 4).
void Tilemap::Grow(Vector2Int c) {
  if (bounds_.empty()) {
    bounds_ = {c, {1, 1}};
    return;
  }
  Vector2Int lo{std::min(bounds_.min.x, c.x), std::min(bounds_.min.y, c.y)};
  Vector2Int hi{std::max(bounds_.max().x, c.x + 1), std::max(bounds_.max().y, c.y + 1)};
  bounds_ = {lo, {hi.x - lo.x, hi.y - lo.y}};
}

void Tilemap::SetTile(Vector2Int cell, int tileId) {
  if (tileId < kNoTile || (tileId != kNoTile && static_cast<size_t>(tileId) >= tileNames_.size())) {
    Log::Warning("Tilemap '" + name() + "': tile id " + std::to_string(tileId) + " at (" + std::to_string(cell.x) +
                     ", " + std::to_string(cell.y) + ") is not in its palette of " +
                     std::to_string(tileNames_.size()) + "; the cell is left as it was",
                 &gameObject());
    return;
  }
  // The shift rounds down for negative cells too, and the mask gives an offset that is never
  // negative. With chunks of 32, for example, cell -1 falls in chunk -1 at offset 31.
  const int cx = cell.x >> kChunkShift, cy = cell.y >> kChunkShift;
  const size_t index = static_cast<size_t>((cell.y & (kChunkSize - 1)) * kChunkSize + (cell.x & (kChunkSize - 1)));
  Chunk* chunk = const_cast<Chunk*>(FindChunk(cx, cy));
  if (!chunk) {
    // Erasing where nothing was painted must not create a chunk.
    if (tileId == kNoTile) return;
    auto owned = std::make_unique<Chunk>();
    chunk = owned.get();
    chunks_[Key(cx, cy)] = std::move(owned);
    cachedKey_ = Key(cx, cy);
    cachedChunk_ = chunk;
  }
  int32_t& slot = chunk->tiles[index];
  // Repainting the same tile leaves the versions alone, so observers do not redo their work.
  if (slot == tileId) return;
  const bool wasUsed = slot != kNoTile, nowUsed = tileId != kNoTile;
  slot = tileId;
  ++version_;
  chunk->version = version_;
  // Swapping one tile for another changes the picture but not which cells are used, so the counts
  // and occupancyVersion_ stay.
  if (wasUsed != nowUsed) {
    ++occupancyVersion_;
    chunk->used += nowUsed ? 1 : -1;
    usedCells_ += nowUsed ? 1 : -1;
  }
  // Erasing drops the tint, so a tile painted here later starts white, while replacing a tile
  // keeps it. Bounds do not shrink on erase; CompressBounds does that.
  if (nowUsed)
    Grow(cell);
  else
    tints_.erase(Key(cell.x, cell.y));
}

void Tilemap::SetTile(Vector2Int cell, std::string_view tileName) {
  SetTile(cell, tileName.empty() ? kNoTile : AddTileName(tileName));
}

int Tilemap::GetTile(Vector2Int cell) const {
  const Chunk* chunk = FindChunk(cell.x >> kChunkShift, cell.y >> kChunkShift);
  if (!chunk) return kNoTile;
  return chunk->tiles[static_cast<size_t>((cell.y & (kChunkSize - 1)) * kChunkSize + (cell.x & (kChunkSize - 1)))];
}

const std::string& Tilemap::GetTileName(Vector2Int cell) const { return TileName(GetTile(cell)); }

void Tilemap::ClearAllTiles() {
  // Tested before usedCells_ is zeroed, so clearing an empty map does not report an occupancy
  // change.
  if (usedCells_ > 0) ++occupancyVersion_;
  chunks_.clear();
  tints_.clear();
  cachedChunk_ = nullptr;
  bounds_ = {};
  usedCells_ = 0;
  ++version_;
  ++paletteVersion_;
}

// Takes chunk coordinates, not cells, and gives 0 for a block without a chunk. ClearAllTiles does
// not restart version_, so a repainted block gets a newer number than it had before.
uint64_t Tilemap::BlockVersion(int bx, int by) const {
  const Chunk* chunk = FindChunk(bx, by);
  return chunk ? chunk->version : 0;
}

std::vector<Vector2Int> Tilemap::GetUsedCells() const {
  std::vector<Vector2Int> cells;
  cells.reserve(static_cast<size_t>(usedCells_));
  for (const auto& [key, chunk] : chunks_) {
    // Chunks whose tiles were all erased stay in the map and are passed over.
    if (chunk->used == 0) continue;
    // Undoes the packing of the key, x in the high half and y in the low; the signed casts bring
    // back negatives, so 0xFFFFFFFF reads as -1.
    const int cx = static_cast<int32_t>(key >> 32), cy = static_cast<int32_t>(key & 0xFFFFFFFFu);
    for (int i = 0; i < kChunkSize * kChunkSize; ++i)
      if (chunk->tiles[static_cast<size_t>(i)] != kNoTile)
        cells.push_back({cx * kChunkSize + (i & (kChunkSize - 1)), cy * kChunkSize + (i >> kChunkShift)});
  }
  // Sorted by row from the bottom, then by x, so the result does not depend on the order in which
  // chunks are stored.
  std::sort(cells.begin(), cells.end(),
            [](Vector2Int a, Vector2Int b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
  return cells;
}

void Tilemap::CompressBounds() {
  CellBounds tight{};
  for (Vector2Int c : GetUsedCells()) {
    if (tight.empty()) {
      tight = {c, {1, 1}};
      continue;
    }
    Vector2Int lo{std::min(tight.min.x, c.x), std::min(tight.min.y, c.y)};
    Vector2Int hi{std::max(tight.max().x, c.x + 1), std::max(tight.max().y, c.y + 1)};
    tight = {lo, {hi.x - lo.x, hi.y - lo.y}};
  }
  bounds_ = tight;
}

Vector3 Tilemap::CellToWorld(Vector2Int cell) const {
  // Adding a half gives the middle of the cell: (3, -1) becomes local (3.5, -0.5).
  return transform().TransformPoint({static_cast<float>(cell.x) + 0.5f, static_cast<float>(cell.y) + 0.5f, 0});
}

Vector3 Tilemap::CellCornerToWorld(Vector2Int cell) const {
  return transform().TransformPoint({static_cast<float>(cell.x), static_cast<float>(cell.y), 0});
}

Vector2Int Tilemap::WorldToCell(Vector3 worldPosition) const {
  Vector3 local = transform().InverseTransformPoint(worldPosition);
  // Far or broken positions land on a cell no map paints, rather than overflowing.
  auto toCell = [](float v) {
    // NaN would pass through the clamp and has no valid integer value, so it is caught first.
    // Floor, unlike a plain cast, puts -0.2 in cell -1, and the limit of 1e9 fits an int.
    if (!std::isfinite(v)) return INT_MIN / 2;
    return static_cast<int>(std::clamp(std::floor(v), -1e9f, 1e9f));
  };
  return {toCell(local.x), toCell(local.y)};
}

void Tilemap::SetTileColor(Vector2Int cell, Color tint) {
  // The chunk lookup at the end is used without a null check and relies on this test: a cell with
  // a tile has a chunk.
  if (!HasTile(cell)) return;
  tints_[Key(cell.x, cell.y)] = tint;
  ++version_;
  const_cast<Chunk*>(FindChunk(cell.x >> kChunkShift, cell.y >> kChunkShift))->version = version_;
}

Color Tilemap::GetTileColor(Vector2Int cell) const {
  auto it = tints_.find(Key(cell.x, cell.y));
  return it == tints_.end() ? Color::White() : it->second;
}

}  // namespace engine
