// The hero's ability requests, the hit-moment dispatch, the skill buttons and their cooldowns.
#include <gtest/gtest.h>

#include <memory>

#include "tests/game/characters/AbilityButtonsFixture.hpp"

namespace {

using abilitytest::AbilityButtonsTest;
using abilitytest::CountingAbility;
using game::WeaponType;

// Follows an ability from request to hit, then adds the buttons and cooldowns on top.
// StartAnimAttack records the index in usedSpell and starts timerAttack, and
// OnAttackAnimationEvent later activates the recorded ability. A request made while the timer runs
// is refused and must leave usedSpell alone, or the swing in progress would land as the wrong
// ability. Most tests put a CountingAbility in a slot or hand the hero to the button manager,
// whose slots map to indices through abilityButtonIndices.
TEST_F(AbilityButtonsTest, RefusedRequestDoesNotRecordTheAbility) {
  MakeHero();
  auto bash = std::make_shared<CountingAbility>();
  hero->SetAbility(5, bash);
  hero->timerAttack = 0.5f;
  hero->StartAnimAttack(5);
  EXPECT_EQ(hero->usedSpell, 0);
  // The swing already playing lands as a basic hit, not as the refused ability.
  hero->OnAttackAnimationEvent();
  EXPECT_EQ(bash->activations, 0);

  hero->timerAttack = 0;
  hero->StartAnimAttack(5);
  EXPECT_EQ(hero->usedSpell, 5);
  EXPECT_GT(hero->timerAttack, 0);
  hero->OnAttackAnimationEvent();
  EXPECT_EQ(bash->activations, 1);
}

TEST_F(AbilityButtonsTest, BallistaFiresAtTheRequestWithoutAttackTimer) {
  MakeHero();
  auto ballista = std::make_shared<CountingAbility>();
  hero->SetAbility(12, ballista);
  hero->StartAnimAttack(12);
  // Activated inside the request itself, with no hit moment sent. As the timer stays at 0, the
  // second request goes through at once.
  EXPECT_EQ(ballista->activations, 1);
  EXPECT_FLOAT_EQ(hero->timerAttack, 0);
  hero->StartAnimAttack(12);
  EXPECT_EQ(ballista->activations, 2);
}

TEST_F(AbilityButtonsTest, DashingHeroDispatchesNothing) {
  MakeHero();
  auto roots = std::make_shared<CountingAbility>();
  hero->SetAbility(3, roots);
  hero->StartAnimAttack(3);
  // Set after the request was accepted, so it is the hit moment that must be dropped here, not the
  // request.
  hero->isAbilityDashing = true;
  hero->OnAttackAnimationEvent();
  EXPECT_EQ(roots->activations, 0);
}

TEST_F(AbilityButtonsTest, ButtonsFollowWeaponTypeAndSlotCount) {
  MakeHero();
  hero->availableAbilities = {Ability(3),  Ability(9, WeaponType::Bow), Ability(5), Ability(1), Ability(2),
                              Ability(4), Ability(6),                   Ability(8)};
  game::AbilityUIManager* manager = MakeButtons();
  manager->AssignPlayer(hero);
  // Seven sword entries for six slots: the dash never gets one; the bow's leap shot is left out.
  EXPECT_EQ(hero->abilityButtonIndices, (std::vector<int>{3, 5, 1, 2, 4, 6}));
  for (int slot = 0; slot < 6; ++slot) {
    EXPECT_TRUE(Overlay(slot)->gameObject().activeSelf());
    EXPECT_FLOAT_EQ(Overlay(slot)->fillAmount, 0);
    EXPECT_EQ(Overlay(slot)->fillOrigin, 2);
  }

  hero->SetAbilityCooldown(5);
  hero->currentWeaponType = WeaponType::Bow;
  hero->UpdateAbilityButtons();
  // The bow has a single entry, so the other five slots become -1.
  EXPECT_EQ(hero->abilityButtonIndices, (std::vector<int>{9, -1, -1, -1, -1, -1}));
  // Slot 1 held index 5 and is now empty, so its overlay is hidden.
  EXPECT_FALSE(Overlay(1)->gameObject().activeSelf());
  // The hidden shield bash keeps counting down.
  StepSeconds(1);
  // Cooldowns are kept by ability index on the hero, not by button: the 4 s started above are down
  // to 3 although no slot shows them.
  EXPECT_NEAR(hero->cooldowns.Remaining(5), 3, 0.05f);
}

TEST_F(AbilityButtonsTest, PressOnCoolingOrEmptySlotIsIgnored) {
  MakeHero();
  auto bash = std::make_shared<CountingAbility>();
  hero->SetAbility(5, bash);
  hero->availableAbilities = {Ability(5, WeaponType::Sword, 2)};
  MakeButtons()->AssignPlayer(hero);

  game::AbilityUIManager::Instance()->OnAbilityButtonClicked(3);  // empty slot
  game::AbilityUIManager::Instance()->OnAbilityButtonClicked(9);  // beyond the slots
  game::AbilityUIManager::Instance()->OnAbilityButtonClicked(-1);
  EXPECT_EQ(hero->usedSpell, 0);
  EXPECT_FLOAT_EQ(hero->timerAttack, 0);

  // The same press on slot 0 is tried twice: it must be ignored while the 2 s run and accepted
  // after 2.1 s.
  hero->SetAbilityCooldown(5);
  game::AbilityUIManager::Instance()->OnAbilityButtonClicked(0);
  EXPECT_EQ(hero->usedSpell, 0);

  StepSeconds(2.1f);
  EXPECT_FALSE(hero->IsAbilityCoolingDown(5));
  game::AbilityUIManager::Instance()->OnAbilityButtonClicked(0);
  EXPECT_EQ(hero->usedSpell, 5);
}

TEST_F(AbilityButtonsTest, CooldownFillsOverlayAndCountsDownInText) {
  MakeHero();
  hero->availableAbilities = {Ability(3), Ability(5, WeaponType::Sword, 4)};
  MakeButtons()->AssignPlayer(hero);
  hero->SetAbilityCooldown(5);
  Step();
  // One frame in, about 3.97 of 4 s are left: the overlay is almost full and the text is rounded
  // up to 4.
  EXPECT_NEAR(Overlay(1)->fillAmount, 1, 0.02f);
  EXPECT_EQ(CooldownText(1)->text, "4");
  StepSeconds(1.8f);
  // About 2.17 of 4 s are left, a fill near 0.54, and the text rounds up to 3.
  EXPECT_NEAR(Overlay(1)->fillAmount, 0.55f, 0.02f);
  EXPECT_EQ(CooldownText(1)->text, "3");
  StepSeconds(1.7f);
  // Below one second the text switches to tenths.
  EXPECT_EQ(CooldownText(1)->text, "0.5");
  StepSeconds(1);
  // After 4.5 s in all the text is emptied, not left at zero.
  EXPECT_EQ(CooldownText(1)->text, "");
  EXPECT_FLOAT_EQ(Overlay(1)->fillAmount, 0);
  EXPECT_EQ(CooldownText(0)->text, "");
}

TEST_F(AbilityButtonsTest, FireWallAndShieldStartTheirCooldownsOnCast) {
  MakeHero();
  hero->availableAbilities = {Ability(2, WeaponType::Sword, 6), Ability(4, WeaponType::Sword, 8)};
  for (int index : {2, 4}) {
    // The first cast leaves its attack timer running, which would make the hero refuse the second
    // request.
    hero->timerAttack = 0;
    hero->StartAnimAttack(index);
    hero->OnAttackAnimationEvent();
    EXPECT_TRUE(hero->IsAbilityCoolingDown(index)) << index;
  }
  // No time has been stepped, so the full 8 s must still be there.
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(4), 8);
}

