// The talent system: buying, granting and resetting levels, what they do to the hero, its
// abilities and the ally and summon numbers (the same after scene loads and restarts), the save
// keys, the analytics events, bad talent data, the authored tree, and the skills model.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/RecordingAnalytics.hpp"
#include "game/characters/Abilities/IModifiableAbility.hpp"
#include "game/characters/PlayerSkills/PlayerSkillsManager.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/content/HeroAbilityList.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Vault.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace herotest {
namespace {

using game::TalentData;
using game::TalentEffect;
using game::TalentEffectType;
using game::TalentLevelData;
using game::TalentManager;
using game::TalentModificationOperation;
using Op = TalentModificationOperation;

// Builds one effect. The defaults, index -1 and an empty ally id, mean that no ability and no ally
// is targeted, so a test spells out only the fields its effect type uses.
TalentEffect Effect(TalentEffectType type, const std::string& name, float value, Op op = Op::Add, int index = -1,
                    const std::string& ally = {}) {
  TalentEffect e;
  e.effectType = type;
  e.statOrPropertyName = name;
  e.modificationValue = value;
  e.operationType = op;
  e.targetPlayerAbilityIndex = index;
  e.targetAllyTypeID = ally;
  return e;
}
TalentEffect HeroStat(const std::string& name, float value, Op op = Op::Add) {
  return Effect(TalentEffectType::ModifyPlayerBaseStat, name, value, op);
}
// The ability index is the whole content of such an effect; the name stays empty and the value 0.
TalentEffect Unlock(int index) { return Effect(TalentEffectType::UnlockPlayerAbility, "", 0, Op::Add, index); }

// A talent whose every level costs `costs[i]` and makes the same changes.
TalentData Talent(const std::string& id, std::vector<int> costs, std::vector<TalentEffect> effects = {},
                  const std::string& name = {}) {
  TalentData t;
  t.talentID = id;
  // An omitted name is made from the id, so "base" becomes "base name". Tests that compare names
  // in texts or events pass one explicitly.
  t.talentName = name.empty() ? id + " name" : name;
  // Levels are numbered from 1 while the list starts at 0, so costs {1, 2, 3} give levels 1 to 3.
  // An empty list gives a talent that cannot be bought.
  for (size_t i = 0; i < costs.size(); ++i) {
    TalentLevelData level;
    level.level = static_cast<int>(i) + 1;
    level.cost = costs[i];
    // The same effects go on each level and held levels add up: with +10 per level, holding two
    // gives +20.
    level.effects = effects;
    t.levelsData.push_back(level);
  }
  return t;
}

// Data names generated icons by their resource name ("Icons/Talents/Health"); the pictures sit
// under the generator's "icons/" folder.
bool IconExists(const std::string& name) { return !engine::AssetPaths::Resolve("icons/" + name + ".png").empty(); }

// Stands in for the talent window, which registers its external-condition test.
class WindowStub : public engine::Component {};

// Pairs a skill index with the talent that unlocks it. The cooldown is a plain positive filler
// that no test here measures.
game::AbilityData Ability(int index, const std::string& talent) {
  game::AbilityData a;
  a.abilityIndex = index;
  a.abilityName = "Ability " + std::to_string(index);
  a.requiredTalentID = talent;
  a.cooldownTime = 5;
  return a;
}

// Shared ground for the talent tests: a recording analytics sink, a started local store and no
// skills granted for free. The manager and the vault are made by each test, because the order of
// stored values, manager and vault load is often what is being tested.
class TalentsTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    InstallAnalytics();
    // This is a static flag, so it outlives a single hero. Tests expect a skill to stay locked
    // until its talent is held, which needs the flag off; the restart tests clear it again after
    // Relaunch.
    game::CharacterControls::grantAllAbilities = false;
    StartLocal();
  }
  void InstallAnalytics() {
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    // The raw pointer has to be taken before the move, since ownership then passes to Analytics.
    // It is good until another instance is installed, which is why the restart tests call this
    // function again.
    analytics = recording.get();
    engine::Analytics::SetInstance(std::move(recording));
  }

  // The run's manager with these talents only (no data folder), kept across scene loads.
  TalentManager* MakeManager(std::vector<TalentData> talents, std::vector<std::string> initial = {}) {
    GameObject* go = world->CreateObject("TalentManager");
    world->DontDestroyOnLoad(go);
    // An inactive object holds back the component's start-up. The talents, the path and the
    // initial ids are therefore in place when SetActive(true) lets the manager read them.
    go->SetActive(false);
    auto* m = go->AddComponent<TalentManager>();
    // With the path empty the authored folder is not read, so the catalogue holds just the talents
    // that the test passed.
    m->talentsResourcesPath.clear();
    m->manualTalentList = std::move(talents);
    m->initialTalentIDs = std::move(initial);
    go->SetActive(true);
    return m;
  }
  // The vault's first report, as the start-up loader makes it.
  void LoadVault() {
    // Values that a test wants the vault to start with must be in the store before this call. The
    // manager should exist by then too, as this report is what makes it load its progress.
    GameObject* go = world->CreateObject("Vault");
    world->DontDestroyOnLoad(go);
    go->AddComponent<game::Vault>()->LoadVaultData();
  }
  void GivePoints(int points) { game::Vault::PlusTalentPoints(points); }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> out;
    for (const auto& e : analytics->events) out.push_back(e.name);
    return out;
  }

  // Not owned; Analytics holds the object.
  engine::RecordingAnalytics* analytics = nullptr;
};

// ---------------------------------------------------------------- buying

