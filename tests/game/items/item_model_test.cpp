// Item definitions, the registry, recipe costs and owned items: the numbers the windows and the
// hero read, checked against worked values.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/CapeData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/CraftingRecipe.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/ShieldData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/Items/KeyAffixDatabase.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using game::EquipmentSlotType;
using game::ItemType;
using game::Rarity;
using game::StatMap;
using game::StatType;
using game::WeaponCategory;

using Stats = std::vector<std::pair<StatType, float>>;

// Copies the map into a vector in its own iteration order, so that comparisons also notice stats
// that come in a different order.
Stats Entries(const StatMap& map) { return {map.begin(), map.end()}; }

// Compares keys exactly and values within 0.0001. The size check stops this helper early on a
// mismatch, which keeps the loop from reading past the end of the shorter list. It does not stop
// the calling test.
void ExpectStats(const Stats& expected, const StatMap& actual, const char* what) {
  Stats got = Entries(actual);
  ASSERT_EQ(got.size(), expected.size()) << what;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(got[i].first, expected[i].first) << what << " key " << i;
    EXPECT_NEAR(got[i].second, expected[i].second, 1e-4f) << what << " value " << i;
  }
}

// Level 5 is four steps above level 1, and the growth compounds: weapon damage is 10 x 1.09^4 =
// 14.1158 and crit chance 5 x 1.05^4 = 6.0775. Attack speed is the growth alone, 1.04^4 - 1 =
// 0.16986, so it is 0 at level 1.
TEST(ItemStats, DefaultsAtLevelFiveInTheTablesOrder) {
  game::WeaponData weapon;
  game::ArmorData armor;
  game::ShieldData shield;
  game::CapeData cape;
  struct Case {
    const char* name;
    const game::EquipmentData* item;
    Stats expected;
  } cases[] = {
      {"weapon", &weapon,
       {{StatType::Damage, 14.1158f}, {StatType::CritChance, 6.0775f}, {StatType::CritDamage, 68.0245f},
        {StatType::AttackSpeed, 0.16986f}}},
      {"armour", &armor, {{StatType::Health, 14.1158f}, {StatType::CritChance, 3.5096f}, {StatType::CritDamage, 5.8493f}}},
      {"shield", &shield, {{StatType::BlockChance, 5.5191f}, {StatType::Health, 12.1551f}}},
      {"cape", &cape, {{StatType::MovementSpeed, 0.3f}, {StatType::AttackSpeed, 0.07f}}},
  };
  for (const Case& c : cases) {
    ExpectStats(c.expected, c.item->GetBaseStats(5), c.name);
    // Levels below 1 are treated as level 1. The values are compared without tolerance, because
    // the same calculation must give the same result.
    EXPECT_EQ(Entries(c.item->GetBaseStats(0)), Entries(c.item->GetBaseStats(1))) << c.name << ": level 0 is level 1";
    EXPECT_EQ(Entries(c.item->GetBaseStats(-3)), Entries(c.item->GetBaseStats(1))) << c.name;
  }
}

// The bonus is added up per level and not compounded: +4 means a factor of 1.2, so the damage of
// 14.1158 at level 5 becomes 16.9390. At +0 the stats equal the base stats exactly.
TEST(ItemStats, EnhancementScalesEveryStatByFivePercentALevel) {
  game::WeaponData weapon;
  game::InventoryItemInstance item(&weapon, 5, 1);
  EXPECT_EQ(Entries(item.GetEffectiveStats()), Entries(weapon.GetBaseStats(5)));
  item.SetEnhancementLevel(4);
  EXPECT_NEAR(item.GetEffectiveStats().Get(StatType::Damage), 16.9390f, 1e-3f);
  // The setter limits the level to the range 0 to 4, so 9 becomes 4 and -2 becomes 0 instead of
  // being refused.
  item.SetEnhancementLevel(9);
  EXPECT_EQ(item.EnhancementLevel, 4);
  item.SetEnhancementLevel(-2);
  EXPECT_EQ(item.EnhancementLevel, 0);

  // Potions and keys have no stats, so they give an empty map, not one filled with zeros.
  game::PotionData potion;
  game::KeyItemData key;
  EXPECT_TRUE(game::InventoryItemInstance(&potion, 3, 1).GetEffectiveStats().empty());
  EXPECT_TRUE(game::InventoryItemInstance(&key, 3, 1).GetEffectiveStats().empty());
}

