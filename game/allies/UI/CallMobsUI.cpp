/*
 * Keeps the summon buttons and charge readouts in step with the summon manager by two routes.
 * Start finds each button's parts, subscribes to summon, charge and ally progression events and
 * draws once; after that each event triggers a full recount of the live allies, so no running
 * tally can drift. The regeneration fill and countdown change continuously, so Update polls them
 * every frame instead. When a manager is missing, the block falls back to disabled buttons and
 * dashes.
 */
#include "game/allies/UI/CallMobsUI.hpp"

#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/ArcherCalledMob.hpp"
#include "game/allies/HealerCalledMob.hpp"
#include "game/allies/MageCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/allies/SummonCommandManager.hpp"

namespace game {

namespace {

// Looks only at the child names given in the header. A null object or an absent child leaves the
// reference as it was, so a value assigned beforehand survives.
void TakeParts(engine::GameObject* object, engine::Ref<engine::Text>& text, engine::Ref<engine::Button>& button) {
  if (!object) return;
  if (engine::Transform* t = object->transform().Find(CallMobsUI::CountTextChild))
    text = t->gameObject().GetComponent<engine::Text>();
  if (engine::Transform* b = object->transform().Find(CallMobsUI::ButtonChild))
    button = b->gameObject().GetComponent<engine::Button>();
}

}  // namespace

// The parts are taken before the manager check, because the fallback path already needs the button
// references to disable them.
void CallMobsUI::Start() {
  TakeParts(ObjectTank.Get(), textTank, buttonTank);
  TakeParts(ObjectMage.Get(), textMage, buttonMage);
  TakeParts(ObjectArcher.Get(), textArcher, buttonArcher);
  TakeParts(ObjectHealer.Get(), textHealer, buttonHealer);
  TakeParts(ObjectRogue.Get(), textRogue, buttonRogue);
  summonManager = SummonCommandManager::instance();
  // Hidden until Update finds a charge regenerating, so no leftover text shows on the first frame.
  if (engine::Text* timer = chargeTimerText.Get()) timer->gameObject().SetActive(false);
  SummonCommandManager* summons = summonManager.Get();
  if (!summons) {
    SetAllButtonsInteractable(false);
    return;
  }
  // The handlers capture a Ref and test it before use, so an event arriving after this component
  // is gone does nothing.
  engine::Ref<CallMobsUI> self = this;
  registered_ = summons->OnSummonRegistered.Add([self](BaseCalledMob*) {
    if (self) self->UpdateAllSummonButtons();
  });
  unregistered_ = summons->OnSummonUnregistered.Add([self](BaseCalledMob*) {
    if (self) self->UpdateAllSummonButtons();
  });
  // Charges have two subscriptions with separate tokens: this one rewrites the text, the next
  // re-evaluates the buttons, whose enabled state depends on the charge count. Both tokens must be
  // removed.
  chargesText_ = summons->OnChargesUpdated.Add([self](int current, int max) {
    if (self) self->UpdateChargeText(current, max);
  });
  charges_ = summons->OnChargesUpdated.Add([self](int, int) {
    if (self) self->UpdateAllSummonButtons();
  });
  if (AllyProgressionManager* allies = AllyProgressionManager::Instance()) {
    // Remembered so that Unsubscribe removes the tokens from the same object that issued them.
    progression_ = allies;
    level_ = allies->OnAllyLevelChanged.Add([self](const std::string&, int) {
      if (self) self->UpdateAllSummonButtons();
    });
    maxCount_ = allies->OnAllyMaxCountChanged.Add([self](const std::string&, int) {
      if (self) self->UpdateAllSummonButtons();
    });
  }
  // Set only once the subscriptions exist; the early return above leaves it false, and Unsubscribe
  // then does nothing.
  subscribed_ = true;
  // Events only report later changes, so the current state has to be drawn once by hand.
  UpdateAllSummonButtons();
  UpdateChargeText(summons->GetCurrentCharges(), summons->GetMaxCharges());
}

void CallMobsUI::OnDestroy() { Unsubscribe(); }

// Clearing the flag first makes a second call harmless. Each manager is checked separately, since
// either may already have been destroyed when the scene is torn down.
void CallMobsUI::Unsubscribe() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (SummonCommandManager* summons = summonManager.Get()) {
    summons->OnSummonRegistered.Remove(registered_);
    summons->OnSummonUnregistered.Remove(unregistered_);
    summons->OnChargesUpdated.Remove(chargesText_);
    summons->OnChargesUpdated.Remove(charges_);
  }
  if (AllyProgressionManager* allies = progression_.Get()) {
    allies->OnAllyLevelChanged.Remove(level_);
    allies->OnAllyMaxCountChanged.Remove(maxCount_);
  }
}

