#pragma once
// A hub building's trigger area: the hero standing in it sees the building's control once the
// building's feature ("FEATURE_BUILDING_" + its object name in capitals, blanks as "_") is unlocked.
// A locked building also hides its NPC and its decorative effects.
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class FeatureUnlockManager;

class Buildings : public engine::Component {
 public:
  static constexpr const char* FeaturePrefix = "FEATURE_BUILDING_";

  engine::Ref<engine::GameObject> button;
  engine::Ref<engine::GameObject> npc;
  std::vector<engine::Ref<engine::GameObject>> effects;
  std::string featureId;
  bool featureIsCurrentlyUnlocked = false;
  bool isPlayerInTrigger = false;

  // The feature id of a building object's name.
  static std::string FeatureIdFor(const std::string& objectName);

  void UpdateButtonVisibility();
  void UpdateObjectsVisibility();
  void OnFeatureLockStateChanged(const std::string& changedFeatureId, bool isUnlocked);

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  engine::Ref<FeatureUnlockManager> registry_;
  engine::EventToken lockToken_ = 0;
};

}  // namespace game
