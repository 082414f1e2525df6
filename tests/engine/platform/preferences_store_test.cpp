/*
 * Drives the key-value preferences store against real files in a fresh temporary folder, then
 * checks the JSON depth limits behind it and how a save survives the death of its process. The
 * store is reached through static calls and loads its file on first use, so a test can plant raw
 * bytes beforehand and watch the load react. Reset drops what is in memory, which makes the next
 * read prove what Save put on disk. The kill tests use separate PreferencesFile objects and a
 * forked child that dies at a chosen stage of the atomic write.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Log.hpp"
#include "engine/platform/AtomicFile.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "tests/support/TestPaths.hpp"

using namespace engine;
namespace fs = std::filesystem;

class PreferencesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = testsupport::MakeTempDir("prefs");
    UserData::SetFolder(dir);
    file = fs::path(dir) / PreferencesStore::kFileName;
  }
  // The store, the atomic writer and the user-data folder are static state that outlives the
  // fixture object, so each is reset here or the next test would inherit it.
  void TearDown() override {
    PreferencesStore::Reset();
    AtomicFile::Reset();
    UserData::Reset();
    fs::remove_all(dir);
  }
  // The temporary stream is destroyed at the end of the statement, so the bytes are on file before
  // the next line runs.
  static void WriteRaw(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

  std::string dir;
  fs::path file;
};

TEST_F(PreferencesStoreTest, RoundTripThroughTheFile) {
  PreferencesStore::SetString("LastScene", "Хаб «Начало»");
  PreferencesStore::SetInt("LocationLevel", 7);
  PreferencesStore::SetInt("ScheduledDailyQuestNotificationId", -1);
  EXPECT_FALSE(fs::exists(file)) << "values stay in memory until Save";
  ASSERT_TRUE(PreferencesStore::Save());

  // Without this Reset the reads below would be answered from memory and would pass even if Save
  // had written nothing.
  PreferencesStore::Reset();
  EXPECT_EQ(PreferencesStore::GetString("LastScene"), "Хаб «Начало»");
  // The defaults passed here differ from the stored values (1 against 7, then 0 against -1), so a
  // silent fallback cannot pass for a successful read.
  EXPECT_EQ(PreferencesStore::GetInt("LocationLevel", 1), 7);
  EXPECT_EQ(PreferencesStore::GetInt("ScheduledDailyQuestNotificationId", 0), -1);
  EXPECT_EQ(PreferencesStore::GetInt("Missing", 3), 3);
  EXPECT_EQ(PreferencesStore::GetInt("LastScene", 5), 5) << "a text key reads as the int default";
  EXPECT_EQ(PreferencesStore::GetString("LocationLevel", "none"), "none");

  EXPECT_TRUE(PreferencesStore::HasKey("LocationLevel"));
  PreferencesStore::DeleteKey("LocationLevel");
  EXPECT_FALSE(PreferencesStore::HasKey("LocationLevel"));
  PreferencesStore::Save();
  PreferencesStore::Reset();
  EXPECT_FALSE(PreferencesStore::HasKey("LocationLevel"));
  EXPECT_TRUE(PreferencesStore::HasKey("LastScene"));
  PreferencesStore::DeleteAll();
  PreferencesStore::Save();
  PreferencesStore::Reset();
  EXPECT_FALSE(PreferencesStore::HasKey("LastScene"));
}

TEST_F(PreferencesStoreTest, CorruptFileIsSetAsideAndStoreStartsEmpty) {
  // The text breaks off inside the second key. The first member is complete, yet it is not
  // salvaged: the read below gives the default 0, not 4.
  WriteRaw(file, "{\"LocationLevel\": 4, \"LastSc");
  LogCapture log;
  EXPECT_EQ(PreferencesStore::GetInt("LocationLevel", 0), 0);
  EXPECT_TRUE(log.Contains(file.string(), LogLevel::Error));
  fs::path aside = file;
  // Path += appends without a separator, so the suffix follows the whole file name, extension
  // included.
  aside += ".corrupt-1";
  ASSERT_TRUE(fs::exists(aside));
  PreferencesStore::SetInt("LocationLevel", 2);
  ASSERT_TRUE(PreferencesStore::Save());
  PreferencesStore::Reset();
  EXPECT_EQ(PreferencesStore::GetInt("LocationLevel", 0), 2);
  // The copy is read after the later Save, which shows that a new save leaves the set-aside bytes
  // as they were.
  std::ifstream kept(aside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "{\"LocationLevel\": 4, \"LastSc");
}

TEST_F(PreferencesStoreTest, NonObjectFileCountsAsCorrupt) {
  // This is valid JSON, but an array at the top level has no keys to look up.
  WriteRaw(file, "[1,2]");
  LogCapture log;
  EXPECT_FALSE(PreferencesStore::HasKey("x"));
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// One member nested 80,000 deep: unreadable, set aside whole, and the store saves at once.
TEST_F(PreferencesStoreTest, DeeplyNestedFileIsSetAsideAndTheStoreSaves) {
  // The brackets balance, so depth is the one thing wrong with this text: 80,000 arrays inside one
  // object.
  const std::string deep = "{\"local_save\":" + std::string(80000, '[') + std::string(80000, ']') + "}";
  WriteRaw(file, deep);
  LogCapture log;
  EXPECT_FALSE(PreferencesStore::HasKey("local_save"));
  EXPECT_TRUE(log.Contains("nested deeper", LogLevel::Error));
  PreferencesStore::SetInt("LocationLevel", 3);
  ASSERT_TRUE(PreferencesStore::Save());
  PreferencesStore::Reset();
  EXPECT_EQ(PreferencesStore::GetInt("LocationLevel", 0), 3);
  fs::path aside = file;
  aside += ".corrupt-1";
  std::ifstream kept(aside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), deep);
}

TEST(JsonTextTest, NestingIsCountedOutsideStringsAndBoundedBothWays) {
  const int limit = JsonText::kMaxDepth;
  // Depth counts the open arrays and objects at the deepest point. In the second row the object,
  // its array, the inner object and the empty array make 4, while a bare 12 opens nothing and
  // gives 0.
  struct Case {
    std::string text;
    int depth;
  } cases[] = {
      {"12", 0},
      {R"({"a":[1,{"b":[]}]})", 4},
      {R"(["[[[[", "\"[[", "\\"])", 1},  // brackets in strings, escaped quotes and backslashes
      {R"({"a":"]]]]","b":[[1]]})", 3},   // closing brackets in a string do not lower the count
      {std::string(limit, '[') + std::string(limit, ']'), limit},
  };
  for (const Case& c : cases) EXPECT_EQ(JsonText::NestingDepth(c.text), c.depth) << c.text;

  // The limit is inclusive: text nested exactly that deep parses, and one more level is refused.
  EXPECT_TRUE(JsonText::Parse(std::string(limit, '[') + std::string(limit, ']')));
  EXPECT_FALSE(JsonText::Parse(std::string(limit + 1, '[') + std::string(limit + 1, ']')));
  // A deeper value built in code is never written by recursion.
  Json deep = Json::array();
  // Each pass puts an empty array into the innermost one and steps into it. No parent is appended
  // to twice, so the pointer stays valid, and 100,000 passes plus the root give 100,001.
  Json* tip = &deep;
  for (int i = 0; i < 100000; ++i) {
    tip->push_back(Json::array());
    tip = &tip->back();
  }
  EXPECT_EQ(JsonText::Depth(deep), 100001);
  EXPECT_EQ(JsonText::Dump(deep), "null");
}

// A child process saves "new" over "old" and is killed at a stage of the write; the parent then
// reads the file back.
static std::string SurviveKillAt(const fs::path& file, AtomicFile::Stage stage) {
  {
    PreferencesFile prefs(file);
    prefs.SetString("value", "old");
    prefs.Save();
  }
  pid_t child = fork();
  if (child == 0) {
    // The hook is set after the fork, so it exists in the child's memory alone. SIGKILL cannot be
    // caught, so no destructor or buffered write runs after that stage.
    AtomicFile::SetStageHookForTests([stage](AtomicFile::Stage s) {
      if (s == stage) ::kill(::getpid(), SIGKILL);
    });
    PreferencesFile prefs(file);
    prefs.SetString("value", std::string(100000, 'n'));
    // Save does not return when the hook fires. If the stage is never reached, the child leaves
    // with code 0 and the parent's signal check fails.
    prefs.Save();
    ::_exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  // The capture starts before the file is reopened so that errors from loading it are counted.
  LogCapture log;
  PreferencesFile reread(file);
  EXPECT_EQ(log.Count(LogLevel::Error), 0) << "the file must never be half written";
  return reread.GetString("value", "missing");
}

TEST_F(PreferencesStoreTest, KilledBeforeRenameKeepsOldValue) {
  EXPECT_EQ(SurviveKillAt(file, AtomicFile::Stage::TempWritten), "old");
  EXPECT_FALSE(fs::exists(AtomicFile::TempPathFor(file))) << "the stale temp file is cleaned at load";
}

TEST_F(PreferencesStoreTest, KilledAfterRenameHasNewValue) {
  EXPECT_EQ(SurviveKillAt(file, AtomicFile::Stage::Renamed), std::string(100000, 'n'));
}

TEST_F(PreferencesStoreTest, SaveIntoMissingFolderFailsLoudlyAndKeepsValues) {
  // The parent of prefs.json is turned into a regular file on the next line, so nothing can be
  // created beneath it, whatever rights the user has.
  PreferencesStore::Open(fs::path(dir) / "file-not-folder" / "prefs.json");
  WriteRaw(fs::path(dir) / "file-not-folder", "x");
  PreferencesStore::SetInt("k", 1);
  LogCapture log;
  EXPECT_FALSE(PreferencesStore::Save());
  EXPECT_TRUE(log.Contains("prefs.json", LogLevel::Error));
  // A failed save must not cost the value in memory, so that a later Save can still write it.
  EXPECT_EQ(PreferencesStore::GetInt("k"), 1);
}
