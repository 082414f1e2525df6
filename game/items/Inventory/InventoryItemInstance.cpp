/*
 * Holds the behaviour of a single owned item: creation with a fresh id, key affix rolls, enhanced
 * stats, the display name and the id format test. Whether something is a key or equipment is
 * decided by casting the definition, so a null definition is simply neither. The definition is
 * only pointed to and has to outlive the item.
 */
#include "game/items/Inventory/InventoryItemInstance.hpp"

#include <algorithm>

#include "engine/core/Random.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Items/KeyAffixDatabase.hpp"

namespace game {

InventoryItemInstance::InventoryItemInstance(const ItemData* data, int lvl, int qty)
    : itemTypeData(data), level(std::max(lvl, 1)), quantity(std::max(qty, 1)), uniqueId(engine::ShuffleRandom::NewGuid()) {
  // Set from the definition's class, so a key that has not been rolled yet is already marked as
  // having lists.
  hasKeyAffixes = dynamic_cast<const KeyItemData*>(data) != nullptr;
}

bool InventoryItemInstance::IsKey() const { return dynamic_cast<const KeyItemData*>(itemTypeData) != nullptr; }

void InventoryItemInstance::GenerateKeyAffixes(int numPositive, int numNegative) {
  if (!IsKey()) return;
  hasKeyAffixes = true;
  positiveKeyAffixes.clear();
  negativeKeyAffixes.clear();
  std::vector<PositiveKeyAffix> positivePool = KeyAffixDatabase::GetAllPositiveAffixes();
  std::vector<NegativeKeyAffix> negativePool = KeyAffixDatabase::GetAllNegativeAffixes();
  for (int i = 0; i < numPositive && !positivePool.empty(); ++i) {
    // Each drawn affix is erased from the local pool, which rules out repeats. The loop also ends
    // when the pool runs dry: asking for 5 from a pool of 3 gives all 3.
    size_t index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(positivePool.size())));
    positiveKeyAffixes.push_back(positivePool[index]);
    positivePool.erase(positivePool.begin() + static_cast<std::ptrdiff_t>(index));
  }
  for (int i = 0; i < numNegative && !negativePool.empty(); ++i) {
    size_t index = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(negativePool.size())));
    negativeKeyAffixes.push_back(negativePool[index]);
    negativePool.erase(negativePool.begin() + static_cast<std::ptrdiff_t>(index));
  }
}

StatMap InventoryItemInstance::GetEffectiveStats() const {
  auto* equipment = dynamic_cast<const EquipmentData*>(itemTypeData);
  if (!equipment) return {};
  StatMap stats = equipment->GetBaseStats(level);
  // At +3 the factor is 1.15, so a base value of 40 becomes 46. It applies to every stat in the
  // map, percentages included.
  const float factor = 1.0f + 0.05f * static_cast<float>(EnhancementLevel);
  for (auto& entry : stats) entry.second *= factor;
  return stats;
}

void InventoryItemInstance::SetEnhancementLevel(int value) {
  EnhancementLevel = std::clamp(value, 0, MaxEnhancementLevel);
}

std::string InventoryItemInstance::GetDisplayName() const {
  if (!itemTypeData) return "Invalid Item";
  if (itemTypeData->itemType == ItemType::Consumable) return itemTypeData->itemName;
  return itemTypeData->itemName + " Lvl. " + std::to_string(level);
}

bool InventoryItemInstance::IsWellFormedId(const std::string& id) {
  if (id.size() != 36) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    char c = id[i];
    // Hyphens at 8, 13, 18 and 23 leave groups of 8, 4, 4, 4 and 12 characters. Uppercase hex
    // digits are refused.
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

}  // namespace game
