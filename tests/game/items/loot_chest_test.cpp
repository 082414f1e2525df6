// Chests: the level range, the rolls' thresholds, the four loot stages one after another, the
// resource table, and the arena chest's gathering and spill (items left inside reach the inventory).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Items/ChestController.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"
#include "game/items/Items/ResourceRows.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using engine::GameObject;
using engine::Vector3;
using game::ChestController;
using game::Rarity;

constexpr const char* kResourcePath = "Prefabs/Test/Resource";

// Makes a plain pickup object per request and remembers what it was asked for.
class ResourceMaker : public game::ResourceDatabase {
 public:
  mutable std::vector<std::pair<game::ResourceType, int>> made;
  mutable engine::World* world = nullptr;
  GameObject* CreateResourcePickup(game::ResourceType type, int amount, Vector3 position) const override {
    made.push_back({type, amount});
    GameObject* go = world->CreateObject("Resource");
    go->transform().SetPosition(position);
    go->AddComponent<engine::CircleCollider2D>()->SetIsTrigger(true);
    return go;
  }
};

class ChestTest : public testsupport::EngineTest {
 protected:
  game::ItemDatabase items;
  ResourceMaker resources;
  game::ResourceData ore;
  std::shared_ptr<game::WeaponData> sword = std::make_shared<game::WeaponData>();
  std::shared_ptr<game::ConsumableData> potion = std::make_shared<game::ConsumableData>();

  void SetUp() override {
    EngineTest::SetUp();
    engine::Random::Seed(5);
    world->AddModule<engine::PhysicsModule>();
    ChestController::RegisterTemplate();
    game::LootController::RegisterTemplate();
    game::GoldController::RegisterTemplate();
    resources.world = world.get();
    ore.resourceType = game::ResourceType::Aquarite;
    sword->itemID = "Sword";
    sword->itemName = "Sword";
    sword->itemType = game::ItemType::Weapon;
    sword->equipSlot = game::EquipmentSlotType::Weapon;
    sword->itemRarity = Rarity::Rare;
    potion->itemID = "HealthPotion_Small";
    potion->itemType = game::ItemType::Consumable;
    items.Add(sword);
    items.Add(potion);
    SetLevel(1);
  }

  static void SetLevel(int level) {
    game::GameManager::CurrentGameMode = game::GameMode::Key;
    game::GameManager::CurrentKeyLevel = level;
  }

  ChestController* MakeChest(Vector3 at = {0, 0, 0}, bool arena = false) {
    GameObject* go = world->Instantiate(ChestController::TemplatePath, at);
    auto* chest = go->GetComponent<ChestController>();
    chest->isArenaChest = arena;
    chest->itemDatabase = &items;
    chest->resourceDatabase = &resources;
    chest->possibleResources.clear();  // each test authors its own table
    return chest;
  }

  GameObject* MakeHero(Vector3 at) {
    GameObject* hero = world->CreateObject("Hero");
    hero->tag = "Player";
    hero->transform().SetPosition(at);
    hero->AddComponent<engine::Rigidbody2D>();
    hero->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    return hero;
  }

  // Frames until each kind of pickup first appears, from now.
  std::map<std::string, int> Watch(int frames) {
    std::map<std::string, int> firstSeen;
    for (int f = 0; f < frames; ++f) {
      if (!world->FindAll<game::GoldController>().empty()) firstSeen.try_emplace("gold", f);
      for (auto* loot : world->FindAll<game::LootController>())
        firstSeen.try_emplace(loot->itemData == sword.get() ? "equipment" : "potion", f);
      if (!resources.made.empty()) firstSeen.try_emplace("resource", f);
      Step(1, 0.02f);
    }
    return firstSeen;
  }
};

TEST_F(ChestTest, ARegularChestTakesItsLevelRangeFromTheEffectiveLevelAtItsFirstRun) {
  struct Case {
    int level;
    int min, max;
  } cases[] = {{1, 1, 1}, {2, 1, 2}, {3, 1, 3}, {10, 8, 10}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    ChestController* chest = MakeChest();
    Step(1);
    EXPECT_EQ(chest->minLootLevel, c.min) << c.level;
    EXPECT_EQ(chest->maxLootLevel, c.max) << c.level;
  }
  SetLevel(10);
  ChestController* arena = MakeChest({0, 0, 0}, true);
  arena->minLootLevel = 5;
  arena->maxLootLevel = 3;
  Step(1);
  EXPECT_EQ(arena->minLootLevel, 3) << "an arena chest keeps its range, only put in order";
  EXPECT_EQ(arena->maxLootLevel, 3);
}

