#pragma once
// Shapes the icon pictures are built from: a diagonal frame for weapons, icon backgrounds and
// small symbols (flame, snowflake, arrow, bolt, heart, skull, coin, star, swirl...).
#include <utility>
#include <vector>

#include "tools/common/Image.hpp"
#include "tools/common/WorldDraw.hpp"

namespace icons {

using tools::Image;
using tools::Rgba;
using tools::world::Ramp;

using Points = std::vector<std::pair<float, float>>;

// Maps (u along the item, v across it) onto the picture; the default runs from the bottom-left
// corner to the top-right one, so long items lie on the 45-degree diagonal.
struct Diag {
  float ox = 8, oy = 24, ax = 0.7071f, ay = -0.7071f;
  std::pair<float, float> operator()(float u, float v) const { return {ox + u * ax - v * ay, oy + u * ay + v * ax}; }
  Points Map(const Points& local) const;
};

void Poly(Image& img, const Diag& d, const Points& local, Rgba c);
// Finishes a sprite layer: dark outline, then a soft shadow offset below it, onto `img`.
void Finish(Image& img, Image layer, bool shadow = true);

// Ability-style square background (rounded corners, vertical gradient, rim) and talent disc.
void SquareBackground(Image& img, const Ramp& r);
void DiscBackground(Image& img, const Ramp& r);

void Flame(Image& img, float cx, float bottom, float height, float width, uint32_t seed);
void Snowflake(Image& img, float cx, float cy, float r, Rgba c, Rgba tip);
void Arrow(Image& img, float x0, float y0, float x1, float y1, Rgba shaft, Rgba head, Rgba fletch);
void Bolt(Image& img, const Points& pts, float width, Rgba c, Rgba core);
void Heart(Image& img, float cx, float cy, float size, const Ramp& r);
void Skull(Image& img, float cx, float cy, float size);
void Coin(Image& img, float cx, float cy, float r);
void ShieldShape(Image& img, float cx, float top, float w, float h, const Ramp& face, const Ramp& rim);
void Figure(Image& img, float cx, float bottom, float h, Rgba c);  // a person silhouette
void Hourglass(Image& img, float cx, float cy, float h, const Ramp& frame, Rgba sand);
void Crystal(Image& img, float cx, float top, float bottom, float half, const Ramp& r);

}  // namespace icons
