// Ally progression: loading once per run (also when made after the data arrived), unlocking and
// upgrading for gold with their reports in order, limits that talents never write, and the
// ability descriptions.
#include "engine/core/World.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {
namespace {

using game::AllyProgressionManager;
using game::ObjectiveType;
using game::VoziDAZ;

// Fixture with a database of two classes, a tank and an archer. Tests put levels and limits into
// the VoziDAZ store, make a manager that reads them, and then check its answers against what it
// writes back, announces, reports to quests and sends to analytics. Stored values have to be set
// before the manager is made, since it loads only once.
class ProgressionTest : public AllyTest {
 protected:
  void SetUp() override {
    AllyTest::SetUp();
    db.AddClass(Class("tank"));
    db.AddClass(Class("archer"));
  }
  game::AllyDatabase db;
};

// The archer has stored values and the tank has none, so the tank shows the defaults: level 0 and
// a limit of 1. An unknown id reads as level 0 too, without an error.
TEST_F(ProgressionTest, LoadsTheStoredLevelsAndLimitsWithTheirDefaults) {
  VoziDAZ::SetInt("AllyLevel_archer", 3);
  VoziDAZ::SetInt("AllyMaxCount_archer", 0);
  AllyProgressionManager* m = MakeProgression(&db);
  EXPECT_TRUE(m->IsLoaded());
  EXPECT_EQ(m->GetAllyLevel("archer"), 3);
  EXPECT_EQ(m->GetAllyLevel("tank"), 0);
  EXPECT_EQ(m->GetAllyLevel("dragon"), 0);
  EXPECT_EQ(m->GetMaxSummonCount("archer"), 1);  // a stored 0 reads as 1
  EXPECT_EQ(m->GetMaxSummonCount("tank"), 1);
  EXPECT_FLOAT_EQ(m->GetCalculatedMaxHP("tank"), 100);  // locked: the level-1 numbers
  // Level 3 is two steps above level 1, each adding 8 %: 10 * 1.08 * 1.08 = 11.664.
  EXPECT_FLOAT_EQ(m->GetCalculatedDamage("archer"), 10 * 1.08f * 1.08f);
  EXPECT_EQ(m->GetUnlockCost("dragon"), -1);
  // The two kinds of "no price" differ: -1 means the class is unknown, 0 that it is still locked.
  // For an unlocked class the price rises with its level, 195 here at level 3 against 125 at level
  // 1.
  EXPECT_EQ(m->GetUpgradeCost("dragon"), -1);
  EXPECT_EQ(m->GetUpgradeCost("tank"), 0);
  EXPECT_EQ(m->GetUpgradeCost("archer"), 195);
}

// With the store's event already past, the manager must notice by itself that the data is there,
// or it would wait for ever.
TEST_F(ProgressionTest, AManagerMadeAfterTheDataArrivedStillLoadsAndOutlivesSceneLoads) {
  // The store already raised its event (StartLocal in the fixture).
  ASSERT_TRUE(VoziDAZ::isInitialized);
  VoziDAZ::SetInt("AllyLevel_tank", 2);
  // The scene builds nothing, so a manager found after the load is the one that was carried over.
  engine::SceneManager::Register("Battle", [](engine::World&) {});
  AllyProgressionManager* m = MakeProgression(&db);
  EXPECT_EQ(m->GetAllyLevel("tank"), 2);
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
  Step();
  ASSERT_EQ(AllyProgressionManager::Instance(), m);
  EXPECT_EQ(m->GetAllyLevel("tank"), 2);
  // A second copy removes itself.
  MakeProgression(&db);
  // The copy is gone after a frame, and the instance must still be the first manager, not the
  // newcomer.
  Step();
  EXPECT_EQ(AllyProgressionManager::Instance(), m);
  EXPECT_EQ(world->FindAll<AllyProgressionManager>().size(), 1u);
}

// The opposite order: the store is put back to its state before loading, so the manager has to
// wait and load when StartLocal delivers the data.
TEST_F(ProgressionTest, AManagerMadeBeforeTheDataWaitsForIt) {
  VoziDAZ::Reset();
  VoziDAZ::isInitialized = false;
  AllyProgressionManager* m = MakeProgression(&db);
  EXPECT_FALSE(m->IsLoaded());
  StartLocal();
  EXPECT_TRUE(m->IsLoaded());
}

// The price is 100, so 99 gold must change nothing and 100 must be enough, leaving 0.
TEST_F(ProgressionTest, UnlockingWithExactGoldAndOneGoldShort) {
  MakeToast();
  auto* quests = world->CreateObject("Quests")->AddComponent<ReportLog>();
  AllyProgressionManager* m = MakeProgression(&db);
  std::vector<std::string> firstUnlocks;
  m->OnAllyUnlockedFirstTime.Add([&](const std::string& id) { firstUnlocks.push_back(id); });

  game::Vault::gold = 99;
  EXPECT_FALSE(m->TryUnlockAlly("tank"));
  EXPECT_EQ(toastText->text, "Not enough gold to unlock tank! Need 100");
  EXPECT_EQ(game::Vault::GetGold(), 99);
  EXPECT_EQ(m->GetAllyLevel("tank"), 0);
  // Read as a string with a marker for the default, which tells a key that was never written from
  // a stored 0.
  EXPECT_EQ(VoziDAZ::GetString("AllyLevel_tank", "absent"), "absent");
  EXPECT_TRUE(quests->reports.empty());
  EXPECT_EQ(EventNames(), std::vector<std::string>{"ally_unlock"});  // reported before the gold test

  game::Vault::gold = 100;
  EXPECT_TRUE(m->TryUnlockAlly("tank"));
  EXPECT_EQ(game::Vault::GetGold(), 0);
  EXPECT_EQ(m->GetAllyLevel("tank"), 1);
  EXPECT_EQ(VoziDAZ::GetInt("AllyLevel_tank", 0), 1);
  EXPECT_EQ(firstUnlocks, std::vector<std::string>{"tank"});
  using Report = std::pair<ObjectiveType, std::string>;
  std::vector<Report> expected{{ObjectiveType::PurchaseAlly, "tank"}, {ObjectiveType::UpgradeAllyLevel, "daily_ally_lvlup"}};
  // Spending the gold reports the daily spending first.
  std::vector<Report> own;
  // The building reports come from spending the gold, so they are dropped before the order of the
  // unlock's own two reports is compared.
  for (const auto& r : quests->reports)
    if (r.first != ObjectiveType::InteractWithBuilding) own.push_back(r);
  EXPECT_EQ(own, expected);
  ASSERT_EQ(analytics->events.size(), 2u);
  EXPECT_EQ(analytics->events[1].json, R"({"ally_id":"tank"})");
  // An unlocked class is not unlocked again.
  EXPECT_FALSE(m->TryUnlockAlly("tank"));
  // Still two events, one for each earlier try: an unlocked class is turned away before anything
  // is sent, whereas a lack of gold is found only afterwards.
  EXPECT_EQ(analytics->events.size(), 2u);
}

// One upgrade sends quests three ids in a fixed order: the class, the level reached and the daily
// task. The price at level 1 is 125, so 124 fails and 130 leaves 5.
TEST_F(ProgressionTest, UpgradingPaysTheCostAndReportsThreeTimes) {
  MakeToast();
  auto* quests = world->CreateObject("Quests")->AddComponent<ReportLog>();
  VoziDAZ::SetInt("AllyLevel_archer", 1);
  AllyProgressionManager* m = MakeProgression(&db);
  std::vector<std::pair<std::string, int>> changes;
  m->OnAllyLevelChanged.Add([&](const std::string& id, int level) { changes.emplace_back(id, level); });
  EXPECT_FALSE(m->TryUpgradeAlly("tank"));  // locked
  // A locked class is refused before the analytics event.
  EXPECT_TRUE(analytics->events.empty());

  game::Vault::gold = 124;
  EXPECT_FALSE(m->TryUpgradeAlly("archer"));
  EXPECT_EQ(toastText->text, "Not enough gold to upgrade archer! Need 125");
  game::Vault::gold = 130;
  EXPECT_TRUE(m->TryUpgradeAlly("archer"));
  EXPECT_EQ(game::Vault::GetGold(), 5);
  EXPECT_EQ(m->GetAllyLevel("archer"), 2);
  EXPECT_EQ(toastText->text, "archer upgraded to level 2!");
  // The failed try announced nothing; the change arrives once, with the new level.
  EXPECT_EQ(changes, (std::vector<std::pair<std::string, int>>{{"archer", 2}}));
  std::vector<std::string> ids;
  for (const auto& r : quests->reports)
    if (r.first == ObjectiveType::UpgradeAllyLevel) ids.push_back(r.second);
  EXPECT_EQ(ids, (std::vector<std::string>{"archer", "upgradew_ally_level2", "daily_ally_lvlup"}));
  ASSERT_EQ(analytics->events.size(), 2u);
  // This event belongs to the try that lacked gold. It names the level aimed for, 2, not the
  // current 1.
  EXPECT_EQ(analytics->events[0].json, R"({"ally_id":"archer","ally_level":2})");
}

// Limits are announced as they read, not as they are stored. Setting 3 twice announces it once,
// and -2 is announced as 1. Setting a level to its present value still counts as success, while an
// unknown class gives false.
TEST_F(ProgressionTest, SetLevelAndLimitAnnounceChangesAndSave) {
  AllyProgressionManager* m = MakeProgression(&db);
  std::vector<int> limits;
  m->OnAllyMaxCountChanged.Add([&](const std::string&, int n) { limits.push_back(n); });
  EXPECT_FALSE(m->SetAllyLevel("dragon", 1, false));
  EXPECT_TRUE(m->SetAllyLevel("tank", 0, false));  // unchanged
  m->SetMaxSummonCount("tank", 3);
  m->SetMaxSummonCount("tank", 3);
  m->SetMaxSummonCount("tank", -2);
  EXPECT_EQ(limits, (std::vector<int>{3, 1}));
  EXPECT_EQ(VoziDAZ::GetInt("AllyMaxCount_tank", 99), -2);  // stored as given, read as at least 1
  EXPECT_EQ(m->GetMaxSummonCount("tank"), 1);
  m->ResetTalentModifications();  // back to the limit as loaded
  // The limit read 1 before the reset as well; what changes is the stored number, from -2 back to
  // the loaded 1.
  EXPECT_EQ(VoziDAZ::GetInt("AllyMaxCount_tank", 99), 1);
}

// Two ranks of +1 on a base of 1 give a limit of 3. The talents are applied again after each scene
// load while the manager lives on, so each pass must start from the base; adding to the current
// limit would give 5 after the first load.
TEST_F(ProgressionTest, AllyTalentsHeldAcrossSceneLoadsKeepTheSameLimitAndTheStoredBase) {
  engine::SceneManager::Register("Battle", [this](engine::World&) { MakeHero({5, 5}); });
  GameObject* go = world->CreateObject("TalentManager");
  world->DontDestroyOnLoad(go);
  // Kept inactive while the talent list is filled in, so that the manager starts up with the
  // test's list and not with loaded resources.
  go->SetActive(false);
  auto* talents = go->AddComponent<game::TalentManager>();
  talents->talentsResourcesPath.clear();
  game::TalentData ranks;
  ranks.talentID = "archer_ranks";
  ranks.talentName = "Archer Ranks";
  for (int level = 1; level <= 2; ++level) {
    game::TalentLevelData l;
    l.level = level;
    l.cost = 1;
    game::TalentEffect e;
    e.effectType = game::TalentEffectType::ModifyAllyMaxCount;
    e.targetAllyTypeID = "archer";
    e.modificationValue = 1;
    e.operationType = game::TalentModificationOperation::Add;
    l.effects = {e};
    ranks.levelsData.push_back(l);
  }
  talents->manualTalentList = {ranks};
  go->SetActive(true);
  // Stored before the vault loads its data below; the two ranks cost one point each.
  VoziDAZ::SetInt("talentPoints", 5);
  GameObject* vault = world->CreateObject("Vault");
  world->DontDestroyOnLoad(vault);
  vault->AddComponent<game::Vault>()->LoadVaultData();
  AllyProgressionManager* m = MakeProgression(&db);
  world->DontDestroyOnLoad(&m->gameObject());
  std::vector<int> announced;
  m->OnAllyMaxCountChanged.Add([&](const std::string& id, int n) {
    if (id == "archer") announced.push_back(n);
  });
  ASSERT_TRUE(talents->TryUnlockOrUpgradeTalent("archer_ranks"));
  ASSERT_TRUE(talents->TryUnlockOrUpgradeTalent("archer_ranks"));
  EXPECT_EQ(m->GetMaxSummonCount("archer"), 3);
  EXPECT_EQ(announced.back(), 3);
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
    Step();
    talents->ApplyAllUnlockedTalentEffects();  // as the hero's set-up does
    EXPECT_EQ(m->GetMaxSummonCount("archer"), 3) << "load " << i;
  }
  // The store must keep the base and never the 3, or the next run would add the ranks on top of
  // it. The default is 1, so a key that was never written passes too.
  EXPECT_EQ(VoziDAZ::GetInt("AllyMaxCount_archer", 1), 1);
  EXPECT_EQ(m->GetBaseMaxSummonCount("archer"), 1);
  EXPECT_EQ(m->GetMaxSummonCount("tank"), 1);
}

