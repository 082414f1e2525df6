#pragma once
// Authored tables of resource drops (assets/data/Settings/LootTables.json): the regular chest's
// rows, the boss's (expedition and rift) and the arena's per-wave rewards. Each table is a list of
// rows naming a resource by its value name; whoever drops resources copies the rows it uses.
#include <string_view>
#include <vector>

namespace game {

class ResourceData;
class ResourceDatabase;

struct ResourceRow {
  const ResourceData* resourceData = nullptr;
  bool canDrop = true;
  float dropChance = 0.3f;
  int minAmount = 1;
  int maxAmount = 5;
  // The effective level (the arena: the wave) the row needs; 0 or less means any.
  int minLevel = 0;
  bool bossWaveOnly = false;
};

struct ResourceRows {
  static constexpr const char* AssetName = "Settings/LootTables";
  // The rows of one table ("chest", "boss", "keyBoss", "arena") with their resources looked up in
  // `resources`; a row naming a resource the registry lacks is logged and left out, and a missing
  // or unreadable file gives no rows.
  static std::vector<ResourceRow> Load(std::string_view table, const ResourceDatabase* resources);
};

}  // namespace game
