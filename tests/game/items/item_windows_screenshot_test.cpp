// The item windows in the real hub: the inventory with the kit, potions, a key and the hero's
// picture; the item panel comparing a sword and listing a key's affixes; the drop confirmation;
// the resource panel; the shop with a sold-out offer and its countdown; the popup of a rare sword;
// the forge with a rare bow, its Upgrade tab on a +2 sword, the key window, the Alchemist's window.
// The PNGs are left in the test artefacts (inventory_window.png, item_panel_sword.png,
// item_panel_key.png, confirm_drop.png, resource_panel.png, shop_window.png, new_item_popup.png,
// forge_rare_bow.png, forge_upgrade_tab.png, key_window.png, potion_window.png).
#include <gtest/gtest.h>

#include "engine/core/Random.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/Shop/ShopManager.hpp"
#include "game/items/UI/CharacterPreviewUpdater.hpp"
#include "game/items/UI/ConfirmDropPanelUI.hpp"
#include "game/items/UI/CraftingUIController.hpp"
#include "game/items/UI/CraftingWindow.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"
#include "game/items/UI/KeyCraftingUIController.hpp"
#include "game/items/UI/NewItemPopupController.hpp"
#include "game/items/UI/PotionCraftingUIController.hpp"
#include "game/items/UI/PotionCraftingWindow.hpp"
#include "game/items/UI/ResourceUIManager.hpp"
#include "game/items/UI/ShopUIManager.hpp"
#include "game/content/HubContent.hpp"
#include "tests/support/GameScreenshot.hpp"

namespace {

using testsupport::Pixels;

// Fixture for the picture tests. Most of them prepare data, take a baseline frame, open a window
// through its own controller, then check both how much of the frame changed and the exact texts,
// so a window that draws but shows wrong data still fails.
class ItemWindowsScreenshotTest : public testsupport::GameScreenshotTest {
 protected:
  ItemWindowsScreenshotTest() : GameScreenshotTest("item_window_screens") {}

  // The base set-up has to run first, and a second of game time passes before the managers are
  // looked up. A fatal assert here makes gtest skip the test body, which is why the tests use
  // inventory and items without a null check.
  void SetUp() override {
    GameScreenshotTest::SetUp();
    StepSeconds(1.0f);
    inventory = game::InventoryManager::Instance();
    ASSERT_NE(inventory, nullptr);
    items = game::ItemDatabase::Default();
    ASSERT_NE(items, nullptr);
    // The tutorial that opens the item windows' buttons is not in the game yet: unlock them as the
    // autoplay runner does, so the pictures show every control.
    if (game::FeatureUnlockManager* registry = game::FeatureUnlockManager::Instance())
      for (const char* id : game::HubContent::ItemWindowFeatures) registry->UnlockFeature(id);
  }
  // EXPECT records an unknown id but does not stop the test, so the null pointer is still returned
  // to the caller.
  const game::ItemData* Item(const char* id) {
    const game::ItemData* item = items->GetItemByID(id);
    EXPECT_NE(item, nullptr) << id;
    return item;
  }
  // How many sampled pixels differ between two frames.
  static int Changed(const Pixels& a, const Pixels& b) {
    // Every third pixel is sampled in both directions, about one in nine, so a count of 20000
    // stands for roughly 180000 pixels on screen. The loop bounds come from the first frame, so
    // the second must be at least as large. The tolerance of 6 keeps tiny colour differences out
    // of the count.
    int n = 0;
    for (int y = 0; y < a.height; y += 3)
      for (int x = 0; x < a.width; x += 3)
        if (!testsupport::Near(a.At(x, y), b.At(x, y), 6)) ++n;
    return n;
  }

