/*
 * Runs a thrown item's life on the ground through two chained timers and one pickup path.
 * Initialize must be called on each new object: it switches the trigger off and starts the pickup
 * delay, and only when that delay ends does the despawn timer begin. Contact then either collects
 * the item at once or registers it with the hero's prompt, which leads back through
 * AttemptPickupByPlayer. Both ways end in PerformPickup, where isPickedUp makes sure the units are
 * handed over once.
 */
#include "game/items/Items/DroppedItemController.hpp"

#include <algorithm>

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Player/PlayerInteraction.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"

namespace game {

using namespace engine;

void DroppedItemController::RegisterTemplate() {
  Templates::Register(TemplatePath, [](World& world) -> GameObject* {
    GameObject* go = world.CreateObject("DroppedItem");
    go->SetActive(false);
    go->AddComponent<SpriteRenderer>()->sortingOrder = 6;
    // The throw's push slides it a little way from the hero before it settles.
    auto* body = go->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetDrag(6);
    body->SetFreezeRotation(true);
    auto* trigger = go->AddComponent<CircleCollider2D>();
    trigger->SetRadius(0.45f);
    trigger->SetIsTrigger(true);
    go->AddComponent<DroppedItemController>();
    go->SetActive(true);
    return go;
  });
}

// A null item fails both casts and gives false, so callers may ask before checking the pointer.
bool DroppedItemController::CollectedOnContact(const ItemData* item) {
  return dynamic_cast<const ConsumableData*>(item) || dynamic_cast<const ArenaTicketData*>(item);
}

// A quantity below 1 is raised to 1, so 0 or -3 still gives back one unit. An item without an icon
// leaves the sprite as it was.
void DroppedItemController::Initialize(const ItemData* data, int lvl, int quantity) {
  _itemData = data;
  _level = lvl;
  _quantity = std::max(quantity, 1);
  itemCollider = GetComponent<Collider2D>();
  if (auto* sprite = GetComponent<SpriteRenderer>(); sprite && data && data->itemIcon) sprite->sprite = data->itemIcon;
  if (Collider2D* collider = itemCollider.Get()) {
    collider->SetIsTrigger(true);
    // With the trigger off, the hero who has just thrown the item cannot collect it straight away.
    // ActivateAfterDelay switches it on again.
    collider->SetEnabled(false);
    StartRoutine(ActivateAfterDelay());
  } else {
    // Without a collider there is nothing to re-enable, so the despawn countdown starts at once.
    despawnCoroutine = StartRoutine(DespawnAfterTime());
  }
}

Routine DroppedItemController::ActivateAfterDelay() {
  co_await WaitSeconds{pickupDelay};
  if (isPickedUp) co_return;
  if (Collider2D* collider = itemCollider.Get()) collider->SetEnabled(true);
  // The countdown starts after the delay, so with the defaults an untouched item lasts 0.5 + 60 =
  // 60.5 seconds.
  despawnCoroutine = StartRoutine(DespawnAfterTime());
}

Routine DroppedItemController::DespawnAfterTime() {
  co_await WaitSeconds{despawnTime};
  if (isPickedUp) co_return;
  world().Destroy(&gameObject());
}

void DroppedItemController::OnTriggerEnter2D(Collider2D* other) {
  if (isPickedUp || !other || !other->CompareTag("Player")) return;
  if (Collider2D* own = itemCollider.Get(); own && !own->enabled()) return;
  playerInRange = true;
  // An object that carries no item has nothing to give and is removed on first contact.
  if (!_itemData) {
    isPickedUp = true;
    StopRoutine(despawnCoroutine);
    world().Destroy(&gameObject());
    return;
  }
  if (CollectedOnContact(_itemData)) {
    PerformPickup();
    return;
  }
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->RegisterInteractable(this);
}

void DroppedItemController::OnTriggerExit2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  const bool wasInRange = playerInRange;
  playerInRange = false;
  if (wasInRange && !CollectedOnContact(_itemData))
    if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->UnregisterInteractable(this);
}

void DroppedItemController::AttemptPickupByPlayer() {
  if (isPickedUp || !_itemData) return;
  // Contact items pass here whatever the distance; anything else needs the hero in reach,
  // otherwise only the pickup prompt is hidden.
  if (CollectedOnContact(_itemData) || playerInRange) {
    PerformPickup();
    return;
  }
  if (CanvasScript* hud = CanvasScript::instance()) hud->HidePickupUI();
}

void DroppedItemController::PerformPickup() {
  if (isPickedUp || !_itemData) return;
  InventoryManager* inventory = InventoryManager::Instance();
  // Nowhere to put it: it stays until it despawns.
  if (!inventory) return;
  // Set only once an inventory is found, so a failed attempt can be repeated, and before AddItem,
  // so a second call returns early.
  isPickedUp = true;
  StopRoutine(despawnCoroutine);
  inventory->AddItem(_itemData, _level, _quantity);
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->UpdateFocusAfterPickup(this);
  world().Destroy(&gameObject());
}

void DroppedItemController::OnDestroy() {
  // A pickup leaves playerInRange set, so the prompt is told to let go of this object after a
  // collection as well as after a despawn under the hero's feet.
  if (!playerInRange) return;
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->UnregisterInteractable(this);
}

}  // namespace game
