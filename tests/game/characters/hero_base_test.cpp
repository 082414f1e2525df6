// The character base: damage, heals, health, damage over time by source, self-healing,
// invulnerability, the hit punch, depth and the two-stage death.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Templates.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/ui/Slider.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace herotest {
namespace {

// These tests run the shared character base through a bare TestCharacter, without the hero's own
// rules. Hits, heals and timed effects all end in hp, while preDeath and the count of
// invulnerability sources decide whether a hit is let in at all. The timed parts (self-healing,
// damage over time, the hit punch) move on only when the world is stepped, so the tests pick step
// lengths that land clearly before or after a due moment.
class CharacterBaseTest : public HeroTest {
 protected:
  // The object stays inactive while its body and head are added, so the character starts up with
  // its parts in place when it is activated. Health is set after that, so start-up cannot change
  // it.
  TestCharacter* Make(float maxHP = 100, bool withHead = true) {
    GameObject* go = world->CreateObject("Someone");
    go->SetActive(false);
    GameObject* body = world->CreateObject("Body", &go->transform());
    body->AddComponent<engine::SpriteRenderer>();
    auto* c = go->AddComponent<TestCharacter>();
    if (withHead) {
      GameObject* head = world->CreateObject("Head", &go->transform());
      head->transform().SetLocalPosition({0, 1.5f, 0});
      c->headPoint = head;
    }
    go->SetActive(true);
    c->maxHP = maxHP;
    c->hp = maxHP;
    return c;
  }
  // Makes a new object per call. The tests care only whether a hit has a dealer, not which one it
  // is.
  GameObject* dealer() { return world->CreateObject("Dealer"); }
};

TEST_F(CharacterBaseTest, CreationFindsOrMakesItsParts) {
  TestCharacter* c = Make();
  GameObject& go = c->gameObject();
  ASSERT_TRUE(c->centerPoint);
  EXPECT_EQ(c->centerPoint->name, "Target");
  EXPECT_EQ(c->centerPoint->transform().parent(), &go.transform());
  ASSERT_TRUE(c->moveDust);
  EXPECT_EQ(c->moveDust->gameObject().name, "MoveDust");
  // The dust sits slightly below the character's origin.
  EXPECT_NEAR(c->moveDust->transform().localPosition().y, -0.3f, 1e-6f);
  EXPECT_EQ(c->spriteRenderer.Get(), go.transform().Find("Body")->gameObject().GetComponent<engine::SpriteRenderer>());
  EXPECT_EQ(c->canvas.Get(), canvas);
  EXPECT_TRUE(c->healNumberPrefab.has_value());
  EXPECT_TRUE(c->numberPrefab.has_value());
}

TEST_F(CharacterBaseTest, DamageIsReducedAndShown) {
  TestCharacter* c = Make();
  // 20 x (1 - 0.25) = 15, which takes 100 down to 85 and is also the number shown.
  c->SetDamageReduction(0.25f);
  c->TakeDamage(20, dealer(), false);
  EXPECT_FLOAT_EQ(c->hp, 85);
  EXPECT_TRUE(Shows("15"));
  EXPECT_TRUE(c->_activeHitEffectCoroutine.IsRunning());
}

TEST_F(CharacterBaseTest, NoDamageWhileInvulnerableDyingOrFullyReduced) {
  struct Case {
    const char* what;
    bool invulnerable, dying;
    float reduction;
  };
  for (const Case& k : {Case{"invulnerable", true, false, 0}, Case{"dying", false, true, 0},
                        Case{"reduction 1", false, false, 1}}) {
    // Each case gets a fresh character, so flags and health do not carry over from the one before.
    TestCharacter* c = Make();
    if (k.invulnerable) c->SetInvulnerability(true);
    c->preDeath = k.dying;
    c->SetDamageReduction(k.reduction);
    // Floating texts belong to the world, not to the character, so older ones have to be cleared
    // before looking for none.
    world->GetModule<engine::FloatingText>()->Clear();
    c->TakeDamage(30, dealer(), false);
    EXPECT_FLOAT_EQ(c->hp, 100) << k.what;
    EXPECT_TRUE(Floating().empty()) << k.what;
    EXPECT_FALSE(c->_activeHitEffectCoroutine.IsRunning()) << k.what;
  }
}

TEST_F(CharacterBaseTest, LethalDamageRunsPreDeathOnce) {
  TestCharacter* c = Make(50);
  int deaths = 0;
  c->OnDeath.Add([&] { ++deaths; });
  c->TakeDamage(60, nullptr, false);
  EXPECT_TRUE(c->IsDead());
  EXPECT_EQ(deaths, 1);
  // The character is already dying, so a second lethal hit must not raise OnDeath again.
  c->TakeDamage(60, nullptr, false);
  EXPECT_EQ(deaths, 1);
  // The second stage is a call of its own; only this one removes the object, and the removal shows
  // after a frame.
  c->Death();
  Step();
  EXPECT_EQ(world->Find("Someone"), nullptr);
}

TEST_F(CharacterBaseTest, MaximumHealthRules) {
  TestCharacter* c = Make();
  // The maximum is never set below 1, and health of 100 is cut down to the new maximum.
  c->SetMaxHP(0, false);
  EXPECT_FLOAT_EQ(c->maxHP, 1);
  EXPECT_FLOAT_EQ(c->hp, 1);
  c->hp = 50;
  c->maxHP = 100;
  // With false, health stays at 50 under the higher maximum; with true, it is filled up to it.
  c->SetMaxHP(200, false);
  EXPECT_FLOAT_EQ(c->hp, 50);
  c->SetMaxHP(200, true);
  EXPECT_FLOAT_EQ(c->hp, 200);
}

TEST_F(CharacterBaseTest, HealsClampAndShowOnlyRealAmounts) {
  TestCharacter* c = Make();
  c->hp = 40;
  // Too small to show as a number, yet still added to the health.
  c->TakeHeal(0.05f, "Potion");
  EXPECT_FLOAT_EQ(c->hp, 40.05f);
  EXPECT_TRUE(Floating().empty());
  c->TakeHeal(100, "Potion");
  EXPECT_FLOAT_EQ(c->hp, 100);
  // The text gives the amount asked for, although only 59.95 was missing.
  EXPECT_TRUE(Shows("+100"));
  c->preDeath = true;
  c->hp = 10;
  c->TakeHeal(50, "Potion");
  EXPECT_FLOAT_EQ(c->hp, 10);
}

TEST_F(CharacterBaseTest, AttackSpeedNeverFallsBelowATenth) {
  TestCharacter* c = Make();
  c->IncreaseAttackSpeed(0.5f);
  EXPECT_FLOAT_EQ(c->attackSpeedMultiplier, 1.5f);
  // 1.5 - 5 would be -3.5; the floor of 0.1 keeps the multiplier positive.
  c->DecreaseAttackSpeed(5);
  EXPECT_FLOAT_EQ(c->attackSpeedMultiplier, 0.1f);
}

TEST_F(CharacterBaseTest, SelfHealWaitsFiveSecondsThenPaysTenPercentPerSecond) {
  TestCharacter* c = Make();
  c->hp = 50;
  c->TakeDamage(0.0001f, dealer(), false);  // a hit from a dealer restarts the wait
  // Just short of the five seconds, so nothing may have been paid yet.
  StepSeconds(4.9f, 0.05f);
  EXPECT_NEAR(c->hp, 50, 0.01f);
  // 6.1 seconds since the hit: the wait ends at 5 and the first pay-out comes a second later,
  // taking 50 to about 60.
  StepSeconds(1.2f, 0.05f);
  EXPECT_TRUE(c->isSelfHealing);
  EXPECT_NEAR(c->hp, 60, 0.6f);  // one pay-out of about 10 % of the maximum
  StepSeconds(1.0f, 0.05f);
  EXPECT_NEAR(c->hp, 70, 0.6f);
}

TEST_F(CharacterBaseTest, DamageFromADealerStopsSelfHealDamageWithoutOneOnlyDropsTheGathering) {
  TestCharacter* c = Make();
  c->hp = 50;
  // Both waits are put past five seconds, so healing can start without stepping through them.
  c->timeSinceLastDamage = c->timeSinceLastAction = 10;
  StepSeconds(0.5f, 0.05f);
  ASSERT_TRUE(c->isSelfHealing);
  c->TakeDamage(1, nullptr, false);  // the aura of a rift: no dealer
  EXPECT_FALSE(c->isSelfHealing);
  EXPECT_FLOAT_EQ(c->accumulatedHeal, 0);
  // The hit without a dealer left the waits alone, so healing starts again within two frames.
  Step(2, 0.05f);
  EXPECT_TRUE(c->isSelfHealing);
  c->TakeDamage(1, dealer(), false);
  Step(2, 0.05f);
  EXPECT_FALSE(c->isSelfHealing);
  // The hit from a dealer set this wait back to zero, and only 0.1 seconds have passed since.
  EXPECT_LT(c->timeSinceLastDamage, 1);
}

TEST_F(CharacterBaseTest, FullHealthNeverStartsSelfHealing) {
  TestCharacter* c = Make();
  // With both waits long over, full health is the one thing left that holds healing back.
  c->timeSinceLastDamage = c->timeSinceLastAction = 10;
  StepSeconds(2, 0.05f);
  EXPECT_FALSE(c->isSelfHealing);
}

TEST_F(CharacterBaseTest, DamageOverTimeTicksOncePerIntervalAndEnds) {
  TestCharacter* c = Make();
  // Only the address matters, as the key of the source; static keeps it valid for as long as
  // effects refer to it.
  static int source;
  c->ApplyDoT(5, 1, 3, "", &source, nullptr);
  // Ticks of 5 fall at about 1, 2 and 3 seconds. The extra 0.35 lets the third one land and the
  // effect expire: 100 - 15 = 85.
  StepSeconds(3.35f, 0.05f);
  EXPECT_FLOAT_EQ(c->hp, 85);  // three ticks
  EXPECT_TRUE(c->activeDoTs.empty());
  StepSeconds(1, 0.05f);
  EXPECT_FLOAT_EQ(c->hp, 85);
  // With no effects left, the coroutine has to end by itself.
  EXPECT_FALSE(c->dotManagementCoroutine.IsRunning());
}

TEST_F(CharacterBaseTest, SameSourceRefreshesNoSourceStacks) {
  TestCharacter* c = Make();
  static int poison;
  c->ApplyDoT(2, 1, 3, "", &poison, nullptr);
  StepSeconds(1.0f, 0.05f);
  // Taken just before the refresh, because the new end and next tick count from this moment, not
  // from the first application.
  double second = world->time().time;
  c->ApplyDoT(3, 0.5f, 3, "", &poison, nullptr);
  ASSERT_EQ(c->activeDoTs.size(), 1u);
  EXPECT_NEAR(c->activeDoTs[0].EndTime, second + 3, 1e-6);
  EXPECT_NEAR(c->activeDoTs[0].NextTickTime, second + 0.5, 1e-6);
  EXPECT_FLOAT_EQ(c->activeDoTs[0].DamagePerTick, 3);

  // Without a source there is nothing to match, so both calls add an entry: 1 + 2 = 3.
  c->ApplyDoT(1, 1, 2, "", nullptr, nullptr);
  c->ApplyDoT(1, 1, 2, "", nullptr, nullptr);
  EXPECT_EQ(c->activeDoTs.size(), 3u);
  // Null must not count as a matching source, or it would sweep away both unnamed effects.
  c->RemoveDoTBySource(nullptr);
  EXPECT_EQ(c->activeDoTs.size(), 3u);
  c->RemoveDoTBySource(&poison);
  EXPECT_EQ(c->activeDoTs.size(), 2u);
}

TEST_F(CharacterBaseTest, ARefreshWithoutATemplateRemovesTheVisual) {
  engine::Templates::Register("Prefabs/Test/Mark", [](engine::World& w) { return w.CreateObject("Mark"); });
  TestCharacter* c = Make();
  static int fire;
  c->ApplyDoT(1, 1, 5, "Prefabs/Test/Mark", &fire, nullptr);
  ASSERT_TRUE(c->activeDoTs[0].EffectInstance);
  GameObject* mark = c->activeDoTs[0].EffectInstance.Get();
  EXPECT_EQ(mark->transform().parent(), &c->headPoint->transform());
  // The visual hangs on the head point, half a unit above it.
  EXPECT_NEAR(mark->transform().position().y, c->headPoint->transform().position().y + 0.5f, 1e-5f);
  c->ApplyDoT(1, 1, 5, "", &fire, nullptr);
  EXPECT_FALSE(c->activeDoTs[0].EffectInstance);
  // The reference is cleared at once, but the object leaves the world only with the next frame.
  Step();
  EXPECT_EQ(world->Find("Mark"), nullptr);
}

// A character switched off while effects run picks them up again when it comes back.
TEST_F(CharacterBaseTest, DamageOverTimeResumesAfterDeactivation) {
  TestCharacter* c = Make();
  static int burn;
  c->ApplyDoT(4, 0.5f, 10, "", &burn, nullptr);
  StepSeconds(0.6f, 0.05f);
  // One tick at 0.5 seconds: 100 - 4.
  EXPECT_FLOAT_EQ(c->hp, 96);
  c->gameObject().SetActive(false);
  Step(4, 0.05f);
  c->gameObject().SetActive(true);
  // Checked before another step: activation itself must restart the coroutine, since the effect is
  // still in the list.
  EXPECT_TRUE(c->dotManagementCoroutine.IsRunning());
  float before = c->hp;
  StepSeconds(1.1f, 0.05f);
  // Only a loss is required; how many ticks follow the pause is left open.
  EXPECT_LT(c->hp, before);
}

// Two sources of invulnerability: the end of one keeps the other.
TEST_F(CharacterBaseTest, InvulnerabilityIsCountedBySource) {
  TestCharacter* c = Make();
  c->SetInvulnerability(true);   // a dash
  c->SetInvulnerability(true);   // a dodge
  c->SetInvulnerability(false);  // the dodge ends first
  EXPECT_TRUE(c->IsInvulnerable());
  EXPECT_EQ(c->spriteRenderer->color, (engine::Color{1, 0.9f, 0.6f, 1}));
  c->SetInvulnerability(false);
  EXPECT_FALSE(c->IsInvulnerable());
  EXPECT_EQ(c->spriteRenderer->color, engine::Color::White());
  // One end too many must not push the count below zero, or the next start would only bring it
  // back to 0 and give no protection.
  c->SetInvulnerability(false);
  c->SetInvulnerability(true);
  EXPECT_TRUE(c->IsInvulnerable());
}

TEST_F(CharacterBaseTest, HitPunchGrowsAndReturnsToTheScale) {
  TestCharacter* c = Make();
  c->TakeDamage(1, nullptr, false);
  // 0.12 seconds in, the punch is still under way; ten more frames make 0.32, and it must be over.
  Step(6, 0.02f);
  EXPECT_GT(c->transform().localScale().x, 1.01f);
  Step(10, 0.02f);
  EXPECT_FALSE(c->_activeHitEffectCoroutine.IsRunning());
  // An exact comparison: the scale has to be restored, not just approached, or repeated hits would
  // make the character drift in size.
  EXPECT_EQ(c->transform().localScale(), (Vector3{1, 1, 1}));

  c->scaleEffectType = game::HitScaleEffectType::NonUniform;
  c->TakeDamage(1, nullptr, false);
  float widest = 1, tallest = 1, deepest = 1;
  // The peak falls somewhere between frames, so the largest value per axis is gathered over 0.28
  // seconds.
  for (int i = 0; i < 14; ++i) {
    Step(1, 0.02f);
    widest = std::max(widest, c->transform().localScale().x);
    tallest = std::max(tallest, c->transform().localScale().y);
    deepest = std::max(deepest, c->transform().localScale().z);
  }
  EXPECT_NEAR(widest, 1.15f, 0.02f);
  EXPECT_NEAR(tallest, 1.05f, 0.01f);
  EXPECT_FLOAT_EQ(deepest, 1);
  EXPECT_EQ(c->transform().localScale(), (Vector3{1, 1, 1}));
}

TEST_F(CharacterBaseTest, DepthFollowsHeightWhileAlive) {
  TestCharacter* c = Make();
  c->transform().SetPosition({2, 3, 0});
  Step();
  // Depth is a hundredth of the height: 3 gives 0.03.
  EXPECT_NEAR(c->transform().position().z, 0.03f, 1e-6f);
  c->preDeath = true;
  // A living character would move to 0.05 here; a dying one keeps its depth.
  c->transform().SetPosition({2, 5, 0.03f});
  Step();
  EXPECT_NEAR(c->transform().position().z, 0.03f, 1e-6f);
}

TEST_F(CharacterBaseTest, HealthBarFollowsTheHeadAndGoesAtPreDeath) {
  // Built by hand instead of with Make, because the bar template must be set before activation,
  // which is when the bar is made.
  GameObject* go = world->CreateObject("Bar holder");
  go->SetActive(false);
  GameObject* head = world->CreateObject("Head", &go->transform());
  head->transform().SetLocalPosition({0, 1.5f, 0});
  auto* c = go->AddComponent<TestCharacter>();
  c->headPoint = head;
  c->healthPrefab = game::HeroTemplates::HealthBarPath;
  c->maxHP = 80;
  go->SetActive(true);
  ASSERT_TRUE(c->healthBar);
  ASSERT_TRUE(c->healthSlider);
  EXPECT_EQ(c->healthBar->name, "HealthBar_Bar holder");
  EXPECT_EQ(c->healthBar->transform().parent(), &canvas->transform());
  c->hp = 40;
  c->UpdateHealthBar();
  EXPECT_FLOAT_EQ(c->healthSlider->maxValue, 80);
  EXPECT_FLOAT_EQ(c->healthSlider->value(), 40);
  Vector3 screen = engine::Camera::main()->WorldToScreenPoint(head->transform().position());
  Vector2 bar = engine::RectTransform::Of(*c->healthBar).ScreenPosition();
  EXPECT_NEAR(bar.x, screen.x, 0.5f);
  // The bar sits 10 screen units below the head's projected point.
  EXPECT_NEAR(bar.y, screen.y - 10, 0.5f);
  c->PreDeath();
  Step();
  EXPECT_EQ(world->Find("HealthBar_Bar holder"), nullptr);
}

}  // namespace
}  // namespace herotest
