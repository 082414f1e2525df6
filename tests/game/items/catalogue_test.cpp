// The authored catalogue: every piece the game and the crafting windows ask for exists, loads
// without a complaint and has its picture; the first launch gives the kit through the loader.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.hpp"
#include "game/content/PersistentManagers.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "tests/game/core/SaveFixture.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/CapeData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/ShieldData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"

namespace {

using game::EquipmentSlotType;
using game::Rarity;
using game::WeaponCategory;

class CatalogueTest : public SaveFixture {};

TEST_F(CatalogueTest, LoadsWithoutAComplaintAndEveryPieceHasItsPicture) {
  // The capture starts before the load, so complaints from the load itself are counted.
  engine::LogCapture log;
  std::unique_ptr<game::ItemDatabase> db = game::ItemDatabase::LoadFolder("Items");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  std::set<std::string> ids;
  for (const game::ItemData* item : db->allItems) {
    ASSERT_NE(item, nullptr);
    // insert reports false in second when the id is already in the set, so the check names the
    // later of two items that share an id.
    EXPECT_TRUE(ids.insert(item->itemID).second) << "duplicate id " << item->itemID;
    EXPECT_NE(item->itemIcon, nullptr) << item->itemID;
    EXPECT_FALSE(item->itemName.empty()) << item->itemID;
    if (item->itemType == game::ItemType::Key) {
      EXPECT_FALSE(item->canBeDropped) << item->itemID;
    }
  }
}

// Makes 32 lookups: for each of four rarities, five slots that are asked for without a weapon kind
// and three weapon kinds. A gap here would leave a random pick of that combination with nothing to
// return.
TEST_F(CatalogueTest, EverySlotAndWeaponKindComesInEveryRarity) {
  const game::ItemDatabase* db = game::ItemDatabase::Default();
  for (Rarity rarity : {Rarity::Common, Rarity::Uncommon, Rarity::Rare, Rarity::Legendary}) {
    for (EquipmentSlotType slot : {EquipmentSlotType::Shield, EquipmentSlotType::Head, EquipmentSlotType::Chest,
                                   EquipmentSlotType::Cape, EquipmentSlotType::Back})
      EXPECT_NE(db->GetRandomItemByCriteria(slot, rarity, WeaponCategory::None), nullptr)
          << static_cast<int>(slot) << " " << static_cast<int>(rarity);
    for (WeaponCategory category : {WeaponCategory::Sword, WeaponCategory::Bow, WeaponCategory::Staff})
      EXPECT_NE(db->GetRandomItemByCriteria(EquipmentSlotType::Weapon, rarity, category), nullptr)
          << static_cast<int>(category) << " " << static_cast<int>(rarity);
  }
}

TEST_F(CatalogueTest, PotionsKeysTicketAndToken) {
  const game::ItemDatabase* db = game::ItemDatabase::Default();
  for (const char* id : {"HealthPotion_Small", "HealthPotion_Medium", "HealthPotion_Large"}) {
    auto* heal = dynamic_cast<const game::ConsumableData*>(db->GetItemByID(id));
    ASSERT_NE(heal, nullptr) << id;
    // The second cast has to fail: healing potions are plain consumables, so they stay out of the
    // twelve potions gathered below.
    EXPECT_EQ(dynamic_cast<const game::PotionData*>(heal), nullptr) << id << " heals at once";
    EXPECT_EQ(heal->itemType, game::ItemType::Consumable);
    EXPECT_TRUE(heal->isStackable);
  }
  // The brewing window's order: by kind, then by size.
  std::vector<const game::PotionData*> potions;
  // Gathers in the order of allItems, because that order itself is under test; sorting here would
  // hide a misplaced potion.
  for (const game::ItemData* item : db->allItems)
    if (auto* p = dynamic_cast<const game::PotionData*>(item)) potions.push_back(p);
  ASSERT_EQ(potions.size(), 12u);
  for (size_t i = 0; i < potions.size(); ++i) {
    // Twelve potions make four kinds of three sizes. Index 7 must be kind 2 (7 / 3) and size 1 (7
    // % 3), which ties the registry's order to the numeric values of both enums.
    EXPECT_EQ(static_cast<size_t>(potions[i]->potionType), i / 3) << potions[i]->itemID;
    EXPECT_EQ(static_cast<size_t>(potions[i]->potionSize), i % 3) << potions[i]->itemID;
    EXPECT_FALSE(potions[i]->effects.empty());
    // rfind with position 0 looks only at the start of the id, so it returns 0 exactly when the id
    // begins with the prefix.
    EXPECT_NE(potions[i]->itemID.rfind("HealthPotion_", 0), 0u) << "apart from the healing potions";
  }
  for (const char* id : {"RiftKey_Tier1", "RiftKey_Tier2", "RiftKey_Tier3", "RiftKey_Tier4", "RiftKey_Tier5", "basic_key"})
    EXPECT_NE(dynamic_cast<const game::KeyItemData*>(db->GetItemByID(id)), nullptr) << id;
  EXPECT_NE(dynamic_cast<const game::ArenaTicketData*>(db->GetItemByID("ArenaTicket_Standard")), nullptr);
  bool token = false;
  // One fitting item is enough, but a single item has to meet all three conditions: token type, a
  // real currency and an amount above zero.
  for (const game::ItemData* item : db->allItems)
    token |= item->itemType == game::ItemType::CurrencyToken && item->currencyToGrant != game::Vault::CurrencyType::None &&
             item->amountToGrant > 0;
  EXPECT_TRUE(token);
}

TEST_F(CatalogueTest, ThirteenResourcesWithNamesTextsAndPictures) {
  engine::LogCapture log;
  std::unique_ptr<game::ResourceDatabase> db = game::ResourceDatabase::Load("ResourceDatabase");
  ASSERT_NE(db, nullptr);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  ASSERT_EQ(db->resources.size(), 13u);
  for (int i = 0; i < 13; ++i) {
    const game::ResourceData* r = db->resources[static_cast<size_t>(i)];
    // The row number has to equal the enum value. Together with the count of 13 this rules out
    // duplicates and gaps, so a new resource must be added to the enum and the list at the same
    // place.
    EXPECT_EQ(static_cast<int>(r->resourceType), i);
    EXPECT_FALSE(r->resourceName.empty());
    EXPECT_FALSE(r->description.empty());
    EXPECT_NE(r->icon, nullptr) << r->resourceName;
  }
  EXPECT_FALSE(db->defaultResourcePickupPrefab.empty());
}

// The first launch, as the start-up loader runs it: the kit is worn and ten potions are owned;
// a later launch gives nothing more.
TEST_F(CatalogueTest, TheFirstLaunchGivesTheKitOnce) {
  // Plays one launch. The inventory object stays inactive until its database and starter kit are
  // set, so activation finds both. The steps then give the loader time to finish, which the caller
  // checks through isVoziDAZInitialized.
  auto boot = [this] {
    engine::GameObject* go = world->CreateObject("Loader");
    go->AddComponent<game::Vault>();
    // Cloud saving is switched off before the first step, so the launch works from the local
    // record alone.
    go->AddComponent<game::VoziDAZLoader>()->enableCloudSave = false;
    engine::GameObject* inv = world->CreateObject("Inventory");
    inv->SetActive(false);
    auto* inventory = inv->AddComponent<game::InventoryManager>();
    inventory->itemDatabase = game::ItemDatabase::Default();
    game::PersistentManagers::AuthorStarterKit(*inventory);
    inv->SetActive(true);
    Step(3);
    return inventory;
  };
  game::InventoryManager* inventory = boot();
  ASSERT_TRUE(game::VoziDAZLoader::isVoziDAZInitialized);
  ASSERT_NE(inventory->startHelmet, nullptr);
  // Captures the inventory variable by reference, so after the second boot assigns it anew the
  // same helper reads the new inventory. An empty slot gives a dash instead of a null access.
  auto worn = [&](EquipmentSlotType slot) {
    game::InventoryItemInstance* item = inventory->GetItemInSlot(slot);
    return item ? item->itemTypeData->itemID : std::string("-");
  };
  EXPECT_EQ(worn(EquipmentSlotType::Head), "MilitiamanHelmet");
  EXPECT_EQ(worn(EquipmentSlotType::Chest), "LeatherArmor");
  EXPECT_EQ(worn(EquipmentSlotType::Weapon), "IronSword");
  EXPECT_EQ(worn(EquipmentSlotType::Shield), "WoodenBuckler");
  EXPECT_EQ(worn(EquipmentSlotType::Cape), "RedCape");
  // The five worn pieces are not in this list; the ten potions are one stack and so one entry.
  ASSERT_EQ(inventory->inventoryItems.size(), 1u);
  EXPECT_EQ(inventory->inventoryItems[0]->itemTypeData->itemID, "HealthPotion_Small");
  EXPECT_EQ(inventory->inventoryItems[0]->quantity, 10);
  // The training look's numbers: 60 health over the hero's own and the buckler's 15 block.
  float health = 0, block = 0;
  // Sums over every worn piece, so moving health from one piece of the kit to another passes,
  // while a changed total fails.
  for (const auto& [slot, item] : inventory->equippedItems) {
    health += item->GetEffectiveStats().Get(game::StatType::Health);
    block += item->GetEffectiveStats().Get(game::StatType::BlockChance);
  }
  EXPECT_FLOAT_EQ(health, 60);
  EXPECT_FLOAT_EQ(block, 15);
  game::Vault::PlusGold(1);  // the first accepted save writes the record

  Relaunch();
  inventory = boot();
  EXPECT_EQ(worn(EquipmentSlotType::Weapon), "IronSword");
  // Potions given a second time would show up as another entry or as a quantity above 10.
  ASSERT_EQ(inventory->inventoryItems.size(), 1u);
  EXPECT_EQ(inventory->inventoryItems[0]->quantity, 10);
}

}  // namespace
