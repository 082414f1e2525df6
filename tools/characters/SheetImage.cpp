#include "tools/characters/SheetImage.hpp"

namespace characters {

// The sheets are mostly empty: light compression is nearly as small and several times faster.
bool SheetImage::SavePng(const std::string& path) const {
  return tools::WritePng(path, pixels_.data(), width_, height_, tools::PngCompression::Fast);
}

}  // namespace characters
