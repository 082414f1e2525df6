/*
 * Finds the pixel font's files, opens them with SDL_ttf and wraps every opened size and style as a
 * face that measures and rasterizes single characters. LoadPixelFont starts SDL_ttf, picks a
 * family and hands it to Build, which returns a Font holding a closure that opens faces on
 * request. The closure turns a pixel size and a style into a file and a size argument, so the
 * strike list gathered at load time travels with it.
 */
#include "engine/backend/sdl/SdlFont.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/render/Font.hpp"

namespace engine {

namespace {

// One TTF_Font at one size (or, for bitmap fonts, one strike index).
class SdlFontFace : public FontFace {
 public:
  SdlFontFace(TTF_Font* font, int pixelSize) : font_(font), size_(pixelSize) {}
  ~SdlFontFace() override { TTF_CloseFont(font_); }
  SdlFontFace(const SdlFontFace&) = delete;
  SdlFontFace& operator=(const SdlFontFace&) = delete;

  int PixelSize() const override { return size_; }
  int Ascent() const override { return TTF_FontAscent(font_); }
  int LineHeight() const override { return std::max(TTF_FontHeight(font_), TTF_FontLineSkip(font_)); }
  bool HasGlyph(char32_t c) const override {
    if (c == '\t' || c == ' ') return true;
    return TTF_GlyphIsProvided32(font_, static_cast<Uint32>(c)) != 0;
  }
  // A tab is as wide as four spaces: 32 px when a space is 8 px. A character whose metrics cannot
  // be read takes no room.
  int Advance(char32_t c) override {
    if (c == '\t') return Advance(' ') * 4;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) return 0;
    return advance;
  }
  // Fills `out` with one alpha byte per pixel, row after row without padding. Blanks succeed with
  // an advance and no pixels. On false, `out` has been reset and may already hold an advance.
  bool Rasterize(char32_t c, GlyphBitmap& out) override {
    out = {};
    out.advance = Advance(c);
    if (c == ' ' || c == '\t') return true;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, static_cast<Uint32>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) return false;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, static_cast<Uint32>(c), white);
    if (!s) return false;
    // ARGB8888 keeps alpha in the top byte of the 32-bit pixel, which the copy loop's shift by 24
    // relies on.
    SDL_Surface* argb =
        s->format->format == SDL_PIXELFORMAT_ARGB8888 ? s : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) {
      SDL_FreeSurface(s);
      return false;
    }
    if (SDL_MUSTLOCK(argb)) SDL_LockSurface(argb);
    out.width = argb->w;
    out.height = argb->h;
    out.offsetX = std::min(0, minx);  // the renderer starts the box at a negative left bearing
    out.offsetY = 0;                  // glyph boxes are a full line high, top at the line top
    out.alpha.resize(static_cast<size_t>(out.width * out.height));
    for (int y = 0; y < out.height; ++y) {
      // Rows are stepped by pitch, in bytes, because a surface's rows may be longer than width *
      // 4.
      auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
      for (int x = 0; x < out.width; ++x)
        out.alpha[static_cast<size_t>(y * out.width + x)] = static_cast<uint8_t>(row[x] >> 24);
    }
    if (SDL_MUSTLOCK(argb)) SDL_UnlockSurface(argb);
    // Without a conversion both pointers name one surface, which must be freed once.
    if (argb != s) SDL_FreeSurface(argb);
    SDL_FreeSurface(s);
    return true;
  }

 private:
  // Owned and closed by the destructor, hence the deleted copy operations.
  TTF_Font* font_;
  int size_;
};

struct Family {
  std::string name;
  std::array<std::string, 4> files;  // by FontStyle: normal, bold, italic, bold italic
  bool bitmap = false;
};

// The error_code overload keeps a missing or unreadable path from throwing; it counts as absent.
bool Exists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The bundled copy when there is one, else the system's.
std::string Locate(const std::string& file, const std::string& systemDir) {
  std::string bundled = AssetPaths::Resolve("fonts/" + file);
  if (Exists(bundled)) return bundled;
  std::string system = systemDir + "/" + file;
  return Exists(system) ? system : std::string();
}

bool InitTtf() {
  if (TTF_WasInit()) return true;
  if (TTF_Init() != 0) {
    Log::Error(std::string("SdlFont: SDL_ttf did not start: ") + TTF_GetError());
    return false;
  }
  return true;
}

