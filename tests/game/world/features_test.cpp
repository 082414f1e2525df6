// Trees, bushes and chests: spacing, counts, chest gold and equipment marks, and the chest itself.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "tests/game/world/LevelFixture.hpp"

namespace {

using engine::Vector2;
using engine::Vector2Int;
using game::GameMode;

// Checks where the generator puts trees, bushes and chests, how it splits the gold among chests,
// and how a chest reacts to being touched. A test either builds a whole level with Generate, or
// starts from Bare and paints a rectangle with Floor so that the number of cells is known before
// PlaceFeatures or PlaceChests is called directly. Random results are held to ranges rather than
// exact values. Tests that loop over seeds remove the chests and the generator by hand, because
// the rounds share one world.
class FeaturesTest : public LevelFixture {
 protected:
  // Trees as their bottom-left cells (every obstacle tile belongs to one 2 x 2 tree).
  std::vector<Vector2Int> Trees() const {
    std::vector<Vector2Int> out;
    // One of a tree's four tiles has a name ending in _BL, so this suffix gives one entry per
    // tree. A tree listed at {4, 7} covers x 4 to 5 and y 7 to 8.
    for (Vector2Int c : generator->obstacleTilemap->GetUsedCells())
      if (generator->obstacleTilemap->GetTileName(c).ends_with("_BL")) out.push_back(c);
    return out;
  }
};

TEST_F(FeaturesTest, ChestGoldGrowsWithTheLevel) {
  Bare(20, 20);
  // The four values lie on 100 + 30 * (level - 1): level 5 gives 100 + 120 = 220 and level 10
  // gives 100 + 270 = 370.
  EXPECT_EQ(generator->TotalChestGold(1), 100);
  EXPECT_EQ(generator->TotalChestGold(2), 130);
  EXPECT_EQ(generator->TotalChestGold(5), 220);
  EXPECT_EQ(generator->TotalChestGold(10), 370);
}

TEST_F(FeaturesTest, GoldSharesStayNearAnEvenSplitOrAreCorrectedToTheTotal) {
  Bare(20, 20);
  // With no chests there is nothing to split: zero and negative counts both give an empty list.
  EXPECT_TRUE(generator->DistributeGoldAmongChests(100, 0).empty());
  EXPECT_TRUE(generator->DistributeGoldAmongChests(100, -2).empty());
  engine::Random::Seed(8);
  std::set<int> lone;
  for (int round = 0; round < 40; ++round)
    for (int total : {100, 130, 370, 7, 1000})
      for (int count = 1; count <= 5; ++count) {
        std::vector<int> shares = generator->DistributeGoldAmongChests(total, count);
        ASSERT_EQ(static_cast<int>(shares.size()), count);
        int sum = 0;
        for (int s : shares) sum += s;
        // The sum may miss the total by 5 percent at most. For 1000 that is 50 gold, but for 7 it
        // is 0.35, which no whole-number miss can meet, so small totals must come out exact.
        EXPECT_TRUE(static_cast<float>(std::abs(total - sum)) <= total * 0.05f || sum == total)
            << total << " over " << count << " gave " << sum;
        // A sum equal to the total may be the result of the correction, which can push a share
        // outside the factor's range, so the 45 to 55 check is limited to splits that were left as
        // drawn.
        if (total == 100 && count == 2 && sum != total) {
          for (int s : shares) EXPECT_TRUE(s >= 45 && s <= 55) << "50 each before a factor in [0.9, 1.1]: " << s;
        }
        if (total == 100 && count == 1) lone.insert(shares[0]);
      }
  // A lone chest's factor ranges over 90..110, but anything beyond 95..105 is set back to 100.
  EXPECT_GE(*lone.begin(), 95);
  // The set is sorted, so its first and last elements are the smallest and largest shares seen. A
  // draw of 108, for example, misses by 8, more than the 5 allowed, and comes back as 100.
  EXPECT_LE(*lone.rbegin(), 105);
  EXPECT_TRUE(lone.count(100));
  // More than three different shares show that the random factor is really applied and the result
  // is not simply 100 each time.
  EXPECT_GT(lone.size(), 3u);
}

TEST_F(FeaturesTest, TreesAndBushesNeverTouch) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    Generate({.locationLevel = 4, .seed = seed});
    std::set<std::pair<int, int>> treeCells = CellsOf(*generator->obstacleTilemap);
    std::vector<Vector2Int> trees = Trees();
    ASSERT_FALSE(trees.empty());
    // The cells are a set, so two overlapping trees would share entries and make it smaller than
    // four times the number of trees.
    EXPECT_EQ(treeCells.size(), trees.size() * 4) << "whole 2 x 2 trees only";
    for (size_t i = 0; i < trees.size(); ++i) {
      for (int dx = 0; dx < 2; ++dx)
        for (int dy = 0; dy < 2; ++dy) {
          Vector2Int c{trees[i].x + dx, trees[i].y + dy};
          EXPECT_TRUE(generator->groundPositions.Contains(c));
          EXPECT_FALSE(generator->wallPositions.Contains(c));
        }
      for (size_t j = i + 1; j < trees.size(); ++j) {
        const int gapX = std::abs(trees[i].x - trees[j].x), gapY = std::abs(trees[i].y - trees[j].y);
        // Corners 3 apart leave one free line between 2-wide trees: one at x 4 fills 4 and 5, the
        // next at x 7 leaves column 6 empty. A gap along one axis is enough.
        EXPECT_TRUE(gapX >= 3 || gapY >= 3) << "trees at " << trees[i].x << "," << trees[i].y << " and "
                                            << trees[j].x << "," << trees[j].y << " touch";
      }
    }
    for (Vector2Int b : generator->decorationTilemap->GetUsedCells()) {
      EXPECT_TRUE(generator->groundPositions.Contains(b));
      // The 3 x 3 block includes the bush's own cell, so this also rules out a bush on top of a
      // tree.
      for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy) {
          EXPECT_FALSE(treeCells.count({b.x + dx, b.y + dy})) << "a bush by a tree at " << b.x << "," << b.y;
          // The middle cell holds the bush itself and has to be left out of the bush check.
          if (dx || dy) {
            EXPECT_FALSE(generator->decorationTilemap->HasTile({b.x + dx, b.y + dy})) << "bushes touch";
          }
        }
    }
    for (auto* chest : Chests()) world->DestroyImmediate(&chest->gameObject());
    world->DestroyImmediate(&generator->gameObject());
  }
}

