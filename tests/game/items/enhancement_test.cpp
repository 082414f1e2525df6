// Enhancement at the Forge: the gold table, the resource costs of the authored recipes, the first
// recipe of a pair, shields on the weapon recipes, the details texts from +0 to +4, the list (worn
// pieces first, nothing at +4), the exact-gold gate and the save right after an upgrade.
#include <gtest/gtest.h>

#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GPSLoader/DataState.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Vault.hpp"
#include "game/items/EnhancementManager.hpp"
#include "game/items/GameEvents.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/CraftingUIController.hpp"
#include "game/items/UI/CraftingWindow.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/items/UI/RequiredResourceUI.hpp"
#include "game/quests/QuestTutorialSystem/QuestAssets.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace {

using game::CraftingUIController;
using game::EnhancementManager;
using game::EnhancementRecipe;
using game::EnhancementRecipeCategory;
using game::InventoryItemInstance;
using game::ResourceType;

// Puts a working Forge on top of the shared items fixture. The stock of resources, the recipe
// service and the crafting window are built in the same world, and the tests drive the window
// through its own methods and then read the item, the counters and the text it leaves behind. The
// pointers below refer to components in that world and are not owned here.
class EnhancementTest : public itemstest::ItemsTest {
 protected:
  // The order matters: the base fixture provides the world and the shared item definitions, the
  // cape is added to them before the inventory is made, and the window is built after the services
  // it shows. Gold is zeroed last, after Step(), so a test starts from a known balance whatever
  // start-up did to it.
  void SetUp() override {
    ItemsTest::SetUp();
    cape = Define<game::CapeData>("Cape");
    Inventory();
    engine::GameObject* r = world->CreateObject("ResourceManager");
    resources = r->AddComponent<game::ResourceManager>();
    resources->LoadResources();
    enhancement = EnhancementManager::CreatePersistent(*world);
    ui = game::CraftingWindow::Build(*world);
    Step();
    SetGold(0);
  }
  // Writes the live counter and the stored "gold" value together so the two agree. No upgrade code
  // runs here, so a test that changes gold while the window is open has to refresh the button
  // itself.
  void SetGold(int gold) {
    game::Vault::gold = gold;
    game::VoziDAZ::SetInt("gold", gold);
  }
  // Adds to what is there instead of setting it. The cast relies on the resource types being
  // numbered without gaps from 0 up to the count.
  void GiveAll(int amount) {
    for (int i = 0; i < game::ResourceTypeCount; ++i) resources->AddResource(static_cast<ResourceType>(i), amount);
  }
  // Give returns a plain pointer, while the window's selection is compared as a shared pointer.
  // Looking the item up again with FindOwned yields the inventory's own handle, so both refer to
  // the same instance and not to a copy.
  std::shared_ptr<InventoryItemInstance> Owned(const game::ItemData* d, int level = 1, int enhancementLevel = 0) {
    InventoryItemInstance* item = Give(d, level);
    item->SetEnhancementLevel(enhancementLevel);
    return inventory->FindOwned(item);
  }
  // Turns the upgrade list into strings such as "Helmet+1", in slot order, so one comparison
  // checks membership, order and enhancement level. References whose slot is gone are skipped,
  // because Get() yields null for them.
  std::vector<std::string> ListedForUpgrade() const {
    std::vector<std::string> out;
    for (const auto& ref : ui->upgradeListSlots)
      if (const game::InventorySlotUI* slot = ref.Get())
        out.push_back(slot->RepresentedItemInstance()->itemTypeData->itemID + "+" +
                      std::to_string(slot->RepresentedItemInstance()->EnhancementLevel));
    return out;
  }
  // Collects the text of the resource rows in display order. Each text reads needed, then owned:
  // "2 / 100" means 2 are asked for and 100 are held. Empty entries and objects without the row
  // component are passed over.
  std::vector<std::string> Rows() const {
    std::vector<std::string> out;
    for (const auto& row : ui->spawnedUpgradeResourceUIItems)
      if (row)
        if (auto* r = row->GetComponent<game::RequiredResourceUI>()) out.push_back(r->amountText->text);
    return out;
  }

