// Spells: whirlwind, fire wall, shield, healing aura and spikes as the hero's dispatch casts them
// through the scene's spell spawner, against enemies; their damage, reach, timing, status effects,
// removal and cooldowns, and the requests that must do nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Templates.hpp"
#include "engine/physics/BoxCollider2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "game/characters/Spells/FireWallSpell.hpp"
#include "game/characters/Spells/HealingAura.hpp"
#include "game/characters/Spells/ShieldSpell.hpp"
#include "game/characters/Spells/SpellButtons.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/characters/Spells/SpikesController.hpp"
#include "game/characters/Spells/WhirlwindSpell.hpp"
#include "game/content/SpellTemplates.hpp"
#include "game/enemies/MobController.hpp"
#include "tests/game/characters/EnemyTargetsFixture.hpp"

namespace {

using abilitytest::EnemyTargetsTest;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
using game::Spells;

constexpr float kFrame = 0.02f;  // one physics step per frame keeps contact times exact

// Fixture for two ways of testing. Cast goes through the hero's own request and hit moment, so
// weapon damage, facing and cooldowns take part. Calling a Spawn method on the spawner directly
// gives the test exact damage, duration and position, with no cooldown involved.
// MakeHeroWithSpells comes first in both cases, because it fills the spells pointer.
class SpellsTest : public EnemyTargetsTest {
 protected:
  SpellsTest() { enemyHeadHeight = 0; }
  // The hero with every spell slot, facing right, 20 weapon damage, and the scene's spawner.
  void MakeHeroWithSpells(Vector2 at = {}) {
    MakeHero(at);
    hero->currentWeaponDamage = 20;
    // Set before the spawner is built and stepped, because the spawner ends up with the same mask
    // as the hero and hands it on to the spikes.
    hero->groundLayerMask = engine::LayerMask::GetMask({"Obstacles"});
    // The third number is the cooldown in seconds that the cast tests read back: 6 for index 1, 12
    // for index 2, 20 for index 4 and 8 for index 6.
    hero->availableAbilities = {Ability(1, game::WeaponType::Sword, 6), Ability(2, game::WeaponType::Sword, 12),
                                Ability(4, game::WeaponType::Sword, 20), Ability(6, game::WeaponType::Sword, 8)};
    spells = game::SpellTemplates::BuildSpawner(*world);
    Step(2, kFrame);
  }

  // Hides the base fixture's helper of the same name. Health is written again after the step
  // because the start step replaces it, and self healing is off so that the exact hp comparisons
  // hold over several seconds.
  game::MobController* MakeEnemy(Vector2 at, float hp = 100) {
    game::MobController* mob = EnemyTargetsTest::MakeEnemy(at, hp);
    mob->canSelfHeal = false;
    Step(1, kFrame);  // its start step sets its health from its level
    mob->maxHP = hp;
    mob->hp = hp;
    return mob;
  }

  // A plain character (no enemy controller) on the given layer and tag, at hp of maxHP 100.
  herotest::TestCharacter* MakeFriend(Vector2 at, float hp, const char* tagAndLayer = "Called") {
    GameObject* go = world->CreateObject("Friend");
    // Kept inactive while it is put together, so that the character comes to life with its tag,
    // layer, collider and maxHP already in place.
    go->SetActive(false);
    go->tag = tagAndLayer;
    go->layer = Layer(tagAndLayer);
    go->transform().SetPosition({at.x, at.y, 0});
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    auto* c = go->AddComponent<herotest::TestCharacter>();
    c->maxHP = 100;
    c->canSelfHeal = false;
    go->SetActive(true);
    Step(1, kFrame);  // its start step fills its health
    c->hp = hp;
    return c;
  }

  // The hero's request and hit moment for a spell index.
  void Cast(int index) {
    // Clears the time left from an earlier attack, so that a test can cast several spells one
    // after another without stepping the world.
    hero->timerAttack = 0;
    hero->StartAnimAttack(index);
    // The hit moment is called by hand instead of waiting for the animation. No time passes inside
    // Cast, so a cooldown read straight afterwards still has its full length.
    hero->OnAttackAnimationEvent();
  }

  // Gives the objects of type T, derived types included, as they are at this moment. The raw
  // pointers are not kept up to date: once a spell may have run out, search again instead of using
  // an old result.
  template <class T>
  std::vector<T*> All() const {
    return world->FindAll<T>();
  }

  // Index 1 is the point used while the hero faces right. The test that faces left reads index 0
  // instead.
  Vector3 AttackPoint() const { return hero->attackPoint[1]->transform().position(); }

