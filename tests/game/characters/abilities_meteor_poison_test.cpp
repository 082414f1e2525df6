// Meteor strike, poison trap and poison: targets, damage, radius, timing, cooldowns, and what a
// missing template does.
#include <gtest/gtest.h>

#include "engine/core/Templates.hpp"
#include "engine/render/Animator.hpp"
#include "game/characters/Abilities/MeteorController.hpp"
#include "game/characters/Abilities/MeteorStrikeAbility.hpp"
#include "game/characters/Abilities/PoisonDebuff.hpp"
#include "game/characters/Abilities/PoisonTrapAbility.hpp"
#include "game/characters/Abilities/PoisonTrapController.hpp"
#include "game/content/MeteorTrapBallistaTemplates.hpp"
#include "tests/game/characters/GroundAbilitiesFixture.hpp"

namespace {

using abilitytest::GroundAbilitiesTest;
using engine::Vector2;
using game::MobController;
using Templates = game::MeteorTrapBallistaTemplates;

// Casts the meteor and the poison trap, listed for the hero as abilities 15 and 13, and follows
// the objects they spawn until those are gone. A meteor gets its landing point, damage, radius and
// layers at launch and looks for victims when it lands. A trap arms, is sprung by an enemy and
// bursts, which puts a poison component on the enemies around it, and that component then ticks
// and removes itself. Some tests skip the ability and set up a controller or a poison directly, to
// reach one stage of this chain.
class MeteorTest : public GroundAbilitiesTest {
 protected:
  // Searches the world on each call, so null means that no meteor is left. Ask again after a
  // landing instead of keeping the old pointer, since the object is destroyed then.
  game::MeteorController* Meteor() const {
    auto all = world->FindAll<game::MeteorController>();
    return all.empty() ? nullptr : all.front();
  }
};

TEST_F(MeteorTest, FallsOnTheNearestEnemyAndHurtsEveryoneWithinFiveOfTheImpact) {
  MakeArmedHero(10, {15});
  MobController* target = MakeEnemy({6, 0});
  // The distances 4.8 and 5.4 from the impact lie on either side of the blast radius of 5.
  MobController* inBlast = MakeEnemy({6, 4.8f});
  MobController* outside = MakeEnemy({6, -5.4f});
  Step(2);

  // The ability goes off at the animation event, not at the start of the attack. Raising the event
  // by hand saves waiting for the clip.
  hero->StartAnimAttack(15);
  hero->OnAttackAnimationEvent();
  game::MeteorController* meteor = Meteor();
  ASSERT_NE(meteor, nullptr);
  EXPECT_NEAR(meteor->transform().position().x, 6, 1e-4f);
  // The meteor starts 15 above its target. Its damage is three times the weapon damage, 10 x 3 =
  // 30.
  EXPECT_NEAR(meteor->transform().position().y, 15, 1e-4f);
  EXPECT_FLOAT_EQ(meteor->damage, 30);
  EXPECT_FLOAT_EQ(meteor->explosionRadius, 5);
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(15), 6);

  // Together the two waits bracket the landing: not yet at 1.3 s, over by 1.55 s.
  StepSeconds(1.3f);
  EXPECT_FLOAT_EQ(target->hp, 100) << "still falling";
  StepSeconds(0.25f);
  EXPECT_EQ(Meteor(), nullptr) << "the meteor is gone once it lands";
  EXPECT_FLOAT_EQ(target->hp, 70);
  EXPECT_FLOAT_EQ(inBlast->hp, 70);
  EXPECT_FLOAT_EQ(outside->hp, 100);
  EXPECT_NE(world->Find("MeteorExplosion"), nullptr);
  StepSeconds(3.1f);
  EXPECT_EQ(world->Find("MeteorExplosion"), nullptr) << "the blast picture lives 3 s";
}

