// The timed-potion part of the inventory: one potion at a time for 1200 s of UTC time, kept
// across restarts by two save keys.
#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Clock.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/UI/ActivePotionUIController.hpp"

namespace game {

ActivePotionUIController* InventoryManager::PotionDisplay() {
  // The display belongs to the loaded scene; after a scene change the old handle reads none.
  if (!activePotionUIController) activePotionUIController = world().FindFirst<ActivePotionUIController>(true);
  return activePotionUIController.Get();
}

// Expects a non-null potion, since its itemID is read without a check. A new potion replaces the
// running one and its remaining time is not added: with 300 s left at time 1000, the new end is
// 2200.
void InventoryManager::StartTimedPotion(const PotionData* potion) {
  // Must run before the fields are set, because the clear removes the buff of the old potion and
  // then empties both fields. It passes false since both save keys are overwritten just below.
  if (currentActivePotion) ClearAndRemoveActivePotionEffectFromPlayer(false);
  currentActivePotion = potion;
  activePotionExpirationTimeUnix = engine::Clock::UtcNowUnixSeconds() + PotionDurationSeconds;
  VoziDAZ::SetString(ActivePotionIdKey, potion->itemID, false);
  VoziDAZ::SetString(ActivePotionExpirationKey, std::to_string(activePotionExpirationTimeUnix), false);
  VoziDAZ::Save(false);
  if (ActivePotionUIController* display = PotionDisplay()) display->SetActivePotion(potion, activePotionExpirationTimeUnix);
  // With no hero at hand the buff is skipped here, but the fields stay set, so
  // TryApplyLoadedPotionBuffToPlayer can still give it.
  if (CharacterControls* player = playerCharacterControls.Get()) player->ApplyPotionBuff(potion);
}

// With false the stored keys stay as they are, so a later load could bring the potion back unless
// the caller overwrites them.
void InventoryManager::ClearAndRemoveActivePotionEffectFromPlayer(bool saveGPSState) {
  // The removal needs the old potion pointer, so it comes before the reset. Without a hero the
  // rest is still cleared.
  if (EnsurePlayerReferenceIsValid()) playerCharacterControls->RemovePotionBuff(currentActivePotion);
  currentActivePotion = nullptr;
  activePotionExpirationTimeUnix = 0;
  if (ActivePotionUIController* display = PotionDisplay()) display->ClearActivePotion();
  if (saveGPSState) {
    VoziDAZ::SetString(ActivePotionIdKey, "", false);
    VoziDAZ::SetString(ActivePotionExpirationKey, "0", false);
    VoziDAZ::Save(false);
  }
}

void InventoryManager::LoadPotionDataFromGPS() {
  if (!itemDatabase) return;
  const std::string id = VoziDAZ::GetString(ActivePotionIdKey, "");
  const std::string endText = VoziDAZ::GetString(ActivePotionExpirationKey, "0");
  // Emptied before the checks, so an unreadable, expired or unknown record leaves no potion
  // active.
  currentActivePotion = nullptr;
  activePotionExpirationTimeUnix = 0;
  int64_t end = 0;
  auto [ptr, ec] = std::from_chars(endText.data(), endText.data() + endText.size(), end);
  // The whole text must be a number that fits: "1200x", an empty text and an overflowing value all
  // fail.
  const bool parsed = ec == std::errc() && ptr == endText.data() + endText.size();
  const int64_t now = engine::Clock::UtcNowUnixSeconds();
  // An id that belongs to another kind of item gives null here and counts as no potion.
  auto* potion = dynamic_cast<const PotionData*>(itemDatabase->GetItemByID(id));
  if (parsed && now < end && !id.empty() && potion) {
    // A moved clock or an edited save must not give a potion that outlasts its 20 minutes.
    if (end > now + PotionDurationSeconds) {
      engine::Log::Warning("InventoryManager: stored potion end " + endText + " lies beyond a full potion; capped",
                           &gameObject());
      // Read at time 1000, a stored end of 5000 becomes 2200.
      end = now + PotionDurationSeconds;
    }
    currentActivePotion = potion;
    activePotionExpirationTimeUnix = end;
    if (ActivePotionUIController* display = PotionDisplay()) display->SetActivePotion(potion, end);
  } else if (ActivePotionUIController* display = PotionDisplay()) {
    display->ClearActivePotion();
  }
  if (CharacterControls* player = playerCharacterControls.Get()) player->ApplyPotentiallyLoadedPotionBuff();
}

bool InventoryManager::TryApplyLoadedPotionBuffToPlayer() {
  CharacterControls* player = playerCharacterControls.Get();
  if (!player) player = GetPlayerCharacterControls();
  // The end is checked again because time may have run out since the load; a potion ending exactly
  // now counts as expired.
  if (!player || !currentActivePotion || engine::Clock::UtcNowUnixSeconds() >= activePotionExpirationTimeUnix) return false;
  player->ApplyPotionBuff(currentActivePotion);
  return true;
}

}  // namespace game
