#pragma once
// RenderDevice on an SDL_Renderer: RGBA textures with nearest filtering and alpha blending,
// render targets, rotation/flip/tint through SDL_RenderCopyEx with colour and alpha modulation.
//
// The software renderer blends a scaled copy pixel by pixel through a slow general path, while an
// unscaled copy takes its fast one. So on a software renderer an unrotated draw at a whole scale of
// 2 or more (every sprite and tile at the pixel-perfect camera's scale) is drawn unscaled from a
// copy of its source rectangle made once at that scale (and flip), kept in a cache bounded by size
// and dropped when its texture changes or goes. A draw at any other size on whole pixels (a
// stretched UI piece, a sprite on the map's smaller camera, the map's render texture on the HUD)
// gets such a copy once the same size was drawn in an earlier frame; a render texture's copies are
// drawn again once it was drawn into. A tint kept from frame to frame is put into a copy of its
// own (the renderer's modulating blend is slow too).
//
// An accelerated (GL) renderer pays for every batch it sends, and a batch ends wherever the
// texture changes: a battle frame of tiles, characters, icons and glyphs from a few hundred small
// textures made a thousand batches. So there small textures share atlas pages (each kept with a
// one-texel border copied from its edge, so sampling at its rim reads what its own texture
// would), and fills draw a white block of the first page: draws from pictures on one page run as
// one batch, whatever their tints. Its rasteriser then pays per pixel covered, so a draw from a
// page covers only the part of its source rectangle that has visible texels.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/RenderDevice.hpp"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace engine {

class SdlRenderDevice : public RenderDevice {
 public:
  // Draws through `renderer`; owns it (and `surface`, for offscreen devices) when asked.
  SdlRenderDevice(SDL_Renderer* renderer, bool ownsRenderer, SDL_Surface* surface = nullptr);
  ~SdlRenderDevice() override;
  SdlRenderDevice(const SdlRenderDevice&) = delete;
  SdlRenderDevice& operator=(const SdlRenderDevice&) = delete;

  // A software renderer drawing into an RGBA surface of its own: needs no window or video driver
  // (screenshot tests, benchmarks). None when SDL cannot make it (logged).
  static std::unique_ptr<SdlRenderDevice> CreateOffscreen(int width, int height);

  int Width() const override;
  int Height() const override;
  TextureId CreateTexture(int width, int height, const uint8_t* rgba, bool renderTarget = false) override;
  void UpdateTexture(TextureId id, const uint8_t* rgba) override;
  void DestroyTexture(TextureId id) override;
  void SetTextureOpaque(TextureId id, bool opaque) override;
  void SetRenderTarget(TextureId target) override;
  void Clear(Color color) override;
  void DrawTexture(TextureId texture, PixelRect src, Vector2 center, Vector2 size, float rotationDegrees, bool flipX,
                   bool flipY, Color tint) override;
  void FillRect(Rect rect, Color color) override;
  void DrawLine(Vector2 a, Vector2 b, Color color) override;
  void SetClip(std::optional<PixelRect> clip) override;
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
  void Present() override;

  SDL_Renderer* renderer() const { return renderer_; }
  // The renderer's name as SDL reports it ("software", "opengl", ...).
  std::string RendererName() const;
  bool IsSoftware() const;
  bool HasVsync() const;
  size_t TextureCount() const { return textures_.size(); }
  // After a graphics reset (the platform calls it): the textures' pixels are gone.
  void LoseContents();
  uint64_t contentsGeneration() const override { return contentsGeneration_; }

  // Scaled copies (software renderers only; on by default there). Off draws every scale through
  // the renderer itself, as tests comparing the two need.
  void SetScaledCopies(bool on);
  size_t ScaledCopyCount() const { return scaled_.size(); }
  size_t ScaledCopyBytes() const { return scaledBytes_; }
  static constexpr size_t kScaledCopyBudget = 48u << 20;

  // What the last presented frame asked of the renderer. A batch is a run of draws the renderer
  // can send as one (same texture, or consecutive fills): the count that costs on a GL driver.
  struct FrameCounts {
    int draws = 0;      // pictures, fills and lines
    int batches = 0;
    int targetSwitches = 0;
    int uploads = 0;    // textures made or given new pixels
    size_t uploadBytes = 0;
    double pixels = 0;  // the area the draws cover, the rasteriser's work
  };
  const FrameCounts& lastFrameCounts() const { return lastCounts_; }

  // Atlas pages (accelerated renderers only; on by default there). Applies to textures made
  // afterwards; off gives every texture its own, as tests comparing the two need.
  void SetAtlas(bool on);
  bool InAtlas(TextureId id) const;
  size_t AtlasPageCount() const;
  static constexpr int kAtlasPageSize = 2048;
  static constexpr int kAtlasMaxSide = 1024;  // with its border; larger ones keep their own
  static constexpr int kAtlasMaxPages = 8;