TEST_F(TalentsTest, BuyingPaysPointsAppliesTheLevelAndReportsIt) {
  MakeHero();
  TalentManager* m = MakeManager({Talent("vitality", {1, 2, 3}, {HeroStat("baseMaxHP", 10)}, "Vitality")});
  // Covers the first two levels exactly, 1 + 2, and leaves nothing for the third, which costs 3.
  game::VoziDAZ::SetInt("talentPoints", 3);
  LoadVault();
  ASSERT_TRUE(m->IsFullyInitializedAndProgressLoaded());
  std::vector<int> pointsSeen;
  std::vector<std::pair<std::string, int>> upgrades;
  // Both listeners are added after the vault has loaded, so the lists hold what the purchases
  // caused and not the start-up reports.
  m->OnTalentPointsChanged.Add([&](int p) { pointsSeen.push_back(p); });
  m->OnTalentUpgraded.Add([&](const std::string& id, int level) { upgrades.emplace_back(id, level); });

  ASSERT_TRUE(m->TryUnlockOrUpgradeTalent("vitality"));
  EXPECT_EQ(m->GetTalentCurrentLevel("vitality"), 1);
  EXPECT_EQ(m->GetPlayerTalentPoints(), 2);
  EXPECT_EQ(game::Vault::GetTalentPoints(), 2);
  // The hero starts from 150 and the first level adds 10.
  EXPECT_FLOAT_EQ(hero->baseMaxHP, 160);
  ASSERT_TRUE(m->TryUnlockOrUpgradeTalent("vitality"));  // exactly the cost: 0 left
  EXPECT_EQ(m->GetPlayerTalentPoints(), 0);
  EXPECT_FLOAT_EQ(hero->baseMaxHP, 170);

  std::string reason;
  EXPECT_FALSE(m->CanUnlockOrUpgradeTalent("vitality", reason));
  EXPECT_EQ(reason, "Not enough talent points.");
  // A refused purchase must leave no trace: the level, the health, the upgrade list and the event
  // count below stay as two purchases left them.
  EXPECT_FALSE(m->TryUnlockOrUpgradeTalent("vitality"));
  EXPECT_EQ(m->GetTalentCurrentLevel("vitality"), 2);
  EXPECT_FLOAT_EQ(hero->baseMaxHP, 170);

  EXPECT_EQ(game::VoziDAZ::GetInt("TalentLevel_vitality", -1), 2);
  // The fallback of -1 would show a missing key, so 0 proves that the reset count was written
  // together with the levels.
  EXPECT_EQ(game::VoziDAZ::GetInt("TalentResetCount", -1), 0);
  EXPECT_EQ(upgrades, (std::vector<std::pair<std::string, int>>{{"vitality", 1}, {"vitality", 2}}));
  EXPECT_EQ(pointsSeen.back(), 0);
  // The first level is reported as an unlock and the second as an upgrade, though both come from
  // the same call.
  ASSERT_EQ(analytics->events.size(), 2u);
  EXPECT_EQ(analytics->events[0].name, "talent_unlocked");
  EXPECT_EQ(analytics->events[0].json,
            R"({"talent_id":"vitality","talent_name":"Vitality","new_level":1,"source":"purchase"})");
  EXPECT_EQ(analytics->events[1].name, "talent_upgraded");
  EXPECT_EQ(analytics->events[1].json,
            R"({"talent_id":"vitality","talent_name":"Vitality","new_level":2,"source":"purchase"})");
}

TEST_F(TalentsTest, ApplyingAgainLeavesAWoundedHerosHealthAlone) {
  MakeInventory();  // the hero's health follows its maximum only with an inventory
  MakeHero();
  TalentManager* m = MakeManager({Talent("vitality", {1, 1}, {HeroStat("baseMaxHP", 50)})});
  game::VoziDAZ::SetInt("talentPoints", 2);
  LoadVault();
  Step();
  ASSERT_TRUE(m->TryUnlockOrUpgradeTalent("vitality"));
  ASSERT_FLOAT_EQ(hero->maxHP, 200);
  // Half of 200, so that a wrong rescaling shows. At full health, a hero refilled by mistake would
  // look right.
  hero->hp = 100;
  // Three runs, so that an error in a single one would add up. The maximum must stay at 150 + 50,
  // and the current health must not be scaled or refilled.
  for (int i = 0; i < 3; ++i) m->ApplyAllUnlockedTalentEffects();
  EXPECT_FLOAT_EQ(hero->maxHP, 200);
  EXPECT_FLOAT_EQ(hero->hp, 100);
  ASSERT_TRUE(m->TryUnlockOrUpgradeTalent("vitality"));  // a higher maximum scales the health
  EXPECT_FLOAT_EQ(hero->maxHP, 250);
  // The share of health is kept: 100 of 200 is one half, and half of 250 is 125.
  EXPECT_FLOAT_EQ(hero->hp, 125);
}

// Builds one talent for each kind of refusal, gives them to one manager and compares the text that
// comes back, including the wording for ids that name no talent.
TEST_F(TalentsTest, EligibilityGivesTheFirstFailingReason) {
  TalentData empty = Talent("empty", {});
  TalentData locked = Talent("locked", {1});
  locked.prerequisiteMainTalentID = "base";
  locked.secondPrerequisiteTalentID = "ghost";  // names no talent: shown by id
  TalentData base = Talent("base", {1}, {}, "Base Talent");
  TalentData pricey = Talent("pricey", {5});
  TalentData tank = Talent("tank_ranks", {1});
  tank.externalUnlockConditionID = "ALLY_UNLOCKED:tank";
  TalentData odd = Talent("odd", {1});
  odd.externalUnlockConditionID = "QUEST_DONE:intro";
  TalentManager* m = MakeManager({empty, locked, base, pricey, tank, odd});
  // Enough for the talents that cost 1, so their refusals come from other conditions, and too
  // little for the one that costs 5.
  game::VoziDAZ::SetInt("talentPoints", 2);
  LoadVault();

  struct Case {
    const char* id;
    bool windowPresent;
    bool ok;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"nothing", false, false, "Talent data not found."},
      {"empty", false, false, "Talent is already at max level."},
      {"pricey", false, false, "Not enough talent points."},
      {"locked", false, false, "Requires: Base Talent and ghost"},
      {"tank_ranks", false, false, "Cannot verify external conditions (TalentUIManager not available)."},
      {"tank_ranks", true, false, "You need to unlock the Tank in the Barracks"},
      {"odd", true, false, "External unlock condition not met: QUEST_DONE:intro"},
      {"base", false, true, ""},
  };
  // The stub is just an identity for registering and unregistering; the answer to an external
  // condition comes from the function passed along with it.
  auto* window = world->CreateObject("TalentWindow")->AddComponent<WindowStub>();
  for (const Case& c : cases) {
    // The registered function answers no to every condition, so the rows differ in the wording
    // built from the condition id. Without a window the condition cannot be checked at all, which
    // counts as a refusal.
    if (c.windowPresent)
      m->RegisterTalentWindow(window, {[](const std::string&) { return false; }, {}});
    else
      m->UnregisterTalentWindow(window);
    // A leftover text shows whether the call clears the reason on success: the "base" row expects
    // an empty string, not this one.
    std::string reason = "stale";
    EXPECT_EQ(m->CanUnlockOrUpgradeTalent(c.id, reason), c.ok) << c.id;
    EXPECT_EQ(reason, c.reason) << c.id;
  }
  // Costs one of the two points. The other still pays for "locked", so its second prerequisite is
  // the one reason left, and the first has to drop out of the text.
  ASSERT_TRUE(m->TryUnlockOrUpgradeTalent("base"));
  std::string reason;
  EXPECT_FALSE(m->CanUnlockOrUpgradeTalent("locked", reason));
  EXPECT_EQ(reason, "Requires: ghost");
}

