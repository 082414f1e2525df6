// Hunter mark, summon buff and lightning storm: targets, damage, amplification, the buffed ally
// numbers and their exact return, strike counts, radius and duration, cooldowns.
#include <gtest/gtest.h>

#include "engine/core/Templates.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "game/characters/Abilities/HunterMarkAbility.hpp"
#include "game/characters/Abilities/LightningStormAbility.hpp"
#include "game/characters/Abilities/SummonBuffAbility.hpp"
#include "game/characters/Abilities/SummonBuffModifier.hpp"
#include "tests/game/characters/AbilityTargetsFixture.hpp"

namespace {

using abilitytest::AbilityTargetsTest;
using abilitytest::NamedFieldAlly;
using abilitytest::NamedFieldHealer;
using game::HunterMarkAbility;
using game::LightningStormAbility;
using game::SummonBuffAbility;

// Casts the mark, the ally buff and the storm in a stepped world and reads back what they leave on
// mobs, allies and the hero. A test makes the hero first, since the helpers work through `hero`,
// then adds targets, steps the world, casts and lets time pass. The mark and the storm both write
// to a mob's list of damage amplifications, where the source of an entry keeps them apart. The
// buff changes an ally's own fields, so those tests follow the numbers until the base values are
// back.
class MarkStormTest : public AbilityTargetsTest {
 protected:
  // Weapon damage 10 is the base of the storm's figures, so one plain strike is 20. The default
  // cooldown of 6 serves tests that ask just whether a cooldown runs; those that check its length
  // pass their own value.
  void MakeReadyHero(int index, float cooldown = 6) {
    MakeHero();
    hero->currentWeaponDamage = 10;
    hero->availableAbilities = {Ability(index, game::WeaponType::Sword, cooldown)};
  }
  // Callers use the result without a null check, so the hero has to exist first. The pointer also
  // serves as an identity: the storm's amplification entries carry it as their source.
  LightningStormAbility* Storm() const {
    return dynamic_cast<LightningStormAbility*>(hero->GetAbility(LightningStormAbility::Index));
  }
  SummonBuffAbility* Buff() const {
    return dynamic_cast<SummonBuffAbility*>(hero->GetAbility(SummonBuffAbility::Index));
  }
};

// ---------------------------------------------------------------- hunter mark

TEST_F(MarkStormTest, HunterMarkMakesItsTargetTakeMoreDamageForItsDuration) {
  MakeReadyHero(HunterMarkAbility::Index, 12);
  game::MobController* enemy = MakeEnemy({2, 0});
  Step(2);
  Use(HunterMarkAbility::Index);
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(HunterMarkAbility::Index), 12);
  EXPECT_FLOAT_EQ(enemy->GetDamageAmplificationMultiplier(), 1.25f);
  ASSERT_EQ(enemy->activeDamageAmps.size(), 1u);
  EXPECT_EQ(enemy->activeDamageAmps[0].Source, &hero->gameObject()) << "the mark's source is the hero's object";
  // The picture hangs under the mob's head point, so it moves with the mob without being updated
  // by the ability.
  engine::GameObject* mark = Named(HunterMarkAbility::MarkEffectName);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->transform().parent(), &enemy->headPoint->transform());

  // The mark scales the hit from 20 to 25, which takes the mob from 100 to 75.
  enemy->TakeDamage(20, nullptr, false);
  EXPECT_FLOAT_EQ(enemy->hp, 100 - 20 * 1.25f);

  // Long enough for the default mark to run out. The multiplier must be back at 1 and the picture
  // gone, so neither may outlast the other.
  StepSeconds(10.5f);
  EXPECT_FLOAT_EQ(enemy->GetDamageAmplificationMultiplier(), 1);
  EXPECT_EQ(Named(HunterMarkAbility::MarkEffectName), nullptr);
}

