/*
 * Measures and draws single lines of text with faces that are opened on first use and then kept.
 * Pick() turns a requested size and style into a face, a magnification and a fake-bold flag;
 * Advance() and DrawGlyphs() both apply these, so measured and drawn widths agree. DrawText()
 * places glyphs along a line and passes them to DrawGlyphs(), which fills the atlas before
 * drawing. The default and box fonts are shared globals, created on demand and dropped by Reset().
 */
#include "engine/render/Font.hpp"

#include <algorithm>
#include <cstdlib>

#include "engine/backend/sdl/SdlFont.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/FixedFontFace.hpp"
#include "engine/render/Utf8.hpp"

namespace engine {

namespace {
std::shared_ptr<Font> gDefault;
std::shared_ptr<Font> gFixed;
constexpr int kMaxMagnification = 8;
}  // namespace

Font::Font(std::string name, std::vector<int> strikes, FaceOpener opener)
    : name_(std::move(name)), strikes_(std::move(strikes)), opener_(std::move(opener)) {
  std::sort(strikes_.begin(), strikes_.end());
  strikes_.erase(std::unique(strikes_.begin(), strikes_.end()), strikes_.end());
}

// Returns a pointer the font still owns; it stays valid as faces_ grows because the vector holds
// unique_ptrs. A Normal face that cannot be opened is replaced by boxes and cached, so Normal
// never yields null. Other styles that fail are remembered in failed_, which spares a new attempt
// on each call and lets Pick() fall back.
FontFace* Font::OpenFace(int size, FontStyle style) {
  FaceKey key{size, static_cast<int>(style)};
  for (auto& [k, f] : faces_)
    if (!(k < key) && !(key < k)) return f.get();
  if (failed_.count(key)) return nullptr;
  std::unique_ptr<FontFace> face = opener_ ? opener_(size, style) : nullptr;
  if (!face && style == FontStyle::Normal) {
    Log::Error("Font '" + name_ + "': no face at " + std::to_string(size) + " px; drawing boxes instead");
    face = std::make_unique<FixedFontFace>(size);
  }
  if (!face) {
    failed_.insert(key);
    return nullptr;
  }
  faces_.emplace_back(key, std::move(face));
  return faces_.back().second.get();
}

Font::Face Font::Pick(int pixelSize, FontStyle style) {
  pixelSize = std::max(1, pixelSize);
  int size = pixelSize, scale = 1;
  if (!strikes_.empty()) {
    int bestDiff = -1;
    for (int k = 1; k <= kMaxMagnification; ++k)
      for (int s : strikes_) {
        int diff = std::abs(s * k - pixelSize);
        // The strict comparison keeps the first best match, so ties go to the lower magnification,
        // then to the smaller strike. With strikes 12 and 16, a request for 24 gives 12 at scale
        // 2, and a request for 14 gives 12 at scale 1.
        if (bestDiff < 0 || diff < bestDiff) {
          bestDiff = diff;
          size = s;
          scale = k;
        }
      }
  }
  Face out;
  out.scale = scale;
  out.face = OpenFace(size, style);
  if (out.face) return out;
  bool bold = style == FontStyle::Bold || style == FontStyle::BoldItalic;
  bool italic = style == FontStyle::Italic || style == FontStyle::BoldItalic;
  if (italic && !italicLogged_) {
    italicLogged_ = true;
    Log::Warning("Font '" + name_ + "': no italic face; italic text is drawn upright");
  }
  // Bold italic tries a real bold face before the normal one; fakeBold is set only when the normal
  // face has to stand in.
  if (bold && italic) out.face = OpenFace(size, FontStyle::Bold);
  if (!out.face) {
    out.face = OpenFace(size, FontStyle::Normal);
    out.fakeBold = bold;
  }
  return out;
}

char32_t Font::Resolve(const Face& face, char32_t c) {
  if (!face.face || face.face->HasGlyph(c)) return c;
  // The set is shared by all faces of this font, so a code point is reported once whatever the
  // size or style.
  if (missingLogged_.insert(c).second)
    Log::Warning("Font '" + name_ + "': no glyph for U+" + std::to_string(static_cast<uint32_t>(c)) + ", shown as '?'");
  return '?';
}

int Font::Advance(const Face& face, char32_t c) {
  if (!face.face) return 0;
  // The fake-bold pixel is added before scaling, matching the shifted second copy in DrawGlyphs():
  // an advance of 8 at scale 2 becomes 18.
  return (face.face->Advance(Resolve(face, c)) + (face.fakeBold ? 1 : 0)) * face.scale;
}

int Font::MeasureWidth(std::string_view utf8, int pixelSize, FontStyle style) {
  Face face = Pick(pixelSize, style);
  int width = 0;
  size_t pos = 0;
  while (pos < utf8.size()) width += Advance(face, Utf8::Next(utf8, pos));
  return width;
}

int Font::LineHeight(int pixelSize, FontStyle style) { return Pick(pixelSize, style).LineHeight(); }

void Font::DrawGlyphs(RenderDevice& device, const std::vector<PlacedGlyph>& glyphs) {
  if (glyphs.empty()) return;
  // Rasterise every new glyph first, so each changed page is uploaded once.
  std::vector<const AtlasGlyph*> resolved;
  resolved.reserve(glyphs.size());
  for (const PlacedGlyph& g : glyphs)
    resolved.push_back(g.face.face ? atlas_.Get(*g.face.face, Resolve(g.face, g.c)) : nullptr);
  // Sized only after the loop above, since rasterising new glyphs may add pages. The glyph
  // pointers collected there must also stay valid across later atlas_.Get() calls.
  std::vector<TextureId> pages(static_cast<size_t>(atlas_.PageCount()), 0);
  for (size_t p = 0; p < pages.size(); ++p) pages[p] = atlas_.PageTexture(static_cast<int>(p), device);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const AtlasGlyph* a = resolved[i];
    if (!a || a->page < 0 || glyphs[i].color.a <= 0) continue;
    TextureId texture = pages[static_cast<size_t>(a->page)];
    if (texture == 0) continue;
    const PlacedGlyph& g = glyphs[i];
    float s = static_cast<float>(g.face.scale);
    Vector2 size{a->rect.w * s, a->rect.h * s};
    // DrawTexture takes a centre, so half the scaled size is added: x 10, offset 1, width 6 and
    // scale 2 give 10 + 2 + 6 = 18.
    Vector2 center{g.x + a->offsetX * s + size.x / 2, g.y + a->offsetY * s + size.y / 2};
    device.DrawTexture(texture, a->rect, center, size, 0, false, false, g.color);
    if (g.face.fakeBold) device.DrawTexture(texture, a->rect, center + Vector2{s, 0}, size, 0, false, false, g.color);
  }
}