// ---------------------------------------------------------------- first launch and stored levels

TEST_F(TalentsTest, AFirstLaunchGrantsTheInitialTalentsOnceAndSavesThem) {
  // The empty id in the initial list has to be passed over without spoiling the grant that follows
  // it.
  TalentManager* m = MakeManager({Talent("vitality", {1, 1}, {HeroStat("baseMaxHP", 10)}, "Vitality")}, {"", "vitality"});
  MakeHero();
  Step();  // the hero listens for OnTalentsInitialized
  int initialized = 0;
  // Added before the vault load, because that load raises the event. The count must stay at 1 even
  // when later vault reports arrive.
  m->OnTalentsInitialized.Add([&] { ++initialized; });
  LoadVault();
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(m->GetTalentCurrentLevel("vitality"), 1);
  // Granted, then re-applied by the hero's handler of OnTalentsInitialized: counted once.
  EXPECT_FLOAT_EQ(hero->baseMaxHP, 160);
  EXPECT_EQ(game::VoziDAZ::GetInt("TalentLevel_vitality", -1), 1);
  // One event for one grant. A forced unlock names its level "level" and its source "forced",
  // where a purchase writes "new_level" and "purchase".
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "talent_unlocked");
  EXPECT_EQ(analytics->events[0].json, R"({"talent_id":"vitality","talent_name":"Vitality","level":1,"source":"forced"})");
  game::Vault::PlusTalentPoints(1);  // a later report only mirrors the points
  EXPECT_EQ(initialized, 1);
  EXPECT_EQ(m->GetPlayerTalentPoints(), 1);
}

TEST_F(TalentsTest, ASecondStartGrantsNothing) {
  // This stored flag alone turns off the initial grant. No level is stored, so an empty result
  // cannot be blamed on saved progress.
  game::VoziDAZ::SetBool("hasPlayedBefore", true);
  TalentManager* m = MakeManager({Talent("vitality", {1})}, {"vitality"});
  LoadVault();
  EXPECT_FALSE(m->HasAnyTalentBeenUnlocked());
  EXPECT_TRUE(analytics->events.empty());
}

TEST_F(TalentsTest, StoredLevelsAreClampedToTheTalentsLevels) {
  // One value too high and one below zero. 9 is cut to the talent's 3 levels and -4 is raised to
  // 0.
  game::VoziDAZ::SetInt("TalentLevel_vitality", 9);
  game::VoziDAZ::SetInt("TalentLevel_other", -4);
  game::VoziDAZ::SetBool("hasPlayedBefore", true);
  MakeHero();
  // Capturing starts before the manager and the vault, because the message about the stored level
  // appears while progress is loaded.
  engine::LogCapture log;
  TalentManager* m = MakeManager({Talent("vitality", {1, 1, 1}, {HeroStat("baseMaxHP", 10)}), Talent("other", {1})});
  LoadVault();
  EXPECT_EQ(m->GetTalentCurrentLevel("vitality"), 3);
  EXPECT_EQ(m->GetTalentCurrentLevel("other"), 0);
  // 150 plus 10 for each of the three levels left after the cut; nine uncut levels would give 240.
  EXPECT_FLOAT_EQ(hero->baseMaxHP, 180);
  EXPECT_TRUE(log.Contains("stored level 9 of 'vitality' is above its 3 levels"));
}

TEST_F(TalentsTest, ProgressWaitsForTheLoadedStore) {
  game::VoziDAZ::Reset();  // the loader has not finished
  TalentManager* m = MakeManager({Talent("vitality", {1})}, {"vitality"});
  // A points report reaches the manager while the store is not ready. It must not count as the
  // first load, or the initial talents would be granted against an empty store.
  game::Vault::PlusTalentPoints(1);
  EXPECT_FALSE(m->IsFullyInitializedAndProgressLoaded());
  EXPECT_FALSE(m->HasAnyTalentBeenUnlocked());
  StartLocal();
  LoadVault();
  EXPECT_TRUE(m->IsFullyInitializedAndProgressLoaded());
  // The grant was postponed, not lost: once the store is ready, the next vault report completes
  // it.
  EXPECT_EQ(m->GetTalentCurrentLevel("vitality"), 1);
}

// ---------------------------------------------------------------- reset