  // Both are looked up again in SetUp for each test, and the fixture never deletes them.
  game::InventoryManager* inventory = nullptr;
  const game::ItemDatabase* items = nullptr;
};

TEST_F(ItemWindowsScreenshotTest, InventoryItemPanelConfirmAndResources) {
  game::InventoryItemInstance* key = inventory->AddItem(Item("RiftKey_Tier1"), 3, 1);
  key->hasKeyAffixes = true;
  // Seeding right before the draw keeps earlier random calls from shifting which affixes the key
  // gets, so the picture stays the same from run to run.
  engine::Random::Seed(4);
  key->GenerateKeyAffixes(2, 1);
  game::InventoryItemInstance* sword = inventory->AddItem(Item("Longsword"), 4, 1);
  inventory->AddItem(Item("ShortBow"), 2, 1);
  inventory->AddItem(Item("KnightHelmet"), 3, 1);
  game::ResourceManager::Instance()->AddResource(game::ResourceType::Iron_Ore, 12);
  game::ResourceManager::Instance()->AddResource(game::ResourceType::Mystic_Herb, 3);
  // The baseline is taken after the items and resources are added and before the window opens, so
  // the count measures the window and not the preparation.
  Pixels hub = screen->Capture("", 1);

  inventory->ToggleInventory();
  ASSERT_TRUE(inventory->isInventoryOpen);
  Pixels window = screen->Capture("inventory_window.png", 3);
  EXPECT_GT(Changed(hub, window), 20000) << "the window covers the hub";
  EXPECT_GE(inventory->characterPreviewUpdaterInstance->framesRendered(), 1) << "the hero's picture was drawn";

  game::ItemInfoPanelUI* panel = game::ItemInfoPanelUI::Instance();
  // The false flag means the panel was not opened from an equipment slot, so the level 4 sword is
  // set against the worn one. The green "(+" expected below needs at least one stat to be better
  // than the worn item's.
  panel->Show(sword, false);
  Pixels swordShot = screen->Capture("item_panel_sword.png", 2);
  // The comparison is with the inventory shot and not the hub, so only what the item panel adds is
  // counted.
  EXPECT_GT(Changed(window, swordShot), 5000);
  EXPECT_NE(panel->itemStatsText->text.find("<color=green>(+"), std::string::npos) << panel->itemStatsText->text;

  panel->Show(key, false);
  screen->Capture("item_panel_key.png", 2);
  EXPECT_NE(panel->itemStatsText->text.find("Positive Affixes"), std::string::npos);

  // The panel is hidden before the dialog opens; left up, it would add its own pixels to the count
  // against the inventory shot.
  panel->Hide();
  game::ConfirmDropPanelUI* confirm = game::ConfirmDropPanelUI::Instance();
  ASSERT_NE(confirm, nullptr);
  // AddItem gives a raw pointer, while the dialog is handed a shared one, so the owning pointer is
  // fetched from the inventory.
  std::shared_ptr<game::InventoryItemInstance> owned = inventory->FindOwned(key);
  // The confirm action is empty because this test only takes the picture and then cancels; the key
  // is never dropped.
  confirm->ShowPanel(owned, "The item <color=yellow>'" + key->GetDisplayName() +
                                "'</color> will be destroyed permanently.\nAre you sure?",
                     [] {});
  Pixels confirmShot = screen->Capture("confirm_drop.png", 2);
  EXPECT_GT(Changed(window, confirmShot), 3000);
  confirm->OnCancelPressed();

  game::ResourceUIManager::Instance()->ToggleResourcesPanel();
  Pixels resources = screen->Capture("resource_panel.png", 2);
  EXPECT_GT(Changed(window, resources), 5000);
}

TEST_F(ItemWindowsScreenshotTest, ShopWithASoldOutOfferAndThePopupOfARareSword) {
  game::ShopManager* shop = game::ShopManager::Instance();
  ASSERT_NE(shop, nullptr);
  // Another second of game time lets the shop finish preparing. The asserts after it matter later:
  // with exactly three offers, the front() fallback below cannot hit an empty list.
  StepSeconds(1.0f);
  ASSERT_TRUE(shop->isShopLogicInitialized);
  ASSERT_EQ(shop->GetCurrentShopItemsSO().size(), 3u);
  game::Vault::PlusGold(900);
  game::ShopUIManager* ui = game::ShopUIManager::Instance();
  ASSERT_NE(ui, nullptr);
  ui->OpenShop();
  // The cheapest fixed offer is bought, so one slot shows as sold out.
  const game::ShopItemData* cheapest = nullptr;
  // Dynamic equipment slots are passed over. The strict comparison keeps the first of equally
  // cheap offers: with prices 50, 30, 30 the second offer is chosen.
  for (const game::ShopItemData* o : shop->GetCurrentShopItemsSO())
    if (o->itemType != game::ShopItemType::DynamicEquipmentSlot && (!cheapest || o->price < cheapest->price)) cheapest = o;
  // If all three offers are dynamic slots the loop finds nothing, and the first offer is bought
  // instead so that one slot still sells out.
  if (!cheapest) cheapest = shop->GetCurrentShopItemsSO().front();
  ASSERT_TRUE(shop->TryPurchaseItem(cheapest->shopItemID));
  // A popup raised by the purchase would cover the shop in the picture, so it is closed before the
  // display is refreshed.
  if (game::NewItemPopupController* popup = game::NewItemPopupController::Instance()) popup->ClosePopup();
  ui->UpdateShopDisplay();
  Pixels shopShot = screen->Capture("shop_window.png", 2);
  ASSERT_FALSE(shopShot.IsBlank());
  // rfind with position 0 is a starts-with test. The digits after the leading zero run with the
  // clock, so they are left unchecked.
  EXPECT_EQ(ui->refreshTimerText->text.rfind("Refresh in: 0", 0), 0u) << ui->refreshTimerText->text;
  ui->CloseShop();

  game::NewItemPopupController* popup = game::NewItemPopupController::Instance();
  ASSERT_NE(popup, nullptr);
  // A rare blade of the sword category.
  game::InventoryItemInstance* rare = inventory->AddItem(Item("BattleAxe"), 7, 1);
  popup->ShowNewItem(rare);
  Pixels popupShot = screen->Capture("new_item_popup.png", 30);
  ASSERT_FALSE(popupShot.IsBlank());
  EXPECT_EQ(popup->titleText->text, "NEW ITEM!");
  EXPECT_EQ(popup->descriptionOrLevelText->text, "Level: 7\nWEAPON - SWORD\nRarity: <color=#0000FF>Rare</color>");
}

TEST_F(ItemWindowsScreenshotTest, TheForgeWithARareBowAtLevelFive) {
  game::CraftingUIController* forge = game::CraftingUIController::Instance();
  ASSERT_NE(forge, nullptr);
  // The level is a static value, not part of the fixture, so it has to be set before the window
  // opens and can outlast this test.
  game::CharacterControls::currentLevel = 5;
  game::ResourceManager::Instance()->AddResource(game::ResourceType::Steel_Bar, 9);
  game::ResourceManager::Instance()->AddResource(game::ResourceType::Mithril_Ore, 2);
  Pixels hub = screen->Capture("", 1);
  ASSERT_TRUE(game::CraftingWindow::Open());
  forge->SelectCategory(true);
  forge->SelectWeaponType(game::WeaponCategory::Bow);
  forge->SelectRarity(game::Rarity::Rare);
  Pixels shot = screen->Capture("forge_rare_bow.png", 2);
  EXPECT_GT(Changed(hub, shot), 20000);
  // The parts of this text are separated by a backslash and an n, two plain characters, unlike the
  // popup text above, which has real line breaks.
  EXPECT_EQ(forge->weaponResultInfoText->text, "TYPE: Weapon (Bow)\\nRARITY: Rare\\nLEVEL: 3-6");
  // Three rows are expected although the test adds only two kinds of resource, so the number of
  // rows does not simply mirror what was added here.
  EXPECT_EQ(forge->spawnedResourceUIItems.size(), 3u);
}

TEST_F(ItemWindowsScreenshotTest, TheKeyWindowWithItsTiers) {
  game::KeyCraftingUIController* keys = game::KeyCraftingUIController::Instance();
  ASSERT_NE(keys, nullptr);
  game::CharacterControls::currentLevel = 9;
  game::ResourceManager::Instance()->AddResource(game::ResourceType::Iron_Ore, 6);
  Pixels hub = screen->Capture("", 1);
  keys->OpenPanel();
  Pixels shot = screen->Capture("key_window.png", 2);
  EXPECT_GT(Changed(hub, shot), 20000);
  EXPECT_EQ(keys->TierLabels().size(), 3u) << "a level-9 hero sees the first three tiers";
  // No tier is pressed in this test, so this is the level range of the tier that is chosen when
  // the panel opens.
  EXPECT_EQ(keys->keyLevelRangeText->text, "Level: 1-5");
}

}  // namespace


