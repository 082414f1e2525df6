/*
 * Draws the small shapes that icon pictures are assembled from, in pixel coordinates with y
 * growing downwards. Heart, skull, coin, shield, hourglass and crystal are built on their own
 * layer and outlined there, so the outline follows only the new shape and not what the target
 * already holds. Snowflake, arrow, bolt and figure paint straight onto the target without an
 * outline; they get one when the caller paints them on a layer that later goes through Finish.
 */
#include "tools/icons/IconKit.hpp"

#include <algorithm>
#include <cmath>

namespace icons {

using namespace tools::world;
using tools::Hex;
using tools::Mix;
using tools::Shade;

namespace {
constexpr float kPi = 3.14159265f;
}

Points Diag::Map(const Points& local) const {
  Points out;
  for (auto& p : local) out.push_back((*this)(p.first, p.second));
  return out;
}

void Poly(Image& img, const Diag& d, const Points& local, Rgba c) { FillPolygon(img, d.Map(local), c); }

// The outline goes on first so that the shadow covers it too. The shadow is the whole sprite
// turned to ink, faded and moved one pixel right and down; the sprite is drawn after it and hides
// all but that offset edge.
void Finish(Image& img, Image layer, bool shadow) {
  Outline(layer, Ink());
  if (shadow) {
    Image s = layer;
    Tint(s, Ink(), 1.f);
    Fade(s, 0.35f);
    img.Draw(s, 1, 1);
  }
  img.Draw(layer, 0, 0);
}

void SquareBackground(Image& img, const Ramp& r) {
  // The width serves both axes, so the picture has to be square.
  const int n = img.Width();
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      // Three pixels of each 2 by 2 corner block stay untouched: (0,0), (1,0) and (0,1) are
      // skipped while (1,1) is painted, which rounds the corner.
      bool corner = (x < 2 || x >= n - 2) && (y < 2 || y >= n - 2) && !((x == 1 || x == n - 2) && (y == 1 || y == n - 2));
      if (corner) continue;
      float t = static_cast<float>(y) / (n - 1);
      Rgba c = Mix(Mix(r.base, r.light, 0.35f), Mix(r.shadow, r.outline, 0.5f), t);
      // The darkening grows with the square of the distance from the centre. Near a corner d is
      // close to 1, so 0.6 is capped to 0.5; near the middle almost nothing is added.
      float d = std::hypot(x + 0.5f - n / 2.f, y + 0.5f - n / 2.f) / (n * 0.7f);
      c = Mix(c, r.shadow, std::min(0.5f, d * d * 0.6f));
      // The outline test comes first, so the diagonal pixel kept at each corner takes the outline
      // colour and not the bevel.
      if (x == 0 || y == 0 || x == n - 1 || y == n - 1 || ((x == 1 || x == n - 2) && (y == 1 || y == n - 2))) c = r.outline;
      else if (x == 1 || y == 1) c = Mix(c, r.highlight, 0.45f);
      else if (x == n - 2 || y == n - 2) c = Mix(c, r.outline, 0.4f);
      img.Set(x, y, c);
    }
}

void DiscBackground(Image& img, const Ramp& r) {
  // For a width of 32 the radius is 15.5: pixels beyond it stay untouched, 14.5 to 15.5 is
  // outline, and 13.3 to 14.5 is a rim, bright above the centre and dark below.
  const float n = static_cast<float>(img.Width()), c0 = n / 2, rad = n / 2 - 0.5f;
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      float d = std::hypot(x + 0.5f - c0, y + 0.5f - c0);
      if (d > rad) continue;
      Rgba c = Mix(Mix(r.base, r.light, 0.3f), r.shadow, (y + 0.5f) / n);
      if (d > rad - 1) c = r.outline;
      else if (d > rad - 2.2f) c = (y < c0) ? r.highlight : r.shadow;
      img.Set(x, y, c);
    }
}

