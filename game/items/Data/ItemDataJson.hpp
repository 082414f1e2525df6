#pragma once
// Reads item definitions from data assets: an asset holds an "items" list whose entries name
// their kind in "class" ("WeaponData", "ArmorData", ...) and give the kind's fields by name, enums
// as numbers. Every problem is logged with file, entry and field; each definition is validated
// as its kind requires once read.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "game/items/Data/ItemData.hpp"

namespace game {

class ItemDataJson {
 public:
  static std::vector<std::shared_ptr<ItemData>> ReadAsset(const engine::OrderedJson& json, const std::string& file);
  // None (logged) for an entry without a known kind.
  static std::shared_ptr<ItemData> ReadEntry(const engine::DataReader& reader);
  // "Icons/Items/IronSword" -> the generated picture; none when there is no such picture.
  static engine::SpritePtr LoadIcon(const std::string& path);
};

}  // namespace game
