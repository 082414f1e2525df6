// Flying shots: straight flight to a point, hits by side and tag, ricochet chains and splashes.
#include <gtest/gtest.h>

#include "game/characters/ProjectileController.hpp"
#include "game/content/EffectTemplates.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace herotest {
namespace {

using game::ProjectileController;

// Fires single shots through a small world and checks where they end and whom they hurt. Shoot
// creates the arrow and fills in its fields, a test may then change them, and only the following
// steps move it, so settings must be made before stepping. Tests that outlive their shot hold it
// in an engine::Ref, which turns false once the shot is destroyed, and damage is read from the hp
// of the dummies and the hero. At speed 10 a shot covers 0.2 units in a step of 0.02 seconds,
// which is how the step times are chosen.
class ProjectileTest : public HeroTest {
 protected:
  // The side decides who can be hit: "Player" shots hurt dummies and pass the hero, "Enemy" shots
  // do the reverse. The target is a fixed point, not an object to follow.
  ProjectileController* Shoot(Vector2 from, Vector2 to, const char* side = "Player", float damage = 10) {
    GameObject* go = world->Instantiate(game::EffectTemplates::ArrowPlayer, {from.x, from.y, 0});
    auto* p = go->GetComponent<ProjectileController>();
    p->damage = damage;
    p->target = {to.x, to.y, 0};
    p->fromWho = side;
    p->speed = 10;
    return p;
  }
  // Tests the reference first, because gameObject() may be called only on a shot that still
  // exists.
  bool Alive(const engine::Ref<ProjectileController>& p) { return p && !p->gameObject().IsDestroyed(); }
};

TEST_F(ProjectileTest, AShotFliesToTheOldPointAndVanishesThere) {
  game::TrainingDummy* dummy = MakeDummy({4, 0});
  engine::Ref<ProjectileController> shot = Shoot({0, 0}, {4, 0});
  // Moved after the shot was aimed: a homing shot would follow it to y = 3, but this one keeps to
  // the old point and does no damage.
  dummy->transform().SetPosition({4, 3, 0});
  Step(10, 0.02f);
  // Ten steps of 0.02 s at speed 10 make 2 units, half of the way.
  EXPECT_NEAR(shot->transform().position().x, 2, 0.05f);
  EXPECT_NEAR(shot->transform().rotation(), 0, 1e-4f);
  StepSeconds(0.5f, 0.02f);
  EXPECT_FALSE(shot);
  EXPECT_FLOAT_EQ(dummy->hp, 100);
}

TEST_F(ProjectileTest, TheShotTurnsToItsFlightUnlessToldNotTo) {
  ProjectileController* up = Shoot({0, 0}, {0, 5});
  ProjectileController* fixed = Shoot({1, 0}, {1, 5});
  fixed->disableRotation = true;
  Step();
  EXPECT_NEAR(up->transform().rotation(), 90, 1e-3f);
  EXPECT_NEAR(fixed->transform().rotation(), 0, 1e-4f);
  // Depth follows height at a hundredth of y, and it must be kept up to date while the shot moves.
  EXPECT_NEAR(up->transform().position().z, up->transform().position().y * 0.01f, 1e-6f);
}

TEST_F(ProjectileTest, ShotsGoAfterFourSeconds) {
  engine::Ref<ProjectileController> slow = Shoot({0, 0}, {100, 0});
  // At speed 1 the shot is only about 4 units along when it goes, far from its target at 100, so
  // age ends it and not arrival.
  slow->speed = 1;
  StepSeconds(3.9f);
  EXPECT_TRUE(Alive(slow));
  StepSeconds(0.2f);
  EXPECT_FALSE(slow);
}

TEST_F(ProjectileTest, FriendlyShotsHitOnlyEnemiesAndOnlyOnce) {
  MakeHero({2, 0});
  game::TrainingDummy* first = MakeDummy({4, 0});
  // Both dummies can be touched in one step, so a shot that did not stop at its first hit would
  // take 20 hp in all instead of 10.
  game::TrainingDummy* second = MakeDummy({4.2f, 0});  // touched in the same step
  engine::Ref<ProjectileController> shot = Shoot({0, 0}, {8, 0});
  // In 0.6 s the shot could fly 6 of its 8 units, so its end proves a hit rather than an arrival.
  StepSeconds(0.6f, 0.02f);
  EXPECT_FALSE(shot);
  EXPECT_FLOAT_EQ(hero->hp, 150);
  // The sum is compared because either dummy may be the one hit: 200 - 10 = 190.
  EXPECT_FLOAT_EQ(first->hp + second->hp, 190);
}

TEST_F(ProjectileTest, AnEnemyShotStillBurstsOnADodge) {
  UseAudio();
  engine::LogCapture log;
  MakeHero({3, 0});
  hero->currentBlockChance = 0;
  // With blocking at 0 and dodging at 100 the outcome does not depend on chance. The dodge saves
  // the hp, yet the arrow is used up and its sound plays.
  hero->dodgeChance = 100;
  engine::Ref<ProjectileController> arrow = Shoot({0, 0}, {6, 0}, "Enemy", 20);
  StepSeconds(0.5f, 0.02f);
  EXPECT_FALSE(arrow);
  EXPECT_FLOAT_EQ(hero->hp, 150);
  EXPECT_TRUE(Shows("Dodge!"));
  EXPECT_EQ(SoundsPlayed(log, "FireExplosion"), 1);
}

TEST_F(ProjectileTest, AnEnemyShotHurtsTheHeroAndPassesItsOwnSide) {
  MakeHero({3, 0});
  // Both chances are zero so that the full 20 gets through, 150 - 20 = 130, on every run.
  hero->currentBlockChance = 0;
  hero->dodgeChance = 0;
  game::TrainingDummy* mob = MakeDummy({1.5f, 0});
  engine::Ref<ProjectileController> arrow = Shoot({0, 0}, {6, 0}, "Enemy", 20);
  StepSeconds(0.5f, 0.02f);
  EXPECT_FALSE(arrow);
  EXPECT_FLOAT_EQ(mob->hp, 100);
  EXPECT_FLOAT_EQ(hero->hp, 130);
}

TEST_F(ProjectileTest, ASplashThatArrivesUntouchedOnlyMakesItsSound) {
  UseAudio();
  engine::LogCapture log;
  // 1.5 from the end point and so inside the radius of 2, but off the flight line: without a
  // touch, arriving deals no splash damage.
  game::TrainingDummy* aside = MakeDummy({3, 1.5f});
  ProjectileController* ball = Shoot({0, 0}, {3, 0});
  ball->isMageProjectile = true;
  ball->explosionRadius = 2;
  ball->explosionDamage = 30;
  ball->explosionEffectPrefab = game::EffectTemplates::ExplosionEffect;
  StepSeconds(0.5f, 0.02f);
  EXPECT_FLOAT_EQ(aside->hp, 100);
  EXPECT_EQ(SoundsPlayed(log, "FireExplosion"), 1);
}

TEST_F(ProjectileTest, ASplashHurtsEveryEnemyAroundTheHit) {
  UseAudio();
  engine::LogCapture log;
  // About 1.1 from the dummy that is hit, so the hero stands within the splash and stays unhurt
  // because of its side, not its distance.
  MakeHero({3.5f, 1});
  game::TrainingDummy* hit = MakeDummy({3, 0});
  game::TrainingDummy* near = MakeDummy({4.5f, 0.5f});
  game::TrainingDummy* far = MakeDummy({7, 0});
  ProjectileController* ball = Shoot({0, 0}, {6, 0});
  ball->isMageProjectile = true;
  ball->explosionRadius = 2;
  ball->explosionDamage = 30;
  // Without direct damage, the 70 hp left on the dummy that is hit shows that the splash reaches
  // it too, and just once.
  ball->damage = 0;
  ball->explosionEffectPrefab = game::EffectTemplates::ExplosionEffect;
  StepSeconds(0.5f, 0.02f);
  EXPECT_FLOAT_EQ(hit->hp, 70);
  EXPECT_FLOAT_EQ(near->hp, 70);
  EXPECT_FLOAT_EQ(far->hp, 100);
  EXPECT_FLOAT_EQ(hero->hp, 150);
  EXPECT_EQ(SoundsPlayed(log, "FireExplosion"), 1);
  EXPECT_NE(world->Find("ExplosionEffect"), nullptr);
}

TEST_F(ProjectileTest, ARicochetChainsWithAFallingMultiplier) {
  MakeHero();
  game::TrainingDummy* a = MakeDummy({3, 0});
  game::TrainingDummy* b = MakeDummy({5, 3});
  game::TrainingDummy* c = MakeDummy({8, 0});
  engine::Ref<ProjectileController> shot = Shoot({0.5f, 0}, {3, 0});
  shot->isRicochet = true;
  // Counts hits, not bounces after the first: three left means a, b and c are struck, and then the
  // shot ends.
  shot->ricochetsLeft = 3;
  shot->baseDamage = 20;
  // The multiplier falls by 0.2 a hit, 1, 0.8, 0.6, so this floor is not reached here. The hits
  // are 20, 16 and 12, taken from baseDamage and not from the damage of 10 that Shoot sets.
  shot->minDamageMultiplier = 0.5f;
  shot->hitTargets = {&hero->gameObject()};
  // Only the first target is given. From a, b is about 3.6 away and c is 5, so the search picks b,
  // and from there c is the one left.
  shot->SetRicochetTarget(&a->gameObject());
  StepSeconds(2, 0.02f);
  EXPECT_FLOAT_EQ(a->hp, 80);  // x 1
  EXPECT_FLOAT_EQ(b->hp, 84);  // x 0.8
  EXPECT_FLOAT_EQ(c->hp, 88);  // x 0.6
  EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, ARicochetWithOneLeftEndsAtItsFirstHit) {
  game::TrainingDummy* a = MakeDummy({3, 0});
  game::TrainingDummy* b = MakeDummy({4, 2});
  engine::Ref<ProjectileController> shot = Shoot({0, 0}, {3, 0});
  shot->isRicochet = true;
  // The first hit uses up the last one, so b is spared although it is only about 2.2 away from a.
  shot->ricochetsLeft = 1;
  shot->baseDamage = 20;
  shot->SetRicochetTarget(&a->gameObject());
  StepSeconds(1, 0.02f);
  EXPECT_FLOAT_EQ(a->hp, 80);
  EXPECT_FLOAT_EQ(b->hp, 100);
  EXPECT_FALSE(shot);
}

TEST_F(ProjectileTest, ARicochetPassesAnEnemyItAlreadyHit) {
  game::TrainingDummy* between = MakeDummy({3, 0});
  game::TrainingDummy* next = MakeDummy({6, 0});
  engine::Ref<ProjectileController> shot = Shoot({0, 0}, {6, 0});
  shot->isRicochet = true;
  shot->ricochetsLeft = 2;
  shot->baseDamage = 20;
  // Lying on the flight path, this dummy must neither lose hp nor stop the shot. Its entry in the
  // list does not lower the multiplier either, since the next target takes the full 20.
  shot->hitTargets = {&between->gameObject()};
  shot->SetRicochetTarget(&next->gameObject());
  StepSeconds(1, 0.02f);
  EXPECT_FLOAT_EQ(between->hp, 100);
  EXPECT_FLOAT_EQ(next->hp, 80);
}

TEST_F(ProjectileTest, RicochetTargetsAreTheNearestLiveOnesNotYetHit) {
  game::TrainingDummy* hitAlready = MakeDummy({1, 0});
  game::TrainingDummy* dying = MakeDummy({1.5f, 0});
  // Closer than the dummy expected below, but already dying, so it must not use up a ricochet.
  dying->preDeath = true;
  game::TrainingDummy* nearest = MakeDummy({0, 3});
  MakeDummy({5, 5});
  ProjectileController* shot = Shoot({0, 0}, {1, 0});
  shot->hitTargets = {&hitAlready->gameObject()};
  EXPECT_EQ(shot->FindNextRicochetTarget(), &nearest->gameObject());
  // Within 2 units there are only the dummy already hit and the dying one, so the search has to
  // return null instead of falling back on either.
  shot->ricochetSearchRadius = 2;
  EXPECT_EQ(shot->FindNextRicochetTarget(), nullptr);
  engine::Ref<ProjectileController> ref = shot;
  // A null target means the chain is over, and the shot is gone by the next step. The reference is
  // taken beforehand because the plain pointer cannot be used after that.
  shot->SetRicochetTarget(nullptr);
  Step();
  EXPECT_FALSE(ref);
}

}  // namespace
}  // namespace herotest
