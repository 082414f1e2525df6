// The tank and the rogue: block and counter, Iron Skin, Titan Chains, the rogue's combo, Execution
// and Blade Flurry, and the level set-up of both from the class data.
#include "engine/core/Time.hpp"
#include "game/allies/ChainEffect.hpp"
#include "game/core/GameManager.hpp"
#include "tests/game/allies/MeleeAllyFixture.hpp"

namespace allytest {
namespace {

using game::MeleeCalledMob;
using game::MobController;
using game::UpgradeActionType;

// Fixture for tests that drive one blow or one ability at a time and read the result from health,
// targets and floating texts. StandingEnemy supplies passive victims and Strike delivers a hit
// without waiting for the attack clip. Chance is fixed by seeding the random generator or by
// chances of 0 and 100, and timed abilities are followed by stepping the world.
class MeleeAllyBehaviourTest : public MeleeAllyTest {
 protected:
  MobController* StandingEnemy(Vector2 at, float maxHP = 100) {
    MobController* enemy = MakeEnemy(at);
    // A range of 0 keeps the enemy from picking a target itself, so a target seen later was set by
    // the test or by the ally.
    enemy->detectionRange = 0;
    enemy->maxHP = enemy->hp = maxHP;
    return enemy;
  }
  // One blow of the ally on `target`, as the attack clip's hit frame delivers it.
  void Strike(MeleeCalledMob* ally, MobController* target) {
    // The hit event takes no argument, so the victim has to be in the ally's fields before the
    // call.
    ally->attackTarget = &target->gameObject();
    ally->lastAttackedEnemy = &target->gameObject();
    ally->OnAttackAnimationEvent();
  }
};

// The comparison is strict: with a chance of 15, roll 14 blocks and roll 15 does not.
TEST_F(MeleeAllyBehaviourTest, ATankBlocksExactlyOnRollsBelowItsChance) {
  MeleeCalledMob* tank = MakeMelee({12, 10}, "tank");
  tank->blockChance = 15;
  struct Case {
    int roll;
    bool blocked;
  };
  for (Case c : {Case{0, true}, Case{14, true}, Case{15, false}, Case{99, false}}) {
    ClearTexts();
    tank->hp = 100;
    // SeedRolling supplies a seed that yields the wanted roll next. Seed right before the hit,
    // since a roll drawn in between would shift the sequence.
    engine::Random::Seed(SeedRolling(c.roll));
    tank->TakeDamage(10, nullptr, false);
    EXPECT_FLOAT_EQ(tank->hp, c.blocked ? 100 : 90) << "roll " << c.roll;
    EXPECT_EQ(Shows("Block"), c.blocked) << "roll " << c.roll;
  }
}

// One number serves as both chance and strength of the counter: 35 means rolls below 35 succeed
// and return 35 % of the blocked hit, here 0.35 * 20 = 7. Health of 40 is in Iron Skin's range, so
// a block that only reduced the hit would show up as lost health.
TEST_F(MeleeAllyBehaviourTest, ABlockedHitDealsNothingEvenWithIronSkinAndTheCounterStrikesTheTanksOwnTarget) {
  MeleeCalledMob* tank = MakeMelee({12, 10}, "tank");
  MobController* attacker = StandingEnemy({13, 10});
  MobController* target = StandingEnemy({11, 11});
  tank->blockChance = 50;
  tank->isIronSkinUnlocked = true;
  tank->isCounterattackUnlocked = true;
  tank->currentTarget = &target->gameObject();
  tank->hp = 40;
  engine::Random::Seed(SeedRolling(10, 34));  // blocked; the counter's roll 34 < 35
  tank->TakeDamage(20, &attacker->gameObject(), false);
  EXPECT_FLOAT_EQ(tank->hp, 40);
  EXPECT_FLOAT_EQ(target->hp, 100 - 0.35f * 20) << "35 % of the blocked hit, on the tank's own target";
  // The one who struck is left unhurt; the counter goes to the tank's current target.
  EXPECT_FLOAT_EQ(attacker->hp, 100);
  EXPECT_TRUE(Shows("Counter Attack!"));

  ClearTexts();
  engine::Random::Seed(SeedRolling(10, 35));  // blocked, no counter
  tank->TakeDamage(20, &attacker->gameObject(), false);
  // Still 93 from the first counter: roll 35 is not below 35, so the block stands alone.
  EXPECT_FLOAT_EQ(target->hp, 93);
  EXPECT_FALSE(Shows("Counter Attack!"));
  EXPECT_TRUE(Shows("Block"));
}

// The health before the hit decides. At 50 of 100 a hit of 10 is cut by a fifth to 8, while at
// 50.5 the full 10 lands even though it takes the tank below half.
TEST_F(MeleeAllyBehaviourTest, IronSkinStartsAtExactlyHalfHealth) {
  MeleeCalledMob* tank = MakeMelee({12, 10}, "tank");
  tank->isIronSkinUnlocked = true;
  struct Case {
    float hp;
    float taken;
  };
  for (Case c : {Case{50, 8}, Case{50.5f, 10}, Case{20, 8}, Case{100, 10}}) {
    tank->hp = c.hp;
    tank->TakeDamage(10, nullptr, false);
    EXPECT_FLOAT_EQ(tank->hp, c.hp - c.taken) << "at " << c.hp;
  }
  MeleeCalledMob* rogue = MakeMelee({14, 10}, "rogue");
  rogue->hp = 30;
  rogue->TakeDamage(10, nullptr, false);
  EXPECT_FLOAT_EQ(rogue->hp, 20) << "a rogue takes every hit unchanged";
}

// The limits are inclusive shares of maximum health: 25 % for a normal enemy, 15 % for an elite
// and 10 % for a boss. Of 200 health, 50 is executed and 52 is not. The failing elite and boss
// cases use shares that would be low enough for the next weaker kind, so a mixed-up limit is
// caught.
TEST_F(MeleeAllyBehaviourTest, ExecutionThresholdsByKindOfEnemy) {
  MeleeCalledMob* rogue = MakeMelee({12, 10}, "rogue");
  rogue->isExecutionUnlocked = true;
  // A chance of 100 takes luck out, leaving the health share to decide.
  rogue->executeChance = 100;
  struct Case {
    const char* kind;
    float share;
    bool executed;
  };
  const Case cases[] = {{"normal", 0.25f, true}, {"normal", 0.26f, false}, {"elite", 0.15f, true},
                        {"elite", 0.2f, false},  {"boss", 0.1f, true},     {"boss", 0.15f, false}};
  for (const Case& c : cases) {
    ClearTexts();
    MobController* enemy = StandingEnemy({13, 10}, 200);
    enemy->isElite = std::string(c.kind) == "elite";
    enemy->isBoss = std::string(c.kind) == "boss";
    enemy->hp = 200 * c.share;
    Strike(rogue, enemy);
    EXPECT_EQ(enemy->preDeath, c.executed) << c.kind << " at " << c.share;
    EXPECT_EQ(Shows("Execute!"), c.executed) << c.kind << " at " << c.share;
    if (!c.executed) {
      EXPECT_LT(enemy->hp, 200 * c.share) << "the normal blow lands instead";
    }
    // The enemy is removed and a frame run before the next one is placed on the same spot.
    world->Destroy(&enemy->gameObject());
    Step();
  }
}

// The execution is a blow of remaining health + 1, and armour still applies to it: 101 * 0.7 =
// 70.7 leaves about 29.3 of 100. The text depends on the enemy actually dying, not on the
// execution being tried.
TEST_F(MeleeAllyBehaviourTest, AnArmoredEliteThatSurvivesTheExecutionShowsNoText) {
  MeleeCalledMob* rogue = MakeMelee({12, 10}, "rogue");
  rogue->isExecutionUnlocked = true;
  rogue->executeChance = 100;
  MobController* elite = StandingEnemy({13, 10}, 1000);
  elite->isElite = true;
  elite->activeAffixes = {game::EliteAffix::Armored};
  elite->hp = 100;  // 10 %: within the elite threshold
  Strike(rogue, elite);
  EXPECT_GT(elite->hp, 0) << "armour took 30 % of hp + 1";
  EXPECT_FALSE(elite->preDeath);
  EXPECT_FALSE(Shows("Execute!"));
  EXPECT_FALSE(Shows("Flurry Execute!"));
}

// At 20 % health the enemy is within the normal limit, so only the chance of 0 holds the execution
// back.
TEST_F(MeleeAllyBehaviourTest, ExecutionNeedsHealthLeftAndTheChance) {
  MeleeCalledMob* rogue = MakeMelee({12, 10}, "rogue");
  rogue->isExecutionUnlocked = true;
  rogue->executeChance = 0;
  MobController* enemy = StandingEnemy({13, 10}, 100);
  enemy->hp = 20;
  Strike(rogue, enemy);
  EXPECT_FLOAT_EQ(enemy->hp, 10) << "no chance: the normal blow";
  EXPECT_FALSE(Shows("Execute!"));
}

// The count belongs to each enemy and includes the current hit, so the first blow of 10 already
// deals 11. The tenth reaches 20 and later ones stay there.
TEST_F(MeleeAllyBehaviourTest, IncreasedPainGrowsPerEnemyUpToTwiceTheDamage) {
  MeleeCalledMob* rogue = MakeMelee({12, 10}, "rogue");
  rogue->isIncreasedPainUnlocked = true;
  // Health this large survives every blow, but floats near 100000 are 1/128 apart, so the
  // differences are compared with a tolerance of 0.01.
  MobController* a = StandingEnemy({13, 10}, 100000);
  MobController* b = StandingEnemy({13, 11}, 100000);
  // Hit n on one enemy deals min(1 + 0.1 n, 2) x damage.
  const float expected[] = {11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 20, 20};
  for (float e : expected) {
    const float before = a->hp;
    Strike(rogue, a);
    EXPECT_NEAR(before - a->hp, e, 0.01f);
  }
  Strike(rogue, b);
  EXPECT_NEAR(100000 - b->hp, 11, 0.01f) << "a fresh enemy starts at 1.1x";
  float before = a->hp;
  // Enemy `a` has taken twelve hits, so its count is past the cap; striking `b` in between did not
  // reset it.
  Strike(rogue, a);
  EXPECT_NEAR(before - a->hp, 20, 0.01f) << "going back to an enemy hit earlier continues its count";

  rogue->isIncreasedPainUnlocked = false;
  before = b->hp;
  Strike(rogue, b);
  EXPECT_NEAR(before - b->hp, 10, 0.01f) << "locked: every hit deals 1x";
}

// The blow does two things: it deals its normal 10 damage and turns the enemy from the hero to the
// tank.
TEST_F(MeleeAllyBehaviourTest, TheTankTauntsWhatItStrikes) {
  MeleeCalledMob* tank = MakeMelee({12, 10}, "tank");
  MobController* enemy = StandingEnemy({13, 10});
  enemy->currentTarget = &hero->gameObject();
  Strike(tank, enemy);
  EXPECT_EQ(enemy->currentTarget.Get(), &tank->gameObject());
  EXPECT_FLOAT_EQ(enemy->hp, 90);
}

TEST_F(MeleeAllyBehaviourTest, TheFlurryHitsEveryEnemyInReachOnceEachAndTurnsNoOne) {
  MeleeCalledMob* rogue = MakeMelee({12, 10}, "rogue");
  rogue->isBladeFlurryUltimateUnlocked = true;
  const float cd = rogue->attackCD = 1.2f;
  MobController* near1 = StandingEnemy({13, 10});
  MobController* near2 = StandingEnemy({12, 11.2f});
  MobController* far = StandingEnemy({14.5f, 10});
  // A second collider on one enemy must not double its hit.
  near2->gameObject().AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
  Step();
  ASSERT_TRUE(rogue->ActivateBladeFlurry());
  // The attack cooldown is halved from 1.2 to 0.6 for as long as the flurry lasts.
  EXPECT_FLOAT_EQ(rogue->attackCD, cd / 2);
  EXPECT_FALSE(rogue->ActivateBladeFlurry()) << "one flurry at a time";
  near1->currentTarget = &hero->gameObject();
  Strike(rogue, near1);
  EXPECT_FLOAT_EQ(near1->hp, 100 - 7);
  EXPECT_FLOAT_EQ(near2->hp, 100 - 7);
  EXPECT_FLOAT_EQ(far->hp, 100);
  EXPECT_EQ(near1->currentTarget.Get(), &hero->gameObject()) << "flurry blows draw no aggro";
  // Just past the flurry's 4 seconds; the old attack cooldown must be back by then.
  StepSeconds(4.1f);
  EXPECT_FALSE(rogue->isBladeFlurryActive);
  EXPECT_FLOAT_EQ(rogue->attackCD, cd);
  EXPECT_FALSE(rogue->ActivateBladeFlurry()) << "its own cooldown";
  // Clearing the cooldown lets the flurry start again, so the rest tests only the zero factor.
  rogue->bladeFlurryCooldownTimer = 0;
  rogue->bladeFlurryAttackSpeedMultiplier = 0;
  ASSERT_TRUE(rogue->ActivateBladeFlurry());
  EXPECT_FLOAT_EQ(rogue->attackCD, cd) << "a zero factor leaves the speed alone";
}

// The flurry must end when the rogue starts dying, well before its time is up.
TEST_F(MeleeAllyBehaviourTest, TheFlurryCarriesItsVisualAndEndsWhenTheRogueIsDying) {
  MeleeCalledMob* rogue = MakeMelee({12, 10}, "rogue");
  rogue->isBladeFlurryUltimateUnlocked = true;
  Step();
  ASSERT_TRUE(rogue->ActivateBladeFlurry());
  // The test keeps its own reference, which turns false once the object is destroyed, whatever the
  // rogue does with its field.
  engine::Ref<GameObject> visual = rogue->activeBladeFlurryEffect;
  ASSERT_TRUE(visual);
  // As a child of the rogue the visual moves along with it.
  EXPECT_EQ(visual->transform().parent(), &rogue->transform());
  rogue->preDeath = true;
  Step(2);
  EXPECT_FALSE(rogue->isBladeFlurryActive);
  EXPECT_FALSE(visual) << "its visual went with it";
}

// The enemy starts 6 units away and the other 11, beyond reach. The test follows one use in order:
// delay, raised maximum and heal, pull, hold at the leash, and the return to the old maximum.
TEST_F(MeleeAllyBehaviourTest, TitanChainsRaiseHealthHealPullAndGiveItBack) {
  MeleeCalledMob* tank = MakeMelee({10, 14}, "tank");
  tank->isTitanChainsUltimateUnlocked = true;
  MobController* enemy = StandingEnemy({16, 14});
  MobController* outOfRange = StandingEnemy({10, 25});
  enemy->gameObject().AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);  // held once all the same
  Step();
  ASSERT_TRUE(tank->ActivateTitanChains());
  EXPECT_FLOAT_EQ(tank->maxHP, 100) << "the chains take hold after 0.2 s";
  StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(tank->maxHP, 150);
  EXPECT_FLOAT_EQ(tank->hp, 145) << "full health + 0.45 of the old maximum (below the new one)";
  ASSERT_EQ(tank->ChainedEnemies().size(), 1u);
  EXPECT_EQ(tank->OwnChainVisuals().size(), 1u);
  EXPECT_EQ(tank->OwnChainVisuals()[0]->tag, MeleeCalledMob::ChainEffectTag);
  // Measured from here because the pull has already run for about 0.05 s. After another half
  // second the enemy is still some 1.6 units away, outside the leash, so the whole interval is
  // spent pulling.
  const float start = enemy->transform().position().x;
  StepSeconds(0.5f);
  const float pulled = start - enemy->transform().position().x;
  EXPECT_NEAR(pulled, 8 * 0.5f, 0.3f) << "8 units a second";
  EXPECT_FLOAT_EQ(outOfRange->transform().position().y, 25);
  StepSeconds(1.0f);
  EXPECT_NEAR(Vector2::Distance(enemy->transform().position().xy(), {10, 14}), 1.25f, 0.2f) << "held at the leash";
  // In all 5.75 s after the start, long enough for the chains to have ended.
  StepSeconds(4.0f);
  EXPECT_FALSE(tank->isTitanChainsActive);
  EXPECT_FLOAT_EQ(tank->maxHP, 100);
  EXPECT_FLOAT_EQ(tank->hp, 100) << "health above the old maximum is cut back";
  // One more frame lets the removed visuals leave the world before the search by tag.
  Step();
  EXPECT_TRUE(world->FindGameObjectsWithTag(MeleeCalledMob::ChainEffectTag).empty());
}

// The heal is a share of the raised maximum: 0.2 * 150 = 30 takes the tank from 40 to 70. When the
// chains end, health is only capped at the old maximum and not scaled down, so 70 stays.
TEST_F(MeleeAllyBehaviourTest, TheHealOfTheChainsOnAHurtTank) {
  MeleeCalledMob* tank = MakeMelee({10, 14}, "tank");
  tank->isTitanChainsUltimateUnlocked = true;
  tank->titanChainsHealPercent = 0.2f;
  tank->hp = 40;
  Step();
  ASSERT_TRUE(tank->ActivateTitanChains());
  StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(tank->hp, 40 + 150 * 0.2f);
  StepSeconds(5.0f);
  EXPECT_FLOAT_EQ(tank->hp, 70) << "below the old maximum nothing is cut";
}

// Two limits apply: a short lock shared by all tanks and a longer cooldown of each tank's own.
// Both tanks chain the same enemy, about 4.5 units from each, so their visuals are in the world
// together.
TEST_F(MeleeAllyBehaviourTest, ChainsAreLockedAcrossTanksForASecondAndEachTankTakesDownOnlyItsOwn) {
  MeleeCalledMob* first = MakeMelee({8, 14}, "tank");
  MeleeCalledMob* second = MakeMelee({12, 14}, "tank");
  first->isTitanChainsUltimateUnlocked = second->isTitanChainsUltimateUnlocked = true;
  // With 8 seconds the second tank's chains outlast the first's, which the checks at the end rely
  // on.
  second->titanChainsDuration = 8;
  StandingEnemy({10, 18});
  Step();
  ASSERT_TRUE(first->ActivateTitanChains());
  EXPECT_FALSE(second->ActivateTitanChains()) << "within a second of any start";
  // This passes the shared second but not the first tank's own cooldown.
  StepSeconds(1.05f);
  ASSERT_TRUE(second->ActivateTitanChains());
  EXPECT_FALSE(first->ActivateTitanChains()) << "its own cooldown";
  // Past the 0.2 s delay, so the second tank's chain has been made.
  StepSeconds(0.3f);
  ASSERT_EQ(second->OwnChainVisuals().size(), 1u);
  StepSeconds(4.0f);  // the first tank's chains end
  EXPECT_FALSE(first->isTitanChainsActive);
  EXPECT_TRUE(second->isTitanChainsActive);
  // Both tanks' chains carry the same tag, so clearing up by tag would take this one too; each
  // tank has to go by its own list.
  EXPECT_EQ(second->OwnChainVisuals().size(), 1u) << "the second tank's chain stays";
  EXPECT_FLOAT_EQ(second->maxHP, 150);
}

// Deactivation stops the routine that would normally end the chains, so the maximum must be
// restored by the deactivation itself. That is why health is checked at once, without a frame in
// between; only the visuals are given one.
TEST_F(MeleeAllyBehaviourTest, ChainsCutShortGiveTheMaximumBack) {
  MeleeCalledMob* tank = MakeMelee({10, 14}, "tank");
  tank->isTitanChainsUltimateUnlocked = true;
  StandingEnemy({12, 14});
  Step();
  ASSERT_TRUE(tank->ActivateTitanChains());
  StepSeconds(0.5f);
  ASSERT_FLOAT_EQ(tank->maxHP, 150);
  tank->gameObject().SetActive(false);  // back to a pool: its routines stop
  EXPECT_FLOAT_EQ(tank->maxHP, 100);
  EXPECT_FALSE(tank->isTitanChainsActive);
  Step();
  EXPECT_TRUE(world->FindGameObjectsWithTag(MeleeCalledMob::ChainEffectTag).empty());
}

TEST_F(MeleeAllyBehaviourTest, WithoutATemplateTheChainIsAPlainYellowLine) {
  MeleeCalledMob* tank = MakeMelee({10, 14}, "tank");
  tank->isTitanChainsUltimateUnlocked = true;
  // An empty template path makes the tank build the chain object itself.
  tank->chainEffectPrefab.clear();
  MobController* enemy = StandingEnemy({13, 14});
  Step();
  ASSERT_TRUE(tank->ActivateTitanChains());
  StepSeconds(0.25f);
  ASSERT_EQ(tank->OwnChainVisuals().size(), 1u);
  GameObject* line = tank->OwnChainVisuals()[0];
  EXPECT_EQ(line->name, "TitanChainEffect");
  EXPECT_EQ(line->tag, "ChainEffect");
  // The substitute carries the chain component with both ends set, so it can follow them and
  // notice when one is gone.
  auto* chain = line->GetComponent<game::ChainEffect>();
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->source.Get(), &tank->gameObject());
  EXPECT_EQ(chain->target.Get(), &enemy->gameObject());
  world->Destroy(&enemy->gameObject());
  Step(2);
  EXPECT_TRUE(tank->OwnChainVisuals().empty()) << "a chain whose enemy is gone removes itself";
}