TEST_F(TalentsTest, AResetRefundsEveryHeldLevelForGoldAndUndoesTheEffects) {
  MakeHero();
  // Ability 5 needs "bash", so after the reset its lock shows that unlock effects are taken back
  // as well as numbers.
  hero->availableAbilities = {Ability(5, "bash")};
  TalentManager* m = MakeManager({Talent("vitality", {1, 2, 3}, {HeroStat("baseMaxHP", 10)}), Talent("bash", {1}, {Unlock(5)})});
  // Exactly the price of everything bought below: 1 + 2 + 3 for the health talent and 1 for the
  // other.
  game::VoziDAZ::SetInt("talentPoints", 7);
  game::VoziDAZ::SetInt("gold", 150);
  LoadVault();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(m->TryUnlockOrUpgradeTalent("vitality"));
  ASSERT_TRUE(m->TryUnlockOrUpgradeTalent("bash"));
  ASSERT_TRUE(hero->IsAbilityUnlocked(5));
  ASSERT_EQ(m->GetPlayerTalentPoints(), 0);
  int resets = 0;
  m->OnTalentsReset.Add([&] { ++resets; });
  // Drops the four purchase events so that the reset's own event can be checked alone.
  analytics->events.clear();

  m->ResetAllTalents();
  EXPECT_EQ(resets, 1);
  // The first reset costs 100 of the 150 gold.
  EXPECT_EQ(game::Vault::GetGold(), 50);
  EXPECT_EQ(m->GetTalentResetCount(), 1);
  // The refund sums the cost of each held level, 6 + 1, not the number of levels, which would be
  // 4.
  EXPECT_EQ(m->GetPlayerTalentPoints(), 7);
  EXPECT_FALSE(m->HasAnyTalentBeenUnlocked());
  EXPECT_FLOAT_EQ(hero->baseMaxHP, 150);
  EXPECT_FALSE(hero->IsAbilityUnlocked(5));
  EXPECT_EQ(game::VoziDAZ::GetInt("TalentLevel_vitality", -1), 0);
  EXPECT_EQ(game::VoziDAZ::GetInt("TalentResetCount", -1), 1);
  ASSERT_EQ(analytics->events.size(), 1u);
  EXPECT_EQ(analytics->events[0].name, "talents_reset");
  EXPECT_EQ(analytics->events[0].json, R"({"reset_cost_gold":100,"new_reset_count":1,"points_refunded":7})");

  // The next one costs 200: with 50 gold nothing happens.
  EXPECT_EQ(m->GetCurrentResetCost(), 200);
  // Holds a talent again, so that the second call is refused for its price and not for want of
  // something to reset.
  ASSERT_TRUE(m->TryUnlockOrUpgradeTalent("bash"));
  m->ResetAllTalents();
  EXPECT_EQ(resets, 1);
  EXPECT_EQ(m->GetTalentCurrentLevel("bash"), 1);
  EXPECT_EQ(game::Vault::GetGold(), 50);
}

// The price is 100 doubled once per earlier reset: three resets give 800. At 25 the product is
// 3,355,443,200, beyond the 32-bit limit, so the cap applies. 60 would overflow even 64 bits, and
// a million is far more than a shift can take, so both must reach the cap without doing that
// arithmetic.
TEST_F(TalentsTest, TheResetCostDoublesIn64BitsAndIsCapped) {
  struct Case {
    int resets;
    int64_t cost;
  };
  for (const Case& c : std::vector<Case>{{0, 100}, {1, 200}, {3, 800}, {24, 1'677'721'600}, {25, 2'147'483'647},
                                         {60, 2'147'483'647}, {1'000'000, 2'147'483'647}}) {
    EXPECT_EQ(TalentManager::ResetCostFor(c.resets), c.cost) << c.resets;
  }
}

TEST_F(TalentsTest, AResetBeforeProgressIsLoadedDoesNothing) {
  // Written straight to the static field, because loading the vault would also load the talent
  // progress, whose absence is tested here. The gold would cover the price, so it is not what
  // stops the reset.
  game::Vault::gold = 1000;
  TalentManager* m = MakeManager({Talent("vitality", {1})});
  m->ResetAllTalents();
  EXPECT_EQ(game::Vault::GetGold(), 1000);
  EXPECT_TRUE(analytics->events.empty());
}

// ---------------------------------------------------------------- the same numbers everywhere

