/*
 * Turns game events into HUD widget changes. Callers push level progress, experience and pickup
 * offers in, while the talent badge is polled from the vault on each update. One component holds
 * the shared instance, taken in Awake and given back in OnDestroy. A pickup offer is kept as a
 * handle; pressing the button resolves it, attempts the pickup, resolves it again and lets
 * PlayerInteraction decide what the prompt shows next. The level-up toast runs as a coroutine
 * whose stored handle lets a newer toast replace a running one.
 */
#include "game/characters/UI/CanvasScript.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/PlayerInteraction.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ItemData.hpp"

namespace game {

using namespace engine;

namespace {

// The pickup's scene object exists and is active.
bool ObjectLive(IInteractivePickup* pickup) {
  if (!pickup) return false;
  GameObject* go = pickup->GetSceneObject();
  return go && !go->IsDestroyed() && go->activeInHierarchy();
}

}  // namespace

void CanvasScript::Awake() {
  // A component that fails to claim the slot stops here: isInstance_ stays false, its pickup
  // button gets no listener and the object is not kept across scene loads.
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  isInstance_ = true;
  world().DontDestroyOnLoad(&gameObject());

  if (sliderProgressObject) sliderProgressObject->SetActive(false);
  if (buttonPickup) {
    buttonPickup->gameObject().SetActive(false);
    buttonPickup->onClick.AddListener([this] { OnPickupButtonPressed(); });
  }
  if (levelUpPanel) levelUpPanel->SetActive(false);
}

void CanvasScript::OnDestroy() {
  // Only the holder releases the slot, so destroying a duplicate leaves the live HUD registered.
  if (isInstance_) instance_.Release(*this);
}

void CanvasScript::Update() { UpdateTalentBadge(); }

void CanvasScript::UpdateTalentBadge() {
  if (!talentObj) return;
  const int points = Vault::GetTalentPoints();
  if (points <= 0) {
    if (talentObj->activeSelf()) talentObj->SetActive(false);
    return;
  }
  if (!talentObj->activeSelf()) talentObj->SetActive(true);
  if (textTalent) textTalent->text = FormatArg(points).ToString("#");
}

// ---- level progress

void CanvasScript::SetSliderProgressActive(bool active) {
  if (sliderProgressObject) sliderProgressObject->SetActive(active);
}

void CanvasScript::InitializeSliderProgress(int totalEnemies) {
  if (!sliderProgressObject || !dungeonProgressSlider || !dungeonProgressText || totalEnemies <= 0) {
    if (sliderProgressObject) sliderProgressObject->SetActive(false);
    return;
  }
  dungeonProgressSlider->maxValue = static_cast<float>(totalEnemies);
  dungeonProgressSlider->SetValueWithoutNotify(0);
  dungeonProgressText->text = "0%";
  if (!sliderProgressObject->activeSelf()) sliderProgressObject->SetActive(true);
}

// Kills are clamped to the total: 7 of 20 gives 35%, 25 of 20 stays at 100%. The slider's maximum
// is not touched here, so totalEnemies must match the value given to InitializeSliderProgress, or
// bar and label disagree.
void CanvasScript::UpdateSliderProgress(int currentKills, int totalEnemies) {
  if (!dungeonProgressSlider || !dungeonProgressText || totalEnemies <= 0) return;
  const int value = std::clamp(currentKills, 0, totalEnemies);
  dungeonProgressSlider->SetValueWithoutNotify(static_cast<float>(value));
  const float percent = static_cast<float>(value) / static_cast<float>(totalEnemies) * 100.0f;
  dungeonProgressText->text = Format("{0:F0}%", percent);
}

// ---- level and experience

void CanvasScript::UpdateLevelDisplay(int level, float currentExp, float expToNext) {
  if (levelText) levelText->text = std::to_string(level);
  // 30 of 120 fills a quarter; a zero or negative requirement gives an empty bar instead of a
  // division by zero.
  if (experienceBar) experienceBar->fillAmount = expToNext > 0 ? std::clamp(currentExp / expToNext, 0.0f, 1.0f) : 0.0f;
  // Rounded down so that 99.9 of 100 reads 99/100 and not as a level already reached.
  if (experienceText)
    experienceText->text = Format("{0}/{1}", static_cast<long long>(std::floor(currentExp)),
                                  static_cast<long long>(std::floor(expToNext)));
}

void CanvasScript::ShowLevelUpNotification() {
  if (!levelUpPanel || !levelUpCanvasGroup) return;
  // Two toasts running together would both write the alpha each frame.
  if (levelUpCoroutine.IsRunning()) StopRoutine(levelUpCoroutine);
  levelUpCoroutine = StartRoutine(LevelUpRoutine());
}

// Fades in, holds and fades out: 0.5 + 1.5 + 0.5, about 2.5 seconds with the default durations.
// Widgets are checked again after the waits because they can be destroyed meanwhile. A fade
// duration of zero skips both loops, so nothing divides by it.
Routine CanvasScript::LevelUpRoutine() {
  levelUpPanel->SetActive(true);
  float elapsed = 0;
  while (elapsed < levelUpFadeDuration) {
    if (levelUpCanvasGroup) levelUpCanvasGroup->alpha = std::clamp(elapsed / levelUpFadeDuration, 0.0f, 1.0f);
    co_await NextFrame{};
    elapsed += Time::deltaTime();
  }
  if (levelUpCanvasGroup) levelUpCanvasGroup->alpha = 1;
  co_await WaitSeconds{levelUpVisibleDuration};
  elapsed = 0;
  while (elapsed < levelUpFadeDuration) {
    if (levelUpCanvasGroup) levelUpCanvasGroup->alpha = std::clamp(1 - elapsed / levelUpFadeDuration, 0.0f, 1.0f);
    co_await NextFrame{};
    elapsed += Time::deltaTime();
  }
  if (levelUpCanvasGroup) levelUpCanvasGroup->alpha = 0;
  if (levelUpPanel) levelUpPanel->SetActive(false);
  levelUpCoroutine = {};
}

// ---- pickup prompt

void CanvasScript::ShowPickupUI(IInteractivePickup* target) {
  if (!buttonPickup || !iconPickup) return;
  const ItemData* item = target ? target->ContainedItemData() : nullptr;
  if (target && ObjectLive(target) && item) {
    PickupRef ref(target);
    if (!ref) {
      Log::Warning("CanvasScript: a pickup that is not a scene component cannot be offered", &gameObject());
      HidePickupUI();
      return;
    }
    currentPickupTarget = ref;
    iconPickup->sprite = item->itemIcon;
    // An item without a picture still gets the button, only with the icon switched off.
    iconPickup->SetEnabled(static_cast<bool>(item->itemIcon));
    buttonPickup->gameObject().SetActive(true);
    return;
  }
  // A request for a vanished pickup that is not the one on offer changes nothing.
  if (target && !ObjectLive(target) && currentPickupTarget.Get() != target) return;
  // Reached for a null target, for a live pickup without item data and for the offered pickup once
  // it has vanished.
  HidePickupUI();
}

void CanvasScript::HidePickupUI() {
  if (buttonPickup) buttonPickup->gameObject().SetActive(false);
  currentPickupTarget.Reset();
}

bool CanvasScript::IsPickupUIVisible() const { return buttonPickup && buttonPickup->gameObject().activeSelf(); }

void CanvasScript::OnPickupButtonPressed() {
  IInteractivePickup* target = currentPickupTarget.Get();
  if (ObjectLive(target)) target->AttemptPickupByPlayer();
  // The pickup may have removed itself; only a live handle reaches the prompt logic.
  target = currentPickupTarget.Get();
  if (PlayerInteraction* prompt = PlayerInteraction::Instance())
    prompt->UpdateFocusAfterPickup(target);
  else
    HidePickupUI();
}

}  // namespace game
