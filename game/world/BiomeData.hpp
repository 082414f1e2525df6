#pragma once
// The tiles and placement chances of one biome, authored as a data asset (assets/data/Biomes).
// Tiles are tile names ("Tiles/Forest/Ground0"): the tilemap renderer finds their pictures.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "game/world/TreeVariation.hpp"

namespace game {

class BiomeData {
 public:
  std::string biomeName = "Default Biome";
  std::vector<std::string> groundTiles;
  std::string wallTile;
  std::vector<TreeVariation> treeVariations;
  std::vector<std::string> bushTiles;
  std::string borderTile;
  float treePlacementChance = 0.05f;
  float bushPlacementChance = 0.1f;
  // When set, each wall cell is drawn with "<prefix><mask>", the mask of its wall neighbours, so
  // walls join up; empty leaves every wall as `wallTile`.
  std::string wallAutotilePrefix;

  // Every problem is logged with the file, entry and field; bad values keep their defaults.
  static std::shared_ptr<BiomeData> FromJson(const engine::OrderedJson& json, const std::string& file);
  // None (logged) when the asset is missing or unreadable.
  static std::shared_ptr<BiomeData> Load(std::string_view assetName);
  // The biomes that load, in the order given; missing ones are logged and left out.
  static std::vector<std::shared_ptr<BiomeData>> LoadAll(const std::vector<std::string>& assetNames);
  // The game's biome assets in the order the generator reads them: level 1 takes the third.
  static const std::vector<std::string>& DefaultAssetNames();
};

}  // namespace game