// Abilities unlock at their listed levels and the ultimate at level 1, while upgrade rows apply
// from their required level on. The tank and rogue share one case table, in which `first` and
// `second` mean Iron Skin and Counterattack, or Increased Pain and Execution.
TEST_F(MeleeAllyBehaviourTest, LevelSetUpOfBothClasses) {
  ClassMaker classes;
  game::AllyClassData* tankClass =
      classes.Add("tank", {{2, game::AllyAbilitySO::IronSkin}, {3, game::AllyAbilitySO::Counterattack}},
                  game::AllyAbilitySO::TitanChains);
  // At level 3 the first row lifts the damage reduction from 0.2 to 0.3 and the cooldown row takes
  // 90 down to 70. The row with an empty name sets two values at once, the health increase from
  // its float and the heal from its int.
  tankClass->abilityUpgrades = {
      classes.Row(2, game::AllyAbilitySO::IronSkin, "damageReduction", UpgradeActionType::Add, 0.1f),
      classes.Row(3, game::AllyAbilitySO::TitanChains, "", UpgradeActionType::Set, 0.8f, 40),
      classes.Row(3, game::AllyAbilitySO::TitanChains, "cooldown", UpgradeActionType::Add, -20),
      classes.Row(3, game::AllyAbilitySO::Counterattack, "chanceAndMagnitude", UpgradeActionType::Multiply, 3),
      classes.Row(3, game::AllyAbilitySO::Execution, "executeChance", UpgradeActionType::Set, 99),
  };
  game::AllyClassData* rogueClass =
      classes.Add("rogue", {{2, game::AllyAbilitySO::IncreasedPain}}, game::AllyAbilitySO::BladeFlurry);
  rogueClass->abilityUpgrades = {
      classes.Row(2, game::AllyAbilitySO::BladeFlurry, "duration", UpgradeActionType::Add, 1),
      classes.Row(2, game::AllyAbilitySO::Execution, "executeChance", UpgradeActionType::Set, 50),
  };
  game::AllyProgressionManager* progression = MakeProgression(&classes.db);
  struct Case {
    const char* id;
    int level;
    bool first, second, ultimate;
  };
  for (Case c : {Case{"tank", 0, false, false, false}, Case{"tank", 1, false, false, true},
                 Case{"tank", 3, true, true, true}, Case{"rogue", 0, false, false, false},
                 Case{"rogue", 1, false, false, true}, Case{"rogue", 2, true, false, true}}) {
    // The level must be set before the ally is made, because the ally reads it during its set-up.
    progression->SetAllyLevel(c.id, c.level, false);
    MeleeCalledMob* ally = MakeMelee({12, 10}, c.id);
    const std::string what = std::string(c.id) + " level " + std::to_string(c.level);
    if (ally->isTank) {
      EXPECT_EQ(ally->isIronSkinUnlocked, c.first) << what;
      EXPECT_EQ(ally->isCounterattackUnlocked, c.second) << what;
      EXPECT_EQ(ally->isTitanChainsUltimateUnlocked, c.ultimate) << what;
    } else {
      EXPECT_EQ(ally->isIncreasedPainUnlocked, c.first) << what;
      EXPECT_EQ(ally->isExecutionUnlocked, c.second) << what;
      EXPECT_EQ(ally->isBladeFlurryUltimateUnlocked, c.ultimate) << what;
    }
    if (std::string(c.id) == "tank" && c.level == 3) {
      EXPECT_FLOAT_EQ(ally->ironSkinDamageReduction, 0.3f);
      EXPECT_FLOAT_EQ(ally->titanChainsHpIncreasePercent, 0.8f) << "empty name, Set: the float";
      EXPECT_FLOAT_EQ(ally->titanChainsHealPercent, 0.4f) << "and the int / 100";
      EXPECT_FLOAT_EQ(ally->titanChainsCooldown, 70);
      EXPECT_FLOAT_EQ(ally->counterattackChanceAndMagnitude, 35) << "Multiply changes nothing";
      // A second set-up of the same tank starts again from the authored values.
      ally->ReInitialize();
      // If the second set-up added to the first one's result, this would be 50 and the damage
      // reduction 0.4.
      EXPECT_FLOAT_EQ(ally->titanChainsCooldown, 70);
      EXPECT_FLOAT_EQ(ally->ironSkinDamageReduction, 0.3f);
    }
    if (std::string(c.id) == "rogue" && c.level == 2) {
      EXPECT_FLOAT_EQ(ally->bladeFlurryDuration, 5);
      // The row takes effect although Execution itself is still locked for this rogue.
      EXPECT_FLOAT_EQ(ally->executeChance, 50);
      ally->ReInitialize();
      EXPECT_FLOAT_EQ(ally->bladeFlurryDuration, 5);
    }
    world->Destroy(&ally->gameObject());
    Step();
  }
}

// Here nothing calls the hit event by hand: the rogue has to find the enemy 0.8 units away, inside
// its range of 1.2, and swing. The number of hits in two seconds is left open, so any loss of
// health passes.
TEST_F(MeleeAllyBehaviourTest, AFullSwingLandsOnTheClipsHitFrame) {
  MeleeCalledMob* rogue = MakeMelee({12, 10}, "rogue", true);
  MobController* enemy = StandingEnemy({12.8f, 10});
  rogue->attackRange = 1.2f;
  StepSeconds(2.0f);
  EXPECT_LT(enemy->hp, 100) << "the ally found, swung at and hit the enemy beside it";
}

}  // namespace
}  // namespace allytest
