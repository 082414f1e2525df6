/*
 * Turns characters into rectangles of white, alpha-masked pixels on shared square pages, keeping
 * one entry for each face and character. Get looks in the map first; on a miss it asks the face
 * for a bitmap, has Place reserve room on the newest page, copies the coverage in and stores the
 * result. PageTexture then gives the device texture for the page number found in that entry.
 * Entries are keyed by the face's address, so Forget must run before another face can take the
 * same address.
 */
#include "engine/render/GlyphAtlas.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
constexpr int kPadding = 1;  // keeps neighbouring glyphs from bleeding into each other
}

GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(pageSize) {}

void GlyphAtlas::AddPage() {
  Page p;
  p.texture = std::make_shared<Texture>(pageSize_, pageSize_, "glyph atlas " + std::to_string(pages_.size()));
  pages_.push_back(std::move(p));
}

bool GlyphAtlas::Place(int w, int h, int& page, int& x, int& y) {
  if (w + kPadding > pageSize_ || h + kPadding > pageSize_) return false;
  if (pages_.empty()) AddPage();
  Page* p = &pages_.back();
  // With 512-pixel pages and the cursor at 500, a glyph 12 wide needs 513 and opens a new shelf
  // below the tallest glyph of this one.
  if (p->cursorX + w + kPadding > pageSize_) {  // next shelf
    p->shelfY += p->shelfHeight;
    p->shelfHeight = 0;
    p->cursorX = 0;
  }
  if (p->shelfY + h + kPadding > pageSize_) {  // next page
    AddPage();
    // AddPage may move the vector's storage, so the pointer has to be fetched again.
    p = &pages_.back();
  }
  page = static_cast<int>(pages_.size()) - 1;
  x = p->cursorX;
  y = p->shelfY;
  p->cursorX += w + kPadding;
  p->shelfHeight = std::max(p->shelfHeight, h + kPadding);
  return true;
}

// The returned pointer survives later insertions, as map nodes don't move, but not Forget on its
// face. A failed rasterisation isn't stored, so the next call tries again.
const AtlasGlyph* GlyphAtlas::Get(FontFace& face, char32_t c) {
  Key key{&face, c};
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
  GlyphBitmap bmp;
  if (!face.Rasterize(c, bmp)) return nullptr;
  AtlasGlyph g;
  g.offsetX = bmp.offsetX;
  g.offsetY = bmp.offsetY;
  g.advance = bmp.advance;
  if (bmp.width > 0 && bmp.height > 0 && bmp.alpha.size() == static_cast<size_t>(bmp.width * bmp.height)) {
    int page = 0, x = 0, y = 0;
    if (!Place(bmp.width, bmp.height, page, x, y)) {
      Log::Error("GlyphAtlas: glyph U+" + std::to_string(static_cast<uint32_t>(c)) + " of " +
                 std::to_string(bmp.width) + "x" + std::to_string(bmp.height) + " px does not fit a page");
      // Stored with page -1, so the glyph still advances the pen and the error is logged once.
      return &glyphs_.emplace(key, g).first->second;
    }
    Texture& t = *pages_[static_cast<size_t>(page)].texture;
    std::vector<Color32>& px = t.MutablePixels();
    for (int row = 0; row < bmp.height; ++row) {
      // On a 512-pixel page, the top row of a glyph at y 0 lands in texture row 511.
      int ty = pageSize_ - 1 - (y + row);  // textures count rows from the bottom
      for (int col = 0; col < bmp.width; ++col)
        px[static_cast<size_t>(ty * pageSize_ + x + col)] = {255, 255, 255,
                                                             bmp.alpha[static_cast<size_t>(row * bmp.width + col)]};
    }
    t.Apply();
    g.page = page;
    g.rect = {x, y, bmp.width, bmp.height};
  }
  return &glyphs_.emplace(key, g).first->second;
}

TextureId GlyphAtlas::PageTexture(int page, RenderDevice& device) {
  if (page < 0 || page >= static_cast<int>(pages_.size())) return 0;
  return pages_[static_cast<size_t>(page)].texture->DeviceTexture(device);
}

void GlyphAtlas::Forget(const FontFace& face) {
  // Only the entries go; the page area they used isn't handed out again.
  std::erase_if(glyphs_, [&](const auto& entry) { return entry.first.face == &face; });
}

}  // namespace engine
