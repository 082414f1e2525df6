/*
 * Keeps pixels in one row-major array, draws on it, and reads and writes PNG through libpng.
 * Shapes are not clipped beforehand: they end in Blend or Set, which drop points outside the
 * picture, so callers may pass coordinates beyond the edge. Blend mixes translucent colour with
 * what is there, while Set replaces it. Crop and Scaled build a new Image and leave the source as
 * it was.
 */
#include "tools/common/Image.hpp"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tools {

Rgba Hex(const std::string& text) {
  auto hex = [&](size_t i) { return static_cast<uint8_t>(std::strtoul(text.substr(i, 2).c_str(), nullptr, 16)); };
  if (text.size() == 7 && text[0] == '#') return {hex(1), hex(3), hex(5), 255};
  if (text.size() == 9 && text[0] == '#') return {hex(1), hex(3), hex(5), hex(7)};
  return {255, 0, 255, 255};
}

Rgba Mix(Rgba a, Rgba b, float t) {
  auto m = [t](uint8_t x, uint8_t y) { return static_cast<uint8_t>(std::lround(x + (y - x) * t)); };
  return {m(a.r, b.r), m(a.g, b.g), m(a.b, b.b), m(a.a, b.a)};
}

Rgba Shade(Rgba c, float factor) {
  // Clamp before narrowing, or bright values would wrap: 240 at 1.18 is 283 and ends as 255.
  auto s = [factor](uint8_t v) { return static_cast<uint8_t>(std::clamp(std::lround(v * factor), 0L, 255L)); };
  return {s(c.r), s(c.g), s(c.b), c.a};
}

// pixels_ is sized from the clamped members, so a negative size gives an empty picture. This needs
// width_ and height_ declared before pixels_.
Image::Image(int width, int height, Rgba fill)
    : width_(std::max(0, width)), height_(std::max(0, height)), pixels_(size_t(width_) * height_, fill) {}

Rgba Image::Get(int x, int y) const { return Contains(x, y) ? pixels_[size_t(y) * width_ + x] : Rgba{}; }

void Image::Set(int x, int y, Rgba c) {
  if (Contains(x, y)) pixels_[size_t(y) * width_ + x] = c;
}

void Image::Blend(int x, int y, Rgba c) {
  if (!Contains(x, y) || c.a == 0) return;
  Rgba& d = pixels_[size_t(y) * width_ + x];
  // A fully transparent destination is replaced outright, which also keeps oa above zero for the
  // division below.
  if (c.a == 255 || d.a == 0) { d = c; return; }
  float sa = c.a / 255.f, da = d.a / 255.f;
  // Two layers of alpha 128 give 0.502 + 0.502 * 0.498 = 0.752, stored as 192.
  float oa = sa + da * (1 - sa);
  auto ch = [&](uint8_t s, uint8_t dd) {
    return static_cast<uint8_t>(std::lround((s * sa + dd * da * (1 - sa)) / oa));
  };
  d = {ch(c.r, d.r), ch(c.g, d.g), ch(c.b, d.b), static_cast<uint8_t>(std::lround(oa * 255))};
}

void Image::Fill(Rgba c) { std::fill(pixels_.begin(), pixels_.end(), c); }

void Image::FillRect(int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) Blend(i, j, c);
}

void Image::Rect(int x, int y, int w, int h, Rgba c) {
  if (w <= 0 || h <= 0) return;
  Line(x, y, x + w - 1, y, c);
  Line(x, y + h - 1, x + w - 1, y + h - 1, c);
  Line(x, y, x, y + h - 1, c);
  Line(x + w - 1, y, x + w - 1, y + h - 1, c);
}

// Bresenham stepping with both ends drawn. dy is held negative so a single err serves both axes:
// (0,0) to (3,1) visits (0,0), (1,0), (2,1), (3,1).
void Image::Line(int x0, int y0, int x1, int y1, Rgba c) {
  int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
  int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
  int err = dx + dy;
  while (true) {
    Blend(x0, y0, c);
    if (x0 == x1 && y0 == y1) break;
    int e2 = 2 * err;
    if (e2 >= dy) { err += dy; x0 += sx; }
    if (e2 <= dx) { err += dx; y0 += sy; }
  }
}

void Image::FillCircle(int cx, int cy, int r, Rgba c) { FillEllipse(cx, cy, r, r, c); }

// Traces one octant and mirrors it. Some mirrored points coincide on the axes; Set replaces them,
// so a translucent colour does not build up there.
void Image::Circle(int cx, int cy, int r, Rgba c) {
  int x = r, y = 0, err = 1 - r;
  while (x >= y) {
    const int pts[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (auto& p : pts) Set(cx + p[0], cy + p[1], c);
    ++y;
    if (err < 0) err += 2 * y + 1;
    else { --x; err += 2 * (y - x) + 1; }
  }
}

void Image::FillEllipse(int cx, int cy, int rx, int ry, Rgba c) {
  if (rx <= 0 || ry <= 0) { Blend(cx, cy, c); return; }
  for (int j = -ry; j <= ry; ++j)
    for (int i = -rx; i <= rx; ++i) {
      // The added half pixel rounds out the shape: radius 2 gives a 5x5 block without its corners,
      // as (2,2) scores 1.28 but (2,1) only 0.8.
      float fx = (i + 0.0f) / (rx + 0.5f), fy = (j + 0.0f) / (ry + 0.5f);
      if (fx * fx + fy * fy <= 1.0f) Blend(cx + i, cy + j, c);
    }
}

void Image::Draw(const Image& src, int x, int y) {
  for (int j = 0; j < src.height_; ++j)
    for (int i = 0; i < src.width_; ++i) Blend(x + i, y + j, src.Get(i, j));
}

Image Image::Crop(int x, int y, int w, int h) const {
  Image out(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) out.Set(i, j, Get(x + i, y + j));
  return out;
}

Image Image::Scaled(int factor) const {
  factor = std::max(1, factor);
  Image out(width_ * factor, height_ * factor);
  // At factor 3, output columns 3, 4 and 5 all read source column 1.
  for (int j = 0; j < out.height_; ++j)
    for (int i = 0; i < out.width_; ++i) out.Set(i, j, Get(i / factor, j / factor));
  return out;
}

bool WritePng(const std::string& path, const Rgba* pixels, int width, int height, PngCompression compression) {
  static_assert(sizeof(Rgba) == 4, "rows are handed to libpng as bytes");
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // libpng reports later errors by jumping back to this setjmp, so failures in the calls below are
  // cleaned up here too.
  if (!png || !info || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(f);
    return false;
  }
  png_init_io(png, f);
  if (compression == PngCompression::Fast) {
    png_set_compression_level(png, 2);
    png_set_filter(png, 0, PNG_FILTER_SUB);
  }
  png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y)
    png_write_row(png, reinterpret_cast<png_const_bytep>(pixels + size_t(y) * width));
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may reach the disk only on closing, so a failed close counts as a failed write.
  return std::fclose(f) == 0;
}

bool Image::SavePng(const std::string& path) const { return WritePng(path, pixels_.data(), width_, height_); }

bool Image::LoadPng(const std::string& path, Image& out) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = PNG_FORMAT_RGBA;
  // The size is known only after the header is read. Decoding into a local picture leaves out
  // unchanged on failure.
  Image result(img.width, img.height);
  if (!png_image_finish_read(&img, nullptr, result.pixels_.data(), 0, nullptr)) {
    png_image_free(&img);
    return false;
  }
  out = std::move(result);
  return true;
}

}  // namespace tools