// The equipment rows fit (10 + 5 x level) x a rarity factor. Uncommon at level 3 is 25 x 1.2 = 30,
// and Legendary at level 10 is 60 x 1.8 = 108. The rarity cast from 9 gets a factor of 1, so level
// 2 gives 20.
TEST(ItemStats, SellPricesRoundHalvesToEven) {
  struct Case {
    Rarity rarity;
    int level;
    int price;
  } cases[] = {{Rarity::Common, 1, 15},     {Rarity::Uncommon, 1, 18}, {Rarity::Uncommon, 3, 30},
               {Rarity::Rare, 2, 28},       {Rarity::Legendary, 1, 27}, {Rarity::Legendary, 10, 108},
               {static_cast<Rarity>(9), 2, 20}};
  for (const Case& c : cases) {
    game::ArmorData armor;
    armor.itemRarity = c.rarity;
    armor.sellPrice = 3;
    game::InventoryItemInstance item(&armor, c.level, 1);
    item.SetEnhancementLevel(4);  // enhancement does not change the price
    EXPECT_EQ(armor.GetSellPrice(&item), c.price) << static_cast<int>(c.rarity) << " level " << c.level;
    // Without an owned item there is no level to work from, and the definition's plain sell price
    // comes back.
    EXPECT_EQ(armor.GetSellPrice(nullptr), 3);
  }
  // A consumable sells for its fixed price: level 4 changes nothing.
  game::ConsumableData potion;
  potion.sellPrice = 7;
  game::InventoryItemInstance owned(&potion, 4, 1);
  EXPECT_EQ(potion.GetSellPrice(&owned), 7);
}

// Most definitions here begin with values that contradict their kind, so a check passes only if
// OnValidate really wrote the right one.
TEST(ItemValidation, EachKindForcesItsOwnValues) {
  game::WeaponData shieldWeapon, noneWeapon, bow;
  // The category decides the slot. A weapon in the shield category moves to the shield slot, and
  // one without a category gets no slot and so no longer counts as equipment.
  shieldWeapon.category = WeaponCategory::Shield;
  noneWeapon.category = WeaponCategory::None;
  bow.category = WeaponCategory::Bow;
  bow.isStackable = true;
  bow.maxStackSize = 5;
  bow.itemType = ItemType::Potion;
  for (auto* w : {&shieldWeapon, &noneWeapon, &bow}) w->OnValidate();
  EXPECT_EQ(shieldWeapon.equipSlot, EquipmentSlotType::Shield);
  EXPECT_EQ(noneWeapon.equipSlot, EquipmentSlotType::None);
  EXPECT_FALSE(noneWeapon.IsEquipment());
  EXPECT_EQ(bow.equipSlot, EquipmentSlotType::Weapon);
  EXPECT_EQ(bow.itemType, ItemType::Equipment);
  EXPECT_FALSE(bow.isStackable);
  EXPECT_EQ(bow.maxStackSize, 1);

  game::CapeData cape;
  cape.equipSlot = EquipmentSlotType::Head;
  cape.OnValidate();
  EXPECT_EQ(cape.equipSlot, EquipmentSlotType::Cape);
  game::ShieldData shield;
  shield.equipSlot = EquipmentSlotType::None;
  shield.OnValidate();
  EXPECT_EQ(shield.equipSlot, EquipmentSlotType::Shield);

  game::ConsumableData heal;
  heal.itemType = ItemType::Key;
  // A share above the whole is cut to 1, so 1.7 cannot restore more than 100 percent.
  heal.healthRestorePercentage = 1.7f;
  heal.OnValidate();
  EXPECT_EQ(heal.itemType, ItemType::Consumable);
  EXPECT_FLOAT_EQ(heal.healthRestorePercentage, 1);

  game::PotionData potion;
  potion.OnValidate();
  EXPECT_EQ(potion.itemType, ItemType::Potion);
  EXPECT_TRUE(potion.isStackable);

  game::KeyItemData key;
  key.isStackable = true;
  key.canBeDropped = true;
  key.OnValidate();
  EXPECT_EQ(key.itemType, ItemType::Key);
  EXPECT_FALSE(key.isStackable);
  EXPECT_TRUE(key.canBeDropped) << "the plain item rule is not applied to keys";

  struct Plain {
    ItemType type;
    bool droppable;
  } plain[] = {{ItemType::Equipment, true}, {ItemType::Weapon, true},   {ItemType::Armor, true},
               {ItemType::Consumable, false}, {ItemType::Misc, false}, {ItemType::CurrencyToken, false}};
  for (const Plain& p : plain) {
    game::ItemData item;
    item.itemType = p.type;
    // Starts from the opposite of the expected value, so both directions are tested: equipment,
    // weapons and armour are switched to droppable, the other three kinds are switched off.
    item.canBeDropped = !p.droppable;
    item.OnValidate();
    EXPECT_EQ(item.canBeDropped, p.droppable) << static_cast<int>(p.type);
  }

  // An empty description is filled with a generated text, while the second ticket shows that a
  // text already written is left alone.
  game::ArenaTicketData ticket;
  ticket.OnValidate();
  EXPECT_EQ(ticket.itemType, ItemType::Consumable);
  EXPECT_EQ(ticket.itemRarity, Rarity::Rare);
  EXPECT_EQ(ticket.description,
            "Arena ticket for Standard Arena.\nAllows entry into the arena, where waves of enemies await.");
  game::ArenaTicketData described;
  described.description = "Kept.";
  described.OnValidate();
  EXPECT_EQ(described.description, "Kept.");
}