  game::CapeData* cape = nullptr;
  game::ResourceManager* resources = nullptr;
  EnhancementManager* enhancement = nullptr;
  CraftingUIController* ui = nullptr;
};

// The table grows by a tenth of 100 per item level above 1 and by a quarter per enhancement level:
// level 5 at +1 is 100 x 1.4 x 1.25 = 175. At level 10 the plain products are 190, 237.5, 285 and
// 332.5, and the expected values are the next whole numbers up, 191, 238, 286 and 333, even where
// the product is already whole.
TEST_F(EnhancementTest, UpgradeGoldByItemLevelAndEnhancement) {
  const int levels[] = {1, 5, 10};
  const int gold[3][4] = {{100, 125, 150, 175}, {140, 175, 210, 245}, {191, 238, 286, 333}};
  for (int l = 0; l < 3; ++l)
    for (int e = 0; e < 4; ++e) {
      InventoryItemInstance item(sword, levels[l], 1);
      item.SetEnhancementLevel(e);
      EXPECT_EQ(ui->CalculateGoldCostForUpgrade(&item), gold[l][e]) << "level " << levels[l] << " +" << e;
    }
  // At +4 there is no next level to price. The gold cost is then 0, the same answer as for no
  // item, so a cost of 0 must not be read as a free upgrade.
  InventoryItemInstance maxed(sword, 1, 1);
  maxed.SetEnhancementLevel(4);
  EXPECT_EQ(ui->CalculateGoldCostForUpgrade(&maxed), 0);
  EXPECT_EQ(ui->CalculateGoldCostForUpgrade(nullptr), 0);
}

// Checks the authored recipes through their results. The pairs are compared as a vector, so the
// order of the resources in a recipe counts as well as the amounts.
TEST_F(EnhancementTest, ResourceCostsOfTheAuthoredRecipes) {
  ASSERT_EQ(enhancement->allEnhancementRecipes.size(), 8u);
  struct Case {
    const game::ItemData* item;
    int level, enhancementLevel;
    std::vector<std::pair<ResourceType, int>> cost;
  };
  // Rounding up hides small level differences: a base of 1 gives 1.1, 1.5 and 2.0 at levels 1, 5
  // and 10, which is 2 each time. With a base of 3 Iron_Ore at level 1, 3.3 becomes 4. The bow at
  // level 3 has factor 1.3, so bases 3, 2 and 1 become 4, 3 and 2.
  const Case cases[] = {
      // ceil((0.1 x level + 1) x base), from the recipe of target E + 1
      {sword, 1, 0, {{ResourceType::Steel_Bar, 2}}},
      {sword, 5, 0, {{ResourceType::Steel_Bar, 2}}},
      {sword, 10, 0, {{ResourceType::Steel_Bar, 2}}},
      {sword, 1, 1, {{ResourceType::Iron_Ore, 4}, {ResourceType::Steel_Bar, 3}}},
      {bow, 3, 2, {{ResourceType::Steel_Bar, 4}, {ResourceType::Mithril_Ore, 3}, {ResourceType::Sparking_Core, 2}}},
      {shield, 1, 0, {{ResourceType::Steel_Bar, 2}}},
      {sword, 2, 3, {{ResourceType::Mithril_Ore, 5}, {ResourceType::Adamantite_Shard, 3}, {ResourceType::Emberite, 3}}},
      {helmet, 1, 0, {{ResourceType::Iron_Ore, 2}, {ResourceType::Faint_Essence, 2}}},
      {cape, 4, 1, {{ResourceType::Steel_Bar, 3}, {ResourceType::Faint_Essence, 3}}},
      {helmet, 10, 3, {{ResourceType::Resonant_Crystal, 6}, {ResourceType::Soul_Fragment, 4}, {ResourceType::Aquarite, 4}}},
  };
  for (const Case& c : cases) {
    InventoryItemInstance item(c.item, c.level, 1);
    item.SetEnhancementLevel(c.enhancementLevel);
    const auto cost = enhancement->GetEnhancementCost(&item);
    ASSERT_TRUE(cost.has_value()) << c.item->itemID;
    EXPECT_EQ(*cost, c.cost) << c.item->itemID << " level " << c.level << " +" << c.enhancementLevel;
  }
  // Unlike the gold cost, the resource cost tells "no upgrade possible" apart from a price: the
  // optional is empty at +4 and for an item that is not equipment.
  InventoryItemInstance maxed(sword, 1, 1);
  maxed.SetEnhancementLevel(4);
  EXPECT_FALSE(enhancement->GetEnhancementCost(&maxed).has_value());
  InventoryItemInstance potion(heal, 1, 1);
  EXPECT_FALSE(enhancement->GetEnhancementCost(&potion).has_value()) << "only equipment";
}

