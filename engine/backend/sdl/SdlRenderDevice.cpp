/*
 * Draws textures, filled rectangles and lines through an SDL_Renderer, with a different shortcut
 * for each kind of renderer. On a GPU, small pictures and a white block for fills share atlas
 * pages, so that successive draws can use one texture and be batched. On the software renderer,
 * the atlas stays off; instead scaled or tinted results are kept as ready-made copies, and large
 * textures are sorted by row into clear, opaque and mixed. CreateTexture picks the storage,
 * UpdateTexture refreshes what was derived from the pixels, and DrawTexture picks the cheapest
 * route. Present must end each frame, because the frame number it advances decides when copies are
 * worth making.
 */
#include "engine/backend/sdl/SdlRenderDevice.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.hpp"
#include "engine/render/Texture.hpp"

namespace engine {

namespace {
// Out-of-range values are clamped first, then rounded: 0.5 gives 127.5 and so 128, and 1.7 gives
// 255.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
// The fills' white block: 4 x 4 texels, drawn from its inner 2 x 2 so no sample leaves it.
constexpr int kWhiteSide = 4;
constexpr SDL_Rect kWhiteInside{1, 1, 2, 2};
// Smaller draws are not worth trimming; a picture keeps at most this many trimmed rectangles (a
// filling bar draws new ones every frame).
constexpr int kTrimMinTexels = 256;
constexpr size_t kTrimmedPerPicture = 256;
}  // namespace

// Takes over the surface and, if told so, the renderer. The renderer's kind is asked for here and
// settles which of the two shortcuts starts out on: scaled copies for software, the atlas for the
// rest.
SdlRenderDevice::SdlRenderDevice(SDL_Renderer* renderer, bool ownsRenderer, SDL_Surface* surface)
    : renderer_(renderer), ownsRenderer_(ownsRenderer), surface_(surface) {
  if (renderer_) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  software_ = renderer_ && IsSoftware();
  scaledCopies_ = software_;
  SetAtlas(true);
}

// Textures go before the renderer that made them, and the surface goes last because an offscreen
// renderer draws into it. Entries on a page only borrow its texture, so they are skipped here and
// the page is destroyed once.
SdlRenderDevice::~SdlRenderDevice() {
  Texture::ForgetDevice(this);
  for (auto& [key, copy] : scaled_) SDL_DestroyTexture(copy.texture);
  scaled_.clear();
  for (auto& [id, e] : textures_)
    if (e.page < 0) SDL_DestroyTexture(e.texture);
  textures_.clear();
  for (AtlasPage& page : pages_)
    if (page.texture) SDL_DestroyTexture(page.texture);
  pages_.clear();
  if (ownsRenderer_ && renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

// Sizes below 1 are raised to 1. The surface is freed here only if the renderer fails; after that
// the device owns both.
std::unique_ptr<SdlRenderDevice> SdlRenderDevice::CreateOffscreen(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), std::max(1, height), 32,
                                                        SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::Error(std::string("Offscreen drawing surface could not be made: ") + SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    Log::Error(std::string("Offscreen software renderer could not be made: ") + SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  return std::make_unique<SdlRenderDevice>(renderer, true, surface);
}

// Measures what is being drawn into: the bound render texture, or the renderer's output when the
// target id is not a known texture.
int SdlRenderDevice::Width() const {
  if (auto it = textures_.find(target_); it != textures_.end()) return it->second.width;
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int SdlRenderDevice::Height() const {
  if (auto it = textures_.find(target_); it != textures_.end()) return it->second.height;
  int w = 0, h = 0;
  if (renderer_) SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

// Returns 0 on failure. Without `rgba`, an atlas picture or a render target starts fully
// transparent. A picture that finds no room on a page falls through to a texture of its own, so
// callers need not know which they got.
TextureId SdlRenderDevice::CreateTexture(int width, int height, const uint8_t* rgba, bool renderTarget) {
  if (!renderer_ || width <= 0 || height <= 0) return 0;
  // The extra 2 is the one-texel border on each side: a 16x16 picture needs an 18x18 place. Render
  // targets stay out because a page cannot be drawn into.
  if (atlas_ && !renderTarget && width + 2 <= kAtlasMaxSide && height + 2 <= kAtlasMaxSide) {
    Entry entry{nullptr, width, height, false};
    int x = 0, y = 0;
    if (AtlasPlace(width + 2, height + 2, entry.page, x, y)) {
      entry.texture = pages_[static_cast<size_t>(entry.page)].texture;
      // The entry points at the picture itself, one texel inside its place; AtlasUpload and
      // AtlasFree step back by 1 to reach the border.
      entry.ax = x + 1;
      entry.ay = y + 1;
      AtlasUpload(entry, rgba);
      if (rgba) {
        ++counts_.uploads;
        counts_.uploadBytes += static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
      }
      TextureId id = nextId_++;
      textures_[id] = entry;
      return id;
    }
  }
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                           renderTarget ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC,
                                           width, height);
  if (!texture) {
    Log::Error("Texture of " + std::to_string(width) + "x" + std::to_string(height) +
               " could not be made: " + SDL_GetError());
    return 0;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  if (rgba) {
    SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
    ++counts_.uploads;
    counts_.uploadBytes += static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
  } else if (renderTarget) {
    // A new target's contents are undefined until cleared. The caller's target is put back
    // afterwards, so creating a texture in mid-frame does not redirect later draws.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderTarget(renderer_, previous);
  }
  TextureId id = nextId_++;
  Entry& entry = textures_[id] = {texture, width, height, renderTarget};
  if (rgba && !renderTarget) SortRows(entry, rgba);
  return id;
}

// Records for each row whether its alpha is all 0, all 255 or a mix, for DrawTexture's unscaled
// software path. An empty `rows` means that path is not taken, as for small textures or other
// renderers.
void SdlRenderDevice::SortRows(Entry& entry, const uint8_t* rgba) {
  entry.rows.clear();
  if (!renderer_ || !software_ || entry.width < kSortedRowsMin || entry.height < kSortedRowsMin) return;
  entry.rows.resize(static_cast<size_t>(entry.height));
  bool varied = false;
  for (int y = 0; y < entry.height; ++y) {
    const uint8_t* a = rgba + static_cast<size_t>(y) * static_cast<size_t>(entry.width) * 4 + 3;
    bool clear = true, opaque = true;
    // Stops as soon as the row can be neither clear nor opaque: alphas 0, 255 settle it as mixed
    // after two texels.
    for (int x = 0; x < entry.width && (clear || opaque); ++x, a += 4) {
      clear = clear && *a == 0;
      opaque = opaque && *a == 255;
    }
    entry.rows[static_cast<size_t>(y)] = clear ? kRowClear : opaque ? kRowOpaque : kRowMixed;
    varied = varied || entry.rows[static_cast<size_t>(y)] != entry.rows[0];
  }
  // One kind throughout: nothing to split (an opaque texture is marked so by its owner).
  if (!varied) entry.rows.clear();
}

// `rgba` must hold the full picture, width * height * 4 bytes. Everything worked out from the old
// pixels is dropped or rebuilt here: scaled copies, row kinds and, in AtlasUpload, the trim data.
void SdlRenderDevice::UpdateTexture(TextureId id, const uint8_t* rgba) {
  auto it = textures_.find(id);
  if (it == textures_.end() || !rgba) return;
  if (it->second.page >= 0)
    AtlasUpload(it->second, rgba);
  else
    SDL_UpdateTexture(it->second.texture, nullptr, rgba, it->second.width * 4);
  ++counts_.uploads;
  counts_.uploadBytes += static_cast<size_t>(it->second.width) * static_cast<size_t>(it->second.height) * 4;
  // DrawTexture reads this to hold off copying a picture that changes from frame to frame.
  it->second.updatedFrame = frame_;
  DropScaledCopies(id, it->second);
  if (it->second.page < 0 && !it->second.target) SortRows(it->second, rgba);
}

void SdlRenderDevice::DestroyTexture(TextureId id) {
  auto it = textures_.find(id);
  if (it == textures_.end()) return;
  // A bound target is released before its texture is destroyed, so that neither SDL nor `target_`
  // goes on naming it.
  if (target_ == id) SetRenderTarget(0);
  DropScaledCopies(id, it->second);
  if (it->second.page >= 0)
    AtlasFree(it->second);
  else
    SDL_DestroyTexture(it->second.texture);
  textures_.erase(it);
}

void SdlRenderDevice::SetTextureOpaque(TextureId id, bool opaque) {
  auto it = textures_.find(id);
  if (it == textures_.end() || it->second.target) return;
  if (it->second.page >= 0) {
    it->second.opaque = opaque;  // the page's blend mode is set for each draw
    return;
  }
  // A texture of its own can keep its blend mode between draws, unlike a page, whose mode would
  // change for the other pictures on it.
  SDL_SetTextureBlendMode(it->second.texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  it->second.markedOpaque = opaque;
}

// An id that is unknown or not a target is logged and replaced by 0, the renderer's own output.
void SdlRenderDevice::SetRenderTarget(TextureId target) {
  if (!renderer_) return;
  auto it = textures_.find(target);
  if (target != 0 && (it == textures_.end() || !it->second.target)) {
    Log::Error("SetRenderTarget: texture " + std::to_string(target) + " is not a render target");
    target = 0;
  }
  if (target != target_) {
    ++counts_.targetSwitches;
    // A key of 0 makes the next draw count as a new batch, since a change of target ends the
    // current one.
    lastBatchKey_ = 0;
  }
  SDL_SetRenderTarget(renderer_, target ? it->second.texture : nullptr);
  target_ = target;
  if (target) ++it->second.contents;  // what is drawn into it from now on stales its copies
}

// SDL clears the whole target, whatever the clip rectangle, and writes the alpha as given rather
// than blending.
void SdlRenderDevice::Clear(Color color) {
  if (!renderer_) return;
  SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderClear(renderer_);
}

// Tries the routes in order: an atlas picture is cut and trimmed, a software draw may use a scaled
// copy or be split by rows, and the rest goes straight to SDL. `src` is in the picture's own
// texels, `center` and `size` in target pixels. Unknown textures, zero sizes and a tint alpha of 0
// or less draw nothing.
void SdlRenderDevice::DrawTexture(TextureId texture, PixelRect src, Vector2 center, Vector2 size,
                                  float rotationDegrees, bool flipX, bool flipY, Color tint) {
  auto it = textures_.find(texture);
  if (!renderer_ || it == textures_.end() || tint.a <= 0) return;
  // A negative size mirrors the picture: width -32 becomes 32 with flipX toggled, so a negative
  // size together with flipX cancels out.
  if (size.x < 0) {
    size.x = -size.x;
    flipX = !flipX;
  }
  if (size.y < 0) {
    size.y = -size.y;
    flipY = !flipY;
  }
  if (size.x <= 0 || size.y <= 0) return;
  SDL_Texture* t = it->second.texture;
  SDL_FRect d{center.x - size.x * 0.5f, center.y - size.y * 0.5f, size.x, size.y};
  int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (flipY ? SDL_FLIP_VERTICAL : 0);
  // Where a trimmed draw turns: the centre of the whole rectangle, relative to the part drawn.
  SDL_FPoint turn{d.w * 0.5f, d.h * 0.5f};
  if (Entry& e = it->second; e.page >= 0) {
    // The renderer cuts a source rectangle to its texture; on a page that is ours to do.
    const int x0 = std::max(src.x, 0), y0 = std::max(src.y, 0);
    // Source x = -2, w = 10 is cut to x = 0, w = 8. The destination is left as it was, so the
    // remaining texels stretch over the full rectangle.
    const int x1 = std::min(src.x + src.w, e.width), y1 = std::min(src.y + src.h, e.height);
    if (x1 <= x0 || y1 <= y0) return;
    const PixelRect cut{x0, y0, x1 - x0, y1 - y0};
    // Opaque pictures have no clear margin to drop, and below 256 texels the search costs more
    // than it saves: 15x15 is drawn as it is, 16x16 is trimmed.
    const PixelRect part = e.opaque || cut.w * cut.h < kTrimMinTexels ? cut : Trimmed(e, cut);
    if (part.w <= 0 || part.h <= 0) return;  // only transparent texels: nothing would change
    if (!(part == cut)) {
      // The part's place in the drawn rectangle, mirrored where the draw flips.
      const float kx = d.w / static_cast<float>(cut.w), ky = d.h / static_cast<float>(cut.h);
      // For a cut 32 wide drawn 64 wide, a part at x = 4, w = 10 starts 4 texels in, or 8 px.
      // Flipped it starts 32 - 4 - 10 = 18 texels in, or 36 px.
      const int left = flipX ? cut.x + cut.w - part.x - part.w : part.x - cut.x;
      const int top = flipY ? cut.y + cut.h - part.y - part.h : part.y - cut.y;
      const SDL_FRect whole = d;
      d = {whole.x + static_cast<float>(left) * kx, whole.y + static_cast<float>(top) * ky,
           static_cast<float>(part.w) * kx, static_cast<float>(part.h) * ky};
      // Keeps a trimmed sprite turning about the untrimmed centre: a whole 64 wide at x = 100 with
      // its part at 108 turns about 100 + 32 - 108 = 24 within the part.
      turn = {whole.x + whole.w * 0.5f - d.x, whole.y + whole.h * 0.5f - d.y};
    }
    src = {part.x + e.ax, part.y + e.ay, part.w, part.h};
    // Set for each draw because pictures with different modes share the page's texture.
    SDL_SetTextureBlendMode(t, e.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  }
  SDL_SetTextureColorMod(t, Byte(tint.r), Byte(tint.g), Byte(tint.b));
  SDL_SetTextureAlphaMod(t, Byte(tint.a));
  SDL_Rect s{src.x, src.y, src.w, src.h};
  Entry& entry = it->second;
  // Copies need an unrotated draw, a source wholly inside the texture and pixels that have
  // settled: after an update in frame 10, copies are used from frame 12. The bound target is
  // excluded because it would be read while being drawn into. `src` is still in the texture's own
  // coordinates here, as atlas and copies are not on together.
  if (scaledCopies_ && rotationDegrees == 0 && texture != target_ && src.w > 0 && src.h > 0 && src.x >= 0 &&
      src.y >= 0 && src.x + src.w <= entry.width && src.y + src.h <= entry.height && entry.updatedFrame + 1 < frame_) {
    // Any size on whole pixels: the renderer samples a scaled draw by its source and destination
    // sizes alone, so a copy at that size holds the pixels every such draw would sample.
    const int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    const bool whole = static_cast<float>(w) == size.x && static_cast<float>(h) == size.y;
    // 16x16 drawn at 48x32 is a whole scale, 3 by 2; the axes may differ but neither may exceed 8.
    const bool wholeScale = whole && w % src.w == 0 && h % src.h == 0 && w / src.w <= 8 && h / src.h <= 8;
    const uint32_t tintBytes = static_cast<uint32_t>(Byte(tint.r)) << 24 | static_cast<uint32_t>(Byte(tint.g)) << 16 |
                               static_cast<uint32_t>(Byte(tint.b)) << 8 | Byte(tint.a);
    const ScaledKey plain{texture, src.x, src.y, src.w, src.h, w, h, flip, kNoTint};
    const ScaledKey tinted{texture, src.x, src.y, src.w, src.h, w, h, flip, tintBytes};
    // A tint kept from frame to frame is put into the copy, which then blends without modulating
    // (the renderer's modulating blend is its slow one); a tint that changes uses the plain copy.
    SDL_Texture* copy = nullptr;
    const Scaled* made = nullptr;
    bool tintedCopy = false;
    // A tinted copy waits until the same draw was asked for in an earlier frame, so a fading tint
    // does not leave a new copy behind at each step.
    if (whole && tintBytes != kNoTint && SeenBefore(tinted)) {
      copy = ScaledCopy(entry, tinted, &made);
      tintedCopy = copy != nullptr;
    }
    // Whole scales of ordinary textures are copied at first sight; other sizes and render textures
    // must have been seen in an earlier frame. An unscaled draw gets no plain copy, because it
    // would hold the same pixels as the source.
    if (!copy && whole && (w != src.w || h != src.h) && ((wholeScale && !entry.target) || SeenBefore(plain)))
      copy = ScaledCopy(entry, plain, &made);
    if (copy) {
      // The tint is already in a tinted copy's pixels; modulating again would apply it twice.
      const uint8_t r = tintedCopy ? 255 : Byte(tint.r), g = tintedCopy ? 255 : Byte(tint.g),
                    b = tintedCopy ? 255 : Byte(tint.b), a = tintedCopy ? 255 : Byte(tint.a);
      SDL_SetTextureColorMod(copy, r, g, b);
      SDL_SetTextureAlphaMod(copy, a);
      SDL_SetTextureBlendMode(copy, made && made->opaque && a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
      Count(reinterpret_cast<uintptr_t>(copy), static_cast<double>(d.w) * d.h);
      // Fully transparent, so nothing is drawn, though the draw has already been counted.
      if (made && made->insideW == 0) return;  // nothing of it shows
      // Between whole pixels, cutting the rectangle could round its edges differently from the
      // full one, so the cut is made at whole positions only.
      if (made && (made->insideW < w || made->insideH < h) && std::floor(d.x) == d.x && std::floor(d.y) == d.y) {
        // On whole pixels only the part that shows is blended, where it would have landed.
        const SDL_Rect inside{made->insideX, made->insideY, made->insideW, made->insideH};
        const SDL_FRect at{d.x + static_cast<float>(made->insideX), d.y + static_cast<float>(made->insideY),
                           static_cast<float>(made->insideW), static_cast<float>(made->insideH)};
        SDL_RenderCopyF(renderer_, copy, &inside, &at);
        return;
      }
      SDL_Rect whole{0, 0, w, h};
      SDL_RenderCopyF(renderer_, copy, &whole, &d);
      return;
    }
  }
  Count(reinterpret_cast<uintptr_t>(t), static_cast<double>(d.w) * d.h);
  // Splitting by rows needs one texel per pixel, whole positions, no flip and full tint alpha: a
  // fainter tint would make an opaque row need blending after all. Textures marked opaque are
  // already copied without blending and skip this.
  if (scaledCopies_ && !entry.rows.empty() && !entry.markedOpaque && rotationDegrees == 0 && flip == 0 &&
      Byte(tint.a) == 255 && src.x >= 0 && src.y >= 0 && src.x + src.w <= entry.width &&
      src.y + src.h <= entry.height && static_cast<float>(src.w) == d.w && static_cast<float>(src.h) == d.h &&
      std::floor(d.x) == d.x && std::floor(d.y) == d.y) {
    // Unscaled on whole pixels: rows with nothing in them are left out and opaque ones copied
    // without blending (a chunk of the map at a cave's edge), which is what blending them gives.
    for (int y = src.y; y < src.y + src.h;) {
      // Neighbouring rows of one kind go out together: 3 clear, 5 opaque and 2 mixed rows make two
      // copies, one plain and one blended.
      const uint8_t kind = entry.rows[static_cast<size_t>(y)];
      int end = y + 1;
      while (end < src.y + src.h && entry.rows[static_cast<size_t>(end)] == kind) ++end;
      if (kind != kRowClear) {
        SDL_SetTextureBlendMode(t, kind == kRowOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect part{src.x, y, src.w, end - y};
        const SDL_FRect at{d.x, d.y + static_cast<float>(y - src.y), d.w, static_cast<float>(end - y)};
        SDL_RenderCopyF(renderer_, t, &part, &at);
      }
      y = end;
    }
    // The blend mode stays with the texture, so it is put back for later draws that do not set it.
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return;
  }
  // Ours turns counter-clockwise on screen, SDL's clockwise.
  if (rotationDegrees == 0 && flip == 0)
    SDL_RenderCopyF(renderer_, t, &s, &d);
  else
    SDL_RenderCopyExF(renderer_, t, &s, &d, -rotationDegrees, &turn, static_cast<SDL_RendererFlip>(flip));
}

// Colours with an alpha of 0 or less draw nothing. When the white block cannot be had, the fill
// goes to SDL's own rectangle call instead.
void SdlRenderDevice::FillRect(Rect rect, Color color) {
  if (!renderer_ || color.a <= 0) return;
  if (atlas_ && WhiteBlock()) {
    // White texels times the colour are the colour: the same pixels as a fill, in the batch of
    // the pictures on the first page.
    SDL_Texture* page = pages_[0].texture;
    SDL_SetTextureBlendMode(page, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(page, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(page, Byte(color.a));
    const SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderCopyF(renderer_, page, &kWhiteInside, &r);
    Count(reinterpret_cast<uintptr_t>(page), static_cast<double>(r.w) * r.h);
    return;
  }
  SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
  // An opaque fill blended is the fill itself, and the software renderer's plain fill skips its
  // blend per pixel (the UI's bars and panels).
  const bool plain = software_ && Byte(color.a) == 255;
  if (plain) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_RenderFillRectF(renderer_, &r);
  // DrawLine and later fills rely on the renderer's draw mode being blend, as the constructor left
  // it.
  if (plain) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  Count(1, static_cast<double>(r.w) * r.h);
}

void SdlRenderDevice::DrawLine(Vector2 a, Vector2 b, Color color) {
  if (!renderer_ || color.a <= 0) return;
  SDL_SetRenderDrawColor(renderer_, Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a));
  SDL_RenderDrawLineF(renderer_, a.x, a.y, b.x, b.y);
  Count(2);
}

// No rectangle turns clipping off; negative sizes become 0. The batch key is reset because a new
// clip ends the batch.
void SdlRenderDevice::SetClip(std::optional<PixelRect> clip) {
  if (!renderer_) return;
  lastBatchKey_ = 0;
  if (!clip) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  SDL_Rect r{clip->x, clip->y, std::max(0, clip->w), std::max(0, clip->h)};
  SDL_RenderSetClipRect(renderer_, &r);
}

// Reads the current target into tightly packed RGBA rows, replacing what `rgba` held. It must run
// before Present, after which SDL no longer guarantees the back buffer's contents. On false the
// outputs may already have been changed.
bool SdlRenderDevice::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) {
  if (!renderer_) return false;
  width = Width();
  height = Height();
  if (width <= 0 || height <= 0) return false;
  rgba.assign(static_cast<size_t>(width) * height * 4, 0);
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
    Log::Error(std::string("Reading the frame failed: ") + SDL_GetError());
    return false;
  }
  return true;
}

// Closes the frame: the running counts become last frame's, and the frame number used by
// SeenBefore and the update check moves on, with or without a renderer.
void SdlRenderDevice::Present() {
  if (renderer_) SDL_RenderPresent(renderer_);
  ++frame_;
  lastCounts_ = counts_;
  counts_ = {};
  lastBatchKey_ = 0;
}

void SdlRenderDevice::Count(uintptr_t batchKey, double area) {
  ++counts_.draws;
  counts_.pixels += area;
  if (batchKey != lastBatchKey_) ++counts_.batches;
  lastBatchKey_ = batchKey;
}

// Called when the renderer has lost its textures' pixels. Raising the generation marks the
// contents as out of date, while the texture ids and atlas places stay valid.
void SdlRenderDevice::LoseContents() {
  ++contentsGeneration_;
  white_ = false;  // given again at the next fill
  const bool copies = scaledCopies_;
  // Switching off destroys the copies and clears their bookkeeping; the saved setting is then put
  // back so that new ones can form.
  SetScaledCopies(false);  // their pixels went too
  SetScaledCopies(copies);
}

// Has effect on the software renderer only; elsewhere the setting stays off, which keeps it from
// meeting the atlas.
void SdlRenderDevice::SetScaledCopies(bool on) {
  scaledCopies_ = on && renderer_ && IsSoftware();
  if (!scaledCopies_) {
    for (auto& [key, copy] : scaled_) SDL_DestroyTexture(copy.texture);
    scaled_.clear();
    seen_.clear();
    scaledBytes_ = 0;
    // The per-texture counts must agree with the map, since DropScaledCopies trusts a count of 0
    // and skips its search.
    for (auto& [id, e] : textures_) e.scaledCopies = 0;
  }
}

// Folds in the fields one by one, so draws that differ only in flip or tint usually land in
// different buckets.
size_t SdlRenderDevice::ScaledKeyHash::operator()(const ScaledKey& k) const {
  size_t h = k.id;
  for (int v : {k.x, k.y, k.w, k.h, k.dw, k.dh, k.flip, static_cast<int>(k.tint)})
    h = h * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(v));
  return h;
}

// True when a copy exists or the key was first asked for in an earlier frame. A key new in frame 5
// gives false throughout frame 5, however often it is drawn, and true from frame 6.
bool SdlRenderDevice::SeenBefore(const ScaledKey& key) {
  if (scaled_.count(key)) return true;
  auto [at, added] = seen_.try_emplace(key, frame_);
  // Past the limit, old candidates are forgotten: in frame 10 those first seen in frame 8 or
  // before go. The key just added carries the current frame and stays.
  if (added && seen_.size() > kSeenLimit)
    std::erase_if(seen_, [&](const auto& entry) { return entry.second + 1 < frame_; });
  return !added && at->second < frame_;
}

// Finds or makes the copy for a key and points `made` at its record. Null means no copy is to be
// had, and the caller then draws from the source. The record stays owned by the map.
SDL_Texture* SdlRenderDevice::ScaledCopy(Entry& entry, const ScaledKey& key, const Scaled** made) {
  if (auto found = scaled_.find(key); found != scaled_.end()) {
    found->second.lastUse = ++useCounter_;
    // The content number rises each time a render texture is bound as the target, so a mismatch
    // means it may have been redrawn. It is stored only after a successful refill, so a failed one
    // is tried again.
    if (found->second.contents != entry.contents) {
      // A render texture drawn into since: the copy is drawn again in place.
      if (!FillCopy(entry, key, found->second)) return nullptr;
      found->second.contents = entry.contents;
    }
    *made = &found->second;
    return found->second.texture;
  }
  seen_.erase(key);
  const int w = key.dw, h = key.dh;
  const size_t bytes = static_cast<size_t>(w) * static_cast<size_t>(h) * 4;
  // One copy may take at most an eighth of the budget, so a single large picture cannot push out
  // most of the others.
  if (bytes > kScaledCopyBudget / 8) return nullptr;  // a huge picture is drawn scaled, as before
  Scaled copy{SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h), bytes,
              ++useCounter_, entry.contents};
  if (!copy.texture) return nullptr;
  SDL_SetTextureBlendMode(copy.texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(copy.texture, SDL_ScaleModeNearest);
  if (!FillCopy(entry, key, copy)) {
    SDL_DestroyTexture(copy.texture);
    return nullptr;
  }
  auto placed = scaled_.emplace(key, copy).first;
  scaledBytes_ += bytes;
  // Total bytes and the owner's count change together with the map, here and wherever copies are
  // removed.
  ++entry.scaledCopies;
  *made = &placed->second;  // the map's nodes stay where they are
  TrimScaledCopies();       // never the newest: it was drawn last
  return copy.texture;
}

// Renders the source rectangle into the copy at its final size, then finds which part is visible.
// Target, clip and the source's blend mode are saved and put back, because this runs in the middle
// of another draw.
bool SdlRenderDevice::FillCopy(Entry& entry, const ScaledKey& key, Scaled& copy) {
  // The renderer's own scaling (and modulation, for a tinted copy), as a plain copy: the pixels
  // drawn later are the ones a scaled draw would have sampled. Switching targets forgets the
  // clip, so it is put back.
  SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
  const bool clipped = SDL_RenderIsClipEnabled(renderer_) == SDL_TRUE;
  SDL_Rect clip{};
  SDL_RenderGetClipRect(renderer_, &clip);
  SDL_SetRenderTarget(renderer_, copy.texture);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
  SDL_RenderClear(renderer_);
  SDL_Texture* source = entry.texture;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(source, &mode);
  // Blending is off so that the source's alpha lands in the copy unchanged; blended onto the
  // cleared target, the colours would be multiplied by alpha once here and again at the real draw.
  SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE);
  // Tint bytes lie as red, green, blue, alpha from the top: 0xFF804020 gives 255, 128, 64 and
  // alpha 32.
  SDL_SetTextureColorMod(source, static_cast<uint8_t>(key.tint >> 24), static_cast<uint8_t>(key.tint >> 16),
                         static_cast<uint8_t>(key.tint >> 8));
  SDL_SetTextureAlphaMod(source, static_cast<uint8_t>(key.tint));
  const SDL_Rect s{key.x, key.y, key.w, key.h};
  const SDL_Rect d{0, 0, key.dw, key.dh};
  const int drawn =
      key.flip == 0 ? SDL_RenderCopy(renderer_, source, &s, &d)
                    : SDL_RenderCopyEx(renderer_, source, &s, &d, 0, nullptr, static_cast<SDL_RendererFlip>(key.flip));
  SDL_SetTextureBlendMode(source, mode);
  // What of the copy shows, read once; a render texture's copy is drawn again each frame, so it
  // is taken whole rather than read each time.
  copy.insideX = copy.insideY = 0;
  copy.insideW = key.dw, copy.insideH = key.dh;
  copy.opaque = false;
  if (drawn == 0 && !entry.target) {
    copyScratch_.resize(static_cast<size_t>(key.dw) * static_cast<size_t>(key.dh) * 4);
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, copyScratch_.data(), key.dw * 4) == 0) {
      // The bounds start inside out, so x1 still being -1 after the loop means no texel showed.
      int x0 = key.dw, y0 = key.dh, x1 = -1, y1 = -1;
      bool opaque = true;
      const uint8_t* p = copyScratch_.data() + 3;
      for (int y = 0; y < key.dh; ++y)
        for (int x = 0; x < key.dw; ++x, p += 4) {
          if (*p != 255) opaque = false;
          if (*p == 0) continue;
          x0 = std::min(x0, x), x1 = std::max(x1, x);
          y0 = std::min(y0, y), y1 = std::max(y1, y);
        }
      copy.opaque = opaque;
      copy.insideX = x1 < 0 ? 0 : x0, copy.insideY = y1 < 0 ? 0 : y0;
      // Visible columns 3 to 7 give insideX = 3 and insideW = 5. An empty copy gets width 0, which
      // tells DrawTexture to skip it.
      copy.insideW = x1 < 0 ? 0 : x1 - x0 + 1, copy.insideH = y1 < 0 ? 0 : y1 - y0 + 1;
    }
  }
  // The target goes back before the clip, because the clip belongs to the target that is bound.
  SDL_SetRenderTarget(renderer_, previous);
  SDL_RenderSetClipRect(renderer_, clipped ? &clip : nullptr);
  return drawn == 0;
}

// Removes the copies made from one texture, in any size, flip or tint. The map is not ordered by
// texture, so it is walked in full; the count spares that walk for textures without copies.
void SdlRenderDevice::DropScaledCopies(TextureId id, Entry& entry) {
  if (entry.scaledCopies == 0) return;
  entry.scaledCopies = 0;
  for (auto it = scaled_.begin(); it != scaled_.end();) {
    if (it->first.id == id) {
      SDL_DestroyTexture(it->second.texture);
      scaledBytes_ -= it->second.bytes;
      it = scaled_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderDevice::TrimScaledCopies() {
  // Least recently drawn first; a whole frame's copies fit many times over, so this runs rarely.
  while (scaledBytes_ > kScaledCopyBudget && scaled_.size() > 1) {
    // The smallest `lastUse` is the oldest draw. A linear search finds it, and one copy is removed
    // per round until the total fits or one copy is left.
    auto oldest = scaled_.begin();
    for (auto it = scaled_.begin(); it != scaled_.end(); ++it)
      if (it->second.lastUse < oldest->second.lastUse) oldest = it;
    SDL_DestroyTexture(oldest->second.texture);
    scaledBytes_ -= oldest->second.bytes;
    // The owner's count falls with its copy; otherwise a later DropScaledCopies would search for
    // copies that are gone.
    if (auto owner = textures_.find(oldest->first.id); owner != textures_.end()) --owner->second.scaledCopies;
    scaled_.erase(oldest);
  }
}

std::string SdlRenderDevice::RendererName() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return "none";
  return info.name ? info.name : "unknown";
}

// A renderer that cannot be queried counts as software, which keeps the atlas off for it.
bool SdlRenderDevice::IsSoftware() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return true;
  return (info.flags & SDL_RENDERER_SOFTWARE) != 0 || std::string(info.name ? info.name : "") == "software";
}

bool SdlRenderDevice::HasVsync() const {
  SDL_RendererInfo info;
  if (!renderer_ || SDL_GetRendererInfo(renderer_, &info) != 0) return false;
  return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}


// Needs a hardware renderer able to hold a full page; a reported limit of 0 means that none was
// given. Switching off affects new pictures and fills, while pictures already on pages stay there
// and are still drawn from them.
void SdlRenderDevice::SetAtlas(bool on) {
  atlas_ = false;
  if (!on || !renderer_ || IsSoftware()) return;
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer_, &info) != 0) return;
  atlas_ = (info.max_texture_width == 0 || info.max_texture_width >= kAtlasPageSize) &&
           (info.max_texture_height == 0 || info.max_texture_height >= kAtlasPageSize);
}

bool SdlRenderDevice::InAtlas(TextureId id) const {
  auto it = textures_.find(id);
  return it != textures_.end() && it->second.page >= 0;
}

// Freed pages leave empty slots in the vector, so its size would count too many.
size_t SdlRenderDevice::AtlasPageCount() const {
  return static_cast<size_t>(std::count_if(pages_.begin(), pages_.end(), [](const AtlasPage& p) { return p.texture; }));
}

// Packs places onto shelves, rows of one fixed height filled from left to right. Gaps left by
// freed pictures are tried first, then the shelf's open end, then a new shelf below. `live` counts
// the places in use and decides when the page can go.
bool SdlRenderDevice::PlaceOnPage(AtlasPage& page, int w, int h, int& x, int& y) {
  // Rounding up to a multiple of 8 lets similar heights share shelves: 18 becomes 24, and 16 stays
  // 16.
  const int height = (h + 7) / 8 * 8;
  for (AtlasPage::Shelf& shelf : page.shelves) {
    if (shelf.height != height) continue;
    for (auto span = shelf.free.begin(); span != shelf.free.end(); ++span) {
      // First gap that is wide enough: 18 texels from a gap at 40 of width 30 take x = 40 and
      // leave a gap at 58 of width 12.
      if (span->second < w) continue;
      x = span->first;
      y = shelf.y;
      span->first += w;
      span->second -= w;
      if (span->second == 0) shelf.free.erase(span);
      ++page.live;
      return true;
    }
    if (shelf.end + w <= kAtlasPageSize) {
      x = shelf.end;
      y = shelf.y;
      shelf.end += w;
      ++page.live;
      return true;
    }
  }
  // Shelves are added downwards and not resized, so a page without height for another shelf is
  // full for this size.
  if (page.nextY + height > kAtlasPageSize) return false;
  page.shelves.push_back({page.nextY, height, w, {}});
  x = 0;
  y = page.nextY;
  page.nextY += height;
  ++page.live;
  return true;
}

// Tries the existing pages in order, then adds one while the limit allows. On false the picture
// needs a texture of its own.
bool SdlRenderDevice::AtlasPlace(int w, int h, int& page, int& x, int& y) {
  for (size_t i = 0; i < pages_.size(); ++i)
    if (pages_[i].texture && PlaceOnPage(pages_[i], w, h, x, y)) {
      page = static_cast<int>(i);
      return true;
    }
  if (AtlasPageCount() >= static_cast<size_t>(kAtlasMaxPages)) return false;
  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           kAtlasPageSize, kAtlasPageSize);
  if (!texture) {
    Log::Warning(std::string("An atlas page could not be made (pictures keep their own textures): ") +
                 SDL_GetError());
    // Turned off after one failure, so that later pictures do not repeat a request that is likely
    // to fail again.
    atlas_ = false;
    return false;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  // An emptied slot is used again instead of being erased, because entries hold page numbers that
  // must not shift.
  auto slot = std::find_if(pages_.begin(), pages_.end(), [](const AtlasPage& p) { return !p.texture; });
  if (slot == pages_.end()) slot = pages_.insert(pages_.end(), AtlasPage{});
  *slot = AtlasPage{};
  slot->texture = texture;
  page = static_cast<int>(slot - pages_.begin());
  if (page == 0) {
    // The white block is the first page's first place, never freed, so the page stays.
    int wx = 0, wy = 0;
    PlaceOnPage(*slot, kWhiteSide, kWhiteSide, wx, wy);
    white_ = false;
  }
  return PlaceOnPage(*slot, w, h, x, y);
}

// Gives back the whole place, border included, and joins it to its neighbours so that wider
// pictures fit again. `entry` must still carry the position and size it was placed with.
void SdlRenderDevice::AtlasFree(const Entry& entry) {
  AtlasPage& page = pages_[static_cast<size_t>(entry.page)];
  const int x = entry.ax - 1, y = entry.ay - 1, w = entry.width + 2;
  for (AtlasPage::Shelf& shelf : page.shelves) {
    if (shelf.y != y) continue;
    shelf.free.emplace_back(x, w);
    // Sorted by x, adjoining gaps stand next to each other: gaps (0, 18) and (36, 18) with (18,
    // 18) returned become one gap (0, 54).
    std::sort(shelf.free.begin(), shelf.free.end());
    std::vector<std::pair<int, int>> merged;
    for (const auto& span : shelf.free)
      if (!merged.empty() && merged.back().first + merged.back().second == span.first)
        merged.back().second += span.second;
      else
        merged.push_back(span);
    // A gap that reaches the shelf's end is not kept as a gap; the end moves back. With an end at
    // 54, the gap (0, 54) leaves the shelf empty with its end at 0.
    if (!merged.empty() && merged.back().first + merged.back().second == shelf.end) {
      shelf.end = merged.back().first;
      merged.pop_back();
    }
    shelf.free = std::move(merged);
    break;
  }
  // The last picture takes the page's texture with it. The first page does not get here, as its
  // white block stays counted.
  if (--page.live > 0) return;
  SDL_DestroyTexture(page.texture);
  page = AtlasPage{};
}

void SdlRenderDevice::AtlasUpload(Entry& entry, const uint8_t* rgba) {
  // The picture with a border of its own edge texels, so a sample that lands on its rim reads
  // what the edge of a texture of its own (clamped) would give, never a neighbour.
  const int w = entry.width, h = entry.height, pw = w + 2, ph = h + 2;
  const size_t rowBytes = static_cast<size_t>(w) * 4, paddedRow = static_cast<size_t>(pw) * 4;
  atlasScratch_.assign(paddedRow * static_cast<size_t>(ph), 0);
  if (rgba)
    for (int y = 0; y < ph; ++y) {
      // The clamp repeats the first and last rows for the top and bottom border: for h = 16,
      // padded rows 0 and 1 both read row 0, and 16 and 17 both read row 15.
      const uint8_t* from = rgba + static_cast<size_t>(std::clamp(y - 1, 0, h - 1)) * rowBytes;
      uint8_t* to = atlasScratch_.data() + static_cast<size_t>(y) * paddedRow;
      std::memcpy(to + 4, from, rowBytes);
      std::memcpy(to, from, 4);
      std::memcpy(to + paddedRow - 4, from + rowBytes - 4, 4);
    }
  const SDL_Rect place{entry.ax - 1, entry.ay - 1, pw, ph};
  SDL_UpdateTexture(entry.texture, &place, atlasScratch_.data(), static_cast<int>(paddedRow));

  // One bit per texel tells whether its alpha is above 0, in 64-bit words per row: a width of 64
  // takes one word, 65 takes two. Trimmed reads these bits, so the caller's pixels need not be
  // kept.
  const size_t words = (static_cast<size_t>(w) + 63) / 64;
  entry.shown.assign(words * static_cast<size_t>(h), 0);
  // Cached trims describe the old pixels.
  entry.trimmed.clear();
  if (rgba)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] != 0)
          entry.shown[static_cast<size_t>(y) * words + static_cast<size_t>(x) / 64] |= uint64_t{1} << (x % 64);
}

// Finds the smallest part of `src` that holds all its visible texels, with a one-texel margin. A
// width of 0 means nothing shows. `src` must already be cut to the picture, because the bits are
// read without a bounds check.
PixelRect SdlRenderDevice::Trimmed(Entry& entry, const PixelRect& src) {
  // Packs the four values into 16 bits each, so each must be non-negative and below 65536 or
  // different rectangles could share a key.
  const uint64_t key = static_cast<uint64_t>(src.x) << 48 | static_cast<uint64_t>(src.y) << 32 |
                       static_cast<uint64_t>(src.w) << 16 | static_cast<uint64_t>(src.h);
  if (auto found = entry.trimmed.find(key); found != entry.trimmed.end()) return found->second;
  const size_t words = (static_cast<size_t>(entry.width) + 63) / 64;
  // Starts inside out, so maxX stays below minX when no texel is visible.
  int minX = src.x + src.w, maxX = src.x - 1, minY = src.y + src.h, maxY = src.y - 1;
  for (int y = src.y; y < src.y + src.h; ++y) {
    const uint64_t* row = entry.shown.data() + static_cast<size_t>(y) * words;
    for (int x = src.x; x < src.x + src.w; ++x)
      if (row[static_cast<size_t>(x) / 64] >> (x % 64) & 1) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  }
  // One transparent texel more on each side (where the rectangle has it): a pixel whose centre
  // lies exactly on the part's edge then reads a transparent texel whichever side it falls.
  PixelRect part{};
  if (maxX >= minX) {
    // Within a source of x = 0 to 31, visible texels 4 to 9 widen to 3 to 10, a width of 8;
    // visible texels from 0 on keep their edge at 0.
    minX = std::max(src.x, minX - 1);
    minY = std::max(src.y, minY - 1);
    maxX = std::min(src.x + src.w - 1, maxX + 1);
    maxY = std::min(src.y + src.h - 1, maxY + 1);
    part = {minX, minY, maxX - minX + 1, maxY - minY + 1};
  }
  // At the limit the whole cache is emptied and fills again with the rectangles still in use,
  // which needs no record of their age.
  if (entry.trimmed.size() >= kTrimmedPerPicture) entry.trimmed.clear();
  entry.trimmed.emplace(key, part);
  return part;
}

// Makes sure the first page exists and its white block holds white pixels. On false, FillRect uses
// a plain fill and a later call tries again.
bool SdlRenderDevice::WhiteBlock() {
  if (white_) return true;
  if (pages_.empty() || !pages_[0].texture) {
    int page = -1, x = 0, y = 0;
    // Making the first page places the block; the place asked for beside it is given back.
    if (!AtlasPlace(kWhiteSide, kWhiteSide, page, x, y) || page != 0) return false;
    // Stands in for a picture whose bordered place is the 4x4 just taken: AtlasFree adds the 2
    // back to the width and takes 1 off the position.
    Entry spare{pages_[0].texture, kWhiteSide - 2, kWhiteSide - 2, false};
    spare.page = 0;
    spare.ax = x + 1;
    spare.ay = y + 1;
    AtlasFree(spare);
  }
  std::vector<uint8_t> white(kWhiteSide * kWhiteSide * 4, 255);
  // The block was the first thing placed on the empty page, so it lies at 0, 0.
  const SDL_Rect place{0, 0, kWhiteSide, kWhiteSide};
  white_ = SDL_UpdateTexture(pages_[0].texture, &place, white.data(), kWhiteSide * 4) == 0;
  return white_;
}
}  // namespace engine
