// The rift-key window: the tiers a hero's level may see, the empty selection, a craft that uses
// exactly what is owned (affix counts, no repeats), a fixed level, a tier without its key
// definition (nothing spent, nothing reported), the close gate and the save after a craft.
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/DataState.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/items/UI/KeyCraftingUIController.hpp"
#include "game/items/UI/KeyCraftingWindow.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "tests/game/items/ItemsFixture.hpp"

namespace {

using game::KeyCraftingUIController;
using game::KeyTierData;
using game::ResourceType;

class ReportingQuests : public game::QuestManager {
 public:
  static void Install(ReportingQuests* q) { instance_ = q; }
  void UpdateObjectiveProgress(game::ObjectiveType, const std::string& id, int) override { reports.push_back(id); }
  std::vector<std::string> reports;
};

KeyTierData Tier(const std::string& name, int lo, int hi, int gold, const std::string& key) {
  KeyTierData t;
  t.tierName = name;
  t.minLevel = lo;
  t.maxLevel = hi;
  t.goldCost = gold;
  t.keyItemId = key;
  t.requiredResources = {{ResourceType::Rift_Shard, 3}, {ResourceType::Iron_Ore, 2}};
  return t;
}

class KeyCraftingTest : public itemstest::ItemsTest {
 protected:
  void SetUp() override {
    ItemsTest::SetUp();
    Inventory();
    resources = world->CreateObject("ResourceManager")->AddComponent<game::ResourceManager>();
    resources->LoadResources();
    registry = world->CreateObject("FeatureUnlockManager")->AddComponent<game::FeatureUnlockManager>();
    quests = world->CreateObject("Quests")->AddComponent<ReportingQuests>();
    ReportingQuests::Install(quests);
    ui = game::KeyCraftingWindow::Build(*world);
    ui->itemDatabase = &db;
    ui->availableKeyTiers = {Tier("First", 1, 5, 100, "RiftKey_Tier1"), Tier("Second", 5, 9, 200, "RiftKey_Tier1"),
                             Tier("Broken", 1, 3, 50, "NoSuchKey"), Tier("Third", 10, 14, 300, "RiftKey_Tier1")};
    Step();
    SetGold(0);
  }
  void SetGold(int gold) {
    game::Vault::gold = gold;
    game::VoziDAZ::SetInt("gold", gold);
  }
  void Own(int gold, int shards, int ore) {
    SetGold(gold);
    resources->AddResource(ResourceType::Rift_Shard, shards - resources->GetResource(ResourceType::Rift_Shard));
    resources->AddResource(ResourceType::Iron_Ore, ore - resources->GetResource(ResourceType::Iron_Ore));
  }
  void Choose(size_t index) {
    ASSERT_LT(index, ui->spawnedTierButtons.size());
    ui->spawnedTierButtons[index]->GetComponent<engine::Button>()->Press();
  }