// The text is worked out from the base stats and the upgrade rows on each call. Repeated
// placeholders are all replaced, and a placeholder without a stat stays as written.
TEST_F(ProgressionTest, DescriptionsApplyTheUpgradesUpToTheLevel) {
  auto* ability = db.AddAbility(std::make_unique<game::AllyAbilitySO>());
  ability->descriptionTemplate = "Deals {dmg}, {pct}% more, {n} times, on: {on}; {dmg} again, {unknown} stays.";
  ability->baseFloatStats.Add("dmg", 12.5f);
  ability->baseFloatStats.Add("pct", 0.25f);
  ability->floatKeysToFormatAsPercent = {"pct"};
  ability->baseIntStats.Add("n", 3);
  ability->baseBoolStats.Add("on", true);
  auto* other = db.AddAbility(std::make_unique<game::AllyAbilitySO>());
  // The lookup returns a const pointer; the cast lets the test add upgrade rows to the stored
  // class.
  game::AllyClassData* tank = db.allAllies[0] == nullptr ? nullptr : const_cast<game::AllyClassData*>(db.GetAllyDataById("tank"));
  ASSERT_NE(tank, nullptr);
  auto row = [](const game::AllyAbilitySO* a, int level, const char* name, game::UpgradeActionType t, float f, int i) {
    game::AbilityUpgrade u;
    u.abilityToUpgrade = a, u.requiredLevel = level, u.parameterName = name, u.actionType = t, u.floatValue = f,
    u.intValue = i;
    return u;
  };
  using T = game::UpgradeActionType;
  // At level 3 only the first row changes a number: n goes from 3 to 4. The row with level 0 is
  // ignored, or n would be 54, and the row of the other ability does not count either. Add leaves
  // the bool as it is. Multiply does work here: at level 5, 12.5 * 2 = 25.
  tank->abilityUpgrades = {row(ability, 3, "n", T::Add, 0, 1), row(ability, 0, "n", T::Add, 0, 50),
                           row(ability, 5, "dmg", T::Multiply, 2, 0), row(other, 1, "n", T::Add, 0, 7),
                           row(ability, 2, "on", T::Add, 0, 0)};
  AllyProgressionManager* m = MakeProgression(&db);
  EXPECT_EQ(m->GetFormattedAbilityDescription(ability, "tank", 3),
            "Deals 12.5, 25% more, 4 times, on: True; 12.5 again, {unknown} stays.");
  EXPECT_EQ(m->GetFormattedAbilityDescription(ability, "tank", 5),
            "Deals 25, 25% more, 4 times, on: True; 25 again, {unknown} stays.");
  EXPECT_EQ(m->GetFormattedAbilityDescription(nullptr, "tank", 3), "No ability data.");
  // For an unknown class the template comes back with its placeholders unfilled.
  EXPECT_EQ(m->GetFormattedAbilityDescription(ability, "dragon", 3), ability->descriptionTemplate);
  // Two decimals at most, one for percentages.
  ability->baseFloatStats["dmg"] = 1.2345f;
  // As a percentage this is 12.345, shown as 12.3. The new values appear without a new manager,
  // and at level 1 no row applies, so n is 3 again.
  ability->baseFloatStats["pct"] = 0.12345f;
  EXPECT_EQ(m->GetFormattedAbilityDescription(ability, "tank", 1),
            "Deals 1.23, 12.3% more, 3 times, on: True; 1.23 again, {unknown} stays.");
}

}  // namespace
}  // namespace allytest