TEST_F(ChestTest, RollsPassOnEqualDrawsAndTheLastChoiceTakesTheRemainder) {
  ChestController* chest = MakeChest();
  chest->legendaryChance = 0;
  chest->largePotionChance = 0;
  struct Case {
    float draw;
    Rarity rarity;
    const char* potion;
  } cases[] = {
      {0.0f, Rarity::Common, "HealthPotion_Small"},      {0.6f, Rarity::Common, "HealthPotion_Small"},
      {0.61f, Rarity::Uncommon, "HealthPotion_Medium"},  {0.9f, Rarity::Uncommon, "HealthPotion_Medium"},
      {0.95f, Rarity::Rare, "HealthPotion_Large"},       {0.98f, Rarity::Rare, "HealthPotion_Large"},
      {0.99f, Rarity::Legendary, "HealthPotion_Large"}, {1.0f, Rarity::Legendary, "HealthPotion_Large"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chest->RarityForDraw(c.draw), c.rarity) << c.draw;
    EXPECT_EQ(chest->PotionIdForDraw(c.draw), c.potion) << c.draw;
  }
  chest->minGoldAmount = chest->maxGoldAmount = 40;
  chest->goldDropChance = 1;
  EXPECT_EQ(chest->CalculateGoldAmount(), 40);
  chest->canDropGold = false;
  EXPECT_EQ(chest->CalculateGoldAmount(), 0);
  chest->canDropGold = true;
  chest->goldDropChance = 0;
  for (int i = 0; i < 50; ++i) EXPECT_EQ(chest->CalculateGoldAmount(), 0);
}

// Gold, then resources, then equipment, then the potion; each waits for the one before it to land
// (a resource flight is not waited for, only its 0.15 s step). Nothing can be touched in flight.
TEST_F(ChestTest, TheLootStagesComeOutInOrderOneAfterAnother) {
  ChestController* chest = MakeChest();
  chest->minGoldAmount = chest->maxGoldAmount = 40;
  chest->goldDropChance = 1;
  chest->equipmentDropChance = 1;
  chest->potionDropChance = 1;
  chest->smallPotionChance = 1;
  chest->possibleResources.push_back({&ore, true, 1.0f, 2, 2, 0});
  Step(1, 0.02f);
  MakeHero({0, 0, 0});
  std::map<std::string, int> seen = Watch(150);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_TRUE(chest->isOpened);
  const int flight = 25;  // 0.5 s of 0.02 s frames
  EXPECT_GE(seen["resource"] - seen["gold"], flight);
  EXPECT_GE(seen["equipment"] - seen["resource"], 7) << "0.15 s after the resource";
  EXPECT_LT(seen["equipment"] - seen["resource"], flight) << "the resource's flight is not waited for";
  EXPECT_GE(seen["potion"] - seen["equipment"], flight);

  auto coins = world->FindAll<game::GoldController>();
  ASSERT_EQ(coins.size(), 1u) << "one coin carries the whole amount";
  EXPECT_EQ(coins[0]->amount, 40);
  ASSERT_EQ(resources.made.size(), 1u);
  EXPECT_EQ(resources.made[0].second, 2);
  for (auto* loot : world->FindAll<game::LootController>()) {
    EXPECT_EQ(loot->level, 1);
    EXPECT_TRUE(loot->GetComponent<engine::Collider2D>()->enabled()) << "landed";
    const float expected = loot->itemData == potion.get() ? 0.5f : 1.0f;
    EXPECT_FLOAT_EQ(loot->transform().localScale().x, expected);
  }
  // Opening is once only.
  resources.made.clear();
  Watch(100);
  EXPECT_TRUE(resources.made.empty());
  EXPECT_EQ(world->FindAll<game::GoldController>().size(), 1u);
}

