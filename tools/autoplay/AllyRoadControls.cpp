// The ally road's work through the controls: the Barracks' visit in the hub (the building's
// control, the selection window's slot, the details window's unlock or upgrade and close) and the
// class's ultimate button in battle.
#include <cmath>
#include <cstdio>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/allies/UI/AllyDetailsPanel.hpp"
#include "game/allies/UI/AllySelectionPanel.hpp"
#include "game/allies/UI/AllyUltimateButton.hpp"
#include "game/allies/UI/BarracksWindows.hpp"
#include "game/allies/UI/DivineProtectionButton.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/Vault.hpp"
#include "game/enemies/MobController.hpp"
#include "game/world/Buildings.hpp"
#include "tools/autoplay/AllyRoad.hpp"

namespace autoplay {

namespace {

// A true result means only that the press was delivered, not that it changed anything. That is why
// ThinkHub looks at the window or the ally's level after each press.
bool Press(engine::Button* button) {
  if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
  button->Press();
  return true;
}

// The class's ultimate button and whether its cooldown is running (which a press that fired starts).
struct Ultimate {
  // Stays null when the scene has no such control or the class id is unknown. coolingDown is then
  // an empty std::function, and calling it would throw, so test the button first.
  engine::Button* button = nullptr;
  std::function<bool()> coolingDown;
};

// Suits the controls that keep their button component on their own object and count down in
// currentCooldown. The lambda holds a Ref and tests it on each call, so an empty reference reads
// as "not cooling down".
template <class B>
Ultimate CooldownButton(engine::World& world) {
  B* b = world.FindFirst<B>();
  if (!b) return {};
  engine::Ref<B> ref = b;
  return {b->gameObject().template GetComponent<engine::Button>(), [ref] { return ref && ref->currentCooldown > 0; }};
}

Ultimate UltimateOf(engine::World& world, const std::string& id) {
  if (id == "archer") return CooldownButton<game::ArcherBarrageButton>(world);
  if (id == "mage") return CooldownButton<game::IceStormButton>(world);
  if (id == "tank") return CooldownButton<game::TitanChainsButton>(world);
  if (id == "rogue") return CooldownButton<game::RogueFlurryButton>(world);
  // The healer's control does not fit the template: it holds its button in a field and tells its
  // cooldown by the flag isOnCooldown, not by a remaining time.
  if (id == "healer") {
    game::DivineProtectionButton* b = world.FindFirst<game::DivineProtectionButton>();
    if (!b) return {};
    engine::Ref<game::DivineProtectionButton> ref = b;
    return {b->button.Get(), [ref] { return ref && ref->isOnCooldown; }};
  }
  // An unknown class id yields no button, which ThinkUltimate treats as nothing to press, not as a
  // failure.
  return {};
}

}  // namespace

// ThinkHub calls this on each frame of an unfinished visit. Repeating it is harmless: ids already
// unlocked are skipped, and nothing is printed when none was locked.
void AllyRoad::UnlockBarracksFeatures() {
  game::FeatureUnlockManager* registry = game::FeatureUnlockManager::Instance();
  if (!registry) return;
  // The tutorial's script does not open the Barracks' windows yet; until it does, the runner opens
  // what it needs itself and says which.
  std::string opened;
  // These cover the whole visit in order: the building's control, the class's slot, then closing
  // the selection window, closing the details window and going back from it.
  for (const std::string& id :
       {game::Buildings::FeatureIdFor(game::BarracksWindows::BarracksBuildingName),
        game::AllySelectionPanel::FeatureIdFor(allyId_), std::string(game::AllySelectionPanel::AllyPanelCanCloseFeatureID),
        std::string(game::AllyDetailsPanel::AllyDetailsCanCloseFeatureID),
        std::string(game::AllyDetailsPanel::AllyDetailsCanGoBackFeatureID)})
    if (!registry->IsFeatureUnlocked(id)) {
      registry->UnlockFeature(id);
      opened += (opened.empty() ? "" : ", ") + id;
    }
  if (!opened.empty()) {
    std::printf("autoplay: the tutorial left the Barracks' gates %s locked; the runner unlocks them itself\n",
                opened.c_str());
    std::fflush(stdout);
  }
}

// Runs the visit as a small state machine, with at most one button press per frame. Each state
// checks what its press did before moving on, so a failure names the step that broke. Once a
// failure is stored or the visit is done, the guard below returns false and the hero is free.
bool AllyRoad::ThinkHub(engine::World& world, std::optional<engine::Vector2> hero,
                        const std::function<void(engine::Vector2)>& walkTo, const std::function<void()>& stop,
                        float seconds) {
  game::AllyProgressionManager* progression = game::AllyProgressionManager::Instance();
  if (!failure_.empty() || !hero || !progression || !progression->IsLoaded() || visit_ == Visit::Done) return false;
  UnlockBarracksFeatures();
  // Level and gold are read afresh each frame, and that drives the Details state. With level 0 and
  // enough gold the first frame unlocks. The next sees level 1 and upgrades if the gold still
  // suffices. With upgrades_ at 1 neither wish holds, and the window is closed.
  const int level = progression->GetAllyLevel(allyId_);
  if (level > 0) unlocked_ = true;
  const int gold = game::Vault::GetGold();
  const bool wantsUnlock = level <= 0 && gold >= progression->GetUnlockCost(allyId_);
  const bool wantsUpgrade = level > 0 && upgrades_ < kUpgrades && gold >= progression->GetUpgradeCost(allyId_);
  auto* selection = world.FindFirst<game::AllySelectionPanel>();
  game::AllyDetailsPanel* details = selection ? selection->detailsPanel.Get() : nullptr;
  switch (visit_) {
    case Visit::Idle:
      // Not enough gold yet: the visit stays Idle, the caller goes on, and the question is asked
      // again on the next hub frame.
      if (!wantsUnlock && !wantsUpgrade) return false;
      if (!selection || !details) return Fail("the hub has no Barracks windows");
      visit_ = Visit::Walking;
      // Starts the 60 s allowed for the walk; the case below runs in the same frame, so walking
      // begins at once.
      visitSince_ = seconds;
      [[fallthrough]];
    case Visit::Walking: {
      game::Buildings* barracks = nullptr;
      for (game::Buildings* b : world.FindAll<game::Buildings>())
        if (b->gameObject().name == game::BarracksWindows::BarracksBuildingName) barracks = b;
      if (!barracks) return Fail("the hub has no Barracks");
      if (seconds - visitSince_ > 60) return Fail("the Barracks' control did not show within 60 s");
      engine::GameObject* control = barracks->button.Get();
      // Walking ends when the control becomes active, not at a given distance from the building.
      if (control && control->activeInHierarchy()) {
        stop();
        if (!Press(control->GetComponent<engine::Button>())) return Fail("the Barracks' control cannot be pressed");
        if (!selection->IsShown()) return Fail("the Barracks' control did not open the ally selection window");
        visit_ = Visit::Selection;
        return true;
      }
      const engine::Vector3 at = barracks->transform().position();
      walkTo({at.x, at.y});
      return true;
    }
    case Visit::Selection: {
      stop();
      auto slot = selection->allyUiMap.find(allyId_);
      if (slot == selection->allyUiMap.end() || !Press(slot->second.selectButton.Get()))
        return Fail("the " + allyId_ + " slot of the selection window cannot be pressed");
      // The window must be open and also show this class; the wrong class's details would
      // otherwise be bought from unnoticed.
      if (!details->IsShown() || details->currentAllyId != allyId_)
        return Fail("the " + allyId_ + " slot did not open the details window");
      if (selection->IsShown()) return Fail("the selection window stayed open behind the details window");
      visit_ = Visit::Details;
      return true;
    }
    case Visit::Details: {
      stop();
      if (!details->IsShown()) return Fail("the details window closed by itself");
      if (wantsUnlock || wantsUpgrade) {
        const char* caption = wantsUnlock ? game::AllyDetailsPanel::UnlockCaption : game::AllyDetailsPanel::UpgradeCaption;
        // The same button unlocks and upgrades, so its caption is compared first to make sure the
        // press will do what the level and gold call for.
        engine::Text* label = details->upgradeUnlockButtonText.Get();
        if (!label || label->text != caption)
          return Fail(std::string("the details window's button does not read ") + caption);
        if (!Press(details->upgradeUnlockButton.Get()))
          return Fail(std::string("the ") + caption + " button cannot be pressed with the gold it asks for");
        // level was read at the top of this frame, before the press, so one purchase must have
        // raised it by exactly one.
        if (progression->GetAllyLevel(allyId_) != level + 1)
          return Fail(std::string("the ") + caption + " press did not raise the " + allyId_ + "'s level");
        // The unlock does not count against kUpgrades; only a press made as an upgrade does.
        if (wantsUpgrade) ++upgrades_;
        unlocked_ = true;
        return true;  // the window refilled; the next frame looks again
      }
      if (!Press(details->closeButtonDetails.Get())) return Fail("the details window's close button cannot be pressed");
      if (details->IsShown()) return Fail("the details window's close button did not close it");
      visit_ = Visit::Done;
      return false;
    }
    case Visit::Done: return false;
  }
  return false;
}

// The class's ultimate when an enemy is near one of its allies; a barrage must give the time
// scale back.
std::string AllyRoad::ThinkUltimate(engine::World& world, float seconds) {
  // A barrage fired at 10 s is judged on the first call after 18 s. The mark is cleared before the
  // check, so each barrage is judged once.
  if (barrageAt_ >= 0 && seconds - barrageAt_ > kBarrageSeconds) {
    barrageAt_ = -1;
    if (engine::Time::timeScale() != 1)
      return "the time scale is " + std::to_string(engine::Time::timeScale()) + ", not 1, " +
             std::to_string(static_cast<int>(kBarrageSeconds)) + " s after a barrage";
  }
  if (seconds < nextUltimatePress_ || watched_.empty()) return {};
  Ultimate ultimate = UltimateOf(world, allyId_);
  // The order of these tests matters: coolingDown may be called only after the button is known to
  // exist.
  if (!ultimate.button || !ultimate.button->isActiveAndEnabled() || !ultimate.button->IsInteractable() ||
      ultimate.coolingDown())
    return {};
  bool near = false;
  // One living enemy within kUltimateReach of one living ally is enough; allies that are gone or
  // already dying do not count.
  for (const Watch& w : watched_) {
    game::BaseCalledMob* ally = w.ally.Get();
    if (!ally || ally->preDeath) continue;
    const engine::Vector2 at = ally->transform().position().xy();
    for (game::MobController* mob : world.FindAll<game::MobController>())
      if (!mob->IsDead() && engine::Vector2::Distance(at, mob->transform().position().xy()) <= kUltimateReach) near = true;
  }
  if (!near) return {};
  // A press that fires nowhere (the ultimate's own cooldown, no target yet) is tried again later.
  nextUltimatePress_ = seconds + 2;
  ultimate.button->Press();
  // The cooldown was not running before the press, so if it runs now the ultimate has fired.
  // Otherwise nothing is counted, and the press is tried again after two seconds.
  if (!ultimate.coolingDown()) return {};
  ++ultimates_;
  // Only the archer's ultimate starts the watch on the time scale.
  if (allyId_ == "archer") barrageAt_ = seconds;
  return {};
}

}  // namespace autoplay