TEST_F(MeteorTest, TheBlastLandsWhereTheTargetStoodAndUsesTheDamageOfTheLaunch) {
  MakeArmedHero(10, {15});
  MobController* target = MakeEnemy({4, 0});
  Step(2);
  hero->GetAbility(15)->Activate(*hero);
  hero->currentWeaponDamage = 100;  // a weapon change during the fall changes nothing
  // Added after the launch, so it can be hurt just by a search made at the impact. It loses 10 x 3
  // = 30; damage read on landing would be 300.
  MobController* bystander = MakeEnemy({4, 2});
  // Now 8 away from the landing point, outside the radius of 5. A meteor that followed its target
  // would hit it here.
  MoveTo(target, {4, -8});  // walks away during the fall
  StepSeconds(1.6f);
  EXPECT_FLOAT_EQ(target->hp, 100);
  EXPECT_FLOAT_EQ(bystander->hp, 70);
}

TEST_F(MeteorTest, TargetIsTheLiveLockedTargetElseTheNearestWithinTheDetectionRadius) {
  MakeArmedHero(10, {15});
  MobController* far = MakeEnemy({-10.5f, 0});  // just outside 10 (its collider too), behind the hero
  Step(2);
  EXPECT_EQ(game::MeteorStrikeAbility::FindTarget(*hero), nullptr);
  hero->GetAbility(15)->Activate(*hero);
  EXPECT_EQ(Meteor(), nullptr);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(15)) << "no target, no cooldown";

  // The lock bypasses the detection radius of 10, so the mob that was out of reach a moment ago
  // becomes the target.
  hero->LockTarget(&far->gameObject());
  EXPECT_EQ(game::MeteorStrikeAbility::FindTarget(*hero), &far->gameObject()) << "a locked target at any distance";

  MobController* near = MakeEnemy({-3, 0});
  // It stands about 2.2 from the hero against 3 for the other. Once it is switched off, the search
  // falls back to the one at 3.
  MobController* nearer = MakeEnemy({2, 1});
  Step(2);
  far->preDeath = true;  // a dying locked target is passed over
  EXPECT_EQ(game::MeteorStrikeAbility::FindTarget(*hero), &nearer->gameObject());
  nearer->gameObject().SetActive(false);
  EXPECT_EQ(game::MeteorStrikeAbility::FindTarget(*hero), &near->gameObject());
}

TEST_F(MeteorTest, ACharacterOnTheBlastLayersIsHurtButNeverTheHero) {
  MakeArmedHero(10, {15});
  // A blast that searches the hero's own layer too.
  hero->enemyLayerMask = engine::LayerMask::GetMask({"Enemy", "Player"});
  engine::GameObject* other = world->CreateObject("Stranger");
  other->layer = Layer("Enemy");
  // The blast lands 1 away from the hero, well inside its radius, and the mask covers the hero's
  // layer. The hero is spared because it is the caster, not by distance or layer.
  other->transform().SetPosition({1, 0, 0});
  other->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
  auto* stranger = other->AddComponent<herotest::TestCharacter>();
  stranger->maxHP = stranger->hp = 100;
  Step(2);
  const float heroHp = hero->hp;
  hero->LockTarget(other);
  hero->GetAbility(15)->Activate(*hero);
  StepSeconds(1.6f);
  EXPECT_FLOAT_EQ(stranger->hp, 70);
  EXPECT_FLOAT_EQ(hero->hp, heroHp);
}

TEST_F(MeteorTest, MissingTemplatesLogAndLaunchNothing) {
  MakeArmedHero(10, {15});
  MakeEnemy({3, 0});
  Step(2);
  engine::LogCapture log;
  // Abilities built by hand take their template paths as arguments, so each of the two can lack a
  // different template. Both must be found before anything is launched: the second cast has a
  // valid meteor and still leaves none in the world.
  game::MeteorStrikeAbility noMeteor("Prefabs/Effects/NoSuchMeteor", Templates::MeteorExplosion, 5);
  noMeteor.Activate(*hero);
  game::MeteorStrikeAbility noBlast(Templates::Meteor, "", 5);
  noBlast.Activate(*hero);
  EXPECT_EQ(Meteor(), nullptr);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(15));
  EXPECT_EQ(Warnings(log, "NoSuchMeteor"), 1);
  EXPECT_EQ(Warnings(log, "no meteor explosion template"), 1);
}

