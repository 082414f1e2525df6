/*
 * Turns authored numbers into the values the game uses: stats at a level, sale prices, healing,
 * and the fields each kind of definition must hold. The stat functions start from the authored
 * bases on every call, so nothing accumulates between levels. Weapons, armour and shields grow by
 * a power through one helper, capes by a fixed step per level, and GetBaseStats gathers the
 * results in a StatMap. Using an item acts on the character and leaves the shared definition
 * unchanged.
 */
#include "game/items/Data/ItemData.hpp"

#include <cmath>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/CapeData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/EquipmentData.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/ShieldData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"

namespace game {

namespace {

// Growth by a factor per level, in single precision as the stat tables are authored.
float Grow(float base, float factor, int level) {
  // Levels 0 and 1 both give the plain base, since the exponent is 0 there. Base 10 with factor
  // 1.1 at level 3 gives 10 x 1.1^2 = 12.1.
  return base * std::pow(factor, static_cast<float>(EquipmentData::GrowthExponent(level)));
}

}  // namespace

// ---------------------------------------------------------------- StatMap

void StatMap::Set(StatType type, float value) { (*this)[type] = value; }

float StatMap::Get(StatType type) const {
  auto it = find(type);
  return it == entries_.end() ? 0.0f : it->second;
}

bool StatMap::Has(StatType type) const { return find(type) != entries_.end(); }

float& StatMap::operator[](StatType type) {
  for (auto& e : entries_)
    if (e.first == type) return e.second;
  // A new stat goes to the end, which keeps the insertion order. The push may move the entries, so
  // a reference from an earlier call must not be held across it.
  entries_.push_back({type, 0.0f});
  return entries_.back().second;
}

// ---------------------------------------------------------------- ItemData

int ItemData::GetSellPrice(const InventoryItemInstance* /*itemInstance*/) const { return sellPrice; }

void ItemData::OnValidate() {
  // Replaces the authored flag according to the type. The overrides below do not call this base
  // version, so their kinds keep the authored flag.
  canBeDropped = itemType == ItemType::Equipment || itemType == ItemType::Weapon || itemType == ItemType::Armor;
}

// ---------------------------------------------------------------- equipment

int EquipmentData::GetSellPrice(const InventoryItemInstance* itemInstance) const {
  if (!itemInstance) return sellPrice;
  float factor = 1.0f;
  switch (itemRarity) {
    case Rarity::Uncommon: factor = 1.2f; break;
    case Rarity::Rare: factor = 1.4f; break;
    case Rarity::Legendary: factor = 1.8f; break;
    default: break;
  }
  // The authored sellPrice plays no part once there is an owned copy. A Rare item at level 10
  // sells for (50 + 10) x 1.4 = 84.
  float value = (5.0f * static_cast<float>(itemInstance->level) + 10.0f) * factor;
  // The default rounding mode rounds halves to even.
  return static_cast<int>(std::nearbyint(value));
}

void EquipmentData::OnValidate() {
  itemType = ItemType::Equipment;
  isStackable = false;
  maxStackSize = 1;
}

float WeaponData::CalculateDamage(int level) const {
  // Weapon growth is authored in whole percent: 5 becomes the factor 1.05.
  return Grow(baseDamage, 1 + damageIncreasePercentage / 100, level);
}
float WeaponData::CalculateCritChance(int level) const {
  return Grow(baseCritChance, 1 + critChanceIncreasePercentage / 100, level);
}
float WeaponData::CalculateCritDamage(int level) const {
  return Grow(baseCritDamage, 1 + critDamageIncreasePercentage / 100, level);
}
float WeaponData::CalculateAttackSpeedModifier(int level) const {
  // The modifier is an offset from normal speed 1, so the whole speed grows and the 1 is taken off
  // again. A base of 0.1 with 10 percent at level 2 gives 1.1 x 1.1 - 1 = 0.21; growing the offset
  // alone would leave a base of 0 at 0 forever.
  return Grow(1 + baseAttackSpeedModifier, 1 + attackSpeedIncreasePercentage / 100, level) - 1;
}

StatMap WeaponData::GetBaseStats(int level) const {
  StatMap stats;
  stats.Set(StatType::Damage, CalculateDamage(level));
  stats.Set(StatType::CritChance, CalculateCritChance(level));
  stats.Set(StatType::CritDamage, CalculateCritDamage(level));
  stats.Set(StatType::AttackSpeed, CalculateAttackSpeedModifier(level));
  return stats;
}

void WeaponData::OnValidate() {
  EquipmentData::OnValidate();
  // The category decides the slot and overrides the authored one. Category None leaves the item
  // without a slot, so IsEquipment is then false.
  equipSlot = category == WeaponCategory::Shield ? EquipmentSlotType::Shield
              : category == WeaponCategory::None ? EquipmentSlotType::None
                                                 : EquipmentSlotType::Weapon;
}

// Unlike the weapon percentages, these rates are fractions: 0.05 means 5 percent per level.
float ArmorData::CalculateHealthBonus(int level) const { return Grow(baseHealthBonus, 1 + healthBonusGrowthRate, level); }
float ArmorData::CalculateCritChance(int level) const { return Grow(baseCritChance, 1 + critChanceGrowthRate, level); }
float ArmorData::CalculateCritDamage(int level) const { return Grow(baseCritDamage, 1 + critDamageGrowthRate, level); }

StatMap ArmorData::GetBaseStats(int level) const {
  StatMap stats;
  stats.Set(StatType::Health, CalculateHealthBonus(level));
  stats.Set(StatType::CritChance, CalculateCritChance(level));
  stats.Set(StatType::CritDamage, CalculateCritDamage(level));
  return stats;
}

float ShieldData::CalculateBlockChance(int level) const { return Grow(baseBlockChance, 1 + blockChanceGrowthRate, level); }
float ShieldData::CalculateHealthBonus(int level) const { return Grow(baseHealthBonus, 1 + healthBonusGrowthRate, level); }

StatMap ShieldData::GetBaseStats(int level) const {
  StatMap stats;
  stats.Set(StatType::BlockChance, CalculateBlockChance(level));
  stats.Set(StatType::Health, CalculateHealthBonus(level));
  return stats;
}

void ShieldData::OnValidate() {
  EquipmentData::OnValidate();
  equipSlot = EquipmentSlotType::Shield;
}

float CapeData::CalculateMoveSpeedBonus(int level) const {
  // Linear, not compounded: base 2 with 0.5 per level gives 2 + 0.5 x 3 = 3.5 at level 4.
  return baseMoveSpeedBonus + moveSpeedBonusPerLevel * static_cast<float>(GrowthExponent(level));
}
float CapeData::CalculateAttackSpeedBonus(int level) const {
  return baseAttackSpeedBonus + attackSpeedBonusPerLevel * static_cast<float>(GrowthExponent(level));
}

StatMap CapeData::GetBaseStats(int level) const {
  StatMap stats;
  stats.Set(StatType::MovementSpeed, CalculateMoveSpeedBonus(level));
  stats.Set(StatType::AttackSpeed, CalculateAttackSpeedBonus(level));
  return stats;
}

void CapeData::OnValidate() {
  EquipmentData::OnValidate();
  equipSlot = EquipmentSlotType::Cape;
}

// ---------------------------------------------------------------- consumables

bool ConsumableData::ApplyEffect(BaseCharacterController* character) const {
  if (!character) return false;
  float amount = 0;
  if (usePercentageHealing) {
    if (!(healthRestorePercentage > 0)) return false;
    // A share of 0.35 on a maximum of 200 heals 70; the current health does not enter into it.
    amount = healthRestorePercentage * character->maxHP;
  } else {
    amount = healthRestoreAmount;
  }
  // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
  if (!(amount > 0)) return false;
  character->TakeHeal(amount, "HealthPotion");
  return true;
}

void ConsumableData::OnValidate() {
  itemType = ItemType::Consumable;
  // The negated test also turns NaN into 0, which a plain "less than 0" would let through.
  if (!(healthRestorePercentage >= 0)) healthRestorePercentage = 0;
  if (healthRestorePercentage > 1) healthRestorePercentage = 1;
}

bool PotionData::ApplyEffect(BaseCharacterController* character) const {
  auto* player = dynamic_cast<CharacterControls*>(character);
  // The cast gives null both for a null character and for one that is not the hero.
  if (!player || effects.empty()) return false;
  player->ApplyPotionBuff(this);
  return true;
}

void PotionData::RemoveEffect(CharacterControls* character) const {
  if (character) character->RemovePotionBuff(this);
}

void PotionData::OnValidate() {
  // Must run before the type is set, because the parent writes Consumable into the same field.
  ConsumableData::OnValidate();
  itemType = ItemType::Potion;
  isStackable = true;
}

// ---------------------------------------------------------------- tickets and keys

bool ArenaTicketData::ApplyEffect(BaseCharacterController* character) const {
  if (!character) return false;
  if (!useEffectPrefab.empty()) {
    engine::World& world = character->world();
    if (engine::GameObject* effect = world.Instantiate(useEffectPrefab, character->transform().position()))
      world.Destroy(effect, 2.0f);
  }
  // The visual effect is optional: a ticket without a prefab, or whose prefab yields no object,
  // still reports success.
  return true;
}

void ArenaTicketData::OnValidate() {
  itemType = ItemType::Consumable;
  itemRarity = Rarity::Rare;
  // Authored text wins. Once filled in, the text is no longer empty, so validating again does not
  // rebuild it.
  if (description.empty()) description = "Arena ticket for " + arenaName + ".\n" + arenaDescription;
}

void KeyItemData::OnValidate() {
  itemType = ItemType::Key;
  // Each owned key carries its own level and affixes, which a shared stack could not keep apart.
  isStackable = false;
  maxStackSize = 1;
}

}  // namespace game
