// The local copy is written off the main thread: rapid saves leave the newest record on disk, a
// pause or quit waits for it, a load (a restart, another user folder) sees it, and a write that
// fails later is still logged and shown.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/core/Log.hpp"
#include "engine/platform/AtomicFile.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "tests/game/core/SaveFixture.hpp"

using game::DataState;
using game::VoziDAZ;

namespace {

class SaveWriterTest : public SaveFixture {
 protected:
  // Every write of a file stalls at its temp file: a busy disk.
  void SlowDisk(int ms) {
    engine::AtomicFile::SetStageHookForTests([ms](engine::AtomicFile::Stage stage) {
      if (stage == engine::AtomicFile::Stage::TempWritten) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    });
  }
  // The record in the preferences file on disk, read without the store.
  static std::optional<DataState> OnDisk(const std::filesystem::path& file) {
    auto text = engine::AtomicFile::Read(file);
    if (!text) return std::nullopt;
    auto json = engine::JsonText::Parse(text.Value());
    if (!json || !json.Value().contains(VoziDAZ::LOCAL_SAVE_KEY)) return std::nullopt;
    auto plain = game::EncryptionHelper::Decrypt(json.Value()[VoziDAZ::LOCAL_SAVE_KEY].get<std::string>());
    if (!plain) return std::nullopt;
    return DataState::FromJsonText(plain.Value());
  }
  static std::string Stored(const std::optional<DataState>& record, const std::string& key) {
    if (!record) return "(no record)";
    for (const game::SaveData& item : record->items)
      if (item.Key == key) return item.Value;
    return "(missing)";
  }
};

TEST_F(SaveWriterTest, RapidSavesLeaveTheNewestRecordOnDisk) {
  StartLocal();
  SlowDisk(5);
  for (int i = 1; i <= 40; ++i) {
    VoziDAZ::SetInt("gold", i);
    ASSERT_TRUE(VoziDAZ::Save(false));
    EXPECT_EQ(VoziDAZ::GetInt("gold", 0), i) << "the store answers from memory at once";
  }
  EXPECT_TRUE(VoziDAZ::WaitForWrites());
  EXPECT_EQ(Stored(OnDisk(prefsFile), "gold"), "40");
  EXPECT_EQ(VoziDAZ::savesWritten, 40);
}

TEST_F(SaveWriterTest, PauseAndQuitWaitForTheRecordToReachTheDisk) {
  world->CreateObject("Inventory")->AddComponent<game::InventoryManager>();
  engine::GameObject* go = world->CreateObject("Loader");
  go->AddComponent<game::Vault>();
  auto* loader = go->AddComponent<game::VoziDAZLoader>();
  loader->enableCloudSave = false;
  Step(3);
  ASSERT_TRUE(game::VoziDAZLoader::isVoziDAZInitialized);
  SlowDisk(40);
  VoziDAZ::SetInt("marker", 1);
  world->RaiseApplicationPause(true);
  EXPECT_EQ(Stored(OnDisk(prefsFile), "marker"), "1") << "on disk when the pause returns";
  game::Vault::PlusGold(5);  // a save of its own, still being written when the game closes
  VoziDAZ::SetInt("marker", 2);
  world->RaiseApplicationQuit();
  const auto onDisk = OnDisk(prefsFile);
  EXPECT_EQ(Stored(onDisk, "marker"), "2") << "on disk when the quit returns";
  EXPECT_EQ(Stored(onDisk, "gold"), "105");
}

// A restart on the same folder, or a switch to another one, reads what the last save handed over.
TEST_F(SaveWriterTest, ALoadRightAfterASaveSeesIt) {
  StartLocal();
  SlowDisk(40);
  VoziDAZ::SetInt("gold", 9);
  ASSERT_TRUE(VoziDAZ::Save(true));
  Restart();
  EXPECT_EQ(VoziDAZ::LoadLocalData().items, (std::vector<game::SaveData>{{"gold", "9"}}));

  StartLocal();
  VoziDAZ::SetInt("gold", 10);
  ASSERT_TRUE(VoziDAZ::Save(true));
  const std::filesystem::path elsewhere = dir / "other" / "preferences.json";
  engine::PreferencesStore::Open(elsewhere);
  EXPECT_EQ(Stored(OnDisk(prefsFile), "gold"), "10") << "the old folder's write landed before the switch";
}

TEST_F(SaveWriterTest, AWriteThatFailsLaterIsLoggedShownAndWrittenAgain) {
  auto [panel, text] = MakeToast();
  StartLocal();
  // The folder is fine, so the save is handed over; the temp file cannot be made, so the write fails.
  std::filesystem::create_directory(engine::AtomicFile::TempPathFor(prefsFile));
  VoziDAZ::SetInt("gold", 5);
  engine::LogCapture logs;
  ASSERT_TRUE(VoziDAZ::Save(true));
  // Frames of a test take no time; the disk takes its own.
  for (int frame = 0; frame < 400 && !logs.Contains("Save failed", engine::LogLevel::Error); ++frame) {
    Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(logs.Contains("Save failed", engine::LogLevel::Error)) << "reported by the frames, unasked";
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_EQ(text->text, VoziDAZ::SAVE_FAILED_NOTICE);
  ASSERT_TRUE(VoziDAZ::Save(true));
  EXPECT_FALSE(VoziDAZ::WaitForWrites()) << "a wait answers the truth";
  EXPECT_EQ(VoziDAZ::GetInt("gold", 0), 5);

  std::filesystem::remove(engine::AtomicFile::TempPathFor(prefsFile));
  ASSERT_TRUE(VoziDAZ::Save(false));
  EXPECT_TRUE(VoziDAZ::WaitForWrites());
  Restart();
  EXPECT_EQ(VoziDAZ::LoadLocalData().items, (std::vector<game::SaveData>{{"gold", "5"}}));
}

}  // namespace
