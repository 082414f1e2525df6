// The per-level ability set-up of the archer and the mage: unlocks by exact display name for
// levels 1..L with the ultimate from level 1, numbers restored from the copies taken at creation
// before the rows apply, Set and Add per the class tables (Multiply and unknown rows change
// nothing), and the mage's two odd rows.
#include "tests/game/allies/RangedAllyFixture.hpp"

namespace allytest {
namespace {

using game::ArcherCalledMob;
using game::MageCalledMob;
using UA = game::UpgradeActionType;

class ClassLevelsTest : public RangedAllyTest {
 protected:
  void ArcherClass() {
    MakeClass("archer", {AllyAbilitySO::RainOfArrows, AllyAbilitySO::MultiShot, AllyAbilitySO::HailOfPoisonousArrows});
    Unlock(2, AllyAbilitySO::RainOfArrows);
    Unlock(3, AllyAbilitySO::MultiShot);
  }
  void MageClass() {
    MakeClass("mage", {AllyAbilitySO::FreezeAura, AllyAbilitySO::FireWall, AllyAbilitySO::IceStorm});
    Unlock(2, AllyAbilitySO::FreezeAura);
    Unlock(3, AllyAbilitySO::FireWall);
  }
};

TEST_F(ClassLevelsTest, ArcherAbilitiesUnlockWithTheLevelsAndTheUltimateFromLevelOne) {
  ArcherClass();
  struct Row {
    int level;
    bool rain, volley, barrage;
  };
  for (const Row& row : {Row{0, false, false, false}, Row{1, false, false, true}, Row{2, true, false, true},
                         Row{3, true, true, true}, Row{9, true, true, true}}) {
    SCOPED_TRACE(row.level);
    AtLevel(row.level);
    auto* archer = Summon<ArcherCalledMob>({20, 22}, "archer");
    EXPECT_EQ(archer->isRainOfArrowsUnlocked, row.rain);
    EXPECT_EQ(archer->isMultiShotUnlocked, row.volley);
    EXPECT_EQ(archer->isToxicBarrageUnlocked, row.barrage);
    world->Destroy(&archer->gameObject());
    Step();
  }
}

TEST_F(ClassLevelsTest, AbilitiesAreKnownByTheirExactDisplayName) {
  MakeClass("archer", {"rain of arrows", "Multishot", "Hail of poisonous arrows "});
  Unlock(1, "rain of arrows");
  Unlock(2, "Multishot");
  AtLevel(5);
  auto* archer = Summon<ArcherCalledMob>({20, 22}, "archer");
  EXPECT_FALSE(archer->isRainOfArrowsUnlocked);
  EXPECT_FALSE(archer->isMultiShotUnlocked);
  EXPECT_FALSE(archer->isToxicBarrageUnlocked);
}

// One row at level 1 on a fresh archer; the field it should change and to what (the defaults are
// the authored numbers of the class).
TEST_F(ClassLevelsTest, ArcherUpgradeRowsFollowTheClassTable) {
  struct Row {
    const char* ability;
    const char* parameter;
    UA action;
    float f;
    int i;
    // what to read, and the value expected after the row
    int ArcherCalledMob::*intField;
    float ArcherCalledMob::*floatField;
    float expected;
  };
  using A = ArcherCalledMob;
  const char* rain = AllyAbilitySO::RainOfArrows;
  const char* volley = AllyAbilitySO::MultiShot;
  const char* hail = AllyAbilitySO::HailOfPoisonousArrows;
  const Row rows[] = {
      {rain, "arrowCount", UA::Set, 0, 9, &A::arrowRainCount, nullptr, 9},
      {rain, "arrowCount", UA::Add, 0, 2, &A::arrowRainCount, nullptr, 9},
      {rain, "arrowCount", UA::Multiply, 0, 2, &A::arrowRainCount, nullptr, 7},
      {rain, "damageMultiplier", UA::Set, 2.5f, 0, nullptr, &A::arrowRainDamageMultiplier, 2.5f},
      {rain, "damageMultiplier", UA::Add, 2.5f, 0, nullptr, &A::arrowRainDamageMultiplier, 1.2f},
      {rain, "cooldown", UA::Add, -5, 0, nullptr, &A::arrowRainCooldown, 15},
      {rain, "minEnemies", UA::Set, 0, 2, &A::minEnemiesForArrowRain, nullptr, 2},
      {rain, "minEnemies", UA::Add, 0, 2, &A::minEnemiesForArrowRain, nullptr, 3},
      {rain, "arrowcount", UA::Set, 0, 9, &A::arrowRainCount, nullptr, 7},
      {volley, "arrowCount", UA::Add, 0, 1, &A::multiShotArrowCount, nullptr, 5},
      {volley, "cooldown", UA::Set, 12, 0, nullptr, &A::multiShotCooldown, 12},
      {volley, "damageIncrease", UA::Set, 0.3f, 0, nullptr, &A::multiShotDamageIncrease, 0.3f},
      {volley, "timeBetweenShots", UA::Set, 0.1f, 0, nullptr, &A::timeBetweenShots, 0.1f},
      {volley, "timeBetweenShots", UA::Add, 0.1f, 0, nullptr, &A::timeBetweenShots, 0.3f},
      {hail, "arrowCount", UA::Add, 0, 5, &A::toxicBarrageArrowCount, nullptr, 30},
      {hail, "cooldown", UA::Add, 10, 0, nullptr, &A::toxicBarrageCooldown, 100},
      {hail, "damageMultiplier", UA::Set, 1, 0, nullptr, &A::toxicBarrageDamageMultiplier, 1},
      {hail, "radius", UA::Set, 8, 0, nullptr, &A::toxicBarrageRadius, 8},
      {hail, "radius", UA::Add, 8, 0, nullptr, &A::toxicBarrageRadius, 15},
      {hail, "zoneDuration", UA::Set, 9, 0, nullptr, &A::toxicZoneDuration, 9},
      {hail, "toxicDPSFactor", UA::Set, 2, 0, nullptr, &A::toxicDamagePerSecond, 2},
      // a row of another class's ability changes nothing here
      {AllyAbilitySO::FireWall, "cooldown", UA::Set, 1, 0, nullptr, &A::arrowRainCooldown, 20},
  };
  int n = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.ability) + " " + row.parameter + " " + std::to_string(static_cast<int>(row.action)));
    MakeClass("archer" + std::to_string(n), {rain, volley, hail, AllyAbilitySO::FireWall});
    Upgrade(1, row.ability, row.parameter, row.action, row.f, row.i);
    AtLevel(1);
    auto* archer = Summon<ArcherCalledMob>({20, 22}, classData->allyId);
    if (row.intField)
      EXPECT_EQ(archer->*row.intField, static_cast<int>(row.expected));
    else
      EXPECT_FLOAT_EQ(archer->*row.floatField, row.expected);
    world->Destroy(&archer->gameObject());
    Step();
    ++n;
  }
}

