#pragma once
// Draws the Tilemap on the same object, only the cells the camera can see. Each tile name of the
// map's palette becomes a sprite: first from `palette` (tile name -> sprite), else through
// `resolve`, else as a picture found by that name ("Tiles/Forest/Ground0" is looked up as
// "Tiles/Forest/Ground0.png", then "tiles/Tiles/Forest/Ground0.png"). A name that finds nothing is
// logged once and drawn as a magenta placeholder. The sprite's pivot sits on the cell's centre,
// so a sprite larger than a cell overhangs it as its pivot says. Tint: the map's colour times the
// cell's colour.
//
// Where the camera shows every tile sprite at a whole size on whole pixels (the game's cameras
// do), the map is drawn from cached chunks of kChunkCells x kChunkCells cells: each is composed
// once on the CPU at the camera's scale (tiles in the order tile-by-tile drawing uses, with the
// sprites that overhang into it from neighbouring cells) into one texture, and drawn unscaled. A
// chunk is composed again when a cell or tint in it (or near enough to overhang it) changes; all
// go when the palette, the map's colour, the scale or the device changes or the device loses its
// textures. Each camera scale keeps its own chunks (kChunkSets of them, the least recently drawn
// giving way), so a map camera beside the window's draws from chunks too. Chunks in view are
// composed at once, the ring around the view a few a frame ahead of the camera, and chunks farther
// than that are freed, so memory follows the view, not the map. Anything else (a rotated map, a
// scale that is not whole) is drawn tile by tile.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/Renderer.hpp"
#include "engine/render/Sprite.hpp"

namespace engine {

class Tilemap;

class TilemapRenderer : public Renderer {
 public:
  static constexpr int kChunkCells = 8;
  // Chunks composed ahead of the camera per draw, beyond those in view.
  static constexpr int kChunksAheadPerDraw = 2;
  // A chunk with fewer painted cells is drawn tile by tile when no sprite overhangs its cell: a
  // chunk's picture costs its whole area to draw, its tiles only theirs.
  static constexpr int kDenseChunkCells = 40;
  // Chunk sets kept, one per camera scale (the window's camera and the map's smaller one).
  static constexpr size_t kChunkSets = 2;

  ~TilemapRenderer() override;

  std::unordered_map<std::string, std::shared_ptr<Sprite>> palette;
  std::function<std::shared_ptr<Sprite>(const std::string& tileName)> resolve;

  // Changes to `palette` or `resolve` take effect after this.
  void RefreshPalette() {
    resolved_.clear();
    mapVersion_ = 0;
    ++paletteGeneration_;
  }
  // Off draws tile by tile always (tests compare the two).
  bool useChunks = true;
  void SetTileSprite(const std::string& tileName, std::shared_ptr<Sprite> sprite);

  void Draw(RenderContext& context) override;
  Rect Bounds() const override;

  // The sprite drawn for a tile id (none for an empty cell or an unknown id).
  std::shared_ptr<Sprite> SpriteFor(int tileId);
  // Cells drawn in the last Draw (for tests and the benchmark).
  int lastDrawnCells() const { return lastDrawn_; }
  // Chunks drawn in the last Draw, held now, and composed since the renderer was made.
  int lastDrawnChunks() const { return lastChunks_; }
  size_t cachedChunkCount() const {
    size_t n = 0;
    for (const ChunkSet& set : sets_) n += set.chunks.size();
    return n;
  }
  uint64_t chunksComposed() const { return composed_; }

 private:
  void Resolve(const Tilemap& map);
  struct ChunkSet;
  // Where each tile id's sprite lands in a chunk at a cell size in pixels; false when one cannot
  // be drawn at a whole size on whole pixels.
  bool LayOut(ChunkSet& set, int cellWidth, int cellHeight);
  bool DrawChunks(RenderContext& ctx, const Tilemap& map);
  struct Chunk;
  void Compose(const Tilemap& map, int cx, int cy, Chunk& chunk, ChunkSet& set);
  // Composes the chunk, or leaves it to be drawn tile by tile.
  void Refresh(const Tilemap& map, int cx, int cy, Chunk& chunk, ChunkSet& set);
  uint64_t DependsOn(const Tilemap& map, int cx, int cy) const;
  void ReleaseChunks();
  void ReleaseSet(ChunkSet& set);

  struct TileLayout {
    const Texture* texture = nullptr;  // none: nothing drawn for this id
    PixelRect source;
    int width = 1, height = 1;  // the sprite's size in the chunk, in pixels
    int left = 0, top = 0;      // the sprite's top-left corner from its cell's top-left, in pixels
  };
  struct Chunk {
    TextureId texture = 0;    // 0: nothing painted in it
    uint64_t dependsOn = 0;   // the largest version of the map blocks it was composed from
    uint64_t painted = 0;     // bit (y * 8 + x): the cell is painted
    bool tileByTile = false;  // too few cells for a picture of its own
  };
  // The grid's axes in world space, read once a draw instead of per cell.
  struct Axes {
    Vector2 origin, ex, ey;
    float rotation = 0, scaleX = 1, scaleY = 1;
  };
  Axes GridAxes(const Tilemap& map) const;
  void DrawCell(RenderContext& ctx, const Tilemap& map, const Axes& axes, int x, int y);
  uint64_t PaintedCells(const Tilemap& map, int cx, int cy) const;
  struct ChunkState {
    uint64_t paletteVersion = 0, paletteGeneration = 0, mapVersion = 0;
    Color color{};
    int cellWidth = 0, cellHeight = 0;
    uint64_t device = 0, contents = 0;
    bool operator==(const ChunkState&) const = default;
  };
  // The chunks of one scale on one device.
  struct ChunkSet {
    std::vector<TileLayout> layout;
    ChunkState layoutFor{};  // what layout was made for (only palette, sizes and the map's version)
    bool layoutOk = false;
    ChunkState state{};
    RenderDevice* device = nullptr;  // valid while RenderDevice::IsLive(state.device)
    std::unordered_map<uint64_t, Chunk> chunks;
    uint64_t lastFrame = 0;
  };
  std::vector<ChunkSet> sets_;
  std::vector<uint8_t> scratch_;
  uint64_t paletteGeneration_ = 0;
  uint64_t composed_ = 0;
  int lastChunks_ = 0;

  std::unordered_map<std::string, std::shared_ptr<Sprite>> resolved_;  // by tile name
  std::vector<std::shared_ptr<Sprite>> byId_;
  uint64_t mapVersion_ = 0;  // the map's version byId_ was built for
  float overhang_ = 0;  // how far (in cells) the largest sprite reaches past its cell
  int lastDrawn_ = 0;
};

}  // namespace engine
