#include "game/items/Items/LootController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Player/PlayerInteraction.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"

namespace game {

using namespace engine;

void LootController::RegisterTemplate() {
  Templates::Register(TemplatePath, [](World& world) -> GameObject* {
    GameObject* go = world.CreateObject("Loot");
    go->SetActive(false);
    auto* icon = go->AddComponent<SpriteRenderer>();
    icon->sortingOrder = 6;
    auto* trigger = go->AddComponent<CircleCollider2D>();
    trigger->SetRadius(0.45f);
    trigger->SetIsTrigger(true);
    auto* loot = go->AddComponent<LootController>();
    const char* glows[] = {"Effects/RarityGlow_Common", "Effects/RarityGlow_Uncommon", "Effects/RarityGlow_Rare",
                           "Effects/RarityGlow_Legendary"};
    for (size_t i = 0; i < loot->rarityEffects.size(); ++i) {
      GameObject* glow = world.CreateObject(std::string(glows[i]).substr(8), &go->transform());
      glow->transform().SetLocalPosition({0, 0, 0.05f});
      auto* r = glow->AddComponent<SpriteRenderer>();
      r->sprite = EffectArt::Get(glows[i]);
      r->sortingOrder = 5;
      if (EffectArt::FrameCount(glows[i]) > 1) {
        auto* animation = glow->AddComponent<EffectAnimation>();
        animation->pictureName = glows[i];
        animation->destroyWhenDone = false;
      }
      glow->SetActive(false);
      loot->rarityEffects[i] = glow;
    }
    go->SetActive(true);
    return go;
  });
}

void LootController::SetRarityEffect(Rarity rarity) {
  int shown = static_cast<int>(rarity);
  for (int i = 0; i < static_cast<int>(rarityEffects.size()); ++i)
    if (GameObject* glow = rarityEffects[static_cast<size_t>(i)].Get()) glow->SetActive(i == shown);
}

bool LootController::CollectedOnContact(const ItemData* item) {
  return dynamic_cast<const ConsumableData*>(item) || dynamic_cast<const ArenaTicketData*>(item);
}

void LootController::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player") || collected_) return;
  playerInRange_ = true;
  if (!itemData) return;
  if (CollectedOnContact(itemData)) {
    Collect();
    return;
  }
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->RegisterInteractable(this);
}

void LootController::OnTriggerExit2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  playerInRange_ = false;
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->UnregisterInteractable(this);
}

void LootController::AttemptPickupByPlayer() {
  if (playerInRange_ && !collected_) {
    if (Collect()) return;
  }
  if (CanvasScript* hud = CanvasScript::instance()) hud->HidePickupUI();
}

bool LootController::Collect() {
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory || !itemData) return false;
  if (!inventory->AddItem(itemData, level, 1)) {
    Log::Warning("LootController: the inventory did not take '" + itemData->itemID + "'; it stays on the ground.",
                 &gameObject());
    return false;
  }
  collected_ = true;
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->UpdateFocusAfterPickup(this);
  world().Destroy(&gameObject());
  return true;
}

void LootController::OnDestroy() {
  if (!playerInRange_) return;
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->UnregisterInteractable(this);
}

}  // namespace game
