#include "game/content/TrainingLoadout.hpp"

#include <map>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"

namespace game {

namespace {

class FixedItem : public InventoryItemInstance {
 public:
  std::map<StatType, float> stats;
  std::map<StatType, float> GetEffectiveStats() const override { return stats; }
};

}  // namespace

TrainingLoadout::TrainingLoadout() = default;
TrainingLoadout::~TrainingLoadout() = default;

void TrainingLoadout::Start() { Equip(weapon); }

void TrainingLoadout::Update() {
  if (!engine::Input::GetKeyDown(CycleKey)) return;
  WeaponCategory next = weapon == WeaponCategory::Sword ? WeaponCategory::Bow
                        : weapon == WeaponCategory::Bow ? WeaponCategory::Staff
                                                        : WeaponCategory::Sword;
  Equip(next);
}

void TrainingLoadout::Equip(WeaponCategory category) {
  weapon = category;
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) {
    engine::Log::Warning("TrainingLoadout: no inventory manager; the hero stays unarmed", &gameObject());
    return;
  }
  Unequip();
  auto sword = std::make_unique<WeaponData>();
  sword->itemID = "Training_Weapon";
  sword->category = category;
  sword->builderWeaponName = category == WeaponCategory::Bow     ? "ShortBow"
                             : category == WeaponCategory::Staff ? "ApprenticeWand"
                                                                 : "IronSword";
  auto tunic = std::make_unique<ArmorData>();
  tunic->itemID = "Training_Tunic";
  tunic->equipmentSlot = EquipmentSlotType::Chest;
  tunic->builderPartName = "LeatherArmor";

  auto weaponItem = std::make_unique<FixedItem>();
  weaponItem->itemTypeData = sword.get();
  weaponItem->stats = {{StatType::Damage, weaponDamage}, {StatType::CritChance, 5}};
  auto tunicItem = std::make_unique<FixedItem>();
  tunicItem->itemTypeData = tunic.get();
  tunicItem->stats = {{StatType::Health, 30}, {StatType::Armor, 4}};

  inventory->equippedItems[EquipmentSlotType::Weapon] = weaponItem.get();
  inventory->equippedItems[EquipmentSlotType::Chest] = tunicItem.get();
  definitions_.push_back(std::move(sword));
  definitions_.push_back(std::move(tunic));
  items_.push_back(std::move(weaponItem));
  items_.push_back(std::move(tunicItem));
  if (CharacterControls* hero = world().FindFirst<CharacterControls>()) hero->RecalculateStatsAndVisuals();
}

void TrainingLoadout::Unequip() {
  if (InventoryManager* inventory = InventoryManager::Instance())
    std::erase_if(inventory->equippedItems, [&](const auto& entry) {
      for (const auto& item : items_)
        if (item.get() == entry.second) return true;
      return false;
    });
  items_.clear();
  definitions_.clear();
}

void TrainingLoadout::OnDestroy() { Unequip(); }

}  // namespace game
