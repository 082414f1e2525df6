// Ally class data: level scaling and upgrade costs, the database's first-wins index, the unlock
// rows, the authored classes, and bad data read from disk.
#include <climits>
#include <filesystem>
#include <fstream>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "tests/game/allies/AllyFixture.hpp"
#include "tests/support/TestPaths.hpp"

namespace allytest {
namespace {

using game::AllyAbilitySO;
using game::AllyClassData;
using game::AllyDatabase;

// The expected figures follow base x (1 + percent / 100)^(level - 1): at level 3 the health is 100
// x 1.1^2 = 121 and the damage 10 x 1.08^2 = 11.664. Level 1 has exponent 0, and zero or negative
// levels must give the plain base too, not a value shrunk by a negative exponent.
TEST(AllyClassDataTest, LevelScalingUsesTheBaseBelowLevelTwoAndThePowerAbove) {
  AllyClassData c;  // 100 health +10 %, 10 damage +8 %
  struct Row {
    int level;
    float hp;
    float damage;
  };
  for (Row r : {Row{-3, 100, 10}, Row{0, 100, 10}, Row{1, 100, 10}, Row{2, 110, 10.8f}, Row{3, 121, 11.664f}}) {
    EXPECT_FLOAT_EQ(c.CalculateMaxHP(r.level), r.hp) << r.level;
    EXPECT_FLOAT_EQ(c.CalculateDamage(r.level), r.damage) << r.level;
  }
}

// Unlike health and damage, the cost uses the level itself as the exponent: level 2 costs 100 x
// 1.25^2 = 156.25, rounded to 156, and level 4 costs 244.14, rounded to 244. Level 0 and below
// cost nothing, though the bare formula would give 100 at level 0.
TEST(AllyClassDataTest, UpgradeCostsRoundHalfToEvenAndStayInRange) {
  AllyClassData c;  // unlock 100, +25 % a level
  struct Row {
    int level;
    int cost;
  };
  for (Row r : {Row{-1, 0}, Row{0, 0}, Row{1, 125}, Row{2, 156}, Row{3, 195}, Row{4, 244}})
    EXPECT_EQ(c.CalculateUpgradeCost(r.level), r.cost) << r.level;
  // 100 x 1.25^L passes the int range near level 88; far beyond, the cost stays the largest int.
  EXPECT_EQ(c.CalculateUpgradeCost(200), INT_MAX);
  // At this exponent the power overflows even a double to infinity. The limit has to be applied
  // before the conversion to int, since converting an out-of-range floating value is undefined in
  // C++.
  EXPECT_EQ(c.CalculateUpgradeCost(INT_MAX), INT_MAX);
  AllyClassData free;
  free.baseUnlockCost = 0;
  EXPECT_EQ(free.CalculateUpgradeCost(3), 0);
  AllyClassData shrinking;
  // Growth of -100 % makes the factor 0, so the cost is 100 x 0^2 = 0.
  shrinking.upgradeCostGrowthPercent = -100;
  EXPECT_EQ(shrinking.CalculateUpgradeCost(2), 0);
  // A half rounds to the even neighbour: 100 x 1.005^1 = 100.5 -> 100, 1.015 -> 101.5 -> 102.
  AllyClassData half;
  half.upgradeCostGrowthPercent = 0.5f;
  EXPECT_EQ(half.CalculateUpgradeCost(1), 100);
  half.upgradeCostGrowthPercent = 1.5f;
  EXPECT_EQ(half.CalculateUpgradeCost(1), 102);
}

// Covers lookups where several entries match. A single-result lookup takes the earliest entry in
// authored order, while the list-returning ones keep every match, so reordering the rows of a
// class can change what it unlocks.
TEST(AllyClassDataTest, TheFirstClassOfAnIdAndTheFirstUnlockOfALevelWin) {
  AllyDatabase db;
  AllyClassData* first = db.AddClass(Class("tank"));
  AllyClassData* second = db.AddClass(Class("tank"));
  // A class with an empty id is still stored, but the lookup by an empty id must answer null
  // instead of finding it.
  db.AddClass(Class(""));
  EXPECT_EQ(db.GetAllyDataById("tank"), first);
  EXPECT_NE(db.GetAllyDataById("tank"), second);
  EXPECT_EQ(db.GetAllyDataById(""), nullptr);
  EXPECT_EQ(db.GetAllyDataById("dragon"), nullptr);
  // The duplicate and the class without an id stay in the full list, hence 3. Code that walks this
  // list can therefore meet classes that GetAllyDataById does not return.
  EXPECT_EQ(db.GetAllAllyData().size(), 3u);

  // The database takes ownership through the unique_ptr. The returned raw pointers are borrowed,
  // and the unlock and upgrade rows below refer to abilities by these same pointers.
  auto* a = db.AddAbility(std::make_unique<AllyAbilitySO>());
  auto* b = db.AddAbility(std::make_unique<AllyAbilitySO>());
  // Level 2 has two rows and a is listed first, so b is hidden there and only comes up through its
  // own row at level 3.
  first->abilityUnlocks = {{2, a}, {2, b}, {3, b}};
  EXPECT_EQ(first->GetAbilityForLevel(2), a);
  EXPECT_EQ(first->GetAbilityForLevel(3), b);
  EXPECT_EQ(first->GetAbilityForLevel(1), nullptr);
  game::AbilityUpgrade u1, u2, u3;
  u1.requiredLevel = 4, u1.abilityToUpgrade = a;
  u2.requiredLevel = 5, u2.abilityToUpgrade = b;
  u3.requiredLevel = 4, u3.abilityToUpgrade = b;
  // Level 4 matches u1 and u3, returned in row order with u2 skipped. Ability b matches u2 and u3,
  // whatever their levels.
  first->abilityUpgrades = {u1, u2, u3};
  auto four = first->GetUpgradesForLevel(4);
  ASSERT_EQ(four.size(), 2u);
  EXPECT_EQ(four[0].abilityToUpgrade, a);
  EXPECT_EQ(four[1].abilityToUpgrade, b);
  EXPECT_EQ(first->GetAllUpgradesForAbility(b).size(), 2u);
  EXPECT_TRUE(first->GetAllUpgradesForAbility(nullptr).empty());
}

// Checks the shipped data, not hand-made classes, against the name constants in AllyAbilitySO.
// Renaming an ability in the data or in the constants alone fails here, as does moving one to
// another unlock level.
TEST(AllyClassDataTest, TheAuthoredClassesCarryEveryAbilityByItsName) {
  const AllyDatabase* db = AllyDatabase::Default();
  ASSERT_NE(db, nullptr);
  struct Row {
    const char* id;
    const char* first;
    const char* second;
    const char* ultimate;
  };
  const Row rows[] = {
      {"tank", AllyAbilitySO::IronSkin, AllyAbilitySO::Counterattack, AllyAbilitySO::TitanChains},
      {"healer", AllyAbilitySO::ManaShield, AllyAbilitySO::HealingAura, AllyAbilitySO::DivineProtection},
      {"archer", AllyAbilitySO::RainOfArrows, AllyAbilitySO::MultiShot, AllyAbilitySO::HailOfPoisonousArrows},
      {"rogue", AllyAbilitySO::IncreasedPain, AllyAbilitySO::Execution, AllyAbilitySO::BladeFlurry},
      {"mage", AllyAbilitySO::FreezeAura, AllyAbilitySO::FireWall, AllyAbilitySO::IceStorm},
  };
  // Five classes in total, together with the five distinct ids found below, rule out an extra or
  // duplicate class that a lookup by id would hide.
  ASSERT_EQ(db->GetAllAllyData().size(), 5u);
  for (const Row& r : rows) {
    const AllyClassData* c = db->GetAllyDataById(r.id);
    ASSERT_NE(c, nullptr) << r.id;
    EXPECT_FLOAT_EQ(c->movementSpeed, 4) << r.id;
    EXPECT_GE(c->summonCost, 1) << r.id;
    EXPECT_FALSE(c->displayName.empty()) << r.id;
    // Calling rfind with position 0 can only match at the very start, so this is a prefix test.
    EXPECT_EQ(c->prefab.rfind("Prefabs/Allies/", 0), 0u) << r.id;
    // The pointers are asserted first because the following lines read through them, and a null
    // would crash the run instead of failing the test.
    ASSERT_NE(c->GetAbilityForLevel(2), nullptr) << r.id;
    ASSERT_NE(c->GetAbilityForLevel(3), nullptr) << r.id;
    ASSERT_NE(c->ultimateAbilityData, nullptr) << r.id;
    EXPECT_EQ(c->GetAbilityForLevel(2)->displayName, r.first) << r.id;
    EXPECT_EQ(c->GetAbilityForLevel(3)->displayName, r.second) << r.id;
    EXPECT_EQ(c->ultimateAbilityData->displayName, r.ultimate) << r.id;
    EXPECT_EQ(c->isTank, std::string(r.id) == "tank") << r.id;
    // Pictures name generated files by their resource path.
    for (const std::string& picture : {c->icon, c->portrait, c->GetAbilityForLevel(2)->icon,
                                       c->GetAbilityForLevel(3)->icon, c->ultimateAbilityData->icon})
      EXPECT_FALSE(engine::AssetPaths::Resolve(picture + ".png").empty()) << r.id << ": " << picture;
    for (const game::AbilityUpgrade& u : c->abilityUpgrades) {
      ASSERT_NE(u.abilityToUpgrade, nullptr) << r.id;
      EXPECT_GE(u.requiredLevel, 2) << r.id;
      EXPECT_FALSE(u.upgradeDescription.empty()) << r.id;
      // The healer's LevelAbilities test shows a Multiply row leaving its value unchanged, so an
      // authored one would promise an upgrade that does nothing.
      EXPECT_NE(u.actionType, game::UpgradeActionType::Multiply) << r.id;
      // Adding a positive amount to a cooldown would lengthen the wait, making the upgrade a
      // penalty.
      EXPECT_FALSE(u.abilityToUpgrade->displayName == AllyAbilitySO::IceStorm && u.parameterName == "iceStormCooldown" &&
                   u.actionType == game::UpgradeActionType::Add)
          << r.id;
    }
  }
  EXPECT_TRUE(db->GetAllyDataById("tank")->blockChance > 0);
}

// Builds a small data tree on disk, points the asset root at it and collects error messages while
// loading. Bad entries must cost only themselves: the load carries on, and each one is named in
// the log.
TEST(AllyClassDataTest, BadClassDataIsLoggedAndMadeSafe) {
  const std::filesystem::path dir = testsupport::MakeTempDir("ally-data");
  std::filesystem::create_directories(dir / "Allies/Classes");
  std::filesystem::create_directories(dir / "Allies/Abilities");
  // The temporary stream closes at the end of the statement, so the text is on disk before Load
  // reads it. The folders are made beforehand because ofstream does not create them.
  auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; };
  // Only the first two entries can load. Missing has no file, 7 is not a name, and the last one
  // points out of the classes folder.
  write("Allies/AllyDatabase.json", R"({"allAllies": ["Cheap", "Free", "Missing", 7, "../Escape"]})");
  write("Allies/Classes/Cheap.json", R"({"allyId": "cheap", "summonCost": -3, "abilityUnlocks": [{"level": 2, "ability": "Nowhere"}]})");
  write("Allies/Classes/Free.json", R"({"allyId": "free", "summonCost": 0})");
  engine::DataAssets::SetRoot(dir.string());
  std::vector<std::string> errors;
  engine::Log::SetSink([&](const engine::LogEntry& e) {
    if (e.level == engine::LogLevel::Error) errors.push_back(e.message);
  });
  auto db = AllyDatabase::Load("Allies/AllyDatabase");
  ASSERT_EQ(db->GetAllAllyData().size(), 2u);
  EXPECT_EQ(db->GetAllyDataById("cheap")->summonCost, 1);  // a negative cost would hand out charges
  EXPECT_EQ(db->GetAllyDataById("free")->summonCost, 0);   // kept: free summons are the author's choice
  EXPECT_EQ(db->GetAllyDataById("cheap")->GetAbilityForLevel(2), nullptr);
  // Searches for a fragment, so the wording of a message may change as long as it still names the
  // field or entry at fault.
  auto mentions = [&](const std::string& what) {
    for (const auto& e : errors)
      if (e.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(mentions("summonCost"));
  EXPECT_TRUE(mentions("Nowhere"));
  EXPECT_TRUE(mentions("Missing"));
  // The index counts from zero: entry 3 is the number and entry 4 the path that climbs out.
  EXPECT_TRUE(mentions("allAllies[3]"));
  EXPECT_TRUE(mentions("allAllies[4]"));
  // The sink holds references to locals of this test, and the asset root is shared as well, so
  // both are put back before the next test runs.
  engine::Log::Reset();
  engine::DataAssets::Reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace allytest