TEST_F(EnhancementTest, ShieldsUseTheWeaponRecipesAndTheFirstRecipeOfAPairWins) {
  struct Case {
    const game::ItemData* item;
    EnhancementRecipeCategory category;
  };
  const Case cases[] = {{sword, EnhancementRecipeCategory::GenericWeapon}, {bow, EnhancementRecipeCategory::GenericWeapon},
                        {shield, EnhancementRecipeCategory::GenericWeapon}, {helmet, EnhancementRecipeCategory::GenericArmor},
                        {cape, EnhancementRecipeCategory::GenericArmor}, {nullptr, EnhancementRecipeCategory::GenericArmor}};
  // The last case passes a null item, not an item with a null definition, and expects the armour
  // category as the fallback.
  for (const Case& c : cases) {
    InventoryItemInstance item(c.item, 1, 1);
    EXPECT_EQ(EnhancementManager::GetCategoryForItem(c.item ? &item : nullptr), c.category)
        << (c.item ? c.item->itemID : "none");
  }

  // A second service over a hand-made list: the earlier of two recipes for (weapon, +1) is used,
  // and a level no recipe names is not priced.
  EnhancementManager::Reset();
  // The object stays inactive while the component is added and its list filled, so the component
  // does not become active before the hand-made recipes are in place.
  engine::GameObject* go = world->CreateObject("OtherEnhancement");
  go->SetActive(false);
  auto* other = go->AddComponent<EnhancementManager>();
  // Both recipes keep their default category, and the shield still finds them, so that default has
  // to be the weapon category.
  EnhancementRecipe first, second;
  first.targetEnhancementLevel = second.targetEnhancementLevel = 1;
  first.requiredBaseResources = {{ResourceType::Powder, 10}};
  second.requiredBaseResources = {{ResourceType::Aquarite, 1}};
  other->allEnhancementRecipes = {first, second};
  go->SetActive(true);
  InventoryItemInstance item(shield, 1, 1);
  ASSERT_TRUE(other->GetEnhancementCost(&item).has_value());
  // At level 1 the factor is 1.1, so 10 Powder become 11. Had the second recipe won, the answer
  // would name Aquarite.
  EXPECT_EQ(*other->GetEnhancementCost(&item), (std::vector<std::pair<ResourceType, int>>{{ResourceType::Powder, 11}}));
  // At +1 the item looks for a recipe with target level 2, and this list has none. No price also
  // means it cannot be afforded, whatever is in stock.
  item.SetEnhancementLevel(1);
  EXPECT_FALSE(other->GetEnhancementCost(&item).has_value());
  EXPECT_FALSE(other->CanAffordEnhancement(&item));
}

