/*
 * Draws a sprite or a plain colour into the rectangle on screen, and reports the sprite's size to
 * layout. Draw computes the tint, skips invisible or culled images, fits the destination to the
 * sprite's aspect if asked, then picks the simple, sliced, bar or radial path. Bars clip a whole
 * picture, while radial fills are cut into vertical strips by testing cell centres against a
 * Sector. Sector works with y up and the screen with y down, so the radial path flips rows before
 * testing.
 */
#include "engine/ui/Image.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.hpp"

namespace engine {

void Image::SetNativeSize() {
  const SpritePtr& s = activeSprite();
  if (!s) return;
  rectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, s->rect.width / pixelsPerUnitMultiplier);
  rectTransform().SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, s->rect.height / pixelsPerUnitMultiplier);
}

float Image::preferredWidth() const {
  const SpritePtr& s = activeSprite();
  return s && pixelsPerUnitMultiplier > 0 ? s->rect.width / pixelsPerUnitMultiplier : 0;
}

float Image::preferredHeight() const {
  const SpritePtr& s = activeSprite();
  return s && pixelsPerUnitMultiplier > 0 ? s->rect.height / pixelsPerUnitMultiplier : 0;
}

namespace {

// The filled sector of a radial fill as its start and end directions, so each cell is tested with
// two cross products instead of an angle.
struct Sector {
  Vector2 from, to;  // clockwise from `from` to `to`
  // A sector over half a turn cannot be tested as the overlap of two half-planes, so Contains
  // treats it differently.
  bool wide;         // more than half a turn
  float amount;

  Sector(float amount_, int origin, bool clockwise) : amount(amount_) {
    static constexpr float kOriginAngle[] = {-90, 0, 90, 180};  // bottom, right, top, left
    float start = kOriginAngle[std::clamp(origin, 0, 3)] * kDeg2Rad;
    float sweep = amount * 360.0f * kDeg2Rad;
    Vector2 s{std::cos(start), std::sin(start)};
    Vector2 e{std::cos(start + (clockwise ? -sweep : sweep)), std::sin(start + (clockwise ? -sweep : sweep))};
    // An anticlockwise fill swaps the ends, so the span from `from` to `to` is clockwise in both
    // cases and Contains needs no direction.
    from = clockwise ? s : e;
    to = clockwise ? e : s;
    wide = amount > 0.5f;
  }
  static float Cross(Vector2 a, Vector2 b) { return a.x * b.y - a.y * b.x; }
  bool Contains(Vector2 d) const {
    if (amount >= 1) return true;
    if (amount <= 0) return false;
    // The centre has no direction, so it counts as filled as soon as the amount is above zero.
    if (d.x == 0 && d.y == 0) return true;
    // d lies clockwise of `from` and anticlockwise of `to`.
    if (!wide) return Cross(from, d) <= 0 && Cross(d, to) <= 0;
    // The unfilled gap is less than half a turn here, so the gap is tested and the answer
    // inverted. At 0.75 clockwise from the top, `from` is (0, 1) and `to` is (-1, 0): (-1, 1)
    // gives -1 in both products and is left out.
    return !(Cross(to, d) < 0 && Cross(d, from) < 0);
  }
};

}  // namespace

// Angles are measured in the unit square, so the sector stretches with the rectangle: an eighth of
// a turn from the top ends at a corner whatever the aspect.
bool Image::RadialFilled(Vector2 n, float amount, int origin, bool clockwise) {
  return Sector(amount, origin, clockwise).Contains({n.x - 0.5f, n.y - 0.5f});
}

