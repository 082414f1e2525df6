#pragma once
// A small RGBA picture for the build-time generators: pixels, simple drawing, PNG out.
#include <cstdint>
#include <string>
#include <vector>

namespace tools {

struct Rgba {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Rgba&) const = default;
};

// "#RRGGBB" or "#RRGGBBAA"; anything else gives opaque magenta so a mistake shows.
Rgba Hex(const std::string& text);
Rgba Mix(Rgba a, Rgba b, float t);
Rgba Shade(Rgba c, float factor);  // factor < 1 darkens, > 1 lightens; alpha kept

// Writes width x height RGBA pixels (rows top to bottom) as an 8-bit RGBA PNG; false when the file
// cannot be written. Fast trades a little size for speed, for large mostly empty sheets.
enum class PngCompression { Default, Fast };
bool WritePng(const std::string& path, const Rgba* pixels, int width, int height,
              PngCompression compression = PngCompression::Default);

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba fill = {});

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

  // Origin at the top-left, y grows downwards (as in the PNG file).
  Rgba Get(int x, int y) const;
  void Set(int x, int y, Rgba c);        // replaces; ignored outside
  void Blend(int x, int y, Rgba c);      // alpha-over; ignored outside

  void Fill(Rgba c);
  void FillRect(int x, int y, int w, int h, Rgba c);
  void Rect(int x, int y, int w, int h, Rgba c);  // outline
  void Line(int x0, int y0, int x1, int y1, Rgba c);
  void FillCircle(int cx, int cy, int r, Rgba c);
  void Circle(int cx, int cy, int r, Rgba c);
  void FillEllipse(int cx, int cy, int rx, int ry, Rgba c);
  // Copies src onto this picture with alpha-over at (x, y).
  void Draw(const Image& src, int x, int y);
  Image Crop(int x, int y, int w, int h) const;
  Image Scaled(int factor) const;  // nearest neighbour

  bool SavePng(const std::string& path) const;
  static bool LoadPng(const std::string& path, Image& out);

  const std::vector<Rgba>& Pixels() const { return pixels_; }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Rgba> pixels_;
};

}  // namespace tools