  game::ResourceManager* resources = nullptr;
  game::FeatureUnlockManager* registry = nullptr;
  ReportingQuests* quests = nullptr;
  KeyCraftingUIController* ui = nullptr;
};

TEST_F(KeyCraftingTest, ALevelFourHeroSeesOnlyItsTiersAndTheFirstIsChosen) {
  game::CharacterControls::currentLevel = 4;
  ui->OpenPanel();
  EXPECT_EQ(ui->TierLabels(), (std::vector<std::string>{"First (Lvl. 1-5)", "Broken (Lvl. 1-3)"}));
  ASSERT_NE(ui->currentSelectedTier, nullptr);
  EXPECT_EQ(ui->currentSelectedTier->tierName, "First");
  EXPECT_EQ(ui->keyLevelRangeText->text, "Level: 1-5");
  EXPECT_EQ(ui->keyCraftGoldCostText->text, "100");
  EXPECT_FALSE(ui->craftKeyButton->interactable);

  ui->availableKeyTiers = {Tier("Late", 9, 12, 10, "RiftKey_Tier1")};
  ui->OpenPanel();
  EXPECT_TRUE(ui->TierLabels().empty());
  EXPECT_EQ(ui->keyLevelRangeText->text, "Level: N/A");
  EXPECT_EQ(ui->keyCraftGoldCostText->text, "-");
  EXPECT_FALSE(ui->craftKeyButton->interactable);
}

TEST_F(KeyCraftingTest, ExactPaymentMakesAKeyWithItsAffixCountsAndNoRepeats) {
  game::CharacterControls::currentLevel = 4;
  std::set<int> positives, negatives;
  for (uint32_t seed = 0; seed < 30; ++seed) {
    engine::Random::Seed(seed);
    Own(100, 3, 2);
    ui->OpenPanel();
    ASSERT_TRUE(ui->craftKeyButton->interactable) << seed;
    const size_t before = inventory->inventoryItems.size();
    ui->AttemptCraftKey();
    ASSERT_EQ(inventory->inventoryItems.size(), before + 1);
    EXPECT_EQ(game::Vault::gold, 0);
    EXPECT_EQ(resources->GetResource(ResourceType::Rift_Shard), 0);
    EXPECT_EQ(resources->GetResource(ResourceType::Iron_Ore), 0);
    const game::InventoryItemInstance& made = *inventory->inventoryItems.back();
    EXPECT_GE(made.level, 1);
    EXPECT_LE(made.level, 5);
    const auto& p = made.positiveKeyAffixes;
    const auto& n = made.negativeKeyAffixes;
    EXPECT_TRUE(p.size() >= 1 && p.size() <= 2) << p.size();
    EXPECT_TRUE(n.size() >= 1 && n.size() <= 3) << n.size();
    EXPECT_EQ(std::set<game::PositiveKeyAffix>(p.begin(), p.end()).size(), p.size());
    EXPECT_EQ(std::set<game::NegativeKeyAffix>(n.begin(), n.end()).size(), n.size());
    positives.insert(static_cast<int>(p.size()));
    negatives.insert(static_cast<int>(n.size()));
    EXPECT_FALSE(ui->craftKeyButton->interactable) << "nothing left for a second key";
  }
  EXPECT_EQ(positives, (std::set<int>{1, 2}));
  EXPECT_EQ(negatives, (std::set<int>{1, 2, 3}));
  EXPECT_EQ(std::count(quests->reports.begin(), quests->reports.end(), "craft_rift_key"), 30);
}

TEST_F(KeyCraftingTest, AFixedRangeAlwaysGivesItsLevel) {
  ui->availableKeyTiers = {Tier("Three", 1, 3, 10, "RiftKey_Tier1")};
  ui->availableKeyTiers[0].minLevel = 3;
  game::CharacterControls::currentLevel = 5;
  for (uint32_t seed = 0; seed < 10; ++seed) {
    engine::Random::Seed(seed);
    Own(10, 3, 2);
    ui->OpenPanel();
    ui->AttemptCraftKey();
    EXPECT_EQ(inventory->inventoryItems.back()->level, 3);
  }
}

TEST_F(KeyCraftingTest, ATierWithoutItsKeySpendsAndReportsNothing) {
  game::CharacterControls::currentLevel = 4;
  Own(500, 10, 10);
  ui->OpenPanel();
  Choose(1);  // "Broken"
  ASSERT_EQ(ui->currentSelectedTier->tierName, "Broken");
  const size_t before = inventory->inventoryItems.size();
  ui->AttemptCraftKey();
  EXPECT_EQ(game::Vault::gold, 500);
  EXPECT_EQ(resources->GetResource(ResourceType::Rift_Shard), 10);
  EXPECT_EQ(inventory->inventoryItems.size(), before);
  EXPECT_TRUE(quests->reports.empty());
}

TEST_F(KeyCraftingTest, TheCloseGateAndTheSaveAfterACraft) {
  EXPECT_FALSE(ui->closeKeyCraftingButton->interactable);
  registry->UnlockFeature(KeyCraftingUIController::KeyCraftingCanCloseFeatureID);
  EXPECT_TRUE(ui->closeKeyCraftingButton->interactable) << "usable the moment it is unlocked";

  game::CharacterControls::currentLevel = 4;
  Own(150, 5, 5);
  game::VoziDAZ::Save(true);
  ui->OpenPanel();
  const int saves = game::VoziDAZ::savesWritten;
  ui->AttemptCraftKey();
  EXPECT_EQ(game::VoziDAZ::savesWritten, saves + 1);
  const game::DataState stored = game::VoziDAZ::LoadLocalData();
  std::string gold, shards;
  for (const auto& item : stored.items) {
    if (item.Key == "gold") gold = item.Value;
    if (item.Key == "Resource_Rift_Shard") shards = item.Value;
  }
  EXPECT_EQ(gold, "50");
  EXPECT_EQ(shards, "2");
  ASSERT_TRUE(stored.inventoryData.has_value());
  int keys = 0;
  for (const auto& e : stored.inventoryData->inventoryItems)
    if (e.itemID == "RiftKey_Tier1") {
      ++keys;
      EXPECT_FALSE(e.positiveAffixes.empty()) << "the stored key carries its affixes";
    }
  EXPECT_EQ(keys, 1);
}

TEST_F(KeyCraftingTest, TheAuthoredTiersNameRealKeys) {
  const auto tiers = KeyCraftingUIController::LoadTiers();
  ASSERT_GE(tiers.size(), 3u);
  const game::ItemDatabase* items = game::ItemDatabase::Default();
  ASSERT_NE(items, nullptr);
  for (const KeyTierData& tier : tiers) {
    const game::ItemData* key = items->GetItemByID(tier.keyItemId);
    ASSERT_NE(key, nullptr) << tier.tierName;
    EXPECT_EQ(key->itemType, game::ItemType::Key) << tier.tierName;
    EXPECT_LE(tier.minLevel, tier.maxLevel) << tier.tierName;
  }
}

}  // namespace
