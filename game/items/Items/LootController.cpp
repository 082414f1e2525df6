/*
 * Shows a ground item and hands it to its receiver by one of two routes. Potions and tickets
 * finish inside the trigger event, with tickets going to the vault and potions to the inventory.
 * Other items only register with PlayerInteraction on contact, and the button press comes back
 * through AttemptPickupByPlayer to PickUpItem. The flag isPickedUp stops a second payout on both
 * routes, while playerInRange records that the prompt may still hold this object.
 */
#include "game/items/Items/LootController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/art/EffectAnimation.hpp"
#include "game/art/EffectArt.hpp"
#include "game/characters/Player/PlayerInteraction.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/SoundType.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ArenaTicketData.hpp"
#include "game/items/Data/ConsumableData.hpp"
#include "game/items/Data/EquipmentData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"

namespace game {

using namespace engine;

// The object stays inactive until its children and references are complete. It carries no item
// yet: whoever creates the pickup fills in itemData and level and picks the glow.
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
    GameObject* name = world.CreateObject("Name", &go->transform());
    name->transform().SetLocalPosition({0, 0.7f, 0});
    loot->itemNameText = name->AddComponent<WorldLabel>();
    const char* glows[] = {"Effects/RarityGlow_Common", "Effects/RarityGlow_Uncommon", "Effects/RarityGlow_Rare",
                           "Effects/RarityGlow_Legendary"};
    // Runs parallel to the glows array, so entry i of one belongs to entry i of the other.
    // SetRarityEffect uses the same order.
    Ref<GameObject>* slots[] = {&loot->commonEffect, &loot->uncommonEffect, &loot->rareEffect, &loot->legendaryEffect};
    for (size_t i = 0; i < 4; ++i) {
      // Dropping the first 8 characters removes "Effects/", so the first child is named
      // "RarityGlow_Common".
      GameObject* glow = world.CreateObject(std::string(glows[i]).substr(8), &go->transform());
      glow->transform().SetLocalPosition({0, 0, 0.05f});
      auto* r = glow->AddComponent<SpriteRenderer>();
      r->sprite = EffectArt::Get(glows[i]);
      // One below the icon's order of 6, so the glow is drawn behind the item.
      r->sortingOrder = 5;
      if (EffectArt::FrameCount(glows[i]) > 1) {
        auto* animation = glow->AddComponent<EffectAnimation>();
        animation->pictureName = glows[i];
        animation->destroyWhenDone = false;
      }
      // Every glow starts hidden; none appears until SetRarityEffect is called.
      glow->SetActive(false);
      *slots[i] = glow;
    }
    go->SetActive(true);
    return go;
  });
}

Color LootController::RarityColor(Rarity rarity) {
  switch (rarity) {
    case Rarity::Uncommon: return {0.1f, 1, 0.1f, 1};
    case Rarity::Rare: return {0.2f, 0.8839706f, 1, 1};
    case Rarity::Legendary: return {1, 0.5860964f, 0.2f, 1};
    case Rarity::Common: break;
  }
  // Common and any value outside the enum end here and give white.
  return {1, 1, 1, 1};
}

void LootController::SetRarityEffect(Rarity rarity) {
  const Ref<GameObject>* glows[] = {&commonEffect, &uncommonEffect, &rareEffect, &legendaryEffect};
  // The rarity's number is used as an index into the array above, so the array must follow the
  // numeric order of Rarity.
  const int shown = static_cast<int>(rarity);
  for (int i = 0; i < 4; ++i)
    if (GameObject* glow = glows[i]->Get()) glow->SetActive(i == shown);
}

// Decides between the two routes. A null item gives false, because dynamic_cast of a null pointer
// is null.
bool LootController::CollectedOnContact(const ItemData* item) {
  return dynamic_cast<const ConsumableData*>(item) || dynamic_cast<const ArenaTicketData*>(item);
}

// The label is set up once from itemData, so the item has to be assigned before Start runs; a
// later change would not reach the floating name.
void LootController::Start() {
  WorldLabel* label = itemNameText.Get();
  if (!itemData) {
    if (label) label->SetText("No Item Data");
    return;
  }
  if (!label) return;
  if (dynamic_cast<const EquipmentData*>(itemData)) {
    label->gameObject().SetActive(true);
    label->SetText(itemData->itemName);
    label->SetColor(RarityColor(itemData->itemRarity));
  } else {
    label->gameObject().SetActive(false);
  }
}

// ---------------------------------------------------------------- contact and pickup

void LootController::OnTriggerEnter2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  // A pickup without an item is simply removed; the flag keeps a second contact from asking for
  // another destroy.
  if (!itemData) {
    if (!isPickedUp) {
      isPickedUp = true;
      world().Destroy(&gameObject());
    }
    return;
  }
  if (CollectedOnContact(itemData)) {
    if (isPickedUp) return;
    // Tickets are counted in the vault and need no inventory, so the check below applies to
    // potions only.
    const bool ticket = dynamic_cast<const ArenaTicketData*>(itemData) != nullptr;
    InventoryManager* inventory = InventoryManager::Instance();
    // A potion with nowhere to go stays where it lies.
    if (!ticket && !inventory) return;
    // Set after the inventory check, so a refused potion can be taken on a later entry, and before
    // the payout, so another hero collider cannot collect it again.
    isPickedUp = true;
    if (AudioManager* audio = AudioManager::Instance())
      audio->PlaySound(SoundType::EquipmentPickup, transform().position());
    if (ticket)
      Vault::PlusArenaTickets(1);
    else
      inventory->AddItem(itemData, level, 1);
    world().Destroy(&gameObject());
    return;
  }
  playerInRange = true;
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->RegisterInteractable(this);
}

void LootController::OnTriggerExit2D(Collider2D* other) {
  if (!other || !other->CompareTag("Player")) return;
  // The prompt is released only if it was registered on entry, which is why playerInRange is
  // cleared after this test and not before.
  if (!CollectedOnContact(itemData) && playerInRange)
    if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->UnregisterInteractable(this);
  playerInRange = false;
}

// A press that arrives after the hero has stepped away collects nothing and only hides the pickup
// display.
void LootController::AttemptPickupByPlayer() {
  if (playerInRange) {
    PickUpItem();
    return;
  }
  if (CanvasScript* hud = CanvasScript::instance()) hud->HidePickupUI();
}

void LootController::PickUpItem() {
  // Contact items are turned away here, since the trigger event alone handles them.
  if (isPickedUp || !playerInRange || !itemData || CollectedOnContact(itemData)) return;
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) return;
  isPickedUp = true;
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySound(SoundType::EquipmentPickup, transform().position());
  inventory->AddItem(itemData, level, 1);
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->UpdateFocusAfterPickup(this);
  world().Destroy(&gameObject());
}

void LootController::OnDestroy() {
  // Covers the cases where no exit event comes first, such as a pickup or a removal while the hero
  // stands in reach. Contact items never set playerInRange and return here.
  if (!playerInRange) return;
  if (PlayerInteraction* prompt = PlayerInteraction::Instance()) prompt->UnregisterInteractable(this);
}

}  // namespace game