  // Null until MakeHeroWithSpells has run; tests that call plain MakeHero must not use it.
  Spells* spells = nullptr;
};

// ---------------------------------------------------------------- whirlwind

TEST_F(SpellsTest, WhirlwindGoesAheadWithWeaponDamageAndStartsItsCooldown) {
  MakeHeroWithSpells();
  hero->whirlWindDamageMult = 1.25f;
  Cast(1);
  std::vector<game::WhirlwindSpell*> winds = All<game::WhirlwindSpell>();
  ASSERT_EQ(winds.size(), 1u);
  // 20 weapon damage times the multiplier of 1.25 gives 25.
  EXPECT_FLOAT_EQ(winds[0]->damage, 25);
  EXPECT_FLOAT_EQ(winds[0]->duration, 5);
  EXPECT_FLOAT_EQ(winds[0]->moveSpeed, 3);
  EXPECT_EQ(winds[0]->direction, (Vector2{1, 0}));
  // No step has run since the cast, so the wind has not yet moved away from its spawn point.
  EXPECT_EQ(winds[0]->transform().position(), AttackPoint());
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(1), 6);
}

TEST_F(SpellsTest, TwoWhirlwindsGoBothWaysEachSettingTheCooldown) {
  MakeHeroWithSpells();
  hero->numberOfWhirlWind = 2;
  Cast(1);
  std::vector<game::WhirlwindSpell*> winds = All<game::WhirlwindSpell>();
  ASSERT_EQ(winds.size(), 2u);
  EXPECT_EQ(winds[0]->direction, (Vector2{-1, 0})) << "the reversed one comes first";
  EXPECT_EQ(winds[1]->direction, (Vector2{1, 0}));
  // Two winds still leave 6 seconds and not 12: the second one sets the cooldown again, it does
  // not add to it.
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(1), 6);
}

TEST_F(SpellsTest, WhirlwindRunsStraightThenWandersNearItsStartAndVanishesAfterItsDuration) {
  MakeHeroWithSpells();
  // The numbers after the null are damage 5, duration 5 seconds and speed 3. The direction has
  // length 2 on purpose, to show that its length does not change the speed.
  GameObject* go = spells->SpawnSpellWhirlWind(nullptr, 5, 5, 3, {0, 0, 0}, {0, 2});
  ASSERT_NE(go, nullptr);
  auto* wind = go->GetComponent<game::WhirlwindSpell>();
  EXPECT_EQ(wind->direction, (Vector2{0, 1})) << "the direction is normalised";
  StepSeconds(0.5f, kFrame);
  EXPECT_NEAR(go->transform().position().x, 0, 1e-4f);
  // 3 units a second for 0.5 s is 1.5. One frame covers 0.06, so the tolerance of 0.07 forgives
  // being one frame early or late.
  EXPECT_NEAR(go->transform().position().y, 1.5f, 0.07f);
  StepSeconds(0.25f, kFrame);
  EXPECT_TRUE(wind->initialMovementDone);
  float farthest = 0;
  // The Ref turns empty when the object is destroyed, so the loop can stop before reading the
  // position of a wind that is gone.
  engine::Ref<GameObject> alive(go);
  // 200 frames are 4 s, which takes the wind's age from 0.75 s to 4.75 s, just short of its
  // duration of 5 s. The half second after the loop then carries it past the end.
  for (int i = 0; i < 200; ++i) {
    Step(1, kFrame);
    if (!alive) break;
    farthest = std::max(farthest, Vector2::Distance(go->transform().position().xy(), {0, 0}));
  }
  // The wind can only notice that it is beyond 3 after it has moved there, so it may overshoot by
  // one frame's travel, 3 * 0.02 = 0.06. The last term is for rounding.
  EXPECT_LE(farthest, 3 + 3 * kFrame + 1e-3f) << "it turns back once beyond 3";
  StepSeconds(0.5f, kFrame);
  EXPECT_TRUE(All<game::WhirlwindSpell>().empty());
}

TEST_F(SpellsTest, WhirlwindWithoutADirectionTakesThePlayersFacing) {
  MakeHeroWithSpells();
  hero->spriteRenderer->flipX = true;
  // A direction this short counts as none. It is stored as zero at the spawn, and the hero's
  // facing replaces it on the first step, so both moments are checked.
  GameObject* go = spells->SpawnSpellWhirlWind(nullptr, 5, 5, 3, {0, 0, 0}, {1e-6f, 0});
  ASSERT_NE(go, nullptr);
  EXPECT_EQ(go->GetComponent<game::WhirlwindSpell>()->direction, (Vector2{0, 0}));
  Step(1, kFrame);
  EXPECT_EQ(go->GetComponent<game::WhirlwindSpell>()->direction, (Vector2{-1, 0}));
}

