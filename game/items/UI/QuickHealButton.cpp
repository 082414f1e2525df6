/*
 * Runs a heal button that checks the inventory on every Update and drinks a potion on a click.
 * UpdatePotionReferences looks up one stack per size, GetBestPotion chooses among them by the
 * hero's health ratio, and UpdateUI turns the result into the count, the sprite and whether the
 * button can be pressed. A successful drink starts cooldownTimer, which blocks clicks until Update
 * has run it down. The stack pointers own nothing, so UpdateUI and OnButtonClick both look them up
 * afresh.
 */
#include "game/items/UI/QuickHealButton.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/items/Inventory/InventoryManager.hpp"

namespace game {

void QuickHealButton::Awake() {
  inventoryManager = InventoryManager::Instance();
  if (!button) button = GetComponent<engine::Button>();
  if (engine::Button* b = button.Get()) {
    // The listener holds a Ref instead of a plain pointer, so a click after the component is
    // destroyed does nothing.
    engine::Ref<QuickHealButton> self(this);
    b->onClick.AddListener([self] {
      if (QuickHealButton* q = self.Get()) q->OnButtonClick();
    });
  }
  if (engine::Image* overlay = cooldownOverlay.Get()) overlay->fillAmount = 1;
}

void QuickHealButton::Start() {
  if (!playerControls) playerControls = world().FindFirst<CharacterControls>();
  UpdateUI();
}

void QuickHealButton::Update() {
  if (cooldownTimer > 0) {
    cooldownTimer -= engine::Time::deltaTime();
    if (cooldownTimer <= 0) {
      cooldownTimer = 0;
      if (engine::Image* overlay = cooldownOverlay.Get()) overlay->fillAmount = 1;
      if (engine::Button* b = button.Get()) b->interactable = true;
    } else if (engine::Image* overlay = cooldownOverlay.Get()) {
      // The overlay fills as the wait runs out: with 2 of 5 seconds left it stands at 1 - 2 / 5 =
      // 0.6, and 1 means ready.
      overlay->fillAmount = 1 - cooldownTimer / cooldownTime;
    }
  }
  UpdateUI();
}

// Counts a missing hero as healthy, which keeps the button disabled and makes GetBestPotion return
// null. Approximately absorbs float rounding just below the maximum.
bool QuickHealButton::IsPlayerAtFullHealth() const {
  const CharacterControls* player = playerControls.Get();
  if (!player) return true;
  return player->hp >= player->maxHP || engine::math::Approximately(player->hp, player->maxHP);
}

InventoryItemInstance* QuickHealButton::FindPotionInInventory(const std::string& potionID) {
  InventoryManager* inventory = inventoryManager.Get();
  if (!inventory) inventory = InventoryManager::Instance();
  if (!inventory || !inventory->itemDatabase) return nullptr;
  const ItemData* definition = inventory->itemDatabase->GetItemByID(potionID);
  if (!definition) return nullptr;
  // Stacks are matched by the definition's pointer, not by comparing ID strings; the first with a
  // quantity above zero is returned and still belongs to the inventory.
  for (const auto& item : inventory->inventoryItems)
    if (item && item->itemTypeData == definition && item->quantity > 0) return item.get();
  return nullptr;
}

void QuickHealButton::UpdatePotionReferences() {
  if (!inventoryManager) inventoryManager = InventoryManager::Instance();
  smallPotion = FindPotionInInventory(smallPotionID);
  mediumPotion = FindPotionInInventory(mediumPotionID);
  largePotion = FindPotionInInventory(largePotionID);
}

int QuickHealButton::GetTotalPotionCount() const {
  // Summed in 64 bits because three int quantities together can exceed INT32_MAX, then capped.
  long long total = 0;
  for (InventoryItemInstance* p : {smallPotion, mediumPotion, largePotion})
    if (p) total += p->quantity;
  return total > INT32_MAX ? INT32_MAX : static_cast<int>(total);
}

InventoryItemInstance* QuickHealButton::GetAnyPotion() {
  for (InventoryItemInstance* p : {smallPotion, mediumPotion, largePotion})
    if (p) return p;
  return nullptr;
}

InventoryItemInstance* QuickHealButton::GetBestPotion() {
  const CharacterControls* player = playerControls.Get();
  if (!player || IsPlayerAtFullHealth()) return nullptr;
  const float ratio = player->maxHP > 0 ? player->hp / player->maxHP : 0;
  auto first = [](std::initializer_list<InventoryItemInstance*> order) -> InventoryItemInstance* {
    for (InventoryItemInstance* p : order)
      if (p) return p;
    return nullptr;
  };
  // With the default thresholds a ratio of 0.08 asks for large first, 0.25 for medium and 0.5 for
  // small. The rest of each list is the fallback when that size is not owned;
  // prioritizeBiggerPotions only changes the fallback of the middle band.
  if (ratio <= lowHealthThreshold) return first({largePotion, mediumPotion, smallPotion});
  if (ratio <= mediumHealthThreshold)
    return prioritizeBiggerPotions ? first({mediumPotion, largePotion, smallPotion})
                                   : first({mediumPotion, smallPotion, largePotion});
  return first({smallPotion, mediumPotion, largePotion});
}

void QuickHealButton::UpdateUI() {
  UpdatePotionReferences();
  const int total = GetTotalPotionCount();
  const bool full = IsPlayerAtFullHealth();
  // At full health GetBestPotion gives null, so any stack stands in to keep the sprite and count
  // current while the button is disabled.
  InventoryItemInstance* shown = full ? GetAnyPotion() : GetBestPotion();
  engine::Text* count = potionCountText.Get();
  engine::Button* b = button.Get();
  if (shown) {
    currentPotionSprite = shown->itemTypeData ? shown->itemTypeData->itemIcon : nullptr;
    if (count) {
      count->text = std::to_string(total);
      count->gameObject().SetActive(total > 0);
    }
    if (b) b->interactable = total > 0 && cooldownTimer <= 0 && !full;
  } else if (total == 0) {
    currentPotionSprite = nullptr;
    if (count) {
      count->text = "0";
      count->gameObject().SetActive(false);
    }
    if (b) b->interactable = false;
  }
}

void QuickHealButton::OnButtonClick() {
  if (cooldownTimer > 0 || IsPlayerAtFullHealth()) return;
  UpdatePotionReferences();
  InventoryItemInstance* potion = GetBestPotion();
  InventoryManager* inventory = inventoryManager.Get();
  // The cooldown starts only if the inventory reports the use as done, so a refused potion costs
  // no wait.
  if (!potion || !inventory || !inventory->UseConsumableItem(potion)) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::QuickHeal, transform().position());
  cooldownTimer = cooldownTime;
  if (engine::Image* overlay = cooldownOverlay.Get()) overlay->fillAmount = 0;
  if (engine::Button* b = button.Get()) b->interactable = false;
  // Looks the stacks up again, as the use may have emptied one; cooldownTimer is normally running
  // by now, which keeps the button disabled.
  UpdateUI();
}

}  // namespace game