TEST_F(MarkStormTest, HunterMarkReadsItsNumbersFromTheHeroAtEachUse) {
  MakeReadyHero(HunterMarkAbility::Index);
  game::MobController* enemy = MakeEnemy({2, 0});
  Step(2);
  // Both fields change after the hero was built. An ability that had copied them at construction
  // would still give 1.25 here.
  hero->hunterMarkDamageMultipler = 1.5f;
  hero->hunterMarkDuration = 2;
  hero->GetAbility(HunterMarkAbility::Index)->Activate(*hero);
  EXPECT_FLOAT_EQ(enemy->GetDamageAmplificationMultiplier(), 1.5f);
  StepSeconds(2.5f);
  EXPECT_FLOAT_EQ(enemy->GetDamageAmplificationMultiplier(), 1);
}

TEST_F(MarkStormTest, HunterMarkWithoutALiveEnemyDoesNothing) {
  MakeReadyHero(HunterMarkAbility::Index);
  Step(2);
  Use(HunterMarkAbility::Index);  // nobody near
  EXPECT_FALSE(hero->IsAbilityCoolingDown(HunterMarkAbility::Index));

  game::MobController* dying = MakeEnemy({2, 0});
  // The mob is near, locked and still in the world, so it would pass both as locked target and as
  // nearest one. The dying flag alone has to rule it out.
  dying->preDeath = true;
  hero->lockedTarget = &dying->gameObject();
  Step(2);
  hero->GetAbility(HunterMarkAbility::Index)->Activate(*hero);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(HunterMarkAbility::Index));
  EXPECT_TRUE(dying->activeDamageAmps.empty());
}

TEST_F(MarkStormTest, HunterMarkPrefersTheLockedTarget) {
  MakeReadyHero(HunterMarkAbility::Index);
  // The distances are 1 and 4, so a plain nearest search would mark the wrong mob.
  game::MobController* nearer = MakeEnemy({1, 0});
  game::MobController* locked = MakeEnemy({0, 4});
  Step(2);
  hero->lockedTarget = &locked->gameObject();
  hero->GetAbility(HunterMarkAbility::Index)->Activate(*hero);
  EXPECT_FLOAT_EQ(locked->GetDamageAmplificationMultiplier(), 1.25f);
  EXPECT_FLOAT_EQ(nearer->GetDamageAmplificationMultiplier(), 1);
}

TEST_F(MarkStormTest, WithoutItsPictureTheMarkStillHolds) {
  // Emptying the registry leaves the mark without a template for its picture. Amplification and
  // cooldown must not depend on that picture, unlike the storm, which does not start without its
  // template.
  engine::Templates::Reset();
  MakeReadyHero(HunterMarkAbility::Index);
  game::MobController* enemy = MakeEnemy({2, 0});
  Step(2);
  hero->GetAbility(HunterMarkAbility::Index)->Activate(*hero);
  EXPECT_FLOAT_EQ(enemy->GetDamageAmplificationMultiplier(), 1.25f);
  EXPECT_TRUE(hero->IsAbilityCoolingDown(HunterMarkAbility::Index));
  EXPECT_EQ(Named(HunterMarkAbility::MarkEffectName), nullptr);
}

// ---------------------------------------------------------------- summon buff

TEST_F(MarkStormTest, SummonBuffSpeedsUpEveryAllyForItsDurationAndThenRestoresIt) {
  MakeReadyHero(SummonBuffAbility::Index, 20);
  NamedFieldAlly* archer = MakeAlly({8, 3});  // wherever it stands
  NamedFieldAlly* other = MakeAlly({-2, 0});
  // A different base shows that the buff works from each ally's own value: 0.8 / 1.3 is about
  // 0.62, while the archer's 1.5 / 1.3 is about 1.15.
  other->attackCD = 0.8f;
  Step(2);
  Use(SummonBuffAbility::Index);

  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(SummonBuffAbility::Index), 20);
  EXPECT_FLOAT_EQ(archer->attackCD, 1.5f / 1.3f);
  // Movement is multiplied where the attack delay is divided: 4 x 1.5 = 6.
  EXPECT_FLOAT_EQ(archer->moveSpeed, 6);
  EXPECT_FLOAT_EQ(other->attackCD, 0.8f / 1.3f);
  EXPECT_EQ(Count("Speed"), 2) << "the buff indicator over each ally";
  engine::GameObject* indicator = Named("Speed");
  ASSERT_NE(indicator, nullptr);
  EXPECT_NEAR(indicator->transform().position().y - indicator->transform().parent()->position().y, 1.2f, 1e-4f);
  // The search includes inactive children, so a particle system left switched off would be found
  // and fail the test.
  for (engine::ParticleSystem* ps : indicator->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->gameObject().activeInHierarchy());
  }

  // The two waits, 4.8 s and then 0.3 s, close in on the buff's end at 5 s from both sides.
  StepSeconds(4.8f);
  EXPECT_FLOAT_EQ(archer->moveSpeed, 6);
  StepSeconds(0.3f);
  EXPECT_FLOAT_EQ(archer->attackCD, 1.5f);
  EXPECT_FLOAT_EQ(archer->moveSpeed, 4);
  EXPECT_FLOAT_EQ(other->attackCD, 0.8f);
  EXPECT_EQ(Count("Speed"), 0);
}

