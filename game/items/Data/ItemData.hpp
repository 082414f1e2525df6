#pragma once
// The base of every item definition: what an item is (id, texts, icon, type, rarity, slot,
// stacking, shop and sale values). Definitions are authored data, shared and never changed at run
// time; owned copies (InventoryItemInstance) point at them and stacking compares them by identity.
#include <string>

#include "engine/render/Sprite.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/EquipmentSlotType.hpp"
#include "game/items/Data/ItemType.hpp"
#include "game/items/Data/Rarity.hpp"

namespace game {

class InventoryItemInstance;

class ItemData {
 public:
  virtual ~ItemData() = default;

  std::string itemID;
  std::string itemName = "New Item";
  std::string description;
  // May be missing (slots and the pickup prompt then show no icon).
  engine::SpritePtr itemIcon;
  // The icon's picture path as authored ("Icons/Items/IronSword"); kept for tools and logs.
  std::string itemIconPath;
  // Authored with the item; nothing in the game reads it.
  std::string itemPrefab;
  float baseShopValue = 100;
  ItemType itemType = ItemType::Consumable;
  Rarity itemRarity = Rarity::Common;
  int sellPrice = 0;
  EquipmentSlotType equipSlot = EquipmentSlotType::None;
  bool isStackable = false;
  // Authored limit; nothing enforces it.
  int maxStackSize = 1;
  bool canBeDropped = true;
  Vault::CurrencyType currencyToGrant = Vault::CurrencyType::None;
  int amountToGrant = 0;

  // Sale value of one owned copy; a null copy gives `sellPrice`.
  virtual int GetSellPrice(const InventoryItemInstance* itemInstance) const;
  // Forces the values this kind of definition must have; run after authoring and at load.
  virtual void OnValidate();

  // True for an item worn in an equipment slot.
  bool IsEquipment() const { return equipSlot != EquipmentSlotType::None; }
};

}  // namespace game
