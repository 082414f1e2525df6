/*
 * Owns a small set of fixed-stat gear and lends it to the inventory manager's slots through raw
 * pointers. Start and the cycle key both go through Equip, which clears the previous set, adds
 * each piece through Add and then has the hero recalculate. The two vectors own the objects, so
 * Unequip must take the pointers out of the slots before it frees them, on re-equipping as on
 * destruction.
 */
#include "game/content/TrainingLoadout.hpp"

#include <map>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/CapeData.hpp"
#include "game/items/Data/ShieldData.hpp"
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
  // Sword gives Bow, Bow gives Staff, and anything else, Staff included, goes back to Sword.
  WeaponCategory next = weapon == WeaponCategory::Sword ? WeaponCategory::Bow
                        : weapon == WeaponCategory::Bow ? WeaponCategory::Staff
                                                        : WeaponCategory::Sword;
  Equip(next);
}

void TrainingLoadout::Equip(WeaponCategory category) {
  // Stored before the inventory check, so cycling moves on even when nothing can be equipped.
  weapon = category;
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) {
    engine::Log::Warning("TrainingLoadout: no inventory manager; the hero stays unarmed", &gameObject());
    return;
  }
  // The whole old set goes first: a change from sword to bow adds no shield, so the old one would
  // otherwise stay in its slot.
  Unequip();
  auto weaponData = std::make_unique<WeaponData>();
  weaponData->itemID = "Training_Weapon";
  weaponData->category = category;
  weaponData->builderWeaponName = category == WeaponCategory::Bow     ? "ShortBow"
                                  : category == WeaponCategory::Staff ? "ApprenticeWand"
                                                                      : "IronSword";
  Add(EquipmentSlotType::Weapon, std::move(weaponData), {{StatType::Damage, weaponDamage}, {StatType::CritChance, 5}});

  // The rest of a first launch's kit: helmet, tunic, cape, and a shield while a sword is held.
  auto helmet = std::make_unique<ArmorData>();
  helmet->itemID = "Training_Helmet";
  helmet->equipmentSlot = EquipmentSlotType::Head;
  helmet->builderPartName = "MilitiamanHelmet";
  Add(EquipmentSlotType::Head, std::move(helmet), {{StatType::Health, 20}, {StatType::Armor, 2}});
  auto tunic = std::make_unique<ArmorData>();
  tunic->itemID = "Training_Tunic";
  tunic->equipmentSlot = EquipmentSlotType::Chest;
  tunic->builderPartName = "LeatherArmor";
  Add(EquipmentSlotType::Chest, std::move(tunic), {{StatType::Health, 30}, {StatType::Armor, 4}});
  auto cape = std::make_unique<CapeData>();
  cape->itemID = "Training_Cape";
  cape->builderPartName = "RedCape";
  Add(EquipmentSlotType::Cape, std::move(cape), {{StatType::Health, 10}});
  if (category == WeaponCategory::Sword) {
    auto shield = std::make_unique<ShieldData>();
    shield->itemID = "Training_Shield";
    shield->builderShieldName = "WoodenBuckler";
    Add(EquipmentSlotType::Shield, std::move(shield), {{StatType::BlockChance, 15}, {StatType::Armor, 3}});
  }
  // Comes after the last Add, so the hero counts the complete set.
  if (CharacterControls* hero = world().FindFirst<CharacterControls>()) hero->RecalculateStatsAndVisuals();
}

void TrainingLoadout::Add(EquipmentSlotType slot, std::unique_ptr<ItemData> definition,
                          std::map<StatType, float> stats) {
  auto item = std::make_unique<FixedItem>();
  // The item points at its definition without owning it. Moving both unique_ptrs into the vectors
  // below leaves the objects at their addresses, so this pointer and the one in the slot stay
  // valid until Unequip.
  item->itemTypeData = definition.get();
  item->stats = std::move(stats);
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->equippedItems[slot] = item.get();
  definitions_.push_back(std::move(definition));
  items_.push_back(std::move(item));
}

// Removes a slot entry only if it points at one of this component's own items, so gear that other
// code has put in a slot is kept.
void TrainingLoadout::Unequip() {
  if (InventoryManager* inventory = InventoryManager::Instance())
    std::erase_if(inventory->equippedItems, [&](const auto& entry) {
      for (const auto& item : items_)
        if (item.get() == entry.second) return true;
      return false;
    });
  // Items go before the definitions they point at, so no item outlives its itemTypeData.
  items_.clear();
  definitions_.clear();
}

void TrainingLoadout::OnDestroy() { Unequip(); }

}  // namespace game
