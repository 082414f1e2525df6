#include "game/core/GPSLoader/VoziDAZ.hpp"

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/BackgroundFileWriter.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/GameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/StoredNumbers.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {
// Real seconds since start at the previous accepted save: each save adds only what passed since.
double gLastSaveRealtime = 0;
// Set once the player was told that saving fails; cleared by the next save that works, so a run
// of failures (every gold pickup saves) shows one notice.
bool gSaveFailureShown = false;

void TellThePlayerSavingFailed() {
  if (gSaveFailureShown) return;
  NotificationManager* toast = NotificationManager::Instance();
  if (!toast) return;  // told at the next failure, once a scene has a toast
  toast->ShowNotification(VoziDAZ::SAVE_FAILED_NOTICE, 4.0f);
  gSaveFailureShown = true;
}

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// Writes of the local copy handed to the background writer whose outcome is not yet reported,
// oldest first.
std::vector<std::shared_ptr<const engine::FileWrite>> gLocalWrites;
// A routine on the world reports them as they finish; a reset orphans the running one.
bool gWatchingWrites = false;
uint32_t gWatchGeneration = 0;

// A write that failed is logged and shown as a refused save is; one that landed ends a run of
// failures. The record stays in memory either way, and the next save writes it whole again.
void ReportFinishedLocalWrites() {
  size_t finished = 0;
  while (finished < gLocalWrites.size() && gLocalWrites[finished]->Done()) {
    const engine::FileWrite& write = *gLocalWrites[finished++];
    if (write.Succeeded()) {
      gSaveFailureShown = false;
      continue;
    }
    engine::Log::Error("Save failed, the changes stay in memory for the next save: writing the preferences store (" +
                       write.Error() + ")");
    TellThePlayerSavingFailed();
  }
  gLocalWrites.erase(gLocalWrites.begin(), gLocalWrites.begin() + static_cast<std::ptrdiff_t>(finished));
}

engine::Routine WatchLocalWrites(uint32_t generation) {
  struct Watching {
    uint32_t generation;
    ~Watching() {
      if (generation == gWatchGeneration) gWatchingWrites = false;
    }
  } watching{generation};
  co_await engine::WaitUntil([] { return gLocalWrites.empty() || gLocalWrites.back()->Done(); });
  if (generation != gWatchGeneration) co_return;
  gWatchingWrites = false;
  ReportFinishedLocalWrites();
}

void WatchLocalWritesOnTheWorld() {
  if (gWatchingWrites || gLocalWrites.empty()) return;
  engine::World* world = engine::World::Current();
  if (!world) return;  // reported by the next save or wait
  gWatchingWrites = true;
  world->StartRoutine(WatchLocalWrites(gWatchGeneration));
}
}  // namespace

// ---------------------------------------------------------------- typed get and set

void VoziDAZ::UpdateData(const std::string& key, const std::string& value) {
  for (SaveData& s : data.items)
    if (s.Key == key) {
      s.Value = value;
      return;
    }
  data.items.push_back({key, value});
}

const std::string* VoziDAZ::GetData(const std::string& key) {
  for (const SaveData& s : data.items)
    if (s.Key == key) return &s.Value;
  return nullptr;
}

bool VoziDAZ::CanSaveInTutorial(bool forceSave) {
  if (forceSave) return true;
  return !(isTutorialActive && (!isCurrentStepCheckpoint || !isCheckpointReadyForSave));
}

bool VoziDAZ::SetString(const std::string& key, const std::string& value, bool forceSave) {
  if (!CanSaveInTutorial(forceSave) && !StartsWith(key, "Tutorial") &&
      (StartsWith(key, "AllyLevel_") || StartsWith(key, "AllyMaxCount_")))
    return false;
  UpdateData(key, value);
  return true;
}

bool VoziDAZ::SetInt(const std::string& key, int value, bool forceSave) {
  return SetString(key, std::to_string(value), forceSave);
}

bool VoziDAZ::SetFloat(const std::string& key, float value, bool forceSave) {
  if (!CanSaveInTutorial(forceSave) && !StartsWith(key, "Tutorial")) return false;
  UpdateData(key, engine::ToRoundTrip(value));
  return true;
}

