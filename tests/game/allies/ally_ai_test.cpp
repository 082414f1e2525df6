// The ally base's behaviour: one AI routine per ally, the leash, retreats, the attack command,
// shots from range, the death road, and the pool.
#include <algorithm>
#include <vector>

#include "engine/core/Time.hpp"
#include "engine/ui/Canvas.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/content/AllyTemplates.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {
namespace {

using game::BaseCalledMob;

// An archer that counts its AI steps.
class CountingArcher : public game::ArcherCalledMob {
 public:
  // Total since the ally was made, so tests compare it with an earlier reading instead of
  // expecting an absolute number.
  int searches = 0;
  // Counts first and then runs the archer's own search, so the counted ally still behaves like a
  // plain one.
  void FindNearestEnemy() override {
    ++searches;
    ArcherCalledMob::FindNearestEnemy();
  }
};

// Gives each test a 30 x 30 field with the hero at (10, 10). Summon builds an ally by hand instead
// of from a template, which lets a test put in a subclass such as CountingArcher.
class AllyAiTest : public AllyTest {
 protected:
  void SetUp() override {
    AllyTest::SetUp();
    game::AllyTemplates::Register();
    MakeField(30, 30);
    MakeLevel(30, 30);
    MakeHero({10, 10});
    MakeSummons(5);
    Step();
  }
  // An ally from the class body, configured and started as the spawner does it.
  template <class T = game::ArcherCalledMob>
  T* Summon(Vector2 at, const std::string& id = "archer") {
    GameObject* go = world->CreateObject("Ally_" + id);
    // Inactive while its parts are added, so the body, collider and rig are all there when the
    // ally is switched on.
    go->SetActive(false);
    go->tag = "Called";
    go->layer = enemytest::Layer("Called");
    go->transform().SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetFreezeRotation(true);
    body->SetDrag(8);
    go->AddComponent<engine::CircleCollider2D>()->SetRadius(0.3f);
    game::CharacterRig::Attach(*go);
    auto* ally = go->AddComponent<T>();
    go->SetActive(true);
    ally->allyTypeId = id;
    ally->maxHP = 100;
    ally->detectionRadius = 8;
    ally->player = &hero->gameObject();
    // Comes after the fields above, so the set-up works with the test's values. Registering
    // follows, since the summon counts are read from that manager.
    ally->ReInitialize();
    game::SummonCommandManager::instance()->RegisterSummon(ally);
    return ally;
  }
};

// Summon sets an ally up twice, once by switching it on and once through ReInitialize. If each
// set-up left a routine running, the ally would search at double rate.
TEST_F(AllyAiTest, AFreshAllyRunsOneAIRoutine) {
  CountingArcher* ally = Summon<CountingArcher>({11, 10});
  StepSeconds(1.0f);  // first run, the set-up at its end, and the second set-up 0.1 s after ReInitialize
  ASSERT_TRUE(ally->grid);
  EXPECT_TRUE(ally->IsAIRunning());
  // Read only after both set-ups are over, so searches made while starting do not count towards
  // the five seconds.
  const int before = ally->searches;
  StepSeconds(5.0f);
  // Every 0.5 s: ten steps in five seconds, not twenty.
  EXPECT_NEAR(ally->searches - before, 10, 1);
}

TEST_F(AllyAiTest, AlliesSetUpTogetherSearchInFramesOfTheirOwnAndKeepTheirRate) {
  std::vector<CountingArcher*> allies;
  // Ten allies in a row from x = 8 to x = 11.6, all made in the same frame. Without a spread of
  // their start times they would all search together every half second.
  for (int i = 0; i < 10; ++i)
    allies.push_back(Summon<CountingArcher>({8 + 0.4f * static_cast<float>(i), 11}));
  StepSeconds(1.0f);
  std::vector<int> last(allies.size(), -1), counts(allies.size());
  std::vector<std::vector<int>> frames(allies.size());
  for (size_t i = 0; i < allies.size(); ++i) counts[i] = allies[i]->searches;
  int busiest = 0;
  // 180 frames are three seconds, enough for about six searches per ally; the check below asks for
  // at least five.
  for (int frame = 0; frame < 180; ++frame) {
    Step();
    int searching = 0;
    for (size_t i = 0; i < allies.size(); ++i) {
      // A counter that has not moved means no search in this frame. Otherwise the new value
      // becomes the baseline, so the same search is not seen again in the next frame.
      if (allies[i]->searches == counts[i]) continue;
      counts[i] = allies[i]->searches;
      frames[i].push_back(frame);
      ++searching;
    }
    busiest = std::max(busiest, searching);
  }
  EXPECT_EQ(busiest, 1) << "ten allies in thirty slots: never two searches in one frame";
  for (size_t i = 0; i < allies.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_GE(frames[i].size(), 5u);
    // Spreading the allies must not change their pace: at 60 frames a second, half a second is 30
    // frames, with one frame of tolerance.
    for (size_t k = 1; k < frames[i].size(); ++k) EXPECT_NEAR(frames[i][k] - frames[i][k - 1], 30, 1) << "every 0.5 s";
  }
}

TEST_F(AllyAiTest, TheLeashCallsAFightingAllyBackAndEndsItsCommand) {
  game::ArcherCalledMob* ally = Summon({12, 10});
  game::MobController* enemy = MakeEnemy({14, 12});
  StepSeconds(1.0f);
  ally->SetCommandedTarget(&enemy->gameObject());
  // Slightly longer than the half-second AI interval, so at least one AI step has acted on the
  // command.
  StepSeconds(0.6f);
  EXPECT_TRUE(ally->isFollowingCommand);
  ally->transform().SetPosition({19.5f, 10, 0});  // 9.5 from the hero
  // The recall has to show after a single frame: the command is dropped, the hero becomes the
  // target to walk to, and a path is already laid.
  Step();
  EXPECT_TRUE(ally->isMoveToPlayer);
  EXPECT_FALSE(ally->isFollowingCommand);
  EXPECT_EQ(ally->commandedTarget.Get(), nullptr);
  EXPECT_EQ(ally->currentTarget.Get(), &hero->gameObject());
  EXPECT_FALSE(ally->currentPath.empty());
  // It walks back until it is within reach of the hero again.
  StepSeconds(4.0f);
  EXPECT_LT(Vector2::Distance(ally->transform().position().xy(), {10, 10}), 4.0f);
}

TEST_F(AllyAiTest, ACommandedTargetThatDiesEndsTheCommandAtTheNextStep) {
  game::ArcherCalledMob* ally = Summon({11, 10});
  game::MobController* enemy = MakeEnemy({15, 10});
  enemy->detectionRange = 0;  // it stands
  StepSeconds(1.0f);
  ally->SetCommandedTarget(&enemy->gameObject());
  StepSeconds(0.6f);
  // Kept for comparing addresses only. The enemy's object may be gone by the time of the last
  // check, so it must not be dereferenced there.
  GameObject* target = &enemy->gameObject();
  EXPECT_EQ(ally->currentTarget.Get(), target);
  enemy->PreDeath();  // its death step removes it a moment later
  // Covers the next AI step, which has to notice the death and drop the command; the ally may pick
  // something else, but not the dead target.
  StepSeconds(0.6f);
  EXPECT_FALSE(ally->isFollowingCommand);
  EXPECT_EQ(ally->commandedTarget.Get(), nullptr);
  EXPECT_NE(ally->currentTarget.Get(), target);
}

TEST_F(AllyAiTest, ARetreatIntoAWallGoesToTheNearestOpenNeighbour) {
  // The grid reference is filled in during the set-up, so the test waits for it before using the
  // grid.
  game::ArcherCalledMob* ally = Summon({10.5f, 12.5f});
  StepSeconds(1.0f);
  ASSERT_TRUE(ally->grid);
  game::MobController* enemy = MakeEnemy({10.5f, 11.5f});
  // Straight away from the enemy (and from the hero below) lies a wall cell.
  for (int x = 8; x <= 13; ++x) Wall(x, 15);
  // The walls were added after the grid was built, so it must be refreshed or the retreat would
  // still take row 15 for open ground.
  ally->grid->UpdateGrid();
  ally->currentTarget = &enemy->gameObject();
  ally->retreatDistance = 3;
  // The enemy is one unit below, so the retreat points straight up: 12.5 + 3 = 15.5, which lies in
  // the wall row. The chosen target must therefore be another, walkable cell below y = 15.
  ally->StartRetreat();
  EXPECT_TRUE(ally->isRetreating);
  game::Node* node = ally->grid->GetNodeAtPosition(ally->retreatTarget);
  ASSERT_NE(node, nullptr);
  EXPECT_TRUE(node->IsWalkable());
  EXPECT_LT(ally->retreatTarget.y, 15);
  // Off the grid it goes straight away from the enemy (the hero close behind it).
  ally->transform().SetPosition({1, 28.5f, 0});
  enemy->transform().SetPosition({1, 27.5f, 0});
  hero->transform().SetPosition({1, 27, 0});
  // Again straight up, but 28.5 + 3 = 31.5 is beyond the 30-high field. With no cell to look up
  // there, the plain point is kept as the target.
  ally->StartRetreat();
  EXPECT_NEAR(ally->retreatTarget.x, 1, 0.01f);
  EXPECT_NEAR(ally->retreatTarget.y, 31.5f, 0.01f);
}

TEST_F(AllyAiTest, AnArcherShootsFromRangeAndNeverAtTheHero) {
  game::ArcherCalledMob* ally = Summon({10, 12});
  ally->projectileDamage = 7;
  StepSeconds(3.0f);  // nothing to shoot: it follows the hero
  EXPECT_EQ(ally->shotsReleased, 0);
  EXPECT_EQ(world->FindAll<game::ProjectileController>().size(), 0u);
  game::MobController* enemy = MakeEnemy({16, 12});  // 6 away: beyond the melee range, within 7
  enemy->detectionRange = 0;
  // Enough health to survive the first hits, so the target does not vanish while the shot is
  // examined.
  enemy->maxHP = enemy->hp = 1000;
  std::vector<engine::Vector3> aims;
  // Waits up to two seconds and stops at the first release. Aim points are gathered every frame,
  // so the first one is known even if its arrow is gone later; the hero at x = 10 and the enemy at
  // x = 16 are easy to tell apart.
  for (int i = 0; i < 120 && ally->shotsReleased == 0; ++i) {
    Step();
    for (auto* p : world->FindAll<game::ProjectileController>()) aims.push_back(p->target);
  }
  ASSERT_GT(ally->shotsReleased, 0);
  ASSERT_FALSE(aims.empty());
  EXPECT_GT(aims.front().x, 15);  // at the enemy, not at the hero
  auto* shot = world->FindAll<game::ProjectileController>().front();
  // The shot must carry its side, the damage set above and its shooter.
  EXPECT_EQ(shot->fromWho, "Called");
  EXPECT_FLOAT_EQ(shot->damage, 7);
  EXPECT_EQ(shot->owner.Get(), &ally->gameObject());
}

TEST_F(AllyAiTest, AShotWhoseTargetDiedReleasesNothing) {
  game::ArcherCalledMob* ally = Summon({10, 12});
  game::MobController* enemy = MakeEnemy({16, 12});
  ally->attackTarget = &enemy->gameObject();
  // Removed within the call, not at the end of a frame, so the animation event that follows
  // already finds an empty reference.
  world->DestroyImmediate(&enemy->gameObject());
  ally->OnAttackAnimationEvent();
  EXPECT_EQ(ally->shotsReleased, 0);
  EXPECT_EQ(ally->attackTarget.Get(), nullptr);
}

TEST_F(AllyAiTest, ADeadAllyLeavesTheRegistryAfterItsDyingClipEvenWithoutItsEndEvent) {
  game::ArcherCalledMob* ally = Summon({11, 10});
  StepSeconds(1.0f);
  game::SummonCommandManager* summons = game::SummonCommandManager::instance();
  EXPECT_EQ(summons->CountActiveSummonsOfType("archer"), 1);
  // 1000 damage against 100 health kills in one hit. The ally then goes through its dying phase
  // instead of disappearing at once.
  ally->TakeDamage(1000, nullptr, false);
  EXPECT_TRUE(ally->preDeath);
  EXPECT_EQ(summons->CountActiveSummonsOfType("archer"), 1);  // dying still counts
  // Long enough for the dying clip to run out; after that neither the registry nor the world may
  // still hold the ally.
  StepSeconds(3.0f);
  EXPECT_EQ(summons->CountActiveSummonsOfType("archer"), 0);
  EXPECT_EQ(world->FindAll<game::ArcherCalledMob>().size(), 0u);
}

// The status is read with no frame in between, so it shows an ally before its set-up has finished:
// no grid, no pathfinding, and still initializing. The name is fixed first because the text begins
// with it.
TEST_F(AllyAiTest, ThePathfindingStatusNamesItsParts) {
  game::ArcherCalledMob* ally = Summon({11, 10});
  ally->gameObject().name = "Archer_Lvl1";
  EXPECT_EQ(ally->GetPathfindingStatus(),
            "[Archer_Lvl1] Pathfinding Status:\n- grid: NULL\n- pathfinding: NULL\n- isInitializing: True\n"
            "- currentPath: 0 nodes\n- isMoveToPlayer: False\n- inBattle: False\n- currentTarget: NULL\n");
}

// ---------------------------------------------------------------- the pool

class PoolTest : public AllyAiTest {
 protected:
  game::AllyPoolManager* MakePool(std::vector<game::PoolInfo> settings) {
    GameObject* go = world->CreateObject("AllyPool");
    // The pool fills its queues as soon as it is switched on, so the settings have to be in place
    // before that.
    go->SetActive(false);
    auto* pool = go->AddComponent<game::AllyPoolManager>();
    pool->poolSettings = std::move(settings);
    go->SetActive(true);
    return pool;
  }
};

// The number in each setting is how many objects are made in advance: one archer waits in its
// queue, while the mage queue starts empty.
TEST_F(PoolTest, UnlistedTypesEmptyQueuesAndDoubleReturns) {
  engine::RectTransform::Create(*world, "Canvas")->gameObject().AddComponent<engine::Canvas>();
  game::AllyPoolManager* pool = MakePool({{"archer", "Prefabs/Allies/Archer", 1}, {"mage", "Prefabs/Allies/Mage", 0}});
  ASSERT_EQ(pool->pools["archer"].size(), 1u);
  EXPECT_FALSE(pool->pools["archer"].front()->activeSelf());
  EXPECT_EQ(pool->GetAlly("dragon"), nullptr);
  GameObject* stray = world->CreateObject("Stray");
  // A type without a queue has nowhere to keep the object, so it is destroyed; the step lets that
  // removal take effect.
  pool->ReturnAlly(stray, "dragon");
  Step();
  EXPECT_EQ(world->Find("Stray"), nullptr);

  GameObject* fresh = pool->GetAlly("mage");  // empty queue: made, not queued
  ASSERT_NE(fresh, nullptr);
  EXPECT_EQ(fresh->name, "Pooled_mage_" + std::to_string(fresh->GetInstanceID()));
  EXPECT_TRUE(fresh->activeSelf());
  EXPECT_TRUE(pool->pools["mage"].empty());
  pool->ReturnAlly(fresh, "mage");
  // The second return must change nothing. An object queued twice could later be handed to two
  // callers as if it were two allies.
  pool->ReturnAlly(fresh, "mage");
  EXPECT_EQ(pool->pools["mage"].size(), 1u);
  // A pooled ally's health bar is hidden with it.
  auto* ally = fresh->GetComponent<game::MageCalledMob>();
  ASSERT_NE(ally, nullptr);
  ASSERT_TRUE(ally->healthBar);
  EXPECT_FALSE(ally->healthBar->activeSelf());
}

// The dressing is delayed: after one frame no type is prepared, and half a second later both are.
// The tank has no object made in advance, so one is created for it and stays in the queue.
TEST_F(PoolTest, OneObjectOfEachTypeIsDressedOnceShortlyAfterTheStart) {
  game::AllyPoolManager* pool = MakePool({{"archer", "Prefabs/Allies/Archer", 1}, {"tank", "Prefabs/Allies/Tank", 0}});
  Step();
  EXPECT_TRUE(pool->PreparedTypes().empty());
  StepSeconds(0.5f);
  EXPECT_EQ(pool->PreparedTypes(), (std::set<std::string>{"archer", "tank"}));
  EXPECT_EQ(pool->pools["archer"].size(), 1u);
  EXPECT_EQ(pool->pools["tank"].size(), 1u);  // made for the dressing, then kept
}

TEST_F(PoolTest, ADeadPoolableAllyGoesBackToThePoolOrIsRemovedWithoutOne) {
  game::AllyPoolManager* pool = MakePool({{"archer", "Prefabs/Allies/Archer", 0}});
  game::ArcherCalledMob* ally = Summon({11, 10});
  // The type stored here is the queue that the ally returns to when it dies.
  ally->gameObject().AddComponent<game::PoolableAlly>()->allyType = "archer";
  // Called directly, so no dying clip has to play and the result can be checked in the same frame.
  ally->Death();
  EXPECT_FALSE(ally->gameObject().activeSelf());
  EXPECT_EQ(pool->pools["archer"].size(), 1u);
  EXPECT_EQ(game::SummonCommandManager::instance()->CountActiveSummonsOfType("archer"), 0);

  // With the pool removed at once, the second ally finds none to return to when it dies and has to
  // be destroyed instead, which shows after a step.
  world->DestroyImmediate(&pool->gameObject());
  game::ArcherCalledMob* other = Summon({12, 10});
  other->gameObject().AddComponent<game::PoolableAlly>()->allyType = "archer";
  other->Death();
  Step();
  EXPECT_EQ(world->FindAll<game::ArcherCalledMob>().size(), 0u);
}

}  // namespace
}  // namespace allytest