namespace {

// Reopening the unnamed namespace in the same source file continues the same namespace, so the
// fixture above is still in reach.
TEST_F(ItemWindowsScreenshotTest, TheUpgradeTabWithStarsAndComparison) {
  game::CraftingUIController* forge = game::CraftingUIController::Instance();
  ASSERT_NE(forge, nullptr);
  game::InventoryItemInstance* sword = inventory->GetItemInSlot(game::EquipmentSlotType::Weapon);
  ASSERT_NE(sword, nullptr) << "the kit's sword is worn";
  // The level is set before the forge opens, so the upgrade tab is built from a +2 sword; the two
  // stars counted below come from it.
  sword->SetEnhancementLevel(2);
  game::ResourceManager::Instance()->AddResource(game::ResourceType::Steel_Bar, 9);
  game::ResourceManager::Instance()->AddResource(game::ResourceType::Mithril_Ore, 1);
  game::Vault::PlusGold(500);
  Pixels hub = screen->Capture("", 1);
  ASSERT_TRUE(game::CraftingWindow::Open());
  // The tab must be pressable first, which relies on the features unlocked in SetUp. Without this
  // assert, a locked tab would only show up as puzzling failures further down.
  ASSERT_TRUE(forge->upgradeTabButton->IsInteractable());
  forge->upgradeTabButton->Press();
  Pixels shot = screen->Capture("forge_upgrade_tab.png", 2);
  EXPECT_GT(Changed(hub, shot), 20000);
  // Pointers are compared, so it must be the very instance that is worn and not another sword with
  // equal stats.
  ASSERT_EQ(forge->selectedItemForUpgrade.get(), sword) << "the worn sword comes first";
  EXPECT_EQ(forge->enhancementStarsContainer->transform().children().size(), 2u);
  EXPECT_NE(forge->statsComparisonText->text.find("-> <color=green>"), std::string::npos);
  EXPECT_EQ(forge->spawnedUpgradeResourceUIItems.size(), 3u);
  EXPECT_FALSE(forge->upgradeButton->interactable) << "Mithril Ore and Sparking Core fall short";
}

}  // namespace

