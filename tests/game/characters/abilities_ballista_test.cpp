// Summoned ballistae: placement, facing, target choice in front of each turret, bolts and their
// damage, lifetime, cooldown, and what missing templates or parts do.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Templates.hpp"
#include "game/characters/Abilities/BallistaController.hpp"
#include "game/characters/Abilities/MeteorStrikeAbility.hpp"
#include "game/characters/Abilities/PoisonTrapAbility.hpp"
#include "game/characters/Abilities/PoisonTrapController.hpp"
#include "game/characters/Abilities/SummonBallistaAbility.hpp"
#include "game/characters/ProjectileController.hpp"
#include "tests/game/characters/GroundAbilitiesFixture.hpp"

namespace {

using abilitytest::GroundAbilitiesTest;
using engine::Vector2;
using game::BallistaController;
using game::MobController;

class BallistaTest : public GroundAbilitiesTest {
 protected:
  // The turrets of the last activation: left one first.
  std::vector<BallistaController*> Turrets() const { return world->FindAll<BallistaController>(); }
  std::vector<game::ProjectileController*> Bolts() const { return world->FindAll<game::ProjectileController>(); }
  // The turrets exist as soon as StartAnimAttack returns, so no frame is stepped here. Null means
  // that nothing was placed. The front entry is the left turret only while no turrets from an
  // earlier summon are still alive.
  BallistaController* Summon() {
    hero->StartAnimAttack(game::SummonBallistaAbility::Index);
    auto turrets = Turrets();
    return turrets.empty() ? nullptr : turrets.front();
  }
};

// The hero stands at (2, 1) and the turrets at x 0.5 and 3.5, which is 1.5 to each side at the
// hero's own height.
TEST_F(BallistaTest, TwoTurretsBesideTheHeroFacingAwayAtTheRequestItself) {
  MakeArmedHero(10, {12}, {2, 1});
  hero->ballistaLifeTime = 2;
  ASSERT_NE(Summon(), nullptr);
  auto turrets = Turrets();
  ASSERT_EQ(turrets.size(), 2u);
  EXPECT_NEAR(turrets[0]->transform().position().x, 0.5f, 1e-4f);
  EXPECT_NEAR(turrets[1]->transform().position().x, 3.5f, 1e-4f);
  EXPECT_NEAR(turrets[1]->transform().position().y, 1, 1e-4f);
  EXPECT_FALSE(turrets[0]->FacingRight());
  EXPECT_TRUE(turrets[1]->FacingRight());
  EXPECT_FLOAT_EQ(turrets[0]->lifeTime, 2);
  EXPECT_FLOAT_EQ(hero->timerAttack, 0) << "no attack timer, no animation";
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(12), 6);

  // The two waits bracket the lifetime of 2 s: both turrets are there at 1.9 s and gone at 2.1 s.
  StepSeconds(1.9f);
  EXPECT_EQ(Turrets().size(), 2u);
  StepSeconds(0.2f);
  EXPECT_TRUE(Turrets().empty()) << "each removes itself after ballistaLifeTime";
}

TEST_F(BallistaTest, EachTurretShootsTheEnemyInFrontOfItOncePerSecond) {
  MakeArmedHero(10, {12});
  // With 1000 health neither enemy dies from the three hits, so each turret keeps its target for
  // the whole count.
  MobController* left = MakeEnemy({-5, 0}, 1000);
  MobController* right = MakeEnemy({6, 0.5f}, 1000);
  Step();
  Summon();
  auto turrets = Turrets();
  Step();
  EXPECT_EQ(turrets[0]->currentTarget.Get(), &left->gameObject());
  EXPECT_EQ(turrets[1]->currentTarget.Get(), &right->gameObject());
  // The wait ends before a fourth cycle could start at 3 s, while the third bolt, leaving at about
  // 2.2 s, has landed by 2.7 s.
  StepSeconds(2.75f);  // cycles at 0, 1 and 2 s; bolts leave 0.2 s into each and fly under 0.5 s
  EXPECT_FLOAT_EQ(left->hp, 1000 - 3 * 10);
  EXPECT_FLOAT_EQ(right->hp, 1000 - 3 * 10);
}