void Flame(Image& img, float cx, float bottom, float height, float width, uint32_t seed) {
  Image layer(img.Width(), img.Height());
  const Rgba cols[4] = {Hex("#c8281e"), Hex("#f06a1e"), Hex("#ffb43c"), Hex("#fff2a0")};
  // The largest, reddest tongue is painted first so that the smaller, paler ones lie over it. The
  // last keeps 0.4 of the height and 0.34 of the width.
  for (int k = 0; k < 4; ++k) {
    float h = height * (1 - k * 0.2f), w = width * (1 - k * 0.22f);
    float lean = (Rand01(k, 0, seed) - 0.5f) * 2;
    Points pts;
    for (int i = 0; i <= 12; ++i) {
      float a = kPi * i / 12;
      pts.push_back({cx - std::cos(a) * w, bottom - std::sin(a) * w * 0.8f});
    }
    pts.push_back({cx + w * 0.5f + lean, bottom - h * 0.55f});
    pts.push_back({cx + lean * 1.5f, bottom - h});
    pts.push_back({cx - w * 0.6f + lean, bottom - h * 0.5f});
    FillPolygon(layer, pts, cols[k]);
  }
  img.Draw(layer, 0, 0);
}

void Snowflake(Image& img, float cx, float cy, float r, Rgba c, Rgba tip) {
  // The first arm points straight up and the rest follow in 60 degree steps, each with two twigs
  // at 60 percent of its length.
  for (int i = 0; i < 6; ++i) {
    float a = i * kPi / 3 - kPi / 2;
    float ex = cx + std::cos(a) * r, ey = cy + std::sin(a) * r;
    img.Line(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)), static_cast<int>(std::lround(ex)),
             static_cast<int>(std::lround(ey)), c);
    float bx = cx + std::cos(a) * r * 0.6f, by = cy + std::sin(a) * r * 0.6f;
    for (float s : {-1.f, 1.f}) {
      float ba = a + s * 0.8f;
      img.Line(static_cast<int>(std::lround(bx)), static_cast<int>(std::lround(by)),
               static_cast<int>(std::lround(bx + std::cos(ba) * r * 0.35f)), static_cast<int>(std::lround(by + std::sin(ba) * r * 0.35f)), c);
    }
    img.Set(static_cast<int>(std::lround(ex)), static_cast<int>(std::lround(ey)), tip);
  }
  // Each arm starts at the centre and paints over it, so this pixel is set after the loop.
  img.Set(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)), tip);
}

void Arrow(Image& img, float x0, float y0, float x1, float y1, Rgba shaft, Rgba head, Rgba fletch) {
  float dx = x1 - x0, dy = y1 - y0, len = std::hypot(dx, dy);
  // A zero length has no direction and would be divided by below, so very short arrows draw
  // nothing.
  if (len < 1) return;
  float ux = dx / len, uy = dy / len, px = -uy, py = ux;
  // The shaft stops 3 pixels short while the head reaches 4 pixels back, so the head hides the
  // blunt end.
  ThickLine(img, x0, y0, x1 - ux * 3, y1 - uy * 3, 1.3f, shaft);
  FillPolygon(img, {{x1 + ux, y1 + uy}, {x1 - ux * 4 + px * 2.5f, y1 - uy * 4 + py * 2.5f}, {x1 - ux * 4 - px * 2.5f, y1 - uy * 4 - py * 2.5f}}, head);
  for (float s : {-1.f, 1.f})
    FillPolygon(img, {{x0 + ux * 4, y0 + uy * 4}, {x0 + ux * 1 + px * s * 2.5f, y0 + uy * 1 + py * s * 2.5f},
                      {x0 - ux * 1 + px * s * 2.5f, y0 - uy * 1 + py * s * 2.5f}, {x0 + ux * 2, y0 + uy * 2}},
                fletch);
}