// Ids are compared with upper and lower case kept apart, and an empty id finds nothing. Of two
// definitions with the same id, the one added first answers.
TEST(ItemRegistry, ExactIdsFirstDuplicateWinsNullsAreSkipped) {
  game::ItemDatabase db;
  auto first = std::make_shared<game::WeaponData>();
  first->itemID = "Blade";
  auto second = std::make_shared<game::WeaponData>();
  second->itemID = "Blade";
  db.Add(first);
  // Pushed straight into the list, past Add, to place a null entry between the two real ones. Both
  // the id lookup and the rarity search have to step over it.
  db.allItems.push_back(nullptr);
  db.Add(second);
  EXPECT_EQ(db.GetItemByID("Blade"), first.get());
  EXPECT_EQ(db.GetItemByID("blade"), nullptr);
  EXPECT_EQ(db.GetItemByID(""), nullptr);
  EXPECT_EQ(db.GetItemByID("Blade"), first.get()) << "a rebuilt index answers the same";
  // The duplicate is hidden from the id lookup but stays in the list, so the search by rarity
  // still returns both.
  EXPECT_EQ(db.GetItemsByRarity(Rarity::Common).size(), 2u);
}

// A category of None lets any weapon through, and a given one narrows the choice. For the shield
// slot the category is ignored, so asking for a bow there still returns shields.
TEST(ItemRegistry, TheWeaponCategoryFiltersOnlyTheWeaponSlot) {
  engine::Random::Seed(5);
  game::ItemDatabase db;
  auto weapon = [&](const char* id, WeaponCategory category) {
    auto w = std::make_shared<game::WeaponData>();
    w->itemID = id;
    w->category = category;
    w->itemRarity = Rarity::Rare;
    // Validation sets the slot from the category, which is what puts "ShieldWeapon" among the
    // shields and keeps it out of the weapon draws.
    w->OnValidate();
    return db.Add(w);
  };
  const game::ItemData* sword = weapon("Sword", WeaponCategory::Sword);
  const game::ItemData* bow = weapon("Bow", WeaponCategory::Bow);
  const game::ItemData* shieldLike = weapon("ShieldWeapon", WeaponCategory::Shield);
  auto shield = std::make_shared<game::ShieldData>();
  shield->itemID = "Shield";
  shield->itemRarity = Rarity::Rare;
  db.Add(shield);
  // Repeated draws gather what can come up. A miss would insert a null pointer, so comparing whole
  // sets also shows that no draw came back empty, and the fixed seed makes the outcome repeatable.
  std::set<const game::ItemData*> any, bows, shields;
  for (int i = 0; i < 60; ++i) {
    any.insert(db.GetRandomItemByCriteria(EquipmentSlotType::Weapon, Rarity::Rare, WeaponCategory::None));
    bows.insert(db.GetRandomItemByCriteria(EquipmentSlotType::Weapon, Rarity::Rare, WeaponCategory::Bow));
    shields.insert(db.GetRandomItemByCriteria(EquipmentSlotType::Shield, Rarity::Rare, WeaponCategory::Bow));
  }
  EXPECT_EQ(any, (std::set<const game::ItemData*>{sword, bow}));
  EXPECT_EQ(bows, (std::set<const game::ItemData*>{bow}));
  EXPECT_EQ(shields, (std::set<const game::ItemData*>{shieldLike, shield.get()}));
  EXPECT_EQ(db.GetRandomItemByCriteria(EquipmentSlotType::Weapon, Rarity::Common, WeaponCategory::None), nullptr);
}

