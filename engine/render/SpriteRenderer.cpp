/*
 * Turns a sprite, its renderer's flips and the object's transform into textured quads. Draw works
 * out the placement once, chooses a single quad or a nine-slice grid, and sends each piece through
 * DrawPiece, which mirrors, scales and rotates it about the pivot. Bounds repeats that geometry on
 * the four corners without drawing, so a change to one must be matched in the other; both take
 * their size from DrawnSize.
 */
#include "engine/render/SpriteRenderer.hpp"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
struct Placement {
  Vector2 position;
  float rotation;
  Vector2 scale;
  bool flipX, flipY;  // texture flips, counting negative scale
};

// Draws a piece given in the sprite's local units (flips not yet applied).
void DrawPiece(RenderContext& ctx, TextureId id, PixelRect src, Vector2 localCenter, Vector2 localSize,
               const Placement& p, bool mirrorX, bool mirrorY, Color tint) {
  // Zero borders and a squeezed-out middle produce empty pieces in the grid, and they end here.
  if (src.w <= 0 || src.h <= 0 || localSize.x <= 0 || localSize.y <= 0) return;
  // Only the renderer's own flip is applied to the centre, because a negative scale mirrors it in
  // the multiplication that follows. The texture flips in the placement already combine both.
  Vector2 c{mirrorX ? -localCenter.x : localCenter.x, mirrorY ? -localCenter.y : localCenter.y};
  c = {c.x * p.scale.x, c.y * p.scale.y};
  Vector2 center = p.position + math::Rotate(c, p.rotation);
  // The scale's sign is already spent on the centre and the flips, so the quad's size stays
  // positive.
  Vector2 size{localSize.x * std::fabs(p.scale.x), localSize.y * std::fabs(p.scale.y)};
  ctx.DrawWorldQuad(id, src, center, size, p.rotation, p.flipX, p.flipY, tint);
}
}  // namespace

Vector2 SpriteRenderer::DrawnSize() const {
  if (!sprite) return {};
  // Both axes must be positive; a size of (3, 0) falls back to the sprite's own size on both.
  if (drawMode == SpriteDrawMode::Sliced && size.x > 0 && size.y > 0) return size;
  return sprite->size();
}

void SpriteRenderer::Draw(RenderContext& ctx) {
  if (!sprite || !sprite->texture || !ctx.device) return;
  TextureId id = sprite->texture->DeviceTexture(*ctx.device);
  if (id == 0) return;

  const Transform& t = transform();
  Vector3 scale3 = t.lossyScale();
  // Two mirrorings cancel: flipX with a scale of -1 leaves the texture unflipped.
  Placement p{t.position().xy(), t.rotation(), {scale3.x, scale3.y}, flipX != (scale3.x < 0), flipY != (scale3.y < 0)};
  if (p.scale.x == 0 || p.scale.y == 0) return;

  const Sprite& s = *sprite;
  Vector2 total = DrawnSize();
  Vector2 origin{-s.pivot.x * total.x, -s.pivot.y * total.y};  // local bottom-left
  PixelRect src = s.SourceRect();

  if (drawMode != SpriteDrawMode::Sliced || !s.HasBorder()) {
    DrawPiece(ctx, id, src, origin + total * 0.5f, total, p, flipX, flipY, color);
    return;
  }

  // Nine pieces: border columns and rows keep their size, the middle stretches.
  const float ppu = s.pixelsPerUnit;
  float bl = s.border.left / ppu, br = s.border.right / ppu, bb = s.border.bottom / ppu, bt = s.border.top / ppu;
  if (bl + br > total.x && bl + br > 0) {
    // Borders wider than the sprite shrink in proportion: 1 and 3 in a width of 2 give k = 0.5, so
    // they become 0.5 and 1.5 and the middle column is empty.
    float k = total.x / (bl + br);
    bl *= k;
    br *= k;
  }
  if (bb + bt > total.y && bb + bt > 0) {
    float k = total.y / (bb + bt);
    bb *= k;
    bt *= k;
  }
  const float xs[4] = {0, bl, total.x - br, total.x};
  const float ys[4] = {0, bb, total.y - bt, total.y};  // bottom up
  const int L = static_cast<int>(std::lround(s.border.left)), R = static_cast<int>(std::lround(s.border.right));
  const int B = static_cast<int>(std::lround(s.border.bottom)), T = static_cast<int>(std::lround(s.border.top));
  const int sx[4] = {src.x, src.x + L, src.x + src.w - R, src.x + src.w};
  // These run downwards because device rows count from the top. For src.y 0, height 16 and borders
  // of 4 they are 16, 12, 4, 0, so the bottom piece samples rows 12 to 16 and each piece's top
  // edge is the next entry.
  const int sy[4] = {src.y + src.h, src.y + src.h - B, src.y + T, src.y};  // device rows, bottom up
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      PixelRect piece{sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]};
      Vector2 size{xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
      Vector2 center = origin + Vector2{(xs[col] + xs[col + 1]) * 0.5f, (ys[row] + ys[row + 1]) * 0.5f};
      DrawPiece(ctx, id, piece, center, size, p, flipX, flipY, color);
    }
}

Rect SpriteRenderer::Bounds() const {
  const Transform& t = transform();
  Vector2 pos = t.position().xy();
  if (!sprite) return {pos.x, pos.y, 0, 0};
  Vector2 total = DrawnSize();
  Vector3 sc = t.lossyScale();
  float left = -sprite->pivot.x * total.x, bottom = -sprite->pivot.y * total.y;
  // Mirroring about the pivot swaps the edges: a left of -0.5 with width 2 spans up to 1.5, so the
  // flipped left is -1.5.
  if (flipX) left = -(left + total.x);
  if (flipY) bottom = -(bottom + total.y);
  const Vector2 corners[4] = {{left, bottom}, {left + total.x, bottom}, {left, bottom + total.y},
                              {left + total.x, bottom + total.y}};
  // The result is the axis-aligned box around the turned corners, so a rotated sprite's box can be
  // larger than the sprite. Taking minima and maxima also copes with negative scales, which swap
  // corners.
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vector2 c : corners) {
    Vector2 w = pos + math::Rotate({c.x * sc.x, c.y * sc.y}, t.rotation());
    minX = std::min(minX, w.x);
    maxX = std::max(maxX, w.x);
    minY = std::min(minY, w.y);
    maxY = std::max(maxY, w.y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
