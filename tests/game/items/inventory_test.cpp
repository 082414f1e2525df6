// The inventory's rules: stacking, the equipment event orders and the shield rule, using and
// dropping, and the save record going out and coming back.
#include <gtest/gtest.h>

#include "engine/core/Templates.hpp"
#include "game/items/Items/DroppedItemController.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace itemstest {
namespace {

using Strings = std::vector<std::string>;

// Three gems and two more of the same level become one entry of 5, and the second call returns the
// first entry's pointer. A different level starts a new entry, and swords stay separate with ids
// of their own. A null definition or a count below 1 adds nothing and returns null, which leaves
// four entries.
TEST_F(ItemsTest, StacksOnlyOntoAnUnequippedEntryOfTheSameDefinitionAndLevel) {
  InventoryItemInstance* first = Give(gem, 1, 3);
  EXPECT_EQ(Give(gem, 1, 2), first);
  EXPECT_EQ(Listed(), (Strings{"Gemx5"}));
  Give(gem, 2, 2);
  EXPECT_EQ(Listed(), (Strings{"Gemx5", "Gemx2"}));
  InventoryItemInstance* a = Give(sword);
  InventoryItemInstance* b = Give(sword);
  EXPECT_NE(a, b);
  EXPECT_NE(a->uniqueId, b->uniqueId);
  EXPECT_EQ(inventory->AddItem(nullptr, 1, 1), nullptr);
  EXPECT_EQ(inventory->AddItem(gem, 1, 0), nullptr);
  EXPECT_EQ(inventory->AddItem(gem, 1, -4), nullptr);
  EXPECT_EQ(Listed().size(), 4u);
}

// Each case starts with a sword and a shield worn, performs one request and compares the events
// raised with what is worn afterwards. When the sword leaves without another sword taking its
// place, the shield comes off first, so listeners do not see a shield without a weapon in between.
TEST_F(ItemsTest, EquipmentRequestsRaiseTheirEventsInOrder) {
  struct Case {
    const char* name;
    // Runs after the starting outfit is on, so a case can ask for the item currently in a slot or
    // give a new one at that moment.
    std::function<void()> act;
    Strings events;
    Strings worn;  // weapon, shield
  } cases[] = {
      {"a bow over sword and shield",
       [this] { inventory->RequestEquipToggle(Give(bow)); },
       {"Shield:-", "Weapon:-", "Weapon:Bow"},
       {"Bow", ""}},
      {"the sword toggled off takes the shield along",
       [this] { inventory->RequestEquipToggle(inventory->GetItemInSlot(EquipmentSlotType::Weapon)); },
       {"Shield:-", "Weapon:-"},
       {"", ""}},
      {"the weapon slot unequipped",
       [this] { inventory->RequestUnequip(EquipmentSlotType::Weapon); },
       {"Shield:-", "Weapon:-"},
       {"", ""}},
      {"the shield alone",
       [this] { inventory->RequestUnequip(EquipmentSlotType::Shield); },
       {"Shield:-"},
       {"Sword", ""}},
      {"another sword keeps the shield",
       [this] { inventory->RequestEquipToggle(Give(sword)); },
       {"Weapon:-", "Weapon:Sword"},
       {"Sword", "Shield"}},
      {"an empty slot",
       [this] { inventory->RequestUnequip(EquipmentSlotType::Head); },
       {},
       {"Sword", "Shield"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // In the first round there may be no inventory yet, and Wear sets it up. Later rounds empty
    // the existing one so that no item carries over from the case before.
    if (inventory) inventory->InitializeEmptyInventory();
    Wear(sword);
    Wear(shield);
    // Putting on the starting outfit raises events too. They are cleared here so that just those
    // of the request are compared.
    events.clear();
    c.act();
    EXPECT_EQ(events, c.events);
    // Maps an empty slot to an empty string, which lets the table write "nothing worn" as "".
    auto worn = [&](EquipmentSlotType slot) {
      InventoryItemInstance* item = inventory->GetItemInSlot(slot);
      return item ? item->itemTypeData->itemID : std::string();
    };
    EXPECT_EQ(worn(EquipmentSlotType::Weapon), c.worn[0]);
    EXPECT_EQ(worn(EquipmentSlotType::Shield), c.worn[1]);
    // Whatever came off is back in the list; nothing is in two places.
    for (const auto& item : inventory->inventoryItems) EXPECT_FALSE(inventory->IsEquipped(item.get()));
  }
}

// A refused shield must leave no trace except the log line: no event is raised and the slot stays
// empty. The second half replaces one helmet by another and looks at where the old one goes.
TEST_F(ItemsTest, AShieldNeedsASwordAndASwapPutsTheOldItemLast) {
  engine::LogCapture log;
  Wear(bow);
  events.clear();
  InventoryItemInstance* s = Give(shield);
  inventory->RequestEquipToggle(s);
  EXPECT_TRUE(log.Contains("A sword must be equipped to use a shield!"));
  EXPECT_TRUE(events.empty());
  EXPECT_EQ(inventory->GetItemInSlot(EquipmentSlotType::Shield), nullptr);

  Wear(helmet);
  // The gem separates the two possible places. The list holds the shield and the gem before the
  // swap, so finding the first helmet at the back shows that it was appended.
  Give(gem);
  events.clear();
  Wear(helmet2);
  EXPECT_EQ(events, (Strings{"Head:-", "Head:Helmet2"}));
  EXPECT_EQ(Listed().back(), "Helmetx1");
  EXPECT_TRUE(inventory->IsWeaponEquippedInCategory(WeaponCategory::Bow));
  EXPECT_FALSE(inventory->IsWeaponSwordEquipped());
}

// Compares the hero's values with the definitions' own calculations at level 1, so the test does
// not depend on particular numbers. Taking off the weapon also removes the shield, which is why
// the block chance falls to 0.
TEST_F(ItemsTest, TheHeroWearsWhatIsEquipped) {
  MakeHero();
  Wear(sword);
  Wear(shield);
  EXPECT_FLOAT_EQ(hero->currentWeaponDamage, sword->CalculateDamage(1));
  EXPECT_FLOAT_EQ(hero->currentBlockChance, shield->CalculateBlockChance(1));
  inventory->RequestUnequip(EquipmentSlotType::Weapon);
  EXPECT_FLOAT_EQ(hero->currentBlockChance, 0);
}

// One potion restores 30 here, from 50 to 80. The entry goes from two units to one, and using the
// last unit removes it. Potions points into the inventory, so it must not be used after that
// second call.
TEST_F(ItemsTest, UsingTakesOneUnitAndTheLastUnitTakesTheEntry) {
  MakeHero();
  hero->hp = 50;
  InventoryItemInstance* potions = Give(heal, 1, 2);
  int changes = 0;
  // Registered after the potions were given, so the count covers the two uses and not the adding:
  // one notification per use.
  inventory->OnInventoryChanged.Add([&] { ++changes; });
  EXPECT_TRUE(inventory->UseConsumableItem(potions));
  EXPECT_FLOAT_EQ(hero->hp, 80);
  EXPECT_EQ(Listed(), (Strings{"HealthPotion_Smallx1"}));
  EXPECT_TRUE(inventory->UseConsumableItem(potions));
  EXPECT_TRUE(inventory->inventoryItems.empty());
  EXPECT_EQ(changes, 2);

  // A use that fails gives back false and costs nothing, so the entry keeps its unit. A sword is
  // refused as well, since it is not a consumable.
  InventoryItemInstance* dudItem = Give(dud);
  EXPECT_FALSE(inventory->UseConsumableItem(dudItem));
  EXPECT_EQ(Listed(), (Strings{"Dudx1"}));
  EXPECT_FALSE(inventory->UseConsumableItem(Give(sword)));
}

TEST_F(ItemsTest, UsingWithoutAHeroSaysSoAndKeepsTheUnit) {
  engine::LogCapture log;
  // This test makes no hero, and the log line confirms that none was found. The unit must survive,
  // because there was nobody to take the effect.
  InventoryItemInstance* potion = Inventory(false)->AddItem(heal, 1, 1);
  EXPECT_FALSE(inventory->UseConsumableItem(potion));
  EXPECT_TRUE(log.Contains("Cannot use item: player character not found!"));
  EXPECT_EQ(Listed(), (Strings{"HealthPotion_Smallx1"}));
}

// Follows one item through a refused drop and then a successful one. The item leaves the list only
// when a pickup can be made, so a missing template cannot cost the player anything.
TEST_F(ItemsTest, ADropNeedsATemplateAndAHeroElseTheItemIsKept) {
  engine::LogCapture log;
  InventoryItemInstance* blade = Give(sword, 4);
  blade->SetEnhancementLevel(3);
  EXPECT_FALSE(inventory->RequestDropItem(blade)) << "no drop template";
  EXPECT_EQ(Listed(), (Strings{"Swordx1"}));
  EXPECT_TRUE(log.Contains("no drop template"));

  // The template has to be registered under the path that the inventory is then given, and the
  // hero has to be known, before the same request can succeed.
  game::DroppedItemController::RegisterTemplate();
  inventory->droppedItemPrefab = game::DroppedItemController::TemplatePath;
  inventory->RegisterPlayerControls(hero);
  EXPECT_TRUE(inventory->RequestDropItem(blade));
  EXPECT_TRUE(inventory->inventoryItems.empty());
  EXPECT_TRUE(game::VoziDAZ::data.inventoryData && game::VoziDAZ::data.inventoryData->inventoryItems.empty())
      << "the drop is saved at once";
  // The pickup refers to the same definition object and carries the level, 4. The blade pointer is
  // not used again, as the inventory no longer holds that entry.
  auto* dropped = world->FindFirst<game::DroppedItemController>();
  ASSERT_NE(dropped, nullptr);
  EXPECT_EQ(dropped->_itemData, sword);
  EXPECT_EQ(dropped->_level, 4);
  // Measured in the plane, ignoring height. The tolerance leaves room for a landing spot between
  // 0.79 and 1.21 from the hero.
  float d = (dropped->transform().position() - hero->transform().position()).xy().Length();
  EXPECT_NEAR(d, 1, 0.21f);

  // A stack leaves whole and lies as one pickup that gives every unit back.
  InventoryItemInstance* potions = inventory->AddItem(heal, 1, 3);
  ASSERT_TRUE(inventory->RequestDropItem(potions));
  auto lying = world->FindAll<game::DroppedItemController>();
  ASSERT_EQ(lying.size(), 2u);
  EXPECT_EQ(lying[1]->_itemData, heal);
  EXPECT_EQ(lying[1]->_quantity, 3);
}

// Compares the whole text, so a renamed member, a changed order or a missing field fails at once.
// Existing saves depend on these names. Equipped records carry a slot number and no unique id.
TEST_F(ItemsTest, TheSaveRecordKeepsItsMemberNamesAndOrder) {
  MakeHero();
  InventoryItemInstance* gems = Give(gem, 2, 7);
  // New items get generated ids, so fixed ones are set to make the text predictable.
  gems->uniqueId = "00000000-0000-4000-8000-000000000001";
  gems->SetEnhancementLevel(1);
  InventoryItemInstance* k = Give(key, 5);
  k->uniqueId = "00000000-0000-4000-8000-000000000002";
  k->positiveKeyAffixes = {game::PositiveKeyAffix::ExtraGoldDrop};
  // Affixes are saved as numbers in their list order, not sorted: this pair is written as [5,2].
  k->negativeKeyAffixes = {game::NegativeKeyAffix::PoisonPoolsOnHit, game::NegativeKeyAffix::IncreasedEnemyHealth};
  Wear(sword)->SetEnhancementLevel(2);
  Wear(helmet);
  EXPECT_EQ(inventory->GetSaveData().ToJson().dump(),
            R"({"inventoryItems":[)"
            R"({"itemID":"Gem","quantity":7,"level":2,"enhancementLevel":1,"uniqueId":"00000000-0000-4000-8000-000000000001","positiveAffixes":[],"negativeAffixes":[]},)"
            R"({"itemID":"RiftKey_Tier1","quantity":1,"level":5,"enhancementLevel":0,"uniqueId":"00000000-0000-4000-8000-000000000002","positiveAffixes":[4],"negativeAffixes":[5,2]}],)"
            R"("equippedItems":[{"slot":1,"itemID":"Sword","level":1,"enhancementLevel":2},)"
            R"({"slot":3,"itemID":"Helmet","level":1,"enhancementLevel":0}]})");
}

// Feeds one record with many kinds of damage and checks that loading it mends values, drops what
// has no use and sets unknown entries aside. The same record is then written out and loaded a
// second time, because kept entries must neither be lost nor pile up.
TEST_F(ItemsTest, LoadingRepairsWhatItCanAndKeepsWhatItDoesNotKnow) {
  const std::string id1 = "11111111-1111-4111-8111-111111111111";
  const std::string id2 = "22222222-2222-4222-8222-222222222222";
  game::PlayerInventorySaveData saved;
  // The fields are id, quantity, level, enhancement level, unique id, positive and negative
  // affixes. The first entry shares id1 with the later sword, which still keeps it, so an unknown
  // entry does not claim an id. Likewise the dropped sword leaves id2 free for the key.
  saved.inventoryItems = {
      {"Mystery", 3, 4, 2, id1, {}, {}},                  // unknown: kept aside
      {"Sword", 0, 1, 0, id2, {}, {}},                    // no units: dropped
      {"Sword", 1, 2000, 7, id1, {}, {}},                 // enhancement 7 -> 4, level -> 999
      {"Bow", 1, 1, 0, id1, {}, {}},                      // the same id again: a new one
      {"Bow", 1, 1, 0, "not-an-id", {}, {}},              // malformed id: a new one
      {"RiftKey_Tier1", 1, 3, 0, id2, {3, 9, 0}, {6, -1}},  // unknown affix numbers dropped
      {"Gem", 2, 1, 0, "", {}, {}},
      {"Gem", 3, 1, 1, "33333333-3333-4333-8333-333333333333", {}, {}},  // merges, the later id wins
  };
  // The sword's enhancement 9 is cut to 4. The bow does not fit slot 3 and is not worn, and the
  // unknown item is set aside for writing back.
  saved.equippedItems = {{1, "Sword", 3, 9}, {3, "Bow", 1, 0}, {2, "Lost", 1, 0}};
  engine::LogCapture log;
  Inventory()->LoadFromSaveData(&saved);
  EXPECT_TRUE(events.empty()) << "loading raises no events";
  // Eight entries come down to five: one unknown and one without units are left out, and the gems
  // of 2 and 3 join into 5.
  EXPECT_EQ(Listed(), (Strings{"Swordx1", "Bowx1", "Bowx1", "RiftKey_Tier1x1", "Gemx5"}));
  const auto& items = inventory->inventoryItems;
  EXPECT_EQ(items[0]->uniqueId, id1);
  EXPECT_EQ(items[0]->EnhancementLevel, 4);
  EXPECT_EQ(items[0]->level, 999);
  EXPECT_NE(items[1]->uniqueId, id1);
  EXPECT_TRUE(InventoryItemInstance::IsWellFormedId(items[2]->uniqueId));
  EXPECT_EQ(items[3]->uniqueId, id2);
  // Of 3, 9 and 0 only 3 remains: 9 is not a known affix and 0 stands for none. On the negative
  // side 6 stays and -1 goes.
  EXPECT_EQ(items[3]->positiveKeyAffixes, (std::vector<game::PositiveKeyAffix>{game::PositiveKeyAffix::ReducedEnemyHealth}));
  EXPECT_EQ(items[3]->negativeKeyAffixes, (std::vector<game::NegativeKeyAffix>{game::NegativeKeyAffix::PeriodicDamageAura}));
  EXPECT_EQ(items[4]->uniqueId, "33333333-3333-4333-8333-333333333333");
  EXPECT_EQ(items[4]->EnhancementLevel, 1);
  InventoryItemInstance* worn = inventory->GetItemInSlot(EquipmentSlotType::Weapon);
  ASSERT_NE(worn, nullptr);
  EXPECT_EQ(worn->level, 3);
  EXPECT_EQ(worn->EnhancementLevel, 4);
  EXPECT_EQ(inventory->GetItemInSlot(EquipmentSlotType::Head), nullptr) << "a bow is not worn on the head";
  EXPECT_TRUE(log.Contains("Mystery"));
  EXPECT_TRUE(log.Contains("slot 3"));

  // Written back: the unknown entries exactly as they came, after the known ones.
  game::PlayerInventorySaveData out = inventory->GetSaveData();
  // Five known entries plus the one set aside make six. For the equipment it is the sword and the
  // unknown item, so the bow that did not fit is not among them.
  ASSERT_EQ(out.inventoryItems.size(), 6u);
  EXPECT_EQ(out.inventoryItems.back(), saved.inventoryItems[0]);
  ASSERT_EQ(out.equippedItems.size(), 2u);
  EXPECT_EQ(out.equippedItems.back(), saved.equippedItems[2]);

  // A second load of the same record gives the same contents, equipped items with new ids.
  std::string wornId = worn->uniqueId;
  inventory->LoadFromSaveData(&saved);
  EXPECT_EQ(Listed(), (Strings{"Swordx1", "Bowx1", "Bowx1", "RiftKey_Tier1x1", "Gemx5"}));
  EXPECT_NE(inventory->GetItemInSlot(EquipmentSlotType::Weapon)->uniqueId, wornId);
  EXPECT_EQ(inventory->GetSaveData().inventoryItems.size(), 6u) << "kept entries are not doubled";
}

// The affixes are drawn at random, but they are compared with what was read before loading, so no
// seed is needed. The equality of the two records also holds for the worn sword, whose new id
// after loading is not part of the record.
TEST_F(ItemsTest, ASavedAndReloadedInventoryComesBackTheSame) {
  InventoryItemInstance* k = Give(key, 6);
  k->GenerateKeyAffixes(2, 2);
  Give(gem, 1, 4)->SetEnhancementLevel(2);
  Wear(sword)->SetEnhancementLevel(3);
  game::PlayerInventorySaveData record = inventory->GetSaveData();
  // The id and the affixes are copied before loading, since k points to an item that the load
  // replaces.
  std::string keyId = k->uniqueId;
  auto positive = k->positiveKeyAffixes;
  inventory->LoadFromSaveData(&record);
  EXPECT_EQ(inventory->GetSaveData(), record);
  EXPECT_EQ(inventory->inventoryItems[0]->uniqueId, keyId);
  EXPECT_EQ(inventory->inventoryItems[0]->positiveKeyAffixes, positive);
}

}  // namespace
}  // namespace itemstest
