/*
 * Shows the running potion and counts it down against the UTC clock. SetActivePotion stores the
 * potion and its expiry time, and Update then redraws the remaining time while isActive is set.
 * The time left is worked out anew from the stored expiry, so slow frames cause no drift. Both
 * ClearActivePotion and the expiry branch drop isActive, which stops the countdown.
 */
#include "game/items/UI/ActivePotionUIController.hpp"

#include <cstdio>

#include "engine/platform/Clock.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"

namespace game {

// Hours are dropped: 3725 seconds are 62 minutes, shown as 2, and 5 seconds, so the text is
// "02:05". Negative input counts as 0.
std::string ActivePotionUIController::FormatRemaining(int64_t remainingSeconds) {
  if (remainingSeconds < 0) remainingSeconds = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>((remainingSeconds / 60) % 60),
                static_cast<int>(remainingSeconds % 60));
  return text;
}

void ActivePotionUIController::Start() {
  // A potion set before Start runs keeps its display.
  if (!isActive) {
    if (engine::GameObject* panel = panelRoot.Get()) panel->SetActive(false);
    ClearUI();
  }
}

void ActivePotionUIController::Update() {
  if (isActive) UpdateTimerDisplay();
}

void ActivePotionUIController::SetActivePotion(const PotionData* potion, int64_t newExpirationTimeUnix) {
  currentPotion = potion;
  expirationTimeUnix = newExpirationTimeUnix;
  isActive = true;
  if (engine::Image* icon = potionIcon.Get()) {
    icon->sprite = potion ? potion->itemIcon : nullptr;
    icon->SetEnabled(icon->sprite != nullptr);
  }
  if (engine::Text* name = potionNameText.Get()) name->text = potion ? potion->itemName : "";
  if (engine::GameObject* panel = panelRoot.Get()) panel->SetActive(true);
  UpdateTimerDisplay();
}

void ActivePotionUIController::ClearActivePotion() {
  currentPotion = nullptr;
  expirationTimeUnix = 0;
  isActive = false;
  ClearUI();
  if (engine::GameObject* panel = panelRoot.Get()) panel->SetActive(false);
}

void ActivePotionUIController::ClearUI() {
  if (engine::Image* icon = potionIcon.Get()) {
    icon->sprite = nullptr;
    icon->SetEnabled(false);
  }
  if (engine::Text* name = potionNameText.Get()) name->text.clear();
  if (engine::Text* timer = timerText.Get()) timer->text.clear();
}

void ActivePotionUIController::UpdateTimerDisplay() {
  // A null potion given to SetActivePotion ends here: the panel it has just opened is emptied and
  // hidden again.
  if (!isActive || !currentPotion) {
    ClearActivePotion();
    return;
  }
  const int64_t remaining = expirationTimeUnix - engine::Clock::UtcNowUnixSeconds();
  if (remaining <= 0) {
    if (engine::Text* timer = timerText.Get()) timer->text = "00:00";
    // Dropped before the call below, so later frames do not ask the inventory again.
    isActive = false;
    if (InventoryManager* inventory = InventoryManager::Instance()) inventory->ClearAndRemoveActivePotionEffectFromPlayer(true);
    return;
  }
  if (engine::Text* timer = timerText.Get()) timer->text = FormatRemaining(remaining);
}

}  // namespace game
