// The Forge's crafting window over the authored recipes and the test's registry: the gold table,
// the resource costs, the level range and where crafted levels fall, a craft that finds no
// definition, the gold gate, the shield's weapon gold, the choice rules and the save after a craft.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GPSLoader/DataState.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/CraftingUIController.hpp"
#include "game/items/UI/CraftingWindow.hpp"
#include "game/items/UI/RequiredResourceUI.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace {

using game::CraftingUIController;
using game::EquipmentSlotType;
using game::Rarity;
using game::ResourceType;
using game::WeaponCategory;

class CraftingTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Inventory();
    engine::GameObject* r = world->CreateObject("ResourceManager");
    resources = r->AddComponent<game::ResourceManager>();
    resources->LoadResources();
    ui = game::CraftingWindow::Build(*world);
    Step();
    ASSERT_EQ(ui->allRecipes.size(), 16u);
    SetGold(0);
    // The level is static and tests here change it, so each test starts again from level 1.
    game::CharacterControls::currentLevel = 1;
  }
  // Sets the live amount and the stored value together, so a save made afterwards agrees with the
  // game. It does not refresh the window; a test that changes gold after choosing a recipe calls
  // UpdateCraftButton itself.
  void SetGold(int gold) {
    game::Vault::gold = gold;
    game::VoziDAZ::SetInt("gold", gold);
  }
  // Adds to what is already owned, and relies on the resource enum running without gaps from 0 to
  // ResourceTypeCount - 1.
  void GiveAll(int amount) {
    for (int i = 0; i < game::ResourceTypeCount; ++i) resources->AddResource(static_cast<ResourceType>(i), amount);
  }
  std::string Text(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }

  game::ResourceManager* resources = nullptr;
  CraftingUIController* ui = nullptr;
};

TEST_F(CraftingTest, OpensOnCraftWithNothingChosen) {
  ui->OpenCraftingWindow();
  EXPECT_TRUE(ui->categorySelectionPanel->activeSelf());
  EXPECT_FALSE(ui->weaponCraftingPanel->activeSelf());
  EXPECT_FALSE(ui->selectedType.has_value());
  EXPECT_EQ(ui->currentView, CraftingUIController::ActiveView::Craft);
  EXPECT_TRUE(ui->closeCraftingWindowButton->interactable) << "no registry: the gated buttons work";
}

TEST_F(CraftingTest, GoldForArmourAndWeaponsByLevelAndRarity) {
  ui->SelectCategory(false);
  ui->SelectType(EquipmentSlotType::Chest);
  ui->SelectRarity(Rarity::Common);
  ASSERT_NE(ui->currentRecipe, nullptr);
  // Rows are levels 1, 5 and 10, columns the four rarities. At level 1 the columns are 1, 1.25,
  // 1.5 and 2 times the common price, rounded up: 62.5 becomes 63. Weapons start half as high
  // again, at 75 against 50.
  const int armor[3][4] = {{50, 63, 75, 100}, {70, 88, 105, 140}, {96, 119, 143, 191}};
  const int weapon[3][4] = {{75, 94, 113, 150}, {105, 132, 158, 210}, {143, 179, 214, 285}};
  const int levels[3] = {1, 5, 10};
  for (int panel = 0; panel < 2; ++panel) {
    // The price call takes only rarity and level, so this flag alone decides which of the two
    // tables applies.
    ui->isWeaponPanelActive = panel == 1;
    for (int l = 0; l < 3; ++l)
      for (int r = 0; r < 4; ++r)
        EXPECT_EQ(ui->CalculateGoldCostForCraft(static_cast<Rarity>(r), levels[l]), (panel ? weapon : armor)[l][r])
            << (panel ? "weapon" : "armour") << " level " << levels[l] << " rarity " << r;
  }
}

