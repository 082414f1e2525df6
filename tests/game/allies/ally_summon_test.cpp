// The summon: the class limit, then the charges, the ally made and configured from its class
// data and level, and every failure before or after the charge costing nothing.
#include "game/content/AllyTemplates.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {
namespace {

using game::BaseCalledMob;

// Registers the real ally templates and one bare template, then fills a database whose classes
// each lead down a different path: archer and tank summon normally, rogue borrows the tank's body,
// bard's body has no behaviour and ghost has no template. Field, hero and spawner are ready after
// SetUp, but the progression and summon managers are not: each test makes both itself before it
// calls SpawnCalled.
class SummonTest : public AllyTest {
 protected:
  void SetUp() override {
    AllyTest::SetUp();
    game::AllyTemplates::Register();
    engine::Templates::Register("Test/Bare", [](engine::World& w) { return w.CreateObject("Bare"); });
    archer = db.AddClass(Class("archer", "Prefabs/Allies/Archer"));
    tank = db.AddClass(Class("tank", "Prefabs/Allies/Tank"));
    tank->isTank = true;
    tank->blockChance = 30;
    rogue = db.AddClass(Class("rogue", "Prefabs/Allies/Tank"));  // the tank's body: the id decides the flags
    db.AddClass(Class("bard", "Test/Bare"));                     // a body with no behaviour, an id with none
    db.AddClass(Class("ghost", "Prefabs/Nowhere"));
    MakeField(20, 20);
    MakeHero({10, 10});
    MakeSpawner();
    spawner->allyDatabase = &db;
    spawner->allySpawnEffect = game::AllyTemplates::SpawnAllyPath;
    Step();
  }
  // The level is stored before the manager is made, so the manager starts out with it. Only the
  // archer's level is set; the other classes have nothing stored by this fixture.
  game::AllyProgressionManager* Progression(int archerLevel) {
    game::VoziDAZ::SetInt("AllyLevel_archer", archerLevel);
    return MakeProgression(&db);
  }