TEST_F(MarkStormTest, OverlappingSummonBuffsNeverCompoundAndTheLastOneRestoresTheBaseExactly) {
  MakeReadyHero(SummonBuffAbility::Index);
  NamedFieldAlly* ally = MakeAlly({1, 0});
  Step(2);
  Buff()->Activate(*hero);
  StepSeconds(2);
  // The bonus of 1 doubles the base speed: 4 x (1 + 1) = 8. Working from the already buffed 6
  // would give 12.
  hero->summonMoveSpeedBuff = 1;  // a talent learnt between the two casts
  Buff()->Activate(*hero);
  EXPECT_FLOAT_EQ(ally->attackCD, 1.5f / 1.3f) << "judged on the unbuffed value";
  EXPECT_FLOAT_EQ(ally->moveSpeed, 8);

  StepSeconds(3.5f);  // the first buff's end has passed: the second one still holds
  EXPECT_FLOAT_EQ(ally->moveSpeed, 8);
  // Now 5.5 s after the second cast. The restored values are the original 1.5 and 4, not the
  // buffed ones that were in place when that cast was made.
  StepSeconds(2);
  EXPECT_FLOAT_EQ(ally->attackCD, 1.5f);
  EXPECT_FLOAT_EQ(ally->moveSpeed, 4);
}

TEST_F(MarkStormTest, WithNoAllyTheSummonBuffFindsNoneAndStartsNoCooldown) {
  MakeReadyHero(SummonBuffAbility::Index);
  Step(2);
  Use(SummonBuffAbility::Index);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(SummonBuffAbility::Index));
  EXPECT_EQ(Count("Speed"), 0);

  // An inactive ally is not collected; an ally without the numbers shows the indicator but does
  // not count.
  NamedFieldAlly* resting = MakeAlly({1, 0});
  resting->gameObject().SetActive(false);
  engine::GameObject* bare = world->CreateObject("Bare");
  bare->AddComponent<abilitytest::NumberlessAlly>();
  Step();
  Use(SummonBuffAbility::Index);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(SummonBuffAbility::Index));
  EXPECT_FLOAT_EQ(resting->moveSpeed, 4);
  // The single indicator belongs to the bare object. It shows that drawing an indicator and
  // counting an ally as buffed are separate steps, and the cooldown depends on the second.
  EXPECT_EQ(Count("Speed"), 1);
}

TEST_F(MarkStormTest, SummonBuffShortensTheHealersCountdownWithoutRestoringIt) {
  MakeReadyHero(SummonBuffAbility::Index);
  auto* healer = MakeAlly<NamedFieldHealer>({1, 0});
  Step(2);
  Buff()->Activate(*hero);
  // The countdown is cut once, from 2 to about 1.54, and stays there after the buff ends. It is
  // time left rather than a base value, so just the attack delay is put back.
  EXPECT_FLOAT_EQ(healer->healTimer, 2 / 1.3f);
  EXPECT_FLOAT_EQ(healer->attackCD, 1.5f / 1.3f);
  StepSeconds(5.2f);
  EXPECT_FLOAT_EQ(healer->healTimer, 2 / 1.3f);
  EXPECT_FLOAT_EQ(healer->attackCD, 1.5f);
}

