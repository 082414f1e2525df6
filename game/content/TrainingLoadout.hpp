#pragma once
// The hero's gear in the battle scene until the item model exists: a sword, a bow or a staff of
// fixed damage with a helmet, a tunic, a cape and (with the sword) a buckler, equipped through the inventory manager's slots so the hero's own
// stat rules see them. The key Q cycles the weapon.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "game/characters/Player/Controls.hpp"
#include "game/items/Data/EquipmentSlotType.hpp"
#include "game/items/Data/StatType.hpp"
#include "game/items/Data/WeaponCategory.hpp"

namespace game {

class InventoryItemInstance;
class ItemData;

class TrainingLoadout : public engine::Component {
 public:
  static constexpr const char* CycleKey = Controls::CycleWeaponKey;

  WeaponCategory weapon = WeaponCategory::Sword;
  float weaponDamage = 15;

  // Equips the weapon of that category (and the tunic) and lets the hero recompute its stats.
  void Equip(WeaponCategory category);

  TrainingLoadout();
  ~TrainingLoadout() override;

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Add(EquipmentSlotType slot, std::unique_ptr<ItemData> definition, std::map<StatType, float> stats);
  void Unequip();

  std::vector<std::unique_ptr<ItemData>> definitions_;
  std::vector<std::unique_ptr<InventoryItemInstance>> items_;
};

}  // namespace game
