/*
 * Tests the save store from typed values down to the encrypted text in the preferences file.
 * Setters change VoziDAZ::data in memory, Save() writes it once a record was loaded and applied,
 * and Restart() followed by a load shows what reached the disk. StartLocal() brings the store to
 * the point where saving is allowed. Other tests put damaged, foreign or random text where the
 * save belongs and check that loading copes with it and that unreadable text is kept.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/platform/Cipher.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "tests/game/core/SaveFixture.hpp"

using game::DataState;
using game::VoziDAZ;

namespace {

class SaveStoreTest : public SaveFixture {};

TEST_F(SaveStoreTest, TypedValuesConvertAsStored) {
  VoziDAZ::SetInt("gold", 5);
  VoziDAZ::SetString("name", "Рыцарь");
  // Setting a key again replaces its value in place, so there are still two items and gold stays
  // first.
  VoziDAZ::SetInt("gold", 7);
  ASSERT_EQ(VoziDAZ::data.items.size(), 2u);
  EXPECT_EQ(VoziDAZ::data.items[0], (game::SaveData{"gold", "7"}));

  // Text that does not convert gives the caller's default: "12.5" reads as -1 for an int but as
  // 12.5 for a float. Spaces around a number are ignored. The bool default is true, so "0" is the
  // one case here that turns it to false.
  struct Case {
    std::string stored;
    int asInt;
    float asFloat;
    bool asBoolDefaultTrue;
  };
  const Case cases[] = {
      {"12.5", -1, 12.5f, true},  {" 42 ", 42, 42.0f, true}, {"-3", -3, -3.0f, true},
      {"true", -1, -1.0f, true},  {"0", 0, 0.0f, false},     {"1", 1, 1.0f, true},
      {"abc", -1, -1.0f, true},   {"", -1, -1.0f, true},
  };
  for (const Case& c : cases) {
    VoziDAZ::SetString("k", c.stored);
    EXPECT_EQ(VoziDAZ::GetInt("k", -1), c.asInt) << c.stored;
    EXPECT_FLOAT_EQ(VoziDAZ::GetFloat("k", -1.0f), c.asFloat) << c.stored;
    EXPECT_EQ(VoziDAZ::GetBool("k", true), c.asBoolDefaultTrue) << c.stored;
  }
  // The float is stored as the short text 0.1, yet it must read back as exactly the same float.
  VoziDAZ::SetFloat("f", 0.1f);
  EXPECT_EQ(VoziDAZ::GetString("f", ""), "0.1");
  EXPECT_EQ(VoziDAZ::GetFloat("f", 0), 0.1f);
  VoziDAZ::SetBool("b", true);
  EXPECT_EQ(VoziDAZ::GetString("b", ""), "1");
  EXPECT_EQ(VoziDAZ::GetString("missing", "dflt"), "dflt");
}

TEST_F(SaveStoreTest, SetterGateRefusesOnlyWhatItShould) {
  // With these flags the tutorial gate is closed. Gold and TutorialX still pass, while
  // AllyLevel_tank and volume are refused, and a refused setter returns false.
  VoziDAZ::SetTutorialStatus(true, false, false);
  EXPECT_FALSE(VoziDAZ::CanSaveInTutorial(false));
  EXPECT_TRUE(VoziDAZ::SetInt("gold", 1));
  EXPECT_FALSE(VoziDAZ::SetInt("AllyLevel_tank", 2));
  EXPECT_FALSE(VoziDAZ::SetFloat("volume", 0.5f));
  EXPECT_TRUE(VoziDAZ::SetFloat("TutorialX", 0.5f));
  // forceSave passes the gate for the same key that was refused above.
  EXPECT_TRUE(VoziDAZ::SetBool("AllyLevel_tank", true, /*forceSave*/ true));
  EXPECT_EQ(VoziDAZ::GetData("AllyLevel_tank") != nullptr, true);
  VoziDAZ::SetTutorialStatus(true, true, true);
  EXPECT_TRUE(VoziDAZ::SetInt("AllyLevel_tank", 2));
}

