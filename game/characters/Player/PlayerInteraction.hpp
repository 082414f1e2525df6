#pragma once
// The pickup prompt logic: the ground items in the hero's reach, in the order they came into
// reach, and which one the HUD's pickup button offers (the first). Ground items register and
// unregister themselves; consumables and arena tickets are collected on contact and never listed.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/characters/Interfaces/PickupRef.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

class PlayerInteraction : public engine::Component {
 public:
  static PlayerInteraction* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  std::vector<PickupRef> interactablesInRange;
  PickupRef currentlyFocusedInteractable;

  void RegisterInteractable(IInteractivePickup* interactable);
  void UnregisterInteractable(IInteractivePickup* interactable);
  void UpdateFocusAfterPickup(IInteractivePickup* pickedUpItem);
  void UpdateFocus();

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<PlayerInteraction> instance_;
  bool isInstance_ = false;
};

}  // namespace game
