// The healer: whom it heals and in which order, the heal on the push's release, the mana shield's
// targets, the healing aura's rule and rate, Divine Protection across healers, and its level set-up.
#include "engine/render/ParticleSystem.hpp"
#include "game/characters/Spells/HealingAura.hpp"
#include "game/characters/Spells/ShieldSpell.hpp"
#include "tests/game/allies/MeleeAllyFixture.hpp"

namespace allytest {
namespace {

using game::HealerCalledMob;
using game::MeleeCalledMob;

// Adds healer helpers to the melee fixture. The tests mostly call the healer's steps by hand,
// choosing a target or spell and then firing the animation event, so that each stage can be
// checked without waiting for the animation.
class HealerAllyTest : public MeleeAllyTest {
 protected:
  HealerCalledMob* Healer(Vector2 at) {
    HealerCalledMob* healer = MakeMelee<HealerCalledMob>(at, "healer");
    healer->detectionRadius = 8;
    return healer;
  }
  // Fixes the maximum at 100, so a share of 0.7 means 70 points and expected health can be read
  // directly in points. It overwrites any health the class set-up gave.
  void SetShare(game::BaseCharacterController* c, float share) {
    c->maxHP = 100;
    c->hp = 100 * share;
  }
};

// The rows pin the order of choice: a hero below 0.9, then the most hurt ally, then a hero with a
// lighter wound. In the first row the hero at 0.85 wins although an ally is at 0.2.
TEST_F(HealerAllyTest, HealTargetOrder) {
  HealerCalledMob* healer = Healer({11, 10});
  MeleeCalledMob* a = MakeMelee({12, 11}, "rogue");
  MeleeCalledMob* b = MakeMelee({16, 10}, "rogue");
  struct Case {
    float hero, a, b;
    const char* expected;  // "hero", "a", "b" or "none"
  };
  const Case cases[] = {
      {0.85f, 0.2f, 1, "hero"},  // below 0.9 the hero wins over every ally
      {0.95f, 0.98f, 1, "a"},    // a hurt ally before a lightly hurt hero
      {0.95f, 1, 1, "hero"},     // the hero alone
      {0.99f, 1, 1, "none"},     // nobody below 0.99
      {1, 0.6f, 0.4f, "b"},      // the most hurt ally, whatever the distances
  };
  for (const Case& c : cases) {
    SetShare(hero, c.hero);
    SetShare(a, c.a);
    SetShare(b, c.b);
    // One healer serves every row, so each search must replace the previous answer. The fourth row
    // shows it: the third left the hero as the target, and now the result has to be empty.
    healer->FindHealTarget();
    GameObject* got = healer->healTarget.Get();
    const std::string name = !got ? "none" : got == &hero->gameObject() ? "hero" : got == &a->gameObject() ? "a" : "b";
    EXPECT_EQ(name, c.expected) << c.hero << " " << c.a << " " << c.b;
  }
}

TEST_F(HealerAllyTest, ADyingAllyIsSkippedForHealsAndShields) {
  HealerCalledMob* healer = Healer({11, 10});
  MeleeCalledMob* dying = MakeMelee({12, 11}, "rogue");
  MeleeCalledMob* hurt = MakeMelee({12, 9}, "rogue");
  SetShare(hero, 1);
  SetShare(hurt, 0.7f);
  // With no health left this ally would be the most hurt of all, ahead of the one at 0.7, unless
  // dying allies are left out of the search.
  dying->hp = 0;
  dying->PreDeath();
  healer->FindHealTarget();
  EXPECT_EQ(healer->healTarget.Get(), &hurt->gameObject());
  EXPECT_FALSE(healer->IsTargetNeedsHealing(&dying->gameObject()));
}

TEST_F(HealerAllyTest, TheHealLandsOnTheReleaseWithItsEffect) {
  HealerCalledMob* healer = Healer({11, 10});
  healer->healAmount = 12;
  SetShare(hero, 0.5f);
  Step();
  healer->FindHealTarget();
  // Starts the heal and its cooldown. The healing itself belongs to the animation event, which the
  // test fires by hand.
  healer->HandleHeal();
  EXPECT_FLOAT_EQ(healer->healTimer, healer->healCooldown);
  healer->OnHealAnimationEvent();
  // 50 points plus a heal of 12. Together with the count of one, this shows that HandleHeal and
  // the event do not both heal.
  EXPECT_FLOAT_EQ(hero->hp, 62);
  EXPECT_EQ(healer->healsGiven, 1);
  bool effect = false;
  for (GameObject* go : {world->Find("HealEffect")})
    if (go) effect = go->transform().position().y > 12;
  EXPECT_TRUE(effect) << "the heal effect 2.5 above the healed friend";
}

// One decision serves several targets: the hero becomes the current target, the first tank waits
// in the queue, and each animation event shields one target and moves the next up. The second tank
// and the rogue are never queued.
TEST_F(HealerAllyTest, TheShieldGoesToTheHeroThenTheFirstTank) {
  MakeSpells();
  HealerCalledMob* healer = Healer({11, 10});
  healer->isManaShieldUnlocked = true;
  MeleeCalledMob* tank1 = MakeMelee({12, 12}, "tank");
  MeleeCalledMob* tank2 = MakeMelee({13, 12}, "tank");
  MeleeCalledMob* mage = MakeMelee({12, 8}, "rogue");
  Step();
  healer->TryApplyShield();
  ASSERT_EQ(healer->spellToCast, game::SpellType::Shield);
  EXPECT_EQ(healer->targetForShield.Get(), &hero->gameObject());
  ASSERT_EQ(healer->queuedShieldTargets.size(), 1u);
  EXPECT_EQ(healer->queuedShieldTargets[0].Get(), &tank1->gameObject());
  healer->OnHealAnimationEvent();
  EXPECT_NE(hero->gameObject().GetComponentInChildren<game::ShieldSpell>(true), nullptr);
  EXPECT_EQ(healer->targetForShield.Get(), &tank1->gameObject()) << "the next push goes to the tank";
  healer->OnHealAnimationEvent();
  EXPECT_NE(tank1->gameObject().GetComponentInChildren<game::ShieldSpell>(true), nullptr);
  EXPECT_EQ(tank2->gameObject().GetComponentInChildren<game::ShieldSpell>(true), nullptr);
  EXPECT_EQ(mage->gameObject().GetComponentInChildren<game::ShieldSpell>(true), nullptr);
}

// Covers the rule for casting the aura and the rate it receives. The healer chooses the spell
// first, and the aura appears only on the animation event.
TEST_F(HealerAllyTest, TheAuraNeedsAHurtHeroOrTwoHurtAlliesAndAZeroDivisorHealsTheHealAmount) {
  MakeSpells();
  HealerCalledMob* healer = Healer({11, 10});
  healer->isHealingAuraUnlocked = true;
  healer->healAmount = 9;
  healer->auraHealDivisor = 0;
  MeleeCalledMob* a = MakeMelee({12, 11}, "rogue");
  MeleeCalledMob* b = MakeMelee({12, 9}, "rogue");
  // At 0.9 neither the hero nor b counts as hurt enough, which leaves only a at 0.7. Lowering b to
  // 0.5 makes the second hurt ally, while the hero stays as he was.
  SetShare(hero, 0.9f);
  SetShare(a, 0.7f);
  SetShare(b, 0.9f);
  healer->TryCreateHealingAura();
  EXPECT_EQ(healer->spellToCast, game::SpellType::None) << "one hurt ally is not enough";
  SetShare(b, 0.5f);
  healer->TryCreateHealingAura();
  ASSERT_EQ(healer->spellToCast, game::SpellType::HealingAura);
  // The cooldown starts when the spell is chosen, before the release creates the aura.
  EXPECT_FLOAT_EQ(healer->auraTimer, healer->auraCD);
  healer->OnHealAnimationEvent();
  game::HealingAura* aura = world->FindFirst<game::HealingAura>();
  ASSERT_NE(aura, nullptr);
  // With a divisor of 0 the rate falls back to the full heal amount of 9, avoiding a division by
  // zero.
  EXPECT_FLOAT_EQ(aura->healRate, 9);
  EXPECT_NEAR(aura->transform().position().x, 10.5f, 0.01f) << "between the healer and the hero";
  healer->auraHealDivisor = 3;
  // No game time passes between the two casts, so these direct calls do not themselves wait for
  // auraTimer to run out.
  healer->TryCreateHealingAura();
  healer->OnHealAnimationEvent();
  game::HealingAura* second = world->FindAll<game::HealingAura>().back();
  // Reading the first aura again would show the old rate of 9, so the test first makes sure that
  // it has the new one.
  ASSERT_NE(second, aura);
  EXPECT_FLOAT_EQ(second->healRate, 3) << "the heal amount over the divisor each second";
}

// The number of healers scales both effects: each friend regains 0.25 x 2 x 100 = 50 points, from
// 20 to 70, and stays invulnerable for 2 x 2 = 4 seconds.
TEST_F(HealerAllyTest, TwoHealersProtectTwiceAsLongAndHealTwiceAsMuch) {
  HealerCalledMob* first = Healer({11, 10});
  HealerCalledMob* second = Healer({9, 10});
  first->isDivineProtectionUnlocked = second->isDivineProtectionUnlocked = true;
  MeleeCalledMob* tank = MakeMelee({12, 12}, "tank");
  // The tank now has an additional collider. An area search that reports colliders could return it
  // twice, and a second hold on its invulnerability might never be released.
  tank->gameObject().AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);  // protected once all the same
  SetShare(hero, 0.2f);
  SetShare(tank, 0.2f);
  Step();
  ASSERT_TRUE(first->ActivateDivineProtection());
  // The short lock is shared between healers, so the second cannot stack its protection on the
  // first.
  EXPECT_FALSE(second->ActivateDivineProtection()) << "within a second of any healer's";
  // The protection begins a moment after activation, about 0.2 seconds by the timings here, so the
  // test waits before checking health and invulnerability.
  StepSeconds(0.45f);
  EXPECT_FLOAT_EQ(hero->hp, 70) << "0.25 x 2 healers of the maximum";
  EXPECT_FLOAT_EQ(tank->hp, 70);
  EXPECT_TRUE(hero->IsInvulnerable());
  EXPECT_TRUE(tank->IsInvulnerable());
  StepSeconds(3.7f);  // 3.95 s since the protection began
  EXPECT_TRUE(hero->IsInvulnerable()) << "2 s x 2 healers";
  // This brings the time under protection to about 4.15 seconds, just past the 4 that two healers
  // give.
  StepSeconds(0.2f);
  EXPECT_FALSE(hero->IsInvulnerable());
  EXPECT_FALSE(tank->IsInvulnerable()) << "protected once, freed once";
  EXPECT_FALSE(first->ActivateDivineProtection()) << "its own 90 s";
  // The second healer's earlier refusal did not start its own long cooldown, so it can fire as
  // soon as the shared lock is over.
  EXPECT_TRUE(second->ActivateDivineProtection());
}

// The end of the protection must not depend on the healer that cast it. If that healer's own
// update had to lift it, destroying the healer would leave the hero and the tank invulnerable for
// good.
TEST_F(HealerAllyTest, ADeadHealersProtectionStillEnds) {
  HealerCalledMob* healer = Healer({11, 10});
  healer->isDivineProtectionUnlocked = true;
  MeleeCalledMob* tank = MakeMelee({12, 12}, "tank");
  Step();
  ASSERT_TRUE(healer->ActivateDivineProtection());
  StepSeconds(0.3f);
  ASSERT_TRUE(hero->IsInvulnerable());
  world->Destroy(&healer->gameObject());
  // A single healer gives 2 seconds. With the 0.3 already waited, 2.3 seconds have passed since
  // activation, enough for the start delay and the whole protection.
  StepSeconds(2.0f);
  EXPECT_FALSE(hero->IsInvulnerable());
  EXPECT_FALSE(tank->IsInvulnerable());
}

// Zero health alone is enough to refuse, even before PreDeath has run. The refusal costs nothing:
// the same healer can fire once it has health again.
TEST_F(HealerAllyTest, ADyingHealerCannotFireAndWithoutATemplateTheEffectIsParticles) {
  HealerCalledMob* healer = Healer({11, 10});
  healer->isDivineProtectionUnlocked = true;
  // With no template named, the effect has to be built in code, and the test finds it by its fixed
  // name and its particle component.
  healer->divineEffectPrefab.clear();
  healer->hp = 0;
  EXPECT_FALSE(healer->ActivateDivineProtection());
  healer->hp = 50;
  Step();
  ASSERT_TRUE(healer->ActivateDivineProtection());
  StepSeconds(0.3f);
  GameObject* effect = world->Find(HealerCalledMob::DivineEffectName);
  ASSERT_NE(effect, nullptr);
  EXPECT_NE(effect->GetComponent<engine::ParticleSystem>(), nullptr);
}

// Both targets stand well inside the retreat distance of 3, the ally 1 away and the enemy about
// 1.41, and both calls pass the same argument. What decides is the kind of target: a healer that
// backed away from a friend could never stay close enough to heal it.
TEST_F(HealerAllyTest, TheHealerRetreatsFromEnemiesOnlyNeverFromItsHealTarget) {
  HealerCalledMob* healer = Healer({11, 10});
  MeleeCalledMob* hurt = MakeMelee({12, 10}, "rogue");
  healer->retreatDistance = 3;
  healer->currentTarget = &hurt->gameObject();
  healer->CheckNeedToRetreat(1);
  EXPECT_FALSE(healer->isRetreating);
  game::MobController* enemy = MakeEnemy({12, 11});
  healer->currentTarget = &enemy->gameObject();
  healer->CheckNeedToRetreat(1);
  EXPECT_TRUE(healer->isRetreating);
}

// Runs the healer's set-up at three levels against a small class built here, so the expected
// numbers do not depend on the shipped data.
TEST_F(HealerAllyTest, LevelAbilities) {
  ClassMaker classes;
  game::AllyClassData* data =
      classes.Add("healer", {{2, game::AllyAbilitySO::ManaShield}, {3, game::AllyAbilitySO::HealingAura}},
                  game::AllyAbilitySO::DivineProtection);
  // The shield row adds its last number, taking the duration from 10 to 12. The aura row names no
  // parameter and sets two values at once, a cooldown of 20 and a duration of 9.
  data->abilityUpgrades = {
      classes.Row(2, game::AllyAbilitySO::ManaShield, "shieldDuration", game::UpgradeActionType::Add, 0, 2),
      classes.Row(3, game::AllyAbilitySO::HealingAura, "", game::UpgradeActionType::Set, 20, 9),
      classes.Row(3, game::AllyAbilitySO::DivineProtection, "invulnerabilityDuration",
                  game::UpgradeActionType::Multiply, 5),
  };
  game::AllyProgressionManager* progression = MakeProgression(&classes.db);
  struct Case {
    int level;
    bool shield, aura, divine;
    float shieldDuration, auraCD, auraDuration;
  };
  // Nothing is open at level 0, and level 1 opens the ultimate alone. Level 3 also includes what
  // level 2 unlocked and upgraded, so the rows add up as the level rises.
  for (Case c : {Case{0, false, false, false, 10, 30, 7}, Case{1, false, false, true, 10, 30, 7},
                 Case{3, true, true, true, 12, 20, 9}}) {
    progression->SetAllyLevel("healer", c.level, false);
    HealerCalledMob* healer = Healer({11, 10});
    healer->ReInitialize();  // a second set-up starts from the authored values again
    EXPECT_EQ(healer->isManaShieldUnlocked, c.shield) << c.level;
    EXPECT_EQ(healer->isHealingAuraUnlocked, c.aura) << c.level;
    EXPECT_EQ(healer->isDivineProtectionUnlocked, c.divine) << c.level;
    // A value of 14 at level 3 would mean that the second set-up had added the 2 seconds on top of
    // the first.
    EXPECT_FLOAT_EQ(healer->shieldDuration, c.shieldDuration) << c.level;
    EXPECT_FLOAT_EQ(healer->auraCD, c.auraCD) << c.level;
    EXPECT_FLOAT_EQ(healer->auraDuration, c.auraDuration) << c.level;
    EXPECT_FLOAT_EQ(healer->invulnerabilityDuration, 2) << "Multiply changes nothing";
    // Removed before the next level is tried, so that only one healer stands beside the hero at a
    // time.
    world->Destroy(&healer->gameObject());
    Step();
  }
}

// The only test here that calls none of the healer's steps by hand. Stepping the world must carry
// it through finding the hero, starting the heal and releasing it, so a broken link between those
// stages shows up here even if each works alone.
TEST_F(HealerAllyTest, AHealerBesideAHurtHeroHealsItInPlay) {
  HealerCalledMob* healer = MakeMelee<HealerCalledMob>({11, 10}, "healer", true);
  SetShare(hero, 0.5f);
  StepSeconds(3.0f);
  EXPECT_GT(hero->hp, 50);
  EXPECT_GE(healer->healsGiven, 1);
}

}  // namespace
}  // namespace allytest