TEST_F(FeaturesTest, AThousandCellFloorAsksForFiftyTreesAndAHundredBushes) {
  Bare(60, 40);
  // Both corners are included: x 2 to 41 is 40 columns and y 2 to 26 is 25 rows.
  Floor({2, 2}, {41, 26});  // 40 x 25
  ASSERT_EQ(generator->groundPositions.size(), 1000u);
  engine::Random::Seed(5);
  generator->PlaceFeatures(true, true);
  const int trees = static_cast<int>(Trees().size());
  const int bushes = generator->decorationTilemap->usedCellCount();
  // The wanted numbers are upper limits, since the spacing rules can use up the free cells first.
  // The lower limits only show that placement got a good part of the way.
  EXPECT_LE(trees, 50);
  EXPECT_GT(trees, 30);
  EXPECT_LE(bushes, 100);
  EXPECT_GT(bushes, 30);

  // With room to spare the wanted numbers are met exactly.
  Bare(60, 40);
  Floor({2, 2}, {41, 26});
  // The biome is held by a shared pointer, so it is copied before its chances are changed; other
  // holders of the same biome keep their values.
  generator->currentBiome = std::make_shared<game::BiomeData>(*generator->currentBiome);
  // On 1000 cells 0.01 asks for 10 trees and the 0.02 below for 20 bushes, few enough to fit
  // despite the spacing.
  generator->currentBiome->treePlacementChance = 0.01f;
  generator->currentBiome->bushPlacementChance = 0.02f;
  generator->PlaceFeatures(true, true);
  EXPECT_EQ(Trees().size(), 10u);
  EXPECT_EQ(generator->decorationTilemap->usedCellCount(), 20);
  // The same floor is used again, so the old tiles must go first or they would be counted with the
  // new ones.
  generator->obstacleTilemap->ClearAllTiles();
  generator->decorationTilemap->ClearAllTiles();
  generator->PlaceFeatures(false, true);
  EXPECT_EQ(generator->obstacleTilemap->usedCellCount(), 0) << "bushes only";
  EXPECT_EQ(generator->decorationTilemap->usedCellCount(), 20);
}