TEST_F(SpellsTest, WhirlwindHurtsAnEnemyOnEachEntry) {
  MakeHeroWithSpells();
  game::MobController* enemy = MakeEnemy({6, 0});
  Step(1, kFrame);
  // Speed 0 keeps the wind where it is, so the only entries and exits are those the test makes by
  // moving the enemy.
  spells->SpawnSpellWhirlWind(nullptr, 7, 5, 0, {6, 0.5f, 0}, {1, 0});
  Step(3, kFrame);
  EXPECT_FLOAT_EQ(enemy->hp, 93);
  Step(10, kFrame);
  EXPECT_FLOAT_EQ(enemy->hp, 93) << "staying inside hurts once";
  // The steps after each move let physics notice first the exit and then the new entry. Moving
  // away and back within one frame would not show as leaving. The second entry takes 93 down to
  // 86.
  enemy->transform().SetPosition({10, 0, 0});
  Step(3, kFrame);
  enemy->transform().SetPosition({6, 0, 0});
  Step(3, kFrame);
  EXPECT_FLOAT_EQ(enemy->hp, 86);
}

// ---------------------------------------------------------------- fire wall

TEST_F(SpellsTest, FireWallBurnsOnEntryThenOnItsOwnClock) {
  MakeHeroWithSpells();
  // The wall is expected 1.5 ahead of the attack point. The position is worked out before the cast
  // so that the enemies can already be standing where it will appear.
  const Vector3 wallAt = AttackPoint() + Vector3{1.5f, 0, 0};
  game::MobController* inside = MakeEnemy({wallAt.x, wallAt.y - 0.6f});
  // Waits 6 units to the side, outside the flames, until the test moves it in.
  game::MobController* late = MakeEnemy({wallAt.x + 6, wallAt.y - 0.6f});
  Step(1, kFrame);
  Cast(2);
  std::vector<game::FireWallSpell*> walls = All<game::FireWallSpell>();
  ASSERT_EQ(walls.size(), 1u);
  EXPECT_EQ(walls[0]->transform().position(), wallAt);
  EXPECT_FLOAT_EQ(walls[0]->duration, 10);
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(2), 12) << "the fire wall starts its cooldown on cast";

  Step(2, kFrame);
  EXPECT_FLOAT_EQ(inside->hp, 85) << "15 at once on entry";
  // The late enemy walks in at about 0.9 s of the wall's life: a hit then, and another at its 1 s tick.
  while (walls[0]->damageTimer < 0.88f) Step(1, kFrame);
  late->transform().SetPosition({wallAt.x, wallAt.y - 0.6f, 0});
  Step(2, kFrame);
  EXPECT_FLOAT_EQ(late->hp, 85);
  // The late enemy's entry hurts only the one who entered: the first enemy stays at 85 until the
  // wall's own tick.
  EXPECT_FLOAT_EQ(inside->hp, 85);
  while (walls[0]->damageTimer > 0.5f) Step(1, kFrame);
  // The loop above ends when damageTimer has fallen back, which happens as the 1 s tick restarts
  // it. Both enemies have then taken that same tick, 85 - 15 = 70, however recently they walked
  // in.
  EXPECT_FLOAT_EQ(inside->hp, 70);
  EXPECT_FLOAT_EQ(late->hp, 70) << "entry at 0.9 s, tick at 1.0 s";
}

TEST_F(SpellsTest, FireWallStopsBurningWhoLeavesAndIsRemovedAfterItsDuration) {
  MakeHeroWithSpells();
  // Plenty of health, so that no burn can kill the enemy and take it out of the fire by itself.
  game::MobController* enemy = MakeEnemy({20, 0}, 1000);
  GameObject* go = spells->SpawnFireWall(10, 3, {20, 0.6f, 0});
  ASSERT_NE(go, nullptr);
  StepSeconds(1.05f, kFrame);
  EXPECT_FLOAT_EQ(enemy->hp, 980) << "entry and one tick";
  enemy->transform().SetPosition({30, 0, 0});
  // The wall is now about 2.55 s old. Its 2 s tick has passed without touching the enemy, and the
  // wall still exists, so its list can be read on the line below.
  StepSeconds(1.5f, kFrame);
  EXPECT_FLOAT_EQ(enemy->hp, 980);
  EXPECT_TRUE(go->GetComponent<game::FireWallSpell>()->mobsInFire.empty());
  // Brings the wall to about 3.15 s, past its duration of 3 s.
  StepSeconds(0.6f, kFrame);
  EXPECT_TRUE(All<game::FireWallSpell>().empty());
}

