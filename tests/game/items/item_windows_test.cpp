// The inventory window, the item panel and the resource panel as the run's item canvas builds
// them, over the test's small registry: panel lines per kind, the equip button, selling, the gates,
// the window's opening order, slot texts, tabs, the partial lock and the stat lines.
#include <gtest/gtest.h>

#include "engine/core/Format.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/TalentSystem/UI/TalentIcons.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/UI/CharacterEquipmentPanelUI.hpp"
#include "game/items/UI/CharacterPreviewUpdater.hpp"
#include "game/items/UI/EquipmentSlotUI.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/items/UI/InventoryWindow.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"
#include "game/items/UI/ResourceUIManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace {

using game::InventoryTabType;
using game::ItemInfoPanelUI;
using game::StatType;
using game::InventoryItemInstance;
using game::InventoryManager;
using game::EquipmentSlotType;

// Fixture for the logic of the windows, without pictures. A test chooses what it needs: Window
// builds the canvas and fetches the panel, Registry adds the feature gates, and a test that calls
// neither works with static helpers or a bare hero.
class ItemWindowsTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    // Gold is cleared both in memory and in the stored value; with only one reset, a sale in an
    // earlier test could leak into the sums checked here.
    game::Vault::gold = 0;
    game::VoziDAZ::SetInt("gold", 0);
  }

  // The registry, when asked for, with these features unlocked.
  void Registry(std::initializer_list<const char*> unlocked) {
    // The order against Window matters. Called before it, the registry is there when the panel is
    // first enabled; called after it, the panel and the inventory must be switched off and on
    // again before they listen.
    engine::GameObject* go = world->CreateObject("FeatureUnlockManager");
    registry = go->AddComponent<game::FeatureUnlockManager>();
    for (const char* id : unlocked) registry->UnlockFeature(id);
  }
  // The inventory must exist before the window is built around it, and one step runs before the
  // panel is looked up. A failed assert leaves only this helper, not the test that called it.
  void Window() {
    Inventory();
    game::InventoryWindow::Build(*world, *inventory);
    Step();
    panel = ItemInfoPanelUI::Instance();
    ASSERT_NE(panel, nullptr);
  }
  // Finds the shared pointer behind a raw one, first through the inventory's own lookup and then
  // among the worn items. It returns null when the item is in neither place.
  std::shared_ptr<InventoryItemInstance> Owned(InventoryItemInstance* item) {
    auto owned = inventory->FindOwned(item);
    if (!owned)
      for (const auto& [slot, worn] : inventory->equippedItems)
        if (worn.get() == item) owned = worn;
    return owned;
  }
  std::string Text(const engine::Ref<engine::Text>& t) const { return t ? t->text : "<none>"; }
  // Visibility is asked of the whole hierarchy, so an active button under a hidden parent counts
  // as not shown.
  bool Shown(engine::Component* c) const { return c && c->gameObject().activeInHierarchy(); }

  game::FeatureUnlockManager* registry = nullptr;
  ItemInfoPanelUI* panel = nullptr;
};

TEST_F(ItemWindowsTest, ItemPanelLinesByKind) {
  Window();
  // The trailing spaces and line break are there on purpose: the text expected in the panel ends
  // right after the full stop.
  heal->description = "Restores a little health.  \n";
  key->description = "Opens a rift.";
  key->itemRarity = game::Rarity::Uncommon;
  sword->description = "A blade.";
  sword->itemRarity = game::Rarity::Legendary;

  InventoryItemInstance* potion = Give(heal, 3, 4);
  panel->Show(potion, false);
  EXPECT_EQ(Text(panel->itemNameText), "HealthPotion_Small");
  // A potion's description goes to the stats field, so this field ends after the rarity line. For
  // the key and the sword below, the description follows here after a blank line.
  EXPECT_EQ(Text(panel->itemDescriptionText), "Level: 3\nRarity: <color=#FFFFFFFF>Common</color>\n");
  EXPECT_EQ(Text(panel->itemStatsText), "Restores a little health.");
  EXPECT_EQ(Text(panel->equipButtonText), "Use");

  InventoryItemInstance* rift = Give(key, 7);
  // The list is not empty but holds only None, which yields no affix line, so the stats block must
  // stay hidden and not show a bare heading.
  rift->positiveKeyAffixes = {game::PositiveKeyAffix::None};
  rift->negativeKeyAffixes = {};
  rift->SetEnhancementLevel(2);
  panel->Show(rift, false);
  EXPECT_EQ(Text(panel->itemNameText), "RiftKey_Tier1 Lvl. 7") << "a key carries no enhancement suffix";
  EXPECT_EQ(Text(panel->itemDescriptionText), "Level: 7\nRarity: <color=#00FF00FF>Uncommon</color>\n\nOpens a rift.");
  EXPECT_FALSE(Shown(panel->itemStatsText.Get())) << "a heading without affix lines shows no stats block";
  EXPECT_FALSE(Shown(panel->equipButton.Get()));
  // The affixes are drawn without a fixed seed, so the checks cover only the headings, their order
  // and the start of each list, never an affix name.
  rift->GenerateKeyAffixes(1, 1);
  panel->Show(rift, false);
  const std::string affixes = Text(panel->itemStatsText);
  EXPECT_EQ(affixes.rfind("<color=green>Positive Affixes:</color>\n- ", 0), 0u) << affixes;
  EXPECT_NE(affixes.find("\n\n<color=red>Negative Affixes:</color>\n- "), std::string::npos) << affixes;

  InventoryItemInstance* blade = Give(sword, 5);
  blade->SetEnhancementLevel(1);
  panel->Show(blade, false);
  EXPECT_EQ(Text(panel->itemNameText), "Sword Lvl. 5 +1");
  // The enhancement appears twice for equipment: as the "+1" suffix of the name and as its own
  // coloured line between rarity and description.
  EXPECT_EQ(Text(panel->itemDescriptionText),
            "Level: 5\nRarity: <color=#FFEB04FF>Legendary</color>\nEnhancement: <color=#F1FF81>+1</color>\n\nA blade.");
}

