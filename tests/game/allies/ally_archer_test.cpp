// The archer's abilities: the rain's arrows per target, a rain that loses its targets, the volley's
// rising damage, the toxic barrage's half speed (held across archers, given back however a
// barrage ends), its arrows and poison zone, and who may start it.
#include <map>

#include "game/allies/ToxicZone.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/content/RangedAllyTemplates.hpp"
#include "tests/game/allies/RangedAllyFixture.hpp"

namespace allytest {
namespace {

using game::ArcherCalledMob;
using game::ProjectileController;
using UA = game::UpgradeActionType;

class ArcherTest : public RangedAllyTest {
 protected:
  void SetUp() override {
    RangedAllyTest::SetUp();
    game::SpellTemplates::BuildSpawner(*world);
    MakeClass("archer", {AllyAbilitySO::RainOfArrows, AllyAbilitySO::MultiShot, AllyAbilitySO::HailOfPoisonousArrows});
    Unlock(2, AllyAbilitySO::RainOfArrows);
    Unlock(3, AllyAbilitySO::MultiShot);
  }
  ArcherCalledMob* Archer(int level, Vector2 at = {20, 22}) {
    AtLevel(level);
    auto* archer = Summon<ArcherCalledMob>(at, "archer");
    Step();  // its first run takes the templates
    return archer;
  }
  // The ally arrows alive now.
  std::vector<ProjectileController*> Arrows() const {
    std::vector<ProjectileController*> out;
    for (ProjectileController* p : world->FindAll<ProjectileController>())
      if (p->fromWho == ProjectileController::FromCalled && !p->gameObject().IsDestroyed()) out.push_back(p);
    return out;
  }
  // Arrows aimed at each enemy (the one nearest to the arrow's aim point).
  std::map<game::MobController*, int> ArrowsPerEnemy(const std::vector<game::MobController*>& enemies) const {
    std::map<game::MobController*, int> out;
    for (ProjectileController* p : Arrows()) {
      game::MobController* best = nullptr;
      for (game::MobController* e : enemies)
        if (!best || Vector2::Distance(p->target.xy(), e->transform().position().xy()) <
                         Vector2::Distance(p->target.xy(), best->transform().position().xy()))
          best = e;
      ++out[best];
    }
    return out;
  }
  void RainOn(ArcherCalledMob* archer, const std::vector<game::MobController*>& enemies) {
    archer->arrowRainTargets.clear();
    for (game::MobController* e : enemies) archer->arrowRainTargets.emplace_back(&e->gameObject());
    archer->performingArrowRain = true;
    archer->CreateArrowRainDirect();
  }
};

TEST_F(ArcherTest, RainArrowsPerTargetAreCappedAtThree) {
  struct Row {
    int arrows, targets, expected;
  };
  for (const Row& r : {Row{7, 1, 3}, Row{7, 2, 6}, Row{7, 3, 7}, Row{7, 4, 7}, Row{9, 2, 6}, Row{2, 3, 2}, Row{7, 0, 0},
                       Row{0, 3, 0}}) {
    SCOPED_TRACE(testing::Message() << r.arrows << " arrows on " << r.targets);
    EXPECT_EQ(ArcherCalledMob::RainArrowCount(r.arrows, r.targets), r.expected);
  }
}

TEST_F(ArcherTest, ARainDropsThreeArrowsOnEachOfTwoTargetsAndSpreadsSevenOverThree) {
  ArcherCalledMob* archer = Archer(2);
  archer->minEnemiesForArrowRain = 2;
  std::vector<game::MobController*> two = {Dummy({16, 26}), Dummy({24, 26})};
  RainOn(archer, two);
  auto perEnemy = ArrowsPerEnemy(two);
  EXPECT_EQ(perEnemy[two[0]], 3);
  EXPECT_EQ(perEnemy[two[1]], 3);
  EXPECT_FALSE(archer->performingArrowRain);
  EXPECT_TRUE(archer->arrowRainTargets.empty());
  EXPECT_TRUE(archer->savedArrowRainTargets.empty());
  // Each arrow starts above its aim point, falls straight down and carries the rain's damage.
  for (ProjectileController* p : Arrows()) {
    const Vector3 from = p->transform().position();
    EXPECT_NEAR(from.x, p->target.x, 0.01f);
    EXPECT_GE(from.y - p->target.y, 3 - 0.01f);
    EXPECT_LE(from.y - p->target.y, 5 + 0.01f);
    EXPECT_FLOAT_EQ(p->damage, 10 * 1.2f);
    EXPECT_TRUE(p->disableRotation);
  }
  StepSeconds(1.2f);  // the arrows are gone after a second
  EXPECT_TRUE(Arrows().empty());

  std::vector<game::MobController*> three = {Dummy({14, 30}), Dummy({20, 30}), Dummy({26, 30})};
  RainOn(archer, three);
  auto perThree = ArrowsPerEnemy(three);
  int total = 0;
  for (game::MobController* e : three) {
    EXPECT_GE(perThree[e], 2);
    EXPECT_LE(perThree[e], 3);
    total += perThree[e];
  }
  EXPECT_EQ(total, 7);
}

TEST_F(ArcherTest, ARainTargetThatDiedLosesItsArrowsAndTooFewTargetsEndTheRain) {
  ArcherCalledMob* archer = Archer(2);
  std::vector<game::MobController*> enemies = {Dummy({14, 26}), Dummy({20, 28}), Dummy({26, 26})};
  // Seven arrows over three: one of them gets three. Whichever dies, the others keep their share.
  game::MobController* gone = enemies[1];
  gone->gameObject().SetActive(false);
  RainOn(archer, enemies);
  auto perEnemy = ArrowsPerEnemy({enemies[0], enemies[2]});
  EXPECT_LE(perEnemy[enemies[0]], 3);
  EXPECT_LE(perEnemy[enemies[2]], 3);
  EXPECT_LT(perEnemy[enemies[0]] + perEnemy[enemies[2]], 7);
  StepSeconds(1.2f);
  // Two targets for a rain that needs three: no arrow, and the rain is over.
  RainOn(archer, {enemies[0], enemies[2]});
  EXPECT_TRUE(Arrows().empty());
  EXPECT_FALSE(archer->performingArrowRain);
}

TEST_F(ArcherTest, ARainWithNoTargetsAtAllEndsWithoutArrows) {
  // A minimum of 0 lets a rain start with nobody in reach; its drop has nobody to share among.
  Upgrade(1, AllyAbilitySO::RainOfArrows, "minEnemies", UA::Set, 0, 0);
  ArcherCalledMob* archer = Archer(2);
  EXPECT_EQ(archer->minEnemiesForArrowRain, 0);
  RainOn(archer, {});
  EXPECT_TRUE(Arrows().empty());
  EXPECT_FALSE(archer->performingArrowRain);
}

TEST_F(ArcherTest, AGroupInReachBringsARainDownOnItThroughTheFrameStep) {
  ArcherCalledMob* archer = Archer(2);
  std::vector<game::MobController*> enemies = {Dummy({17, 26}), Dummy({20, 27}), Dummy({23, 26})};
  for (int frame = 0; frame < 120 && archer->rainArrowsDropped == 0; ++frame) Step();
  EXPECT_EQ(archer->rainArrowsDropped, 7);
  EXPECT_GT(archer->arrowRainTimer, 19);  // cooling down from the start, half a second before the drop
  EXPECT_FALSE(archer->performingArrowRain);
}

TEST_F(ArcherTest, AVolleyOnOneTargetSendsEveryArrowWithRisingDamage) {
  ArcherCalledMob* archer = Archer(3);
  archer->multiShotTimer = 100;  // started by hand below
  archer->arrowRainTimer = 100;
  archer->attackCD = archer->timerAttack = 1000;  // no plain shot in between
  game::MobController* enemy = Dummy({20, 27});
  archer->FindMultiShotTargets();
  ASSERT_EQ(archer->multiShotTargets.size(), 1u);
  archer->StartMultiShot();
  EXPECT_TRUE(archer->performingMultiShot);
  EXPECT_FLOAT_EQ(archer->multiShotTimer, 25);
  std::vector<std::pair<int, float>> shots;  // frame, damage
  // By object id: an arrow that hit may leave its memory to the next one.
  std::vector<int> seen;
  for (int frame = 0; frame < 90; ++frame) {
    for (ProjectileController* p : Arrows())
      if (const int id = p->gameObject().GetInstanceID(); std::find(seen.begin(), seen.end(), id) == seen.end()) {
        seen.push_back(id);
        shots.emplace_back(frame, p->damage);
      }
    Step();
  }
  ASSERT_EQ(shots.size(), 4u);
  const float factors[] = {1.0f, 1.15f, 1.3f, 1.45f};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(shots[i].second, 10 * factors[i], 1e-4f) << "arrow " << i;
    if (i > 0) {
      EXPECT_NEAR(shots[i].first - shots[i - 1].first, 18, 1) << "0.3 s apart";
    }
  }
  EXPECT_FALSE(archer->performingMultiShot);
  (void)enemy;
}

TEST_F(ArcherTest, ALevelZeroArcherNeverRainsVolleysOrBarrages) {
  ArcherCalledMob* archer = Archer(0);
  for (Vector2 at : {Vector2{17, 26}, Vector2{20, 27}, Vector2{23, 26}}) Dummy(at);
  StepSeconds(3);
  EXPECT_EQ(archer->rainArrowsDropped, 0);
  EXPECT_EQ(archer->volleyArrowsShot, 0);
  EXPECT_FALSE(archer->StartToxicBarrage());
  EXPECT_GT(archer->shotsReleased, 0);  // the plain shot still flies
}

TEST_F(ArcherTest, TheBarrageSlowsTheGameUntilItsArrowsHaveFallenThenLeavesOneZone) {
  ArcherCalledMob* archer = Archer(1);
  ASSERT_TRUE(archer->isToxicBarrageUnlocked);
  game::MobController* enemy = Dummy({24, 22});
  ASSERT_TRUE(archer->StartToxicBarrage());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  EXPECT_FALSE(archer->StartToxicBarrage());  // running, and cooling down
  EXPECT_FLOAT_EQ(archer->toxicBarrageTimer, 90);
  // 25 arrows 0.05 s of game time apart: 1.25 s of game time, 2.5 s at half speed.
  StepSeconds(2.4f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  StepSeconds(0.2f);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_EQ(archer->toxicArrowsDropped, 25);
  StepSeconds(0.2f);
  ASSERT_EQ(archer->toxicZones.size(), 1u);
  ASSERT_TRUE(archer->toxicZones[0]);
  EXPECT_NEAR(archer->toxicZones[0]->transform().position().y, enemy->transform().position().y, 0.01f);
  EXPECT_LE(std::abs(archer->toxicZones[0]->transform().position().x - 24), 1.0f + 1e-4f);
  EXPECT_FALSE(archer->performingToxicBarrage);
  StepSeconds(5.2f);
  EXPECT_TRUE(archer->toxicZones.empty());
  EXPECT_TRUE(world->FindAll<game::ToxicZone>().empty());
}

TEST_F(ArcherTest, ABarrageWithNobodyNearSpreadsItsArrowsAlongTheArchersRow) {
  ArcherCalledMob* archer = Archer(1);
  ASSERT_TRUE(archer->StartToxicBarrage());
  std::vector<float> xs;
  std::vector<const ProjectileController*> seen;
  for (int frame = 0; frame < 200; ++frame) {
    const Vector3 self = archer->transform().position();
    Step();
    for (ProjectileController* p : Arrows())
      if (std::find(seen.begin(), seen.end(), p) == seen.end()) {
        seen.push_back(p);
        EXPECT_NEAR(p->target.y, self.y, 0.2f);
        EXPECT_LE(std::abs(p->target.x - self.x), 15 * 0.7f + 0.2f);
      }
  }
  EXPECT_EQ(seen.size(), 25u);
  EXPECT_EQ(world->FindAll<game::ToxicZone>().size(), 1u);
}

TEST_F(ArcherTest, RemovingAnArcherMidBarrageGivesTheGameItsSpeedBack) {
  struct Case {
    const char* how;
    void (*cut)(engine::World&, ArcherCalledMob*);
  };
  const Case cases[] = {
      {"destroyed", [](engine::World& w, ArcherCalledMob* a) { w.Destroy(&a->gameObject()); }},
      {"switched off", [](engine::World&, ArcherCalledMob* a) { a->gameObject().SetActive(false); }},
      {"set up again", [](engine::World&, ArcherCalledMob* a) { a->ReInitialize(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ArcherCalledMob* archer = Archer(1, {20, 24});
    Dummy({24, 24});
    ASSERT_TRUE(archer->StartToxicBarrage());
    StepSeconds(0.5f);
    ASSERT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
    engine::Ref<GameObject> body(&archer->gameObject());
    c.cut(*world, archer);
    Step();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
    EXPECT_FALSE(ArcherCalledMob::SlowMotionHeld());
    if (GameObject* go = body.Get()) world->Destroy(go);
    Step();
  }
}

TEST_F(ArcherTest, HalfSpeedHoldsWhileAnotherArchersBarrageStillRuns) {
  Upgrade(1, AllyAbilitySO::HailOfPoisonousArrows, "arrowCount", UA::Set, 0, 5);
  ArcherCalledMob* shortOne = Archer(1, {18, 22});
  game::MobController* enemy = Dummy({24, 22});
  ASSERT_TRUE(shortOne->StartToxicBarrage());
  StepSeconds(0.2f);
  // A second archer of a class with the longer barrage.
  auto* longOne = Summon<ArcherCalledMob>({22, 22}, "archer");
  Step();
  longOne->toxicBarrageArrowCount = 25;
  ASSERT_TRUE(longOne->StartToxicBarrage());
  // The short one is done after 5 x 0.05 s of game time; the long one goes on.
  StepSeconds(0.8f);
  EXPECT_EQ(shortOne->toxicArrowsDropped, 5);
  EXPECT_LT(longOne->toxicArrowsDropped, 25);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.5f);
  StepSeconds(2.5f);
  EXPECT_EQ(longOne->toxicArrowsDropped, 25);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  (void)enemy;
}

TEST_F(ArcherTest, ADyingArcherStartsNoBarrage) {
  ArcherCalledMob* archer = Archer(1);
  Dummy({24, 22});
  archer->PreDeath();
  EXPECT_FALSE(archer->StartToxicBarrage());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1);
  EXPECT_FLOAT_EQ(archer->toxicBarrageTimer, 0);
}

TEST_F(ArcherTest, AStaleBarrageFlagIsClearedByTheNextStartAfterFiveSeconds) {
  ArcherCalledMob* archer = Archer(1);
  archer->performingToxicBarrage = true;
  archer->lastToxicBarrageTime = engine::Time::time();
  EXPECT_FALSE(archer->StartToxicBarrage());
  StepSeconds(5.1f);
  EXPECT_TRUE(archer->StartToxicBarrage());
}

TEST_F(ArcherTest, APoisonedEnemyThatWalksOutKeepsTakingTicksUntilTheZoneEnds) {
  ArcherCalledMob* archer = Archer(1);
  game::MobController* enemy = Dummy({20, 30}, 1000);
  archer->toxicZoneDuration = 2;
  archer->CreateToxicZone({20, 30, 0});
  ASSERT_EQ(archer->toxicZones.size(), 1u);
  auto* zone = archer->toxicZones[0]->GetComponent<game::ToxicZone>();
  ASSERT_NE(zone, nullptr);
  EXPECT_FLOAT_EQ(zone->damagePerSecond, 10 * 0.5f);
  StepSeconds(0.55f);
  const float afterOneTick = enemy->hp;
  EXPECT_NEAR(afterOneTick, 1000 - 0.5f * 5, 1e-3f);
  enemy->transform().SetPosition({30, 30, 0});  // far outside
  StepSeconds(1.0f);
  EXPECT_NEAR(enemy->hp, afterOneTick - 2 * 2.5f, 1e-3f);
  StepSeconds(1.0f);  // the zone is over
  const float atEnd = enemy->hp;
  StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(enemy->hp, atEnd);
  EXPECT_TRUE(world->FindAll<game::ToxicZone>().empty());
}

}  // namespace
}  // namespace allytest