// Walks one sword through all four upgrades with ample stock. The four steps cost 100 + 125 + 150
// + 175 = 550 of the 10000 gold, so no step can fail for lack of payment.
TEST_F(EnhancementTest, DetailsFromPlusZeroToMax) {
  GiveAll(100);
  SetGold(10000);
  const std::shared_ptr<InventoryItemInstance> item = Owned(sword);
  ui->OpenCraftingWindow();
  ui->ShowUpgradeView();
  ASSERT_EQ(ui->selectedItemForUpgrade, item);
  EXPECT_EQ(ui->selectedItemNameLevelText->text, "Sword Lvl. 1");
  EXPECT_EQ(ui->selectedItemEnhancementText->text,
            "Upgrade Level: <color=#F1FF81>+0</color> / <color=#74FF00>+4</color>");
  // The preview multiplies by 1.05 and shows one decimal: 5.0% becomes 5.25% and reads 5.3%. An
  // attack speed of 0 stays 0, and a value that does not rise is left without the green tag.
  EXPECT_EQ(ui->statsComparisonText->text,
            "Damage: <color=#F7FF7B>10.0</color> -> <color=green>10.5</color>\n"
            "Crit Chance: <color=#F7FF7B>5.0%</color> -> <color=green>5.3%</color>\n"
            "Crit Damage: <color=#F7FF7B>50.0%</color> -> <color=green>52.5%</color>\n"
            "Attack Speed: <color=#F7FF7B>0%</color> -> 0%\n");
  EXPECT_EQ(ui->enhancementStarsContainer->transform().children().size(), 0u);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"2 / 100"}));
  EXPECT_EQ(ui->upgradeGoldCostText->text, "100");
  EXPECT_EQ(ui->UpgradeButtonLabel(), "Upgrade");

  for (int e = 1; e <= 3; ++e) {
    ui->AttemptUpgrade();
    ASSERT_EQ(item->EnhancementLevel, e);
    EXPECT_EQ(ui->selectedItemForUpgrade, item) << "the item stays chosen";
    EXPECT_EQ(ui->enhancementStarsContainer->transform().children().size(), static_cast<size_t>(e));
    EXPECT_EQ(ui->selectedItemEnhancementText->text, "Upgrade Level: <color=#F1FF81>+" + std::to_string(e) +
                                                         "</color> / <color=#74FF00>+4</color>");
  }
  ui->AttemptUpgrade();
  ASSERT_EQ(item->EnhancementLevel, 4);
  EXPECT_EQ(ui->selectedItemEnhancementText->text, "Upgrade Level: MAX");
  EXPECT_EQ(ui->statsComparisonText->text, "Maximum enhancement level reached.");
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(ui->upgradeGoldCostText->text, "");
  EXPECT_FALSE(ui->upgradeButton->interactable);
  EXPECT_EQ(ui->upgradeButton->GetComponentInChildren<engine::Text>(true)->text, "Max Level");
  EXPECT_EQ(ui->enhancementStarsContainer->transform().children().size(), 4u);
  EXPECT_TRUE(ListedForUpgrade().empty()) << "an item at +4 drops out of the list";
  // A further attempt at +4 must neither charge nor raise the level, although the button is not
  // involved and gold is plentiful.
  const int gold = game::Vault::gold;
  ui->AttemptUpgrade();
  EXPECT_EQ(game::Vault::gold, gold);
  EXPECT_EQ(item->EnhancementLevel, 4);
}

// The sword is put on after three other items were added, so its first place comes from being
// worn. The potion is not equipment and the bow is already at +4, so neither is listed, and the
// other two keep the order in which they were added.
TEST_F(EnhancementTest, TheListPutsWornPiecesFirstAndLeavesOutWhatCannotGoUp) {
  Owned(helmet, 3, 1);
  Owned(heal, 1);
  Owned(bow, 2, 4);
  Wear(sword);
  Owned(cape, 2, 2);
  ui->OpenCraftingWindow();
  ui->ShowUpgradeView();
  EXPECT_EQ(ListedForUpgrade(), (std::vector<std::string>{"Sword+0", "Helmet+1", "Cape+2"}));
  ASSERT_NE(ui->selectedItemForUpgrade, nullptr);
  EXPECT_EQ(ui->selectedItemForUpgrade->itemTypeData, sword) << "the first slot is chosen";
  EXPECT_TRUE(ui->upgradeListSlots[0]->highlightOverlay->activeSelf());
  EXPECT_FALSE(ui->upgradeButton->interactable) << "no resources, no gold";
  EXPECT_EQ(ui->upgradeListSlots[1]->quantityText->text, "+1");

  ui->ShowCraftView();
  EXPECT_FALSE(ui->upgradePanel->activeSelf());
  EXPECT_TRUE(ui->categorySelectionPanel->activeSelf());
}