class TalentPersistenceTest : public TalentsTest {
 protected:
  // One talent for each kind of number that must survive a scene load or a restart: hero stats, a
  // skill unlock, a skill's own stat, both ways of raising an ally limit, and summon charges. None
  // has a prerequisite, so the order of buying is free.
  static std::vector<TalentData> Catalogue() {
    return {
        Talent("vitality", {1, 1}, {HeroStat("baseMaxHP", 10), HeroStat("whirlWindDamageMult", 0.25f)}),
        Talent("bash", {1}, {Unlock(5)}),
        Talent("bash_power", {1, 1},
               {Effect(TalentEffectType::ModifyPlayerAbilityStat, "DamageMultiplier", 0.5f, Op::Add, 5)}),
        Talent("tanks", {1}, {Effect(TalentEffectType::ModifyAllyMaxCount, "", 1.5f, Op::Add, -1, "tank")}),
        Talent("archers", {1}, {Effect(TalentEffectType::ModifyAllyStat, "", 1.5f, Op::Add, -1, "archer")}),
        Talent("charges", {1}, {Effect(TalentEffectType::ModifySummonManagerStat, "baseMaxSummonCharges", 1)}),
    };
  }
  // A scene whose hero has one skill that needs the "bash" talent; the run's managers stay.
  void RegisterScene() {
    // The scene makes its own hero on each load and at base values. Talent effects can reach it
    // only through the manager, which is kept from scene to scene.
    engine::SceneManager::Register("Battle", [this](engine::World&) {
      MakeHero();
      hero->availableAbilities = {Ability(5, "bash")};
    });
  }
  // Starts the run as the game does: store, scene, manager, vault, then the scene load. With `buy`
  // it is a first run that purchases the levels; without it, the numbers have to come from the
  // stored levels alone.
  void Boot(bool buy) {
    if (!game::VoziDAZ::isInitialized) StartLocal();
    RegisterScene();
    manager = MakeManager(Catalogue());
    // Stored before the vault load, which reads it. The purchases below cost 8 of the 10 points.
    if (buy) game::VoziDAZ::SetInt("talentPoints", 10);
    LoadVault();
    ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
    Step();
    if (!buy) return;
    // A repeated id buys the next level, so two talents reach level 2 and the other four level 1.
    for (const char* id : {"vitality", "vitality", "bash", "bash_power", "bash_power", "tanks", "archers", "charges"})
      ASSERT_TRUE(manager->TryUnlockOrUpgradeTalent(id)) << id;
  }
  // The numbers after eight purchases: health 150 + 2 × 10, whirlwind 1.25 + 2 × 0.25, the shield
  // bash + 2 × 0.5, charges 3 + 1, and 10 - 8 points left. The mage has no talent here and keeps
  // the limit passed in.
  void ExpectTalented() {
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->baseMaxHP, 170);
    EXPECT_FLOAT_EQ(hero->whirlWindDamageMult, 1.75f);
    EXPECT_TRUE(hero->IsAbilityUnlocked(5));
    game::IModifiableAbility* bash = hero->GetModifiableAbility(5);
    ASSERT_NE(bash, nullptr);
    EXPECT_FLOAT_EQ(bash->GetCurrentValueForStat("DamageMultiplier"), baseBash + 1.0f);
    EXPECT_EQ(manager->GetAllyMaxSummonCount("tank", 2), 4);    // 1.5 rounds half to even: +2
    EXPECT_EQ(manager->GetAllyMaxSummonCount("archer", 2), 3);  // 1.5 truncated: +1
    EXPECT_EQ(manager->GetAllyMaxSummonCount("mage", 2), 2);
    EXPECT_FLOAT_EQ(manager->GetSummonManagerStat("baseMaxSummonCharges", 3), 4);
    EXPECT_EQ(manager->GetPlayerTalentPoints(), 2);
  }
  // The same numbers with no talent held. The limits and charges must come back just as they were
  // passed in.
  void ExpectBase() {
    ASSERT_NE(hero, nullptr);
    EXPECT_FLOAT_EQ(hero->baseMaxHP, 150);
    EXPECT_FLOAT_EQ(hero->whirlWindDamageMult, 1.25f);
    EXPECT_FALSE(hero->IsAbilityUnlocked(5));
    EXPECT_FLOAT_EQ(hero->GetModifiableAbility(5)->GetCurrentValueForStat("DamageMultiplier"), baseBash);
    EXPECT_EQ(manager->GetAllyMaxSummonCount("tank", 2), 2);
    EXPECT_FLOAT_EQ(manager->GetSummonManagerStat("baseMaxSummonCharges", 3), 3);
  }
  void SetUp() override {
    TalentsTest::SetUp();
    // The shield bash's own number before any talent, read from a hero no talent reaches.
    MakeHero();
    Step();
    ASSERT_NE(hero->GetModifiableAbility(5), nullptr);
    baseBash = hero->GetModifiableAbility(5)->GetCurrentValueForStat("DamageMultiplier");
    // This first hero served the measurement and must not stay beside the one the scene makes. The
    // step lets the removal finish, and the cleared pointer makes a scene without a hero fail the
    // null checks.
    world->Destroy(&hero->gameObject());
    Step();
    hero = nullptr;
  }

  TalentManager* manager = nullptr;
  // Measured in SetUp and not written as a constant, so the tests check what talents add and do
  // not depend on the tuning of the skill.
  float baseBash = 0;
};

TEST_F(TalentPersistenceTest, SceneLoadsReapplicationsAndRestartsGiveTheSameNumbers) {
  Boot(true);
  ExpectTalented();
  // The hero is new on each load, but the manager is not. If its ally limits or charges were added
  // to and not rebuilt, they would grow from pass to pass.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
    Step();
    ExpectTalented();
  }
  // Two runs on the same hero with no load in between, so a stat that is added on top of its
  // talented value would show.
  manager->ApplyAllUnlockedTalentEffects();
  manager->ApplyAllUnlockedTalentEffects();
  ExpectTalented();
  game::VoziDAZ::Save(true);

  // A second restart catches a first one that stored changed levels or points while it loaded
  // them.
  for (int i = 0; i < 2; ++i) {
    Relaunch();
    InstallAnalytics();
    game::CharacterControls::grantAllAbilities = false;
    Boot(false);
    ExpectTalented();
    EXPECT_EQ(game::VoziDAZ::GetInt("TalentLevel_bash_power", -1), 2);
  }
}

TEST_F(TalentPersistenceTest, AResetHoldsAcrossSceneLoadsAndRestarts) {
  Boot(true);
  // Covers the first reset, which costs 100, so the reset is not refused for lack of gold.
  game::Vault::PlusGold(500);
  manager->ResetAllTalents();
  ExpectBase();
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
  Step();
  ExpectBase();
  game::VoziDAZ::Save(true);

  Relaunch();
  InstallAnalytics();
  game::CharacterControls::grantAllAbilities = false;
  Boot(false);
  ExpectBase();
  EXPECT_EQ(manager->GetTalentResetCount(), 1);
  EXPECT_EQ(manager->GetCurrentResetCost(), 200);
  // The 8 spent points join the 2 that were left, and the sum has to be read back from the store.
  EXPECT_EQ(manager->GetPlayerTalentPoints(), 10);
}

// Starts from a limit of 2. The max-count effect rounds halves to the even number, so +1.5 and
// +2.5 both add 2 and give 4. The ally-stat effect cuts the fraction, so +1.5 adds 1 and +2.7 adds
// 2. Multiplying changes nothing, nor does the summon-cost effect, and -9 stops at 1.
TEST_F(TalentsTest, AllyLimitEffectsRoundAsAuthored) {
  struct Case {
    TalentEffectType type;
    float value;
    Op op;
    int expected;  // from a base of 2
  };
  const std::vector<Case> cases = {
      {TalentEffectType::ModifyAllyMaxCount, 1.5f, Op::Add, 4},   {TalentEffectType::ModifyAllyMaxCount, 2.5f, Op::Add, 4},
      {TalentEffectType::ModifyAllyMaxCount, 5, Op::Set, 5},      {TalentEffectType::ModifyAllyMaxCount, 3, Op::Multiply, 2},
      {TalentEffectType::ModifyAllyStat, 1.5f, Op::Add, 3},       {TalentEffectType::ModifyAllyStat, 2.7f, Op::Add, 4},
      {TalentEffectType::ModifyAllyStat, 3, Op::Multiply, 2},     {TalentEffectType::ModifyAllyMaxCount, -9, Op::Add, 1},
      {TalentEffectType::ReduceAllySummonCost, 3, Op::Add, 2},
  };
  std::vector<TalentData> talents;
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string ally = "ally" + std::to_string(i);
    // Each case has an ally of its own, so effects cannot mix. At a cost of 0 the talents can be
    // bought although no points were given.
    talents.push_back(Talent(ally, {0}, {Effect(cases[i].type, "", cases[i].value, cases[i].op, -1, ally)}));
  }
  TalentManager* m = MakeManager(talents);
  LoadVault();
  for (size_t i = 0; i < cases.size(); ++i) {
    const std::string ally = "ally" + std::to_string(i);
    ASSERT_TRUE(m->TryUnlockOrUpgradeTalent(ally));
    EXPECT_EQ(m->GetAllyMaxSummonCount(ally, 2), cases[i].expected) << i;
  }
  // The lower bound of 1 holds without a talent too, even for an empty ally id and a base of 0.
  EXPECT_EQ(m->GetAllyMaxSummonCount("", 0), 1);
}