TEST_F(SaveStoreTest, SaveGates) {
  StartLocal();
  EXPECT_TRUE(VoziDAZ::Save(false));

  auto* tm = world->CreateObject("tutorial")->AddComponent<game::TutorialManager>();
  // The derived struct gives the test a way to set instance_, so the store finds the manager made
  // here.
  struct Expose : game::TutorialManager {
    static void Set(game::TutorialManager* t) { instance_ = t; }
  };
  Expose::Set(tm);
  tm->isTutorialActive = true;
  game::TutorialStepData plain{"STEP_1", false, false}, checkpoint{"STEP_2", true, false};
  tm->currentTutorialStep = &plain;
  // Forcing does not help on a plain step, while the checkpoint step below lets even an unforced
  // save through.
  EXPECT_FALSE(VoziDAZ::Save(true));
  tm->currentTutorialStep = &checkpoint;
  EXPECT_TRUE(VoziDAZ::Save(false));
  // An active tutorial without a current step is the case where forcing decides: the unforced save
  // is refused and the forced one goes through.
  tm->currentTutorialStep = nullptr;
  EXPECT_FALSE(VoziDAZ::Save(false));
  EXPECT_TRUE(VoziDAZ::Save(true));
  tm->isTutorialActive = false;

  // While data is loading, a forced save is refused as well. The flag is static, so it is put back
  // for later tests.
  game::VoziDAZLoader::isLoadingData = true;
  EXPECT_FALSE(VoziDAZ::Save(true));
  game::VoziDAZLoader::isLoadingData = false;
}

TEST_F(SaveStoreTest, NothingIsSavedBeforeARecordWasLoadedAndApplied) {
  // A stored copy exists; a store that never loaded it must not overwrite it.
  StartLocal();
  VoziDAZ::SetInt("gold", 900);
  ASSERT_TRUE(VoziDAZ::Save(true));
  std::string stored = StoredLocal();
  Restart();
  // Gives the store a value that would replace the stored 900 if one of the saves below went
  // through.
  VoziDAZ::SetInt("gold", 0);
  EXPECT_FALSE(VoziDAZ::Save(true));  // not initialised
  VoziDAZ::Initialize(false, nullptr);
  EXPECT_FALSE(VoziDAZ::Save(true));  // initialised but not applied (a loader time-out)
  EXPECT_EQ(StoredLocal(), stored);
}

TEST_F(SaveStoreTest, RecordRoundTripsWithOrderCyrillicAndInventory) {
  StartLocal();
  VoziDAZ::SetString("b", "второй");
  VoziDAZ::SetString("a", "first \"quoted\" \\ value");
  VoziDAZ::SetInt("gold", -12);
  game::PlayerInventorySaveData inv;
  inv.inventoryItems.push_back({"Sword_01", 1, 3, 2, "u-1", {1, 4}, {5}});
  inv.equippedItems.push_back({1, "Sword_01", 3, 2});
  VoziDAZ::data.inventoryData = inv;
  VoziDAZ::data.playTime = 123.25f;
  DataState before = VoziDAZ::data;
  // SaveLocal() writes the record as it stands, while Save() also adds elapsed play time, which
  // could upset the comparison with the copy.
  VoziDAZ::SaveLocal();
  std::string first = StoredLocal();
  VoziDAZ::SaveLocal();
  EXPECT_EQ(StoredLocal(), first);  // fixed key and IV: the same text

  Restart();
  DataState after = VoziDAZ::LoadLocalData();
  EXPECT_EQ(after, before);

  // The JSON members follow the field order.
  std::string json = VoziDAZ::SerializeData(before);
  EXPECT_LT(json.find("\"playTime\""), json.find("\"items\""));
  EXPECT_LT(json.find("\"items\""), json.find("\"inventoryData\""));
  EXPECT_LT(json.find("\"inventoryData\""), json.find("\"activePotionId\""));
  EXPECT_LT(json.find("\"activePotionId\""), json.find("\"activePotionExpirationTimeUnix\""));
}