// Level 5 at +0 costs 140 gold. With 139 the attempt is refused before anything is taken, so gold,
// resources and level are all checked for being untouched.
TEST_F(EnhancementTest, ExactGoldIsEnoughAndOneLessIsNot) {
  GiveAll(10);
  const std::shared_ptr<InventoryItemInstance> item = Owned(shield, 5);
  ui->OpenCraftingWindow();
  ui->ShowUpgradeView();
  ASSERT_EQ(ui->selectedItemForUpgrade, item);
  EXPECT_EQ(ui->currentUpgradeGoldCost, 140);
  SetGold(139);
  ui->UpdateUpgradeButtonState();
  EXPECT_FALSE(ui->upgradeButton->interactable);
  ui->AttemptUpgrade();
  EXPECT_EQ(item->EnhancementLevel, 0);
  EXPECT_EQ(game::Vault::gold, 139);
  EXPECT_EQ(resources->GetResource(ResourceType::Steel_Bar), 10);
  SetGold(140);
  ui->UpdateUpgradeButtonState();
  EXPECT_TRUE(ui->upgradeButton->interactable);
  // The handler counts just the reports that carry this very item, so a report for another
  // instance would leave the count at 0. It captures locals by reference and is removed right
  // after the attempt.
  int announced = 0;
  const engine::EventToken token =
      game::GameEvents::OnItemEnhancedGlobal.Add([&](InventoryItemInstance* enhanced) { announced += enhanced == item.get(); });
  ui->AttemptUpgrade();
  game::GameEvents::OnItemEnhancedGlobal.Remove(token);
  EXPECT_EQ(item->EnhancementLevel, 1);
  EXPECT_EQ(announced, 1);
  EXPECT_EQ(game::Vault::gold, 0);
  EXPECT_EQ(resources->GetResource(ResourceType::Steel_Bar), 8) << "ceil(1.5 x 1) from the shield's weapon recipe";
}

// The gold, the resources and the level have to reach the record in the same write. Otherwise a
// stop between two writes could leave a paid upgrade without its level, or the reverse.
TEST_F(EnhancementTest, TheSaveRightAfterAnUpgradeHoldsPaymentAndLevelTogether) {
  SetGold(300);
  GiveAll(20);
  Wear(sword);
  // Writing the starting state first gets earlier changes out of the way, so the counter read
  // below measures the upgrade alone.
  game::VoziDAZ::Save(true);
  ui->OpenCraftingWindow();
  ui->ShowUpgradeView();
  const int saves = game::VoziDAZ::savesWritten;
  ui->AttemptUpgrade();
  EXPECT_EQ(game::VoziDAZ::savesWritten, saves + 1) << "one save for the gold, the ore and the level";
  // The record is read back from storage instead of from memory. From 300 gold and 20 steel, the
  // first step takes 100 and 2, leaving 200 and 18.
  const game::DataState stored = game::VoziDAZ::LoadLocalData();
  std::string gold, steel;
  for (const auto& item : stored.items) {
    if (item.Key == "gold") gold = item.Value;
    if (item.Key == "Resource_Steel_Bar") steel = item.Value;
  }
  EXPECT_EQ(gold, "200");
  EXPECT_EQ(steel, "18");
  ASSERT_TRUE(stored.inventoryData.has_value());
  // Starts at -1 so that a sword missing from the record is told apart from a sword saved at +0.
  int swordLevel = -1;
  for (const auto& e : stored.inventoryData->equippedItems)
    if (e.itemID == "Sword") swordLevel = e.enhancementLevel;
  EXPECT_EQ(swordLevel, 1);
}

TEST_F(EnhancementTest, QuestsMayBindToTheUpgradeReport) {
  EXPECT_TRUE(game::QuestAssets::IsReported(game::ObjectiveType::UpgradeItem, "daily_upgrade"));
}

}  // namespace