// Recounts everything from activeSummons and then refreshes all five buttons, because a single
// summon changes the total that each of them is checked against.
void CallMobsUI::UpdateAllSummonButtons() {
  SummonCommandManager* summons = summonManager.Get();
  if (!summons) {
    SetAllButtonsInteractable(false);
    if (engine::Text* t = textCountAllies.Get()) t->text = "Summoned Allies: -/-";
    return;
  }
  if (!AllyProgressionManager::Instance()) {
    SetAllButtonsInteractable(false);
    return;
  }
  int total = 0, tanks = 0, mages = 0, archers = 0, healers = 0, rogues = 0;
  for (const auto& ref : summons->activeSummons) {
    BaseCalledMob* ally = ref.Get();
    // Entries can outlive their mob; dead references and objects marked destroyed must not use up
    // a place under the limits.
    if (!ally || ally->gameObject().IsDestroyed()) continue;
    ++total;
    // The class as the battle screen tells it: by the behaviour.
    if (auto* melee = dynamic_cast<MeleeCalledMob*>(ally)) {
      // Tanks and rogues share one behaviour class and differ only by flag. A melee mob with
      // neither flag counts toward the total but toward no class.
      if (melee->isTank) ++tanks;
      else if (melee->isRogue) ++rogues;
    } else if (dynamic_cast<MageCalledMob*>(ally)) {
      ++mages;
    } else if (dynamic_cast<ArcherCalledMob*>(ally)) {
      ++archers;
    } else if (dynamic_cast<HealerCalledMob*>(ally)) {
      ++healers;
    }
  }
  const int charges = summons->GetCurrentCharges();
  if (engine::Text* t = textCountAllies.Get()) t->text = engine::Format("Summoned Allies: {0}/{1}", total, summons->GetMaxMobs());
  UpdateButtonState(buttonTank.Get(), textTank.Get(), "tank", tanks, total, charges);
  UpdateButtonState(buttonMage.Get(), textMage.Get(), "mage", mages, total, charges);
  UpdateButtonState(buttonArcher.Get(), textArcher.Get(), "archer", archers, total, charges);
  UpdateButtonState(buttonHealer.Get(), textHealer.Get(), "healer", healers, total, charges);
  UpdateButtonState(buttonRogue.Get(), textRogue.Get(), "rogue", rogues, total, charges);
}

void CallMobsUI::UpdateButtonState(engine::Button* button, engine::Text* text, const std::string& allyTypeId,
                                   int currentCount, int totalCurrentMobs, int currentCharges) {
  AllyProgressionManager* allies = AllyProgressionManager::Instance();
  SummonCommandManager* summons = summonManager.Get();
  // Without both managers the limits can't be worked out, so the button keeps its last state.
  if (!button || !text || !allies || !summons) return;
  const int limit = allies->GetMaxSummonCount(allyTypeId);
  const int level = allies->GetAllyLevel(allyTypeId);
  const AllyDatabase* db = allies->AllyDatabasePublicGetter();
  const AllyClassData* data = db ? db->GetAllyDataById(allyTypeId) : nullptr;
  // A class with no database entry costs one charge.
  const int cost = data ? data->summonCost : 1;
  text->text = engine::Format("{0}/{1}", currentCount, limit);
  // All four conditions must hold. With cost 2, charges 2, level 1, 1 of 3 of the class and 4 of 5
  // mobs in total, the button is enabled; a fifth mob of another class disables it although its
  // own count is still 1/3. Level 0 means the class is locked.
  button->interactable =
      currentCharges >= cost && level > 0 && currentCount < limit && totalCurrentMobs < summons->GetMaxMobs();
}

void CallMobsUI::UpdateChargeText(int current, int max) {
  if (engine::Text* t = textSummonCharges.Get()) t->text = engine::Format("Charges: {0}/{1}", current, max);
}

// Not symmetrical: true only enables the buttons, while false also blanks the counts, empties the
// fill and hides the timer, as there is no state left to show.
void CallMobsUI::SetAllButtonsInteractable(bool interactable) {
  for (engine::Button* b : {buttonRogue.Get(), buttonMage.Get(), buttonTank.Get(), buttonArcher.Get(), buttonHealer.Get()})
    if (b) b->interactable = interactable;
  if (interactable) return;
  if (engine::Text* t = textCountAllies.Get()) t->text = "Summoned Allies: -/-";
  if (engine::Text* t = textSummonCharges.Get()) t->text = "Charges: -/-";
  if (engine::Image* fill = chargeFillIndicator.Get()) fill->fillAmount = 0;
  if (engine::Text* timer = chargeTimerText.Get(); timer && timer->gameObject().activeSelf())
    timer->gameObject().SetActive(false);
}

void CallMobsUI::Update() {
  SummonCommandManager* summons = summonManager.Get();
  if (!summons) return;
  if (engine::Image* fill = chargeFillIndicator.Get()) fill->fillAmount = summons->GetRegenProgress();
  engine::Text* timer = chargeTimerText.Get();
  if (!timer) return;
  const float remaining = summons->GetRemainingRegenTime();
  // A negative remaining time or full charges hides the countdown.
  const bool show = remaining >= 0 && summons->GetCurrentCharges() < summons->GetMaxCharges();
  // Rounded up, so 2.3 seconds reads 3 and the display reaches 0 only when no time is left.
  if (show) timer->text = std::to_string(static_cast<int>(std::ceil(remaining)));
  // Compared first so that the object is switched only on a change, not every frame.
  if (timer->gameObject().activeSelf() != show) timer->gameObject().SetActive(show);
}

}  // namespace game