// FireProjectile is called by hand with targets set by hand and no frame between, so neither the
// firing cycle nor the target search plays a part.
TEST_F(BallistaTest, BoltsLeaveFromTheSideSpawnPointWithTheDamageOfTheirMoment) {
  MakeArmedHero(10, {12});
  MobController* enemy = MakeEnemy({-6, 0});
  Step();
  BallistaController* leftTurret = Summon();
  BallistaController* rightTurret = Turrets()[1];
  leftTurret->currentTarget = &enemy->gameObject();
  // This enemy is behind the right turret, which would not choose it on its own; here it only
  // gives the shot something to aim at.
  rightTurret->currentTarget = &enemy->gameObject();
  leftTurret->FireProjectile();
  ASSERT_EQ(Bolts().size(), 1u);
  game::ProjectileController* bolt = Bolts()[0];
  const engine::Vector3 spawn0 = leftTurret->projectileSpawnPoints[0]->transform().position();
  EXPECT_NEAR(bolt->transform().position().x, spawn0.x, 1e-4f);
  EXPECT_FLOAT_EQ(bolt->damage, 10);
  EXPECT_EQ(bolt->fromWho, "Ballista");
  EXPECT_EQ(bolt->owner.Get(), &hero->gameObject());
  EXPECT_FLOAT_EQ(bolt->speed, 10);
  EXPECT_NEAR(bolt->target.x, -6, 1e-4f);

  // Both values change after the turrets were placed, yet the next bolt carries 25 x 2 = 50, so
  // damage is worked out at the shot and not at the summoning.
  hero->currentWeaponDamage = 25;
  hero->ballistaDamageMultiplier = 2;
  rightTurret->FireProjectile();
  ASSERT_EQ(Bolts().size(), 2u);
  // The left turret shot from spawn point 0 and the right one shoots from point 1, so the index
  // follows the facing.
  const engine::Vector3 spawn1 = rightTurret->projectileSpawnPoints[1]->transform().position();
  EXPECT_NEAR(Bolts()[1]->transform().position().x, spawn1.x, 1e-4f);
  EXPECT_GT(spawn1.x, rightTurret->transform().position().x) << "the right turret's own right side";
  EXPECT_FLOAT_EQ(Bolts()[1]->damage, 50);
}

// The limit is strict: an enemy at exactly 90 degrees is refused and one at 89 is taken.
TEST_F(BallistaTest, OnlyTargetsLessThanNinetyDegreesOffTheFacingAreTaken) {
  MakeArmedHero(10, {12});
  Step();
  BallistaController* leftTurret = Summon();
  const engine::Vector2 at = leftTurret->transform().position().xy();
  struct Case {
    float degrees;  // off the turret's facing (-x)
    bool taken;
  };
  for (Case c : {Case{90, false}, Case{89, true}, Case{0, true}, Case{120, false}}) {
    const float r = 3, rad = c.degrees * engine::kDeg2Rad;
    // The turret faces -x, so 0 degrees puts the enemy 3 units straight to its left, 90 degrees
    // straight above it, and 120 degrees above and behind it.
    MobController* enemy = MakeEnemy({at.x - r * std::cos(rad), at.y + r * std::sin(rad)});
    Step();
    EXPECT_EQ(leftTurret->currentTarget.Get() == &enemy->gameObject(), c.taken) << c.degrees << " degrees";
    // Removed at once rather than at the end of a frame, so the next case's search finds only its
    // own enemy.
    world->DestroyImmediate(&enemy->gameObject());
    // Cleared so that each case starts with a fresh search and not with a target kept from the one
    // before.
    leftTurret->currentTarget = nullptr;
  }
}

TEST_F(BallistaTest, AFarTargetInFrontIsKeptAndOneThatCrossesBehindIsDropped) {
  MakeArmedHero(10, {12});
  // The left turret stands at x -1.5, so this enemy is 2.5 units in front of it.
  MobController* enemy = MakeEnemy({-4, 0}, 1000);
  Step();
  BallistaController* leftTurret = Summon();
  Step();
  ASSERT_EQ(leftTurret->currentTarget.Get(), &enemy->gameObject());
  // A turret drops a held target for its angle and not for its distance; the search area matters
  // only when a new one is chosen.
  MoveTo(enemy, {-40, 3});  // far beyond the search square, still in front
  Step();
  EXPECT_EQ(leftTurret->currentTarget.Get(), &enemy->gameObject());
  MoveTo(enemy, {0, 0.5f});  // behind the left turret
  Step();
  EXPECT_EQ(leftTurret->currentTarget.Get(), nullptr);
  // Marked as dying before it moves back in front, so the turret never sees it there as a live
  // enemy.
  enemy->preDeath = true;
  MoveTo(enemy, {-4, 0});
  Step();
  EXPECT_EQ(leftTurret->currentTarget.Get(), nullptr) << "a dying enemy is never a target";
}