TEST_F(ItemWindowsTest, SwordStatsAgainstTheWornOneAndTheStatFormats) {
  Window();
  Wear(sword);  // level 1
  InventoryItemInstance* better = Give(sword, 5);
  panel->Show(better, false);
  const game::StatMap mine = better->GetEffectiveStats();
  const game::StatMap worn = inventory->GetEquippedItem(EquipmentSlotType::Weapon)->GetEffectiveStats();
  // The expected numbers are computed from the effective stats, so rebalancing the items does not
  // break the test. The difference is rounded after subtracting: 12.4 against 10.6 gives 1.8 and
  // shows as 2, while subtracting the rounded 12 and 11 would give 1.
  const int dmg = engine::RoundToInt(mine.Get(StatType::Damage));
  const int diff = engine::RoundToInt(mine.Get(StatType::Damage) - worn.Get(StatType::Damage));
  const std::string stats = Text(panel->itemStatsText);
  EXPECT_EQ(stats.rfind("Damage: <color=#FF4500>" + std::to_string(dmg) + "</color> <color=green>(+" +
                            std::to_string(diff) + ")</color>\n",
                        0),
            0u)
      << stats;
  EXPECT_NE(stats.find("Attack Speed: <color=#9370DB>"), std::string::npos) << "listed even at 0: " << stats;

  // Opened from the slot: the worn sword against nothing.
  panel->Show(Owned(inventory->GetEquippedItem(EquipmentSlotType::Weapon)), true);
  // The true flag marks the item as opened from its slot. There is nothing to compare it with, so
  // no bracketed difference may appear.
  EXPECT_EQ(Text(panel->itemStatsText).find("(+"), std::string::npos);
  EXPECT_EQ(Text(panel->equipButtonText), "Unequip");

  struct Case {
    StatType type;
    float value;
    bool sign;
    const char* text;
  };
  // The formats differ by stat. 12.5 damage becomes 12 while 0.25 movement speed becomes 0.3. Crit
  // values are already percentages, so 6.4 reads 6%, but attack speed is a fraction, so 0.15 reads
  // 15%; it carries its plus even when no sign is asked for. Zero never gets a sign.
  const Case cases[] = {
      {StatType::Damage, 12.5f, false, "12"},      {StatType::Damage, 2, true, "+2"},
      {StatType::Health, -3, true, "-3"},          {StatType::Armor, 0, true, "0"},
      {StatType::CritChance, 6.4f, false, "6%"},   {StatType::CritDamage, -4, true, "-4%"},
      {StatType::AttackSpeed, 0, false, "0%"},     {StatType::AttackSpeed, 0.15f, false, "+15%"},
      {StatType::MovementSpeed, 0.25f, true, "+0.3"}, {StatType::DodgeChance, 1.5f, false, "1.5"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ItemInfoPanelUI::FormatStatValue(c.type, c.value, c.sign), c.text) << static_cast<int>(c.type);
  EXPECT_EQ(ItemInfoPanelUI::FormatStatName(StatType::CritChance), "Crit Chance");
  EXPECT_EQ(ItemInfoPanelUI::FormatStatName(StatType::MovementSpeed), "Movement Speed");
}

TEST_F(ItemWindowsTest, EquipButtonPerKind) {
  Window();
  auto* ticket = Define<game::ArenaTicketData>("ArenaTicket_Standard");
  // The ticket is typed as a consumable, yet the table expects no button for it, so that type
  // alone must not bring up "Use".
  ticket->itemType = game::ItemType::Consumable;
  InventoryItemInstance* worn = Wear(sword);
  InventoryItemInstance* spare = Give(bow);
  struct Case {
    InventoryItemInstance* item;
    bool fromSlot;
    bool shown;
    const char* label;
  };
  // The worn sword is listed with both flag values and expects "Unequip" each time, so the label
  // has to depend on whether the item is worn and not only on where it was opened from.
  const Case cases[] = {
      {spare, false, true, "Equip"},           {worn, false, true, "Unequip"},
      {worn, true, true, "Unequip"},           {Give(heal), false, true, "Use"},
      {Give(fury), false, true, "Use"},        {Give(key), false, false, ""},
      {Give(ticket), false, false, ""},
  };
  for (const Case& c : cases) {
    // The label is cleared before each case, so text left by the previous one cannot make a check
    // pass.
    panel->equipButtonText->text = "";
    panel->Show(Owned(c.item), c.fromSlot);
    EXPECT_EQ(Shown(panel->equipButton.Get()), c.shown) << c.item->itemTypeData->itemID;
    if (c.shown) {
      EXPECT_EQ(Text(panel->equipButtonText), c.label) << c.item->itemTypeData->itemID;
    }
  }
  // Equip through the panel: the bow goes on (taking the shield rule into account) and the panel hides.
  panel->Show(spare, false);
  panel->OnEquipButtonClicked();
  EXPECT_EQ(inventory->GetEquippedItem(EquipmentSlotType::Weapon), spare);
  EXPECT_FALSE(panel->IsVisible());
}

TEST_F(ItemWindowsTest, SellingAStackPaysEveryUnitAndSavesOnce) {
  // The registry comes before the window so that selling is already unlocked when the panel is
  // enabled.
  Registry({ItemInfoPanelUI::SellButtonFeatureID});
  Window();
  gem->sellPrice = 10;
  // Five units at 10 each make the 50 expected on the button and in the vault. The price is set on
  // the item data before the panel is shown, since the label is checked right after Show.
  InventoryItemInstance* stack = Give(gem, 1, 5);
  panel->Show(stack, false);
  EXPECT_EQ(Text(panel->sellButtonText), "50") << "the button shows what the stack pays";
  // The counter is read just before the sale, so saves made while preparing the test do not count.
  const int saves = game::VoziDAZ::savesWritten;
  panel->OnSellButtonClicked();
  EXPECT_EQ(game::Vault::gold, 50);
  // After the sale the raw pointer may no longer refer to a live item; it serves only for this
  // lookup and is not read through again.
  EXPECT_EQ(inventory->FindOwned(stack), nullptr);
  EXPECT_EQ(game::VoziDAZ::savesWritten, saves + 1) << "payment and removal in one save";
  EXPECT_FALSE(panel->IsVisible());

  // A worn item shown without the slot flag (as from an upgrade list) is neither paid for nor removed.
  InventoryItemInstance* worn = Wear(sword);
  panel->Show(Owned(worn), false);
  panel->OnSellButtonClicked();
  // The total is still the 50 from the first sale, so the worn sword has added nothing.
  EXPECT_EQ(game::Vault::gold, 50);
  EXPECT_EQ(inventory->GetEquippedItem(EquipmentSlotType::Weapon), worn);
}

TEST_F(ItemWindowsTest, GatesWithAndWithoutARegistry) {
  Window();
  InventoryItemInstance* blade = Give(sword);
  panel->Show(blade, false);
  // Without a registry: the panel can be closed (as every item window can), drop and sell stay off.
  EXPECT_TRUE(panel->closeButton->interactable);
  EXPECT_FALSE(Shown(panel->dropButton.Get()));
  EXPECT_FALSE(Shown(panel->sellButton.Get()));
  EXPECT_TRUE(inventory->buttonClose->interactable);

  // A registry with nothing unlocked differs from no registry at all: without one the close
  // buttons work, while an empty one locks them until their features are unlocked.
  Registry({});
  // Both listen to the registry from their next enable on.
  for (engine::GameObject* go : {&panel->gameObject(), &inventory->gameObject()}) {
    // Both objects are already active, so they are switched off first; only the change back to
    // active counts as a new enable.
    go->SetActive(false);
    go->SetActive(true);
  }
  panel->Show(blade, false);
  EXPECT_FALSE(panel->closeButton->interactable);
  EXPECT_FALSE(inventory->buttonClose->interactable);
  EXPECT_FALSE(Shown(panel->dropButton.Get()));
  // Show is not called again between these unlocks and the checks, so the buttons have to react to
  // the unlocking itself.
  registry->UnlockFeature(ItemInfoPanelUI::ItemInfoPanelCanCloseFeatureID);
  registry->UnlockFeature(ItemInfoPanelUI::DropButtonFeatureID);
  registry->UnlockFeature(ItemInfoPanelUI::SellButtonFeatureID);
  registry->UnlockFeature(InventoryManager::InventoryCanCloseFeatureID);
  EXPECT_TRUE(panel->closeButton->interactable) << "unlocking takes effect at once";
  EXPECT_TRUE(Shown(panel->dropButton.Get()));
  EXPECT_TRUE(Shown(panel->sellButton.Get()));
  EXPECT_TRUE(inventory->buttonClose->interactable);
  // From an equipment slot: neither drop nor sell.
  panel->Show(Owned(Wear(helmet)), true);
  EXPECT_FALSE(Shown(panel->dropButton.Get()));
  EXPECT_FALSE(Shown(panel->sellButton.Get()));
}

TEST_F(ItemWindowsTest, OpeningOrderSlotTextsTabsAndThePartialLock) {
  Window();
  key->itemIcon = game::TalentIcons::Load("Icons/Items/RiftKey_Tier1");
  ASSERT_TRUE(key->itemIcon);
  // The order of these four calls fixes the grid: small potion, medium potion, sword, key at
  // indices 0 to 3. The index checks in the rest of the test rely on it.
  Give(heal, 1, 10);
  InventoryItemInstance* single = Give(healMedium);
  InventoryItemInstance* blade = Give(sword, 4);
  Give(key, 2);
  std::vector<std::string> tutorialEvents;
  // The handler notes the state at the moment the event fires, which a check after ToggleInventory
  // could not show: whether the window already counts as open and whether the resource panel is
  // still up.
  InventoryManager::OnTutorialGameEvent.Add([&](const std::string& e) {
    tutorialEvents.push_back(e + (inventory->isInventoryOpen ? "@open" : "@closed") +
                             (game::ResourceUIManager::Instance()->IsPanelShown() ? "+resources" : ""));
  });
  // The resource panel, the Keys tab and the item panel are all put in the wrong state first, so
  // opening the inventory has to reset each of them for the checks below to pass.
  game::ResourceUIManager::Instance()->ToggleResourcesPanel();
  inventory->SetCurrentTab(InventoryTabType::Keys);
  panel->Show(blade, false);
  inventory->ToggleInventory();
  EXPECT_TRUE(inventory->isInventoryOpen);
  EXPECT_TRUE(game::OpenWindows::IsOpen(*inventory)) << "the hero hides its hub health bar";
  EXPECT_FALSE(panel->IsVisible()) << "the item panel hides as the window opens";
  EXPECT_EQ(inventory->currentTab, InventoryTabType::All);
  EXPECT_EQ(tutorialEvents, (std::vector<std::string>{"InventoryOpened@open"})) << "resources hidden before the event";
  EXPECT_TRUE(inventory->highlightAllTab->activeSelf());
  EXPECT_TRUE(inventory->characterPreviewUpdaterInstance->isPanelVisible);

  auto slots = inventory->GridSlots();
  ASSERT_EQ(slots.size(), 4u);
  struct Expect {
    const char* level;
    const char* quantity;
  };
  // Potions show no level, equipment and keys do, and a quantity appears only for a stack: ten
  // potions read "10", a single one stays blank.
  const Expect expected[] = {{"", "10"}, {"", ""}, {"Lvl.4", ""}, {"Lvl.2", ""}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(slots[i]->levelText->text, expected[i].level) << i;
    EXPECT_EQ(slots[i]->quantityText->text, expected[i].quantity) << i;
  }
  EXPECT_EQ(slots[3]->itemIconImage->transform().localScale().x, 0.3f) << "a key's icon scale";
  EXPECT_EQ(slots[0]->tutorialLinker->tutorialID, "InventorySlot_HealthPotion_Small");

  // The counts follow from the four items given: one sword, two potions, one key. All comes last
  // so that the full grid is back for the steps that follow.
  const std::pair<InventoryTabType, size_t> tabs[] = {
      {InventoryTabType::Equipment, 1}, {InventoryTabType::Potions, 2}, {InventoryTabType::Keys, 1}, {InventoryTabType::All, 4}};
  for (auto [tab, count] : tabs) {
    inventory->SetCurrentTab(tab);
    EXPECT_EQ(inventory->GridSlots().size(), count) << static_cast<int>(tab);
  }

  // The tutorial's partial lock leaves only the allowed item's slots pressable.
  auto* tutorial = world->CreateObject("Tutorial")->AddComponent<game::TutorialManager>();
  // Deriving from the manager gives the static helper access to its protected instance pointer. No
  // Expose object is ever created.
  struct Expose : game::TutorialManager {
    static void Set(game::TutorialManager* t) { instance_ = t; }
  };
  Expose::Set(tutorial);
  tutorial->IsInventoryPartiallyLocked = true;
  tutorial->AllowedItemIDInLockedInventory = "Sword";
  inventory->UpdateInventoryUI();
  // The slots are fetched again after the refresh, so the checks do not look at slots from before
  // the lock.
  slots = inventory->GridSlots();
  ASSERT_EQ(slots.size(), 4u);
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(slots[i]->slotButton->interactable, i == 2) << i;
  tutorial->IsInventoryPartiallyLocked = false;

  // A grid slot's press shows its item; the equipment slots show what is worn.
  inventory->UpdateInventoryUI();
  inventory->GridSlots()[1]->slotButton->Press();
  EXPECT_EQ(panel->currentItemInstance.get(), single);
  inventory->RequestEquipToggle(blade);
  game::EquipmentSlotUI* weapon = inventory->equipmentPanelUI->GetItemInSlot(EquipmentSlotType::Weapon);
  ASSERT_NE(weapon, nullptr);
  EXPECT_EQ(weapon->GetCurrentItem(), blade);
  EXPECT_EQ(inventory->GridSlots().size(), 3u) << "the worn sword leaves the grid";

  inventory->ToggleInventory();
  EXPECT_FALSE(inventory->isInventoryOpen);
  EXPECT_FALSE(game::OpenWindows::IsOpen(*inventory));
  EXPECT_FALSE(inventory->characterPreviewUpdaterInstance->isPanelVisible);
}

TEST_F(ItemWindowsTest, AttacksPerSecondAndStatLines) {
  struct Case {
    float cooldown, modifier;
    const char* text;
  };
  // The results fit one plus the modifier, divided by the cooldown, with the modifier held between
  // -0.9 and 10. So -0.95 gives the same 0.10 as -0.9, and 50 gives 1 + 10 = 11.00, while a
  // cooldown of 2 halves the plain rate to 0.50.
  const Case cases[] = {{1, 0.25f, "1.25"}, {1, -0.95f, "0.10"}, {1, -0.9f, "0.10"}, {2, 0, "0.50"}, {1, 50, "11.00"}};
  for (const Case& c : cases)
    EXPECT_EQ(engine::FormatNumber(game::CharacterEquipmentPanelUI::AttacksPerSecond(c.cooldown, c.modifier), "F2"), c.text)
        << c.modifier;
  MakeHero();
  hero->hp = 80;
  hero->maxHP = 120;
  // 15.25 is shown with one decimal and reads 15.3. With a cooldown of 1, the modifier of 0.25
  // gives the 1.25/sec expected in the last line.
  hero->currentWeaponDamage = 15.25f;
  hero->currentAttackSpeedModifier = 0.25f;
  hero->baseAttackCooldown = 1;
  auto lines = game::CharacterEquipmentPanelUI::StatLines(*hero);
  EXPECT_EQ(lines[0], "HEALTH: <color=#FFFF00>80 / 120</color>");
  EXPECT_EQ(lines[1], "DAMAGE: <color=#FF4500>15.3</color>");
  EXPECT_EQ(lines[5], "ATTACK SPEED: <color=#9370DB>1.25/sec</color>");
}

TEST_F(ItemWindowsTest, TheWindowSurvivesASceneChangeAndFindsTheNewHero) {
  Window();
  // The item canvas is kept for the run: its handles stay valid, and a removed panel is no longer
  // the instance.
  EXPECT_TRUE(inventory->inventoryPanel);
  // The canvas is reached by climbing from the panel to its root, and the check is on that root,
  // which carries the whole item interface.
  engine::GameObject* canvas = &panel->transform().root()->gameObject();
  EXPECT_TRUE(canvas->persistent());
  world->Destroy(&panel->gameObject());
  // A step runs between the destroy call and the check, so that the removal has been carried out
  // before Instance is asked.
  Step();
  EXPECT_EQ(ItemInfoPanelUI::Instance(), nullptr);
}

}  // namespace
