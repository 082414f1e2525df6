#pragma once
// Small hand-made sprite collections for the layered character tests: every layer of the game,
// pictures painted with a few marked pixels so a test can see which layer gave a sheet pixel.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/Texture.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/SpriteCollection.hpp"

namespace chartest {

using engine::Color32;

// A pixel no special area touches (Crawl row), painted by every marked picture.
constexpr int kSharedX = 100, kSharedY = 700;
// Each layer also paints its own pixel at (kOwnX + layer index, kSharedY).
constexpr int kOwnX = 40;

inline std::shared_ptr<engine::Texture> Picture(const std::function<void(engine::Texture&)>& paint = {}) {
  auto t = std::make_shared<engine::Texture>(game::SpriteCollection::kSheetWidth, game::SpriteCollection::kSheetHeight);
  if (paint) paint(*t);
  return t;
}

// The marker colour of a layer: unique per layer, opaque.
inline Color32 Marker(int layer) { return Color32(static_cast<uint8_t>(10 + 12 * layer), 200, 90, 255); }

// Palette: black, a grey ramp, white, and red, green and blue ramps (dark to light).
inline std::vector<Color32> TestPalette() {
  return {{0, 0, 0},       {40, 40, 40},    {80, 80, 80},  {120, 120, 120}, {160, 160, 160},
          {200, 200, 200}, {255, 255, 255}, {100, 0, 0},   {180, 0, 0},     {255, 60, 60},
          {0, 100, 0},     {0, 180, 0},     {60, 255, 60}, {0, 0, 100},     {0, 0, 180},
          {60, 60, 255}};
}

// One marked picture per game layer, painting the layer's marker at the shared pixel and at its
// own pixel. Made once: pictures are never changed after they are handed to a collection.
inline const std::vector<std::shared_ptr<const engine::Texture>>& MarkedPictures() {
  static const std::vector<std::shared_ptr<const engine::Texture>> pictures = [] {
    std::vector<std::shared_ptr<const engine::Texture>> out;
    for (int i = 0; i < static_cast<int>(game::SpriteCollection::RequiredLayers().size()); ++i)
      out.push_back(Picture([i](engine::Texture& t) {
        t.SetPixel32(kSharedX, kSharedY, Marker(i));
        t.SetPixel32(kOwnX + i, kSharedY, Marker(i));
      }));
    return out;
  }();
  return pictures;
}

// Every game layer with the pictures "Human" and "Test", both the layer's marked picture.
inline std::shared_ptr<game::SpriteCollection> MarkedCollection() {
  auto c = std::make_shared<game::SpriteCollection>("test");
  c->SetPalette(TestPalette());
  const auto& layers = game::SpriteCollection::RequiredLayers();
  for (size_t i = 0; i < layers.size(); ++i) {
    c->AddLayer(layers[i]);
    c->AddTexture(layers[i], "Human", MarkedPictures()[i]);
    c->AddTexture(layers[i], "Test", MarkedPictures()[i]);
  }
  return c;
}

inline int LayerOf(const std::string& name) {
  const auto& layers = game::SpriteCollection::RequiredLayers();
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}

// Whether the layer's own marker made it into the sheet.
inline bool Shows(const game::CharacterBuilder& b, const std::string& layer) {
  int i = LayerOf(layer);
  return b.Texture() && b.Texture()->GetPixel32(kOwnX + i, kSharedY) == Marker(i);
}

}  // namespace chartest
