// Writes on the background writer: the newest bytes of a file land last and a burst of writes is
// merged into one, a failure says why, and the preferences file built on it keeps its values'
// order against its own synchronous saves and a fresh instance reading the same file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/platform/AtomicFile.hpp"
#include "engine/platform/BackgroundFileWriter.hpp"
#include "engine/platform/PreferencesFile.hpp"
#include "tests/support/TestPaths.hpp"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class BackgroundWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { dir = testsupport::MakeTempDir("writer"); }
  void TearDown() override {
    AtomicFile::Reset();
    fs::remove_all(dir);
  }
  static std::function<Result<std::string>()> Bytes(std::string text) {
    return [text] { return Result<std::string>(text); };
  }
  // Every write stalls at its temp file for `ms` milliseconds: a slow disk.
  void SlowDisk(int ms) {
    AtomicFile::SetStageHookForTests([ms](AtomicFile::Stage stage) {
      if (stage == AtomicFile::Stage::TempWritten) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
  }
  std::string OnDisk(const fs::path& file) {
    auto text = AtomicFile::Read(file);
    return text ? text.Value() : "(" + text.Error() + ")";
  }

  fs::path dir;
};

TEST_F(BackgroundWriterTest, TheNewestBytesLandLastAndAQueuedBurstIsOneWrite) {
  const fs::path file = dir / "slot.txt", other = dir / "other.txt";
  // The first write is held at its temp file until the rest are queued behind it.
  std::atomic<bool> entered{false}, release{false};
  std::atomic<int> writes{0};
  AtomicFile::SetStageHookForTests([&](AtomicFile::Stage stage) {
    if (stage != AtomicFile::Stage::TempWritten) return;
    if (writes++ == 0) {
      entered = true;
      while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  });
  auto first = BackgroundFileWriter::Write(file, Bytes("first"));
  while (!entered) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  std::vector<std::shared_ptr<const FileWrite>> burst;
  for (int i = 1; i <= 20; ++i) burst.push_back(BackgroundFileWriter::Write(file, Bytes("save " + std::to_string(i))));
  auto elsewhere = BackgroundFileWriter::Write(other, Bytes("other"));
  EXPECT_FALSE(first->Done());
  EXPECT_FALSE(burst.back()->Done());
  release = true;

  BackgroundFileWriter::WaitFor(file);
  EXPECT_EQ(OnDisk(file), "save 20");
  for (const auto& write : burst) EXPECT_TRUE(write->Done() && write->Succeeded());
  EXPECT_TRUE(first->Succeeded());
  EXPECT_TRUE(elsewhere->Wait());
  EXPECT_EQ(OnDisk(other), "other");
  EXPECT_EQ(writes, 3) << "the first, the burst as one, the other file";
}

TEST_F(BackgroundWriterTest, AFailedWriteSaysWhyAndTheNextOneLands) {
  const fs::path file = dir / "slot.txt";
  fs::create_directory(AtomicFile::TempPathFor(file));  // the temp file cannot be made
  auto failed = BackgroundFileWriter::Write(file, Bytes("lost?"));
  EXPECT_FALSE(failed->Wait());
  EXPECT_NE(failed->Error().find("slot.txt"), std::string::npos) << failed->Error();
  auto refused = BackgroundFileWriter::Write(file, [] { return Result<std::string>(Failure{"no text"}); });
  EXPECT_FALSE(refused->Wait());
  EXPECT_NE(refused->Error().find("no text"), std::string::npos) << refused->Error();

  fs::remove(AtomicFile::TempPathFor(file));
  auto next = BackgroundFileWriter::Write(file, Bytes("kept"));
  EXPECT_TRUE(next->Wait());
  EXPECT_TRUE(next->Error().empty());
  EXPECT_EQ(OnDisk(file), "kept");
}

// A synchronous save after a background one is never overtaken by the older write, and a second
// instance on the same file reads what the first handed over.
TEST_F(BackgroundWriterTest, PreferencesKeepTheirOrderOnASlowDisk) {
  const fs::path file = dir / "preferences.json";
  SlowDisk(30);
  {
    PreferencesFile prefs(file);
    prefs.SetString("value", "background");
    ASSERT_NE(prefs.SaveInBackground(), nullptr);
    prefs.SetString("value", "at once");
    ASSERT_TRUE(prefs.Save());
    EXPECT_EQ(OnDisk(file), "{\"value\":\"at once\"}");

    prefs.SetString("value", "handed over");
    auto write = prefs.SaveInBackground();
    ASSERT_NE(write, nullptr);
    EXPECT_FALSE(prefs.HasUnsavedChanges());
    auto again = prefs.SaveInBackground();
    EXPECT_TRUE(again->Done() ? again->Succeeded() : again == write) << "nothing new: the write under way answers";
    PreferencesFile reader(file);  // waits for the write under way
    EXPECT_EQ(reader.GetString("value"), "handed over");
  }
  {
    PreferencesFile prefs(file);
    prefs.SetString("value", "last");
    ASSERT_NE(prefs.SaveInBackground(), nullptr);
  }  // an instance that goes away waits for its writes
  EXPECT_EQ(OnDisk(file), "{\"value\":\"last\"}");
}

TEST_F(BackgroundWriterTest, PreferencesRefuseAtOnceWhatCannotBeWrittenAndLogLaterFailures) {
  const fs::path blocker = dir / "blocker";
  { std::ofstream(blocker) << "x"; }
  LogCapture logs;
  PreferencesFile blocked(blocker / "preferences.json");
  blocked.SetInt("LocationLevel", 2);
  EXPECT_EQ(blocked.SaveInBackground(), nullptr) << "the folder is a file";
  EXPECT_TRUE(logs.Contains("cannot create the folder", LogLevel::Error));
  EXPECT_TRUE(blocked.HasUnsavedChanges());

  const fs::path file = dir / "preferences.json";
  PreferencesFile prefs(file);
  fs::create_directory(AtomicFile::TempPathFor(file));
  prefs.SetInt("LocationLevel", 3);
  auto write = prefs.SaveInBackground();
  ASSERT_NE(write, nullptr);
  EXPECT_FALSE(prefs.WaitForWrites());
  EXPECT_TRUE(logs.Contains("Preferences: cannot save", LogLevel::Error));
  EXPECT_TRUE(prefs.HasUnsavedChanges()) << "the failed write's values count as unsaved again";
  fs::remove(AtomicFile::TempPathFor(file));
  ASSERT_NE(prefs.SaveInBackground(), nullptr);
  EXPECT_TRUE(prefs.WaitForWrites());
  EXPECT_EQ(PreferencesFile(file).GetInt("LocationLevel"), 3);
}

}  // namespace
