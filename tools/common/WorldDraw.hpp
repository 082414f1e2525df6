#pragma once
// Drawing helpers shared by the world-art generators (tiles, icons, ui, effects): one palette,
// shade ramps, lit shapes, outlines, polygons and a small pixel font. Everything is deterministic:
// the same code always draws the same pixels, so a change here is a change to the game's look.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "tools/common/Image.hpp"

namespace tools::world {

// A five-step shade ramp: outline, shadow, base, light, highlight. Darks lean towards purple and
// lights towards warm yellow so every material sits in one coherent palette.
struct Ramp {
  Rgba outline, shadow, base, light, highlight;
  Rgba operator[](int i) const;  // 0..4, clamped
};
Ramp MakeRamp(Rgba base);
Ramp MakeRamp(const std::string& hex);

// The shared ink: the dark used for every 1-pixel outline.
Rgba Ink();
Rgba WithAlpha(Rgba c, uint8_t a);

// Deterministic noise: a hash of (x, y, seed), and the same as a number in [0, 1).
uint32_t Hash(int x, int y, uint32_t seed);
float Rand01(int x, int y, uint32_t seed);
// Smooth value noise in [0, 1) on a grid of `cell` pixels.
float ValueNoise(float x, float y, float cell, uint32_t seed);
// 4x4 ordered-dither threshold in [0, 1).
float Bayer(int x, int y);

// Adds a 1-pixel outline on transparent pixels next to opaque ones (4-neighbour; 8 with corners).
void Outline(Image& img, Rgba color, bool corners = false);
// Darkens the opaque pixels that have a transparent pixel below/right of them (a cheap rim shadow).
void InnerShadeBottomRight(Image& img, float factor);

// A lit ellipse: shaded with the ramp as if it were a dome lit from the top-left, with dithered
// transitions. Does not outline (call Outline on the layer).
void LitEllipse(Image& img, float cx, float cy, float rx, float ry, const Ramp& ramp, float bias = 0.f);
// Filled polygon (even-odd rule, pixel centres).
void FillPolygon(Image& img, const std::vector<std::pair<float, float>>& pts, Rgba c);
// A line of the given width (a row of discs).
void ThickLine(Image& img, float x0, float y0, float x1, float y1, float width, Rgba c);
// Overwrites every opaque pixel with a colour (keeps alpha): silhouettes and flashes.
void Tint(Image& img, Rgba c, float amount);
// Multiplies alpha of every pixel.
void Fade(Image& img, float alpha);
// Rotates by 90-degree steps (clockwise) and mirrors.
Image Rotated90(const Image& img, int quarterTurns);
Image MirroredX(const Image& img);
// Rotates by an arbitrary angle (degrees, clockwise on screen) about the picture centre, nearest
// neighbour, into a square canvas of the given size.
Image RotatedAny(const Image& img, float degrees, int size);

// Small shapes shared by icons, UI and effects.
void Star(Image& img, float cx, float cy, float outer, float inner, int points, Rgba c);
void Swirl(Image& img, float cx, float cy, float r, float turns, Rgba c, float width);
void Ring(Image& img, float cx, float cy, float r, float width, Rgba c);
void Glow(Image& img, float cx, float cy, float r, Rgba c, float strength);
void Sparkle(Image& img, int x, int y, Rgba c);

// The 3x5 pixel font (A-Z, 0-9 and a few marks; lower case is drawn as upper case).
void DrawText(Image& img, int x, int y, const std::string& text, Rgba c, int scale = 1);
int TextWidth(const std::string& text, int scale = 1);
// The game's title lettering, "Riftwarden", drawn with its own 5x8 glyphs: returns the width.
int DrawTitle(Image& img, int x, int y, int scale, Rgba fill, Rgba light, Rgba outline);
int TitleWidth(int scale);

}  // namespace tools::world
