/*
 * Turns one named table of the loot asset into rows that drop code can roll on. Each row passes
 * two lookups, name to type and then type to registry entry, and a failure in either drops that
 * row alone. The rows point to the registry's data and do not own it.
 */
#include "game/items/Items/ResourceRows.hpp"

#include <optional>
#include <string>

#include "engine/core/DataAssets.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"

namespace game {

std::vector<ResourceRow> ResourceRows::Load(std::string_view table, const ResourceDatabase* resources) {
  std::vector<ResourceRow> rows;
  std::optional<engine::OrderedJson> json = engine::DataAssets::Load(AssetName);
  if (!json || !resources) return rows;
  engine::DataReader reader(*json, AssetName);
  const engine::OrderedJson* list = reader.Array(table);
  if (!list) return rows;
  int index = 0;
  for (const engine::OrderedJson& entry : *list) {
    // The index also advances for dropped rows, so a place such as chest[2] in a message is the
    // entry's position in the file.
    engine::DataReader row = reader.Child(entry, std::string(table) + "[" + std::to_string(index++) + "]");
    const std::string name = row.String("resource");
    ResourceType type{};
    if (!ResourceTypeFromName(name, &type)) {
      row.Error("resource", "no resource named '" + name + "'; the row is left out");
      continue;
    }
    const ResourceData* data = resources->GetResourceByType(type);
    if (!data) {
      row.Error("resource", "the resource registry has no '" + name + "'; the row is left out");
      continue;
    }
    ResourceRow r;
    r.resourceData = data;
    r.canDrop = row.Bool("canDrop", true);
    r.dropChance = row.Float("dropChance", 0.3f);
    r.minAmount = row.Int("minAmount", 1);
    r.maxAmount = row.Int("maxAmount", 5);
    // With minAmount 8 and no maxAmount, the default 5 falls below the minimum and is raised to 8.
    if (r.maxAmount < r.minAmount) {
      row.Error("maxAmount", "below minAmount; both taken as minAmount");
      r.maxAmount = r.minAmount;
    }
    r.minLevel = row.Int("minLevel", 0);
    r.bossWaveOnly = row.Bool("bossWaveOnly", false);
    rows.push_back(r);
  }
  return rows;
}

}  // namespace game
