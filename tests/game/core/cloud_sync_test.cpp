/*
 * Tests how the start-up sync chooses between the local and the cloud copy of the save, and what
 * it writes back to each side. Tests store a local copy and a cloud version with chosen play times
 * and a "who" marker, start the sync against a fake game service, and then look at the marker, the
 * commits, the status texts and the raw stored texts. Later tests cover background writes made
 * after the start. VoziDAZ keeps its state globally, so cases run in a loop tear the fixture down
 * and set it up again between them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "engine/core/Log.hpp"
#include "game/core/GPSLoader/StoredNumbers.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "tests/game/core/SaveFixture.hpp"

using game::DataState;
using game::VoziDAZ;

namespace {

class CloudSyncTest : public SaveFixture {
 protected:
  // Collects the status texts in order; tests check the last one, which is what the player is left
  // with.
  std::vector<std::string> statuses;

  // Writes a local copy with the given play time and a marker value.
  void PutLocal(float playTime, const std::string& marker) {
    DataState d;
    d.playTime = playTime;
    d.items.push_back({"who", marker});
    VoziDAZ::data = d;
    VoziDAZ::SaveLocal();
    VoziDAZ::data = {};
  }
  // The play time goes both into the record and into the slot's own data. Tests with a broken
  // record bypass this helper and add the text themselves.
  void PutCloud(float playTime, const std::string& marker) {
    DataState d;
    d.playTime = playTime;
    d.items.push_back({"who", marker});
    cloud->AddVersion(VoziDAZ::CLOUD_SAVE_NAME, VoziDAZ::SerializeData(d), playTime);
  }
  // Runs the sync for at most 30 steps. The ASSERT leaves only this helper when it fails; the
  // calling test goes on.
  void StartCloud() {
    VoziDAZ::Initialize(true, [this](const std::string& s) { statuses.push_back(s); });
    for (int i = 0; i < 30 && !VoziDAZ::isInitialized; ++i) Step();
    ASSERT_TRUE(VoziDAZ::isInitialized);
    VoziDAZ::MarkLoadedDataApplied();
    Step(5);  // let a start-up commit finish
  }
  // Matches on the start of the recorded call, so whatever follows the word does not matter.
  int Commits() const {
    return static_cast<int>(std::count_if(cloud->calls.begin(), cloud->calls.end(),
                                          [](const std::string& c) { return c.rfind("Commit", 0) == 0; }));
  }
};

TEST_F(CloudSyncTest, LongerPlayTimeWinsAndTheOtherSideIsUpdated) {
  struct Case {
    float local, cloudTime;
    const char* winner;
    int commits;
    bool localRewritten;
  };
  // The side with the longer play time wins and only the other side is written: 500 against 300 in
  // the cloud gives one commit, 300 against 500 rewrites the local copy. With equal times the
  // local copy stays and nothing is written.
  const Case cases[] = {
      {300, 500, "cloud", 0, true},
      {500, 300, "local", 1, false},
      {400, 400, "local", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "local " << c.local << " cloud " << c.cloudTime);
    TearDown();
    SetUp();
    statuses.clear();
    // Starting signed out makes the sync go through the sign-in as well.
    cloud->signedIn = false;
    PutLocal(c.local, "local");
    PutCloud(c.cloudTime, "cloud");
    std::string localBefore = StoredLocal();
    StartCloud();
    EXPECT_EQ(VoziDAZ::GetString("who", ""), c.winner);
    EXPECT_EQ(Commits(), c.commits);
    EXPECT_EQ(StoredLocal() != localBefore, c.localRewritten);
    EXPECT_EQ(statuses.back(), "Облако синхронизировано");
    if (c.commits) {
      EXPECT_DOUBLE_EQ(cloud->SlotPlayedSeconds(VoziDAZ::CLOUD_SAVE_NAME), c.local);
    }
  }
}

TEST_F(CloudSyncTest, FirstUseCommitsTheLocalCopyAndANewInstallWritesNothing) {
  PutLocal(120, "local");
  StartCloud();
  EXPECT_EQ(Commits(), 1);
  EXPECT_DOUBLE_EQ(cloud->SlotPlayedSeconds(VoziDAZ::CLOUD_SAVE_NAME), 120);

  TearDown();
  SetUp();
  // With neither a local copy nor a cloud version there is nothing to save. Writing an empty
  // record here would create a save that a later sync has to compare with.
  StartCloud();
  EXPECT_EQ(Commits(), 0);
  EXPECT_EQ(VoziDAZ::data, DataState{});
  EXPECT_FALSE(engine::PreferencesStore::HasKey(VoziDAZ::LOCAL_SAVE_KEY));
}

TEST_F(CloudSyncTest, FailuresFallBackToTheLocalCopyAndWriteNothing) {
  // The arrange functions capture nothing, so plain function pointers are enough to hold them.
  struct Case {
    const char* name;
    void (*arrange)(engine::FakeGameServices&);
    const char* status;
  };
  const Case cases[] = {
      {"sign-in", [](engine::FakeGameServices& f) { f.failSignIn = true; }, "Ошибка аутентификации. Загрузка локальных данных..."},
      {"open", [](engine::FakeGameServices& f) { f.failOpen = true; }, "Ошибка облака. Локальные данные загружены."},
      {"no metadata", [](engine::FakeGameServices& f) { f.openWithoutMetadata = true; }, "Ошибка облака. Локальные данные загружены."},
      {"read", [](engine::FakeGameServices& f) { f.failRead = true; }, "Ошибка облака. Локальные данные загружены."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    statuses.clear();
    // The local copy has the longer play time, 300 against 100, so a sync that worked would commit
    // it. Zero commits therefore shows that the failure stopped the write.
    PutLocal(300, "local");
    PutCloud(100, "cloud");
    std::string localBefore = StoredLocal();
    std::string cloudBefore = cloud->SlotText(VoziDAZ::CLOUD_SAVE_NAME);
    // The fault is switched on after the cloud version is stored and before the start, so it
    // affects only the sync itself.
    c.arrange(*cloud);
    StartCloud();
    EXPECT_EQ(VoziDAZ::GetString("who", ""), "local");
    EXPECT_EQ(statuses.back(), c.status);
    EXPECT_EQ(Commits(), 0);
    EXPECT_EQ(StoredLocal(), localBefore);
    EXPECT_EQ(cloud->SlotText(VoziDAZ::CLOUD_SAVE_NAME), cloudBefore);
  }
}

// A cloud record is held to the local record's rules: one that breaks them, however long its
// play time, is a failed sync and the local copy stays as it is.
TEST_F(CloudSyncTest, AnInvalidCloudRecordIsAFailedSyncAndTheLocalCopyStays) {
  // Each text breaks one rule: items that are not a list, a value that is not text, a play time
  // given as text, too large or negative, an inventory list that is a number, and brackets nested
  // 101 deep.
  const std::string cases[] = {
      R"({"playTime":900,"items":{"Key":"who","Value":"cloud"}})",
      R"({"playTime":900,"items":[{"Key":"who","Value":7}]})",
      R"({"playTime":"900","items":[{"Key":"who","Value":"cloud"}]})",
      R"({"playTime":1e30,"items":[{"Key":"who","Value":"cloud"}]})",
      R"({"playTime":-1,"items":[{"Key":"who","Value":"cloud"}]})",
      R"({"playTime":900,"inventoryData":{"inventoryItems":5}})",
      "[" + std::string(100, '[') + std::string(100, ']') + "]",
  };
  for (const std::string& record : cases) {
    SCOPED_TRACE(record);
    TearDown();
    SetUp();
    statuses.clear();
    PutLocal(300, "local");
    // The slot itself claims 900 against the local 300, so a long play time must not make up for a
    // record that is refused.
    cloud->AddVersion(VoziDAZ::CLOUD_SAVE_NAME, record, 900);
    std::string localBefore = StoredLocal();
    engine::LogCapture logs;
    StartCloud();
    EXPECT_EQ(VoziDAZ::GetString("who", ""), "local");
    EXPECT_EQ(statuses.back(), "Ошибка облака. Локальные данные загружены.");
    EXPECT_TRUE(logs.Contains("Cloud save", engine::LogLevel::Error));
    EXPECT_EQ(Commits(), 0);
    EXPECT_EQ(StoredLocal(), localBefore);
    EXPECT_EQ(cloud->SlotText(VoziDAZ::CLOUD_SAVE_NAME), record);
    // The next save writes over the slot: the refused text is kept.
    EXPECT_EQ(engine::PreferencesStore::GetString(VoziDAZ::REFUSED_CLOUD_SAVE_KEY), record);
  }
}

// Stored numbers out of range in a winning cloud record arrive in range, as from the local copy.
TEST_F(CloudSyncTest, AWinningCloudRecordsNumbersAreBroughtIntoRange) {
  PutLocal(300, "local");
  cloud->AddVersion(VoziDAZ::CLOUD_SAVE_NAME,
                    R"({"playTime":900,"items":[{"Key":"gold","Value":"-5"},{"Key":"PlayerLevel","Value":"2147483647"}]})", 900);
  StartCloud();
  // Values are limited, not rejected: -5 becomes 0 and the largest 32-bit int becomes kMaxLevel.
  // The default of -1 tells a missing key from a stored 0.
  EXPECT_EQ(VoziDAZ::GetInt("gold", -1), 0);
  EXPECT_EQ(VoziDAZ::GetInt("PlayerLevel", -1), game::StoredNumbers::kMaxLevel);
  // A new launch from the local copy alone shows that the limited value was stored, not just held
  // in memory.
  Relaunch();
  StartLocal();
  EXPECT_EQ(VoziDAZ::GetInt("PlayerLevel", -1), game::StoredNumbers::kMaxLevel) << "written locally in range";
}

// A valid cloud record with the longer play time replaces the local one; the replaced local copy
// is kept, the latest one only.
TEST_F(CloudSyncTest, AReplacedLocalCopyIsKeptUnderItsBackupKey) {
  PutLocal(300, "first local");
  PutCloud(500, "cloud");
  std::string firstLocal = StoredLocal();
  StartCloud();
  EXPECT_EQ(VoziDAZ::GetString("who", ""), "cloud");
  EXPECT_EQ(engine::PreferencesStore::GetString(VoziDAZ::REPLACED_LOCAL_SAVE_KEY), firstLocal);

  Relaunch();
  // The second round needs the cloud to win again, so its 700 must exceed the new local 600.
  PutLocal(600, "second local");
  PutCloud(700, "newer cloud");
  std::string secondLocal = StoredLocal();
  StartCloud();
  EXPECT_EQ(VoziDAZ::GetString("who", ""), "newer cloud");
  Relaunch();
  EXPECT_EQ(engine::PreferencesStore::GetString(VoziDAZ::REPLACED_LOCAL_SAVE_KEY), secondLocal);
  std::ifstream in(prefsFile);
  // The arguments turn parse exceptions off, so a bad file gives a discarded value instead of a
  // throw.
  auto onDisk = nlohmann::json::parse(in, nullptr, false);
  // Counts over the whole preferences file, under any key, so a first backup left somewhere else
  // would also be found.
  int backups = 0;
  for (auto& [key, value] : onDisk.items())
    if (value == firstLocal || value == secondLocal) ++backups;
  EXPECT_EQ(backups, 1) << "one backup, the latest";
}

TEST_F(CloudSyncTest, BackgroundWritesKeepOneInFlightAndLandTheNewestState) {
  StartCloud();
  // Forgets the calls made during start-up so that only the commits of the saves below are
  // counted.
  cloud->calls.clear();
  VoziDAZ::SetInt("gold", 1);
  ASSERT_TRUE(VoziDAZ::Save(false));
  EXPECT_TRUE(VoziDAZ::CloudWriteInFlight());
  VoziDAZ::SetInt("gold", 2);
  ASSERT_TRUE(VoziDAZ::Save(false));
  VoziDAZ::SetInt("gold", 3);
  // Saves made during a write still succeed but start no write of their own. They are merged into
  // one that follows: the first commit has gold 1, the second has 3, and 2 is not sent separately.
  ASSERT_TRUE(VoziDAZ::Save(false));
  Step(20);
  EXPECT_FALSE(VoziDAZ::CloudWriteInFlight());
  // The first write, then one more for the saves made meanwhile; never an older state last.
  EXPECT_EQ(Commits(), 2);
  auto landed = VoziDAZ::DeserializeData(cloud->SlotText(VoziDAZ::CLOUD_SAVE_NAME));
  ASSERT_TRUE(landed);
  // The store began empty and gold was the only value set, so it is the last item.
  EXPECT_EQ(landed->items.back().Value, "3");
}

TEST_F(CloudSyncTest, FailedBackgroundWriteIsIgnoredAndRetriedByTheNextSave) {
  StartCloud();
  cloud->failCommit = true;
  VoziDAZ::SetInt("gold", 1);
  // Save reports success although the commit will fail, since the cloud write finishes later, in
  // the steps below.
  EXPECT_TRUE(VoziDAZ::Save(false));
  Step(10);
  // A failed write must clear the in-flight mark too, or later saves would wait behind it and the
  // 2 set below would not reach the cloud.
  EXPECT_FALSE(VoziDAZ::CloudWriteInFlight());
  cloud->failCommit = false;
  VoziDAZ::SetInt("gold", 2);
  EXPECT_TRUE(VoziDAZ::Save(false));
  Step(10);
  auto landed = VoziDAZ::DeserializeData(cloud->SlotText(VoziDAZ::CLOUD_SAVE_NAME));
  ASSERT_TRUE(landed);
  EXPECT_EQ(landed->items.back().Value, "2");
}

}  // namespace
