// Area roots and shield bash: damage, radius, stun and cooldown against enemies, and its talent-changed numbers.
#include <gtest/gtest.h>

#include "engine/core/Templates.hpp"
#include "game/characters/Abilities/AreaRootsAbility.hpp"
#include "game/characters/Abilities/ShieldBashAbility.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/game/characters/EnemyTargetsFixture.hpp"

namespace {

using abilitytest::EnemyTargetsTest;
using game::ShieldBashAbility;
using Op = game::TalentModificationOperation;

// Shared setup for the shield bash (ability 5) and area roots (ability 3) tests. The tests set the
// weapon damage and ability records by hand, so expected hit points can be worked out from the 100
// an enemy starts with.
class CloseCombatTest : public EnemyTargetsTest {
 protected:
  CloseCombatTest() { enemyHeadHeight = 0; }
  // The cast gives null when slot 5 is empty or holds another ability type, so a test should
  // assert the result before using it.
  ShieldBashAbility* Bash() const { return dynamic_cast<ShieldBashAbility*>(hero->GetAbility(5)); }
};

// The bash deals half the weapon damage: 20 * 0.5 = 10 leaves the near enemy at 90. With the
// default radius of 1.5, an enemy at 1.0 is hit and one at 3.0 is not.
TEST_F(CloseCombatTest, ShieldBashHitsAndStunsEnemiesInItsRadius) {
  MakeHero();
  hero->currentWeaponDamage = 20;
  hero->availableAbilities = {Ability(5, game::WeaponType::Sword, 6)};
  game::MobController* near = MakeEnemy({1.0f, 0});
  game::MobController* far = MakeEnemy({3.0f, 0});
  Step(2);
  ASSERT_NE(Bash(), nullptr);
  EXPECT_EQ(hero->GetModifiableAbility(5), Bash());

  // StartAnimAttack only requests ability 5; the animation event carries it out. Calling the event
  // by hand avoids having to play the clip. The 6 s cooldown checked below comes from the ability
  // record.
  hero->StartAnimAttack(5);
  hero->OnAttackAnimationEvent();
  EXPECT_FLOAT_EQ(near->hp, 100 - 20 * 0.5f);
  EXPECT_TRUE(near->isStunned);
  EXPECT_FLOAT_EQ(far->hp, 100);
  EXPECT_FALSE(far->isStunned);
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(5), 6);
}

// At 0.8 the enemy is well inside the radius, so only preDeath keeps it from counting. A bash that
// finds no live enemy costs no cooldown.
TEST_F(CloseCombatTest, ShieldBashWithOnlyADyingEnemyStartsNoCooldown) {
  MakeHero();
  hero->availableAbilities = {Ability(5)};
  game::MobController* dying = MakeEnemy({0.8f, 0});
  dying->preDeath = true;
  Step(2);
  Bash()->Activate(*hero);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(5));
  EXPECT_FALSE(dying->isStunned);
}

TEST_F(CloseCombatTest, TalentsChangeTheBashThroughItsStatNames) {
  MakeHero();
  hero->currentWeaponDamage = 20;
  hero->availableAbilities = {Ability(5)};
  Step();
  game::IModifiableAbility* bash = hero->GetModifiableAbility(5);
  ASSERT_NE(bash, nullptr);
  // Set replaces the 1.5 radius with 2, the percentage Multiply gives 1 * (1 + 0.5) = 1.5, and Add
  // makes the 3 s stun 4 s.
  bash->ApplyTalentStatModifier("Radius", 2, Op::Set, false);
  bash->ApplyTalentStatModifier("DamageMultiplier", 0.5f, Op::Multiply, true);
  bash->ApplyTalentStatModifier("StunDuration", 1, Op::Add, false);
  bash->ApplyTalentStatModifier("radius", 99, Op::Set, false);  // names are exact
  EXPECT_FLOAT_EQ(bash->GetCurrentValueForStat("DamageMultiplier"), 1.5f);
  // Reading uses other names than writing: the stun is changed as "StunDuration" but read as
  // "Duration". A name the getter does not know, "Radius" included, gives 0.
  EXPECT_FLOAT_EQ(bash->GetCurrentValueForStat("Duration"), 4);
  EXPECT_FLOAT_EQ(bash->GetCurrentValueForStat("Radius"), 0);
  EXPECT_FLOAT_EQ(bash->GetCurrentValueForStat("StunDuration"), 0);
  EXPECT_FLOAT_EQ(bash->GetCurrentValueForStat("Unknown"), 0);

  // The wider bash now reaches an enemy 1.9 away and hits harder.
  game::MobController* enemy = MakeEnemy({1.9f, 0});
  Step(2);
  Bash()->Activate(*hero);
  // The talent multiplier stacks on the built-in half: 20 * 0.5 * 1.5 = 15, leaving 85.
  EXPECT_FLOAT_EQ(enemy->hp, 100 - 20 * 0.5f * 1.5f);

  hero->ResetAllModifiableAbilityStats();
  EXPECT_FLOAT_EQ(Bash()->CurrentRadius(), 1.5f);
  EXPECT_FLOAT_EQ(Bash()->CurrentStunDuration(), 3);
  EXPECT_FLOAT_EQ(Bash()->CurrentDamageMultiplier(), 1);
}

// Roots deal half the weapon damage, 10 * 0.5 = 5, so the inner enemy drops to 95. The template
// registered here counts how often the picture is spawned.
TEST_F(CloseCombatTest, AreaRootsHurtsPinsAndReleasesAfterRootsDuration) {
  int visuals = 0;
  engine::Templates::Register(game::AreaRootsAbility::VisualPrefabPath, [&](engine::World& w) {
    ++visuals;
    return w.CreateObject("Roots");
  });
  MakeHero();
  hero->currentWeaponDamage = 10;
  hero->rootsDuration = 1;
  hero->availableAbilities = {Ability(3, game::WeaponType::Sword, 5)};
  game::MobController* inside = MakeEnemy({3.5f, 0});
  game::MobController* outside = MakeEnemy({5.0f, 0});
  Step(2);
  hero->GetAbility(3)->Activate(*hero);
  EXPECT_FLOAT_EQ(inside->hp, 95);
  EXPECT_TRUE(inside->isImmobilized);
  EXPECT_FALSE(outside->isImmobilized);
  EXPECT_EQ(visuals, 1);
  EXPECT_TRUE(hero->IsAbilityCoolingDown(3));
  // With rootsDuration at 1, the pin ends at 1 s and the picture at 1.5 s. Stepping to 1.1 s lands
  // between the two, and the next 0.5 s passes the second.
  StepSeconds(1.1f);
  EXPECT_FALSE(inside->isImmobilized);
  EXPECT_NE(world->Find("Roots"), nullptr) << "the picture outlasts the roots by half a second";
  StepSeconds(0.5f);
  EXPECT_EQ(world->Find("Roots"), nullptr);
}

TEST_F(CloseCombatTest, AreaRootsCooldownStartsOnAnyColliderButNotOnNothing) {
  MakeHero();
  hero->availableAbilities = {Ability(3)};
  Step();
  hero->GetAbility(3)->Activate(*hero);  // nothing near: no cooldown, and no template: no picture
  EXPECT_FALSE(hero->IsAbilityCoolingDown(3));
  // Unlike the shield bash, area roots start their cooldown even when the only enemy in reach is
  // dying.
  MakeEnemy({1, 0})->preDeath = true;
  Step(2);
  hero->GetAbility(3)->Activate(*hero);
  EXPECT_TRUE(hero->IsAbilityCoolingDown(3));
}

}  // namespace