TEST_F(MarkStormTest, AnAllySwitchedOffDuringTheBuffKeepsItsOwnReinitialisedNumbers) {
  MakeReadyHero(SummonBuffAbility::Index);
  NamedFieldAlly* ally = MakeAlly({1, 0});
  Step(2);
  Buff()->Activate(*hero);
  // The restore has to happen inside this call, because the next line reads the speed without a
  // step between.
  ally->gameObject().SetActive(false);  // returned to its pool
  EXPECT_FLOAT_EQ(ally->moveSpeed, 4) << "the base comes back at once";
  ally->moveSpeed = 3;  // the pool's re-initialisation
  ally->gameObject().SetActive(true);
  StepSeconds(6);
  EXPECT_FLOAT_EQ(ally->moveSpeed, 3) << "no late restore overwrites it";
  // The modifier component stays on the ally after the buff, so an idle one is recognised by
  // having no changes left, not by being absent.
  EXPECT_FALSE(ally->GetComponent<game::SummonBuffModifier>()->HasActiveChanges());
}

TEST_F(MarkStormTest, SummonBuffRestoresOnTheAllyEvenWhenTheHeroIsGone) {
  MakeReadyHero(SummonBuffAbility::Index);
  NamedFieldAlly* ally = MakeAlly({1, 0});
  Step(2);
  Buff()->Activate(*hero);
  // The countdown to the restore must therefore run on the ally; one that ran on the hero would
  // end here and leave the ally fast for good.
  world->Destroy(&hero->gameObject());
  StepSeconds(5.5f);
  EXPECT_FLOAT_EQ(ally->attackCD, 1.5f);
  EXPECT_FLOAT_EQ(ally->moveSpeed, 4);
}

TEST_F(MarkStormTest, WithoutAnIndicatorTemplateTheBuffShowsAPlainCircle) {
  engine::Templates::Reset();
  MakeReadyHero(SummonBuffAbility::Index);
  MakeAlly({1, 0});
  Step(2);
  Buff()->Activate(*hero);
  // The fallback needs no template, so an ally is still visibly buffed with the registry empty. It
  // must also vanish with the buff, as the usual indicator does.
  engine::GameObject* circle = Named("TempBuffIndicator");
  ASSERT_NE(circle, nullptr);
  auto* sprite = circle->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(sprite, nullptr);
  EXPECT_FLOAT_EQ(sprite->color.b, 1);
  EXPECT_FLOAT_EQ(sprite->color.a, 0.7f);
  StepSeconds(5.2f);
  EXPECT_EQ(Named("TempBuffIndicator"), nullptr);
}

// ---------------------------------------------------------------- lightning storm

TEST_F(MarkStormTest, TheStormStrikesFifteenTimesInFiveSecondsAroundTheHero) {
  // Fifteen strikes in 5 s is one about every third of a second. With the first at time zero, the
  // last falls near 4.67 s, inside the wait of 5.2 s below.
  MakeReadyHero(LightningStormAbility::Index, 15);
  Step(2);
  Use(LightningStormAbility::Index);
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(LightningStormAbility::Index), 15) << "also with no enemy near";
  EXPECT_TRUE(Storm()->IsStorming());
  EXPECT_EQ(Storm()->StrikeCount(), 1) << "one strike at once";

  engine::GameObject* bolt = Named("Lightning");
  ASSERT_NE(bolt, nullptr);
  EXPECT_LE(bolt->transform().position().xy().Length(), 4 + 1e-4f);
  EXPECT_FLOAT_EQ(bolt->transform().position().z, LightningStormAbility::StrikeZ);
  for (engine::SpriteRenderer* r : bolt->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
    EXPECT_EQ(r->sortingLayerName, "Foreground");
    EXPECT_EQ(r->sortingOrder, 100);
  }

  // With the cooldown cleared, the running storm is what can still refuse the cast. A refused cast
  // must not start the cooldown again.
  hero->cooldowns.Clear();
  Storm()->Activate(*hero);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(LightningStormAbility::Index)) << "a second storm waits for the first";

  StepSeconds(5.2f, 1.0f / 30.0f);
  EXPECT_FALSE(Storm()->IsStorming());
  EXPECT_EQ(Storm()->StrikeCount(), 15);
  // The last strike comes before 5 s and lives 1 s, so by 6.3 s its object must be gone as well.
  StepSeconds(1.1f);
  EXPECT_EQ(Count("Lightning"), 0) << "each strike goes after 1 s";
}

