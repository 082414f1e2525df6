#pragma once
// The set of unlocked feature ids. Windows, buttons and buildings ask it and listen for changes;
// the tutorial unlocks and locks. Stored in the save record as {"items":[...]}.
#include <set>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

class FeatureUnlockManager : public engine::Component {
 public:
  static constexpr const char* UnlockedFeaturesSaveKey = "UnlockedFeaturesList_v1";
  // A stored list that cannot be read is kept here (the latest one) before it is written over.
  static constexpr const char* UnlockedFeaturesBackupKey = "UnlockedFeaturesList_v1_unreadable";

  static FeatureUnlockManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  std::set<std::string> UnlockedFeatures;
  engine::Event<const std::string&, bool> OnFeatureLockStateChanged;

  bool IsFeatureUnlocked(const std::string& featureID) const { return UnlockedFeatures.count(featureID) > 0; }
  void UnlockFeature(const std::string& featureID);
  void LockFeature(const std::string& featureID);
  void SaveUnlockStates();
  void LoadUnlockStates();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<FeatureUnlockManager> instance_;
  engine::EventToken dataInitializedToken_ = 0;
};

}  // namespace game
