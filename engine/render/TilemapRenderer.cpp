/*
 * Turns tile ids into sprites and puts the visible part of a tilemap on screen, as cached chunk
 * textures where pixels line up and as one quad per cell otherwise. Draw first brings the id table
 * and overhang up to date through Resolve, which everything later relies on, then offers the map
 * to DrawChunks. That picks a chunk set for the camera's scale, checks sprite placement with
 * LayOut, refreshes stale chunks and draws them. It refuses only before drawing anything, so Draw
 * can fall back to DrawCell without doubling tiles.
 */
#include "engine/render/TilemapRenderer.hpp"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Time.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/render/Tilemap.hpp"

namespace engine {

namespace {
// Clamps before scaling, so tints outside 0..1 saturate instead of wrapping: 1.5 gives 255, and
// 0.5 gives 127.5, rounded to 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Plain integer division rounds toward zero, which would put cells -7..-1 in chunk 0 beside 0..7.
// This rounds down: with b = 8, -1 and -8 give -1, and -9 gives -2. b must be positive.
int FloorDiv(int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

// Each coordinate passes through uint32_t first, so a negative cy does not sign-extend over the
// bits of cx. DrawChunks unpacks the same layout when it frees far chunks.
uint64_t ChunkKey(int cx, int cy) {
  return (static_cast<uint64_t>(static_cast<uint32_t>(cx)) << 32) | static_cast<uint32_t>(cy);
}

// Whole to within float noise.
bool Whole(float v, int& out) {
  // `out` is written even when the answer is false, so callers must check the result before using
  // it.
  out = static_cast<int>(std::lround(v));
  return std::fabs(v - static_cast<float>(out)) < 1e-3f;
}

// `src` over the straight-alpha pixel `d`, as drawing it over d's own background would come out.
inline void Over(uint8_t* d, uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
  // Besides being the quick path, this keeps `out` below from being zero: past this point d has
  // some alpha, and a is under 255, so the divisions are sound.
  if (a == 255 || d[3] == 0) {
    d[0] = r, d[1] = g, d[2] = b, d[3] = a;
    return;
  }
  // Half-transparent red over opaque black: a = 128, below = 255 * 127 / 255 = 127, out = 255, and
  // red comes to (255 * 128 + 127) / 255 = 128. Adding out / 2 rounds to nearest.
  const int below = d[3] * (255 - a) / 255;  // what shows of d through the new pixel
  const int out = a + below;
  d[0] = static_cast<uint8_t>((r * a + d[0] * below + out / 2) / out);
  d[1] = static_cast<uint8_t>((g * a + d[1] * below + out / 2) / out);
  d[2] = static_cast<uint8_t>((b * a + d[2] * below + out / 2) / out);
  d[3] = static_cast<uint8_t>(out);
}

// A dot anywhere in the name, even in a folder part, counts as an extension and stops ".png" being
// added. The plain path wins over the one under "tiles/".
std::shared_ptr<Sprite> FindPicture(const std::string& name) {
  std::string withExt = name.find('.') == std::string::npos ? name + ".png" : name;
  if (!AssetPaths::Resolve(withExt).empty()) return TextureCache::LoadSprite(withExt);
  if (!AssetPaths::Resolve("tiles/" + withExt).empty()) return TextureCache::LoadSprite("tiles/" + withExt);
  return TextureCache::LoadSprite(withExt);  // logs once and answers the placeholder
}
}  // namespace

// Chunks hold bare texture ids that free nothing by themselves, so they have to be handed back to
// the device here.
TilemapRenderer::~TilemapRenderer() { ReleaseChunks(); }

void TilemapRenderer::ReleaseChunks() {
  for (ChunkSet& set : sets_) ReleaseSet(set);
  sets_.clear();
}

// The liveness check uses the saved serial and comes before the pointer is touched, since the
// device may be gone already. `layout` and `layoutFor` are left alone on purpose: DrawChunks calls
// LayOut just before this and goes on to use its result.
void TilemapRenderer::ReleaseSet(ChunkSet& set) {
  if (set.device && RenderDevice::IsLive(set.state.device))
    for (auto& [key, chunk] : set.chunks)
      if (chunk.texture) set.device->DestroyTexture(chunk.texture);
  set.chunks.clear();
  set.device = nullptr;
  set.state = {};
}

// The refresh empties the name cache and zeroes mapVersion_, so the next Resolve looks names up
// again. It also raises the palette generation, which makes each chunk set drop its pictures when
// next drawn.
void TilemapRenderer::SetTileSprite(const std::string& tileName, std::shared_ptr<Sprite> sprite) {
  palette[tileName] = std::move(sprite);
  RefreshPalette();
}

void TilemapRenderer::Resolve(const Tilemap& map) {
  // A map's version starts at 1, so the 0 left by RefreshPalette never matches and forces a
  // rebuild. Painting a tile also bumps the version and rebuilds byId_, but resolved_ keeps that
  // cheap by remembering each name's sprite.
  if (map.version() == mapVersion_) return;
  mapVersion_ = map.version();
  const auto& names = map.tileNames();
  byId_.clear();
  overhang_ = 0;
  for (const std::string& name : names) {
    auto found = resolved_.find(name);
    if (found == resolved_.end()) {
      std::shared_ptr<Sprite> sprite;
      if (auto it = palette.find(name); it != palette.end()) sprite = it->second;
      if (!sprite && resolve) sprite = resolve(name);
      if (!sprite && !name.empty()) sprite = FindPicture(name);
      // A null result is stored too, so a name that gave no sprite is not asked for again until
      // RefreshPalette.
      found = resolved_.emplace(name, std::move(sprite)).first;
    }
    const std::shared_ptr<Sprite>& sprite = found->second;
    if (sprite) {
      Vector2 sz = sprite->size();
      // The farthest edge from the pivot, less the half cell between the cell's centre and its
      // side, rounded up to whole cells. A 1 x 1 sprite with a centred pivot gives 0.5 - 0.5 = 0;
      // a 2 x 2 one gives 1 - 0.5, so 1. One large sprite in the palette widens the reach for the
      // whole map, painted or not.
      float reach = std::max({sz.x * sprite->pivot.x, sz.x * (1 - sprite->pivot.x), sz.y * sprite->pivot.y,
                              sz.y * (1 - sprite->pivot.y)});
      overhang_ = std::max(overhang_, std::ceil(reach - 0.5f));
    }
    // Null sprites are pushed as well, because the position in byId_ has to stay equal to the tile
    // id.
    byId_.push_back(sprite);
  }
}

// Resolves first, so the answer is current even before the first Draw or after a palette change.
std::shared_ptr<Sprite> TilemapRenderer::SpriteFor(int tileId) {
  auto* map = GetComponent<Tilemap>();
  if (!map) return nullptr;
  Resolve(*map);
  if (tileId < 0 || tileId >= static_cast<int>(byId_.size())) return nullptr;
  return byId_[static_cast<size_t>(tileId)];
}

void TilemapRenderer::Draw(RenderContext& ctx) {
  lastDrawn_ = 0;
  auto* map = GetComponent<Tilemap>();
  if (!map || !ctx.device || map->usedCellCount() == 0) return;
  Resolve(*map);

  CellBounds bounds = map->cellBounds();
  if (bounds.empty()) return;
  if (useChunks && DrawChunks(ctx, *map)) return;
  // The cells in view, widened by how far sprites overhang their cells.
  Rect view = ctx.VisibleWorld();
  // All four corners are converted because on a rotated map the lowest and highest cells may lie
  // at any of them.
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  const Vector3 corners[4] = {{view.x, view.y, 0}, {view.x + view.width, view.y, 0},
                              {view.x, view.y + view.height, 0}, {view.x + view.width, view.y + view.height, 0}};
  for (const Vector3& c : corners) {
    Vector2Int cell = map->WorldToCell(c);
    minX = std::min(minX, cell.x);
    maxX = std::max(maxX, cell.x);
    minY = std::min(minY, cell.y);
    maxY = std::max(maxY, cell.y);
  }
  // One spare cell on each side, plus the overhang, so a sprite whose own cell is out of view
  // still shows the part that reaches in.
  int margin = 1 + static_cast<int>(overhang_);
  minX = std::max(minX - margin, bounds.min.x);
  minY = std::max(minY - margin, bounds.min.y);
  // max() is exclusive, hence the - 1 for the inclusive loops below.
  maxX = std::min(maxX + margin, bounds.max().x - 1);
  maxY = std::min(maxY + margin, bounds.max().y - 1);
  if (minX > maxX || minY > maxY) return;

  const Axes axes = GridAxes(*map);
  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) DrawCell(ctx, *map, axes, x, y);
}

// Takes differences between cell corners, so the object's position, rotation and scale are already
// in the axes. The lengths of ex and ey are a cell's width and height in world units.
TilemapRenderer::Axes TilemapRenderer::GridAxes(const Tilemap& map) const {
  Axes a;
  a.origin = map.CellCornerToWorld({0, 0}).xy();
  a.ex = map.CellCornerToWorld({1, 0}).xy() - a.origin;
  a.ey = map.CellCornerToWorld({0, 1}).xy() - a.origin;
  a.rotation = transform().rotation();
  a.scaleX = a.ex.Length();
  a.scaleY = a.ey.Length();
  return a;
}

void TilemapRenderer::DrawCell(RenderContext& ctx, const Tilemap& map, const Axes& a, int x, int y) {
  int id = map.GetTile({x, y});
  if (id < 0 || id >= static_cast<int>(byId_.size())) return;
  const Sprite* sprite = byId_[static_cast<size_t>(id)].get();
  if (!sprite || !sprite->texture) return;
  TextureId tex = sprite->texture->DeviceTexture(*ctx.device);
  if (tex == 0) return;
  Vector2 anchor = a.origin + a.ex * (x + 0.5f) + a.ey * (y + 0.5f);
  Vector2 size = sprite->size();
  // From the pivot, which sits on the cell's centre, to the sprite's middle, as the quad is placed
  // by its centre. A sprite 2 units tall with pivot.y = 0 at scale 1 moves up by 1. The offset is
  // unrotated here and turned with the map on the next line.
  Vector2 offset{(0.5f - sprite->pivot.x) * size.x * a.scaleX, (0.5f - sprite->pivot.y) * size.y * a.scaleY};
  Vector2 center = anchor + math::Rotate(offset, a.rotation);
  Color tint = map.color * map.GetTileColor({x, y});
  ctx.DrawWorldQuad(tex, sprite->SourceRect(), center, {size.x * a.scaleX, size.y * a.scaleY}, a.rotation, false, false,
                    tint);
  ++lastDrawn_;
}

// The answer is cached per set, failures included, so a palette that does not fit costs one
// comparison per draw until something changes. Every sprite in the palette must fit, used or not:
// one that falls on a fraction of a pixel sends the whole map to tile-by-tile drawing.
bool TilemapRenderer::LayOut(ChunkSet& set, int cellWidth, int cellHeight) {
  ChunkState wanted{};
  wanted.paletteGeneration = paletteGeneration_;
  // byId_ is rebuilt whenever the map's version moves, so the layout, which is indexed like it and
  // points at its sprites' textures, has to follow.
  wanted.mapVersion = mapVersion_;
  wanted.cellWidth = cellWidth;
  wanted.cellHeight = cellHeight;
  if (wanted == set.layoutFor) return set.layoutOk;
  set.layoutFor = wanted;
  set.layoutOk = false;
  set.layout.assign(byId_.size(), TileLayout{});
  for (size_t id = 0; id < byId_.size(); ++id) {
    const Sprite* sprite = byId_[id].get();
    // The entry keeps its null texture, which Compose reads as nothing to draw.
    if (!sprite || !sprite->texture) continue;
    const PixelRect src = sprite->SourceRect();
    const Texture& texture = *sprite->texture;
    if (src.w <= 0 || src.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > texture.width() ||
        src.y + src.h > texture.height())
      return false;
    // The sprite's size in pixels at this cell size, and its corner from its cell's corner.
    const float w = sprite->size().x * static_cast<float>(cellWidth);
    const float h = sprite->size().y * static_cast<float>(cellHeight);
    // Rows count downward here while pivots count upward, hence 1 - pivot.y for the top. With
    // 32-pixel cells, a sprite 2 cells tall and pivot.y = 0.25 has h = 64 and top = 16 - 0.75 * 64
    // = -32, so it starts one cell above its own and ends at its cell's bottom.
    TileLayout& l = set.layout[id];
    if (!Whole(w, l.width) || !Whole(h, l.height) || l.width < 1 || l.height < 1 ||
        !Whole(0.5f * static_cast<float>(cellWidth) - sprite->pivot.x * w, l.left) ||
        !Whole(0.5f * static_cast<float>(cellHeight) - (1 - sprite->pivot.y) * h, l.top))
      return false;
    l.texture = &texture;
    l.source = src;
  }
  set.layoutOk = true;
  return true;
}

// A result of 0 means none of these blocks was ever painted, which matches a fresh chunk's
// dependsOn, so such a chunk is never composed. Blocks are wider than chunks, so an edit can also
// refresh neighbouring chunks in the same block.
uint64_t TilemapRenderer::DependsOn(const Tilemap& map, int cx, int cy) const {
  // The blocks holding the chunk's cells and the cells near enough to overhang into it.
  const int reach = static_cast<int>(overhang_);
  // Chunk 1 covers cells 8..15, all in block 0; with a reach of 1 it covers 7..16 and so depends
  // on block 1 too.
  const int x0 = cx * kChunkCells - reach, x1 = cx * kChunkCells + kChunkCells - 1 + reach;
  const int y0 = cy * kChunkCells - reach, y1 = cy * kChunkCells + kChunkCells - 1 + reach;
  uint64_t newest = 0;
  for (int by = y0 >> Tilemap::kBlockShift; by <= (y1 >> Tilemap::kBlockShift); ++by)
    for (int bx = x0 >> Tilemap::kBlockShift; bx <= (x1 >> Tilemap::kBlockShift); ++bx)
      newest = std::max(newest, map.BlockVersion(bx, by));
  return newest;
}

// An 8 x 8 chunk exactly fills the 64 bits: column 3 of row 2 is bit 2 * 8 + 3 = 19. A larger
// kChunkCells would need another type.
uint64_t TilemapRenderer::PaintedCells(const Tilemap& map, int cx, int cy) const {
  uint64_t painted = 0;
  for (int row = 0; row < kChunkCells; ++row)
    for (int col = 0; col < kChunkCells; ++col)
      if (map.GetTile({cx * kChunkCells + col, cy * kChunkCells + row}) >= 0)
        painted |= uint64_t{1} << (row * kChunkCells + col);
  return painted;
}

void TilemapRenderer::Refresh(const Tilemap& map, int cx, int cy, Chunk& chunk, ChunkSet& set) {
  chunk.painted = PaintedCells(map, cx, cy);
  // Any overhang rules out tile-by-tile, since that path draws only the chunk's own cells and
  // would miss sprites reaching in from beside it. With no overhang, 39 painted cells are drawn
  // singly and 40 get a picture.
  chunk.tileByTile = overhang_ == 0 && std::popcount(chunk.painted) < kDenseChunkCells;
  if (!chunk.tileByTile) {
    Compose(map, cx, cy, chunk, set);
    return;
  }
  // A chunk that was dense before may still own a picture, now out of date.
  if (chunk.texture) set.device->DestroyTexture(chunk.texture);
  chunk.texture = 0;
}

void TilemapRenderer::Compose(const Tilemap& map, int cx, int cy, Chunk& chunk, ChunkSet& set) {
  RenderDevice& device = *set.device;
  const std::vector<TileLayout>& layout = set.layout;
  const int cw = set.state.cellWidth, ch = set.state.cellHeight;
  const int width = kChunkCells * cw, height = kChunkCells * ch;
  // Starts fully transparent, 4 bytes a pixel, top row first. The buffer is a member so its memory
  // is reused from chunk to chunk.
  scratch_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  const int reach = static_cast<int>(overhang_);
  const int x0 = cx * kChunkCells, y0 = cy * kChunkCells;
  bool any = false;
  // Bottom row first, left to right: the order tile-by-tile drawing puts overlapping sprites in.
  for (int y = y0 - reach; y < y0 + kChunkCells + reach; ++y)
    for (int x = x0 - reach; x < x0 + kChunkCells + reach; ++x) {
      const int id = map.GetTile({x, y});
      if (id < 0 || id >= static_cast<int>(layout.size()) || !layout[static_cast<size_t>(id)].texture) continue;
      const TileLayout& l = layout[static_cast<size_t>(id)];
      const Color tint = map.color * map.GetTileColor({x, y});
      const int mr = Byte(tint.r), mg = Byte(tint.g), mb = Byte(tint.b), ma = Byte(tint.a);
      if (ma == 0) continue;
      const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
      // Map rows go up and picture rows go down, so the chunk's top cell row lands at 0. With
      // 16-pixel cells its bottom row lands at 7 * 16 = 112. Neighbours' sprites can give negative
      // values, which the clipping below cuts off.
      const int left = (x - x0) * cw + l.left, top = (y0 + kChunkCells - 1 - y) * ch + l.top;
      const int texW = l.texture->width(), texH = l.texture->height();
      const std::vector<Color32>& pixels = l.texture->GetPixels32();  // bottom row first
      // Each pixel takes the texel the renderer's own scaled draw samples for it (16.16 steps
      // from the middle of the first pixel), so a chunk shows what drawing the tile would.
      const uint32_t stepX = (static_cast<uint32_t>(l.source.w) << 16) / static_cast<uint32_t>(l.width);
      const uint32_t stepY = (static_cast<uint32_t>(l.source.h) << 16) / static_cast<uint32_t>(l.height);
      const int pyFirst = std::max(0, top), pyEnd = std::min(height, top + l.height);
      const int pxFirst = std::max(0, left), pxEnd = std::min(width, left + l.width);
      for (int py = pyFirst; py < pyEnd; ++py) {
        const int v = static_cast<int>((stepY / 2 + static_cast<uint32_t>(py - top) * stepY) >> 16);
        // The source rectangle counts rows from the top while the pixels are stored bottom row
        // first, so the row is flipped. LayOut has already checked that the rectangle lies within
        // the texture.
        const Color32* texRow =
            pixels.data() + static_cast<size_t>(texH - 1 - (l.source.y + v)) * static_cast<size_t>(texW) + l.source.x;
        uint8_t* d = scratch_.data() + (static_cast<size_t>(py) * width + pxFirst) * 4;
        for (int px = pxFirst; px < pxEnd; ++px, d += 4) {
          Color32 c = texRow[(stepX / 2 + static_cast<uint32_t>(px - left) * stepX) >> 16];
          if (!plain) {
            c.r = static_cast<uint8_t>(c.r * mr / 255);
            c.g = static_cast<uint8_t>(c.g * mg / 255);
            c.b = static_cast<uint8_t>(c.b * mb / 255);
            c.a = static_cast<uint8_t>(c.a * ma / 255);
          }
          if (c.a == 0) continue;
          any = true;
          Over(d, c.r, c.g, c.b, c.a);
        }
      }
    }
  ++composed_;
  // Cells can be painted and still leave no visible pixel. The chunk then holds no texture, and
  // DrawChunks skips it.
  if (!any) {
    if (chunk.texture) device.DestroyTexture(chunk.texture);
    chunk.texture = 0;
    return;
  }
  // Updating in place works because a set's cell size is fixed: another size means another state,
  // and ReleaseSet drops the textures first.
  if (chunk.texture)
    device.UpdateTexture(chunk.texture, scratch_.data());
  else
    chunk.texture = device.CreateTexture(width, height, scratch_.data());
  // Worked out after every compose, as an edit can open a hole in a picture that was solid or fill
  // its last one.
  bool opaque = true;
  for (size_t i = 3; i < scratch_.size() && opaque; i += 4) opaque = scratch_[i] == 255;
  if (chunk.texture) device.SetTextureOpaque(chunk.texture, opaque);
}

bool TilemapRenderer::DrawChunks(RenderContext& ctx, const Tilemap& map) {
  if (std::fmod(transform().rotation(), 360.0f) != 0.0f) return false;
  const Axes axes = GridAxes(map);
  const Vector2 origin = axes.origin, ex = axes.ex, ey = axes.ey;
  // Mirrored or skewed grids are refused, because composed pictures are always upright and
  // unflipped.
  if (ex.y != 0 || ey.x != 0 || ex.x <= 0 || ey.y <= 0) return false;
  const float ppu = ctx.PixelsPerUnit();
  int cw = 0, ch = 0;
  if (!Whole(ex.x * ppu, cw) || !Whole(ey.y * ppu, ch) || cw < 1 || ch < 1 || cw * kChunkCells > 2048 ||
      ch * kChunkCells > 2048)
    return false;
  RenderDevice& device = *ctx.device;
  // mapVersion stays 0 in this state. Including it would throw away every chunk on each painted
  // tile; edits are caught chunk by chunk through DependsOn instead.
  ChunkState state{};
  state.paletteVersion = map.paletteVersion();
  state.paletteGeneration = paletteGeneration_;
  state.color = map.color;
  state.cellWidth = cw;
  state.cellHeight = ch;
  state.device = device.serial();
  state.contents = device.contentsGeneration();
  const uint64_t frame = Time::frameCount();
  ChunkSet* set = nullptr;
  // Matched on device and cell size only, so a new palette or colour refills the same set rather
  // than taking a second one.
  for (ChunkSet& s : sets_)
    if (s.state.device == state.device && s.state.cellWidth == cw && s.state.cellHeight == ch) set = &s;
  if (!set) {
    if (sets_.size() < kChunkSets) {
      set = &sets_.emplace_back();
    } else {
      set = &*std::min_element(sets_.begin(), sets_.end(),
                               [](const ChunkSet& a, const ChunkSet& b) { return a.lastFrame < b.lastFrame; });
      // More scales than sets in one frame: the rest draw tile by tile rather than throw away
      // chunks every frame.
      if (set->lastFrame == frame && !set->chunks.empty()) return false;
    }
  }
  // Must come before the release below: if the layout does not fit, the set keeps its chunks and
  // state for the scale they were made at. When that scale returns, layoutFor no longer matches
  // and the layout is made again.
  if (!LayOut(*set, cw, ch)) return false;
  if (!(state == set->state)) {
    ReleaseSet(*set);  // ids of a device gone are dropped, not freed through it
    set->state = state;
    set->device = &device;
  }
  set->lastFrame = frame;
  auto& chunks = set->chunks;

  // The cells in view, in the map's own cells, and the chunks holding them.
  const Rect view = ctx.VisibleWorld();
  // The clamp keeps the value within int range before the cast, however far away or zoomed out the
  // view is.
  auto cell = [](float v) { return static_cast<int>(std::clamp(std::floor(v), -1e8f, 1e8f)); };
  const int minCellX = cell((view.x - origin.x) / ex.x), maxCellX = cell((view.x + view.width - origin.x) / ex.x);
  const int minCellY = cell((view.y - origin.y) / ey.y), maxCellY = cell((view.y + view.height - origin.y) / ey.y);
  const int cx0 = FloorDiv(minCellX, kChunkCells), cx1 = FloorDiv(maxCellX, kChunkCells);
  const int cy0 = FloorDiv(minCellY, kChunkCells), cy1 = FloorDiv(maxCellY, kChunkCells);
  // Cells a sprite can reach from the painted ones bound the chunks worth looking at.
  const CellBounds bounds = map.cellBounds();
  const int reach = static_cast<int>(overhang_);
  // Painted cells 0..9 with a reach of 1 can show in cells -1..10, so chunks -1 to 1 are
  // considered.
  const int loX = FloorDiv(bounds.min.x - reach, kChunkCells), hiX = FloorDiv(bounds.max().x - 1 + reach, kChunkCells);
  const int loY = FloorDiv(bounds.min.y - reach, kChunkCells), hiY = FloorDiv(bounds.max().y - 1 + reach, kChunkCells);

  const int width = kChunkCells * cw, height = kChunkCells * ch;
  lastChunks_ = 0;
  for (int cy = std::max(cy0, loY); cy <= std::min(cy1, hiY); ++cy)
    for (int cx = std::max(cx0, loX); cx <= std::min(cx1, hiX); ++cx) {
      // Creates the entry when missing, with dependsOn 0, so a chunk over painted blocks differs
      // at once and is refreshed before it is drawn.
      Chunk& chunk = chunks[ChunkKey(cx, cy)];
      const uint64_t depends = DependsOn(map, cx, cy);
      if (chunk.dependsOn != depends) {
        Refresh(map, cx, cy, chunk, *set);
        chunk.dependsOn = depends;
      }
      // One cell past the view on each side, the same spare cell Draw allows, but never outside
      // this chunk, so neighbouring chunks do not draw or count a cell twice.
      const int firstX = std::max(cx * kChunkCells, minCellX - 1),
                lastX = std::min(cx * kChunkCells + kChunkCells - 1, maxCellX + 1);
      const int firstY = std::max(cy * kChunkCells, minCellY - 1),
                lastY = std::min(cy * kChunkCells + kChunkCells - 1, maxCellY + 1);
      if (chunk.tileByTile) {
        for (int y = firstY; y <= lastY; ++y)
          for (int x = firstX; x <= lastX; ++x) DrawCell(ctx, map, axes, x, y);
        continue;
      }
      // The chunk's painted cells in view, counted as tile-by-tile drawing counts them.
      for (int y = firstY; y <= lastY; ++y)
        for (int x = firstX; x <= lastX; ++x)
          if (chunk.painted >> ((y - cy * kChunkCells) * kChunkCells + (x - cx * kChunkCells)) & 1) ++lastDrawn_;
      if (!chunk.texture) continue;
      // The chunk's centre on screen; on whole pixels its corner lands where its first tile's would.
      const Vector2 centre = origin + ex * (static_cast<float>(cx * kChunkCells) + kChunkCells * 0.5f) +
                             ey * (static_cast<float>(cy * kChunkCells) + kChunkCells * 0.5f);
      Vector2 c = ctx.WorldToScreen(centre);
      {
        // Unsnapped, the device cuts a tile's corner to the pixel at or left of it (on screen):
        // the chunk's corner is cut so, and its tiles land where theirs would.
        const float left = ctx.pixelSnap ? std::round(c.x - static_cast<float>(width) * 0.5f)
                                         : std::floor(c.x - static_cast<float>(width) * 0.5f);
        const float top = ctx.pixelSnap ? std::round(c.y - static_cast<float>(height) * 0.5f)
                                        : std::floor(c.y - static_cast<float>(height) * 0.5f);
        // Back to a centre, which is what the draw call takes. The chunk's sides are multiples of
        // 8 pixels, so their halves are whole and the corner stays on a whole pixel.
        c = {left + static_cast<float>(width) * 0.5f, top + static_cast<float>(height) * 0.5f};
      }
      // Drawn in white because Compose has already multiplied the map's and cells' colours into
      // the pixels.
      device.DrawTexture(chunk.texture, {0, 0, width, height}, c,
                         {static_cast<float>(width), static_cast<float>(height)}, 0, false, false, Color::White());
      ++lastChunks_;
    }

  // The ring around the view, a few a draw, so the camera seldom meets a chunk not composed.
  int ahead = 0;
  for (int cy = std::max(cy0 - 1, loY); cy <= std::min(cy1 + 1, hiY) && ahead < kChunksAheadPerDraw; ++cy)
    for (int cx = std::max(cx0 - 1, loX); cx <= std::min(cx1 + 1, hiX) && ahead < kChunksAheadPerDraw; ++cx) {
      if (cx >= cx0 && cx <= cx1 && cy >= cy0 && cy <= cy1) continue;
      // Looked up with find, so empty surroundings add no entries. A chunk with depends == 0 has
      // nothing to compose and does not use up the allowance.
      auto it = chunks.find(ChunkKey(cx, cy));
      const uint64_t depends = DependsOn(map, cx, cy);
      if (depends == 0 || (it != chunks.end() && it->second.dependsOn == depends)) continue;
      Chunk& chunk = chunks[ChunkKey(cx, cy)];
      Refresh(map, cx, cy, chunk, *set);
      chunk.dependsOn = depends;
      ++ahead;
    }
  // Farther than the ring: freed.
  for (auto it = chunks.begin(); it != chunks.end();) {
    // The casts to int32_t bring negative coordinates back: a low half of 0xFFFFFFFF is cy = -1.
    const int cx = static_cast<int32_t>(it->first >> 32), cy = static_cast<int32_t>(it->first & 0xFFFFFFFFu);
    // The ring itself is kept, so a camera moving back and forth over a chunk border does not
    // compose the same chunks again.
    if (cx < cx0 - 1 || cx > cx1 + 1 || cy < cy0 - 1 || cy > cy1 + 1) {
      if (it->second.texture) device.DestroyTexture(it->second.texture);
      it = chunks.erase(it);
    } else {
      ++it;
    }
  }
  return true;
}

Rect TilemapRenderer::Bounds() const {
  auto* map = GetComponent<Tilemap>();
  // A map with no cells still answers with its position, as a rectangle of no size.
  if (!map || map->cellBounds().empty()) return {transform().position().x, transform().position().y, 0, 0};
  CellBounds b = map->cellBounds();
  float pad = overhang_;
  Vector2 a = map->CellCornerToWorld({b.min.x, b.min.y}).xy(), c = map->CellCornerToWorld(b.max()).xy();
  // A negative scale swaps the two corners, so the lower and upper values are sorted out on each
  // axis before the size is taken.
  Vector2 lo{std::min(a.x, c.x) - pad, std::min(a.y, c.y) - pad}, hi{std::max(a.x, c.x) + pad, std::max(a.y, c.y) + pad};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