namespace {

TEST_F(ItemWindowsScreenshotTest, ThePotionWindowOnAMediumSwiftnessPotion) {
  game::PotionCraftingUIController* alchemist = game::PotionCraftingUIController::Instance();
  ASSERT_NE(alchemist, nullptr);
  // This is fatal because index 10 is used below and would run past a shorter list.
  ASSERT_EQ(alchemist->potionButtons.size(), 12u);
  game::ResourceManager::Instance()->AddResource(game::ResourceType::Mystic_Herb, 5);
  game::ResourceManager::Instance()->AddResource(game::ResourceType::Faint_Essence, 1);
  Pixels hub = screen->Capture("", 1);
  ASSERT_TRUE(game::PotionCraftingWindow::Open());
  // Since opening picks index 0, the press on index 10 is a real change of selection, and the
  // texts checked afterwards cannot be left over from opening.
  EXPECT_EQ(alchemist->selectedPotionIndex, 0) << "opening chooses the first potion";
  alchemist->potionButtons[10]->Press();  // swiftness, medium
  Pixels shot = screen->Capture("potion_window.png", 2);
  EXPECT_GT(Changed(hub, shot), 20000);
  EXPECT_EQ(alchemist->potionTypeDescriptionText->text, "INCREASES ATTACK AND MOVEMENT SPEED");
  EXPECT_EQ(alchemist->selectedPotionNameText->text, "Medium Swiftness Potion");
  EXPECT_FALSE(alchemist->craftButton->interactable) << "one Faint Essence is short";
}

}  // namespace
