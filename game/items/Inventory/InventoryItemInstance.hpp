#pragma once
// One owned item: its definition plus what belongs to this copy (level, quantity, a unique id,
// enhancement 0..4 and, for rift keys, the affixes rolled when it was made).
#include <string>
#include <vector>

#include "game/items/Data/EquipmentData.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Items/NegativeKeyAffix.hpp"
#include "game/items/Items/PositiveKeyAffix.hpp"

namespace game {

class InventoryItemInstance {
 public:
  static constexpr int MaxEnhancementLevel = 4;

  // Level and quantity below 1 are raised to 1; the id is a fresh GUID; keys get empty affix lists.
  InventoryItemInstance(const ItemData* data, int lvl, int qty);
  virtual ~InventoryItemInstance() = default;

  const ItemData* itemTypeData = nullptr;
  int level = 1;
  int quantity = 1;
  std::string uniqueId;
  int EnhancementLevel = 0;
  // Meaningful for keys only (hasKeyAffixes); other items keep them empty.
  std::vector<PositiveKeyAffix> positiveKeyAffixes;
  std::vector<NegativeKeyAffix> negativeKeyAffixes;
  // True when the lists exist, which is for keys only (the null lists of other items).
  bool hasKeyAffixes = false;

  // A class test on the definition (the item type is not consulted).
  bool IsKey() const;
  // Rolls the key's affixes without repeats, every positive draw before the negative ones; a
  // second roll replaces the first. Nothing for other items.
  void GenerateKeyAffixes(int numPositive, int numNegative);
  // The base stats at the item's level times (1 + 0.05 x enhancement), in the same key order;
  // empty for anything that is not equipment.
  virtual StatMap GetEffectiveStats() const;
  // No cap here: the enhancement service checks the limit first.
  void IncreaseEnhancementLevel() { ++EnhancementLevel; }
  // Clamped to 0..4 (stored values).
  void SetEnhancementLevel(int value);
  // "Invalid Item" without a definition, the plain name for consumables, else "{0} Lvl. {1}".
  std::string GetDisplayName() const;

  // The form of a freshly made unique id: 36 lowercase characters 8-4-4-4-12.
  static bool IsWellFormedId(const std::string& id);
};

}  // namespace game
