/*
 * Derives each ultimate button's availability from the list of registered summons. Start collects
 * the images and texts and subscribes to both registration events, and either event leads to a
 * complete rescan, so losing one of two archers leaves the archer button usable. The result for
 * each class goes through UpdateButtonState, which is also used to switch all five off when there
 * is no summon manager.
 */
#include "game/allies/UI/UltimateButtons.hpp"

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/ArcherCalledMob.hpp"
#include "game/allies/HealerCalledMob.hpp"
#include "game/allies/MageCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/allies/UI/DivineProtectionButton.hpp"

namespace game {

namespace {

// Uses the child names of DivineProtectionButton, so every ultimate button has to follow that
// layout. A child that isn't found leaves its reference unchanged, and the later updates skip null
// parts.
void TakeParts(engine::Button* button, engine::Ref<engine::Image>& image, engine::Ref<engine::Image>& overlay,
               engine::Ref<engine::Text>& text) {
  if (!button) return;
  image = button->GetComponent<engine::Image>();
  if (engine::Transform* t = button->transform().Find(DivineProtectionButton::OverlayChild))
    overlay = t->gameObject().GetComponent<engine::Image>();
  if (engine::Transform* t = button->transform().Find(DivineProtectionButton::TextChild))
    text = t->gameObject().GetComponent<engine::Text>();
}

// Touches only the alpha, so whatever tint the image has is kept.
void SetAlpha(engine::Image* image, float alpha) {
  if (image) image->color.a = alpha;
}

}  // namespace

void UltimateButtons::Start() {
  TakeParts(tankButton.Get(), tankButtonImage, tankCooldownOverlay, tankCooldownText);
  TakeParts(mageButton.Get(), mageButtonImage, mageCooldownOverlay, mageCooldownText);
  TakeParts(archerButton.Get(), archerButtonImage, archerCooldownOverlay, archerCooldownText);
  TakeParts(healerButton.Get(), healerButtonImage, healerCooldownOverlay, healerCooldownText);
  TakeParts(rogueButton.Get(), rogueButtonImage, rogueCooldownOverlay, rogueCooldownText);
  SummonCommandManager* summons = SummonCommandManager::instance();
  if (!summons) {
    SetAllButtonsState(false);
    return;
  }
  // Kept for OnDestroy, which must remove the tokens from the manager that issued them. If Start
  // returned early it stays null and there is nothing to remove.
  summons_ = summons;
  // The handlers hold a Ref and check it, so an event that arrives after this component's
  // destruction is ignored.
  engine::Ref<UltimateButtons> self = this;
  registered_ = summons->OnSummonRegistered.Add([self](BaseCalledMob* mob) {
    if (self) self->HandleSummonListChanged(mob);
  });
  unregistered_ = summons->OnSummonUnregistered.Add([self](BaseCalledMob* mob) {
    if (self) self->HandleSummonListChanged(mob);
  });
  // Allies registered before the subscription raised no event here, so the present list is read
  // once.
  UpdateAllButtonStates();
}

void UltimateButtons::OnDestroy() {
  if (SummonCommandManager* summons = summons_.Get()) {
    summons->OnSummonRegistered.Remove(registered_);
    summons->OnSummonUnregistered.Remove(unregistered_);
  }
  summons_ = nullptr;
}

// The changed mob is ignored: whether others of its class remain can only be told from the whole
// list.
void UltimateButtons::HandleSummonListChanged(BaseCalledMob*) { UpdateAllButtonStates(); }

// Presence is all that matters here, so the scan sets flags rather than counts. With an empty list
// every flag stays false and all five buttons are dimmed.
void UltimateButtons::UpdateAllButtonStates() {
  SummonCommandManager* summons = SummonCommandManager::instance();
  if (!summons) {
    SetAllButtonsState(false);
    return;
  }
  bool healer = false, archer = false, mage = false, tank = false, rogue = false;
  for (const auto& ref : summons->activeSummons) {
    BaseCalledMob* ally = ref.Get();
    // A mob may still be listed while its object is being destroyed; it no longer makes its
    // ultimate available.
    if (!ally || ally->gameObject().IsDestroyed()) continue;
    // The class as the battle screen tells it: by the behaviour.
    if (dynamic_cast<HealerCalledMob*>(ally)) healer = true;
    else if (dynamic_cast<ArcherCalledMob*>(ally)) archer = true;
    else if (dynamic_cast<MageCalledMob*>(ally)) mage = true;
    else if (auto* melee = dynamic_cast<MeleeCalledMob*>(ally)) {
      // The two flags are tested independently, so a melee mob carrying both would enable both
      // buttons, and one carrying neither enables none.
      if (melee->isTank) tank = true;
      if (melee->isRogue) rogue = true;
    }
  }
  UpdateButtonState(healerButton.Get(), healerButtonImage.Get(), healerCooldownOverlay.Get(), healerCooldownText.Get(), healer);
  UpdateButtonState(archerButton.Get(), archerButtonImage.Get(), archerCooldownOverlay.Get(), archerCooldownText.Get(), archer);
  UpdateButtonState(mageButton.Get(), mageButtonImage.Get(), mageCooldownOverlay.Get(), mageCooldownText.Get(), mage);
  UpdateButtonState(tankButton.Get(), tankButtonImage.Get(), tankCooldownOverlay.Get(), tankCooldownText.Get(), tank);
  UpdateButtonState(rogueButton.Get(), rogueButtonImage.Get(), rogueCooldownOverlay.Get(), rogueCooldownText.Get(), rogue);
}

// Applies one state to every button without looking at the summons; the code here calls it only
// with false.
void UltimateButtons::SetAllButtonsState(bool state) {
  UpdateButtonState(healerButton.Get(), healerButtonImage.Get(), healerCooldownOverlay.Get(), healerCooldownText.Get(), state);
  UpdateButtonState(archerButton.Get(), archerButtonImage.Get(), archerCooldownOverlay.Get(), archerCooldownText.Get(), state);
  UpdateButtonState(mageButton.Get(), mageButtonImage.Get(), mageCooldownOverlay.Get(), mageCooldownText.Get(), state);
  UpdateButtonState(tankButton.Get(), tankButtonImage.Get(), tankCooldownOverlay.Get(), tankCooldownText.Get(), state);
  UpdateButtonState(rogueButton.Get(), rogueButtonImage.Get(), rogueCooldownOverlay.Get(), rogueCooldownText.Get(), state);
}

// A missing button skips the whole group, while a missing image, overlay or text skips only that
// part. The image and the overlay get the same alpha, so they fade together.
void UltimateButtons::UpdateButtonState(engine::Button* button, engine::Image* buttonImage,
                                        engine::Image* cooldownOverlay, engine::Text* cooldownText, bool allyExists) {
  if (!button) return;
  button->interactable = allyExists;
  const float alpha = allyExists ? 1.0f : AbsentAlpha;
  SetAlpha(buttonImage, alpha);
  SetAlpha(cooldownOverlay, alpha);
  // Switches the text component rather than its game object, whose active state
  // DivineProtectionButton uses to show its cooldown.
  if (cooldownText) cooldownText->SetEnabled(allyExists);
}

}  // namespace game
