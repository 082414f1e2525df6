/*
 * Checks which analytics events the game code produces and how they are written out, from the
 * AnalyticsEvents call down to the stored text. A test installs a reporter through
 * engine::Analytics::SetInstance, fires events, then compares either the lines of a JSON-per-line
 * file or the texts held by a RecordingAnalytics. The installed reporter, the preferences, the
 * game mode and the hero level are shared global state, so the values set before a call decide
 * what the event reports. A second fixture covers the start-up component that activates the
 * reporter with a key from the environment.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/platform/Analytics.hpp"
#include "engine/platform/FileAnalyticsReporter.hpp"
#include "engine/platform/Json.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/RecordingAnalytics.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/Analytics/AnalyticsInitializer.hpp"
#include "game/core/GameManager.hpp"
#include "tests/game/core/SaveFixture.hpp"

using game::AnalyticsEvents;
using game::GameManager;

namespace {

// Installs a file reporter before each test. A test that wants the parameter texts in memory
// replaces it with a RecordingAnalytics. The base SetUp has to run before dir is used to build the
// path.
class AnalyticsTest : public SaveFixture {
 protected:
  std::filesystem::path file;
  void SetUp() override {
    SaveFixture::SetUp();
    file = dir / "analytics.jsonl";
    engine::Analytics::SetInstance(std::make_unique<engine::FileAnalyticsReporter>(file));
  }
  // One parsed line of the file. The keys are held apart from params so that their order can be
  // compared as a plain list.
  struct Line {
    std::string event;
    std::vector<std::string> keys;
    engine::Json params;
  };
  // Reads the file while the reporter is still installed, so an event must have reached the disk
  // by the time its call returns. A line that does not parse fails the test and is skipped, which
  // also leaves the result shorter than the expected table.
  std::vector<Line> ReadLines() {
    std::vector<Line> lines;
    std::ifstream in(file);
    std::string text;
    while (std::getline(in, text)) {
      auto json = engine::JsonText::Parse(text);
      EXPECT_TRUE(json) << text;
      if (!json) continue;
      engine::Json j = std::move(json).Value();
      Line line{j["event"].get<std::string>(), {}, j["params"]};
      for (auto it = line.params.begin(); it != line.params.end(); ++it) line.keys.push_back(it.key());
      lines.push_back(std::move(line));
    }
    return lines;
  }
};

TEST_F(AnalyticsTest, EveryCatalogueEventReachesTheFileWithItsParametersInOrder) {
  // The hero level comes back as level_hero 6 and the LocationLevel preference as level 3. The
  // finish calls take neither as an argument, so both must be set before the first of them.
  game::CharacterControls::currentLevel = 6;
  engine::PreferencesStore::SetInt("LocationLevel", 3);
  AnalyticsEvents::LevelStart(3, "expedition");
  AnalyticsEvents::LevelFinishedLose();
  AnalyticsEvents::LevelFinishedWin();
  // The mode switch changes level_type to "arena" for the next finish event, while level stays 3.
  // The argument 9 is reported as wave 8, one less than the value passed in.
  GameManager::SetArenaMode();
  AnalyticsEvents::LevelFinishedArena(9);
  AnalyticsEvents::AllyUnlock("tank");
  AnalyticsEvents::AllyUpgrade("mage", 4);
  AnalyticsEvents::QuestStarted(std::string("q_1"), std::string("Первый шаг"), "MainStory");
  AnalyticsEvents::QuestCompleted(std::string("q_1"), std::string("Первый шаг"), "MainStory");
  AnalyticsEvents::DailyBonusRewarded(250, 40);
  AnalyticsEvents::TutorialStepStarted(std::string("STEP_7"), std::string("BattleIntro"));
  AnalyticsEvents::TutorialStepCompleted(std::string("STEP_7"), std::string("BattleIntro"));
  // A missing last step is reported as the text "N/A", unlike the other optional texts, which
  // become null.
  AnalyticsEvents::TutorialFinished(std::nullopt);
  // The old and new levels choose the event name: 0 to 1 gives talent_unlocked, 1 to 2 gives
  // talent_upgraded. Both carry the source "purchase".
  AnalyticsEvents::TalentPurchased("t_sword", std::string("Blade"), 0, 1);
  AnalyticsEvents::TalentPurchased("t_sword", std::string("Blade"), 1, 2);
  // Shares the name talent_unlocked with a first purchase, but its key is "level" instead of
  // "new_level" and its source is "forced".
  AnalyticsEvents::TalentForceUnlocked("t_start", std::string("Start"), 1);
  AnalyticsEvents::TalentsReset(400, 2, 7);

  using Keys = std::vector<std::string>;
  // An expected line holds the keys in order and the compact parameter text. Rows stand in the
  // order of the calls above, so a new call needs its row at the same position.
  struct Expected {
    std::string event;
    Keys keys;
    std::string params;
  };
  const std::vector<Expected> expected = {
      {"level_start", {"level", "level_hero", "level_type"}, R"({"level":3,"level_hero":6,"level_type":"expedition"})"},
      {"level_finished", {"level", "level_hero", "level_type", "result"},
       R"({"level":3,"level_hero":6,"level_type":"expedition","result":"lose"})"},
      {"level_finished", {"level", "level_hero", "level_type", "result"},
       R"({"level":3,"level_hero":6,"level_type":"expedition","result":"win"})"},
      {"level_finished", {"level", "level_hero", "level_type", "wave", "result"},
       R"({"level":3,"level_hero":6,"level_type":"arena","wave":8,"result":"arena_finished"})"},
      {"ally_unlock", {"ally_id"}, R"({"ally_id":"tank"})"},
      {"ally_upgrade", {"ally_id", "ally_level"}, R"({"ally_id":"mage","ally_level":4})"},
      {"quest_started", {"quest_id", "quest_name", "quest_type"},
       R"({"quest_id":"q_1","quest_name":"Первый шаг","quest_type":"MainStory"})"},
      {"quest_completed", {"quest_id", "quest_name", "quest_type"},
       R"({"quest_id":"q_1","quest_name":"Первый шаг","quest_type":"MainStory"})"},
      {"daily_bonus_rewarded", {"gold_reward", "experience_reward"}, R"({"gold_reward":250,"experience_reward":40})"},
      {"tutorial_step_started", {"step_id", "step_name"}, R"({"step_id":"STEP_7","step_name":"BattleIntro"})"},
      {"tutorial_step_completed", {"step_id", "step_name"}, R"({"step_id":"STEP_7","step_name":"BattleIntro"})"},
      {"tutorial_finished", {"last_step_id"}, R"({"last_step_id":"N/A"})"},
      {"talent_unlocked", {"talent_id", "talent_name", "new_level", "source"},
       R"({"talent_id":"t_sword","talent_name":"Blade","new_level":1,"source":"purchase"})"},
      {"talent_upgraded", {"talent_id", "talent_name", "new_level", "source"},
       R"({"talent_id":"t_sword","talent_name":"Blade","new_level":2,"source":"purchase"})"},
      {"talent_unlocked", {"talent_id", "talent_name", "level", "source"},
       R"({"talent_id":"t_start","talent_name":"Start","level":1,"source":"forced"})"},
      {"talents_reset", {"reset_cost_gold", "new_reset_count", "points_refunded"},
       R"({"reset_cost_gold":400,"new_reset_count":2,"points_refunded":7})"},
  };
  std::vector<Line> lines = ReadLines();
  // Fatal, because the loop below indexes both lists by the same position.
  ASSERT_EQ(lines.size(), expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].event, expected[i].event) << i;
    EXPECT_EQ(lines[i].keys, expected[i].keys) << expected[i].event;
    EXPECT_EQ(engine::JsonText::Dump(lines[i].params), expected[i].params) << expected[i].event;
  }
}

// An absent optional must still appear as a key with a JSON null: dropping the key would change
// the shape of the event for whoever reads it.
TEST_F(AnalyticsTest, ParameterTextIsCompactAndMissingTextsAreNull) {
  auto recording = std::make_unique<engine::RecordingAnalytics>();
  // The raw pointer is taken before the move, since recording is empty afterwards. It is only
  // borrowed and is good for as long as the installed reporter lives.
  engine::RecordingAnalytics* rec = recording.get();
  engine::Analytics::SetInstance(std::move(recording));
  AnalyticsEvents::QuestStarted(std::string("side_2"), std::nullopt, "SideQuest");
  AnalyticsEvents::TutorialStepStarted(std::nullopt, std::nullopt);
  ASSERT_EQ(rec->events.size(), 2u);
  EXPECT_EQ(rec->events[0].json, R"({"quest_id":"side_2","quest_name":null,"quest_type":"SideQuest"})");
  EXPECT_EQ(rec->events[1].json, R"({"step_id":null,"step_name":null})");
}

// In key mode the level comes from the key, here 11, and not from the LocationLevel preference,
// which is set to 2 so that a mix-up shows. The hero level of 1 is expected without being set
// here, so the 6 written by the first test must not carry over.
TEST_F(AnalyticsTest, RiftEventsReportTheKeyLevel) {
  auto recording = std::make_unique<engine::RecordingAnalytics>();
  engine::RecordingAnalytics* rec = recording.get();
  engine::Analytics::SetInstance(std::move(recording));
  engine::PreferencesStore::SetInt("LocationLevel", 2);  // the last expedition's level
  GameManager::SetKeyMode(11, std::nullopt, std::nullopt);
  AnalyticsEvents::LevelFinishedWin();
  AnalyticsEvents::LevelFinishedLose();
  EXPECT_EQ(rec->events[0].json, R"({"level":11,"level_hero":1,"level_type":"key","result":"win"})");
  EXPECT_EQ(rec->events[1].json, R"({"level":11,"level_hero":1,"level_type":"key","result":"lose"})");
  EXPECT_EQ(AnalyticsEvents::LevelType(), "key");
  // An expedition right after the rift reports "expedition".
  GameManager::SetExpeditionMode();
  EXPECT_EQ(AnalyticsEvents::LevelType(), "expedition");
  // Back in expedition mode the level is read from the preference again: 2, not the 11 left from
  // the key.
  AnalyticsEvents::LevelFinishedWin();
  EXPECT_EQ(rec->events[2].json, R"({"level":2,"level_hero":1,"level_type":"expedition","result":"win"})");
}

// Puts a RecordingAnalytics in place before a test creates the start-up component, so that
// activation, pauses and resumes can be counted.
class AnalyticsStarterTest : public SaveFixture {
 protected:
  engine::RecordingAnalytics* rec = nullptr;
  void SetUp() override {
    SaveFixture::SetUp();
    auto recording = std::make_unique<engine::RecordingAnalytics>();
    rec = recording.get();
    engine::Analytics::SetInstance(std::move(recording));
  }
  // The environment belongs to the whole process; a key left set would activate the component in
  // the test that expects none.
  void TearDown() override {
    unsetenv(game::AnalyticsInitializer::KeyEnvironmentVariable);
    SaveFixture::TearDown();
  }
};

TEST_F(AnalyticsStarterTest, ActivatesOnceWithTheConfiguredKey) {
  const char* key = "0f8fad5b-d9cb-469f-a165-70867728950e";
  setenv(game::AnalyticsInitializer::KeyEnvironmentVariable, key, 1);
  // Capturing starts before the component is added, because activation happens inside
  // AddComponent: its result is checked with no step in between.
  engine::LogCapture log;
  auto* starter = world->CreateObject("Analytics")->AddComponent<game::AnalyticsInitializer>();
  EXPECT_TRUE(starter->activated());
  EXPECT_EQ(rec->activations, 1);
  EXPECT_EQ(rec->apiKey, key);
  EXPECT_EQ(rec->sessionTimeoutSeconds, 10);
  EXPECT_TRUE(rec->crashReporting);
  for (const auto& e : log.Entries()) EXPECT_EQ(e.message.find(key), std::string::npos) << "the key is never logged";
  EXPECT_TRUE(starter->gameObject().persistent());

  // A second component must remove its own object instead of activating again. The Ref turns false
  // once the object is destroyed, which a raw pointer could not show, and the step gives the
  // destruction time to happen.
  engine::GameObject* copy = world->CreateObject("Analytics2");
  copy->AddComponent<game::AnalyticsInitializer>();
  engine::Ref<engine::GameObject> ref = copy;
  Step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(rec->activations, 1);

  // One pause and one resume are expected, so a second live component passing the same signals on
  // would be caught here too.
  world->RaiseApplicationPause(true);
  world->RaiseApplicationPause(false);
  EXPECT_EQ(rec->pauses, 1);
  EXPECT_EQ(rec->resumes, 1);
}

// With no key in the environment the reporter stays unactivated, yet an event is still written to
// its file.
TEST_F(AnalyticsStarterTest, WithoutAKeyEventsStillGoToTheLocalFile) {
  auto reporter = std::make_unique<engine::FileAnalyticsReporter>(dir / "events.jsonl");
  engine::FileAnalyticsReporter* file = reporter.get();
  engine::Analytics::SetInstance(std::move(reporter));
  auto* starter = world->CreateObject("Analytics")->AddComponent<game::AnalyticsInitializer>();
  EXPECT_FALSE(starter->activated());
  EXPECT_FALSE(file->IsActivated());
  game::AnalyticsEvents::AllyUnlock("archer");
  std::ifstream in(dir / "events.jsonl");
  std::string line;
  ASSERT_TRUE(std::getline(in, line));
  // Only part of the line is matched, which leaves open what else the reporter writes around the
  // event.
  EXPECT_NE(line.find(R"("event":"ally_unlock","params":{"ally_id":"archer"})"), std::string::npos) << line;
}

}  // namespace