void Font::DrawText(RenderDevice& device, std::string_view utf8, Vector2 topLeft, int pixelSize, FontStyle style,
                    Color color) {
  Face face = Pick(pixelSize, style);
  std::vector<PlacedGlyph> glyphs;
  float x = topLeft.x;
  size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t c = Utf8::Next(utf8, pos);
    glyphs.push_back({face, c, x, topLeft.y, color});
    x += static_cast<float>(Advance(face, c));
  }
  DrawGlyphs(device, glyphs);
}

std::shared_ptr<Font> Font::Default() {
  if (!gDefault) gDefault = SdlFont::LoadPixelFont();
  if (!gDefault) gDefault = Fixed();
  return gDefault;
}

// Passing null makes the next Default() call load the pixel font again.
void Font::SetDefault(std::shared_ptr<Font> font) { gDefault = std::move(font); }

std::shared_ptr<Font> Font::Fixed() {
  // With no strikes listed, Pick() uses the requested size at scale 1, and the opener answers for
  // every style, so no fallback is needed.
  if (!gFixed)
    gFixed = std::make_shared<Font>("fixed", std::vector<int>{}, [](int size, FontStyle style) {
      return std::make_unique<FixedFontFace>(size, style == FontStyle::Bold || style == FontStyle::BoldItalic);
    });
  return gFixed;
}

void Font::Reset() {
  gDefault.reset();
  gFixed.reset();
}

}  // namespace engine
