#pragma once
// A library of sprites by category and label, built at run time (the layered character cuts its
// composed sheet into one: category = clip name, label = frame index) and shared by every
// character with the same look. Nothing may change a library once it is handed out.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Sprite.hpp"

namespace engine {

class SpriteLibrary {
 public:
  explicit SpriteLibrary(std::string name = {}) : name(std::move(name)) {}

  std::string name;

  // Adds or replaces the sprite under (category, label).
  void AddSprite(std::string_view category, std::string_view label, std::shared_ptr<Sprite> sprite);
  // None when the category or label is missing.
  std::shared_ptr<Sprite> GetSprite(std::string_view category, std::string_view label) const;
  bool Has(std::string_view category, std::string_view label) const { return GetSprite(category, label) != nullptr; }
  std::vector<std::string> GetCategoryNames() const;
  std::vector<std::string> GetCategoryLabelNames(std::string_view category) const;
  size_t Count() const;

  // Cuts a sheet of equal frames: row r (counted from the bottom) is category rows[r], column i
  // is label "i". Rows beyond the sheet are left out.
  static std::shared_ptr<SpriteLibrary> FromGrid(const std::shared_ptr<Texture>& sheet,
                                                 const std::vector<std::string>& rowsFromBottom, int frameWidth,
                                                 int frameHeight, Vector2 pivot, float pixelsPerUnit,
                                                 std::string name = {});

 private:
  std::map<std::string, std::map<std::string, std::shared_ptr<Sprite>, std::less<>>, std::less<>> categories_;
};

using SpriteLibraryPtr = std::shared_ptr<SpriteLibrary>;

}  // namespace engine