void Bolt(Image& img, const Points& pts, float width, Rgba c, Rgba core) {
  for (size_t i = 0; i + 1 < pts.size(); ++i) ThickLine(img, pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second, width, c);
  // The core needs its own pass: in a single one the next segment would paint over it at each
  // joint. A width of 2 gives a core of 1, not 0.8.
  for (size_t i = 0; i + 1 < pts.size(); ++i)
    ThickLine(img, pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second, std::max(1.f, width * 0.4f), core);
}

void Heart(Image& img, float cx, float cy, float size, const Ramp& r) {
  Image layer(img.Width(), img.Height());
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      float nx = (x + 0.5f - cx) / size, ny = -(y + 0.5f - cy) / size;
      float q = nx * nx + ny * ny - 1;
      // A pixel is inside the heart curve where this is not positive; ny is negated above so that
      // the lobes point up. At nx -0.6, ny 0.8 the value is about -0.18 and lit is 1, which gives
      // the highlight.
      if (q * q * q - nx * nx * ny * ny * ny <= 0) {
        float lit = -nx * 0.6f + ny * 0.8f;
        layer.Set(x, y, lit > 0.75f ? r.highlight : lit > 0.2f ? r.light : lit > -0.5f ? r.base : r.shadow);
      }
    }
  Outline(layer, r.outline);
  img.Draw(layer, 0, 0);
}

void Skull(Image& img, float cx, float cy, float s) {
  Image layer(img.Width(), img.Height());
  Ramp bone = MakeRamp("#e8e0cc");
  LitEllipse(layer, cx, cy - s * 0.15f, s, s * 0.9f, bone);
  layer.FillRect(static_cast<int>(cx - s * 0.55f), static_cast<int>(cy + s * 0.5f), static_cast<int>(s * 1.1f + 1),
                 static_cast<int>(s * 0.5f + 1), bone.base);
  // The minimum is applied before the cast, so with s at 2.5 the socket radii 0.625 and 0.75
  // become 1 instead of 0.
  layer.FillEllipse(static_cast<int>(cx - s * 0.4f), static_cast<int>(cy), static_cast<int>(std::max(1.f, s * 0.25f)),
                    static_cast<int>(std::max(1.f, s * 0.3f)), Ink());
  layer.FillEllipse(static_cast<int>(cx + s * 0.4f), static_cast<int>(cy), static_cast<int>(std::max(1.f, s * 0.25f)),
                    static_cast<int>(std::max(1.f, s * 0.3f)), Ink());
  layer.Set(static_cast<int>(cx), static_cast<int>(cy + s * 0.45f), Ink());
  for (int i = -1; i <= 1; ++i) layer.Set(static_cast<int>(cx + i * s * 0.3f), static_cast<int>(cy + s * 0.85f), bone.shadow);
  Outline(layer, bone.outline);
  img.Draw(layer, 0, 0);
}

void Coin(Image& img, float cx, float cy, float r) {
  Image layer(img.Width(), img.Height());
  Ramp gold = MakeRamp("#f0b830");
  LitEllipse(layer, cx, cy, r, r, gold, 0.1f);
  Ring(layer, cx, cy, r * 0.65f, 1.f, gold.shadow);
  layer.Set(static_cast<int>(cx - r * 0.35f), static_cast<int>(cy - r * 0.35f), gold.highlight);
  Outline(layer, gold.outline);
  img.Draw(layer, 0, 0);
}