TEST_F(SaveStoreTest, HandMadeRecordWithEveryMemberReads) {
  const std::string text =
      R"({"playTime":500.5,"items":[{"Key":"gold","Value":"250"},{"Key":"имя","Value":"Герой"}],)"
      R"("inventoryData":{"inventoryItems":[{"itemID":"Key_T1","quantity":1,"level":4,"enhancementLevel":0,)"
      R"("uniqueId":"k1","positiveAffixes":[2],"negativeAffixes":[3,6]}],)"
      R"("equippedItems":[{"slot":4,"itemID":"Chest_02","level":2,"enhancementLevel":1}]},)"
      R"("activePotionId":"","activePotionExpirationTimeUnix":0})";
  auto record = VoziDAZ::DeserializeData(text);
  ASSERT_TRUE(record);
  EXPECT_FLOAT_EQ(record->playTime, 500.5f);
  ASSERT_EQ(record->items.size(), 2u);
  EXPECT_EQ(record->items[1].Key, "имя");
  ASSERT_TRUE(record->inventoryData);
  EXPECT_EQ(record->inventoryData->inventoryItems[0].negativeAffixes, (std::vector<int>{3, 6}));
  EXPECT_EQ(record->inventoryData->equippedItems[0].slot, 4);
  // Writing the record again must give the same bytes, so the text above has the writer's member
  // order and no spaces.
  EXPECT_EQ(VoziDAZ::SerializeData(*record), text);
}

TEST_F(SaveStoreTest, UnreadableLocalCopyLoadsEmptyAndIsKept) {
  StartLocal();
  VoziDAZ::SetInt("gold", 77);
  ASSERT_TRUE(VoziDAZ::Save(true));
  std::string good = StoredLocal();
  std::string flipped = good;
  // Swaps one character in the middle for another Base64 character. Length and alphabet stay
  // right, so the damage has to be noticed after decoding.
  flipped[flipped.size() / 2] = flipped[flipped.size() / 2] == 'A' ? 'B' : 'A';
  auto wrongKey = engine::Cipher::EncryptToBase64("{\"playTime\":1}", "ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ", kIv);
  const std::string cases[] = {
      "",                                  // empty
      "not base64 at all!",                // bad characters
      good.substr(0, good.size() - 5),     // truncated
      flipped,                             // bit flip
      wrongKey.Value(),                    // another key
      engine::Cipher::Base64Encode(std::string("short")),  // not a whole block
  };
  for (const std::string& text : cases) {
    Restart();
    // Removes the backups of the previous input, so one found below belongs to this input.
    engine::PreferencesStore::DeleteAll();
    engine::PreferencesStore::SetString(VoziDAZ::LOCAL_SAVE_KEY, text);
    engine::LogCapture logs;
    DataState loaded = VoziDAZ::LoadLocalData();
    EXPECT_EQ(loaded, DataState{}) << "input: " << text;
    EXPECT_EQ(logs.Count(engine::LogLevel::Error), 1) << "input: " << text;
    // The unreadable text is kept under a backup key, on disk.
    std::ifstream in(prefsFile);
    // With exceptions off, a file that does not parse gives a discarded value instead of throwing
    // out of the test.
    auto onDisk = nlohmann::json::parse(in, nullptr, false);
    bool kept = false;
    for (auto& [key, value] : onDisk.items())
      if (key.rfind(VoziDAZ::UNREADABLE_SAVE_PREFIX, 0) == 0 && value == text) kept = true;
    EXPECT_TRUE(kept) << "input: " << text;
  }
}

// A preferences file nested 80,000 deep is set aside whole; the game starts on an empty record and saves.
TEST_F(SaveStoreTest, ADeeplyNestedPreferencesFileIsKeptAsideAndTheGameSaves) {
  const std::string deep = "{\"local_save\":" + std::string(80000, '[') + std::string(80000, ']') + "}";
  { std::ofstream(prefsFile) << deep; }
  // The file was written past the store, which reads it again on restart.
  Restart();
  engine::LogCapture logs;
  StartLocal();
  EXPECT_EQ(VoziDAZ::data, DataState{});
  VoziDAZ::SetInt("gold", 3);
  ASSERT_TRUE(VoziDAZ::Save(true));
  Restart();
  StartLocal();
  EXPECT_EQ(VoziDAZ::GetInt("gold", 0), 3);
  // The file set aside must hold the same bytes as the one that could not be read.
  std::ifstream aside(prefsFile.string() + ".corrupt-1");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), deep);
}

