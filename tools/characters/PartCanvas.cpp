/*
 * Draws a layer picture in two stages. Shape calls write paint indices into a label grid and widen
 * a bounding box; EndPiece then turns the labels into pixels on the picture and empties the grid
 * for the next piece. Shading looks at the silhouette of the whole piece, so shapes that belong
 * together, and cuts to them, must come before that call, as must PieceMask. The Put,
 * LineOnPicture and Erase calls bypass the labels and change the picture at once.
 */
#include "tools/characters/PartCanvas.hpp"

#include <algorithm>
#include <cmath>

#include "tools/characters/Palette.hpp"

namespace characters {

using tools::Rgba;

namespace {
constexpr Rgba kBlack{0, 0, 0, 255};

// Projects p onto the segment and clamps, so points past an end measure to that end. A segment of
// almost no length gives t = 0 and the distance to a, which avoids a division by zero.
float SegmentDistance(Vec2 p, Vec2 a, Vec2 b, float* t) {
  Vec2 ab = b - a;
  float len2 = characters::Dot(ab, ab);
  float s = len2 > 1e-6f ? std::clamp(characters::Dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
  if (t) *t = s;
  return Length(p - (a + ab * s));
}
}  // namespace

// Needs two steps above darkIndex: in the six-step blue ramp 3 is the highest start, and 4 would
// turn the light shade into the error magenta.
Paint Paint::Ramp(const char* ramp, int darkIndex) {
  return {Palette::Get(ramp, darkIndex), Palette::Get(ramp, darkIndex + 1), Palette::Get(ramp, darkIndex + 2), false};
}
Paint Paint::Of(Rgba d, Rgba m, Rgba l) { return {d, m, l, false}; }
Paint Paint::Flat(Rgba c) { return {c, c, c, true}; }

bool InsidePolygon(const std::vector<Vec2>& pts, Vec2 q) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec2& a = pts[i];
    const Vec2& b = pts[j];
    // The first test holds only when the edge crosses the row of q, so b.y - a.y can't be zero in
    // the division. Its strict comparison puts a corner lying exactly on the row on one side, so a
    // crossing there isn't counted twice.
    if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

PartCanvas::PartCanvas() : label_(kSize * kSize, -1), picture_(kSize, kSize) {}

template <class Inside>
void PartCanvas::FillBox(float x0, float y0, float x1, float y1, Inside inside, const Paint* p) {
  int ix0 = std::max(0, int(std::floor(x0))), iy0 = std::max(0, int(std::floor(y0)));
  int ix1 = std::min(kSize - 1, int(std::ceil(x1))), iy1 = std::min(kSize - 1, int(std::ceil(y1)));
  // Without a paint the index stays -1, so the same loop erases labels and the box is left as it
  // was.
  int index = -1;
  if (p) {
    paints_.push_back(*p);
    index = int(paints_.size()) - 1;
    Touch(ix0, iy0, ix1, iy1);
  }
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x)
      if (inside(Vec2{float(x), float(y)})) label_[y * kSize + x] = index;
}

void PartCanvas::Disc(Vec2 c, float r, const Paint& p) {
  FillBox(c.x - r, c.y - r, c.x + r, c.y + r, [&](Vec2 q) { return Length(q - c) <= r; }, &p);
}

void PartCanvas::Ellipse(const Basis& b, float rx, float ry, const Paint& p) {
  // The axes may be turned, so the box takes the larger radius on all sides.
  float m = std::max(rx, ry);
  FillBox(b.o.x - m, b.o.y - m, b.o.x + m, b.o.y + m, [&](Vec2 q) {
    Vec2 l = b.ToLocal(q);
    return (l.x * l.x) / (rx * rx) + (l.y * l.y) / (ry * ry) <= 1.0f;
  }, &p);
}

void PartCanvas::Capsule(Vec2 a, Vec2 b, float r, const Paint& p) { Taper(a, b, r, r, p); }

void PartCanvas::Taper(Vec2 a, Vec2 b, float ra, float rb, const Paint& p) {
  float m = std::max(ra, rb);
  FillBox(std::min(a.x, b.x) - m, std::min(a.y, b.y) - m, std::max(a.x, b.x) + m, std::max(a.y, b.y) + m,
          [&](Vec2 q) {
            float t;
            float d = SegmentDistance(q, a, b, &t);
            // The radius follows the position along the segment: with ra 4 and rb 2 it is 3
            // halfway.
            return d <= ra + (rb - ra) * t;
          }, &p);
}

void PartCanvas::Polygon(const std::vector<Vec2>& pts, const Paint& p) {
  if (pts.size() < 3) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& q : pts) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  FillBox(x0, y0, x1, y1, [&](Vec2 q) { return InsidePolygon(pts, q); }, &p);
}