TEST_F(BallistaTest, TheDoubleShotAddsASecondBoltToEachCycle) {
  MakeArmedHero(10, {12});
  MobController* enemy = MakeEnemy({-5, 0}, 1000);
  Step();
  BallistaController* leftTurret = Summon();
  // The right turret is switched off so that each point of lost health comes from the left one.
  Turrets()[1]->SetEnabled(false);
  leftTurret->isDoubleShotEnabled = true;
  // This stops short of the second cycle at 1 s, so the loss of 20 is two bolts of 10 from a
  // single cycle.
  StepSeconds(0.9f);
  EXPECT_FLOAT_EQ(enemy->hp, 1000 - 2 * 10);
}

TEST_F(BallistaTest, MissingTemplatesOrPartsPlaceNothingAndStartNoCooldown) {
  MakeArmedHero(10, {12});
  Step();
  engine::LogCapture log;
  hero->arrowPrefab.clear();
  // A new ability is built after each change to arrowPrefab, so the test holds whether the path is
  // read at construction or at activation.
  game::SummonBallistaAbility noBolt(*hero);
  noBolt.Activate(*hero);
  EXPECT_TRUE(Turrets().empty());
  EXPECT_EQ(Warnings(log, "no bolt template"), 1);

  // A turret template without its controller is removed again.
  engine::Templates::Register(game::SummonBallistaAbility::BallistaPrefabPath,
                              [](engine::World& w) { return w.CreateObject("BareTurret"); });
  // The bolt template is valid again, which leaves the turret template as the only thing wrong.
  hero->arrowPrefab = game::CharacterControls::ArrowPath;
  game::SummonBallistaAbility bare(*hero);
  bare.Activate(*hero);
  // The frame gives a removal that waits for the end of the frame time to happen before the
  // lookup.
  Step();
  EXPECT_EQ(world->Find("BareTurret"), nullptr);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(12));
}

TEST_F(BallistaTest, ATurretWithoutTwoSpawnPointsSitsStillAndIsNeverRemoved) {
  MakeArmedHero(10, {12});
  MakeEnemy({-3, 0});
  engine::GameObject* go = world->CreateObject("LoneTurret");
  auto* turret = go->AddComponent<BallistaController>();
  // The bare object has no spawn points. The last argument is a lifetime of 1 s, which the
  // following 1.5 s exceed; the component has turned itself off, so it neither shoots at the enemy
  // in reach nor counts down to its own removal.
  turret->Initialize(hero, hero->enemyLayerMask, hero->arrowPrefab, 10, false, 1);
  StepSeconds(1.5f);
  EXPECT_FALSE(turret->enabled());
  EXPECT_NE(world->Find("LoneTurret"), nullptr);
  EXPECT_TRUE(Bolts().empty());
}

TEST_F(BallistaTest, TheHeroTemplateBuildsTheMeteorTrapAndTurretAbilities) {
  engine::GameObject* go = game::HeroTemplates::SpawnHero(*world, {0, 0, 0});
  ASSERT_NE(go, nullptr);
  Step();
  auto* built = go->GetComponent<game::CharacterControls>();
  // The hero's spawn paths build the meteor, its blast and the trap.
  const struct {
    // The paths are references into the built hero's own fields, so that hero has to live as long
    // as this table.
    const std::string& path;
    const char* object;
  } spawns[] = {{built->meteorPrefab, "Meteor"},
                {built->meteorExplosionPrefab, "MeteorExplosion"},
                {built->poisonTrapPrefab, "Trap"}};
  for (const auto& spawn : spawns) {
    SCOPED_TRACE(spawn.object);
    engine::GameObject* made = world->Instantiate(spawn.path);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name, spawn.object);
    if (spawn.path == built->poisonTrapPrefab) {
      EXPECT_NE(made->GetComponent<game::PoisonTrapController>(), nullptr);
    }
  }
  // A dynamic_cast of null gives null, so each check covers both an empty slot and an ability of
  // the wrong type in it.
  EXPECT_NE(dynamic_cast<game::SummonBallistaAbility*>(built->GetAbility(12)), nullptr);
  EXPECT_NE(dynamic_cast<game::PoisonTrapAbility*>(built->GetAbility(13)), nullptr);
  auto* meteor = dynamic_cast<game::MeteorStrikeAbility*>(built->GetAbility(15));
  ASSERT_NE(meteor, nullptr);
  EXPECT_FLOAT_EQ(meteor->ExplosionRadius(), 5);
}

}  // namespace