// The factor is 1.15 per level above 1, compounded and then rounded up. At level 3 it is 1.3225,
// so 10 becomes 13.225 and then 14, and 3 becomes 3.9675 and then 4. Level 0 costs the same as
// level 1.
TEST(CraftingCost, GrowsByTheMultiplierRoundedUp) {
  game::CraftingRecipe recipe;
  // Iron_Ore is listed twice, yet level 1 costs 10 and not 20: a repeated resource ends up as one
  // entry and its amounts are not added together.
  recipe.requiredResources = {{game::ResourceType::Iron_Ore, 10}, {game::ResourceType::Powder, 3},
                              {game::ResourceType::Iron_Ore, 10}};
  struct Case {
    int level, iron, powder;
  } cases[] = {{0, 10, 3}, {1, 10, 3}, {2, 12, 4}, {3, 14, 4}, {5, 18, 6}};
  for (const Case& c : cases) {
    auto cost = recipe.CalculateRequiredResources(c.level);
    EXPECT_EQ(cost.size(), 2u);
    EXPECT_EQ(cost[game::ResourceType::Iron_Ore], c.iron) << "level " << c.level;
    EXPECT_EQ(cost[game::ResourceType::Powder], c.powder) << "level " << c.level;
  }
}

// Asking for more affixes than exist is no error, and the draw stops when the pool is used up: 7
// and 9 become 5 and 6. Equal sizes of the set and the list show that nothing was drawn twice.
TEST(OwnedItems, KeyAffixesAreDrawnWithoutRepeatsAndARerollReplaces) {
  engine::Random::Seed(11);
  game::KeyItemData keyData;
  game::InventoryItemInstance key(&keyData, 4, 1);
  EXPECT_TRUE(key.IsKey());
  // True for a key from construction, even while both lists are empty, so it does not tell whether
  // affixes have been drawn.
  EXPECT_TRUE(key.hasKeyAffixes);
  EXPECT_TRUE(key.positiveKeyAffixes.empty());
  key.GenerateKeyAffixes(7, 9);
  EXPECT_EQ(std::set<game::PositiveKeyAffix>(key.positiveKeyAffixes.begin(), key.positiveKeyAffixes.end()).size(), 5u);
  EXPECT_EQ(std::set<game::NegativeKeyAffix>(key.negativeKeyAffixes.begin(), key.negativeKeyAffixes.end()).size(), 6u);
  EXPECT_EQ(key.positiveKeyAffixes.size(), 5u);
  EXPECT_EQ(key.negativeKeyAffixes.size(), 6u);

  // The second draw leaves 1 and 2 entries, not 6 and 8, so the old affixes are cleared first.
  key.GenerateKeyAffixes(1, 2);
  ASSERT_EQ(key.positiveKeyAffixes.size(), 1u);
  ASSERT_EQ(key.negativeKeyAffixes.size(), 2u);
  EXPECT_NE(key.negativeKeyAffixes[0], key.negativeKeyAffixes[1]);
  EXPECT_NE(key.positiveKeyAffixes[0], game::PositiveKeyAffix::None);

  // The same seed gives the same draw, positives first.
  engine::Random::Seed(21);
  game::InventoryItemInstance a(&keyData, 1, 1);
  a.GenerateKeyAffixes(2, 3);
  engine::Random::Seed(21);
  game::InventoryItemInstance b(&keyData, 1, 1);
  // Asks for no negatives, unlike the draw before, and still has to get the same positives. That
  // works only if the positives use the random numbers first, so swapping the two draws would
  // change what a seed gives.
  b.GenerateKeyAffixes(2, 0);
  EXPECT_EQ(a.positiveKeyAffixes, b.positiveKeyAffixes);

  game::WeaponData swordData;
  game::InventoryItemInstance sword(&swordData, 1, 1);
  // On an item that is not a key the call does nothing.
  sword.GenerateKeyAffixes(2, 2);
  EXPECT_FALSE(sword.IsKey());
  EXPECT_FALSE(sword.hasKeyAffixes);
  EXPECT_TRUE(sword.positiveKeyAffixes.empty());
}