TEST_F(FeaturesTest, ChestsStandApartAwayFromWallsAndShareTheLevelsGold) {
  int chestsSeen = 0, fourChestLevels = 0;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
    Generate({.locationLevel = 5, .seed = seed});
    auto chests = Chests();
    ASSERT_GE(chests.size(), 1u);
    ASSERT_LE(chests.size(), 4u) << "Medium levels draw 3 or 4";
    chestsSeen += static_cast<int>(chests.size());
    fourChestLevels += chests.size() >= 4 ? 1 : 0;
    int marked = 0;
    float middleSum = 0;
    for (size_t i = 0; i < chests.size(); ++i) {
      game::ChestController* chest = chests[i];
      const engine::Vector3 at = chest->transform().position();
      EXPECT_FLOAT_EQ(at.z, -1);
      EXPECT_EQ(chest->transform().parent(), &generator->transform());
      const Vector2Int cell = generator->groundTilemap->WorldToCell(at);
      // A chest takes three floor cells in a row, starting at the cell its position falls in.
      for (int dx = 0; dx < 3; ++dx) EXPECT_TRUE(generator->groundPositions.Contains({cell.x + dx, cell.y}));
      // The middle cell is cell.x + 1, so the square reaches two cells from it each way: for
      // cell.x = 10 the middle is 11 and x runs from 9 to 13.
      for (int x = cell.x - 1; x <= cell.x + 3; ++x)
        for (int y = cell.y - 2; y <= cell.y + 2; ++y)
          EXPECT_FALSE(generator->wallPositions.Contains({x, y})) << "a wall within 2 cells of the middle cell";
      for (size_t j = i + 1; j < chests.size(); ++j)
        EXPECT_GE(Vector2::Distance(at.xy(), chests[j]->transform().position().xy()), 7.0f);
      marked += chest->ContainsEquipment() ? 1 : 0;
      EXPECT_LE(chest->minGoldAmount, chest->maxGoldAmount);
      // The gold range runs from 0.9 to 1.1 of the chest's share, so its midpoint gives the share
      // back: 55 gold gives 49.5 to 60.5 before rounding, with 55 in the middle.
      middleSum += (chest->minGoldAmount + chest->maxGoldAmount) / 2.0f;
    }
    // Four chests carry two equipment marks; one, two or three chests carry a single one.
    EXPECT_EQ(marked, chests.size() >= 4 ? 2 : 1);
    // The tolerance is 11 gold for the split, 5 percent of 220, plus 2 for rounding the ranges to
    // whole numbers.
    EXPECT_NEAR(middleSum, 220, 220 * 0.05f + 2) << "level 5 chests hold 220 gold together";
    for (auto* chest : chests) world->DestroyImmediate(&chest->gameObject());
    world->DestroyImmediate(&generator->gameObject());
  }
  EXPECT_GT(chestsSeen, 6);
  // At least one seed must give four chests, or the case with two marks would go unchecked.
  EXPECT_GT(fourChestLevels, 0);
}