bool VoziDAZ::SetBool(const std::string& key, bool value, bool forceSave) {
  if (!CanSaveInTutorial(forceSave) && !StartsWith(key, "Tutorial")) return false;
  UpdateData(key, value ? "1" : "0");
  return true;
}

std::string VoziDAZ::GetString(const std::string& key, const std::string& defaultValue) {
  const std::string* v = GetData(key);
  return v ? *v : defaultValue;
}

int VoziDAZ::GetInt(const std::string& key, int defaultValue) {
  const std::string* v = GetData(key);
  if (!v) return defaultValue;
  return engine::ParseInt(*v).value_or(defaultValue);
}

float VoziDAZ::GetFloat(const std::string& key, float defaultValue) {
  const std::string* v = GetData(key);
  if (!v) return defaultValue;
  return engine::ParseFloat(*v).value_or(defaultValue);
}

bool VoziDAZ::GetBool(const std::string& key, bool defaultValue) {
  const std::string* v = GetData(key);
  if (!v) return defaultValue;
  if (*v == "1") return true;
  if (*v == "0") return false;
  return defaultValue;
}

void VoziDAZ::SetTutorialStatus(bool active, bool isCheckpoint, bool readyForSave) {
  isTutorialActive = active;
  isCurrentStepCheckpoint = isCheckpoint;
  isCheckpointReadyForSave = readyForSave;
}

void VoziDAZ::SetCheckpointReadyForSave(bool readyForSave) { isCheckpointReadyForSave = readyForSave; }

// ---------------------------------------------------------------- save

VoziDAZ::DeferredSave::DeferredSave() { ++deferDepth_; }

VoziDAZ::DeferredSave::~DeferredSave() {
  if (--deferDepth_ > 0 || !deferredRequested_) return;
  const bool forced = deferredForced_;
  deferredRequested_ = deferredForced_ = false;
  Save(forced);
}

bool VoziDAZ::Save(bool forceSave) {
  if (deferDepth_ > 0) {
    deferredRequested_ = true;
    deferredForced_ = deferredForced_ || forceSave;
    return true;
  }
  if (TutorialManager* tm = TutorialManager::Instance(); tm && tm->isTutorialActive) {
    if (const TutorialStepData* step = tm->currentTutorialStep) {
      if (!step->isCheckpoint && !step->continuouslySaveProgress) return false;
    } else if (!forceSave) {
      return false;
    }
  }
  if (VoziDAZLoader::isLoadingData) return false;
  // Nothing is written before a stored record has been loaded and applied: an empty record must
  // never replace the player's save.
  if (!isInitialized || !loadedDataApplied) return false;

  ReportFinishedLocalWrites();
  // Only the play time changes before the write; a write refused at once gives it back.
  const float playTimeBefore = data.playTime;
  const double previousSave = gLastSaveRealtime;
  try {
    PrepareDataForSave();
    SaveLocalInBackground();
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("Save failed, the changes stay in memory for the next save: ") + e.what());
    data.playTime = playTimeBefore;
    gLastSaveRealtime = previousSave;
    TellThePlayerSavingFailed();
    return false;
  }
  ++savesWritten;
  if (useCloudSaves) {
    if (Services().IsAuthenticated()) WriteSaveToCloudInBackground();
  }
  return true;
}

void VoziDAZ::PrepareDataForSave() {
  if (InventoryManager* inv = InventoryManager::Instance()) data.inventoryData = inv->GetSaveData();
  double now = engine::Time::realtimeSinceStartup();
  double elapsed = now - gLastSaveRealtime;
  if (elapsed > 0) data.playTime += static_cast<float>(elapsed);
  gLastSaveRealtime = now;
}

void VoziDAZ::SaveLocal() {
  auto encrypted = EncryptionHelper::Encrypt(SerializeData(data));
  if (!encrypted) throw std::runtime_error("encrypting the record: " + encrypted.Error());
  engine::PreferencesStore::SetString(LOCAL_SAVE_KEY, encrypted.Value());
  if (!engine::PreferencesStore::Save()) throw std::runtime_error("writing the preferences store");
}

