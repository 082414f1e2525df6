#pragma once
// Equipment: an item worn in a slot whose stats grow with the item level. Each kind builds its own
// stat map; the sale value depends on the owned copy's level and the rarity.
#include <map>
#include <utility>
#include <vector>

#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/StatType.hpp"

namespace game {

// Stats in the order a kind inserts them (the windows list them in that order).
class StatMap {
 public:
  using Entry = std::pair<StatType, float>;
  StatMap() = default;
  // Keys in the map's order (by number).
  StatMap(const std::map<StatType, float>& values) : entries_(values.begin(), values.end()) {}  // NOLINT
  StatMap(std::initializer_list<Entry> values) : entries_(values) {}
  void Set(StatType type, float value);
  // 0 when the stat is missing.
  float Get(StatType type) const;
  bool Has(StatType type) const;
  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  auto find(StatType type) const {
    auto it = entries_.begin();
    while (it != entries_.end() && it->first != type) ++it;
    return it;
  }
  float& operator[](StatType type);
  bool operator==(const StatMap&) const = default;
  // For readers that only sum by key.
  operator std::map<StatType, float>() const { return {entries_.begin(), entries_.end()}; }

 private:
  std::vector<Entry> entries_;
};

class EquipmentData : public ItemData {
 public:
  int GetSellPrice(const InventoryItemInstance* itemInstance) const override;
  // A new map on every call, keys in the kind's order; a level below 1 counts as 1.
  virtual StatMap GetBaseStats(int level) const = 0;
  void OnValidate() override;

  // p = max(level, 1) - 1, the power every growth factor is raised to.
  static int GrowthExponent(int level) { return level < 1 ? 0 : level - 1; }
};

}  // namespace game