TEST_F(SpellsTest, FireWallIgnoresEnemyTaggedObjectsWithoutAnEnemyController) {
  MakeHeroWithSpells();
  // Tag and layer are those of an enemy, but the component is a plain test character, so the wall
  // has no enemy controller to burn.
  herotest::TestCharacter* stranger = MakeFriend({20, 0}, 100, "Enemy");
  GameObject* go = spells->SpawnFireWall(10, 3, {20, 0.6f, 0});
  // Long enough for both the entry burn and the first tick at 1 s, so neither of the two ways of
  // hurting may reach the stranger.
  StepSeconds(1.2f, kFrame);
  EXPECT_FLOAT_EQ(stranger->hp, 100);
  EXPECT_TRUE(go->GetComponent<game::FireWallSpell>()->mobsInFire.empty());
}

// Abilities never destroy enemies: a spell's lethal hit leaves the enemy to its own death road.
TEST_F(SpellsTest, ALethalBurnLeavesTheEnemyToItsOwnDeath) {
  MakeHeroWithSpells();
  // 10 health against a burn of 15, so the entry hit alone is lethal.
  game::MobController* enemy = MakeEnemy({20, 0}, 10);
  engine::Ref<GameObject> enemyObject(&enemy->gameObject());
  spells->SpawnFireWall(15, 3, {20, 0.6f, 0});
  Step(3, kFrame);
  ASSERT_TRUE(enemyObject);
  // Right after the hit the enemy is marked as dying but still exists, and its death step has not
  // run yet. Removing it here would skip whatever that step does.
  EXPECT_TRUE(enemy->preDeath);
  EXPECT_FALSE(enemy->deathStepDone());
  StepSeconds(2.5f, kFrame);
  // The object may already be gone by now, so the Ref is tested first and the controller is read
  // only while its object is alive.
  EXPECT_TRUE(!enemyObject || enemy->deathStepDone()) << "the enemy's own death step ran";
}

// ---------------------------------------------------------------- shield

TEST_F(SpellsTest, ShieldHalvesDamageAndSpeedsAttacksUntilItEnds) {
  MakeHeroWithSpells();
  Cast(4);
  std::vector<game::ShieldSpell*> shields = All<game::ShieldSpell>();
  ASSERT_EQ(shields.size(), 1u);
  EXPECT_EQ(shields[0]->transform().parent(), &hero->centerPoint->transform());
  EXPECT_EQ(shields[0]->transform().localPosition(), (Vector3{0, 0, -0.5f}));
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(4), 20) << "the shield starts its cooldown on cast";
  // The shield finds its carrier and applies its effects on its first step, so they are checked
  // after the step and not straight after the cast.
  Step(1, kFrame);
  EXPECT_EQ(shields[0]->targetController.Get(), hero);
  EXPECT_FLOAT_EQ(hero->damageReduction, 0.5f);
  EXPECT_FLOAT_EQ(hero->attackSpeedMultiplier, 1.2f);

  // A null target means the hero, who already carries a shield, so the call is refused.
  EXPECT_EQ(spells->SpawnShield(10, nullptr), nullptr) << "one shield per character";
  EXPECT_EQ(All<game::ShieldSpell>().size(), 1u);

  StepSeconds(10.1f, kFrame);
  EXPECT_TRUE(All<game::ShieldSpell>().empty());
  // Both effects are taken back at the end: the reduction goes from 0.5 to 0 and the attack speed
  // from 1.2 to 1.
  EXPECT_FLOAT_EQ(hero->damageReduction, 0);
  EXPECT_FLOAT_EQ(hero->attackSpeedMultiplier, 1);
}

TEST_F(SpellsTest, ShieldEndNeverTakesAttackSpeedBelowTheFloor) {
  MakeHeroWithSpells();
  ASSERT_NE(spells->SpawnShield(1, nullptr), nullptr);
  Step(1, kFrame);
  hero->attackSpeedMultiplier = 0.15f;  // something else slowed the hero meanwhile
  StepSeconds(1.1f, kFrame);
  // Taking back the shield's 0.2 from 0.15 would give -0.05, so the value is held at the floor of
  // 0.1.
  EXPECT_FLOAT_EQ(hero->attackSpeedMultiplier, 0.1f);
}