void ShieldShape(Image& img, float cx, float top, float w, float h, const Ramp& face, const Ramp& rim) {
  Image layer(img.Width(), img.Height());
  // w is half the width. What the smaller face polygon leaves uncovered of this one becomes the
  // rim.
  Points outer = {{cx - w, top}, {cx + w, top}, {cx + w, top + h * 0.45f}, {cx, top + h}, {cx - w, top + h * 0.45f}};
  FillPolygon(layer, outer, rim.base);
  Points inner = {{cx - w + 2, top + 2}, {cx + w - 2, top + 2}, {cx + w - 2, top + h * 0.45f}, {cx, top + h - 3}, {cx - w + 2, top + h * 0.45f}};
  FillPolygon(layer, inner, face.base);
  FillPolygon(layer, {{cx - w + 2, top + 2}, {cx, top + 2}, {cx, top + h - 3}, {cx - w + 2, top + h * 0.45f}}, face.light);
  layer.Line(static_cast<int>(cx - w + 1), static_cast<int>(top + 1), static_cast<int>(cx + w - 1), static_cast<int>(top + 1), rim.highlight);
  Outline(layer, rim.outline);
  img.Draw(layer, 0, 0);
}

void Figure(Image& img, float cx, float bottom, float h, Rgba c) {
  // With h at 20 the shoulders lie 11.6 above bottom and the head centre 16.5, so the head ends
  // near the full height.
  float head = std::max(1.5f, h * 0.17f);
  float shoulders = bottom - h * 0.58f;
  img.FillCircle(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(shoulders - head - 1.5f)), static_cast<int>(head), c);
  FillPolygon(img, {{cx - h * 0.33f, bottom}, {cx - h * 0.33f, shoulders + h * 0.14f}, {cx - h * 0.2f, shoulders},
                    {cx + h * 0.2f, shoulders}, {cx + h * 0.33f, shoulders + h * 0.14f}, {cx + h * 0.33f, bottom}},
              c);
}

void Hourglass(Image& img, float cx, float cy, float h, const Ramp& frame, Rgba sand) {
  Image layer(img.Width(), img.Height());
  float w = h * 0.42f;
  FillPolygon(layer, {{cx - w, cy - h / 2 + 2}, {cx + w, cy - h / 2 + 2}, {cx + 1, cy}, {cx + w, cy + h / 2 - 2}, {cx - w, cy + h / 2 - 2}, {cx - 1, cy}},
              Hex("#d8ecf8"));
  FillPolygon(layer, {{cx - w * 0.6f, cy + h / 2 - 2}, {cx + w * 0.6f, cy + h / 2 - 2}, {cx, cy + h * 0.15f}}, sand);
  FillPolygon(layer, {{cx - w * 0.45f, cy - h * 0.2f}, {cx + w * 0.45f, cy - h * 0.2f}, {cx, cy - 1}}, sand);
  layer.FillRect(static_cast<int>(cx - w - 1), static_cast<int>(cy - h / 2), static_cast<int>(2 * w + 3), 2, frame.base);
  layer.FillRect(static_cast<int>(cx - w - 1), static_cast<int>(cy + h / 2 - 2), static_cast<int>(2 * w + 3), 2, frame.base);
  Outline(layer, frame.outline);
  img.Draw(layer, 0, 0);
}

void Crystal(Image& img, float cx, float top, float bottom, float half, const Ramp& r) {
  Image part(img.Width(), img.Height());
  FillPolygon(part, {{cx, top}, {cx + half, top + half}, {cx + half, bottom - half * 0.5f}, {cx, bottom}, {cx - half, bottom - half * 0.5f}, {cx - half, top + half}}, r.base);
  for (int y = 0; y < part.Height(); ++y)
    for (int x = 0; x < part.Width(); ++x) {
      // Only the silhouette is recoloured, by column: with cx at 16, columns 15 and 16 get the
      // highlight, those to the left light and those to the right shadow. The outline has to
      // follow this loop, which would otherwise recolour it.
      if (part.Get(x, y).a == 0) continue;
      float rel = x + 0.5f - cx;
      Rgba c = rel < -0.6f ? r.light : rel > 0.8f ? r.shadow : r.base;
      if (std::abs(rel) < 0.6f) c = r.highlight;
      part.Set(x, y, c);
    }
  Outline(part, r.outline);
  img.Draw(part, 0, 0);
}



}  // namespace icons
