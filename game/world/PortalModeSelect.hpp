#pragma once
// The hub portal's trigger area: stepping onto it shows the portal control (once the tutorial has
// opened "FEATURE_PORTAL_ENTER_BUTTON"), and the control opens the mode window. No tag is tested:
// the hub's physics layers decide what can touch the portal.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"

namespace game {

class FeatureUnlockManager;

class PortalModeSelect : public engine::Component {
 public:
  static constexpr const char* PortalEnterFeatureID = "FEATURE_PORTAL_ENTER_BUTTON";

  // The last portal started.
  static PortalModeSelect* instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::GameObject> buttonPortal;
  engine::Ref<FeatureUnlockManager> featureUnlockManager;

  void UpdateButtonVisibilityState();
  void HideButton();
  // The portal control's action.
  void HandlePortalButtonClick();

 protected:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;

 private:
  static inline engine::Ref<PortalModeSelect> instance_;
};

}  // namespace game