// A "local_save" that is no text at all is kept as it stands, and survives the first save.
TEST_F(SaveStoreTest, NonTextLocalCopyIsKeptVerbatim) {
  // Valid JSON of the kinds other than text: numbers, null, an object, an array and a boolean.
  const std::string cases[] = {"12345", "null", R"({"gold":5})", "[1,2]", "true", "-0.5"};
  for (const std::string& value : cases) {
    { std::ofstream(prefsFile) << "{\"" << VoziDAZ::LOCAL_SAVE_KEY << "\":" << value << "}"; }
    Restart();
    engine::LogCapture logs;
    StartLocal();
    EXPECT_EQ(VoziDAZ::data, DataState{}) << value;
    EXPECT_TRUE(logs.Contains("not a text", engine::LogLevel::Error)) << value;
    VoziDAZ::SetInt("gold", 1);
    ASSERT_TRUE(VoziDAZ::Save(true));
    ASSERT_TRUE(VoziDAZ::WaitForWrites());  // the file is read and replaced behind the store's back
    std::ifstream in(prefsFile);
    auto onDisk = nlohmann::json::parse(in, nullptr, false);
    // Values are compared as parsed JSON, so an object has to stay an object and not become a
    // text. The count must be exactly 1, which also rules out a second backup made by the save.
    int kept = 0;
    for (auto& [key, stored] : onDisk.items())
      if (key.rfind(VoziDAZ::UNREADABLE_SAVE_PREFIX, 0) == 0 && stored == nlohmann::json::parse(value)) ++kept;
    EXPECT_EQ(kept, 1) << value;
    std::filesystem::remove(prefsFile);
  }
}

TEST_F(SaveStoreTest, PlayTimeAddsOnlyTheTimeSinceThePreviousSave) {
  StartLocal();
  StepSeconds(10);
  ASSERT_TRUE(VoziDAZ::Save(false));
  float first = VoziDAZ::data.playTime;
  EXPECT_NEAR(first, 10, 0.1);
  StepSeconds(5);
  ASSERT_TRUE(VoziDAZ::Save(false));
  // The second save adds 5 to the 10 already counted. Adding the whole session again would give
  // 25.
  EXPECT_NEAR(VoziDAZ::data.playTime, 15, 0.1);
  engine::Time::SetTimeScale(0);  // real time still counts
  StepSeconds(5);
  ASSERT_TRUE(VoziDAZ::Save(false));
  EXPECT_NEAR(VoziDAZ::data.playTime, 20, 0.1);
}

TEST_F(SaveStoreTest, FailedWriteIsReportedAndKeepsTheChanges) {
  StartLocal();
  // A preferences file whose folder is a plain file cannot be written.
  std::filesystem::path blocker = dir / "blocker";
  { std::ofstream(blocker) << "x"; }
  engine::PreferencesStore::Open(blocker / "preferences.json");
  VoziDAZ::SetInt("gold", 5);
  engine::LogCapture logs;
  EXPECT_FALSE(VoziDAZ::Save(true));
  EXPECT_TRUE(logs.Contains("Save failed", engine::LogLevel::Error));
  EXPECT_EQ(VoziDAZ::GetInt("gold", 0), 5);
  EXPECT_FLOAT_EQ(VoziDAZ::data.playTime, 0);
  // With a writable path again, the value still held in memory is saved without being set a second
  // time.
  engine::PreferencesStore::Open(prefsFile);
  EXPECT_TRUE(VoziDAZ::Save(true));
  Restart();
  EXPECT_EQ(VoziDAZ::LoadLocalData().items, (std::vector<game::SaveData>{{"gold", "5"}}));
}

