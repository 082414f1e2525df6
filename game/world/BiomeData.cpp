/*
 * Turns biome JSON into BiomeData objects, checking fields as they are read. LoadAll calls Load
 * for each name, and Load fetches the asset and passes it to FromJson, which reports problems
 * under the asset's name. A bad list entry costs only itself, so one mistake does not discard the
 * rest of the biome.
 */
#include "game/world/BiomeData.hpp"

#include "engine/core/Log.hpp"

namespace game {

namespace {

// A missing list gives an empty result. Errors name the position in the source list, which can
// differ from the position in the result: with entry 0 rejected, source entry 1 comes back at
// index 0.
std::vector<std::string> TileList(const engine::DataReader& reader, std::string_view field) {
  std::vector<std::string> out;
  const engine::OrderedJson* list = reader.Array(field);
  if (!list) return out;
  for (size_t i = 0; i < list->size(); ++i) {
    const auto& item = (*list)[i];
    if (item.is_string() && !item.get<std::string>().empty())
      out.push_back(item.get<std::string>());
    else
      reader.Error(std::string(field) + "[" + std::to_string(i) + "]", "expected a tile name; skipped");
  }
  return out;
}

float Chance(const engine::DataReader& reader, std::string_view field, float fallback) {
  float v = reader.Float(field, fallback);
  // Written as a negated range test so that NaN, which fails both comparisons, is rejected too. A
  // tree chance of 1.5 gives back the default 0.05.
  if (!(v >= 0 && v <= 1)) {
    reader.Error(field, "a chance must lie in 0..1; using " + std::to_string(fallback));
    return fallback;
  }
  return v;
}

}  // namespace

std::shared_ptr<BiomeData> BiomeData::FromJson(const engine::OrderedJson& json, const std::string& file) {
  auto biome = std::make_shared<BiomeData>();
  engine::DataReader reader(json, file);
  // The result is never null: a root of the wrong type yields a biome with default values and no
  // tiles, and LoadAll keeps it in its list.
  if (!json.is_object()) {
    reader.Error("(root)", "expected an object");
    return biome;
  }
  biome->biomeName = reader.String("biomeName", biome->biomeName);
  biome->groundTiles = TileList(reader, "groundTiles");
  biome->wallTile = reader.String("wallTile");
  biome->bushTiles = TileList(reader, "bushTiles");
  biome->borderTile = reader.String("borderTile");
  biome->treePlacementChance = Chance(reader, "treePlacementChance", biome->treePlacementChance);
  biome->bushPlacementChance = Chance(reader, "bushPlacementChance", biome->bushPlacementChance);
  biome->wallAutotilePrefix = reader.String("wallAutotilePrefix");
  if (const engine::OrderedJson* trees = reader.Array("treeVariations")) {
    for (size_t i = 0; i < trees->size(); ++i) {
      const auto& entry = (*trees)[i];
      engine::DataReader tree = reader.Child(entry, "treeVariations[" + std::to_string(i) + "]");
      if (!entry.is_object()) {
        tree.Error("(entry)", "expected an object; skipped");
        continue;
      }
      TreeVariation v;
      v.name = tree.String("name", v.name);
      v.bottomLeft = tree.String("bottomLeft");
      v.bottomRight = tree.String("bottomRight");
      v.topLeft = tree.String("topLeft");
      v.topRight = tree.String("topRight");
      // Checked before the push, so treeVariations holds only trees with all four corners named.
      if (v.bottomLeft.empty() || v.bottomRight.empty() || v.topLeft.empty() || v.topRight.empty()) {
        tree.Error("bottomLeft/bottomRight/topLeft/topRight", "a tree needs all four tiles; skipped");
        continue;
      }
      biome->treeVariations.push_back(std::move(v));
    }
  }
  // What the generator cannot do without; it refuses to build with such a biome.
  if (biome->groundTiles.empty()) reader.Error("groundTiles", "no ground tile");
  if (biome->wallTile.empty()) reader.Error("wallTile", "no wall tile");
  if (biome->borderTile.empty()) reader.Error("borderTile", "no border tile");
  if (biome->treeVariations.empty()) reader.Error("treeVariations", "no tree");
  if (biome->bushTiles.empty()) reader.Error("bushTiles", "no bush tile");
  return biome;
}

std::shared_ptr<BiomeData> BiomeData::Load(std::string_view assetName) {
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load(assetName);
  if (!json) {
    engine::Log::Error("Biome '" + std::string(assetName) + "' could not be loaded; it is left out");
    return nullptr;
  }
  return FromJson(*json, std::string(assetName));
}

std::vector<std::shared_ptr<BiomeData>> BiomeData::LoadAll(const std::vector<std::string>& assetNames) {
  std::vector<std::shared_ptr<BiomeData>> out;
  // A name that fails to load leaves no gap, so later biomes move up: with the default names and
  // no Biomes/Desert, index 2 holds Biomes/Cave instead of Biomes/Forest.
  for (const std::string& name : assetNames)
    if (auto biome = Load(name)) out.push_back(std::move(biome));
  return out;
}

const std::vector<std::string>& BiomeData::DefaultAssetNames() {
  static const std::vector<std::string> names = {"Biomes/Desert", "Biomes/Snow", "Biomes/Forest", "Biomes/Cave"};
  return names;
}

}  // namespace game