TEST_F(MeteorTest, AnExplosionTemplateGoneDuringTheFallStillHurtsAndLogs) {
  MakeArmedHero(10, {15});
  MobController* enemy = MakeEnemy({3, 0});
  Step(2);
  // Sets up the meteor directly, because the ability would refuse to launch without a blast
  // template. The damage of 12 must arrive even though the picture cannot: 100 - 12 = 88.
  engine::GameObject* go = world->Instantiate(Templates::Meteor, {3, 15, 0});
  auto* meteor = go->AddComponent<game::MeteorController>();
  engine::LogCapture log;
  meteor->Initialize({3, 0, 0}, "Prefabs/Effects/Vanished", 5, 12, hero->enemyLayerMask, &hero->gameObject());
  StepSeconds(1.6f);
  EXPECT_FLOAT_EQ(enemy->hp, 88);
  EXPECT_EQ(Warnings(log, "Vanished"), 1);
}

// ---------------------------------------------------------------- poison trap

class PoisonTrapTest : public GroundAbilitiesTest {
 protected:
  game::PoisonTrapController* Trap() const {
    auto all = world->FindAll<game::PoisonTrapController>();
    return all.empty() ? nullptr : all.front();
  }
  // Null means the mob is not poisoned. A poison that has run out removes its component, so look
  // it up again after stepping.
  static game::PoisonDebuff* Poison(MobController* mob) { return mob->GetComponent<game::PoisonDebuff>(); }
};

