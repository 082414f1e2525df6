/*
 * Exercises the debug helpers and two small movement components in a test world stepped frame by
 * frame. Most of the tools hang on one shared switch, DevelopmentBuild::enabled, so the tests flip
 * it and check that logs, status text and the key button go quiet when it is off. Small subclasses
 * stand in for the inventory and the level manager to supply a hero or record calls. The last test
 * runs the save store, leaderboards and analytics start-up once with the switch off and once with
 * it on, and compares how each client was activated.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/RecordingAnalytics.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Analytics/AnalyticsInitializer.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/core/Utils/CharacterStatsDebugHelper.hpp"
#include "game/core/Utils/Coordinator.hpp"
#include "game/core/Utils/DebugKeyStarterUI.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"
#include "game/core/Utils/HoverEffect.hpp"
#include "game/core/Utils/MyLogger.hpp"
#include "game/items/Data/KeyItemData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/UI/CharacterEquipmentPanelUI.hpp"
#include "game/world/LevelManager.hpp"
#include "tests/game/core/SaveFixture.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

class DebugToolsTest : public testsupport::EngineTest {};

TEST_F(DebugToolsTest, LoggerForwardsOnlyWithTheDevelopmentToolsOn) {
  EXPECT_EQ(std::string(game::MyLogger::LOG_CONDITION_SYMBOL), "RIFTWARDEN_DEV_BUILD");
  for (bool tools : {false, true}) {
    SCOPED_TRACE(tools ? "tools on" : "player build");
    game::DevelopmentBuild::enabled = tools;
    // The capture is made anew in each pass, so the entry count of 3 further down cannot include
    // lines from the pass before.
    engine::LogCapture log;
    engine::GameObject* go = world->CreateObject("Thing");
    game::MyLogger::Log("plain");
    game::MyLogger::LogWarning("careful", go);
    // 2.25 is exact in binary, so this pins the rounding of a tie: one decimal gives 2.3 (half
    // away from zero), where half to even would give 2.2.
    game::MyLogger::LogErrorFormat("bad {0} at {1:F1}", "wand", 2.25f);
    if (!tools) {
      EXPECT_TRUE(log.Entries().empty());
      continue;
    }
    EXPECT_TRUE(log.Contains("plain", engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("careful", engine::LogLevel::Warning));
    EXPECT_TRUE(log.Contains("bad wand at 2.3", engine::LogLevel::Error));
    ASSERT_EQ(log.Entries().size(), 3u);
    // Index 1 is the warning, the one call that was given an object; the log entry carries that
    // object's name.
    EXPECT_EQ(log.Entries()[1].context, "Thing");
  }
}

TEST_F(DebugToolsTest, PlayerBuildsStartWithTheToolsOff) {
  // Reset puts the switch back to the build's own default, so the expected value depends on
  // whether the macro was defined when the test was compiled.
  game::DevelopmentBuild::Reset();
#ifdef RIFTWARDEN_DEV_BUILD
  EXPECT_TRUE(game::DevelopmentBuild::enabled);
#else
  EXPECT_FALSE(game::DevelopmentBuild::enabled);
#endif
}

TEST_F(DebugToolsTest, CoordinatorPutsDepthByHeight) {
  engine::GameObject* go = world->CreateObject("Tree");
  // The depth is a tenth of the height: y = -4 gives z = -0.4, and SetY(7) gives 0.7. The starting
  // z of 9 is there to show that it gets overwritten.
  go->transform().SetPosition({3, -4, 9});
  auto* c = go->AddComponent<game::Coordinator>();
  Step();
  EXPECT_FLOAT_EQ(go->transform().position().z, -0.4f);
  c->SetY(7);
  EXPECT_FLOAT_EQ(go->transform().position().z, 0.7f);
  EXPECT_FLOAT_EQ(go->transform().position().y, -4.0f);  // only the depth follows
}

TEST_F(DebugToolsTest, HoverBobsAboutTheStart) {
  engine::GameObject* go = world->CreateObject("Coin");
  go->transform().SetLocalPosition({1, 2, 0.5f});
  go->AddComponent<game::HoverEffect>();
  // Both start outside the possible range of 1.9 to 2.1, so the first sample replaces them.
  float lowest = 10, highest = -10;
  // The sine of twice the time repeats about every 3.14 s. The run has to be long enough to pass
  // both turning points, or the highest and lowest checks after the loop fail.
  for (int i = 0; i < 240; ++i) {
    Step();
    float y = go->transform().localPosition().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
    // 2 is the local height set at the start and 0.1 the swing, so the bob is measured from where
    // the object was placed and does not drift.
    float expected = 2 + 0.1f * std::sin(engine::Time::time() * 2);
    ASSERT_NEAR(y, expected, 1e-5f);
  }
  EXPECT_NEAR(highest, 2.1f, 0.01f);
  EXPECT_NEAR(lowest, 1.9f, 0.01f);
  EXPECT_FLOAT_EQ(go->transform().localPosition().x, 1.0f);
}

// The development tools themselves, switched on as a development build has them.
class DevelopmentToolsTest : public DebugToolsTest {
 protected:
  void SetUp() override {
    DebugToolsTest::SetUp();
    game::DevelopmentBuild::enabled = true;
  }
};

// Lets a test choose which hero the inventory reports. While hero is unset the lookup returns
// null, which produces the "CharacterControls: NOT FOUND" line.
class HeroInventory : public game::InventoryManager {
 public:
  engine::Ref<game::CharacterControls> hero;
  game::CharacterControls* GetPlayerCharacterControls() override { return hero.Get(); }
};

TEST_F(DevelopmentToolsTest, StatusTextNamesWhatIsThere) {
  // An empty scene is enough here: the report ends with the active scene's name, so one has to be
  // loaded.
  engine::SceneManager::Register("Hub", [](engine::World&) {});
  world->scenes().LoadSceneImmediate("Hub");
  auto* helper = world->CreateObject("Debug")->AddComponent<game::CharacterStatsDebugHelper>();
  // Without an inventory there is no line about CharacterControls at all, because the hero is
  // looked up through the inventory.
  EXPECT_EQ(helper->CheckSystemsStatus(),
            "=== Character Stats System Status ===\n✗ InventoryManager: NOT FOUND\n"
            "✗ CharacterEquipmentPanelUI: NOT FOUND\nScene: Hub\n");

  auto* inventory = world->CreateObject("Inventory")->AddComponent<HeroInventory>();
  world->CreateObject("Equipment")->AddComponent<game::CharacterEquipmentPanelUI>();
  auto* text = engine::RectTransform::Create(*world, "Text")->gameObject().AddComponent<engine::Text>();
  // Once a text is assigned, the same report that the method returns is also written into it.
  helper->debugText = text;
  helper->CheckSystemsStatus();
  EXPECT_EQ(text->text,
            "=== Character Stats System Status ===\n✓ InventoryManager: Found\n✗ CharacterControls: NOT FOUND\n"
            "✓ CharacterEquipmentPanelUI: Found\nScene: Hub\n");

  auto* hero = world->CreateObject("Hero")->AddComponent<game::CharacterControls>();
  hero->hp = 72.5f;
  hero->maxHP = 120;
  // The report shows damage with one decimal, so 12.25 becomes 12.3, while the whole number 120 is
  // printed without decimals.
  hero->currentWeaponDamage = 12.25f;
  inventory->hero = hero;
  // Instance ids are handed out at run time, so the expected text is built from the hero's own id.
  std::string id = std::to_string(hero->gameObject().GetInstanceID());
  EXPECT_EQ(helper->CheckSystemsStatus(),
            "=== Character Stats System Status ===\n✓ InventoryManager: Found\n✓ CharacterControls: Found (ID: " + id +
                ")\n  - HP: 72.5/120\n  - Damage: 12.3\n  - Active: True\n✓ CharacterEquipmentPanelUI: Found\n"
                "Scene: Hub\n");
}

TEST_F(DevelopmentToolsTest, StatusRefreshesEveryTwoSeconds) {
  auto* helper = world->CreateObject("Debug")->AddComponent<game::CharacterStatsDebugHelper>();
  auto* text = engine::RectTransform::Create(*world, "Text")->gameObject().AddComponent<engine::Text>();
  helper->debugText = text;
  // 1.9 s is just short of the interval and the next 0.2 s takes the total to 2.1 s, so the first
  // refresh has to fall between the two checks.
  StepSeconds(1.9f);
  EXPECT_TRUE(text->text.empty());
  StepSeconds(0.2f);
  EXPECT_NE(text->text.find("=== Character Stats System Status ==="), std::string::npos);
  for (bool logs : {false, true}) {
    helper->enableDebugLogs = logs;
    // The passes cover logs off with tools on, then logs on with tools off. Each waits 2.5 s,
    // longer than the 2 s interval, so a refresh that was still running would fill the cleared
    // text.
    game::DevelopmentBuild::enabled = !logs;  // either switch off: nothing
    text->text.clear();
    StepSeconds(2.5f);
    EXPECT_TRUE(text->text.empty());
  }
}

// Records the key ids it is asked to start instead of starting a rift.
class RecordingLevels : public game::LevelManager {
 public:
  std::vector<std::string> started;
  void StartKeyMode(const std::string& id) override { started.push_back(id); }
};

TEST_F(DevelopmentToolsTest, KeyStarterUsesTheFirstKeyOrSaysThereIsNone) {
  auto* starter = world->CreateObject("KeyButton")->AddComponent<game::DebugKeyStarterUI>();
  starter->UseFirstKey();  // no inventory: nothing

  auto* inventory = world->CreateObject("Inventory")->AddComponent<game::InventoryManager>();
  engine::GameObject* toastRoot = world->CreateObject("Toast");
  // The root stays inactive until the panel and text are assigned, so the notification component
  // is not active without them.
  toastRoot->SetActive(false);
  engine::GameObject* panel = &engine::RectTransform::Create(*world, "Panel", &toastRoot->transform())->gameObject();
  auto* toastText = engine::RectTransform::Create(*world, "Text", &panel->transform())->gameObject().AddComponent<engine::Text>();
  auto* toast = toastRoot->AddComponent<game::NotificationManager>();
  toast->notificationPanel = panel;
  toast->notificationText = toastText;
  toastRoot->SetActive(true);

  game::WeaponData sword;
  game::KeyItemData key;
  // The sword goes in first, so the starter has to look at the kind of item and not just take the
  // first entry.
  inventory->AddItem(&sword, 1, 1);
  starter->UseFirstKey();
  EXPECT_EQ(toastText->text, "No keys found in inventory!");
  // The toast takes its panel down by itself; by 1.6 s it must be gone.
  StepSeconds(1.6f);
  EXPECT_FALSE(panel->activeSelf());

  // Both entries share one KeyItemData and differ only in uniqueId, so the id that reaches
  // StartKeyMode shows which entry was picked.
  inventory->AddItem(&key, 1, 1)->uniqueId = "key-a";
  inventory->AddItem(&key, 1, 1)->uniqueId = "key-b";
  starter->UseFirstKey();  // no level manager: nothing
  auto* levels = world->CreateObject("Levels")->AddComponent<RecordingLevels>();
  starter->UseFirstKey();
  // A single entry also proves that the press made before the level manager existed was dropped
  // and not kept for later.
  EXPECT_EQ(levels->started, std::vector<std::string>{"key-a"});

  game::DevelopmentBuild::enabled = false;  // a player build's button starts nothing
  starter->UseFirstKey();
  EXPECT_EQ(levels->started, std::vector<std::string>{"key-a"});
}

// The save store's, the leaderboards' and the analytics' clients keep their own debug logs (which
// can carry account ids) off unless the development tools are on.
class ClientLogsTest : public SaveFixture {
 protected:
  void TearDown() override {
    // The environment belongs to the whole process, so the variable is removed here to keep it
    // from reaching later tests.
    unsetenv(game::AnalyticsInitializer::KeyEnvironmentVariable);
    SaveFixture::TearDown();
  }
};

TEST_F(ClientLogsTest, TheClientsDebugLogsFollowTheTools) {
  setenv(game::AnalyticsInitializer::KeyEnvironmentVariable, "0f8fad5b-d9cb-469f-a165-70867728950e", 1);
  for (bool tools : {false, true}) {
    SCOPED_TRACE(tools ? "tools on" : "player build");
    game::DevelopmentBuild::enabled = tools;
    const std::string activation = tools ? "Activate debug" : "Activate";

    // The three clients are checked in turn and the first two share this call list. Clearing it
    // before each makes front() the first call of the client under test.
    cloud->calls.clear();
    // The store is reset so that Initialize activates its client again in the second pass, under
    // the other switch setting.
    game::VoziDAZ::Reset();
    game::VoziDAZ::Initialize(true, nullptr);
    ASSERT_FALSE(cloud->calls.empty());
    EXPECT_EQ(cloud->calls.front(), activation) << "save store";

    cloud->calls.clear();
    engine::GameObject* boards = world->CreateObject("Leaderboards");
    boards->AddComponent<game::LeaderboardManager>();
    ASSERT_FALSE(cloud->calls.empty());
    EXPECT_EQ(cloud->calls.front(), activation) << "leaderboards";
    world->Destroy(boards);

    auto recording = std::make_unique<engine::RecordingAnalytics>();
    // The pointer is taken before ownership moves to Analytics. It is used only within this pass,
    // because the next one installs a new recorder.
    engine::RecordingAnalytics* analytics = recording.get();
    engine::Analytics::SetInstance(std::move(recording));
    engine::GameObject* starter = world->CreateObject("Analytics");
    starter->AddComponent<game::AnalyticsInitializer>();
    EXPECT_EQ(analytics->activations, 1);
    EXPECT_EQ(analytics->logging, tools) << "analytics";
    world->Destroy(starter);
    // Destroyed objects go away on a step, so this one clears both managers before the next pass
    // creates its own.
    Step();
  }
}

}  // namespace