TEST_F(SpellsTest, ShieldIsRefusedForWhatCannotCarryOne) {
  MakeHeroWithSpells();
  // A bare object with no character on it.
  GameObject* rock = world->CreateObject("Rock");
  EXPECT_EQ(spells->SpawnShield(10, rock), nullptr);
  herotest::TestCharacter* ally = MakeFriend({3, 0}, 50);
  // The shield hangs on the character's centre point, so a character without one has nowhere to
  // carry it.
  ally->centerPoint = nullptr;
  EXPECT_EQ(spells->SpawnShield(10, &ally->gameObject()), nullptr);
  EXPECT_TRUE(All<game::ShieldSpell>().empty());
}

// ---------------------------------------------------------------- healing aura

TEST_F(SpellsTest, HealingAuraHealsWoundedFriendsInsideOncePerSecond) {
  // The hero stands 20 units away so that the aura reaches only the friends placed around the
  // origin.
  MakeHeroWithSpells({-20, 0});
  herotest::TestCharacter* wounded = MakeFriend({1, 1}, 50, "Called");
  herotest::TestCharacter* nearlyFull = MakeFriend({-1, 0}, 99, "Called");
  // The healing circle has radius 3. This friend's collider has radius 0.3, so even its nearest
  // edge, at 3.2, is outside.
  herotest::TestCharacter* outside = MakeFriend({3.5f, 0}, 50, "Called");
  herotest::TestCharacter* player = MakeFriend({0, -2}, 40, "Player");
  GameObject* go = spells->SpawnHealingAura(2.5f, {0, 0, 0}, 4);
  ASSERT_NE(go, nullptr);
  // No heal comes at the spawn: the first tick falls at 1 s. The checks at 0.9 s and 1.1 s sit on
  // either side of it.
  StepSeconds(0.9f, kFrame);
  EXPECT_FLOAT_EQ(wounded->hp, 50);
  StepSeconds(0.2f, kFrame);
  EXPECT_FLOAT_EQ(wounded->hp, 54);
  EXPECT_FLOAT_EQ(player->hp, 44);
  EXPECT_FLOAT_EQ(nearlyFull->hp, 99) << "99 % counts as healthy";
  EXPECT_FLOAT_EQ(outside->hp, 50);
  // At about 2.1 s the second tick has been given, 54 + 4 = 58. The aura ends at 2.5 s, before a
  // third.
  StepSeconds(1.0f, kFrame);
  EXPECT_FLOAT_EQ(wounded->hp, 58);
  StepSeconds(0.5f, kFrame);
  EXPECT_TRUE(All<game::HealingAura>().empty()) << "gone after its 2.5 s";
}

TEST_F(SpellsTest, HealingAuraShowsItsOwnHealNumberOneTickInFive) {
  MakeHeroWithSpells({-20, 0});
  herotest::TestCharacter* wounded = MakeFriend({1, 0}, 10, "Called");  // no head point: no number of its own
  // Room for 100 heals of 3: 10 + 300 = 310 stays far below the maximum, so no tick is skipped
  // because the friend counts as healthy.
  wounded->maxHP = 1000;
  GameObject* go = spells->SpawnHealingAura(30, {0, 0, 0}, 3);
  Step(1, kFrame);
  auto* aura = go->GetComponent<game::HealingAura>();
  // Ticks are called directly, with no time passing, so the aura's own clock adds none.
  for (int i = 0; i < 100; ++i) aura->HealTick();
  EXPECT_FLOAT_EQ(wounded->hp, 310);
  const std::vector<std::string> shown = Floating();
  const long numbers = std::count(shown.begin(), shown.end(), std::string("+3"));
  // At one tick in five, 100 ticks show about 20 numbers with a standard deviation of 4. The
  // bounds of 8 and 35 are at least three deviations away, so chance seldom fails the test.
  EXPECT_GE(numbers, 8);
  EXPECT_LE(numbers, 35);
}