TEST_F(PoisonTrapTest, PlacedInFrontArmedAfterTheDelayAndSprungByAnEnemy) {
  MakeArmedHero(18, {13});
  // Set before the cast, because the trap takes over the arming time when it is placed.
  hero->armTimePoisonTrap = 1;
  hero->StartAnimAttack(13);
  hero->OnAttackAnimationEvent();
  game::PoisonTrapController* trap = Trap();
  ASSERT_NE(trap, nullptr);
  EXPECT_NEAR(trap->transform().position().x, 1, 1e-4f);
  EXPECT_NEAR(trap->transform().position().y, -0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(trap->armTime, 1);
  EXPECT_FLOAT_EQ(trap->playerBowDamage, 18);
  EXPECT_TRUE(hero->IsAbilityCoolingDown(13));

  // Stepping on it while it arms does nothing.
  MobController* walker = MakeEnemy({1, -0.5f}, 200);
  // The two stand 2.5 and 3.5 from the trap, on either side of the poison radius of 3. The nearer
  // one does not spring the trap by standing there, so the area that triggers it is smaller than
  // the one it poisons.
  MobController* near = MakeEnemy({3.5f, -0.5f}, 200);
  MobController* far = MakeEnemy({4.5f, -0.5f}, 200);
  StepSeconds(0.5f);
  EXPECT_FALSE(trap->triggered);
  // Takes the walker off before the arming time of 1 s is over. At 1.2 s the trap is armed with
  // nobody on it, which separates being armed from being sprung.
  MoveTo(walker, {1, 5});
  StepSeconds(0.7f);
  EXPECT_TRUE(trap->isArmed);
  EXPECT_FALSE(trap->triggered);

  MoveTo(walker, {1, -0.3f});
  StepSeconds(0.2f);
  EXPECT_TRUE(trap->triggered);
  EXPECT_TRUE(trap->burst()) << "the springing clip's event bursts it";
  ASSERT_NE(Poison(walker), nullptr);
  ASSERT_NE(Poison(near), nullptr);
  EXPECT_EQ(Poison(far), nullptr) << "beyond the poison radius of 3";
  EXPECT_FLOAT_EQ(Poison(walker)->damagePerTick, 5) << "18 x 5 over 18 ticks";
  EXPECT_NE(world->Find("PoisonCloud"), nullptr);
  EXPECT_NE(walker->transform().Find("PoisonDebuffEffect"), nullptr);
  StepSeconds(3.0f);
  EXPECT_EQ(Trap(), nullptr) << "removed 3 s after the burst";
}

TEST_F(PoisonTrapTest, PoisonTicksEighteenTimesOfOneEighteenthThenGoes) {
  MakeArmedHero(18, {13});
  MobController* enemy = MakeEnemy({5, 0}, 200);
  Step(2);
  auto* poison = enemy->gameObject().AddComponent<game::PoisonDebuff>();
  // A total of 90 over 9 s is 18 ticks of 5, one each half second.
  poison->ApplyPoison(enemy, 90, 9, Templates::PoisonDebuffEffect, &hero->gameObject());
  EXPECT_FLOAT_EQ(enemy->hp, 195) << "the first tick comes at once";
  // Ticks at 0, 0.5 and so on up to 4.0 make nine. Stopping at 4.25 s keeps the check clear of the
  // next one at 4.5.
  StepSeconds(4.25f);
  EXPECT_EQ(poison->TicksDealt(), 9);
  // The eighteenth tick comes at 8.5 s, which leaves 200 - 90 = 110. The poison component must be
  // gone before 9.75 s.
  StepSeconds(5.5f);
  EXPECT_FLOAT_EQ(enemy->hp, 110);
  EXPECT_EQ(Poison(enemy), nullptr);
  EXPECT_EQ(enemy->transform().Find("PoisonDebuffEffect"), nullptr) << "the picture goes with the poison";
}

TEST_F(PoisonTrapTest, AnAlreadyPoisonedEnemyKeepsItsPoisonAndANewOneReplacesOnTheSameObject) {
  MakeArmedHero(18, {13});
  MobController* enemy = MakeEnemy({0.5f, 0}, 500);
  Step(2);
  auto* first = enemy->gameObject().AddComponent<game::PoisonDebuff>();
  first->ApplyPoison(enemy, 10, 2, "", &hero->gameObject());
  engine::GameObject* trapObject = world->Instantiate(Templates::Trap, {0, 0, 0});
  auto* trap = trapObject->GetComponent<game::PoisonTrapController>();
  trap->Initialize(hero, 18, 0, 5);
  // Bursts the trap by a direct call, without arming or springing it. Its poison would total 18 x
  // 5 = 90, so a total still at 10 shows that the burst left the old poison alone.
  trap->ActivateEffectAndDestroy();
  ASSERT_EQ(enemy->gameObject().GetComponents<game::PoisonDebuff>().size(), 1u);
  EXPECT_FLOAT_EQ(Poison(enemy)->totalDamage, 10) << "neither refreshed nor stacked";

  auto* second = enemy->gameObject().AddComponent<game::PoisonDebuff>();
  second->ApplyPoison(enemy, 40, 1, "", &hero->gameObject());
  // The replaced poison may need this step to leave the object. Afterwards a single component is
  // left, and it must be the newer one.
  Step();
  ASSERT_EQ(enemy->gameObject().GetComponents<game::PoisonDebuff>().size(), 1u);
  EXPECT_EQ(Poison(enemy), second);
}

TEST_F(PoisonTrapTest, APoisonedEnemyThatDiesStopsTakingTicksAndLosesThePictureAtOnce) {
  MakeArmedHero(18, {13});
  // With 12 hp and ticks of 5, two ticks leave 2 and the third one kills.
  MobController* enemy = MakeEnemy({5, 0}, 12);
  Step(2);
  auto* poison = enemy->gameObject().AddComponent<game::PoisonDebuff>();
  poison->ApplyPoison(enemy, 90, 9, Templates::PoisonDebuffEffect, &hero->gameObject());
  StepSeconds(1.2f);  // ticks at 0, 0.5 and 1.0: the third kills
  EXPECT_TRUE(enemy->preDeath);
  Step();
  EXPECT_EQ(Poison(enemy), nullptr);
  EXPECT_EQ(enemy->transform().Find("PoisonDebuffEffect"), nullptr);
  EXPECT_FALSE(enemy->gameObject().IsDestroyed()) << "the enemy leaves through its own death";
}

TEST_F(PoisonTrapTest, AnEnemySwitchedOffKeepsItsPoisonWithoutAnExtraTick) {
  MakeArmedHero(18, {13});
  MobController* enemy = MakeEnemy({5, 0}, 200);
  Step(2);
  auto* poison = enemy->gameObject().AddComponent<game::PoisonDebuff>();
  poison->ApplyPoison(enemy, 90, 9, "", &hero->gameObject());
  // Stops halfway through the wait between the first and the second tick.
  StepSeconds(0.25f);
  enemy->gameObject().SetActive(false);
  // Four ticks would fall due in these 2 s if the poison kept counting while the enemy is off.
  StepSeconds(2.0f);
  EXPECT_EQ(poison->TicksDealt(), 1);
  enemy->gameObject().SetActive(true);
  Step();
  EXPECT_EQ(poison->TicksDealt(), 1) << "it goes on with the wait, not with a second tick";
  // The 17 ticks still to come need about 8.5 s, so the poison has time to finish. The time spent
  // switched off delays ticks but loses none.
  StepSeconds(9.5f);
  EXPECT_EQ(Poison(enemy), nullptr);
  EXPECT_FLOAT_EQ(enemy->hp, 110) << "18 ticks in all";
}

TEST_F(PoisonTrapTest, ABlockedFrontPutsTheTrapBehindAndBothBlockedPlaceNone) {
  MakeArmedHero(10, {13});
  // This wall covers the usual spot at (1, -0.5), so the trap has to go to the one behind, at x =
  // -0.5.
  engine::GameObject* front = MakeWall({1.2f, -0.5f}, {0.6f, 0.6f});
  Step();
  hero->GetAbility(13)->Activate(*hero);
  ASSERT_NE(Trap(), nullptr);
  EXPECT_NEAR(Trap()->transform().position().x, -0.5f, 1e-4f);
  EXPECT_TRUE(hero->IsAbilityCoolingDown(13));

  // Removes the first trap and its cooldown, so that what is found after the next cast comes from
  // that cast alone.
  world->Destroy(&Trap()->gameObject());
  hero->cooldowns.Clear();
  MakeWall({-0.6f, -0.5f}, {0.4f, 0.4f});
  Step();
  // Zeroed so that the 0.1 read below must come from the failed cast. Placing nothing costs that
  // short attack delay instead of the cooldown.
  hero->timerAttack = 0;
  hero->GetAbility(13)->Activate(*hero);
  EXPECT_EQ(Trap(), nullptr);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(13));
  EXPECT_FLOAT_EQ(hero->timerAttack, 0.1f);
  (void)front;
}

