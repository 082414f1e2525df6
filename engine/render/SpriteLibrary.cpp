/*
 * Keeps sprites in a two-level ordered map, category first and label second. FromGrid cuts a sheet
 * into frames and files each through AddSprite, while the getters read the map without changing
 * it. Names come back in string order, not in the order they were added.
 */
#include "engine/render/SpriteLibrary.hpp"

namespace engine {

void SpriteLibrary::AddSprite(std::string_view category, std::string_view label, std::shared_ptr<Sprite> sprite) {
  auto it = categories_.find(category);
  // The decltype operand is not evaluated, so naming it->second on the end iterator only yields
  // the inner map's type.
  if (it == categories_.end()) it = categories_.emplace(std::string(category), decltype(it->second){}).first;
  auto& labels = it->second;
  if (auto l = labels.find(label); l != labels.end())
    l->second = std::move(sprite);
  else
    labels.emplace(std::string(label), std::move(sprite));
}

std::shared_ptr<Sprite> SpriteLibrary::GetSprite(std::string_view category, std::string_view label) const {
  auto it = categories_.find(category);
  if (it == categories_.end()) return nullptr;
  auto l = it->second.find(label);
  return l == it->second.end() ? nullptr : l->second;
}

std::vector<std::string> SpriteLibrary::GetCategoryNames() const {
  std::vector<std::string> out;
  for (auto& [name, labels] : categories_) out.push_back(name);
  return out;
}

// String order puts frame "10" before "2", so walk numeric labels by counting up to the result's
// size instead of following this list.
std::vector<std::string> SpriteLibrary::GetCategoryLabelNames(std::string_view category) const {
  std::vector<std::string> out;
  if (auto it = categories_.find(category); it != categories_.end())
    for (auto& [label, sprite] : it->second) out.push_back(label);
  return out;
}

size_t SpriteLibrary::Count() const {
  size_t n = 0;
  for (auto& [name, labels] : categories_) n += labels.size();
  return n;
}

std::shared_ptr<SpriteLibrary> SpriteLibrary::FromGrid(const std::shared_ptr<Texture>& sheet,
                                                       const std::vector<std::string>& rowsFromBottom, int frameWidth,
                                                       int frameHeight, Vector2 pivot, float pixelsPerUnit,
                                                       std::string name) {
  auto library = std::make_shared<SpriteLibrary>(std::move(name));
  // Bad input gives an empty library, not null; the size checks also protect the division below.
  if (!sheet || frameWidth <= 0 || frameHeight <= 0) return library;
  // Integer division drops a partial last column: a sheet 100 wide with frames of 32 has 3
  // columns.
  int columns = sheet->width() / frameWidth;
  for (int r = 0; r < static_cast<int>(rowsFromBottom.size()); ++r) {
    // Only full rows are cut. With a height of 70 and frames of 32, rows 0 and 1 fit in 64, but
    // row 2 would need 96.
    if ((r + 1) * frameHeight > sheet->height()) break;
    for (int i = 0; i < columns; ++i) {
      Rect rect{float(i * frameWidth), float(r * frameHeight), float(frameWidth), float(frameHeight)};
      std::string label = std::to_string(i);
      // A category name listed twice makes the later row replace the earlier row's frames.
      library->AddSprite(rowsFromBottom[r], label,
                         Sprite::Create(sheet, rect, pivot, pixelsPerUnit, {}, rowsFromBottom[r] + "_" + label));
    }
  }
  return library;
}

}  // namespace engine
