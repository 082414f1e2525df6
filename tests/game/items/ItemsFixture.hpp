/*
 * Gives item tests a common ground: a fixed clock, the local save store and a private registry of
 * a few definitions, whose raw pointers stay in the fixture's fields. The inventory is not made in
 * SetUp; the first call of Inventory, directly or through Give or Wear, creates it over that
 * registry and starts recording equipment changes. Tests then act through Give and Wear and read
 * the outcome from Listed or events.
 */
#pragma once
// A hero, a save store that saves, and an inventory over a small registry the test authors.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Clock.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/CapeData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/ShieldData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace itemstest {

using game::EquipmentSlotType;
using game::InventoryItemInstance;
using game::InventoryManager;
using game::WeaponCategory;

class ItemsTest : public herotest::HeroTest {
 protected:
  static constexpr int64_t kNow = 1'800'000'000;

  void SetUp() override {
    HeroTest::SetUp();
    // The clock is fixed before the store starts, so a time read during that start is already
    // kNow.
    engine::Clock::SetFixed(kNow);
    StartLocal();
    sword = Define<game::WeaponData>("Sword", 1);
    bow = Define<game::WeaponData>("Bow", 2);
    shield = Define<game::ShieldData>("Shield");
    helmet = Define<game::ArmorData>("Helmet", 3);
    // Two helmets share one slot, so a random pick for the head can return either, and tests have
    // to accept both.
    helmet2 = Define<game::ArmorData>("Helmet2", 3);
    heal = Define<game::ConsumableData>("HealthPotion_Small");
    heal->healthRestoreAmount = 30;
    heal->isStackable = true;
    healMedium = Define<game::ConsumableData>("HealthPotion_Medium");
    healMedium->healthRestoreAmount = 60;
    healLarge = Define<game::ConsumableData>("HealthPotion_Large");
    healLarge->healthRestoreAmount = 100;
    dud = Define<game::ConsumableData>("Dud");
    dud->healthRestoreAmount = 0;
    fury = Define<game::PotionData>("Fury");
    fury->effects = {{game::StatBuffType::CritChance, 10, false}};
    swift = Define<game::PotionData>("Swift");
    swift->effects = {{game::StatBuffType::CritDamage, 20, false}};
    key = Define<game::KeyItemData>("RiftKey_Tier1");
    gem = Define<game::ItemData>("Gem");
    gem->isStackable = true;
    gem->itemType = game::ItemType::Misc;
  }

  // The kind is the raw enum value and counts only for exactly WeaponData or ArmorData; 3 on
  // armour means the head slot. OnValidate and Add run before the caller gets the pointer, so
  // fields set afterwards, such as isStackable in SetUp, are not seen by that validation. The
  // returned pointer stays good only while the registry holds its shared pointer.
  template <class T>
  T* Define(const std::string& id, int kind = 0) {
    auto d = std::make_shared<T>();
    d->itemID = id;
    d->itemName = id;
    if constexpr (std::is_same_v<T, game::WeaponData>) d->category = static_cast<WeaponCategory>(kind);
    if constexpr (std::is_same_v<T, game::ArmorData>) d->equipSlot = static_cast<EquipmentSlotType>(kind);
    d->OnValidate();
    T* raw = d.get();
    db.Add(d);
    return raw;
  }

  // The inventory as the persistent managers make it, and a hero it serves.
  InventoryManager* Inventory(bool withHero = true) {
    if (withHero && !hero) MakeHero();
    if (!inventory) {
      engine::GameObject* go = world->CreateObject("InventoryManager");
      // The object stays inactive until the database is set, so code that runs on activation
      // already finds it.
      go->SetActive(false);
      inventory = go->AddComponent<InventoryManager>();
      inventory->itemDatabase = &db;
      go->SetActive(true);
      // Added after activation, so changes raised while the inventory wakes are not recorded. An
      // emptied slot is written with a dash, as in "Weapon:-".
      inventory->OnEquipmentChanged.Add([this](EquipmentSlotType slot, InventoryItemInstance* item) {
        events.push_back(SlotName(slot) + ":" + (item ? item->itemTypeData->itemID : "-"));
      });
    }
    return inventory;
  }
  static std::string SlotName(EquipmentSlotType slot) {
    switch (slot) {
      case EquipmentSlotType::Weapon: return "Weapon";
      case EquipmentSlotType::Shield: return "Shield";
      case EquipmentSlotType::Head: return "Head";
      default: return std::to_string(static_cast<int>(slot));
    }
  }
  InventoryItemInstance* Give(const game::ItemData* d, int level = 1, int quantity = 1) {
    return Inventory()->AddItem(d, level, quantity);
  }
  // Give comes first because it creates the inventory that the next line reaches through the plain
  // field.
  InventoryItemInstance* Wear(const game::ItemData* d) {
    InventoryItemInstance* item = Give(d);
    inventory->RequestEquipToggle(item);
    return item;
  }
  // Needs an inventory made earlier, since it does not create one. Ten small healing potions in
  // one stack read "HealthPotion_Smallx10".
  std::vector<std::string> Listed() const {
    std::vector<std::string> out;
    for (const auto& item : inventory->inventoryItems)
      out.push_back(item->itemTypeData->itemID + "x" + std::to_string(item->quantity));
    return out;
  }

  game::ItemDatabase db;
  game::WeaponData* sword = nullptr;
  game::WeaponData* bow = nullptr;
  game::ShieldData* shield = nullptr;
  game::ArmorData* helmet = nullptr;
  game::ArmorData* helmet2 = nullptr;
  game::ConsumableData* heal = nullptr;
  game::ConsumableData* healMedium = nullptr;
  game::ConsumableData* healLarge = nullptr;
  game::ConsumableData* dud = nullptr;
  game::PotionData* fury = nullptr;
  game::PotionData* swift = nullptr;
  game::KeyItemData* key = nullptr;
  game::ItemData* gem = nullptr;
  std::vector<std::string> events;
};

}  // namespace itemstest
