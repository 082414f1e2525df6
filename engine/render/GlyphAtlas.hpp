#pragma once
// Glyphs rasterised on first use and packed into atlas pages (Textures, so the device copy is
// made and refreshed on demand, and dropped safely when a device goes away).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/FontFace.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

struct AtlasGlyph {
  int page = -1;   // -1 for glyphs without pixels (spaces)
  PixelRect rect;  // in the page, origin top-left
  int offsetX = 0, offsetY = 0, advance = 0;
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int pageSize = 512);
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  // The glyph's place, rasterising it when new; none when the face cannot draw it.
  const AtlasGlyph* Get(FontFace& face, char32_t c);
  // The device copy of a page (uploaded when glyphs were added since the last call).
  TextureId PageTexture(int page, RenderDevice& device);
  int PageCount() const { return static_cast<int>(pages_.size()); }
  // Drops every glyph of a face that is going away.
  void Forget(const FontFace& face);

 private:
  struct Page {
    std::shared_ptr<Texture> texture;
    int shelfY = 0, shelfHeight = 0, cursorX = 0;
  };
  struct Key {
    const FontFace* face;
    char32_t c;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<const void*>()(k.face) ^ (std::hash<uint32_t>()(static_cast<uint32_t>(k.c)) << 1);
    }
  };
  bool Place(int w, int h, int& page, int& x, int& y);
  void AddPage();

  int pageSize_;
  std::vector<Page> pages_;
  std::unordered_map<Key, AtlasGlyph, KeyHash> glyphs_;
};

}  // namespace engine