// ---------------------------------------------------------------- bad data

TEST_F(TalentsTest, BadTalentDataIsLoggedAndMadeHarmless) {
  // Gives the parsed JSON, a piece of the expected message and a check of the resulting talent. An
  // empty message means that none is looked for.
  struct Case {
    const char* json;
    const char* logged;
    std::function<void(const TalentData&)> check;
  };
  // Bad parts are replaced, not fatal. An unknown effect type, or an unknown operation on a known
  // type, turns the effect into Other, so it is not carried out with a guessed meaning.
  const std::vector<Case> cases = {
      {R"({"talentID":"a","levelsData":[{"cost":-3}]})", "field 'cost': negative; 0 is used",
       [](const TalentData& t) { EXPECT_EQ(t.levelsData[0].cost, 0); }},
      {R"({"talentID":"a","levelsData":[{"effects":[{"effectType":12}]}]})", "is no known effect",
       [](const TalentData& t) { EXPECT_EQ(t.levelsData[0].effects[0].effectType, TalentEffectType::Other); }},
      {R"({"talentID":"a","levelsData":[{"effects":[{"effectType":2,"operationType":7}]}]})", "is not one of 0..2",
       [](const TalentData& t) { EXPECT_EQ(t.levelsData[0].effects[0].effectType, TalentEffectType::Other); }},
      {R"({"talentID":"a","levelsData":{"cost":1}})", "field 'levelsData': expected a list",
       [](const TalentData& t) { EXPECT_EQ(t.MaxLevel(), 0); }},
      {R"({"talentID":"a","levelsData":[{"cost":1}, 5, {"cost":3}]})", "an empty level is used",
       [](const TalentData& t) {
         // The stray 5 keeps its place as an empty level. If it were dropped, the entry costing 3
         // would move from level 3 to level 2, and stored levels would mean something else.
         ASSERT_EQ(t.MaxLevel(), 3);
         EXPECT_EQ(t.Level(3)->cost, 3);
       }},
      {R"({"talentID":"a","weaponSubCategory":9})", "field 'weaponSubCategory'",
       [](const TalentData& t) { EXPECT_EQ(t.weaponSubCategory, game::TalentWeaponFilterType::Sword); }},
      {R"({"talentID":"a","levelsData":[{"effects":["x"]}]})", "expected an object; skipped",
       [](const TalentData& t) { EXPECT_TRUE(t.levelsData[0].effects.empty()); }},
      {R"({"talentName":"defaults"})", "",
       [](const TalentData& t) {
         EXPECT_TRUE(t.talentID.empty());
         EXPECT_EQ(t.weaponSubCategory, game::TalentWeaponFilterType::Sword);
         EXPECT_EQ(t.MaxLevel(), 0);
       }},
  };
  for (const Case& c : cases) {
    // A new capture for each case, so that a message from an earlier row cannot satisfy a later
    // one.
    engine::LogCapture log;
    TalentData t = TalentData::FromJson(engine::OrderedJson::parse(c.json), "Talents/Test");
    c.check(t);
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.json;
      // The source name passed to FromJson has to appear in the log, so that a bad entry can be
      // traced to its data.
      EXPECT_TRUE(log.Contains("Data 'Talents/Test'")) << c.json;
    }
  }
}

TEST_F(TalentsTest, TheCatalogueSkipsTalentsWithoutOrWithARepeatedID) {
  engine::LogCapture log;
  TalentData first = Talent("twin", {1}, {}, "First");
  TalentData second = Talent("twin", {1}, {}, "Second");
  // The entry without an id stands between the twins, so the index 1 in the message is its place
  // in the list as given, counted from 0.
  TalentManager* m = MakeManager({first, Talent("", {1}), second});
  EXPECT_EQ(m->TalentCount(), 1);
  // On a repeated id the first entry wins, so list order decides which data is used.
  EXPECT_EQ(m->GetTalentData("twin")->talentName, "First");
  EXPECT_TRUE(log.Contains("manualTalentList[1] has no talentID"));
  EXPECT_TRUE(log.Contains("repeats the talentID 'twin'"));
  EXPECT_FALSE(m->ForceUnlockTalent("twin", 2));  // only one level
  // Accepted levels run from 1 to the talent's last one. 0 is refused and does not serve as a way
  // to take a talent back.
  EXPECT_FALSE(m->ForceUnlockTalent("twin", 0));
  EXPECT_FALSE(m->ForceUnlockTalent("ghost", 1));
}

TEST_F(TalentsTest, ASecondManagerRemovesItself) {
  TalentManager* first = MakeManager({Talent("a", {1})});
  MakeManager({Talent("b", {1})});
  // The second manager is counted only after a step, which gives its removal time to take effect.
  // The shared instance must still be the first one.
  Step();
  EXPECT_EQ(TalentManager::Instance(), first);
  EXPECT_EQ(world->FindAll<TalentManager>().size(), 1u);
}

// ---------------------------------------------------------------- the authored content

