#pragma once
// A ground item: what an enemy or a chest leaves behind. Consumables and arena tickets are taken
// the moment the hero touches them; anything else is offered through the hero's pickup prompt while
// the hero stands in reach. Until the item model exists the inventory owns nothing, so a pickup
// the inventory refuses stays on the ground instead of vanishing.
#include <array>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/characters/Interfaces/IInteractivePickup.hpp"
#include "game/items/Data/Rarity.hpp"

namespace game {

class ItemData;

class LootController : public engine::Component, public IInteractivePickup {
 public:
  static constexpr const char* TemplatePath = "Prefabs/Items/Loot";
  // The ground-item template: the item's picture over a rarity glow, with a trigger for the hero.
  static void RegisterTemplate();

  const ItemData* itemData = nullptr;
  int level = 1;
  // The glow shown under the item, one per rarity (Common, Uncommon, Rare, Legendary).
  std::array<engine::Ref<engine::GameObject>, 4> rarityEffects;

  // Shows the glow of that rarity and hides the other three; any other value hides all four.
  void SetRarityEffect(Rarity rarity);

  const ItemData* ContainedItemData() const override { return itemData; }
  void AttemptPickupByPlayer() override;
  engine::GameObject* GetSceneObject() override { return &gameObject(); }

  bool playerInRange() const { return playerInRange_; }

 protected:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnDestroy() override;

 private:
  // True when the inventory took the item (the pickup is then removed).
  bool Collect();
  static bool CollectedOnContact(const ItemData* item);

  bool playerInRange_ = false;
  bool collected_ = false;
};

}  // namespace game
