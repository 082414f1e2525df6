#pragma once
// A hub building's trigger area: the hero standing in it sees the building's control once the
// building's feature ("FEATURE_BUILDING_" + its object name in capitals, blanks as "_") is unlocked.
// A locked building also hides its NPC and its decorative effects.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"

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

  // The window a building's control opens, registered by the window's own subsystem under the
  // building's object name. The opener answers false when the scene has no such window.
  using WindowOpener = std::function<bool()>;
  static void RegisterWindow(const std::string& buildingName, WindowOpener open);
  // Opens the building's window; false when none is registered or it is not there, and the
  // control then says the building opens soon.
  static bool OpenWindow(const std::string& buildingName);
  static void Reset() { windows_.clear(); }
  static inline const engine::StaticState resetsWith_{&Reset};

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
  static inline std::map<std::string, WindowOpener> windows_;
  engine::Ref<FeatureUnlockManager> registry_;
  engine::EventToken lockToken_ = 0;
};

}  // namespace game