TEST_F(ChestTest, WithoutEquipmentOfTheDrawnRarityAnyEquipmentComesAndWithoutAnyOnlyThePotion) {
  sword->itemRarity = Rarity::Legendary;  // the default weights rarely draw it
  for (int round = 0; round < 6; ++round) {
    ChestController* chest = MakeChest({static_cast<float>(round * 10), 0, 0});
    chest->goldDropChance = 0;
    chest->equipmentDropChance = 1;
    chest->potionDropChance = 0;
    Step(1, 0.02f);
    MakeHero({static_cast<float>(round * 10), 0, 0});
    Watch(40);
  }
  EXPECT_EQ(world->FindAll<game::LootController>().size(), 6u);

  game::ItemDatabase potionsOnly;
  potionsOnly.Add(potion);
  ChestController* chest = MakeChest({100, 0, 0});
  chest->itemDatabase = &potionsOnly;
  chest->goldDropChance = 0;
  chest->equipmentDropChance = 1;
  chest->potionDropChance = 1;
  chest->smallPotionChance = 1;
  Step(1, 0.02f);
  MakeHero({100, 0, 0});
  Watch(60);
  auto loot = world->FindAll<game::LootController>();
  ASSERT_EQ(loot.size(), 7u);
  EXPECT_EQ(loot.back()->itemData, potion.get());
}

TEST_F(ChestTest, ResourceRowsScaleWithTheLevelAndWaitForTheirMinimumLevel) {
  struct Case {
    int level;
    int minLocationLevel;
    int low, high;  // 0, 0: the row is skipped
  } cases[] = {{1, 0, 1, 5}, {6, 0, 2, 8}, {11, 0, 2, 10}, {4, 5, 0, 0}, {5, 5, 1, 7}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    std::vector<int> amounts;
    for (int round = 0; round < 60; ++round) {
      resources.made.clear();
      ChestController* chest = MakeChest({static_cast<float>(round * 5), 50, 0});
      chest->canDropGold = false;
      chest->equipmentDropChance = 0;
      chest->potionDropChance = 0;
      chest->possibleResources.push_back({&ore, true, 1.0f, 1, 5, c.minLocationLevel});
      chest->possibleResources.push_back({&ore, false, 1.0f, 1, 5, 0});   // switched off
      chest->possibleResources.push_back({nullptr, true, 1.0f, 1, 5, 0});  // no resource
      Step(1, 0.02f);
      GameObject* hero = MakeHero({static_cast<float>(round * 5), 50, 0});
      Step(3, 0.02f);
      world->Destroy(hero);
      Step(1, 0.02f);
      for (auto& made : resources.made) amounts.push_back(made.second);
      world->Destroy(&chest->gameObject());
    }
    if (c.high == 0) {
      EXPECT_TRUE(amounts.empty()) << c.level;
      continue;
    }
    ASSERT_EQ(amounts.size(), 60u) << c.level;
    EXPECT_EQ(*std::min_element(amounts.begin(), amounts.end()), c.low) << c.level;
    EXPECT_EQ(*std::max_element(amounts.begin(), amounts.end()), c.high) << c.level;
  }
}

TEST_F(ChestTest, TheArenaChestGathersRewardsAndIgnoresWhatDoesNotBelong) {
  ChestController* regular = MakeChest();
  regular->AccumulateReward(sword.get(), 3);
  regular->AccumulateGold(50);
  EXPECT_FALSE(regular->HasPendingRewards());
  regular->OpenAccumulatedRewards();
  EXPECT_FALSE(regular->isOpened);

  ChestController* chest = MakeChest({5, 0, 0}, true);
  chest->AccumulateReward(nullptr, 1);
  chest->AccumulateReward(potion.get(), 1);
  chest->AccumulateGold(0);
  chest->AccumulateGold(-5);
  EXPECT_FALSE(chest->HasPendingRewards());
  chest->AddResourceReward(&ore, 3);
  chest->AddResourceReward(&ore, 4);
  chest->AddResourceReward(nullptr, 4);
  ASSERT_EQ(chest->accumulatedResources.size(), 1u);
  EXPECT_EQ(chest->accumulatedResources[0].amount, 7);
  chest->AccumulateGold(ChestController::MaxPendingGold);
  chest->AccumulateGold(ChestController::MaxPendingGold);
  EXPECT_EQ(chest->accumulatedGold, ChestController::MaxPendingGold) << "saturates for the vault";

  // Nothing pending: it just shows itself open; a second call does nothing.
  ChestController* empty = MakeChest({10, 0, 0}, true);
  Step(1);
  empty->OpenAccumulatedRewards();
  EXPECT_TRUE(empty->isOpened);
  EXPECT_EQ(empty->spriteRenderer->sprite, empty->currentOpenChestSprite);
  empty->OpenAccumulatedRewards();
  Step(30);
  EXPECT_TRUE(world->FindAll<game::GoldController>().empty());
}

