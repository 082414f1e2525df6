#pragma once
// The layered character's picture set: body layers in drawing order (first at the back), each with
// its pictures by name, and the palette the colour operations snap to. The game's collection is
// the generated one (characters/manifest.json and its 256x896 PNG sheets); pictures are read from
// disk the first time a look needs them.
//
// Each layer also keeps the pixels it last produced for a builder, so a rebuild that names the
// one layer it changed can reuse the others.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/Texture.hpp"
#include "game/characters/CharacterPalette.hpp"

namespace game {

class SpriteCollection {
 public:
  // The sheet geometry every picture must have: 4 x 14 frames of 64 x 64.
  static constexpr int kSheetWidth = 256;
  static constexpr int kSheetHeight = 896;
  static constexpr int kFrameSize = 64;
  // Layers the builder composes; a collection without one of them logs it when loaded.
  static const std::vector<std::string>& RequiredLayers();

  struct LayerResult {
    bool valid = false;
    std::string part;  // the part string the pixels were made from
    std::vector<engine::Color32> pixels;
  };

  struct Layer {
    std::string Name;
    std::vector<std::string> textureNames;  // in the collection's order
    std::unordered_map<std::string, std::string> files;  // picture name -> file (empty for pictures given in code)
    std::unordered_map<std::string, std::shared_ptr<const engine::Texture>> textures;  // loaded so far
    std::unordered_map<std::string, bool> unreadable;  // picture name -> already logged
    LayerResult last;
  };

  explicit SpriteCollection(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  const std::vector<Layer>& layers() const { return layers_; }
  const CharacterPalette& palette() const { return palette_; }
  // Every picture is refused unless it has this size, so it is also the first picture's size.
  int sheetWidth() const { return kSheetWidth; }
  int sheetHeight() const { return kSheetHeight; }
  bool empty() const { return layers_.empty(); }

  // Position of the layer in drawing order, -1 when there is none of that name.
  int LayerIndex(std::string_view layerName) const;
  bool HasTexture(int layer, std::string_view picture) const;
  // The picture's pixels, read on first use; none (logged once) when the layer has no picture of
  // that name, or its file is missing, unreadable or not 256x896.
  std::shared_ptr<const engine::Texture> GetTexture(int layer, std::string_view picture);
  // What the layer last produced (see the header comment).
  LayerResult& LastResult(int layer) { return layers_[static_cast<size_t>(layer)].last; }
  // Reads every picture now (benchmarks and prewarming; the game reads them as looks need them).
  void LoadAll();

  // ---- building (the loader, and tests that make small collections in code)
  int AddLayer(std::string layerName);
  // False (logged) when the picture is not 256x896 or the layer is unknown.
  bool AddTexture(std::string_view layerName, std::string pictureName, std::shared_ptr<const engine::Texture> texture);
  void SetPalette(std::vector<engine::Color32> colors) { palette_ = CharacterPalette(std::move(colors)); }

  // Reads a generated manifest; `baseDir` is the folder its picture paths are relative to. Problems
  // are logged naming the file and entry; whatever is usable is kept.
  static std::shared_ptr<SpriteCollection> FromManifest(const engine::OrderedJson& json, const std::string& baseDir,
                                                        const std::string& file);
  static std::shared_ptr<SpriteCollection> LoadManifest(const std::string& path);
  // The game's collection (characters/manifest.json through the asset paths), read once; none,
  // logged once, when it is missing or unreadable.
  static std::shared_ptr<SpriteCollection> Default();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 private:
  std::string name_;
  std::vector<Layer> layers_;
  CharacterPalette palette_;
};

}  // namespace game