void VoziDAZ::SaveLocalInBackground() {
  auto encrypted = EncryptionHelper::Encrypt(SerializeData(data));
  if (!encrypted) throw std::runtime_error("encrypting the record: " + encrypted.Error());
  engine::PreferencesStore::SetString(LOCAL_SAVE_KEY, encrypted.Value());
  auto write = engine::PreferencesStore::SaveInBackground();
  if (!write) throw std::runtime_error("writing the preferences store");
  gLocalWrites.push_back(std::move(write));
  WatchLocalWritesOnTheWorld();
}

bool VoziDAZ::WaitForWrites() {
  bool landed = true;
  for (const auto& write : gLocalWrites) landed = write->Wait() && landed;
  ReportFinishedLocalWrites();
  return landed;
}

DataState VoziDAZ::LoadLocalData() {
  if (!engine::PreferencesStore::HasKey(LOCAL_SAVE_KEY)) return {};
  std::string reason;
  if (!engine::PreferencesStore::HoldsString(LOCAL_SAVE_KEY)) {
    // Hand-edited or written by something else: no cipher text at all.
    reason = "it is not a text";
  } else if (!EncryptionHelper::Ready()) {
    // Our configuration, not the save, is at fault: leave the stored copy alone.
    engine::Log::Error("Local save not read: the save cipher is not configured");
    return {};
  } else {
    auto decrypted = EncryptionHelper::Decrypt(engine::PreferencesStore::GetString(LOCAL_SAVE_KEY));
    if (!decrypted) {
      reason = decrypted.Error();
    } else if (auto record = DeserializeData(decrypted.Value())) {
      return *record;
    } else {
      reason = "the decrypted text is not a save record";
    }
  }
  // Keep the unreadable copy, as it stands, before anything can overwrite it.
  int64_t stamp = engine::Clock::UtcNowUnixSeconds();
  std::string backupKey = std::string(UNREADABLE_SAVE_PREFIX) + std::to_string(stamp);
  engine::PreferencesStore::CopyValue(LOCAL_SAVE_KEY, backupKey);
  engine::PreferencesStore::Save();
  engine::Log::Error("Local save '" + std::string(LOCAL_SAVE_KEY) + "' cannot be read (" + reason +
                     "); kept it as '" + backupKey + "' and starting from an empty record");
  return {};
}

std::string VoziDAZ::SerializeData(const DataState& state) { return state.ToJsonText(); }

std::optional<DataState> VoziDAZ::DeserializeData(const std::string& bytes) { return DataState::FromJsonText(bytes); }

void VoziDAZ::ApplyLoadedDataToInventory() {
  InventoryManager* inv = InventoryManager::Instance();
  if (!inv) return;
  if (data.inventoryData) {
    inv->LoadFromSaveData(&*data.inventoryData);
    inv->LoadPotionDataFromGPS();
  } else {
    inv->InitializeEmptyInventory();
  }
}

// ---------------------------------------------------------------- start

void VoziDAZ::FinishLoading() {
  StoredNumbers::Clamp(data, "Save record");
  isInitialized = true;
  OnDataInitialized();
  OnDataLoaded();
}

void VoziDAZ::Initialize(bool enableCloud, StatusCallback onStatus) {
  auto status = [&](const std::string& s) {
    if (onStatus) onStatus(s);
  };
  if (isInitialized) {
    status("VoziDAZ уже инициализирован.");
    return;
  }
  useCloudSaves = enableCloud;
  if (enableCloud) {
    InitCloudSaves(std::move(onStatus));
    return;
  }
  data = LoadLocalData();
  FinishLoading();
  status("Локальный режим: данные загружены");
}

void VoziDAZ::Reset() {
  isTutorialActive = isCurrentStepCheckpoint = isCheckpointReadyForSave = false;
  data = DataState{};
  useCloudSaves = false;
  isInitialized = false;
  loadedDataApplied = false;
  OnDataInitialized.Clear();
  OnDataLoaded.Clear();
  gLastSaveRealtime = 0;
  gSaveFailureShown = false;
  savesWritten = 0;
  deferDepth_ = 0;
  deferredRequested_ = deferredForced_ = false;
  gLocalWrites.clear();  // the preferences store waits for them itself
  gWatchingWrites = false;
  ++gWatchGeneration;
  ResetCloud();
}

}  // namespace game