TEST_F(CraftingTest, ResultLinesResourceRowsAndLevelRanges) {
  game::CharacterControls::currentLevel = 5;
  ui->SelectCategory(true);
  ui->SelectWeaponType(WeaponCategory::Bow);
  ui->SelectRarity(Rarity::Rare);
  // The doubled backslash makes the expected text hold a backslash and an n, not a line break. At
  // level 5 the range runs from 5 - 2 to 5 + 1.
  EXPECT_EQ(Text(ui->weaponResultInfoText), "TYPE: Weapon (Bow)\\nRARITY: Rare\\nLEVEL: 3-6");
  EXPECT_TRUE(ui->weaponCategoryHighlights[WeaponCategory::Bow]->activeSelf());

  game::CharacterControls::currentLevel = 3;
  ui->SelectRarity(Rarity::Common);  // Iron_Ore 1 and Steel_Bar 1 at level 1, x 1.15^2 at level 3
  resources->AddResource(ResourceType::Steel_Bar, 2);
  ASSERT_EQ(ui->spawnedResourceUIItems.size(), 2u);
  auto* iron = ui->spawnedResourceUIItems[0]->GetComponent<game::RequiredResourceUI>();
  auto* steel = ui->spawnedResourceUIItems[1]->GetComponent<game::RequiredResourceUI>();
  ui->UpdateResourceDisplay();
  // The rows are fetched again after the refresh, so the checks do not rest on pointers taken
  // before it.
  iron = ui->spawnedResourceUIItems[0]->GetComponent<game::RequiredResourceUI>();
  steel = ui->spawnedResourceUIItems[1]->GetComponent<game::RequiredResourceUI>();
  // The needed amount stands first, the owned one second. 1 x 1.15^2 is 1.3225 and shows as 2, so
  // a cost is rounded up. A shortage is red, a covered cost white.
  EXPECT_EQ(iron->amountText->text, "2 / 0");
  EXPECT_EQ(iron->amountText->color, engine::Color(1, 0, 0, 1));
  EXPECT_EQ(steel->amountText->text, "2 / 2");
  EXPECT_EQ(steel->amountText->color, engine::Color(1, 1, 1, 1));

  // The range goes from two below the hero's level to one above, but never under 1: level 2 would
  // start at 0 and gives 1 to 3.
  const std::pair<int, std::pair<int, int>> ranges[] = {{1, {1, 2}}, {2, {1, 3}}, {10, {8, 11}}};
  for (auto [level, range] : ranges) EXPECT_EQ(CraftingUIController::LevelRange(level), range) << level;

  // Every crafted level falls inside the range shown.
  game::CharacterControls::currentLevel = 10;
  // The fixed seed repeats the same draws in every run. That matters because the final check wants
  // all four levels to turn up, not merely that none falls outside.
  engine::Random::Seed(11);
  // Enough for all sixty crafts: at the table's 143 gold for a common weapon at level 10 they come
  // to 8,580.
  SetGold(1'000'000);
  GiveAll(100000);
  ui->SelectWeaponType(WeaponCategory::Sword);
  ui->SelectRarity(Rarity::Common);
  std::set<int> seen;
  for (int i = 0; i < 60; ++i) {
    // Each craft has to add an entry of its own; only then is the last entry the piece just made.
    const size_t before = inventory->inventoryItems.size();
    ui->AttemptCraft();
    ASSERT_EQ(inventory->inventoryItems.size(), before + 1) << i;
    const game::InventoryItemInstance* made = inventory->inventoryItems.back().get();
    EXPECT_EQ(made->itemTypeData, sword);
    seen.insert(made->level);
  }
  EXPECT_EQ(seen, (std::set<int>{8, 9, 10, 11}));
}

TEST_F(CraftingTest, NoMatchingDefinitionSpendsNothing) {
  SetGold(1000);
  GiveAll(50);
  ui->SelectCategory(true);
  ui->SelectWeaponType(WeaponCategory::Staff);  // the test's registry has no staff
  ui->SelectRarity(Rarity::Common);
  // The button looks at payment and not at whether a definition exists, so it is on here.
  // AttemptCraft therefore has to find the item before it takes gold or resources.
  ASSERT_TRUE(ui->weaponCraftButton->interactable);
  const size_t items = inventory->inventoryItems.size();
  ui->AttemptCraft();
  EXPECT_EQ(game::Vault::gold, 1000);
  EXPECT_EQ(resources->GetResource(ResourceType::Iron_Ore), 50);
  EXPECT_EQ(inventory->inventoryItems.size(), items);
}