TEST_F(PoisonTrapTest, MissingTrapTemplateOrControllerPlacesNothing) {
  MakeArmedHero(10, {13});
  engine::LogCapture log;
  game::PoisonTrapAbility missing("Prefabs/Effects/NoSuchTrap");
  missing.Activate(*hero);
  EXPECT_EQ(Warnings(log, "NoSuchTrap"), 1);

  // Registers a template that can be instantiated but carries no trap controller, a different
  // failure from the unknown path above. The object does get created, so the ability has to remove
  // it again.
  engine::Templates::Register("Test/BareTrap", [](engine::World& w) { return w.CreateObject("BareTrap"); });
  game::PoisonTrapAbility bare("Test/BareTrap");
  bare.Activate(*hero);
  Step();
  EXPECT_EQ(world->Find("BareTrap"), nullptr) << "a trap without its controller is removed";
  EXPECT_FALSE(hero->IsAbilityCoolingDown(13));
}

TEST_F(PoisonTrapTest, ATrapWithoutItsSpringingClipBurstsAtOnce) {
  MakeArmedHero(10, {13});
  MobController* enemy = MakeEnemy({6, 0});
  Step();
  engine::GameObject* trapObject = world->Instantiate(Templates::Trap, {6, 0, 0});
  // The burst normally comes from an event in the springing clip. Without an animator controller
  // that event never arrives, and the trap has to burst on its own or it would stay sprung without
  // effect.
  trapObject->GetComponent<engine::Animator>()->runtimeAnimatorController = nullptr;
  auto* trap = trapObject->GetComponent<game::PoisonTrapController>();
  // An arming time of 0 lets three steps cover arming, springing and bursting.
  trap->Initialize(hero, 10, 0, 5);
  Step(3);
  EXPECT_TRUE(trap->burst());
  EXPECT_NE(Poison(enemy), nullptr);
}

}  // namespace