TEST_F(TalentsTest, TheAuthoredTreeReachesEveryAbilityOfTheHeroList) {
  // Captures from the first load to the end of the test, so the two checks at the bottom cover the
  // skill list as well as the talent folder.
  engine::LogCapture log;
  std::vector<game::AbilityData> list = game::HeroAbilityList::Load();
  // A set drops repeats: 17 distinct numbers with a lowest of 1 and a highest of 17 can only be 1
  // to 17 without a gap.
  std::set<int> indices;
  for (const auto& a : list) indices.insert(a.abilityIndex);
  EXPECT_EQ(indices.size(), 17u);
  EXPECT_EQ(*indices.begin(), 1);
  EXPECT_EQ(*indices.rbegin(), 17);

  MakeHero();
  Step();
  GameObject* go = world->CreateObject("TalentManager");
  go->SetActive(false);
  TalentManager* m = go->AddComponent<TalentManager>();  // the "Talents" folder
  go->SetActive(true);
  ASSERT_GT(m->TalentCount(), 30);
  LoadVault();
  // This window answers yes to each external condition, so ally talents are held back by points
  // and prerequisites alone.
  m->RegisterTalentWindow(world->CreateObject("TalentWindow")->AddComponent<WindowStub>(),
                          {[](const std::string&) { return true; }, {}});
  GivePoints(1000);

  // Buy everything in rounds, as a player would: a talent whose prerequisites are not yet held
  // waits for a later round.
  for (int round = 0; round < 10; ++round)
    for (const TalentData* t : m->GetAllTalents())
      while (m->TryUnlockOrUpgradeTalent(t->talentID)) {
      }
  for (const TalentData* t : m->GetAllTalents()) {
    // A talent still short of its last level after ten rounds points to a prerequisite that cannot
    // be met, or to a tree that costs more than the points given.
    EXPECT_EQ(m->GetTalentCurrentLevel(t->talentID), t->MaxLevel()) << t->talentID;
    // Needed beside the check above, which a talent without levels would pass as 0 equal to 0.
    EXPECT_GT(t->MaxLevel(), 0) << t->talentID;
    EXPECT_FALSE(t->talentName.empty()) << t->talentID;
    EXPECT_TRUE(IconExists(t->icon)) << t->talentID << " " << t->icon;
    for (const auto& level : t->levelsData)
      for (const TalentEffect& e : level.effects)
        if (e.effectType == TalentEffectType::ModifyPlayerBaseStat) {
          // Effects name hero stats by text. A misspelt name has no value on the hero, and this
          // lookup finds it.
          EXPECT_TRUE(hero->GetTalentStat(e.statOrPropertyName).has_value()) << t->talentID << " " << e.statOrPropertyName;
        }
  }
  for (const game::AbilityData& a : list) {
    const TalentData* t = m->GetTalentData(a.requiredTalentID);
    ASSERT_NE(t, nullptr) << a.abilityName;
    bool unlocks = false;
    // The link must hold in both directions: the skill names its talent, and the first level of
    // that talent unlocks this very index. An unlock placed on a later level does not count.
    for (const TalentEffect& e : t->levelsData[0].effects)
      unlocks |= e.effectType == TalentEffectType::UnlockPlayerAbility && e.targetPlayerAbilityIndex == a.abilityIndex;
    EXPECT_TRUE(unlocks) << a.abilityName;
    EXPECT_GT(a.cooldownTime, 0) << a.abilityName;
    // The skill buttons load this path as it stands.
    EXPECT_FALSE(engine::AssetPaths::Resolve(a.icon + ".png").empty()) << a.abilityName << " " << a.icon;
  }
  for (const char* ally : {"tank", "archer", "mage", "healer", "rogue"})
    EXPECT_GT(m->GetAllyMaxSummonCount(ally, 1), 1) << ally;
  // These two fragments mark complaints about the data and about the talent catalogue, so the
  // authored content has to load without either.
  EXPECT_FALSE(log.Contains("Data '"));
  EXPECT_FALSE(log.Contains("Talents:"));
}

TEST_F(TalentsTest, TheGamesManagerHasTheAuthoredSettingsAndOutlivesSceneLoads) {
  // An empty scene is enough, because what matters is that loading it does not remove the manager.
  engine::SceneManager::Register("Battle", [](engine::World&) {});
  TalentManager* m = TalentManager::CreatePersistent(*world);
  ASSERT_EQ(TalentManager::Instance(), m);
  EXPECT_EQ(m->initialTalentIDs, (std::vector<std::string>{"sword_whirlwind"}));
  // The initial talent is given by id, so it must also exist in the authored data; otherwise the
  // first launch would have nothing to grant.
  EXPECT_NE(m->GetTalentData("sword_whirlwind"), nullptr);
  LoadVault();
  EXPECT_TRUE(m->IsTalentUnlocked("sword_whirlwind"));
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
  Step();
  EXPECT_EQ(TalentManager::Instance(), m);
  EXPECT_TRUE(m->IsTalentUnlocked("sword_whirlwind"));
}

TEST_F(TalentsTest, TheHeroTemplateCarriesTheAuthoredAbilityList) {
  // Spawned from the template and not by the fixture's MakeHero, since the list that the template
  // itself puts on the hero is under test.
  GameObject* go = game::HeroTemplates::SpawnHero(*world, {0, 0, 0});
  ASSERT_NE(go, nullptr);
  auto* spawned = go->GetComponent<game::CharacterControls>();
  EXPECT_EQ(spawned->availableAbilities.size(), 17u);
}

TEST_F(TalentsTest, TheHeroAbilityListRejectsBadEntries) {
  engine::LogCapture log;
  // A list that cannot be found gives an empty result and a message with its path, so the caller
  // can go on without skills.
  EXPECT_TRUE(game::HeroAbilityList::Load("Abilities/NoSuchList").empty());
  EXPECT_TRUE(log.Contains("'Abilities/NoSuchList' is missing"));
}

// ---------------------------------------------------------------- the skills model

