#pragma once
// An item the player threw out of the inventory. It cannot be touched for its first half second,
// then lies for a minute before it vanishes. Potions and tickets come back on touch, anything else
// through the hero's pickup button; the stack it came from comes back whole. Without an inventory
// to receive it the item stays where it lies.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/characters/Interfaces/IInteractivePickup.hpp"

namespace game {

class ItemData;

class DroppedItemController : public engine::Component, public IInteractivePickup {
 public:
  static constexpr const char* TemplatePath = "Prefabs/Items/DroppedItem";
  // The dropped-item template: the item's picture with a trigger for the hero.
  static void RegisterTemplate();

  const ItemData* _itemData = nullptr;
  int _level = 0;
  // How many units the dropped entry held; they all come back together.
  int _quantity = 1;
  float despawnTime = 60;
  float pickupDelay = 0.5f;
  bool isPickedUp = false;
  engine::Ref<engine::Collider2D> itemCollider;
  engine::RoutineHandle despawnCoroutine;
  bool playerInRange = false;

  // Called by the inventory on the fresh object: the item, its level and the units dropped.
  void Initialize(const ItemData* data, int lvl, int quantity = 1);
  void PerformPickup();

  const ItemData* ContainedItemData() const override { return _itemData; }
  void AttemptPickupByPlayer() override;
  engine::GameObject* GetSceneObject() override { return &gameObject(); }

 protected:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnDestroy() override;

 private:
  static bool CollectedOnContact(const ItemData* item);
  engine::Routine ActivateAfterDelay();
  engine::Routine DespawnAfterTime();
};

}  // namespace game
