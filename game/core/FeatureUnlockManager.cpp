/*
 * Keeps the set of unlocked ids in memory and announces each change to it. Awake fills the set
 * from the save record, at once or when the record's data becomes ready. Unlocking and locking
 * touch memory only; SaveUnlockStates copies the set into the record, which VoziDAZ must then save
 * itself.
 */
#include "game/core/FeatureUnlockManager.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Json.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"

namespace game {

void FeatureUnlockManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  if (VoziDAZ::isInitialized) {
    LoadUnlockStates();
  } else {
    engine::Ref<FeatureUnlockManager> self = this;
    dataInitializedToken_ = VoziDAZ::OnDataInitialized.Add([self] {
      if (!self) return;
      // One load per component: staying subscribed would let a later initialization replace the
      // set again. The zeroed token tells OnDestroy that nothing is left to remove.
      VoziDAZ::OnDataInitialized.Remove(self->dataInitializedToken_);
      self->dataInitializedToken_ = 0;
      self->LoadUnlockStates();
    });
  }
}

void FeatureUnlockManager::OnDestroy() {
  // A duplicate that failed its claim in Awake must not clear the instance that won it.
  if (instance_.Get() != this) return;
  if (dataInitializedToken_) VoziDAZ::OnDataInitialized.Remove(dataInitializedToken_);
  instance_.Reset();
}

void FeatureUnlockManager::UnlockFeature(const std::string& featureID) {
  if (featureID.empty()) return;
  // The insert reports false for an id already present, so a repeated unlock raises no event.
  if (UnlockedFeatures.insert(featureID).second) OnFeatureLockStateChanged(featureID, true);
}

void FeatureUnlockManager::LockFeature(const std::string& featureID) {
  if (featureID.empty()) return;
  if (UnlockedFeatures.erase(featureID) > 0) OnFeatureLockStateChanged(featureID, false);
}

void FeatureUnlockManager::SaveUnlockStates() {
  nlohmann::ordered_json j;
  j["items"] = nlohmann::ordered_json::array();
  for (const std::string& id : UnlockedFeatures) j["items"].push_back(id);
  VoziDAZ::SetString(UnlockedFeaturesSaveKey, j.dump());
}

void FeatureUnlockManager::LoadUnlockStates() {
  std::string text = VoziDAZ::GetString(UnlockedFeaturesSaveKey, "");
  std::set<std::string> old = UnlockedFeatures;
  std::set<std::string> loaded;
  // With nothing stored, the loaded set stays empty and whatever was unlocked in memory is locked
  // below.
  if (!text.empty()) {
    auto parsed = engine::JsonText::Parse(text);
    const engine::Json* items = nullptr;
    if (parsed && parsed.Value().is_object()) {
      auto it = parsed.Value().find("items");
      if (it != parsed.Value().end() && it->is_array()) items = &*it;
    }
    if (!items) {
      // A damaged list must not relock the game: keep what is unlocked now. The next save writes
      // that set over the damaged text, so the text is kept under its own key first.
      VoziDAZ::SetString(UnlockedFeaturesBackupKey, text);
      engine::Log::Error(std::string("Feature unlocks: the stored '") + UnlockedFeaturesSaveKey +
                         "' cannot be read; keeping the current set and the damaged text as '" +
                         UnlockedFeaturesBackupKey + "'");
      return;
    }
    for (auto& id : *items)
      if (id.is_string()) loaded.insert(id.get<std::string>());
  }
  // Replaced before any event, so a listener that asks about a feature sees the final set. The
  // loops walk the local copies, so a listener may lock or unlock meanwhile. With old {a, b} and
  // loaded {b, c}, c is announced as unlocked, then a as locked, and b not at all.
  UnlockedFeatures = loaded;
  for (const std::string& id : loaded)
    if (!old.count(id)) OnFeatureLockStateChanged(id, true);
  for (const std::string& id : old)
    if (!loaded.count(id)) OnFeatureLockStateChanged(id, false);
}

}  // namespace game
