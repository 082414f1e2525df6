#pragma once
// A plain RGBA pixel buffer for the layer sheets. The sheets are large and many, so they are kept
// and written without per-pixel calls; tools::Image is used for the contact sheets.
#include <string>
#include <vector>

#include "tools/common/Image.hpp"

namespace characters {

class SheetImage {
 public:
  SheetImage() = default;
  SheetImage(int width, int height) : width_(width), height_(height), pixels_(size_t(width) * height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  tools::Rgba Get(int x, int y) const { return Contains(x, y) ? pixels_[size_t(y) * width_ + x] : tools::Rgba{}; }
  void Set(int x, int y, tools::Rgba c) {
    if (Contains(x, y)) pixels_[size_t(y) * width_ + x] = c;
  }
  const std::vector<tools::Rgba>& Pixels() const { return pixels_; }
  std::vector<tools::Rgba>& Pixels() { return pixels_; }

  bool SavePng(const std::string& path) const;

 private:
  int width_ = 0, height_ = 0;
  std::vector<tools::Rgba> pixels_;
};

}  // namespace characters
