#pragma once
// The process-wide save store: one record in memory, typed get and set by key, and Save, which
// writes the whole record to the encrypted local copy and, when signed in, to the cloud slot.
// The local copy's disk write runs on the background writer, so a slow disk never holds up the
// frame that saves; the record stays in memory, so every read sees the newest state at once.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/GPSLoader/DataState.hpp"

namespace engine {
class GameServices;
}

namespace game {

using StatusCallback = std::function<void(const std::string&)>;

class VoziDAZ {
 public:
  static constexpr const char* CLOUD_SAVE_NAME = "cloud_save";
  static constexpr const char* LOCAL_SAVE_KEY = "local_save";
  // An unreadable local copy is kept under this prefix (plus a time stamp) before anything else.
  static constexpr const char* UNREADABLE_SAVE_PREFIX = "local_save_unreadable_";
  // The local copy that a cloud record replaced at the latest sync, as it was stored.
  static constexpr const char* REPLACED_LOCAL_SAVE_KEY = "local_save_replaced_by_cloud";
  // The text of the latest cloud record the sync refused (the next save writes over the slot).
  static constexpr const char* REFUSED_CLOUD_SAVE_KEY = "cloud_save_refused";

  // Shown on the toast when a save cannot be written; the changes stay in memory for the next one.
  static constexpr const char* SAVE_FAILED_NOTICE = "Progress could not be saved; the game keeps it and tries again.";

  // Setter-gate status.
  static inline bool isTutorialActive = false;
  static inline bool isCurrentStepCheckpoint = false;
  static inline bool isCheckpointReadyForSave = false;

  static inline DataState data;
  static inline bool useCloudSaves = false;
  static inline bool isInitialized = false;
  static inline engine::Event<> OnDataInitialized;
  static inline engine::Event<> OnDataLoaded;

  static void Initialize(bool enableCloud, StatusCallback onStatus);

  static bool SetString(const std::string& key, const std::string& value, bool forceSave = false);
  static bool SetInt(const std::string& key, int value, bool forceSave = false);
  static bool SetFloat(const std::string& key, float value, bool forceSave = false);
  static bool SetBool(const std::string& key, bool value, bool forceSave = false);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static int GetInt(const std::string& key, int defaultValue);
  static float GetFloat(const std::string& key, float defaultValue);
  static bool GetBool(const std::string& key, bool defaultValue);

  // True when the record was accepted and its local copy handed to the background writer: the
  // save gates let it through, and it was serialised and encrypted, and its folder is there and
  // writable. False, logged and shown once on the toast, when a gate refuses it or that fails.
  // A disk write that fails later (a full disk) is logged and shown the same way as soon as it is
  // known (the next frame, save or wait), and WaitForWrites answers false; the next save writes
  // the whole record again.
  static bool Save(bool forceSave);
  // Waits until every local write handed over is on disk or failed, reports them as above, and
  // answers whether they all landed. The app's pause and quit wait here, as must anything that
  // reads the files behind the store's back (another process on the same folder).
  static bool WaitForWrites();
  // Records written to storage this run.
  static inline int savesWritten = 0;

  // A paid action (a purchase, a sale, a craft) changes several things that each ask for a save.
  // While a scope is open those saves wait; when the outermost scope closes, one save writes them
  // all (forced when any waiting one was), so storage never holds a payment without its result.
  class DeferredSave {
   public:
    DeferredSave();
    ~DeferredSave();
    DeferredSave(const DeferredSave&) = delete;
    DeferredSave& operator=(const DeferredSave&) = delete;
  };
  static bool IsSaveDeferred() { return deferDepth_ > 0; }

  static void SetTutorialStatus(bool active, bool isCheckpoint, bool readyForSave);
  static void SetCheckpointReadyForSave(bool readyForSave);
  static bool CanSaveInTutorial(bool forceSave);

  static void ApplyLoadedDataToInventory();

  // The loader marks the record applied once its apply step ran; until then nothing is saved, so a
  // record that was never applied (a time-out) cannot overwrite the stored one.
  static void MarkLoadedDataApplied() { loadedDataApplied = true; }
  static inline bool loadedDataApplied = false;

  // Internal steps, public for the cloud sync and tests.
  static void UpdateData(const std::string& key, const std::string& value);
  static const std::string* GetData(const std::string& key);
  static void PrepareDataForSave();
  static void SaveLocal();  // throws on failure; Save catches. Writes before it returns.
  // SaveLocal with the disk write handed to the background writer; throws when it cannot be.
  static void SaveLocalInBackground();
  static DataState LoadLocalData();
  static std::string SerializeData(const DataState& state);
  static std::optional<DataState> DeserializeData(const std::string& bytes);
  static void WriteSaveToCloudInBackground();

  static void InitCloudSaves(StatusCallback statusCallback);
  // The game-services client in use (engine::GameServices::Instance()).
  static engine::GameServices& Services();

  // The record in memory is final: its stored numbers are brought into range, then the store
  // counts as initialised and says so.
  static void FinishLoading();

  static bool CloudWriteInFlight();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

 private:
  static void ResetCloud();
  static inline int deferDepth_ = 0;
  static inline bool deferredRequested_ = false;
  static inline bool deferredForced_ = false;
};

}  // namespace game