// Gold and resources come out at once, items one after another in the order they arrived, 0.2 s
// after each landing.
TEST_F(ChestTest, TheArenaSpillPoursGoldAndResourcesAtOnceAndItemsInTurn) {
  ChestController* chest = MakeChest({0, 0, 0}, true);
  std::vector<std::shared_ptr<game::WeaponData>> pieces;
  for (int i = 0; i < 3; ++i) {
    pieces.push_back(std::make_shared<game::WeaponData>(*sword));
    chest->AccumulateReward(pieces.back().get(), 10 + i);
  }
  chest->AccumulateGold(120);
  chest->AddResourceReward(&ore, 5);
  Step(1, 0.02f);
  chest->OpenAccumulatedRewards();
  EXPECT_FALSE(chest->HasPendingRewards());
  EXPECT_TRUE(chest->isOpened);
  Step(1, 0.02f);
  ASSERT_EQ(world->FindAll<game::GoldController>().size(), 1u);
  EXPECT_EQ(world->FindAll<game::GoldController>()[0]->amount, 120);
  EXPECT_EQ(resources.made.size(), 1u);
  EXPECT_EQ(world->FindAll<game::LootController>().size(), 1u);

  std::vector<int> arrivals;
  size_t known = 1;
  for (int f = 1; f < 200; ++f) {
    Step(1, 0.02f);
    auto loot = world->FindAll<game::LootController>();
    if (loot.size() > known) {
      known = loot.size();
      arrivals.push_back(f);
    }
  }
  auto loot = world->FindAll<game::LootController>();
  ASSERT_EQ(loot.size(), 3u);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(loot[static_cast<size_t>(i)]->level, 10 + i);
  ASSERT_EQ(arrivals.size(), 2u);
  EXPECT_GE(arrivals[0], 33) << "the 0.5 s flight, then 0.2 s";
  EXPECT_GE(arrivals[1] - arrivals[0], 34);
}

TEST_F(ChestTest, ItemsStillInsideWhenTheChestGoesReachTheInventory) {
  auto* inventory = world->CreateObject("Inventory")->AddComponent<game::InventoryManager>();
  inventory->itemDatabase = &items;
  ChestController* chest = MakeChest({0, 0, 0}, true);
  std::vector<std::shared_ptr<game::WeaponData>> pieces;
  for (int i = 0; i < 5; ++i) {
    pieces.push_back(std::make_shared<game::WeaponData>(*sword));
    pieces.back()->itemID = "Piece" + std::to_string(i);
    chest->AccumulateReward(pieces.back().get(), i + 1);
  }
  Step(1, 0.02f);
  chest->OpenAccumulatedRewards();
  Step(10, 0.02f);  // the first piece is in the air
  ASSERT_EQ(chest->itemsStillToSpill().size(), 4u);
  world->Destroy(&chest->gameObject());
  Step(1, 0.02f);
  std::vector<std::string> owned;
  for (const auto& item : inventory->inventoryItems) owned.push_back(item->itemTypeData->itemID);
  EXPECT_EQ(owned, (std::vector<std::string>{"Piece1", "Piece2", "Piece3", "Piece4"}));
  for (const auto& item : inventory->inventoryItems) EXPECT_EQ(item->level, std::stoi(item->itemTypeData->itemID.substr(5)) + 1);
}

// The shipped tables name only resources the registry has, so no row is lost to a typo; the
// chest template carries the chest table.
TEST_F(ChestTest, TheAuthoredResourceTablesLoadWhole) {
  engine::LogCapture log;
  const game::ResourceDatabase* registry = game::ResourceDatabase::Default();
  ASSERT_NE(registry, nullptr);
  for (const char* table : {"chest", "boss", "keyBoss", "arena"}) {
    std::vector<game::ResourceRow> rows = game::ResourceRows::Load(table, registry);
    EXPECT_FALSE(rows.empty()) << table;
    for (const game::ResourceRow& row : rows) {
      EXPECT_NE(row.resourceData, nullptr) << table;
      EXPECT_LE(row.minAmount, row.maxAmount) << table;
    }
  }
  EXPECT_FALSE(log.Contains("LootTables")) << "no row complained";
  GameObject* go = world->Instantiate(ChestController::TemplatePath, {});
  EXPECT_EQ(go->GetComponent<ChestController>()->possibleResources.size(),
            game::ResourceRows::Load("chest", registry).size());
  EXPECT_NE(go->GetComponent<ChestController>()->itemDatabase, nullptr);
}

}  // namespace
