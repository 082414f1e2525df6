/*
 * Checks the start-up path of the save loader and the parts that read their state from the store:
 * the vault's currencies, the unlocked features and a dictionary kept as a list. The loader tests
 * build a scene, step it through initialisation and look at both the loader's flags and the
 * preferences key, since a save made before loading has finished must be refused. The feature
 * tests restart the store around a registry to see when it loads and what it writes back. Vault
 * amounts and loader flags are static, so they are read through the class and not through an
 * object.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/Utils/SerializableDictionary.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "tests/game/core/SaveFixture.hpp"

using game::FeatureUnlockManager;
using game::Vault;
using game::VoziDAZ;
using game::VoziDAZLoader;

namespace {

class StartupTest : public SaveFixture {
 protected:
  VoziDAZLoader* loader = nullptr;
  // The cloud flag is set after the component is added but before the first step, so the caller
  // must not step in between. Without the inventory manager the loader stays in its loading state,
  // which one test relies on.
  void MakeStartScene(bool cloudSaves, bool withInventory = true) {
    GameObject* go = world->CreateObject("Loader");
    go->AddComponent<Vault>();
    loader = go->AddComponent<VoziDAZLoader>();
    loader->enableCloudSave = cloudSaves;
    if (withInventory) world->CreateObject("Inventory")->AddComponent<game::InventoryManager>();
  }
  using GameObject = engine::GameObject;
};

TEST_F(StartupTest, FirstLaunchThenSecondLaunch) {
  MakeStartScene(false);
  int completed = 0;
  // Subscribed before the first step, or the single completion event could be missed.
  loader->onInitializationCompleteEvent.Add([&] { ++completed; });
  Step(3);
  EXPECT_TRUE(VoziDAZLoader::isVoziDAZInitialized);
  EXPECT_FALSE(VoziDAZLoader::isLoadingData);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(Vault::gold, 100);  // no stored gold: the default
  EXPECT_TRUE(VoziDAZ::GetBool("hasPlayedBefore", false));
  // The first-launch save was refused by the loading gate: nothing stored yet.
  EXPECT_FALSE(engine::PreferencesStore::HasKey(VoziDAZ::LOCAL_SAVE_KEY));
  Vault::PlusGold(20);  // the first accepted save writes the flag with it
  ASSERT_TRUE(engine::PreferencesStore::HasKey(VoziDAZ::LOCAL_SAVE_KEY));

  Relaunch();
  MakeStartScene(false);
  Step(3);
  // 100 by default plus the 20 added before the relaunch.
  EXPECT_EQ(Vault::gold, 120);
  EXPECT_EQ(VoziDAZ::GetString("hasPlayedBefore", ""), "1");
}

TEST_F(StartupTest, LoaderWaitsForTheInventoryManagerAndSavesNothingMeanwhile) {
  MakeStartScene(false, /*withInventory*/ false);
  Step(10);
  EXPECT_TRUE(VoziDAZ::isInitialized);
  EXPECT_FALSE(VoziDAZLoader::isVoziDAZInitialized);
  EXPECT_TRUE(VoziDAZLoader::isLoadingData);
  // A pause normally saves; here the loader is still loading, so the key must stay absent. The
  // same call after loading has finished does write it.
  world->RaiseApplicationPause(true);
  EXPECT_FALSE(engine::PreferencesStore::HasKey(VoziDAZ::LOCAL_SAVE_KEY));
  EXPECT_FALSE(VoziDAZ::Save(true));
  world->CreateObject("Inventory")->AddComponent<game::InventoryManager>();
  Step(2);
  EXPECT_TRUE(VoziDAZLoader::isVoziDAZInitialized);
  world->RaiseApplicationPause(true);
  EXPECT_TRUE(engine::PreferencesStore::HasKey(VoziDAZ::LOCAL_SAVE_KEY));
}

