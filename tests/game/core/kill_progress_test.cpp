/*
 * Checks what the game manager does when enemies die and which allies it asks for help. A kill
 * gives experience that depends on the mob's kind and on the level gap to the hero, and it moves
 * the HUD's progress bar. The ally tests place fake healers and melee fighters in the world, each
 * noting how often it was asked and answering as told. They show which allies are passed over and
 * whether a refusal ends the search.
 */
#include <gtest/gtest.h>

#include "game/enemies/MobController.hpp"
#include "tests/game/core/GameManagerFixture.hpp"

using game::GameManager;
using game::GameMode;

namespace {

class KillProgressTest : public GameManagerFixture {
 protected:
  // Both pointers belong to the world and are made anew for each test, after the base fixture has
  // built it.
  GameManager* gm = nullptr;
  fakes::Hero* hero = nullptr;
  void SetUp() override {
    GameManagerFixture::SetUp();
    gm = MakeGameManager(false);
    hero = fakes::MakeHero(*world);
  }
  game::MobController* Mob(bool boss, bool elite, int level) {
    auto* mob = world->CreateObject("Mob")->AddComponent<game::MobController>();
    mob->isBoss = boss;
    mob->isElite = elite;
    mob->mobLevel = level;
    return mob;
  }
};

// An ordinary mob gives 10 at equal level, 8 one level below the hero and 6 two below. Being above
// helps only up to a limit: 39 levels higher still gives 12. Results are rounded to whole numbers
// with ties to even, so 2.5 becomes 2 and 7.5 becomes 8.
TEST_F(KillProgressTest, ExperienceByKindAndLevelDifference) {
  struct Case {
    int heroLevel;
    bool boss, elite;
    int mobLevel;
    float expected;
  };
  const Case cases[] = {
      {5, false, false, 1, 2},   // 10 x 0.25 = 2.5, halves to even
      {5, true, false, 1, 12},   // 12.5
      {6, true, false, 0, 8},    // 7.5
      {3, false, true, 5, 24},   // an elite two levels above
      {4, false, false, 4, 10},  {4, false, false, 3, 8}, {4, false, false, 2, 6}, {4, true, false, 1, 15},
      {10, true, true, 3, 0},    // seven or more below: nothing
      {1, false, false, 40, 12},
  };
  for (const Case& c : cases) {
    game::CharacterControls::currentLevel = c.heroLevel;
    hero->experience.clear();
    gm->AwardExperienceForKill(Mob(c.boss, c.elite, c.mobLevel));
    ASSERT_EQ(hero->experience.size(), 1u) << "AddExperience is called also for 0";
    EXPECT_EQ(hero->experience[0], c.expected) << "hero " << c.heroLevel << " mob " << c.mobLevel;
  }
}

TEST_F(KillProgressTest, NoHeroMeansNoExperience) {
  world->Destroy(&hero->gameObject());
  // The hero is really gone only after this step; the two calls that follow must then do nothing.
  Step();
  gm->AwardExperienceForKill(Mob(false, false, 1));
  gm->AddExperienceToPlayer(30);
  fakes::Hero* later = fakes::MakeHero(*world);
  gm->AddExperienceToPlayer(30.5f);  // looked up again, unrounded
  // Just the last amount arrives, so the experience awarded while there was no hero was not saved
  // up for the next one.
  EXPECT_EQ(later->experience, std::vector<float>{30.5f});
}

TEST_F(KillProgressTest, ProgressBarFollowsKills) {
  auto* hud = world->CreateObject("Hud")->AddComponent<fakes::Hud>();
  gm->SetTotalEnemiesForLevel(12);
  gm->EnemyKilled();
  // Setting the total pushes 0 of 12 to the bar at once, before the first kill.
  EXPECT_EQ(hud->progress, (std::vector<std::pair<int, int>>{{0, 12}, {1, 12}}));

  // A rift keeps the bar as it was; the first kill sets it.
  hud->progress.clear();
  GameManager::SetKeyMode(4, std::nullopt, std::nullopt);
  gm->SetTotalEnemiesForLevel(8);
  EXPECT_TRUE(hud->progress.empty());
  // A new total also starts the count again from zero, in a rift too, although the bar is not
  // touched.
  EXPECT_EQ(gm->killedEnemiesCount, 0);
  gm->EnemyKilled();
  EXPECT_EQ(hud->progress, (std::vector<std::pair<int, int>>{{1, 8}}));

  // With no total the kill counts but the bar is left alone; the count is not capped.
  hud->progress.clear();
  gm->SetTotalEnemiesForLevel(0);
  gm->EnemyKilled();
  gm->EnemyKilled();
  EXPECT_EQ(gm->killedEnemiesCount, 2);
  EXPECT_TRUE(hud->progress.empty());
}

// Healers that are dying or have no hp are passed over, and the first one left decides the result.
// Its refusal is final: the second is not asked until the first has dropped to 0 hp.
TEST_F(KillProgressTest, DivineProtectionAsksOnlyTheFirstLiveHealer) {
  EXPECT_FALSE(gm->ActivateDivineProtection());
  auto* dying = world->CreateObject("Dying")->AddComponent<fakes::Healer>();
  dying->hp = 10;
  dying->preDeath = true;
  auto* first = world->CreateObject("First")->AddComponent<fakes::Healer>();
  first->hp = 10;
  first->answer = false;  // on its own cooldown
  auto* second = world->CreateObject("Second")->AddComponent<fakes::Healer>();
  second->hp = 10;
  EXPECT_FALSE(gm->ActivateDivineProtection());
  EXPECT_EQ(dying->asked, 0);
  EXPECT_EQ(first->asked, 1);
  EXPECT_EQ(second->asked, 0);
  first->hp = 0;
  EXPECT_TRUE(gm->ActivateDivineProtection());
  EXPECT_EQ(second->asked, 1);
}

// The chains go to the first active tank, and its answer is the result. The flurry asks every
// rogue that is not dying, and one acceptance is enough: rogueA refuses, rogueB accepts, so the
// call returns true.
TEST_F(KillProgressTest, TitanChainsAndBladeFlurry) {
  auto* hidden = world->CreateObject("HiddenTank")->AddComponent<fakes::Melee>();
  hidden->isTank = true;
  hidden->gameObject().SetActive(false);
  auto* tank = world->CreateObject("Tank")->AddComponent<fakes::Melee>();
  tank->isTank = true;
  tank->preDeath = true;  // the tank's dying state is not tested
  tank->answer = false;
  EXPECT_FALSE(gm->ActivateTitanChains());
  EXPECT_EQ(tank->asked, 1);
  EXPECT_EQ(hidden->asked, 0);

  auto* rogueA = world->CreateObject("RogueA")->AddComponent<fakes::Melee>();
  rogueA->isRogue = true;
  rogueA->answer = false;
  auto* rogueB = world->CreateObject("RogueB")->AddComponent<fakes::Melee>();
  rogueB->isRogue = true;
  auto* dead = world->CreateObject("DeadRogue")->AddComponent<fakes::Melee>();
  dead->isRogue = true;
  dead->preDeath = true;
  EXPECT_TRUE(gm->ActivateBladeFlurry());
  EXPECT_EQ(rogueA->asked, 1);
  EXPECT_EQ(rogueB->asked, 1);
  EXPECT_EQ(dead->asked, 0);
}

// Registering the same ally twice leaves one entry and null is ignored, so a single UnregisterMob
// is enough to empty the list.
TEST_F(KillProgressTest, AllyListKeepsEachAllyOnce) {
  auto* ally = world->CreateObject("Ally")->AddComponent<fakes::Healer>();
  gm->RegisterMob(ally);
  gm->RegisterMob(ally);
  gm->RegisterMob(nullptr);
  EXPECT_EQ(gm->calledMobs.size(), 1u);
  gm->UnregisterMob(ally);
  EXPECT_TRUE(gm->calledMobs.empty());
}

}  // namespace