// For bitmap fonts SDL_ttf takes the size argument as a strike index; list the strikes' heights.
std::vector<std::pair<int, int>> ProbeStrikes(const std::string& file) {
  // Heights must rise from one index to the next: probing 12, 14, 16, 16 stops at the second 16
  // and keeps three strikes.
  std::vector<std::pair<int, int>> strikes;  // (pixel height, index)
  for (int index = 0; index < 32; ++index) {
    TTF_Font* f = TTF_OpenFont(file.c_str(), index);
    if (!f) break;
    int h = TTF_FontHeight(f);
    TTF_CloseFont(f);
    if (!strikes.empty() && h <= strikes.back().first) break;  // past the last strike the index clamps
    strikes.emplace_back(h, index);
  }
  return strikes;
}

// A bitmap family passes its strike heights to the Font and fails when its regular file has none;
// a scalable family passes an empty size list.
std::shared_ptr<Font> Build(const Family& family) {
  std::vector<int> sizes;
  std::vector<std::pair<int, int>> strikes;
  if (family.bitmap) {
    strikes = ProbeStrikes(family.files[0]);
    if (strikes.empty()) {
      Log::Error("SdlFont: " + family.files[0] + " has no readable strikes");
      return nullptr;
    }
    for (auto& s : strikes) sizes.push_back(s.first);
  }
  // Captures by value, because the Font may call this after the locals of Build are gone.
  auto opener = [family, strikes](int pixelSize, FontStyle style) -> std::unique_ptr<FontFace> {
    // The style's numeric value is the index, so FontStyle must keep the order of `files`.
    const std::string& file = family.files[static_cast<size_t>(style)];
    if (file.empty()) return nullptr;
    int arg = pixelSize;
    if (family.bitmap) {
      // Sizes must match a strike exactly: with strikes of 12 and 14 px, 14 opens index 1 and 13
      // gives no face. The index was probed in the regular file and serves the other styles too,
      // so their files need the same strike order.
      auto it = std::find_if(strikes.begin(), strikes.end(), [&](auto& s) { return s.first == pixelSize; });
      if (it == strikes.end()) return nullptr;
      arg = it->second;
    }
    TTF_Font* f = TTF_OpenFont(file.c_str(), arg);
    if (!f) {
      Log::Error("SdlFont: cannot open " + file + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
      return nullptr;
    }
    return std::make_unique<SdlFontFace>(f, pixelSize);
  };
  return std::make_shared<Font>(family.name, sizes, opener);
}

}  // namespace

// The regular file alone decides whether a family is tried; a style whose file is missing yields
// no face later. When Terminus is present but has no readable strikes, control falls through to
// DejaVu.
std::shared_ptr<Font> SdlFont::LoadPixelFont() {
  if (!InitTtf()) return nullptr;
  const std::string terminusDir = "/usr/share/fonts/opentype/terminus";
  Family terminus{"Terminus",
                  {Locate("terminus-normal.otb", terminusDir), Locate("terminus-bold.otb", terminusDir),
                   Locate("terminus-oblique.otb", terminusDir), Locate("terminus-bold-oblique.otb", terminusDir)},
                  true};
  if (!terminus.files[0].empty()) {
    if (auto font = Build(terminus)) return font;
  }
  const std::string dejavuDir = "/usr/share/fonts/truetype/dejavu";
  Family dejavu{"DejaVu Sans Mono",
                {Locate("DejaVuSansMono.ttf", dejavuDir), Locate("DejaVuSansMono-Bold.ttf", dejavuDir),
                 Locate("DejaVuSansMono-Oblique.ttf", dejavuDir), Locate("DejaVuSansMono-BoldOblique.ttf", dejavuDir)},
                false};
  if (!dejavu.files[0].empty()) {
    Log::Warning("SdlFont: the Terminus pixel font (fonts-terminus-otb) was not found in assets/fonts or " +
                 terminusDir + "; text uses DejaVu Sans Mono");
    return Build(dejavu);
  }
  Log::Error("SdlFont: neither Terminus (" + terminusDir + ") nor DejaVu (" + dejavuDir +
             ") is installed; text is drawn as boxes");
  return nullptr;
}

}  // namespace engine