TEST_F(StartupTest, TimeoutCountsRealTimeAndNeverAppliesOrSaves) {
  cloud->failSignIn = true;
  // A sign-in that never answers: hold the fake's results back by not pumping them.
  struct Silent : engine::FakeGameServices {
    void Authenticate(SignInCallback) override {}
  };
  // Replaced before the loader exists, so its sign-in request goes to the service that never calls
  // back.
  engine::GameServices::SetInstance(std::make_unique<Silent>());
  MakeStartScene(true);
  // With the time scale at 0 scaled time stands still, so a timeout that counted it would never
  // fire.
  engine::Time::SetTimeScale(0);
  // The limit lies between the two checks: still waiting at 14.5 s, given up at 15.5 s.
  StepSeconds(14.5f);
  EXPECT_EQ(loader->statusText, "Initializing VoziDAZ...");
  StepSeconds(1.0f);
  EXPECT_EQ(loader->statusText, "Initialization Timeout or Failed!");
  EXPECT_FALSE(VoziDAZLoader::isLoadingData);
  EXPECT_FALSE(VoziDAZLoader::isVoziDAZInitialized);
  // The timeout ends loading but leaves the store marked as not initialised, so neither this save
  // nor the one on quit may write over a record that was never read.
  Vault::PlusGold(5);  // calls Save: refused
  world->RaiseApplicationQuit();
  EXPECT_FALSE(engine::PreferencesStore::HasKey(VoziDAZ::LOCAL_SAVE_KEY));
}

TEST_F(StartupTest, SecondLoaderRemovesItself) {
  MakeStartScene(false);
  // The Ref turns false once its object is destroyed; a plain pointer would dangle and could not
  // be tested.
  engine::Ref<engine::GameObject> second = world->CreateObject("Loader2");
  second->AddComponent<VoziDAZLoader>();
  Step();
  EXPECT_FALSE(second);
}

// ---------------------------------------------------------------- vault

class VaultTest : public SaveFixture {};

TEST_F(VaultTest, AmountsAndRounding) {
  Vault::gold = 30;
  Vault::MinusGold(50);
  // 30 - 50 stops at 0 and does not go negative.
  EXPECT_EQ(Vault::gold, 0);

  struct Case {
    int session, gold;
    int expectGold, expectSession;
  };
  // Halves round to the even number: 7 * 0.5 = 3.5 takes 4, leaving 96 gold and 3 session gold,
  // while 5 * 0.5 = 2.5 takes 2, leaving 98 and 3. In the last case 4.5 takes 4: gold stops at 0,
  // yet the session still drops by the full 4, from 9 to 5.
  const Case cases[] = {{7, 100, 96, 3}, {5, 100, 98, 3}, {0, 100, 100, 0}, {9, 2, 0, 5}};
  for (const Case& c : cases) {
    Vault::sessionGold = c.session;
    Vault::gold = c.gold;
    Vault::LoseSessionGold(0.5f);
    EXPECT_EQ(Vault::gold, c.expectGold) << c.session;
    EXPECT_EQ(Vault::sessionGold, c.expectSession) << c.session;
  }
  EXPECT_EQ(VoziDAZ::GetInt("gold", -1), 0);  // written by the last case with a loss

  Vault::gold = 10;
  Vault::sessionGold = 0;
  // A gain counts towards both the total and the session; the reset below clears the session only.
  Vault::PlusGold(15);
  EXPECT_EQ(Vault::gold, 25);
  EXPECT_EQ(Vault::sessionGold, 15);
  Vault::ResetSessionGold();
  EXPECT_EQ(Vault::gold, 25);
  Vault::MinusArenaTickets(3);
  EXPECT_EQ(Vault::arenaTickets, 0);
  Vault::MinusTalentPoints(2);
  // Talent points have no floor at zero, unlike gold and tickets.
  EXPECT_EQ(Vault::talentPoints, -2);
}