TEST_F(FeaturesTest, ALoneChestIsTheEquipmentChest) {
  Bare(30, 30);
  Floor({2, 10}, {27, 14});
  // Equal limits take the chance out of the number of chests.
  generator->minChests = generator->maxChests = 1;
  generator->chestPrefab = game::ChestController::TemplatePath;
  generator->PlaceChests();
  auto chests = Chests();
  ASSERT_EQ(chests.size(), 1u);
  EXPECT_TRUE(chests[0]->ContainsEquipment());
  // One share of 95 to 105 gold (100 at level 1), the range 0.9 to 1.1 of it.
  EXPECT_GE(chests[0]->minGoldAmount, 85);
  // 0.9 of 95 is 85.5 and 0.9 of 105 is 94.5, so 85 to 95 admits rounding either way. The upper
  // end, 104.5 to 115.5, widens to 104 to 116 in the same manner.
  EXPECT_LE(chests[0]->minGoldAmount, 95);
  EXPECT_GE(chests[0]->maxGoldAmount, 104);
  EXPECT_LE(chests[0]->maxGoldAmount, 116);
  EXPECT_NEAR(chests[0]->maxGoldAmount - chests[0]->minGoldAmount, 20, 2);
}

TEST_F(FeaturesTest, ChestTemplatesWithoutAControllerOrMissingAltogether) {
  engine::Templates::Register("Test/PlainBox", [](engine::World& w) { return w.CreateObject("Box"); });
  Bare(30, 30);
  Floor({2, 2}, {27, 27});
  generator->minChests = generator->maxChests = 2;
  generator->chestPrefab = "Test/PlainBox";
  generator->PlaceChests();
  int boxes = 0;
  // These boxes have no ChestController to search for, so they are counted by name among the
  // generator's children.
  for (engine::Transform* child : generator->transform().children()) boxes += child->gameObject().name == "Box" ? 1 : 0;
  EXPECT_EQ(boxes, 2) << "they stand, without marks or gold";

  engine::LogCapture log;
  generator->chestPrefab = "Prefabs/NoSuchChest";
  generator->PlaceChests();
  EXPECT_TRUE(log.Contains("no template registered at 'Prefabs/NoSuchChest'"));
  generator->chestPrefab.clear();
  generator->PlaceChests();
  game::GameManager::CurrentGameMode = GameMode::Key;
  generator->chestPrefab = game::ChestController::TemplatePath;
  generator->PlaceChests();
  // One check covers three calls that must place no chest: an unregistered template, a cleared
  // path, and Key mode with a valid template. The plain boxes from before still stand but have no
  // controller.
  EXPECT_TRUE(Chests().empty());
}

TEST_F(FeaturesTest, TheHeroOpensARegularChestOnceByWalkingIn) {
  world->AddModule<engine::PhysicsModule>();
  // No level is generated here, so the template must be registered before Instantiate can find it
  // by path.
  game::ChestController::RegisterTemplate();
  engine::GameObject* regular = world->Instantiate(game::ChestController::TemplatePath, {0, 0, -1});
  engine::GameObject* arena = world->Instantiate(game::ChestController::TemplatePath, {0, 5, -1});
  ASSERT_NE(regular, nullptr);
  auto* chest = regular->GetComponent<game::ChestController>();
  auto* arenaChest = arena->GetComponent<game::ChestController>();
  // The flag has to be set before the equipment mark is tried, because the refusal depends on it.
  arenaChest->isArenaChest = true;
  arenaChest->SetContainsEquipment(true);
  EXPECT_FALSE(arenaChest->ContainsEquipment()) << "the arena chest takes no equipment mark";
  auto* renderer = regular->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(chest->currentClosedChestSprite, nullptr);
  EXPECT_EQ(renderer->sprite, chest->currentClosedChestSprite);

  engine::GameObject* walker = world->CreateObject("Hero");
  walker->tag = "Player";
  walker->transform().SetPosition({-3, 0, 0});
  auto* body = walker->AddComponent<engine::Rigidbody2D>();
  walker->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
  // With the hero three units away the chest must stay shut, which ties the later opening to the
  // contact.
  Step(3, 0.02f);
  EXPECT_FALSE(chest->isOpened);
  body->SetPosition({0, 0});
  Step(3, 0.02f);
  EXPECT_TRUE(chest->isOpened);
  EXPECT_EQ(renderer->sprite, chest->currentOpenChestSprite);
  body->SetPosition({0, 5});
  Step(3, 0.02f);
  EXPECT_FALSE(arenaChest->isOpened) << "the arena chest never opens by contact";
}

}  // namespace
