/*
 * Keeps the list of pickups within reach and makes the HUD prompt follow its first entry.
 * Registering, unregistering and picking up each edit the list and then call UpdateFocus, the one
 * place that shows or hides the prompt. Code that changes the list directly must call it as well.
 */
#include "game/characters/Player/PlayerInteraction.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ConsumableData.hpp"

namespace game {

using namespace engine;

namespace {

// Listed pickups may be destroyed or hidden without unregistering, so the scene object is checked
// too.
bool ObjectLive(IInteractivePickup* pickup) {
  if (!pickup) return false;
  GameObject* go = pickup->GetSceneObject();
  return go && !go->IsDestroyed() && go->activeInHierarchy();
}

}  // namespace

void PlayerInteraction::Awake() {
  if (!instance_.ClaimIfFree(*this)) {
    // Only the first prompt logic is kept; the copy removes itself, not the object it sits on.
    world().Destroy(this);
    return;
  }
  // Remembered so that a rejected copy does not release the instance held by the first one.
  isInstance_ = true;
}

void PlayerInteraction::OnDestroy() {
  if (isInstance_) instance_.Release(*this);
}

void PlayerInteraction::RegisterInteractable(IInteractivePickup* interactable) {
  if (!interactable || !interactable->GetSceneObject()) return;
  const ItemData* item = interactable->ContainedItemData();
  if (!item) return;
  if (dynamic_cast<const ConsumableData*>(item) || dynamic_cast<const ArenaTicketData*>(item)) return;
  PickupRef ref(interactable);
  if (!ref) return;
  // Registering twice keeps the first place in the list, so the order of arrival is not disturbed.
  if (std::find(interactablesInRange.begin(), interactablesInRange.end(), ref) != interactablesInRange.end()) return;
  interactablesInRange.push_back(ref);
  UpdateFocus();
}

void PlayerInteraction::UnregisterInteractable(IInteractivePickup* interactable) {
  auto it = std::find(interactablesInRange.begin(), interactablesInRange.end(), interactable);
  if (interactable && it != interactablesInRange.end()) {
    // Focus is dropped before the entry goes, and UpdateFocus then moves on to the next pickup.
    if (currentlyFocusedInteractable == interactable) currentlyFocusedInteractable.Reset();
    interactablesInRange.erase(it);
  }
  UpdateFocus();
}

void PlayerInteraction::UpdateFocusAfterPickup(IInteractivePickup* pickedUpItem) {
  if (pickedUpItem) {
    std::erase_if(interactablesInRange, [&](const PickupRef& r) { return r == pickedUpItem; });
    if (currentlyFocusedInteractable == pickedUpItem) currentlyFocusedInteractable.Reset();
  }
  UpdateFocus();
}

void PlayerInteraction::UpdateFocus() {
  // Dead entries go first, so front() below is a live pickup: with A destroyed, the list A, B
  // offers B.
  std::erase_if(interactablesInRange, [](const PickupRef& r) { return !ObjectLive(r.Get()); });
  CanvasScript* hud = CanvasScript::instance();
  if (!interactablesInRange.empty()) {
    currentlyFocusedInteractable = interactablesInRange.front();
    IInteractivePickup* focused = currentlyFocusedInteractable.Get();
    // Skips the call when the prompt already shows this pickup, so repeated updates do not show it
    // again.
    if (hud && !(hud->IsPickupUIVisible() && hud->GetCurrentPickupTarget() == focused)) hud->ShowPickupUI(focused);
    return;
  }
  const bool hadFocus = static_cast<bool>(currentlyFocusedInteractable);
  // The HUD is asked as well, because the focus may already be cleared while the prompt is still
  // visible.
  if (hadFocus || (hud && hud->IsPickupUIVisible())) {
    currentlyFocusedInteractable.Reset();
    if (hud) hud->HidePickupUI();
  }
}

}  // namespace game