  // The spawner and the progression manager both work from this one database, so what SetUp
  // changes in a class shows up in the ally.
  game::AllyDatabase db;
  // These point at the classes held by db, so the tests can work out expected numbers from the
  // same data the spawner reads.
  game::AllyClassData* archer = nullptr;
  game::AllyClassData* tank = nullptr;
  game::AllyClassData* rogue = nullptr;
};

// Every row meets one obstacle to a summon, and afterwards the charges, the number of allies and
// the scene must be as they were just before the call.
TEST_F(SummonTest, EachRefusalLeavesTheChargeAndTheScene) {
  struct Row {
    const char* name;
    const char* id;
    int charges;
    bool hero;
    bool atLimit;
  };
  const Row rows[] = {
      {"at the limit", "archer", 1, true, true},  {"no charges", "archer", 0, true, false},
      {"no hero", "archer", 1, false, false},     {"unknown id", "dragon", 1, true, false},
      {"no behaviour for the id", "bard", 1, true, false}, {"no template", "ghost", 1, true, false},
  };
  Progression(1);
  for (const Row& r : rows) {
    // The loop makes a new summon manager for each row in the same world, so the state of the
    // previous one is cleared first.
    game::SummonCommandManager::Reset();
    // The charges column only tells zero from the rest. A zero row starts with one charge and
    // spends it below; the others start with two.
    game::SummonCommandManager* summons = MakeSummons(r.charges == 0 ? 1 : 2);
    if (r.charges == 0) {
      ASSERT_TRUE(summons->TryConsumeCharge(1));
    }
    // The first archer fills the class limit and uses one of the two charges. One is left, so the
    // second summon is refused for the limit and not for want of a charge.
    if (r.atLimit) {
      ASSERT_NE(spawner->SpawnCalled("archer"), nullptr);
    }
    // Both counts are taken after the row's own setup, so the charge and the archer used there are
    // not blamed on the refused call.
    const int chargesBefore = summons->GetCurrentCharges();
    const size_t alliesBefore = world->FindAll<BaseCalledMob>().size();
    spawner->player = r.hero ? &hero->gameObject() : nullptr;
    EXPECT_EQ(spawner->SpawnCalled(r.id), nullptr) << r.name;
    // A frame passes before the checks, so a half-made ally that is dropped at the end of the
    // frame is not counted.
    Step();
    EXPECT_EQ(summons->GetCurrentCharges(), chargesBefore) << r.name;
    EXPECT_EQ(world->FindAll<BaseCalledMob>().size(), alliesBefore) << r.name;
    EXPECT_EQ(world->Find("Bare"), nullptr) << r.name;
    // Allies and manager go at once rather than at the end of the frame; a leftover archer would
    // count in the next row.
    for (BaseCalledMob* ally : world->FindAll<BaseCalledMob>()) world->DestroyImmediate(&ally->gameObject());
    world->DestroyImmediate(&summons->gameObject());
  }
}

TEST_F(SummonTest, AnArcherIsMadeNearTheHeroFromItsClassAndLevel) {
  Progression(3);
  game::SummonCommandManager* summons = MakeSummons(1);
  int registered = 0;
  // The listener counts calls, so an ally registered twice would fail as surely as one never
  // registered.
  summons->OnSummonRegistered.Add([&](BaseCalledMob*) { ++registered; });
  BaseCalledMob* ally = spawner->SpawnCalled("archer");
  ASSERT_NE(ally, nullptr);
  auto* shooter = dynamic_cast<game::ArcherCalledMob*>(ally);
  ASSERT_NE(shooter, nullptr);
  EXPECT_EQ(ally->gameObject().name, "Archer_Lvl3");
  EXPECT_EQ(ally->allyTypeId, "archer");
  EXPECT_FLOAT_EQ(ally->maxHP, archer->CalculateMaxHP(3));
  EXPECT_FLOAT_EQ(shooter->projectileDamage, archer->CalculateDamage(3));
  EXPECT_FLOAT_EQ(shooter->projectileSpeed, 15);
  EXPECT_FLOAT_EQ(ally->attackCD, 1.5f);
  EXPECT_FLOAT_EQ(ally->detectionRadius, 8);
  EXPECT_EQ(ally->player.Get(), &hero->gameObject());
  // Only x and y are compared: the ally may stand anywhere within 1.5 of the hero at (10, 10).
  EXPECT_LE(Vector2::Distance(ally->transform().position().xy(), {10, 10}), 1.5f);
  EXPECT_EQ(summons->GetCurrentCharges(), 0);
  EXPECT_EQ(registered, 1);
  EXPECT_EQ(summons->CountActiveSummonsOfType("archer"), 1);
  EXPECT_NE(world->Find("SpawnAlly"), nullptr);
  // The summon buff's numbers are the ally's own fields, by name.
  EXPECT_EQ(ally->GetFloatField("attackCD"), 1.5f);
  // Only the field's presence is checked here, as its value is not part of this test.
  ASSERT_TRUE(ally->GetFloatField("moveSpeed"));
}

// No level is stored for tank or rogue, so the name says level 0 while the health is that of level
// 1. Three charges cover both summons.
TEST_F(SummonTest, ALockedClassIsNamedLevelZeroWithLevelOneNumbersAndTheIdDecidesTheMeleeFlags) {
  Progression(0);
  MakeSummons(3);
  auto* t = dynamic_cast<game::MeleeCalledMob*>(spawner->SpawnCalled("tank"));
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->gameObject().name, "Tank_Lvl0");
  EXPECT_FLOAT_EQ(t->maxHP, 100);
  EXPECT_TRUE(t->isTank);
  EXPECT_FALSE(t->isRogue);
  EXPECT_FLOAT_EQ(t->blockChance, 30);
  auto* r = dynamic_cast<game::MeleeCalledMob*>(spawner->SpawnCalled("rogue"));
  ASSERT_NE(r, nullptr);
  EXPECT_TRUE(r->isRogue);
  EXPECT_FALSE(r->isTank);
  EXPECT_FLOAT_EQ(r->blockChance, 15);  // the body's own: only tanks take the class's
}

// With the limit read as one, the first archer comes and the second is refused. Three charges rule
// out an empty stock as the cause.
TEST_F(SummonTest, AStoredLimitOfZeroStillAllowsOne) {
  game::VoziDAZ::SetInt("AllyMaxCount_archer", 0);
  Progression(1);
  MakeSummons(3);
  EXPECT_NE(spawner->SpawnCalled("archer"), nullptr);
  EXPECT_EQ(spawner->SpawnCalled("archer"), nullptr);
}

}  // namespace
}  // namespace allytest