TEST_F(AbilityButtonsTest, PlayerBuildKeepsTalentAbilitiesLockedWithoutTalents) {
  // A static switch shared by all heroes, so a test that depends on it sets its own value.
  game::CharacterControls::grantAllAbilities = false;
  MakeHero();
  auto roots = std::make_shared<CountingAbility>();
  hero->SetAbility(3, roots);
  hero->availableAbilities = {Ability(3, WeaponType::Sword, 4, "AreaRoots"), Ability(5)};
  MakeButtons()->AssignPlayer(hero);
  // The locked ability takes up no slot; the next open one moves to the front.
  EXPECT_EQ(hero->abilityButtonIndices[0], 5);
  // Goes past the buttons, to show that the hero itself refuses a locked ability even though the
  // slot is filled.
  hero->StartAnimAttack(3);
  EXPECT_EQ(hero->usedSpell, 0);
  EXPECT_FLOAT_EQ(hero->timerAttack, 0);
}

TEST_F(AbilityButtonsTest, DevelopmentGrantOpensTalentAbilities) {
  game::CharacterControls::grantAllAbilities = true;
  MakeHero();
  hero->availableAbilities = {Ability(3, WeaponType::Sword, 4, "AreaRoots"), Ability(5)};
  MakeButtons()->AssignPlayer(hero);
  // The same list as in the locked case, but now index 3 keeps its place in front.
  EXPECT_EQ(hero->abilityButtonIndices[0], 3);
}

TEST_F(AbilityButtonsTest, SecondManagerRemovesItselfAndFirstKeepsItsButtons) {
  MakeHero();
  game::AbilityUIManager* first = MakeButtons(6);
  game::AbilityUIManager* second = MakeButtons(2);
  EXPECT_EQ(game::AbilityUIManager::Instance(), first);
  // The second manager is gone after this step, so its pointer must not be followed any more.
  Step();
  EXPECT_EQ(world->FindAll<game::AbilityUIManager>().size(), 1u);
  // Still six: the second manager's two buttons did not replace the first one's.
  EXPECT_EQ(first->cooldownOverlays.size(), 6u);
  (void)second;
}

TEST_F(AbilityButtonsTest, ManagerWithoutHeroDoesNothing) {
  game::AbilityUIManager* manager = MakeButtons();
  // With no hero assigned, both click handlers must return without touching one.
  manager->AssignPlayer(nullptr);
  manager->OnAbilityButtonClicked(0);
  manager->OnBasicAttackButtonClicked();
  EXPECT_EQ(manager->Player(), nullptr);
}

}  // namespace