Rect Image::DrawRect(const Rect& r) const {
  const SpritePtr& s = activeSprite();
  if (!preserveAspect || !s || s->rect.width <= 0 || s->rect.height <= 0 || r.width <= 0 || r.height <= 0) return r;
  float spriteAspect = s->rect.width / s->rect.height;
  float rectAspect = r.width / r.height;
  Vector2 pivot = rectTransform().pivot;
  Rect out = r;
  // A sprite wider than the rectangle keeps the full width and loses height: 32x16 in 100x100
  // becomes 100x50, and a pivot of 0.5 moves it down by 25. The other case keeps the height and
  // shares out the width.
  if (spriteAspect > rectAspect) {
    out.height = r.width / spriteAspect;
    out.y += (r.height - out.height) * (1 - pivot.y);  // screen y runs down
  } else {
    out.width = r.height * spriteAspect;
    out.x += (r.width - out.width) * pivot.x;
  }
  return out;
}

void Image::Draw(UiDrawContext& context) {
  Color tint = DrawColor(context);
  if (tint.a <= 0) return;
  Rect screen = rectTransform().ScreenRect();
  if (context.Culled(screen)) return;
  const SpritePtr& s = activeSprite();
  TextureId texture = 0;
  PixelRect src;
  if (s && s->texture) {
    texture = s->texture->DeviceTexture(context.device());
    src = s->SourceRect();
  }
  Rect dest = DrawRect(screen);
  // A sliced image whose sprite has no border falls through to the simple path.
  if (type == Type::Sliced && s && s->HasBorder()) {
    DrawSliced(context, dest, tint, texture, src);
    return;
  }
  if (type != Type::Filled) {
    DrawSimple(context, dest, tint, texture, src);
    return;
  }
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0) return;
  if (fillMethod == FillMethod::Radial360) {
    DrawRadial(context, dest, tint, texture, src);
    return;
  }
  // Bars: draw the whole picture, clipped to the filled part.
  Rect part = dest;
  if (fillMethod == FillMethod::Horizontal) {
    part.width = dest.width * amount;
    if (fillOrigin == static_cast<int>(OriginHorizontal::Right)) part.x = dest.x + dest.width - part.width;
  } else {
    part.height = dest.height * amount;
    // Screen y grows downwards, so a fill from the bottom starts lower: at 0.25 of a height of
    // 200, the part begins 150 below the top.
    if (fillOrigin != static_cast<int>(OriginVertical::Top)) part.y = dest.y + dest.height - part.height;
  }
  // Clipping reveals the picture instead of squeezing it into the part. The clip must be popped
  // again, or it would also cut what is drawn next.
  context.PushClip(part);
  DrawSimple(context, dest, tint, texture, src);
  context.PopClip();
}

// The plain colour is for images without a sprite; a sprite that has no texture draws nothing.
void Image::DrawSimple(UiDrawContext& context, Rect dest, Color tint, TextureId texture, PixelRect src) {
  if (texture)
    context.DrawTexture(texture, src, dest, tint);
  else if (!activeSprite())
    context.FillRect(dest, tint);
}

