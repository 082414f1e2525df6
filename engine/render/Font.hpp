#pragma once
// A font family: faces by style and size, opened on demand, glyphs packed into one atlas. Bitmap
// fonts (the game's Terminus strikes) are only drawn at their own sizes, magnified by whole numbers,
// so text stays crisp: Pick chooses the strike and magnification closest to the size asked for.
//
// Font::Default() is the game's pixel font (Terminus from fonts-terminus-otb, DejaVu when it is
// missing, a box font when no font file opens). All sizes are pixels of the target.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/FontFace.hpp"
#include "engine/render/GlyphAtlas.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

class Font {
 public:
  // Opens one face; none when the style or size is not available.
  using FaceOpener = std::function<std::unique_ptr<FontFace>(int pixelSize, FontStyle style)>;

  // `strikes` lists the pixel sizes of a bitmap font; empty means any size can be opened.
  Font(std::string name, std::vector<int> strikes, FaceOpener opener);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& name() const { return name_; }
  bool scalable() const { return strikes_.empty(); }
  const std::vector<int>& strikes() const { return strikes_; }

  struct Face {
    FontFace* face = nullptr;
    int scale = 1;          // whole-number magnification
    bool fakeBold = false;  // no bold face: drawn twice, one pixel apart
    int LineHeight() const { return face ? face->LineHeight() * scale : 0; }
    int Ascent() const { return face ? face->Ascent() * scale : 0; }
  };
  // The face that best draws text `pixelSize` pixels high.
  Face Pick(int pixelSize, FontStyle style = FontStyle::Normal);
  // The code point the face draws for `c` ('?' when it has no such glyph; logged once per code point).
  char32_t Resolve(const Face& face, char32_t c);
  int Advance(const Face& face, char32_t c);

  // One line of plain text (no tags, no line breaks), in pixels.
  int MeasureWidth(std::string_view utf8, int pixelSize, FontStyle style = FontStyle::Normal);
  int LineHeight(int pixelSize, FontStyle style = FontStyle::Normal);

  struct PlacedGlyph {
    Face face;
    char32_t c = 0;
    float x = 0, y = 0;  // pen position and line top, target pixels
    Color color;
  };
  // Draws laid-out glyphs: rasterises and uploads the new ones first, then draws them all.
  void DrawGlyphs(RenderDevice& device, const std::vector<PlacedGlyph>& glyphs);
  // One line of plain text with its top-left at `topLeft`.
  void DrawText(RenderDevice& device, std::string_view utf8, Vector2 topLeft, int pixelSize, FontStyle style,
                Color color);

  GlyphAtlas& atlas() { return atlas_; }

  // ---- the game's font
  static std::shared_ptr<Font> Default();
  static void SetDefault(std::shared_ptr<Font> font);
  // The box font that needs no file (also what tests of layout logic use).
  static std::shared_ptr<Font> Fixed();
  // Forgets the default font (tests start each from the files again).
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 private:
  struct FaceKey {
    int size;
    int style;
    bool operator<(const FaceKey& o) const { return size != o.size ? size < o.size : style < o.style; }
  };
  FontFace* OpenFace(int size, FontStyle style);

  std::string name_;
  std::vector<int> strikes_;
  FaceOpener opener_;
  std::vector<std::pair<FaceKey, std::unique_ptr<FontFace>>> faces_;
  std::set<FaceKey> failed_;
  std::set<char32_t> missingLogged_;
  bool italicLogged_ = false;
  GlyphAtlas atlas_;
};

}  // namespace engine