TEST_F(SpellsTest, HealingAuraBuildsItsDiscAndEmitters) {
  // The texture has 64 pixels per unit of radius, 3 * 64 = 192, and is never smaller than 64: a
  // radius of 0.5 would give only 32.
  EXPECT_EQ(game::HealingAura::DiscSize(3), 192);
  EXPECT_EQ(game::HealingAura::DiscSize(0.5f), 64);
  EXPECT_EQ(game::HealingAura::DiscSize(1.5078125f), 96) << "96.5 rounds to even";
  MakeHeroWithSpells();
  GameObject* go = spells->SpawnHealingAura(5, {0, 0, 0}, 5);
  // The disc and the emitters are looked up after the first step, when the aura has built them.
  Step(1, kFrame);
  auto* aura = go->GetComponent<game::HealingAura>();
  ASSERT_NE(aura->auraVisual.Get(), nullptr);
  auto* disc = aura->auraVisual->GetComponent<engine::SpriteRenderer>();
  ASSERT_NE(disc, nullptr);
  EXPECT_LT(disc->sortingOrder, aura->healParticles->renderer()->sortingOrder) << "the disc lies under its particles";
  EXPECT_EQ(disc->sprite->texture->width(), 192);
  EXPECT_NEAR(disc->sprite->size().x, 6, 1e-4f) << "the disc covers the healing circle";
  ASSERT_NE(go->transform().Find("HealParticles"), nullptr);
  ASSERT_NE(go->transform().Find("HealSparkles"), nullptr);
  EXPECT_EQ(aura->healParticles.Get(), go->transform().Find("HealParticles")->gameObject().GetComponent<engine::ParticleSystem>());
  // Nine tenths of the healing radius of 3, so the particles start inside the disc's edge.
  EXPECT_FLOAT_EQ(aura->healParticles->shape.radius, 2.7f);
}

// ---------------------------------------------------------------- spikes

TEST_F(SpellsTest, SpikesHurtKnockBackAndSlowEnemiesAroundThem) {
  MakeHeroWithSpells();
  // 20 weapon damage times 1.5 is 30, which takes the near enemy from 100 to 70.
  hero->spikeMult = 1.5f;
  const Vector3 at = AttackPoint() + Vector3{1, 0, 0};
  // One enemy is 1 unit from the spikes and within reach, the other 2 units away and out of it.
  game::MobController* near = MakeEnemy({at.x + 1, at.y});
  game::MobController* far = MakeEnemy({at.x + 2, at.y});
  // Read before the cast, because the slow changes moveSpeed and the end of the test compares
  // against the original value.
  const float baseSpeed = near->moveSpeed;
  Step(1, kFrame);
  Cast(6);
  std::vector<game::SpikesController*> spikes = All<game::SpikesController>();
  ASSERT_EQ(spikes.size(), 1u);
  EXPECT_EQ(spikes[0]->transform().position(), at);
  EXPECT_FLOAT_EQ(hero->cooldowns.Remaining(6), 8);
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(near->hp, 70);
  EXPECT_FLOAT_EQ(far->hp, 100);
  EXPECT_TRUE(near->isRecoveringFromKnockback);
  ASSERT_EQ(near->activeSlows.size(), 1u);
  EXPECT_FLOAT_EQ(near->activeSlows[0].Factor, 0.5f);
  EXPECT_FLOAT_EQ(near->moveSpeed, baseSpeed * 0.5f);

  auto* body = near->GetComponent<engine::Rigidbody2D>();
  EXPECT_TRUE(body->isKinematic()) << "hopping";
  Step(5, kFrame);
  EXPECT_GT(body->position().y, at.y + 0.05f) << "half way along, at the top of its arc";
  StepSeconds(0.3f, kFrame);
  EXPECT_FALSE(body->isKinematic());
  // The enemy started 1 unit from the spikes and the full knockback is 0.5, so it lands at 1.5, on
  // the height it started from.
  EXPECT_NEAR(body->position().x, at.x + 1.5f, 1e-3f);
  EXPECT_NEAR(body->position().y, at.y, 1e-3f);

  StepSeconds(3.0f, kFrame);
  EXPECT_TRUE(near->activeSlows.empty()) << "the slow is a timed change of the enemy's own";
  EXPECT_FLOAT_EQ(near->moveSpeed, baseSpeed);
  EXPECT_TRUE(All<game::SpikesController>().empty()) << "gone after 3 s";
}

