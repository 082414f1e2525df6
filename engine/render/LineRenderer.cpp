/*
 * Draws a polyline as a chain of rotated white quads, tinted and sized by how far along the whole
 * line each one lies. WorldPoints supplies the path to both Draw and Bounds, so looping and local
 * points are treated alike in drawing and culling. Draw measures the total length first, then
 * walks the segments with a running distance to turn each position into a 0..1 fraction. Parts too
 * thin on screen for a quad become device lines.
 */
#include "engine/render/LineRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

namespace {
constexpr float kPiecePixels = 8;  // gradients are drawn in pieces about this long
constexpr int kMaxPieces = 64;
}  // namespace

// Growing adds default points at the end, shrinking drops the last ones, and a negative count
// empties the line.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<size_t>(std::max(0, count))); }

void LineRenderer::SetPosition(int index, Vector3 position) {
  if (index < 0 || index >= positionCount()) {
    Log::Error("LineRenderer.SetPosition: index " + std::to_string(index) + " outside 0.." +
                   std::to_string(positionCount() - 1),
               &gameObject());
    return;
  }
  positions[static_cast<size_t>(index)] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return {};
  return positions[static_cast<size_t>(index)];
}

std::vector<Vector2> LineRenderer::WorldPoints() const {
  std::vector<Vector2> out;
  out.reserve(positions.size() + 1);
  for (const Vector3& p : positions) out.push_back(useWorldSpace ? p.xy() : transform().TransformPoint(p).xy());
  // Two points are left open, since closing them would only draw the same segment again.
  if (loop && out.size() > 2) out.push_back(out.front());
  return out;
}

void LineRenderer::Draw(RenderContext& ctx) {
  std::vector<Vector2> points = WorldPoints();
  if (points.size() < 2 || !ctx.device) return;
  TextureId white = TextureCache::White()->DeviceTexture(*ctx.device);
  if (white == 0) return;

  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += Vector2::Distance(points[i - 1], points[i]);
  // Points that all coincide have no direction to draw in, and the fractions below divide by this
  // total.
  if (total <= 0) return;

  const float ppu = ctx.PixelsPerUnit();
  const bool gradient = startColor != endColor || startWidth != endWidth;
  auto widthAt = [&](float t) { return math::Lerp(startWidth, endWidth, t); };
  float along = 0;
  for (size_t i = 1; i < points.size(); ++i) {
    Vector2 a = points[i - 1], b = points[i];
    float length = Vector2::Distance(a, b);
    if (length <= 0) continue;
    // A 2-unit segment at 32 pixels per unit is 64 pixels long and gets 8 pieces; from 512 pixels
    // on, the count stays at 64 and the pieces grow longer. A line of constant width and colour
    // needs just one.
    int pieces = gradient ? std::clamp(static_cast<int>(std::ceil(length * ppu / kPiecePixels)), 1, kMaxPieces) : 1;
    float angle = math::AngleDeg(b - a);
    for (int k = 0; k < pieces; ++k) {
      Vector2 p0 = Vector2::Lerp(a, b, float(k) / pieces), p1 = Vector2::Lerp(a, b, float(k + 1) / pieces);
      // Taken at the middle of the piece: with total 10, along 4, length 2 and 4 pieces, piece 1
      // gives (4 + 2 * 1.5 / 4) / 10 = 0.475.
      float t = (along + length * (k + 0.5f) / pieces) / total;
      float width = widthAt(t);
      Color color = Color::Lerp(startColor, endColor, t);
      if (width * ppu < 1.5f) {
        ctx.device->DrawLine(ctx.WorldToScreen(p0), ctx.WorldToScreen(p1), color);
      } else {
        ctx.DrawWorldQuad(white, {0, 0, 1, 1}, (p0 + p1) * 0.5f, {length / pieces, width}, angle, false, false, color);
      }
    }
    // Must follow the pieces, which count from the segment's start; the joint below then uses the
    // distance at its end.
    along += length;
    // A square at the joint fills the notch between two segments at an angle.
    if (i + 1 < points.size()) {
      float width = widthAt(along / total);
      if (width * ppu >= 1.5f)
        ctx.DrawWorldQuad(white, {0, 0, 1, 1}, b, {width, width}, angle, false, false,
                          Color::Lerp(startColor, endColor, along / total));
    }
  }
}

Rect LineRenderer::Bounds() const {
  std::vector<Vector2> points = WorldPoints();
  if (points.empty()) return {transform().position().x, transform().position().y, 0, 0};
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (Vector2 p : points) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // Half of the larger width covers the line's thickness at either end.
  float pad = std::max(startWidth, endWidth) * 0.5f;
  // A little size even for a single point, so culling never reads it as "always draw".
  return {minX - pad, minY - pad, maxX - minX + 2 * pad + 1e-4f, maxY - minY + 2 * pad + 1e-4f};
}

}  // namespace engine
