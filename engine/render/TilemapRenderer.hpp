#pragma once
// Draws the Tilemap on the same object, only the cells the camera can see. Each tile name of the
// map's palette becomes a sprite: first from `palette` (tile name -> sprite), else through
// `resolve`, else as a picture found by that name ("Tiles/Forest/Ground0" is looked up as
// "Tiles/Forest/Ground0.png", then "tiles/Tiles/Forest/Ground0.png"). A name that finds nothing is
// logged once and drawn as a magenta placeholder. The sprite's pivot sits on the cell's centre,
// so a sprite larger than a cell overhangs it as its pivot says. Tint: the map's colour times the
// cell's colour.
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
  std::unordered_map<std::string, std::shared_ptr<Sprite>> palette;
  std::function<std::shared_ptr<Sprite>(const std::string& tileName)> resolve;

  // Changes to `palette` or `resolve` take effect after this.
  void RefreshPalette() {
    resolved_.clear();
    mapVersion_ = 0;
  }
  void SetTileSprite(const std::string& tileName, std::shared_ptr<Sprite> sprite);

  void Draw(RenderContext& context) override;
  Rect Bounds() const override;

  // The sprite drawn for a tile id (none for an empty cell or an unknown id).
  std::shared_ptr<Sprite> SpriteFor(int tileId);
  // Cells drawn in the last Draw (for tests and the benchmark).
  int lastDrawnCells() const { return lastDrawn_; }

 private:
  void Resolve(const Tilemap& map);

  std::unordered_map<std::string, std::shared_ptr<Sprite>> resolved_;  // by tile name
  std::vector<std::shared_ptr<Sprite>> byId_;
  uint64_t mapVersion_ = 0;  // the map's version byId_ was built for
  float overhang_ = 0;  // how far (in cells) the largest sprite reaches past its cell
  int lastDrawn_ = 0;
};

}  // namespace engine