TEST_F(MarkStormTest, StrikesHurtAndWeakenTheEnemiesTheyTouch) {
  MakeReadyHero(LightningStormAbility::Index);
  // The large hp keeps both mobs alive through the storm. Even fifteen hits at 10 x 2 x 1.25 x
  // 1.15 = 28.75 take less than 432.
  game::MobController* beside = MakeEnemy({0.3f, 0}, 10000);
  game::MobController* farAway = MakeEnemy({7, 0}, 10000);
  Step(2);
  hero->GetAbility(HunterMarkAbility::Index)->Activate(*hero);  // the mark on the same enemy
  Storm()->Activate(*hero);
  StepSeconds(5.2f);

  // Every strike that touched it dealt weapon damage x 2 (x 1.25 for the mark, x 1.15 once weakened).
  EXPECT_LT(beside->hp, 10000);
  EXPECT_FLOAT_EQ(farAway->hp, 10000) << "strikes land within 4 and reach 1.5";
  // Repeated hits do not pile up entries: the storm keeps a single one under its own source, next
  // to the mark's.
  ASSERT_EQ(beside->activeDamageAmps.size(), 2u) << "storm and mark are two entries";
  EXPECT_EQ(beside->activeDamageAmps[0].Source, &hero->gameObject());
  EXPECT_EQ(beside->activeDamageAmps[1].Source, static_cast<const void*>(Storm()));
  EXPECT_FLOAT_EQ(beside->activeDamageAmps[1].Multiplier, 1.15f);
  EXPECT_TRUE(farAway->activeDamageAmps.empty());
}

TEST_F(MarkStormTest, AStrikeDealsTwiceTheWeaponDamage) {
  MakeReadyHero(LightningStormAbility::Index);
  // Shorter than the gap of a third of a second between strikes, so each cast stops after its
  // first one.
  hero->lightningStormDuration = 0.1f;  // one strike
  game::MobController* enemy = MakeEnemy({0, 0});
  Step(2);
  // Wherever within 4 the strike lands, an enemy under it is hit: put the hero's strike on it.
  for (int tries = 0; tries < 50 && enemy->hp == 100; ++tries) {
    Storm()->Activate(*hero);
    // The wait outlasts the 0.1 s storm, so the next try is not refused because one is still
    // running. The loop ends at the first hit, before the 1.15 weakening could raise a second one
    // above 20.
    StepSeconds(0.4f);
  }
  ASSERT_LT(enemy->hp, 100);
  EXPECT_FLOAT_EQ(100 - enemy->hp, 10 * 2);
}

TEST_F(MarkStormTest, TheStormFollowsTheHeroAndEndsWithIt) {
  MakeReadyHero(LightningStormAbility::Index);
  Step(2);
  Storm()->Activate(*hero);
  // The first strike has already landed around the old position. The second, about 0.33 s later,
  // has to be placed around the new one, and the third is not due within 0.4 s.
  hero->transform().SetPosition({50, 50, 0});
  StepSeconds(0.4f);
  ASSERT_EQ(Storm()->StrikeCount(), 2);
  int nearHero = 0;
  for (const auto& go : world->Objects())
    if (go && go->name == "Lightning" && (go->transform().position().xy() - engine::Vector2{50, 50}).Length() <= 4)
      ++nearHero;
  EXPECT_EQ(nearHero, 1);

  hero->gameObject().SetActive(false);
  EXPECT_FALSE(Storm()->IsStorming());
}

TEST_F(MarkStormTest, WithoutItsStrikeTemplateTheStormDoesNothing) {
  // A missing strike template stops the cast before the storm or its cooldown begins, so the
  // player does not pay for a cast that shows and does nothing.
  engine::Templates::Reset();
  MakeReadyHero(LightningStormAbility::Index);
  Step(2);
  Use(LightningStormAbility::Index);
  EXPECT_FALSE(Storm()->IsStorming());
  EXPECT_FALSE(hero->IsAbilityCoolingDown(LightningStormAbility::Index));
}

}  // namespace