 private:
  struct Entry {
    SDL_Texture* texture;
    int width, height;
    bool target;
    uint64_t updatedFrame = 0;  // the frame of the last upload after its creation
    int scaledCopies = 0;
    uint64_t contents = 0;  // a render texture's: bumped each time it becomes the target
    bool markedOpaque = false;
    std::vector<uint8_t> rows{};  // software: each row's kind, when they differ (kRowClear, ...)
    int page = -1;          // its atlas page, or -1 for a texture of its own
    int ax = 0, ay = 0;     // where its first texel sits on the page
    bool opaque = false;    // on a page: drawn without blending, as a texture of its own would be
    // On a page: which texels are not fully transparent (a bit each, rows of 64-bit words), and
    // per source rectangle drawn the smallest one holding those, which is all a draw needs to
    // cover (transparent texels blend to nothing): the rasteriser's work is the area drawn.
    std::vector<uint64_t> shown{};
    std::unordered_map<uint64_t, PixelRect> trimmed{};
  };
  // Shelves of one height (a multiple of 8) each, filled left to right; a freed place goes back
  // to its shelf for the next picture that fits.
  struct AtlasPage {
    SDL_Texture* texture = nullptr;
    struct Shelf {
      int y = 0, height = 0, end = 0;
      std::vector<std::pair<int, int>> free;  // x and width
    };
    std::vector<Shelf> shelves;
    int nextY = 0;
    int live = 0;  // places in use
  };
  struct ScaledKey {
    TextureId id;
    int x, y, w, h, dw, dh, flip;  // source rectangle, size drawn, flip
    uint32_t tint;                 // RGBA bytes put into the copy
    bool operator==(const ScaledKey&) const = default;
  };
  struct ScaledKeyHash {
    size_t operator()(const ScaledKey& k) const;
  };
  struct Scaled {
    SDL_Texture* texture;
    size_t bytes;
    uint64_t lastUse;
    uint64_t contents;  // the source's contents it was drawn from
    // What of it shows (alpha above 0; empty when nothing does), and whether all of it is
    // opaque: a draw on whole pixels blends only that part, and an opaque one does not blend.
    // A render texture's copy changes with it, so it is taken whole.
    int insideX = 0, insideY = 0, insideW = 0, insideH = 0;
    bool opaque = false;
  };
  static constexpr uint32_t kNoTint = 0xFFFFFFFFu;
  static constexpr uint8_t kRowClear = 0, kRowMixed = 1, kRowOpaque = 2;
  static constexpr int kSortedRowsMin = 64;  // smaller pictures are drawn whole
  // Notes which rows of an upload are clear, opaque or mixed (software renderers only).
  void SortRows(Entry& entry, const uint8_t* rgba);
  // The copy of the key's source rectangle of `entry` at its size with its flip and tint applied,
  // made now when missing (drawn again when a render texture's contents moved on); none when it
  // cannot be made.
  SDL_Texture* ScaledCopy(Entry& entry, const ScaledKey& key, const Scaled** made);
  bool FillCopy(Entry& entry, const ScaledKey& key, Scaled& copy);
  // Whether a draw was seen in an earlier frame: only those get a copy when it is not at a whole
  // scale, tinted or of a render texture, so a size or tint that changes every frame (a filling
  // bar, a fade) is drawn as it comes, not copied anew.
  bool SeenBefore(const ScaledKey& key);
  void DropScaledCopies(TextureId id, Entry& entry);
  void TrimScaledCopies();
  // A place of w x h texels (border included) on a page, making a page when needed.
  bool AtlasPlace(int w, int h, int& page, int& x, int& y);
  static bool PlaceOnPage(AtlasPage& page, int w, int h, int& x, int& y);
  void AtlasFree(const Entry& entry);
  void AtlasUpload(Entry& entry, const uint8_t* rgba);
  PixelRect Trimmed(Entry& entry, const PixelRect& src);
  bool WhiteBlock();

  SDL_Renderer* renderer_;
  bool ownsRenderer_;
  SDL_Surface* surface_;
  std::unordered_map<TextureId, Entry> textures_;
  TextureId nextId_ = 1;
  TextureId target_ = 0;
  bool scaledCopies_ = false;
  bool software_ = false;
  std::unordered_map<ScaledKey, Scaled, ScaledKeyHash> scaled_;
  std::unordered_map<ScaledKey, uint64_t, ScaledKeyHash> seen_;  // the frame each was first seen
  static constexpr size_t kSeenLimit = 4096;
  size_t scaledBytes_ = 0;
  uint64_t useCounter_ = 0;
  uint64_t frame_ = 1;  // counts presents
  uint64_t contentsGeneration_ = 0;
  // Counts a draw covering `area` screen pixels (before clipping).
  void Count(uintptr_t batchKey, double area = 0);
  FrameCounts counts_, lastCounts_;
  bool atlas_ = false;
  std::vector<AtlasPage> pages_;  // a freed page keeps its slot (no texture) so indices stay
  std::vector<uint8_t> atlasScratch_;
  std::vector<uint8_t> copyScratch_;  // a copy's pixels, read once to find what of it shows
  bool white_ = false;  // the first page holds the fills' white block at its (0, 0)
  uintptr_t lastBatchKey_ = 0;
};

}  // namespace engine
