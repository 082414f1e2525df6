/*
 * Builds a text snapshot of what the player owns, so that two snapshots can be compared or
 * printed. Read pulls from the inventory and resource managers, Describe turns each item into a
 * short token, and Join merges the tokens into one string per category. A manager that does not
 * exist yet leaves its categories at "none" rather than failing.
 */
#include "tools/autoplay/Belongings.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "game/items/Data/ResourceData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"

namespace autoplay {

namespace {

const char* SlotName(game::EquipmentSlotType slot) {
  switch (slot) {
    case game::EquipmentSlotType::Weapon: return "Weapon";
    case game::EquipmentSlotType::Shield: return "Shield";
    case game::EquipmentSlotType::Head: return "Head";
    case game::EquipmentSlotType::Chest: return "Chest";
    case game::EquipmentSlotType::Cape: return "Cape";
    case game::EquipmentSlotType::Back: return "Back";
    case game::EquipmentSlotType::None: break;
  }
  return "None";
}

// Level is always written, while enhancement and quantity appear only when they say something:
// level 3, enhancement 2 and quantity 1 give the id followed by " L3 +2". An item without type
// data shows as "?".
std::string Describe(const game::InventoryItemInstance& item) {
  std::string text = item.itemTypeData ? item.itemTypeData->itemID : "?";
  text += " L" + std::to_string(item.level);
  if (item.EnhancementLevel > 0) text += " +" + std::to_string(item.EnhancementLevel);
  if (item.quantity != 1) text += " x" + std::to_string(item.quantity);
  return text;
}

std::string Join(std::vector<std::string> parts, bool sort) {
  if (sort) std::sort(parts.begin(), parts.end());
  std::string out;
  for (const std::string& p : parts) out += (out.empty() ? "" : ", ") + p;
  return out.empty() ? "none" : out;
}

}  // namespace

Belongings Belongings::Read() {
  Belongings b;
  std::vector<std::string> items, worn, counts;
  if (game::InventoryManager* inventory = game::InventoryManager::Instance()) {
    // The inventory's order is not part of the save's promise; what is owned is.
    for (const auto& item : inventory->inventoryItems)
      if (item) items.push_back(Describe(*item));
    // Worn items stay in the order the container yields them, so equality of two snapshots also
    // depends on that order.
    for (const auto& [slot, item] : inventory->equippedItems)
      if (item) worn.push_back(std::string(SlotName(slot)) + " " + Describe(*item));
  }
  if (game::ResourceManager* resources = game::ResourceManager::Instance())
    for (int i = 0; i < game::ResourceTypeCount; ++i) {
      const auto type = static_cast<game::ResourceType>(i);
      // Resources at zero are left out, so having none of a type adds no text.
      if (const int n = resources->GetResource(type); n != 0)
        counts.push_back(std::string(game::ResourceTypeName(type)) + " " + std::to_string(n));
    }
  b.items = Join(items, true);
  b.equipped = Join(worn, false);
  b.resources = Join(counts, false);
  return b;
}

}  // namespace autoplay
