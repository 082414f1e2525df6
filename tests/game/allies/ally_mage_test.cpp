// The mage's abilities: the fire wall's rules (a group, or a lone boss or elite), the freeze aura's
// slows let go on leaving, death and locking, the charge glow, and the ice storm: bosses first, a
// hit per catch, and a freeze of its own that other roots neither end nor are ended by.
#include "game/allies/IceStorm.hpp"
#include "game/characters/Spells/FireWallSpell.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/content/RangedAllyTemplates.hpp"
#include "tests/game/allies/RangedAllyFixture.hpp"

namespace allytest {
namespace {

using game::IceStorm;
using game::MageCalledMob;
using game::MobController;

class MageTest : public RangedAllyTest {
 protected:
  void SetUp() override {
    RangedAllyTest::SetUp();
    game::SpellTemplates::BuildSpawner(*world);
    MakeClass("mage", {AllyAbilitySO::FreezeAura, AllyAbilitySO::FireWall, AllyAbilitySO::IceStorm});
    Unlock(2, AllyAbilitySO::FreezeAura);
    Unlock(3, AllyAbilitySO::FireWall);
  }
  MageCalledMob* Mage(int level, Vector2 at = {20, 22}) {
    AtLevel(level);
    auto* mage = Summon<MageCalledMob>(at, "mage");
    Step();
    return mage;
  }
  std::vector<game::FireWallSpell*> Walls() const { return world->FindAll<game::FireWallSpell>(); }
  IceStorm* CastStorm(MageCalledMob* mage) {
    EXPECT_TRUE(mage->ActivateIceStorm());
    auto storms = world->FindAll<IceStorm>();
    return storms.empty() ? nullptr : storms.back();
  }
};

TEST_F(MageTest, AFireWallNeedsAGroupOrALoneBossOrElite) {
  struct Case {
    const char* what;
    std::vector<Vector2> enemies;
    bool boss, elite;
    bool wall;
    Vector2 at;
  };
  const Case cases[] = {
      {"one normal enemy", {{23, 22}}, false, false, false, {}},
      {"one boss", {{23, 22}}, true, false, true, {23, 22}},
      {"one elite", {{23, 24}}, false, true, true, {23, 24}},
      {"three enemies", {{22, 22}, {24, 22}, {23, 25}}, false, false, true, {23, 23}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MageCalledMob* mage = Mage(3, {18, 22});
    mage->attackCD = mage->timerAttack = 1000;  // no fireballs in the way
    std::vector<engine::Ref<GameObject>> made;
    for (Vector2 at : c.enemies) {
      MobController* enemy = Dummy(at);
      enemy->isBoss = c.boss;
      enemy->isElite = c.elite;
      made.emplace_back(&enemy->gameObject());
    }
    mage->CheckFireWall();
    auto walls = Walls();
    ASSERT_EQ(walls.size(), c.wall ? 1u : 0u);
    if (c.wall) {
      EXPECT_NEAR(walls[0]->transform().position().x, c.at.x, 1e-3f);
      EXPECT_NEAR(walls[0]->transform().position().y, c.at.y, 1e-3f);
      EXPECT_FLOAT_EQ(walls[0]->damage, 10);
      EXPECT_FLOAT_EQ(walls[0]->duration, 5);
      EXPECT_FLOAT_EQ(mage->fireWallTimer, 25);
    }
    for (auto& r : made)
      if (GameObject* go = r.Get()) world->Destroy(go);
    for (auto* w : walls) world->Destroy(&w->gameObject());
    world->Destroy(&mage->gameObject());
    Step();
  }
}

TEST_F(MageTest, TheWallWaitsForItsCooldownThenComesAtTheNextCheck) {
  MageCalledMob* mage = Mage(3, {18, 22});
  mage->attackCD = mage->timerAttack = 1000;
  for (Vector2 at : {Vector2{22, 22}, Vector2{23, 23}}) Dummy(at);
  StepSeconds(1.6f);  // the first check, 1.5 s after the first run
  EXPECT_EQ(mage->fireWallsPlaced, 1);
  for (auto* w : Walls()) world->Destroy(&w->gameObject());
  StepSeconds(24);
  EXPECT_EQ(mage->fireWallsPlaced, 1);
  StepSeconds(1.6f);
  EXPECT_EQ(mage->fireWallsPlaced, 2);
}

TEST_F(MageTest, TheAuraLetsGoOfEnemiesThatLeaveDieOrOutliveIt) {
  MageCalledMob* mage = Mage(2);
  mage->attackCD = mage->timerAttack = 1000;
  MobController* walker = Dummy({21, 22});
  MobController* dier = Dummy({19, 22});
  MobController* stayer = Dummy({20, 23});
  const float walkerSpeed = walker->moveSpeed;
  StepSeconds(0.3f);
  ASSERT_EQ(mage->slowedEnemies.size(), 3u);
  EXPECT_NEAR(walker->moveSpeed, walkerSpeed * 0.7f, 1e-3f);
  EXPECT_TRUE(mage->currentAuraEffectInstance);
  walker->transform().SetPosition({30, 22, 0});
  StepSeconds(0.26f);  // the next check
  EXPECT_NEAR(walker->moveSpeed, walkerSpeed, 1e-3f);
  EXPECT_EQ(mage->slowedEnemies.size(), 2u);
  dier->hp = 0;
  StepSeconds(0.26f);
  EXPECT_EQ(mage->slowedEnemies.size(), 1u);
  // A set-up at a level without the aura lets go at once and takes the ring away.
  game::AllyProgressionManager::Instance()->SetAllyLevel("mage", 1, false);
  mage->ReInitialize();
  EXPECT_TRUE(mage->slowedEnemies.empty());
  EXPECT_NEAR(stayer->moveSpeed, walkerSpeed, 1e-3f);
  Step();
  EXPECT_FALSE(mage->currentAuraEffectInstance);
}

TEST_F(MageTest, AMageSwitchedOffOrRemovedLetsGoOfItsSlows) {
  MageCalledMob* mage = Mage(2);
  MobController* enemy = Dummy({21, 22});
  const float speed = enemy->moveSpeed;
  StepSeconds(0.3f);
  ASSERT_LT(enemy->moveSpeed, speed);
  mage->gameObject().SetActive(false);
  EXPECT_NEAR(enemy->moveSpeed, speed, 1e-3f);
  EXPECT_TRUE(mage->slowedEnemies.empty());
}

TEST_F(MageTest, AnAttackShowsTheChargeGlowForHalfASecond) {
  MageCalledMob* mage = Mage(1);
  GameObject* target = &Dummy({24, 22})->gameObject();
  mage->currentTarget = target;
  mage->HandleAttack();
  auto charges = [&] {
    int n = 0;
    for (engine::Transform* child : mage->transform().children())
      if (child->gameObject().name == "MagicChargeEffect" && !child->gameObject().IsDestroyed()) ++n;
    return n;
  };
  EXPECT_EQ(charges(), 1);
  StepSeconds(0.4f);
  EXPECT_EQ(charges(), 1);
  StepSeconds(0.2f);
  EXPECT_EQ(charges(), 0);
}

TEST_F(MageTest, TheStormFreezesBossesFirstAndHurtsEachEnemyOncePerCatch) {
  MageCalledMob* mage = Mage(1);
  mage->attackCD = mage->timerAttack = 1000;
  MobController* normal = Dummy({21, 22});
  MobController* boss = Dummy({19, 22});
  boss->isBoss = true;
  MobController* elite = Dummy({20, 24});
  elite->isElite = true;
  IceStorm* storm = CastStorm(mage);
  ASSERT_NE(storm, nullptr);
  storm->movementSpeed = 0;  // it stays put for this test
  EXPECT_FLOAT_EQ(storm->stormDamage, 20);
  EXPECT_FLOAT_EQ(mage->iceStormTimer, 90);
  EXPECT_FALSE(mage->ActivateIceStorm());  // cooling down
  StepSeconds(0.15f);
  ASSERT_EQ(storm->currentEnemiesInRadius.size(), 3u);
  EXPECT_EQ(storm->currentEnemiesInRadius[0].Get(), boss);
  EXPECT_EQ(storm->currentEnemiesInRadius[1].Get(), elite);
  EXPECT_EQ(storm->currentEnemiesInRadius[2].Get(), normal);
  for (MobController* m : {normal, boss, elite}) {
    EXPECT_TRUE(m->isImmobilized);
    EXPECT_FLOAT_EQ(m->hp, 100000 - 20);
  }
  // Still inside at the 3 s release test: stays frozen, and is not hurt again.
  StepSeconds(3.2f);
  EXPECT_TRUE(normal->isImmobilized);
  EXPECT_FLOAT_EQ(normal->hp, 100000 - 20);
  // Out of the storm, it is let go at the next check; caught again, it is hurt again.
  normal->transform().SetPosition({34, 22, 0});
  StepSeconds(0.15f);
  EXPECT_FALSE(normal->isImmobilized);
  normal->transform().SetPosition({21, 22, 0});
  StepSeconds(0.15f);
  EXPECT_TRUE(normal->isImmobilized);
  EXPECT_FLOAT_EQ(normal->hp, 100000 - 40);
  EXPECT_FLOAT_EQ(boss->hp, 100000 - 20);
  // The end lets go of everyone and removes the storm.
  StepSeconds(5);
  for (MobController* m : {normal, boss, elite}) EXPECT_FALSE(m->isImmobilized);
  EXPECT_TRUE(world->FindAll<IceStorm>().empty());
}

TEST_F(MageTest, TheStormAndTheHerosRootsDoNotEndEachOthersHold) {
  MageCalledMob* mage = Mage(1);
  mage->attackCD = mage->timerAttack = 1000;
  MobController* enemy = Dummy({21, 22});
  IceStorm* storm = CastStorm(mage);
  ASSERT_NE(storm, nullptr);
  storm->movementSpeed = 0;
  StepSeconds(0.15f);
  ASSERT_TRUE(enemy->isImmobilized);
  // Roots come and go while the storm holds it.
  enemy->ApplyImmobilize();
  enemy->RemoveImmobilize();
  EXPECT_TRUE(enemy->isImmobilized);
  // Roots taken while frozen outlast the storm.
  enemy->ApplyImmobilize();
  StepSeconds(8.2f);
  ASSERT_TRUE(world->FindAll<IceStorm>().empty());
  EXPECT_TRUE(enemy->isImmobilized);
  enemy->RemoveImmobilize();
  EXPECT_FALSE(enemy->isImmobilized);
  // Two storms on one enemy: the first to let go leaves the other's hold.
  enemy->ApplyImmobilize(this);
  enemy->ApplyImmobilize(mage);
  enemy->RemoveImmobilize(this);
  EXPECT_TRUE(enemy->isImmobilized);
  enemy->RemoveImmobilize(mage);
  EXPECT_FALSE(enemy->isImmobilized);
}

TEST_F(MageTest, TheStormWandersButStaysNearWhereItWasCast) {
  MageCalledMob* mage = Mage(1);
  IceStorm* storm = CastStorm(mage);
  ASSERT_NE(storm, nullptr);
  const Vector3 start = storm->startPosition;
  EXPECT_FLOAT_EQ(start.z, -2);
  float farthest = 0;
  Vector3 first = storm->transform().position();
  bool moved = false;
  for (int frame = 0; frame < 7 * 60; ++frame) {
    Step();
    if (!world->FindAll<IceStorm>().empty()) {
      const Vector3 p = storm->transform().position();
      farthest = std::max(farthest, Vector2::Distance(p.xy(), start.xy()));
      moved = moved || Vector2::Distance(p.xy(), first.xy()) > 0.5f;
    }
  }
  EXPECT_TRUE(moved);
  EXPECT_LE(farthest, storm->movementBoundaryRadius + 0.5f);
}

TEST_F(MageTest, AStormTemplateWithoutItsStormIsRemovedAndTheCastFails) {
  MageCalledMob* mage = Mage(1);
  engine::Templates::Register("Test/EmptyStorm", [](engine::World& w) { return w.CreateObject("EmptyStorm"); });
  mage->iceStormPrefab = "Test/EmptyStorm";
  EXPECT_FALSE(mage->ActivateIceStorm());
  EXPECT_FLOAT_EQ(mage->iceStormTimer, 0);
  Step();
  EXPECT_EQ(world->Find("EmptyStorm"), nullptr);
  // Locked, or dying: no storm either.
  mage->iceStormPrefab = game::RangedAllyTemplates::IceStorm;
  mage->isIceStormUnlocked = false;
  EXPECT_FALSE(mage->ActivateIceStorm());
  mage->isIceStormUnlocked = true;
  mage->PreDeath();
  EXPECT_FALSE(mage->ActivateIceStorm());
}

}  // namespace
}  // namespace allytest