class SkillsModelTest : public TalentsTest {
 protected:
  // An empty talent id makes a skill that needs no talent. The id doubles as name and description,
  // so a row in a result can be recognised by its name.
  game::AbilityDefinition Definition(const std::string& id, game::WeaponType weapon, const std::string& talent,
                                     bool primary = false) {
    game::AbilityDefinition d;
    d.abilityID = id;
    d.displayName = id;
    d.requiredWeaponType = weapon;
    d.requiredTalentIDToUnlock = talent;
    d.isPrimaryAttack = primary;
    d.baseDescription = id;
    return d;
  }
  // Made while inactive, like the talent manager, so that start-up runs once the component is in
  // place. Tests go on using the returned pointer after scene loads, so it relies on the component
  // outliving them.
  game::PlayerSkillsManager* MakeSkills() {
    GameObject* go = world->CreateObject("PlayerSkillsManager");
    go->SetActive(false);
    auto* s = go->AddComponent<game::PlayerSkillsManager>();
    go->SetActive(true);
    return s;
  }
  // By default the value is read from a field of the hero. The last argument switches to a stat of
  // the ability whose index the definition carries.
  static game::AbilityDescriptionPlaceholderInfo Placeholder(const std::string& tag, const std::string& field,
                                                             const std::string& format, bool bonus = false,
                                                             game::PlaceholderValueSourceType source =
                                                                 game::PlaceholderValueSourceType::DirectCharacterControlField) {
    game::AbilityDescriptionPlaceholderInfo p;
    p.placeholderTagInDescription = tag;
    p.sourceFieldName = field;
    p.displayFormatString = format;
    p.displayAsBonusPercent = bonus;
    p.valueSourceType = source;
    return p;
  }
};

TEST_F(SkillsModelTest, PlaceholdersAreFilledFromTheCurrentHero) {
  game::PlayerSkillsManager* skills = MakeSkills();
  game::AbilityDefinition d;
  // Names the ability whose "Duration" fills {stun}; the other tags read the hero and do not need
  // it.
  d.abilityIndexForTalentSystem = 5;
  // {n0} stands twice, so that replacing just the first occurrence would show.
  d.baseDescription = "{bonus}|{n0}|{n0}|{ric}|{stun}|{none}|{odd}";
  d.descriptionPlaceholders = {
      Placeholder("{bonus}", "whirlWindDamageMult", "P0", true),
      Placeholder("{n0}", "whirlWindDamageMult", "N0"),
      Placeholder("{ric}", "maxRicochets", "N0"),
      Placeholder("{stun}", "Duration", "N1", false, game::PlaceholderValueSourceType::IModifiableAbilityStat),
      Placeholder("{none}", "noSuchField", "N0"),
      Placeholder("", "maxRicochets", "N0"),
      Placeholder("{odd}", "maxRicochets", "N0", false, static_cast<game::PlaceholderValueSourceType>(7)),
  };
  EXPECT_EQ(skills->GetFormattedDescription(d), d.baseDescription);  // no hero yet

  engine::SceneManager::Register("Battle", [this](engine::World&) { MakeHero(); });
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
  Step();
  // The bonus form shows what lies above 1, so a multiplier of 1.25 is given as 0.25 in percent.
  // The text comes from the engine's own formatter, so the test does not fix how a percent sign is
  // set.
  const std::string percent = engine::FormatNumber(0.25, "P0");
  // The same 1.25 without the bonus form and with no decimals reads 1. The unknown field and the
  // unknown source keep their tags in the text, and the entry with an empty tag changes nothing.
  EXPECT_EQ(skills->GetFormattedDescription(d), percent + "|1|1|3|3.0|{none}|{odd}");

  // After a scene load the new hero is the one read.
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
  Step();
  // Changed on the new hero, so a reference kept to the old one would still give 3.
  hero->maxRicochets = 5;
  EXPECT_EQ(skills->GetFormattedDescription(d), percent + "|1|1|5|3.0|{none}|{odd}");
}

TEST_F(SkillsModelTest, AWeaponsListPutsPrimaryAttacksFirstThenUnlocked) {
  game::PlayerSkillsManager* skills = MakeSkills();
  // Listed out of order on purpose: the locked skill is first and the primary attack last, so both
  // have to move. The sword skill must be left out of the bow's list.
  skills->allAbilityDefinitions = {
      Definition("locked", game::WeaponType::Bow, "t_locked"), Definition("free", game::WeaponType::Bow, ""),
      Definition("sword", game::WeaponType::Sword, ""),        Definition("held", game::WeaponType::Bow, "t_held"),
      Definition("basic", game::WeaponType::Bow, "", true),
  };
  EXPECT_TRUE(skills->GetAbilitiesForWeapon(game::WeaponType::Bow).empty());  // no talent manager
  TalentManager* m = MakeManager({Talent("t_locked", {1}), Talent("t_held", {1})});
  LoadVault();
  ASSERT_TRUE(m->ForceUnlockTalent("t_held", 1));
  std::vector<std::string> order;
  std::vector<bool> unlocked;
  for (const auto& row : skills->GetAbilitiesForWeapon(game::WeaponType::Bow)) {
    order.push_back(row.DisplayName);
    unlocked.push_back(row.IsUnlocked);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"basic", "free", "held", "locked"}));
  // Skills without a required talent count as unlocked, just like the one whose talent is held.
  EXPECT_EQ(unlocked, (std::vector<bool>{true, true, true, false}));
}

TEST_F(SkillsModelTest, EveryAuthoredDefinitionIsFilledCompletely) {
  engine::LogCapture log;
  std::vector<game::AbilityDefinition> defs = game::AbilityDefinition::LoadFolder();
  ASSERT_EQ(defs.size(), 20u);  // three basic attacks and the seventeen abilities
  // The hero has to be there before the descriptions are asked for; without one, the text comes
  // back with its tags unfilled.
  MakeHero();
  Step();
  game::PlayerSkillsManager* skills = MakeSkills();
  for (const auto& d : defs) {
    std::string text = skills->GetFormattedDescription(d);
    // A tag that cannot be filled stays in the text, so a remaining brace reveals a misspelt field
    // or stat in the authored data.
    EXPECT_EQ(text.find('{'), std::string::npos) << d.abilityID << ": " << text;
    EXPECT_FALSE(d.displayName.empty()) << d.abilityID;
    EXPECT_FALSE(d.baseDescription.empty()) << d.abilityID;
    EXPECT_TRUE(IconExists(d.icon)) << d.abilityID << " " << d.icon;
  }
  EXPECT_FALSE(log.Contains("Data '"));
}

}  // namespace
}  // namespace herotest