// The player hears of a failing save once per run of failures, not at every gold pickup.
TEST_F(SaveStoreTest, AFailingSaveShowsTheNoticeOncePerRunOfFailures) {
  auto [panel, text] = MakeToast();
  StartLocal();
  std::filesystem::path blocker = dir / "blocker";
  { std::ofstream(blocker) << "x"; }
  // Points the store at the blocked path on every call, so it fails even after a test step has
  // opened the good file.
  auto failingSave = [&] {
    engine::PreferencesStore::Open(blocker / "preferences.json");
    VoziDAZ::SetInt("gold", 5);
    return VoziDAZ::Save(false);
  };
  engine::LogCapture quiet;
  EXPECT_FALSE(failingSave());
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text, VoziDAZ::SAVE_FAILED_NOTICE);
  // Long enough for the notice to disappear, so a second one would be seen when the panel is
  // checked again.
  StepSeconds(5);
  ASSERT_FALSE(panel->activeSelf());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(failingSave());
  EXPECT_FALSE(panel->activeSelf()) << "one notice for the run of failures";
  engine::PreferencesStore::Open(prefsFile);
  // A save that works ends the run of failures, so the next failure shows the notice again.
  ASSERT_TRUE(VoziDAZ::Save(false));
  EXPECT_FALSE(failingSave());
  EXPECT_TRUE(panel->activeSelf()) << "a new run of failures after a save that worked";
  EXPECT_EQ(VoziDAZ::GetInt("gold", 0), 5);
}

TEST_F(SaveStoreTest, SecondInitializeOnlyReports) {
  std::vector<std::string> statuses;
  int initialised = 0;
  VoziDAZ::OnDataInitialized.Add([&] { ++initialised; });
  VoziDAZ::Initialize(false, [&](const std::string& s) { statuses.push_back(s); });
  // The second call passes on a status but does not load again or raise OnDataInitialized, so the
  // counter stays at 1.
  VoziDAZ::Initialize(false, [&](const std::string& s) { statuses.push_back(s); });
  EXPECT_EQ(statuses, (std::vector<std::string>{"Локальный режим: данные загружены", "VoziDAZ уже инициализирован."}));
  EXPECT_EQ(initialised, 1);
}

// Random and mutated texts through the load path: no crash, no exception, an empty or parsed record.
TEST_F(SaveStoreTest, LoadPathSurvivesRandomAndMutatedInput) {
  StartLocal();
  VoziDAZ::SetString("key", "value");
  VoziDAZ::data.inventoryData = game::PlayerInventorySaveData{};
  // Puts an item with affixes into the record, so the mutations can also hit the inventory part of
  // the JSON.
  VoziDAZ::data.inventoryData->inventoryItems.push_back({"Item", 1, 1, 0, "u", {1}, {2}});
  std::string json = VoziDAZ::SerializeData(VoziDAZ::data);
  ASSERT_TRUE(VoziDAZ::Save(true));
  std::string good = StoredLocal();
  // A fixed seed makes the inputs the same in every run, so a failure can be repeated. The
  // unsigned arithmetic wraps by definition.
  uint32_t state = 12345;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  engine::LogCapture quiet;
  for (int i = 0; i < 400; ++i) {
    std::string mutatedJson = json, mutatedText = good;
    // The bound is drawn anew on each pass; the first pass always runs and a fifth never does, so
    // a round makes one to four changes.
    for (int m = 0; m < 1 + int(next() % 4); ++m) {
      mutatedJson[next() % mutatedJson.size()] = static_cast<char>(next() & 0xff);
      // Mostly Base64 characters, so many mutated texts get past decoding; '=' misplaces padding
      // and '!' is outside the alphabet.
      mutatedText[next() % mutatedText.size()] = "ABCxyz019+/=!"[next() % 13];
    }
    // Noise is 0 to 63 bytes long, so empty input can occur too.
    std::string noise(next() % 64, '\0');
    for (char& c : noise) c = static_cast<char>(next() & 0xff);
    // The parser gets both kinds of broken input in each round, while the stored copy alternates:
    // mutated text in odd rounds, noise in even ones.
    EXPECT_NO_THROW({
      VoziDAZ::DeserializeData(mutatedJson);
      VoziDAZ::DeserializeData(noise);
      engine::PreferencesStore::SetString(VoziDAZ::LOCAL_SAVE_KEY, i % 2 ? mutatedText : noise);
      VoziDAZ::LoadLocalData();
    });
  }
}

}  // namespace