void PartCanvas::Line(Vec2 a, Vec2 b, const Paint& p) {
  paints_.push_back(p);
  int index = int(paints_.size()) - 1;
  int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y)), x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1, err = dx + dy;
  while (true) {
    // Points off the frame are skipped but the walk goes on, so a line may enter from outside.
    if (x0 >= 0 && y0 >= 0 && x0 < kSize && y0 < kSize) {
      label_[y0 * kSize + x0] = index;
      Touch(x0, y0, x0, y0);
    }
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void PartCanvas::CutPolygon(const std::vector<Vec2>& pts) {
  if (pts.size() < 3) return;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (auto& q : pts) x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
  FillBox(x0, y0, x1, y1, [&](Vec2 q) { return InsidePolygon(pts, q); }, nullptr);
}

void PartCanvas::Touch(int x0, int y0, int x1, int y1) {
  bx0_ = std::min(bx0_, std::max(0, x0));
  by0_ = std::min(by0_, std::max(0, y0));
  bx1_ = std::max(bx1_, std::min(kSize - 1, x1));
  by1_ = std::max(by1_, std::min(kSize - 1, y1));
}

bool PartCanvas::PieceHas(int x, int y) const {
  return x >= 0 && y >= 0 && x < kSize && y < kSize && label_[y * kSize + x] >= 0;
}

// A cut can remove the last label without shrinking the box, so the labels themselves are checked.
bool PartCanvas::PieceEmpty() const {
  for (int y = by0_; y <= by1_; ++y)
    for (int x = bx0_; x <= bx1_; ++x)
      if (label_[y * kSize + x] >= 0) return false;
  return true;
}

// Distance is counted in row and column steps, so a single pixel with grow 1 becomes a plus of
// five. Grow 1 thus covers the piece together with the outline EndPiece would add.
std::vector<bool> PartCanvas::PieceMask(int grow) const {
  std::vector<bool> m(kSize * kSize, false);
  for (int y = std::max(0, by0_ - grow); y <= std::min(kSize - 1, by1_ + grow); ++y)
    for (int x = std::max(0, bx0_ - grow); x <= std::min(kSize - 1, bx1_ + grow); ++x) {
      bool hit = false;
      for (int dy = -grow; dy <= grow && !hit; ++dy)
        for (int dx = -grow; dx <= grow && !hit; ++dx)
          if (std::abs(dx) + std::abs(dy) <= grow && PieceHas(x + dx, y + dy)) hit = true;
      m[y * kSize + x] = hit;
    }
  return m;
}

void PartCanvas::EndPiece(Outline outline) {
  // Light falls from the top, a little from the front (the characters face right).
  const Vec2 light = Normalised({0.45f, -1.0f});
  // Nothing touched the frame. A line wholly outside it has still stored its paint, so the list is
  // cleared here too.
  if (bx1_ < 0) {
    paints_.clear();
    return;
  }
  const int x0 = std::max(0, bx0_ - 1), y0 = std::max(0, by0_ - 1);
  const int x1 = std::min(kSize - 1, bx1_ + 1), y1 = std::min(kSize - 1, by1_ + 1);
  std::vector<Rgba> colours(kSize * kSize);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      int l = label_[y * kSize + x];
      if (l < 0) continue;
      const Paint& p = paints_[l];
      if (p.flat) { colours[y * kSize + x] = p.mid; continue; }
      // Open neighbours towards the light make a lit rim, open neighbours away from it a shadow.
      float score = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          if ((dx == 0 && dy == 0) || dx * dx + dy * dy > 5 || PieceHas(x + dx, y + dy)) continue;
          Vec2 o{float(dx), float(dy)};
          score += characters::Dot(o, light) / (Length(o) * Length(o));
        }
      // Near neighbours weigh more, and a surrounded pixel scores 0 and stays mid. Along a
      // straight top edge the first two rows score about 3.4 and 1.2, so both are lit. Along a
      // right edge the columns score about 1.52 and 0.53, so only the outer one is lit, while on
      // the left the same values are negative and both columns turn dark.
      colours[y * kSize + x] = score > 0.55f ? p.light : score < -0.45f ? p.dark : p.mid;
    }
  if (outline != Outline::None) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (PieceHas(x, y)) continue;
        // Diagonal contact doesn't count, which keeps the outline thin at corners.
        if (!(PieceHas(x - 1, y) || PieceHas(x + 1, y) || PieceHas(x, y - 1) || PieceHas(x, y + 1))) continue;
        picture_.Set(x, y, kBlack);
      }
  }
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x)
      if (PieceHas(x, y)) picture_.Set(x, y, colours[y * kSize + x]);
  // Labels lie only inside the box, so clearing this area empties the grid. It must go along with
  // clearing the paints, which the labels index; the inverted box then lets the next Touch start
  // afresh.
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) label_[y * kSize + x] = -1;
  paints_.clear();
  bx0_ = by0_ = kSize;
  bx1_ = by1_ = -1;
}

void PartCanvas::Put(Vec2 p, Rgba c) { picture_.Set(int(std::lround(p.x)), int(std::lround(p.y)), c); }

void PartCanvas::PutOnPicture(Vec2 p, Rgba c) {
  int x = int(std::lround(p.x)), y = int(std::lround(p.y));
  if (picture_.Get(x, y).a != 0) picture_.Set(x, y, c);
}

void PartCanvas::LineOnPicture(Vec2 a, Vec2 b, Rgba c, bool onlyCovered) {
  int x0 = int(std::lround(a.x)), y0 = int(std::lround(a.y)), x1 = int(std::lround(b.x)), y1 = int(std::lround(b.y));
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1, dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1, err = dx + dy;
  while (true) {
    if (!onlyCovered || picture_.Get(x0, y0).a != 0) picture_.Set(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void PartCanvas::EraseDisc(Vec2 c, float r) {
  // The cast to int drops the fraction, so the extra pixel on each side keeps the range wide
  // enough; the distance test decides.
  for (int y = int(c.y - r) - 1; y <= int(c.y + r) + 1; ++y)
    for (int x = int(c.x - r) - 1; x <= int(c.x + r) + 1; ++x)
      if (Length(Vec2{float(x), float(y)} - c) <= r) picture_.Set(x, y, Rgba{});
}

void PartCanvas::EraseMask(const std::vector<bool>& mask) {
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      if (mask[y * kSize + x]) picture_.Set(x, y, Rgba{});
}

}  // namespace characters