// The hop gives the body back its own type also when it is cut short.
TEST_F(SpellsTest, SpikesRemovedMidHopGiveTheBodyBack) {
  MakeHeroWithSpells();
  game::MobController* enemy = MakeEnemy({20, 0});
  auto* body = enemy->GetComponent<engine::Rigidbody2D>();
  GameObject* go = spells->SpawnSpikes(1, {19.5f, 0, 0}, {1, 0});
  Step(2, kFrame);
  // Makes sure the hop is really under way; otherwise the removal below would prove nothing.
  ASSERT_TRUE(body->isKinematic());
  // The spikes drive the hop, so destroying them mid-way must restore the body type. An enemy left
  // kinematic would no longer be moved by forces.
  world->Destroy(go);
  Step(1, kFrame);
  EXPECT_FALSE(body->isKinematic());
  spells->SpawnSpikes(1, {19.5f, 0, 0}, {1, 0});
  Step(2, kFrame);
  EXPECT_TRUE(body->isKinematic()) << "the test ends mid-hop: the world's removal must be safe too";
}

TEST_F(SpellsTest, SpikesNextToTheGroundOnlyHurtAndSlow) {
  MakeHeroWithSpells();
  game::MobController* enemy = MakeEnemy({20, 0});
  GameObject* wall = world->CreateObject("Wall");
  wall->layer = Layer("Obstacles");
  // With a width of 0.4 the wall's near face is at 20.4, only 0.4 from the enemy's centre in the
  // direction of the push, so there is no room for a hop.
  wall->transform().SetPosition({20.6f, 0.3f, 0});
  wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 3});
  // Lets physics take in the new wall before the spikes look for ground.
  Step(1, kFrame);
  ASSERT_NE(spells->SpawnSpikes(10, {19.5f, 0, 0}, {1, 0}), nullptr);
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(enemy->hp, 90);
  EXPECT_FALSE(enemy->isRecoveringFromKnockback);
  EXPECT_FALSE(enemy->GetComponent<engine::Rigidbody2D>()->isKinematic());
  EXPECT_EQ(enemy->activeSlows.size(), 1u);
}

TEST_F(SpellsTest, SpikesKnockbackStopsShortOfTheGround) {
  MakeHeroWithSpells();
  // These spikes do no damage and hit nobody; they are here so that KnockbackTravel can be asked
  // directly.
  spells->SpawnSpikes(0, {0, 0, 0}, {1, 0});
  Step(1, kFrame);
  auto* spikes = All<game::SpikesController>().front();
  GameObject* wall = world->CreateObject("Wall");
  wall->layer = Layer("Obstacles");
  // The width of 0.2 puts the near face at 10.4. The answer also keeps a gap of 0.11 from the cast
  // distance, so the expected travel is 0.3 - 0.11 = 0.19.
  wall->transform().SetPosition({10.5f, 0, 0});
  wall->AddComponent<engine::BoxCollider2D>()->SetSize({0.2f, 3});
  Step(1, kFrame);
  // From x 10 with cast radius 0.1 the cast meets the wall's face (10.4) after 0.3.
  EXPECT_NEAR(spikes->KnockbackTravel({10, 0}, 0.1f, {1, 0}), 0.3f - 0.11f, 1e-3f);
  EXPECT_FLOAT_EQ(spikes->KnockbackTravel({0, 5}, 0.1f, {1, 0}), 0.5f) << "open ground: the full distance";
}

TEST_F(SpellsTest, SpikesSkipDyingEnemiesAndTheirOwner) {
  MakeHeroWithSpells();
  game::MobController* dying = MakeEnemy({20, 0});
  dying->preDeath = true;
  Step(1, kFrame);
  // Spawned right on top of the enemy, so reach cannot be the reason it is spared: the preDeath
  // flag is.
  spells->SpawnSpikes(10, {20, 0, 0}, {1, 0});
  Step(1, kFrame);
  EXPECT_FLOAT_EQ(dying->hp, 100);
  EXPECT_TRUE(dying->activeSlows.empty());
}

TEST_F(SpellsTest, MoreSpikesMeanExactlyTwoOneAheadOneBehindFacingBack) {
  MakeHeroWithSpells();
  // Asking for 3 still gives 2: above one, the count adds a single extra set behind the hero.
  hero->numberOfSpikes = 3;
  Cast(6);
  std::vector<game::SpikesController*> spikes = All<game::SpikesController>();
  ASSERT_EQ(spikes.size(), 2u);
  EXPECT_EQ(spikes[0]->transform().position(), (AttackPoint() + Vector3{1, 0, 0}));
  EXPECT_EQ(spikes[0]->initialDirection, (Vector2{1, 0}));
  // The rear set is 2.5 behind the attack point while the front one is 1 ahead, so the two are not
  // mirror images.
  EXPECT_EQ(spikes[1]->transform().position(), (AttackPoint() - Vector3{2.5f, 0, 0}));
  EXPECT_EQ(spikes[1]->initialDirection, (Vector2{-1, 0}));
  EXPECT_EQ(spikes[0]->owner.Get(), &hero->gameObject());
  EXPECT_EQ(spikes[0]->groundLayerMask, hero->groundLayerMask);
}