TEST_F(VaultTest, LoadDefaults) {
  auto* vault = world->CreateObject("v")->AddComponent<Vault>();
  // A leftover value, to show that a load also clears the session's gold.
  Vault::sessionGold = 9;
  vault->LoadVaultData();
  EXPECT_EQ(Vault::gold, 100);
  EXPECT_EQ(Vault::arenaTickets, 0);
  EXPECT_EQ(Vault::talentPoints, 0);
  EXPECT_EQ(Vault::sessionGold, 0);
}

// ---------------------------------------------------------------- features

class FeatureTest : public SaveFixture {
 protected:
  std::vector<std::pair<std::string, bool>> events;
  // The listener is added after the component, so events raised while the component is being added
  // are not recorded. No step is run here.
  FeatureUnlockManager* Make() {
    auto* f = world->CreateObject("Features")->AddComponent<FeatureUnlockManager>();
    f->OnFeatureLockStateChanged.Add([this](const std::string& id, bool on) { events.emplace_back(id, on); });
    return f;
  }
};

TEST_F(FeatureTest, LockedUntilUnlockedAndEventsOnlyOnChange) {
  FeatureUnlockManager* f = Make();
  EXPECT_FALSE(f->IsFeatureUnlocked("FEATURE_ARENA_MODE"));
  f->UnlockFeature("FEATURE_ARENA_MODE");
  f->UnlockFeature("FEATURE_ARENA_MODE");
  f->UnlockFeature("");
  f->LockFeature("NEVER_UNLOCKED");
  // Only the first unlock changes the set; the repeat, the empty id and locking an id that was
  // never unlocked raise nothing.
  EXPECT_EQ(events.size(), 1u);
  EXPECT_TRUE(f->IsFeatureUnlocked("FEATURE_ARENA_MODE"));
}

TEST_F(FeatureTest, LoadsWhenTheStoreIsReady) {
  StartLocal();
  // The repeated "A" shows that the stored list may hold duplicates, which the set drops on
  // loading.
  VoziDAZ::SetString(FeatureUnlockManager::UnlockedFeaturesSaveKey, R"({"items":["A","B","A"]})");
  ASSERT_TRUE(VoziDAZ::Save(true));
  Restart();
  FeatureUnlockManager* f = Make();
  EXPECT_TRUE(f->UnlockedFeatures.empty());  // store not initialised yet: all locked
  // The registry already exists at this point, so it has to load in response to the store becoming
  // ready.
  VoziDAZ::Initialize(false, nullptr);
  EXPECT_EQ(f->UnlockedFeatures, (std::set<std::string>{"A", "B"}));
}

TEST_F(FeatureTest, LoadRaisesAddedThenRemoved) {
  StartLocal();
  FeatureUnlockManager* f = Make();
  f->UnlockFeature("B");
  f->UnlockFeature("C");
  VoziDAZ::SetString(FeatureUnlockManager::UnlockedFeaturesSaveKey, R"({"items":["A","B"]})");
  events.clear();
  f->LoadUnlockStates();
  // The current set is {B, C} and the stored one {A, B}: A is added, C is removed, and B is in
  // both so it raises no event. Additions come before removals.
  EXPECT_EQ(events, (std::vector<std::pair<std::string, bool>>{{"A", true}, {"C", false}}));
  EXPECT_EQ(f->UnlockedFeatures, (std::set<std::string>{"A", "B"}));
  f->SaveUnlockStates();
  EXPECT_EQ(VoziDAZ::GetString(FeatureUnlockManager::UnlockedFeaturesSaveKey, ""), R"({"items":["A","B"]})");
}

TEST_F(FeatureTest, UnreadableListKeepsTheCurrentSet) {
  FeatureUnlockManager* f = Make();
  f->UnlockFeature("A");
  events.clear();
  VoziDAZ::SetString(FeatureUnlockManager::UnlockedFeaturesSaveKey, "{not json");
  engine::LogCapture logs;
  // The bad text must not be taken for an empty list, which would lock A and raise an event.
  f->LoadUnlockStates();
  EXPECT_TRUE(f->IsFeatureUnlocked("A"));
  EXPECT_TRUE(events.empty());
  EXPECT_TRUE(logs.Contains("UnlockedFeaturesList_v1", engine::LogLevel::Error));
}