void Image::DrawSliced(UiDrawContext& context, Rect dest, Color tint, TextureId texture, PixelRect src) {
  if (!texture) return;
  const SpriteBorder& b = activeSprite()->border;
  // Source columns/rows (top-left origin): left, middle, right / top, middle, bottom.
  int sl = static_cast<int>(b.left), sr = static_cast<int>(b.right);
  int st = static_cast<int>(b.top), sb = static_cast<int>(b.bottom);
  // Clamped in turn, so the source borders never overlap: 10 and 10 in a sprite 16 wide become 10
  // and 6.
  sl = std::clamp(sl, 0, src.w);
  sr = std::clamp(sr, 0, src.w - sl);
  st = std::clamp(st, 0, src.h);
  sb = std::clamp(sb, 0, src.h - st);
  Vector2 scale = rectTransform().PixelScale();
  float unit = pixelsPerUnitMultiplier > 0 ? 1.0f / pixelsPerUnitMultiplier : 1.0f;
  // Border size on screen: 4 sprite pixels with multiplier 2 and a pixel scale of 3 take 4 * 0.5 *
  // 3 = 6 pixels.
  float dl = sl * unit * scale.x, dr = sr * unit * scale.x;
  float dt = st * unit * scale.y, db = sb * unit * scale.y;
  // Borders larger than the rectangle shrink together.
  if (dl + dr > dest.width && dl + dr > 0) {
    // One factor for both sides keeps their proportion: 30 and 10 in a width of 20 become 15 and
    // 5.
    float k = dest.width / (dl + dr);
    dl *= k;
    dr *= k;
  }
  if (dt + db > dest.height && dt + db > 0) {
    float k = dest.height / (dt + db);
    dt *= k;
    db *= k;
  }
  // Four edges bound three columns, and cell i spans edges i to i + 1. The outer cells keep the
  // border size while the middle ones stretch.
  const int srcX[4] = {src.x, src.x + sl, src.x + src.w - sr, src.x + src.w};
  const int srcY[4] = {src.y, src.y + st, src.y + src.h - sb, src.y + src.h};
  const float dstX[4] = {dest.x, dest.x + dl, dest.x + dest.width - dr, dest.x + dest.width};
  const float dstY[4] = {dest.y, dest.y + dt, dest.y + dest.height - db, dest.y + dest.height};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      if (row == 1 && col == 1 && !fillCenter) continue;
      PixelRect s{srcX[col], srcY[row], srcX[col + 1] - srcX[col], srcY[row + 1] - srcY[row]};
      Rect d{dstX[col], dstY[row], dstX[col + 1] - dstX[col], dstY[row + 1] - dstY[row]};
      // A missing border gives cells of zero size, which are skipped.
      if (s.w > 0 && s.h > 0 && d.width > 0 && d.height > 0) context.DrawTexture(texture, s, d, tint);
    }
}

void Image::DrawRadial(UiDrawContext& context, Rect dest, Color tint, TextureId texture, PixelRect src) {
  float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount >= 1) {
    DrawSimple(context, dest, tint, texture, src);
    return;
  }
  // Cut on a grid: the sprite's pixels, or the screen's pixels for a plain colour.
  bool textured = texture != 0;
  // Matches DrawSimple: a sprite without a texture is not replaced by a plain block.
  if (!textured && activeSprite()) return;
  constexpr int kMaxCells = 256;
  int cols = textured ? src.w : std::min(kMaxCells, std::max(1, static_cast<int>(std::lround(dest.width))));
  int rows = textured ? src.h : std::min(kMaxCells, std::max(1, static_cast<int>(std::lround(dest.height))));
  if (cols <= 0 || rows <= 0) return;
  // Cell edges computed the same way from both sides, so neighbouring cells meet without gaps.
  auto edgeX = [&](int c) { return dest.x + dest.width * static_cast<float>(c) / static_cast<float>(cols); };
  auto edgeY = [&](int r) { return dest.y + dest.height * static_cast<float>(r) / static_cast<float>(rows); };
  const Sector sector(amount, fillOrigin, fillClockwise);
  for (int c = 0; c < cols; ++c) {
    // Sampled at the cell's centre, so a cell is drawn whole or not at all.
    float u = (static_cast<float>(c) + 0.5f) / static_cast<float>(cols);
    int run = -1;
    // The extra pass at r == rows counts as unfilled, which closes a run that reaches the bottom
    // edge.
    for (int r = 0; r <= rows; ++r) {  // r counts rows from the top
      bool filled = false;
      if (r < rows) {
        // Rows count down but the sector expects y up, hence the flip.
        float v = 1.0f - (static_cast<float>(r) + 0.5f) / static_cast<float>(rows);
        filled = sector.Contains({u - 0.5f, v - 0.5f});
      }
      if (filled && run < 0) run = r;
      if (!filled && run >= 0) {
        // Filled cells that touch in a column become one draw: rows 3 to 7 are emitted when r
        // reaches 8, with a source height of 8 - 3 = 5. A column can hold two runs when the gap
        // lies between them.
        Rect d{edgeX(c), edgeY(run), edgeX(c + 1) - edgeX(c), edgeY(r) - edgeY(run)};
        if (textured)
          context.DrawTexture(texture, {src.x + c, src.y + run, 1, r - run}, d, tint);
        else
          context.FillRect(d, tint);
        run = -1;
      }
    }
  }
}

}  // namespace engine
