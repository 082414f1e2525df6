// The cloud side of the save store: the start-up sync with the saved-game slot and the background
// writes after each accepted save. Every result of the game-services client arrives on the main
// thread; the steps here are routines on the world's own routine host, so they outlive scenes.
#include <memory>
#include <optional>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/GameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/core/GPSLoader/StoredNumbers.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"

namespace game {

using engine::GameServices;
using engine::SavedGameMetadata;
using engine::SavedGameStatus;
using engine::SignInStatus;

namespace {

bool gCloudWriteInFlight = false;
bool gCloudDirty = false;  // a save came while a write was in flight: write again after it

template <class T>
using Slot = std::shared_ptr<std::optional<T>>;

struct OpenResult {
  SavedGameStatus status;
  std::optional<SavedGameMetadata> metadata;
};
struct ReadResult {
  SavedGameStatus status;
  std::vector<uint8_t> bytes;
};

Slot<OpenResult> Open(GameServices& gs) {
  auto slot = std::make_shared<std::optional<OpenResult>>();
  gs.OpenSavedGame(VoziDAZ::CLOUD_SAVE_NAME, [slot](SavedGameStatus s, std::optional<SavedGameMetadata> m) {
    *slot = OpenResult{s, std::move(m)};
  });
  return slot;
}

Slot<SavedGameStatus> Commit(GameServices& gs, const SavedGameMetadata& meta, const DataState& state) {
  auto slot = std::make_shared<std::optional<SavedGameStatus>>();
  std::string text = VoziDAZ::SerializeData(state);
  gs.CommitSavedGame(meta, state.playTime, std::vector<uint8_t>(text.begin(), text.end()),
                     [slot](SavedGameStatus s) { *slot = s; });
  return slot;
}

// The slot's record. One that is no record, holds members of the wrong type or a play time out
// of range is refused and the sync fails; its text is kept in the preferences first, because the
// next save writes the local record over the slot. Stored numbers out of range are brought into
// range as for the local record.
std::optional<DataState> ReadCloudRecord(const std::vector<uint8_t>& bytes) {
  if (bytes.empty()) return DataState{};
  const std::string text(bytes.begin(), bytes.end());
  int wrongTypes = 0;
  auto record = DataState::FromJsonText(text, &wrongTypes);
  std::string problem;
  if (!record)
    problem = "the slot does not hold a save record";
  else if (wrongTypes > 0)
    problem = "the slot's record has " + std::to_string(wrongTypes) + " member(s) of the wrong type";
  else if (!StoredNumbers::PlayTimeInRange(record->playTime))
    problem = "the slot's record has a play time out of range";
  if (problem.empty()) {
    StoredNumbers::Clamp(*record, "Cloud save");
    return record;
  }
  engine::PreferencesStore::SetString(VoziDAZ::REFUSED_CLOUD_SAVE_KEY, text);
  engine::PreferencesStore::Save();
  engine::Log::Error("Cloud save: " + problem + "; kept its text as '" + VoziDAZ::REFUSED_CLOUD_SAVE_KEY +
                     "' and using the local copy");
  return std::nullopt;
}

// The local copy a cloud record is about to replace goes under its own key first (the latest
// one only), so a bad or foreign cloud record can never cost the player their progress.
void KeepReplacedLocalCopy(const DataState& local, const DataState& cloud) {
  if (!engine::PreferencesStore::CopyValue(VoziDAZ::LOCAL_SAVE_KEY, VoziDAZ::REPLACED_LOCAL_SAVE_KEY)) return;
  engine::Log::Info("Cloud save: the cloud record (play time " + std::to_string(cloud.playTime) +
                    " s) replaces the local one (" + std::to_string(local.playTime) + " s); the local copy is kept as '" +
                    VoziDAZ::REPLACED_LOCAL_SAVE_KEY + "'");
}

template <class T>
engine::WaitUntil Arrived(const Slot<T>& slot) {
  return engine::WaitUntil([slot] { return slot->has_value(); });
}

engine::Routine CloudStart(StatusCallback status) {
  auto report = [&](const std::string& s) {
    if (status) status(s);
  };
  GameServices& gs = VoziDAZ::Services();
  gs.Activate(DevelopmentBuild::enabled);  // the client's own debug log stays off in player builds
  auto signIn = std::make_shared<std::optional<SignInStatus>>();
  gs.Authenticate([signIn](SignInStatus s) { *signIn = s; });
  co_await Arrived(signIn);
  if (**signIn != SignInStatus::Success) {
    report("Ошибка аутентификации. Загрузка локальных данных...");
    VoziDAZ::data = VoziDAZ::LoadLocalData();
    VoziDAZ::FinishLoading();
    co_return;
  }

  // The sync: a failure before a record is chosen falls back to the local copy.
  std::optional<DataState> local;
  bool failed = false;
  auto opened = Open(gs);
  co_await Arrived(opened);
  if ((*opened)->status != SavedGameStatus::Success || !(*opened)->metadata) {
    failed = true;
  } else {
    SavedGameMetadata meta = *(*opened)->metadata;
    auto read = std::make_shared<std::optional<ReadResult>>();
    gs.ReadSavedGame(meta, [read](SavedGameStatus s, std::vector<uint8_t> b) { *read = ReadResult{s, std::move(b)}; });
    local = VoziDAZ::LoadLocalData();
    // In range before it is compared, kept or sent to the slot.
    StoredNumbers::Clamp(*local, "Local save");
    co_await Arrived(read);
    std::optional<DataState> cloud;
    if ((*read)->status == SavedGameStatus::Success) cloud = ReadCloudRecord((*read)->bytes);
    if (!cloud) {
      failed = true;
    } else if (cloud->playTime > local->playTime) {
      KeepReplacedLocalCopy(*local, *cloud);
      VoziDAZ::data = *cloud;
      try {
        VoziDAZ::SaveLocal();
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Cloud save: writing the cloud copy locally failed: ") + e.what());
      }
    } else {
      VoziDAZ::data = *local;
      if (local->playTime > cloud->playTime) {
        auto committed = Commit(gs, meta, VoziDAZ::data);
        co_await Arrived(committed);
      }
    }
    if (!failed) VoziDAZ::ApplyLoadedDataToInventory();
  }

  if (failed) {
    VoziDAZ::data = local ? *local : VoziDAZ::LoadLocalData();
    report("Ошибка облака. Локальные данные загружены.");
  } else {
    report("Облако синхронизировано");
  }
  VoziDAZ::FinishLoading();
}

engine::Routine CloudWrite() {
  struct InFlight {
    ~InFlight() { gCloudWriteInFlight = false; }
  } inFlight;
  GameServices& gs = VoziDAZ::Services();
  do {
    gCloudDirty = false;
    auto opened = Open(gs);
    co_await Arrived(opened);
    if (!(*opened)->metadata) co_return;
    // Serialised now, after the open: the newest state goes out.
    auto committed = Commit(gs, *(*opened)->metadata, VoziDAZ::data);
    co_await Arrived(committed);
  } while (gCloudDirty);
}

}  // namespace

GameServices& VoziDAZ::Services() { return GameServices::Instance(); }

void VoziDAZ::InitCloudSaves(StatusCallback statusCallback) {
  engine::World* world = engine::World::Current();
  if (!world) {
    engine::Log::Error("Cloud save needs a running world; using the local copy");
    data = LoadLocalData();
    FinishLoading();
    return;
  }
  world->StartRoutine(CloudStart(std::move(statusCallback)));
}

void VoziDAZ::WriteSaveToCloudInBackground() {
  if (gCloudWriteInFlight) {
    gCloudDirty = true;
    return;
  }
  engine::World* world = engine::World::Current();
  if (!world) return;
  gCloudWriteInFlight = true;
  world->StartRoutine(CloudWrite());
}

bool VoziDAZ::CloudWriteInFlight() { return gCloudWriteInFlight; }

void VoziDAZ::ResetCloud() {
  gCloudWriteInFlight = false;
  gCloudDirty = false;
}

}  // namespace game
