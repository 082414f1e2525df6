#pragma once
// A ground item that an enemy or a chest left behind. Consumables and arena tickets are taken the
// moment the hero touches them; anything else is offered on the hero's pickup button while the hero
// stands in reach, under a floating name in its rarity's colour. Without an inventory to receive it
// a pickup stays on the ground.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/art/WorldLabel.hpp"
#include "game/characters/Interfaces/IInteractivePickup.hpp"
#include "game/items/Data/Rarity.hpp"

namespace game {

class ItemData;

class LootController : public engine::Component, public IInteractivePickup {
 public:
  static constexpr const char* TemplatePath = "Prefabs/Items/Loot";
  // The ground-item template: the item's picture over a rarity glow, a trigger for the hero and a
  // floating name above it.
  static void RegisterTemplate();
  // The floating name's colour for a rarity.
  static engine::Color RarityColor(Rarity rarity);

  const ItemData* itemData = nullptr;
  int level = 1;
  engine::Ref<engine::GameObject> commonEffect;
  engine::Ref<engine::GameObject> uncommonEffect;
  engine::Ref<engine::GameObject> rareEffect;
  engine::Ref<engine::GameObject> legendaryEffect;
  // Shown for equipment only.
  engine::Ref<WorldLabel> itemNameText;
  bool isPickedUp = false;
  bool playerInRange = false;

  // Shows the glow of that rarity and hides the other three; any other value hides all four.
  void SetRarityEffect(Rarity rarity);
  void PickUpItem();

  const ItemData* ContainedItemData() const override { return itemData; }
  void AttemptPickupByPlayer() override;
  engine::GameObject* GetSceneObject() override { return &gameObject(); }

 protected:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnDestroy() override;

 private:
  static bool CollectedOnContact(const ItemData* item);
};

}  // namespace game