// At start-up the current set is empty and the next save writes it over the stored list: a
// damaged list's text must outlive that save.
TEST_F(FeatureTest, DamagedListTextSurvivesTheNextSave) {
  // Four ways to be unusable: not JSON at all, an array where an object is expected, items as a
  // string and not an array, and arrays nested 100 deep.
  const std::string cases[] = {"{not json", "[\"A\"]", R"({"items":"A"})", std::string(100, '[') + std::string(100, ']')};
  for (const std::string& damaged : cases) {
    StartLocal();
    VoziDAZ::SetString(FeatureUnlockManager::UnlockedFeaturesSaveKey, damaged);
    ASSERT_TRUE(VoziDAZ::Save(true));
    Restart();
    // Made before the store starts, so the damaged list is read inside StartLocal, with the log
    // capture already listening.
    FeatureUnlockManager* f = Make();
    engine::LogCapture logs;
    StartLocal();
    EXPECT_TRUE(logs.Contains(FeatureUnlockManager::UnlockedFeaturesBackupKey, engine::LogLevel::Error)) << damaged;
    // Writes the empty set over the main key, which is why the damaged text has to be under the
    // backup key by now.
    f->SaveUnlockStates();
    ASSERT_TRUE(VoziDAZ::Save(true));
    Restart();
    StartLocal();
    EXPECT_EQ(VoziDAZ::GetString(FeatureUnlockManager::UnlockedFeaturesBackupKey, ""), damaged);
    EXPECT_EQ(VoziDAZ::GetString(FeatureUnlockManager::UnlockedFeaturesSaveKey, ""), R"({"items":[]})");
    // A registry left alive would make the next case's registry remove itself as a second one. The
    // step lets the destruction take effect.
    world->Destroy(&f->gameObject());
    Step();
    Restart();
  }
}

TEST_F(FeatureTest, SecondRegistryRemovesItself) {
  FeatureUnlockManager* first = Make();
  first->UnlockFeature("A");
  engine::Ref<engine::GameObject> second = world->CreateObject("Features2");
  second->AddComponent<FeatureUnlockManager>();
  Step();
  EXPECT_FALSE(second);
  EXPECT_EQ(FeatureUnlockManager::Instance(), first);
  EXPECT_TRUE(first->IsFeatureUnlocked("A"));
}

// ---------------------------------------------------------------- dictionary

TEST(SerializableDictionaryTest, StoredListAndRuntimeForm) {
  game::SerializableDictionary<std::string, int> d;
  d.FromJson(nlohmann::ordered_json::parse(R"([{"Key":"hp","Value":5},{"Key":"hp","Value":7},{"Key":"dmg","Value":2}])"));
  // The first of two entries with the same key wins, so hp is 5 and the count is 2, although the
  // stored list still has three entries.
  EXPECT_EQ(d["hp"], 5);
  EXPECT_EQ(d.Count(), 2u);
  d.Add("speed", 3);
  EXPECT_EQ(d.List().size(), 3u);  // the stored list changes only when written
  auto written = d.ToJson();
  // Writing rebuilds the list from the runtime entries: the second hp is gone and speed comes
  // last. The comparison as text works because ordered_json keeps Key ahead of Value.
  EXPECT_EQ(written.dump(), R"([{"Key":"hp","Value":5},{"Key":"dmg","Value":2},{"Key":"speed","Value":3}])");
  game::SerializableDictionary<std::string, float> empty;
  empty.FromJson(nlohmann::ordered_json::array());
  EXPECT_EQ(empty.Count(), 0u);
  // Adding a key that is already there throws; it does not overwrite.
  EXPECT_THROW(d.Add("hp", 1), std::invalid_argument);
}

}  // namespace