TEST_F(ClassLevelsTest, AnEmptyParameterSetChangesCountAndCooldownTogether) {
  ArcherClass();
  Upgrade(1, AllyAbilitySO::RainOfArrows, "", UA::Set, 12, 10);
  Upgrade(1, AllyAbilitySO::MultiShot, "", UA::Set, 14, 6);
  Upgrade(1, AllyAbilitySO::HailOfPoisonousArrows, "", UA::Set, 60, 40);
  Upgrade(1, AllyAbilitySO::RainOfArrows, "", UA::Add, 100, 100);  // no Add for the empty name
  Upgrade(1, "", "arrowCount", UA::Set, 0, 1);                       // no ability: skipped
  AtLevel(1);
  auto* archer = Summon<ArcherCalledMob>({20, 22}, "archer");
  EXPECT_EQ(archer->arrowRainCount, 10);
  EXPECT_FLOAT_EQ(archer->arrowRainCooldown, 12);
  EXPECT_EQ(archer->multiShotArrowCount, 6);
  EXPECT_FLOAT_EQ(archer->multiShotCooldown, 14);
  EXPECT_EQ(archer->toxicBarrageArrowCount, 40);
  EXPECT_FLOAT_EQ(archer->toxicBarrageCooldown, 60);
}

TEST_F(ClassLevelsTest, RowsApplyForEveryLevelUpToTheAllysOwnOnlyOnceEachTime) {
  ArcherClass();
  Upgrade(2, AllyAbilitySO::RainOfArrows, "arrowCount", UA::Add, 0, 2);
  Upgrade(3, AllyAbilitySO::RainOfArrows, "arrowCount", UA::Add, 0, 3);
  Upgrade(4, AllyAbilitySO::RainOfArrows, "arrowCount", UA::Add, 0, 100);
  AtLevel(3);
  auto* archer = Summon<ArcherCalledMob>({20, 22}, "archer");
  EXPECT_EQ(archer->arrowRainCount, 12);
  // A second set-up starts again from the numbers taken at creation.
  archer->ReInitialize();
  EXPECT_EQ(archer->arrowRainCount, 12);
  // A stored level far past the last row costs no long loop and adds nothing more past it.
  game::AllyProgressionManager::Instance()->SetAllyLevel("archer", 2000000000, false);
  archer->ReInitialize();
  EXPECT_EQ(archer->arrowRainCount, 112);
}