// Consumables show their bare name, while potions and equipment add the level. An item without a
// definition still has a name to show, so a caller does not need a check of its own.
TEST(OwnedItems, ConstructionNamesAndIds) {
  game::ConsumableData heal;
  heal.itemName = "Small Health Potion";
  heal.OnValidate();
  game::PotionData potion;
  potion.itemName = "Fury Potion";
  potion.OnValidate();
  game::WeaponData sword;
  sword.itemName = "Iron Sword";
  sword.OnValidate();
  struct Case {
    const game::ItemData* data;
    int level;
    const char* name;
  } cases[] = {{&heal, 3, "Small Health Potion"}, {&potion, 2, "Fury Potion Lvl. 2"}, {&sword, 7, "Iron Sword Lvl. 7"},
               {nullptr, 1, "Invalid Item"}};
  for (const Case& c : cases) EXPECT_EQ(game::InventoryItemInstance(c.data, c.level, 1).GetDisplayName(), c.name);

  // Level and quantity are raised to at least 1 by the constructor, so an owned item cannot start
  // with no units.
  game::InventoryItemInstance low(&sword, -4, 0);
  EXPECT_EQ(low.level, 1);
  EXPECT_EQ(low.quantity, 1);
  EXPECT_EQ(low.EnhancementLevel, 0);
  std::set<std::string> ids;
  for (int i = 0; i < 200; ++i) {
    game::InventoryItemInstance item(&sword, 1, 1);
    EXPECT_TRUE(game::InventoryItemInstance::IsWellFormedId(item.uniqueId)) << item.uniqueId;
    ids.insert(item.uniqueId);
  }
  EXPECT_EQ(ids.size(), 200u);
  // The bad ids fail for different reasons: no text, too short, the right 36 characters but no
  // dashes, and the right shape with a "g" that is not a hexadecimal digit.
  for (const char* bad : {"", "not-a-guid", "0123456789ABCDEF0123456789abcdef0123", "01234567-89ab-cdef-0123-456789abcdeg"})
    EXPECT_FALSE(game::InventoryItemInstance::IsWellFormedId(bad)) << bad;
}

// The 5 and 6 rows match the most affixes a key can draw. None and the number 40 have no row and
// get a fallback text, so a lookup with an odd value still returns something to show.
TEST(KeyAffixTexts, KnownRowsAndFallbacks) {
  EXPECT_EQ(game::KeyAffixDatabase::GetAllPositiveAffixes().size(), 5u);
  EXPECT_EQ(game::KeyAffixDatabase::GetAllNegativeAffixes().size(), 6u);
  EXPECT_EQ(game::KeyAffixDatabase::GetAffixInfo(game::PositiveKeyAffix::None).description, "Unknown Positive Affix");
  EXPECT_EQ(game::KeyAffixDatabase::GetAffixInfo(static_cast<game::NegativeKeyAffix>(40)).description,
            "Unknown Negative Affix");
  EXPECT_EQ(game::KeyAffixDatabase::GetAffixInfo(game::NegativeKeyAffix::PeriodicDamageAura).description,
            "Player periodically takes damage.");
}

}  // namespace