TEST_F(CraftingTest, ExactGoldEnablesOneLessDoesNotAndAShieldPaysWeaponGold) {
  GiveAll(50);
  ui->SelectCategory(true);
  // The sword is chosen first so that there is a weapon kind for the shield to clear.
  ui->SelectWeaponType(WeaponCategory::Sword);
  ui->SelectType(EquipmentSlotType::Shield);
  EXPECT_FALSE(ui->selectedWeaponCategory.has_value()) << "the shield clears the weapon kind";
  EXPECT_FALSE(ui->weaponCategoryHighlights[WeaponCategory::Sword]->activeSelf());
  EXPECT_TRUE(ui->weaponTypeHighlights[EquipmentSlotType::Shield]->activeSelf());
  ui->SelectRarity(Rarity::Common);
  EXPECT_EQ(ui->currentCraftGoldCost, 75) << "weapon-panel gold";
  SetGold(74);
  ui->UpdateCraftButton();
  EXPECT_FALSE(ui->weaponCraftButton->interactable);
  SetGold(75);
  ui->UpdateCraftButton();
  EXPECT_TRUE(ui->weaponCraftButton->interactable);
  EXPECT_EQ(Text(ui->weaponCraftGoldCostText), "75");
  ui->AttemptCraft();
  EXPECT_EQ(game::Vault::gold, 0);
  // The test's registry holds a single shield, so the random pick can only be this one.
  EXPECT_EQ(inventory->inventoryItems.back()->itemTypeData, shield);
  // No UpdateCraftButton call stands before this check: the craft itself has to refresh the button
  // once the gold is gone.
  EXPECT_FALSE(ui->weaponCraftButton->interactable);
}

TEST_F(CraftingTest, TheSaveRightAfterACraftHoldsPaymentAndResultTogether) {
  SetGold(200);
  GiveAll(20);
  // Writes a starting record with 200 gold and 20 of each resource, so the figures read back below
  // can only come from the later save. The save counter is read after this, which keeps this write
  // out of the count.
  game::VoziDAZ::Save(true);
  ui->SelectCategory(false);
  ui->SelectType(EquipmentSlotType::Head);
  ui->SelectRarity(Rarity::Common);
  const int saves = game::VoziDAZ::savesWritten;
  ui->AttemptCraft();
  EXPECT_EQ(game::VoziDAZ::savesWritten, saves + 1);
  const game::DataState stored = game::VoziDAZ::LoadLocalData();
  // Both start empty, so a key absent from the record fails the comparison. A common helmet at
  // level 1 costs 50 gold and one iron ore, which leaves 150 and 19.
  std::string gold, iron;
  for (const auto& item : stored.items) {
    if (item.Key == "gold") gold = item.Value;
    if (item.Key == "Resource_Iron_Ore") iron = item.Value;
  }
  EXPECT_EQ(gold, "150");
  EXPECT_EQ(iron, "19");
  ASSERT_TRUE(stored.inventoryData.has_value());
  int helmets = 0;
  // Either helmet may be the result, so both ids count, and exactly one may be stored.
  for (const auto& e : stored.inventoryData->inventoryItems) helmets += e.itemID == "Helmet" || e.itemID == "Helmet2";
  EXPECT_EQ(helmets, 1);
}

TEST_F(CraftingTest, TheCatalogueCoversEveryRecipe) {
  // Asks the authored registry and not the fixture's small one, which has no staff and would fail
  // here.
  const game::ItemDatabase* items = game::ItemDatabase::Default();
  ASSERT_NE(items, nullptr);
  for (const game::CraftingRecipe& recipe : ui->allRecipes) {
    // A weapon recipe does not say which kind it makes; the player chooses that in the window.
    // Each weapon recipe therefore needs a definition for all three kinds.
    if (recipe.resultSlotType == EquipmentSlotType::Weapon) {
      for (WeaponCategory c : {WeaponCategory::Sword, WeaponCategory::Bow, WeaponCategory::Staff})
        EXPECT_NE(items->GetRandomItemByCriteria(recipe.resultSlotType, recipe.resultRarity, c), nullptr)
            << static_cast<int>(c) << " " << static_cast<int>(recipe.resultRarity);
    } else {
      EXPECT_NE(items->GetRandomItemByCriteria(recipe.resultSlotType, recipe.resultRarity, WeaponCategory::None), nullptr)
          << static_cast<int>(recipe.resultSlotType) << " " << static_cast<int>(recipe.resultRarity);
    }
  }
}

}  // namespace