TEST_F(ClassLevelsTest, NumbersAuthoredOnTheTemplateAreWhatTheSetUpStartsFrom) {
  ArcherClass();
  Upgrade(1, AllyAbilitySO::RainOfArrows, "arrowCount", UA::Add, 0, 1);
  AtLevel(1);
  engine::Templates::Register("Test/AuthoredArcher", [](engine::World& w) {
    GameObject* go = w.CreateObject("Archer");
    go->SetActive(false);
    auto* archer = go->AddComponent<ArcherCalledMob>();
    archer->arrowRainCount = 11;
    go->SetActive(true);
    return go;
  });
  GameObject* go = world->Instantiate("Test/AuthoredArcher", {20, 22, 0});
  auto* archer = go->GetComponent<ArcherCalledMob>();
  archer->allyTypeId = "archer";
  archer->player = &hero->gameObject();
  archer->ReInitialize();
  EXPECT_EQ(archer->baseArrowRainCount, 11);
  EXPECT_EQ(archer->arrowRainCount, 12);
}

TEST_F(ClassLevelsTest, WithoutProgressionOrClassDataNothingUnlocks) {
  ArcherClass();
  // no progression manager
  auto* lone = Summon<ArcherCalledMob>({20, 22}, "archer");
  EXPECT_FALSE(lone->isToxicBarrageUnlocked);
  AtLevel(5);
  // an id the database does not know, and an empty archer id
  auto* stranger = Summon<ArcherCalledMob>({21, 22}, "dragon");
  EXPECT_FALSE(stranger->isToxicBarrageUnlocked);
  auto* nameless = Summon<ArcherCalledMob>({22, 22}, "");
  EXPECT_FALSE(nameless->isToxicBarrageUnlocked);
  EXPECT_EQ(nameless->allyTypeId, "");
}

TEST_F(ClassLevelsTest, MageRowsFollowTheClassTableWithTheCooldownThatShrinks) {
  MageClass();
  // Add 10 to both cooldowns: the storm's comes down, the wall's goes up.
  Upgrade(1, AllyAbilitySO::IceStorm, "iceStormCooldown", UA::Add, 10, 0);
  Upgrade(1, AllyAbilitySO::FireWall, "fireWallCooldown", UA::Add, 10, 0);
  // The aura's empty-name Set takes the radius in hundredths from the whole number.
  Upgrade(1, AllyAbilitySO::FreezeAura, "", UA::Set, 0.4f, 450);
  Upgrade(1, AllyAbilitySO::FireWall, "", UA::Set, 1.5f, 7);
  Upgrade(1, AllyAbilitySO::IceStorm, "", UA::Set, 3, 0);
  Upgrade(1, AllyAbilitySO::FireWall, "minEnemiesForFireWall", UA::Add, 0, 1);
  Upgrade(1, AllyAbilitySO::FreezeAura, "slowFactor", UA::Add, 0.5f, 0);   // no Add for it
  Upgrade(1, AllyAbilitySO::FreezeAura, "freezeRadius", UA::Multiply, 3, 0);
  AtLevel(1);
  auto* mage = Summon<MageCalledMob>({20, 22}, "mage");
  EXPECT_FLOAT_EQ(mage->iceStormCooldown, 80);
  EXPECT_FLOAT_EQ(mage->fireWallCooldown, 35);
  EXPECT_FLOAT_EQ(mage->freezeRadius, 4.5f);
  EXPECT_FLOAT_EQ(mage->slowFactor, 0.4f);
  EXPECT_FLOAT_EQ(mage->fireWallDuration, 7);
  EXPECT_FLOAT_EQ(mage->fireWallDamageMultiplier, 1.5f);
  EXPECT_FLOAT_EQ(mage->iceStormDamageMultiplier, 3);
  EXPECT_EQ(mage->minEnemiesForFireWall, 3);
  EXPECT_TRUE(mage->isIceStormUnlocked);
  EXPECT_FALSE(mage->isFreezeAuraUnlocked);
}

TEST_F(ClassLevelsTest, AMageWithoutAnIdIsTakenForTheMageClass) {
  MageClass();
  AtLevel(3);
  auto* mage = Summon<MageCalledMob>({20, 22}, "");
  EXPECT_EQ(mage->allyTypeId, "mage");
  EXPECT_TRUE(mage->isFreezeAuraUnlocked);
  EXPECT_TRUE(mage->isFireWallUnlocked);
  EXPECT_TRUE(mage->isIceStormUnlocked);
}

}  // namespace
}  // namespace allytest