TEST_F(SpellsTest, FacingLeftCastsToTheLeft) {
  MakeHeroWithSpells();
  hero->spriteRenderer->flipX = true;
  Cast(2);
  std::vector<game::FireWallSpell*> walls = All<game::FireWallSpell>();
  ASSERT_EQ(walls.size(), 1u);
  // Facing left uses the other attack point, and the 1.5 is subtracted instead of added.
  EXPECT_EQ(walls[0]->transform().position(), (hero->attackPoint[0]->transform().position() - Vector3{1.5f, 0, 0}));
}

// ---------------------------------------------------------------- missing templates and spawner

TEST_F(SpellsTest, MissingTemplatesCastNothingAndStartOnlyTheCastCooldowns) {
  MakeHeroWithSpells();
  // Two kinds of missing template are covered: a path that leads nowhere here, and empty paths for
  // the other four.
  spells->whirlwindPrefab = "Prefabs/Spells/Nowhere";
  spells->fireWallPrefab.clear();
  spells->shieldPrefab.clear();
  spells->healingAuraPrefab.clear();
  spells->spikesPrefab.clear();
  // Capturing starts after the scene is built, so the log holds what the casts below write.
  engine::LogCapture log;
  for (int index : {1, 2, 4, 6}) Cast(index);
  EXPECT_EQ(spells->SpawnHealingAura(5, {}, 5), nullptr);
  Step(1, kFrame);
  EXPECT_TRUE(All<game::Spell>().empty());
  EXPECT_TRUE(All<game::SpikesController>().empty());
  EXPECT_FALSE(hero->IsAbilityCoolingDown(1)) << "the whirlwind's cooldown comes with a whirlwind";
  for (int index : {2, 4, 6}) EXPECT_TRUE(hero->IsAbilityCoolingDown(index)) << "started on cast: " << index;
  int warnings = 0;
  for (const auto& e : log.Entries())
    if (e.message.find("Spells: no ") != std::string::npos) ++warnings;
  // One warning for each of the four casts and one for the aura that was asked for directly.
  EXPECT_EQ(warnings, 5);
}

TEST_F(SpellsTest, WithoutASpawnerTheSpellsDoNothing) {
  // Plain MakeHero builds no spawner, so the casts below find none.
  MakeHero();
  hero->availableAbilities = {Ability(1), Ability(2), Ability(4), Ability(6)};
  Step(2, kFrame);
  for (int index : {1, 2, 4, 6}) Cast(index);
  Step(1, kFrame);
  EXPECT_TRUE(All<game::Spell>().empty());
  EXPECT_TRUE(All<game::SpikesController>().empty());
  EXPECT_FALSE(hero->IsAbilityCoolingDown(1));
}

TEST_F(SpellsTest, TheFirstSpawnerIsTheInstanceAndCopiesTheHerosGround) {
  MakeHeroWithSpells();
  EXPECT_EQ(Spells::Instance(), spells);
  EXPECT_EQ(spells->groundLayerMask, engine::LayerMask::GetMask({"Obstacles"}));
  EXPECT_EQ(spells->Player(), &hero->gameObject());
  GameObject* second = world->CreateObject("Spells2");
  second->AddComponent<Spells>();
  EXPECT_EQ(Spells::Instance(), spells) << "a later spawner stays inert";
  // Building again returns the spawner already there instead of making another.
  EXPECT_EQ(game::SpellTemplates::BuildSpawner(*world), spells);
  world->Destroy(&spells->gameObject());
  Step(1, kFrame);
  // The second spawner does not take over when the first is destroyed: the instance becomes null.
  EXPECT_EQ(Spells::Instance(), nullptr);
}

TEST_F(SpellsTest, SpellButtonsAskTheHeroForTheirIndex) {
  MakeHeroWithSpells();
  auto* buttons = world->CreateObject("SpellButtons")->AddComponent<game::SpellButtons>();
  Step(1, kFrame);
  EXPECT_EQ(buttons->Hero(), hero);
  // The button only makes the request. The hero notes the index and starts his attack timer, but
  // without the hit moment no shield is expected yet.
  buttons->SpellButton(4);
  EXPECT_EQ(hero->usedSpell, 4);
  EXPECT_GT(hero->timerAttack, 0);
}

}  // namespace
