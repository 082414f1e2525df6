/*
 * Brings a game to a finished tutorial, either by writing that state through the game's managers
 * and save, or by playing the steps in a headless run. The playing side is a frame loop: it checks
 * its time limits, reads the screen, presses at most a few real controls and then steps the game,
 * while battles are handed to an AutoPlayer that steps the game itself. The standalone run plays
 * up to a checkpoint in the hub, closes the game and starts its own program again on the same
 * folder. That second process compares the resumed step with the noted one, plays to the end and
 * checks the unlocked features and the stored completion flag.
 */
#include "tools/autoplay/TutorialRoad.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/UI/AllyDetailsPanel.hpp"
#include "game/allies/UI/AllySelectionPanel.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/TalentSystem/UI/TalentButtonUI.hpp"
#include "game/characters/TalentSystem/UI/TalentUIManager.hpp"
#include "game/content/HubContent.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/items/Inventory/InventoryItemInstance.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/UI/CraftingUIController.hpp"
#include "game/items/UI/InventorySlotUI.hpp"
#include "game/items/UI/PotionCraftingUIController.hpp"
#include "game/items/UI/ItemInfoPanelUI.hpp"
#include "game/items/UI/ShopWindow.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialFireflyGuide.hpp"
#include "game/world/Buildings.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "tools/autoplay/AutoPlayer.hpp"
#include "tools/autoplay/HeadlessGame.hpp"

// POSIX leaves it to the program to declare this variable. It is passed to posix_spawn so that the
// restarted process inherits the environment.
extern "C" char** environ;

namespace autoplay {

namespace {

using engine::Vector2;
using game::TutorialConditionType;

// Main writes the saved step ID here and Resume reads it back in the second process. Both build
// the path from the run's folder, so the name has to stay shared.
constexpr const char* kResumeFile = "autoplay_tutorial_resume.txt";
// Run ends at a checkpoint only once this feature is unlocked; checkpoints completed before that
// are played past.
constexpr const char* kBattleDoneFeature = "BATTLE_TUTORIAL_COMPLETED";

// Presses a control only when a player could: a null, inactive or non-interactable button gives
// false and nothing happens. Callers use that result to try again on a later frame.
bool Press(engine::Button* button) {
  if (!button || !button->isActiveAndEnabled() || !button->IsInteractable()) return false;
  button->Press();
  return true;
}

// Accepts null, and asks for the state in the hierarchy, so an object that is switched on under a
// hidden parent counts as not shown.
bool Shown(const engine::GameObject* object) { return object && object->activeInHierarchy(); }

bool Loaded() {
  return game::VoziDAZ::isInitialized && game::VoziDAZLoader::isVoziDAZInitialized &&
         !game::VoziDAZLoader::isLoadingData;
}

// The scene name alone is not enough: it can already match while the transition or the loading
// screen is still running, or before the quests are initialized. All of these must hold before the
// managers are used.
bool InHub(HeadlessGame& game) {
  game::GameManager* gm = game::GameManager::instance();
  return game.world().scenes().ActiveSceneName() == game::GameManager::HubSceneName && gm &&
         !gm->isPerformingSceneTransition && !gm->IsLoadingScreenShowing() && game::QuestManager::Instance() &&
         game::QuestManager::Instance()->IsInitialized();
}

// Steps the game until the condition holds. The limit is counted in frames, so it is game time and
// not wall-clock time. On failure `why` holds either the game's own error or the timeout text.
bool WaitFor(HeadlessGame& game, const std::function<bool()>& done, float seconds, const std::string& what,
             std::string& why) {
  for (int frame = 0; frame < static_cast<int>(seconds / HeadlessGame::kFrameSeconds); ++frame) {
    if (done()) return true;
    if (!game.Step()) {
      why = game.error();
      return false;
    }
  }
  // The loop tests before each step, so the result of the last step still needs this one check.
  if (done()) return true;
  why = "waited " + std::to_string(static_cast<int>(seconds)) + " s for " + what;
  return false;
}

// The chain from its head, each step once.
std::vector<const game::TutorialStepData*> Chain(const game::TutorialManager& tutorial) {
  // The walk ends at a step that FindStep cannot find, or at one already in `seen`. With links A
  // to B to A it returns A, B and stops, where a plain walk would never end.
  std::vector<const game::TutorialStepData*> chain;
  std::set<const game::TutorialStepData*> seen;
  for (const game::TutorialStepData* step = tutorial.FindStep(tutorial.firstTutorialStepID);
       step && seen.insert(step).second; step = tutorial.FindStep(step->nextStepID))
    chain.push_back(step);
  return chain;
}

}  // namespace

// Unknown text returns false and leaves `out` as it was, so a default set by the caller survives.
bool TutorialRoad::ParseChoice(const std::string& text, Choice& out) {
  if (text == "play") out = Choice::Play;
  else if (text == "skip") out = Choice::Skip;
  else return false;
  return true;
}

bool TutorialRoad::Prepare(HeadlessGame& game, Choice choice, bool verbose, std::string& why) {
  if (choice == Choice::Skip) {
    std::printf(
        "autoplay: --tutorial skip: the runner saves a finished tutorial through the game's save (every feature it "
        "opens, its quests handed in, the daily and side quests granted) and reopens the hub\n");
    // Flushed at once so the line is visible before the long headless work that follows.
    std::fflush(stdout);
    return WriteFinished(game, why);
  }
  std::printf("autoplay: --tutorial play: the runner plays the tutorial first\n");
  std::fflush(stdout);
  return Play(game, verbose, why);
}

// Finishes the tutorial without playing it. The order matters: the tutorial is completed and its
// quests are settled first, then everything is saved, and only then is the hub loaded again, so
// that it is rebuilt from a save that holds all of it.
bool TutorialRoad::WriteFinished(HeadlessGame& game, std::string& why) {
  if (!WaitFor(game, [&] { return Loaded() && InHub(game) && game::TutorialManager::Instance(); }, 60,
               "the hub with its tutorial", why))
    return false;
  game::TutorialManager& tutorial = *game::TutorialManager::Instance();
  if (tutorial.IsTutorialCompleted) return true;  // a kept folder whose tutorial is done already

  // What the end of the chain leaves: complete, every feature any step names unlocked, saved.
  tutorial.CompleteTutorial(true);
  // The tutorial may already have its windows up when it is completed here, so they are cleared
  // separately.
  tutorial.CleanupUI();
  // The tutorial's quests, handed in as the player would have (their rewards paid), then the
  // last steps' grants.
  game::QuestManager& quests = *game::QuestManager::Instance();
  for (const game::TutorialStepData* step : Chain(tutorial)) {
    // The list of quests takes precedence; the single ID is used only when the list is empty. That
    // single ID may be empty too, which the loop below skips.
    std::vector<std::string> ids = step->questIDsToStart;
    if (ids.empty()) ids.push_back(step->questIDToStart);
    for (const std::string& id : ids) {
      // Skipping completed quests matters when two steps name the same quest or a kept save
      // already holds it: it is added and completed once, so its completion is not run twice.
      if (id.empty() || quests.IsQuestCompleted(id)) continue;
      quests.AddQuest(id, true);
      quests.ForceCompleteQuest(id);
    }
  }
  quests.GrantInitialDailyQuests();
  for (game::NPCQuestGiver* giver : game.world().FindAll<game::NPCQuestGiver>(true)) giver->GrantInitialSideQuests();
  quests.SaveQuestProgress();
  if (!game::VoziDAZ::Save(true)) {
    why = "the game refused to save the finished tutorial";
    return false;
  }
  // As a player reopening the game: the hub is built again from what was saved.
  game.world().scenes().LoadScene(game::GameManager::HubSceneName);
  // InHub goes by the scene's name and cannot tell the old hub from the new one. These frames let
  // the reload take hold before it is asked.
  for (int i = 0; i < 3; ++i)
    if (!game.Step()) {
      why = game.error();
      return false;
    }
  return WaitFor(game, [&] { return InHub(game); }, 60, "the hub after the finished tutorial", why);
}

namespace {

// The player of the tutorial: each frame it reads what the screen shows and does what a player
// would: reads and continues the messages, taps what the pointer or the bubble marks, follows the
// fireflies, opens what the step asks for, and fights the battles with the runner's fighter.
class Player {
 public:
  // With `stopAfterCheckpoint` the run ends early at a hub checkpoint after the battle tutorial;
  // without it the run goes on until the tutorial is complete.
  Player(HeadlessGame& game, bool verbose, bool stopAfterCheckpoint)
      : game_(game), verbose_(verbose), stopAfterCheckpoint_(stopAfterCheckpoint) {}

  // Returns true both for a finished tutorial and for the early stop. The caller tells them apart
  // by `stoppedAfter`, which is written only on the early stop.
  bool Run(std::string& why, std::string* stoppedAfter) {
    if (!WaitFor(game_, [&] { return Loaded() && game::TutorialManager::Instance(); }, 60, "the game's start", why))
      return false;
    game::TutorialManager* tutorial = game::TutorialManager::Instance();
    // The manager can be gone by the time the loop ends, so the handler is removed through this
    // reference and not through the raw pointer.
    engine::Ref<game::TutorialManager> self(tutorial);
    auto completedToken = tutorial->OnTutorialStepCompleted.Add([this](const game::TutorialStepData& step) {
      std::printf("step completed: %s (%s) at %.1f s\n", step.stepID.c_str(), step.assetName.c_str(), Seconds());
      std::fflush(stdout);
      // Only the first fitting checkpoint is taken, because `stopAt_` is then no longer empty. It
      // stores the following step, not the completed one: the loop goes on until that step has
      // become current, which is also the step to resume at.
      if (stopAfterCheckpoint_ && stopAt_.empty() && step.isCheckpoint && InScene(game::GameManager::HubSceneName))
        if (game::FeatureUnlockManager* f = game::FeatureUnlockManager::Instance();
            f && f->IsFeatureUnlocked(kBattleDoneFeature))
          stopAt_ = step.nextStepID;
    });
    bool ok = Loop(why, stoppedAfter);
    // The handler captures this Player, so it must be removed before the Player is destroyed; a
    // later step completion would otherwise call into a dead object.
    if (game::TutorialManager* t = self.Get()) t->OnTutorialStepCompleted.Remove(completedToken);
    walker_.Halt();
    return ok;
  }

 private:
  float Seconds() const { return static_cast<float>(game_.frames()) * HeadlessGame::kFrameSeconds; }
  bool InScene(const char* name) { return game_.world().scenes().ActiveSceneName() == name; }
  // Looser than InHub: it asks neither for the hub scene nor for the quests, so Watch can use it
  // during a battle too.
  bool Settled() {
    game::GameManager* gm = game::GameManager::instance();
    return gm && !gm->isPerformingSceneTransition && !gm->IsLoadingScreenShowing();
  }
  // Empty while no object carries the tag, for example between scenes, so callers must check
  // before walking.
  std::optional<Vector2> Hero() {
    engine::GameObject* hero = game_.world().FindWithTag("Player");
    if (!hero) return std::nullopt;
    return hero->transform().position().xy();
  }
  // Sets the reason and returns false, so that a caller can leave with one return statement.
  bool Fail(std::string& why, const std::string& text) {
    why = text;
    return false;
  }

  // One pass is one frame in the hub. The manager is fetched again on each pass because it can
  // disappear while the game steps; a pointer kept from an earlier frame might no longer be valid.
  bool Loop(std::string& why, std::string* stoppedAfter) {
    for (;;) {
      game::TutorialManager* tutorial = game::TutorialManager::Instance();
      if (!tutorial) return Fail(why, "the tutorial is gone");
      if (tutorial->IsTutorialCompleted) {
        std::printf("tutorial finished at %.1f s\n", Seconds());
        std::fflush(stdout);
        return true;
      }
      // Checked before Act, so the run stops on the first frame at which the step is current and
      // nothing has been pressed in it yet.
      if (!stopAt_.empty() && tutorial->GetCurrentStepID() == stopAt_) {
        if (stoppedAfter) *stoppedAfter = stopAt_;
        return true;
      }
      if (std::string w = Watch(); !w.empty()) return Fail(why, w);
      // Battle steps the game until the fight is over, so this branch skips the Step below and
      // starts a new pass with fresh state.
      if (InScene(game::GameManager::BattleSceneName)) {
        if (!Battle(why)) return false;
        continue;
      }
      // Input waits for transitions and loading screens, but the game is stepped regardless, or
      // they would never end.
      if (Settled()) Act(*tutorial);
      if (!game_.Step()) return Fail(why, game_.error());
    }
  }

  // The limits of the road: a step that takes too long, a hero frozen with nothing on screen.
  std::string Watch() {
    game::TutorialManager* tutorial = game::TutorialManager::Instance();
    if (!tutorial) return "the tutorial is gone";
    const std::string step = tutorial->GetCurrentStepID();
    // The negative start time covers the first call: a current step with an empty ID equals the
    // initial `watchedStep_`, and without this test its clock would not start.
    if (step != watchedStep_ || stepSince_ < 0) {
      watchedStep_ = step;
      stepSince_ = Seconds();
      messagesSeen_ = false;
    }
    // Done after the reset above, so a window that is already up on the new step's first frame
    // still counts as seen.
    if (tutorial->IsMessageWindowShown()) messagesSeen_ = true;
    if (Seconds() - stepSince_ > TutorialRoad::kStepSeconds)
      return "step " + (step.empty() ? std::string("(none)") : step) + " did not complete in " +
             std::to_string(static_cast<int>(TutorialRoad::kStepSeconds / 60)) + " minutes of game time";
    engine::GameObject* hero = game_.world().FindWithTag("Player");
    auto* movement = hero ? hero->GetComponent<game::CharacterMovement>() : nullptr;
    // Movement is rightly off during transitions, messages and open windows, so only a hero held
    // with none of these counts as frozen.
    const bool frozen = movement && !movement->isMovementEnabled && Settled() && !tutorial->IsMessageWindowShown() &&
                        !game::OpenWindows::AnyOpen();
    if (!frozen) {
      // The time must be unbroken: a single frame in which the hero is not frozen starts the count
      // again.
      frozenSince_ = -1;
    } else if (frozenSince_ < 0) {
      frozenSince_ = Seconds();
    } else if (Seconds() - frozenSince_ > TutorialRoad::kFrozenSeconds) {
      return "the hero is frozen with no window shown (step " + step + ")";
    }
    return {};
  }

  // The message window: read to its end, then continue.
  bool Messages(game::TutorialManager& tutorial) {
    // Returns true for as long as the window is up, even when nothing is pressed, so that Act does
    // nothing else behind it.
    if (!tutorial.IsMessageWindowShown()) {
      readSince_ = -1;
      return false;
    }
    const int index = tutorial.currentMessageIndex;
    // The text on screen must equal the full message, so a partly shown one is not continued. The
    // index is checked first because it is used to read the list.
    const bool whole = index >= 0 && index < static_cast<int>(tutorial.currentMessages.size()) &&
                       tutorial.tutorialMessageText && tutorial.tutorialMessageText->text == tutorial.currentMessages[index];
    if (!whole) return true;
    // The reading time starts when a message is complete and starts again for each index, so time
    // spent on one message does not count for the next.
    if (readSince_ < 0 || readIndex_ != index) {
      readSince_ = Seconds();
      readIndex_ = index;
    }
    // Each complete message stays up for at least half a second of game time. If the button then
    // refuses the press, the timer is kept and the press is tried again on the next frame.
    if (Seconds() - readSince_ < 0.5f) return true;
    if (Press(tutorial.continueButton.Get())) {
      if (verbose_) std::fprintf(stderr, "[tutorial] continue: %s\n", tutorial.currentMessages[index].c_str());
      readSince_ = -1;
    }
    return true;
  }

  // What the pointer or the bubble stands at: the element the step shows them on.
  engine::Button* Marked(game::TutorialManager& tutorial) {
    // Looks for the pressable button behind the pointer or bubble now on screen. Null means that
    // there is nothing to tap there, and Act goes on to its other means.
    const game::TutorialStepData* step = tutorial.currentTutorialStep;
    if (!step) return nullptr;
    const bool pointer = Shown(tutorial.tutorialPointerUI.Get());
    const bool bubble = tutorial.IsBubbleShown();
    if (!pointer && !bubble) return nullptr;
    // An action counts only while its own kind of mark is visible. A step may have both a pointer
    // and a bubble; the first one in the step's order that leads to a pressable button is taken.
    for (const game::TutorialAction& action : step->onStepStartActions) {
      std::string id;
      if (action.actionType == game::TutorialActionType::ShowTutorialPointer && pointer) id = action.targetElementID;
      if (action.actionType == game::TutorialActionType::ShowBubbleMessage && bubble) id = action.targetElementID;
      // Inventory slots are registered under a prefixed ID, so the item ID from the action needs
      // the same prefix to be found.
      if (action.actionType == game::TutorialActionType::HighlightInventoryItemByID && pointer)
        id = std::string(game::InventorySlotTutorialLinker::IdPrefix) + action.targetElementID;
      if (id.empty()) continue;
      game::TutorialTargetableElement* element = tutorial.FindTargetableElement(id);
      if (!element) continue;
      engine::GameObject& go = element->gameObject();
      auto* button = go.GetComponent<engine::Button>();
      // The marked element may be a frame around the control, so its children are searched when it
      // has no button itself.
      if (!button) button = go.GetComponentInChildren<engine::Button>(false);
      if (button && button->isActiveAndEnabled() && button->IsInteractable()) return button;
    }
    return nullptr;
  }

  // Tries one thing per frame in a fixed order: messages, the marked control, fireflies, closing
  // leftover windows, then the step's conditions. Each stage that acts returns, so a later one
  // cannot pull the hero away or press a second control in the same frame.
  void Act(game::TutorialManager& tutorial) {
    if (Messages(tutorial)) {
      walker_.Halt();
      return;
    }
    // Taps are kept half a second apart so the windows have time to react. Messages come before
    // this test and keep their own timing.
    if (Seconds() < nextTap_) return;
    // A step with messages is read first: the player waits for its window before acting.
    if (const game::TutorialStepData* step = tutorial.currentTutorialStep;
        step && !step->tutorialMessages.empty() && !messagesSeen_) {
      // The wait has an end. With a delay of 1 s the player holds still until 4 s into the step,
      // then acts even if no window came. Once a window has been seen in this step, the wait no
      // longer applies.
      const float delay = step->customWindowDelay > 0 ? step->customWindowDelay : tutorial.tutorialWindowDelay;
      if (Seconds() - stepSince_ < delay + 3) {
        walker_.Halt();
        return;
      }
    }
    if (engine::Button* marked = Marked(tutorial)) {
      walker_.Halt();
      if (verbose_) std::fprintf(stderr, "[tutorial] tap what is marked: %s\n", marked->gameObject().name.c_str());
      Press(marked);
      nextTap_ = Seconds() + 0.5f;
      return;
    }
    if (FollowFireflies()) return;
    const game::TutorialStepData* step = tutorial.currentTutorialStep;
    if (!step) return;
    // Comes before the conditions because most of them send the hero walking, which should not
    // start behind an open window.
    if (CloseWindowsUnlessAsked(*step)) return;
    for (const game::TutorialCondition& c : step->nextStepConditions)
      if (Attempt(c)) return;
    // Nothing could be done, so the last walk is stopped; the step's time limit in Watch ends the
    // run if this goes on.
    walker_.Halt();
  }

  // The buildings' windows stay open after their steps; a player closes them before walking on.
  bool CloseWindowsUnlessAsked(const game::TutorialStepData& step) {
    if (!step.tutorialMessages.empty() && step.nextStepConditions.empty()) return false;  // read there first
    bool forge = false;
    for (const game::TutorialCondition& c : step.nextStepConditions) {
      // A step about the allies needs its panels, so the whole function stands back and closes
      // nothing.
      if (c.targetID == game::AllySelectionPanel::PanelOpenedId || c.targetID == "tank" ||
          c.targetID.starts_with("ALLY_DETAILS_"))
        return false;
      // Collected over all conditions: one that concerns the crafting window is enough to keep it
      // open, while the other windows may still be closed.
      forge |= c.targetID.starts_with("CraftingUI_") || c.targetID == game::CraftingUIController::UpgradeTabButtonID;
    }
    if (game::CraftingUIController* crafting = game::CraftingUIController::Instance();
        !forge && crafting && crafting->IsOpen()) {
      // One window is closed per call. True is returned even if the button refused the press, so
      // the hero waits and the tap is repeated on a later frame.
      Tap(crafting->closeCraftingWindowButton.Get());
      return true;
    }
    if (game::PotionCraftingUIController* potions = game::PotionCraftingUIController::Instance();
        potions && potions->IsOpen()) {
      Tap(potions->closeButton.Get());
      return true;
    }
    auto* details = game_.world().FindFirst<game::AllyDetailsPanel>(true);
    if (details && Shown(details->detailsPanelRoot.Get())) {
      Tap(details->closeButtonDetails.Get());
      return true;
    }
    auto* selection = game_.world().FindFirst<game::AllySelectionPanel>(true);
    if (selection && Shown(selection->selectionPanelRoot.Get())) {
      Tap(selection->closeButton.Get());
      return true;
    }
    return false;
  }

  bool FollowFireflies() {
    game::TutorialFireflyGuide* guide = game::TutorialFireflyGuide::Instance();
    std::optional<Vector2> hero = Hero();
    // Without guiding or a hero the step's own conditions decide where to go.
    if (!guide || !guide->isGuiding || !hero) return false;
    const engine::GameObject* nearest = nullptr;
    float best = 1e9f;
    // The nearest firefly is chosen anew on each call, and references whose object is gone are
    // skipped. When none is left the result is false, so Act does not wait here.
    for (const auto& ref : guide->activeFireflies)
      if (const engine::GameObject* f = ref.Get()) {
        const float d = Vector2::Distance(f->transform().position().xy(), *hero);
        if (d < best) {
          best = d;
          nearest = f;
        }
      }
    if (!nearest) return false;
    walker_.WalkStraightTo(nearest->transform().position().xy());
    return true;
  }

  game::Buildings* Building(const std::string& name) {
    for (game::Buildings* b : game_.world().FindAll<game::Buildings>())
      if (b->gameObject().name == name) return b;
    return nullptr;
  }
  // Walks to a building and taps its control once it shows.
  bool OpenBuilding(const std::string& name, Vector2 stand) {
    // True means that the hero is on the way or the control was tapped; false means there is no
    // such building. The call is repeated each frame, so walking turns into the tap as soon as the
    // control shows.
    game::Buildings* building = Building(name);
    if (!building) return false;
    if (Shown(building->button.Get())) {
      walker_.Halt();
      Tap(building->button->GetComponent<engine::Button>());
      return true;
    }
    walker_.WalkStraightTo(stand);
    return true;
  }
  void Tap(engine::Button* button) {
    // The pause starts only after a press that went through; a refused one may be repeated on the
    // very next frame.
    if (Press(button)) nextTap_ = Seconds() + 0.5f;
  }

  // What a step's condition asks the player to do, when nothing on screen marks it.
  bool Attempt(const game::TutorialCondition& c) {
    using T = TutorialConditionType;
    // True means that this condition is being worked on, even if this frame only waited or walked;
    // false lets Act try the step's next condition. An ID not handled below ends in false.
    const std::string& id = c.targetID;
    game::ModeSelectUI* modes = game::ModeSelectUI::instance();
    game::InventoryManager* inventory = game::InventoryManager::Instance();
    // Must stand before the portal case, which accepts the same ID and would walk the hero to the
    // portal although the arena panel is already open.
    if (c.conditionType == T::ButtonPressed && id == "START_EXPEDITION_BUTTON_PRESSED" && modes &&
        Shown(modes->arenaModePanel.Get())) {
      walker_.Halt();
      // Takes two calls: with level 2 selected the first taps the first level button, and after
      // the pause, with level 1 selected, the next taps start. Without level buttons it starts at
      // once.
      if (modes->selectedArenaLevelNumber != 1 && !modes->arenaLevelButtons.empty())
        Tap(modes->arenaLevelButtons[0].button.Get());
      else
        Tap(modes->startArenaButton.Get());
      return true;
    }
    if (c.conditionType == T::ButtonPressed && (id == "PORTAL_BUTTON_PRESSED" || id == "START_EXPEDITION_BUTTON_PRESSED")) {
      // With the mode window open the walk is over, so nothing is done here; its controls are
      // tapped through the marks.
      if (modes && Shown(modes->modeSelectPanel.Get())) return false;
      game::PortalModeSelect* portal = game::PortalModeSelect::instance();
      if (portal && Shown(portal->buttonPortal.Get())) {
        walker_.Halt();
        Tap(portal->buttonPortal->GetComponent<engine::Button>());
        return true;
      }
      walker_.WalkStraightTo({game::HubContent::PortalX, game::HubContent::PortalY - 0.2f});
      return true;
    }
    if (c.conditionType == T::PanelOpened && id == game::AllySelectionPanel::PanelOpenedId) {
      game::Buildings* barracks = Building("Barracks");
      // The building is looked up first because its position is needed as the place to stand;
      // OpenBuilding's own null check would come too late.
      return barracks && OpenBuilding("Barracks", barracks->transform().position().xy());
    }
    if (c.conditionType == T::ButtonPressed && id == game::AllyDetailsPanel::CloseButtonReport) {
      auto* details = game_.world().FindFirst<game::AllyDetailsPanel>(true);
      if (!details || !Shown(details->detailsPanelRoot.Get())) return false;
      Tap(details->closeButtonDetails.Get());
      return true;
    }
    if (c.conditionType == T::PanelOpened && id == "CraftingPanelOpened_ID") {
      game::Buildings* forge = Building("Forge");
      return forge && OpenBuilding("Forge", forge->transform().position().xy());
    }
    if (c.conditionType == T::GameEventTriggered && id == "PotionCraft_Triggered") {
      game::Buildings* alchemist = Building("Alchemist");
      return alchemist && OpenBuilding("Alchemist", alchemist->transform().position().xy());
    }
    if (c.conditionType == T::ButtonPressed && id == "CraftingUI_CloseButton") {
      game::CraftingUIController* crafting = game::CraftingUIController::Instance();
      if (!crafting || !crafting->IsOpen()) return false;
      Tap(crafting->closeCraftingWindowButton.Get());
      return true;
    }
    if (c.conditionType == T::ButtonPressed && id == game::CraftingUIController::UpgradeTabButtonID) {
      game::CraftingUIController* crafting = game::CraftingUIController::Instance();
      if (!crafting || !crafting->IsOpen()) return false;
      Tap(crafting->upgradeTabButton.Get());
      return true;
    }
    if (c.conditionType == T::PanelOpened && id == "TalentPanelOpened")
      return OpenBuilding(game::HubContent::TalentShrineName, {23.5f, 6.4f});
    if (c.conditionType == T::GameEventTriggered && id == "ShopPanelOpened_Event") {
      game::Buildings* shop = Building(game::ShopWindow::ShopBuildingName);
      return shop && OpenBuilding(game::ShopWindow::ShopBuildingName, shop->transform().position().xy());
    }
    if (c.conditionType == T::GameEventTriggered && id == game::TutorialManager::TalentUnlockedAny) return LearnTalent();
    if (c.conditionType == T::ButtonPressed && id == "TALENT_PANEL_CLOSED_BY_BUTTON_ID") {
      game::TalentUIManager* window = game::TalentUIManager::Instance();
      if (!window || !Shown(window->talentPanel.Get())) return false;
      Tap(window->buttonClose.Get());
      return true;
    }
    if (c.conditionType == T::GameEventTriggered && id == game::TutorialManager::InventoryOpenedEvent && inventory) {
      // When the inventory is open already nothing is pressed, since another tap could only
      // disturb it; the step is left to complete.
      if (!inventory->isInventoryOpen) Tap(inventory->inventoryButton.Get());
      return true;
    }
    if (c.conditionType == T::SpecificItemInfoPanelOpened && inventory) {
      // Works over several calls: the first opens the inventory, a later one taps the slot. If no
      // slot in the grid holds the item, false passes the turn to the next condition.
      if (!inventory->isInventoryOpen) {
        Tap(inventory->inventoryButton.Get());
        return true;
      }
      for (game::InventorySlotUI* slot : inventory->GridSlots()) {
        const game::InventoryItemInstance* item = slot->RepresentedItemInstance().get();
        if (item && item->itemTypeData && item->itemTypeData->itemID == id) {
          Tap(slot->slotButton.Get());
          return true;
        }
      }
      return false;
    }
    if (c.conditionType == T::GameEventTriggered && id == "InventoryClosedEvent" && inventory) {
      // The item panel is closed before the inventory, one tap per call. With both closed the
      // inventory is opened first, so that a later call has something to close.
      if (game::ItemInfoPanelUI* panel = game::ItemInfoPanelUI::Instance(); panel && panel->IsVisible()) {
        Tap(panel->closeButton.Get());
        return true;
      }
      if (inventory->isInventoryOpen) {
        Tap(inventory->buttonClose.Get());
        return true;
      }
      if (!inventory->isInventoryOpen) Tap(inventory->inventoryButton.Get());
      return true;
    }
    return false;
  }

  bool LearnTalent() {
    game::TalentManager* talents = game::TalentManager::Instance();
    game::TalentUIManager* window = game::TalentUIManager::Instance();
    if (!talents || !window || !Shown(window->talentPanel.Get())) return false;
    walker_.Halt();
    for (game::TalentButtonUI* button : game_.world().FindAll<game::TalentButtonUI>()) {
      if (!button->gameObject().activeInHierarchy() || !talents->CanUnlockOrUpgradeTalent(button->talentID)) continue;
      // Learning takes two taps: the first selects the talent, and the next call finds it selected
      // and presses the upgrade button. Talents that cannot be unlocked or upgraded now are passed
      // over.
      if (window->CurrentlySelectedTalentID() != button->talentID) Tap(button->button());
      else Tap(window->talentInfoUpgradeButton.Get());
      return true;
    }
    return false;
  }

  // A battle: the runner's fighter plays it to its end and back to the hub, while the road reads
  // the messages and keeps its watch.
  bool Battle(std::string& why) {
    // Chooses the fighter by the game's current mode, since the hub loop knows only that the
    // battle scene is up.
    const bool arena = game::GameManager::CurrentGameMode == game::GameMode::Arena;
    AutoPlayer fighter(game_, arena ? AutoPlayer::Mode::Arena : AutoPlayer::Mode::Expedition, arena ? 3 : 1, 0);
    fighter.trace = verbose_;
    fighter.playOneBattle = true;
    fighter.StartInBattle();
    // Loop is held inside Run until the battle ends, so the step limit and the messages have to be
    // served from here. The result of Messages is ignored: the fighter keeps playing while a
    // message is read.
    fighter.onFrame = [this]() -> std::string {
      if (std::string w = Watch(); !w.empty()) return w;
      if (game::TutorialManager* t = game::TutorialManager::Instance()) Messages(*t);
      return {};
    };
    fighter.onLevelFinished = [](const AutoPlayer::LevelReport& r) {
      std::printf("battle: level %d, enemies killed %d, boss killed %s\n", r.level, r.enemiesKilled,
                  r.bossKilled ? "yes" : "no");
      std::printf("frames: slowest frame %.1f ms, frames over 16.7 ms %d\n", r.slowestFrameMs, r.framesOverBudget);
      std::fflush(stdout);
    };
    fighter.onArenaFinished = [](const AutoPlayer::ArenaReport& r) {
      std::printf("battle: arena, waves cleared %d, retreated\n", r.wavesCleared);
      std::printf("frames: slowest frame %.1f ms, frames over 16.7 ms %d\n", r.slowestFrameMs, r.framesOverBudget);
      std::fflush(stdout);
    };
    if (!fighter.Run()) return Fail(why, fighter.failure());
    return true;
  }

  HeadlessGame& game_;
  bool verbose_;
  bool stopAfterCheckpoint_;
  std::string stopAt_;
  // Used in the hub only to steer the hero; fights get an AutoPlayer of their own. Its initializer
  // reads `game_`, so `game_` must stay declared above it.
  AutoPlayer walker_{game_, AutoPlayer::Mode::Expedition, 1};
  std::string watchedStep_;
  float stepSince_ = -1;
  bool messagesSeen_ = false;
  // In these timers a negative value means not running; the others hold the game second at which
  // they started.
  float frozenSince_ = -1;
  float readSince_ = -1;
  int readIndex_ = -1;
  float nextTap_ = 0;
};

// Every feature some step unlocks or locks: what the finished tutorial must have opened.
std::vector<std::string> ScriptedFeatures(const game::TutorialManager& tutorial) {
  // A set, because several steps may name one feature. Features that a step locks are included as
  // well: by the end they too have to be open.
  std::set<std::string> ids;
  for (const auto& step : tutorial.allTutorialSteps)
    for (const auto* list : {&step->onStepStartActions, &step->onStepCompleteActions})
      for (const game::TutorialAction& a : *list)
        if ((a.actionType == game::TutorialActionType::UnlockFeature ||
             a.actionType == game::TutorialActionType::LockFeature) &&
            !a.targetElementID.empty())
          ids.insert(a.targetElementID);
  return {ids.begin(), ids.end()};
}

// Loads the local save again instead of asking the managers, so it shows what was really stored. A
// missing key and an empty value both give an empty string.
std::string StoredValue(const std::string& key) {
  for (const game::SaveData& item : game::VoziDAZ::LoadLocalData().items)
    if (item.Key == key) return item.Value;
  return {};
}

// Returns the exit code 1, so that callers can report and leave in one statement.
int Failed(HeadlessGame& game, const std::string& why) {
  std::printf("autoplay failed after %llu frames: %s\n", static_cast<unsigned long long>(game.frames()), why.c_str());
  return 1;
}

// The second start on the run's folder: the tutorial resumes where the save left it and is played
// to its end; what it must have left is checked in memory and on disk.
int Resume(uint32_t seed, const std::filesystem::path& folder, bool verbose) {
  // If the file cannot be read, `expected` stays empty and the comparison below fails for a
  // resumed step that has an ID.
  std::ifstream in(folder / kResumeFile);
  std::string expected;
  std::getline(in, expected);
  HeadlessGame game(seed, folder);
  if (!game.Start()) {
    std::printf("restart: the first scene could not be built\n");
    return 1;
  }
  std::string why;
  if (!WaitFor(game, [&] {
        game::TutorialManager* t = game::TutorialManager::Instance();
        return Loaded() && InHub(game) && t && t->isTutorialActive && t->currentTutorialStep;
      }, 60, "the tutorial to resume", why))
    return Failed(game, why);
  const std::string resumed = game::TutorialManager::Instance()->GetCurrentStepID();
  std::printf("restart: the tutorial resumed at %s (the save before the restart held %s)\n", resumed.c_str(),
              expected.c_str());
  std::fflush(stdout);
  // Compared before playing on, because once the player acts the current step changes and the
  // resume point can no longer be checked.
  if (resumed != expected) return Failed(game, "the tutorial resumed at another step");
  Player player(game, verbose, false);
  if (!player.Run(why, nullptr)) return Failed(game, why);
  game::TutorialManager& tutorial = *game::TutorialManager::Instance();
  game::FeatureUnlockManager* features = game::FeatureUnlockManager::Instance();
  std::vector<std::string> locked;
  for (const std::string& id : ScriptedFeatures(tutorial))
    if (!features || !features->IsFeatureUnlocked(id)) locked.push_back(id);
  if (!locked.empty()) {
    std::string list;
    for (const std::string& id : locked) list += (list.empty() ? "" : ", ") + id;
    return Failed(game, "the finished tutorial left features locked: " + list);
  }
  const std::string stored = StoredValue(game::TutorialManager::IsCompletedKey);
  std::printf("finished: %zu features unlocked, \"%s\" on disk is \"%s\"\n", ScriptedFeatures(tutorial).size(),
              game::TutorialManager::IsCompletedKey, stored.c_str());
  // The play above ended on the flag in memory; this makes sure that the completion also reached
  // the save.
  if (stored != "1") return Failed(game, std::string("the save on disk does not hold \"") +
                                             game::TutorialManager::IsCompletedKey + "\" = 1");
  std::printf("autoplay: tutorial road done, seed %u, %llu frames after the restart\n", seed,
              static_cast<unsigned long long>(game.frames()));
  return 0;
}

int RunResume(const char* self, uint32_t seed, const std::filesystem::path& folder, bool verbose) {
  // Parent and child write to the same output, so the parent's buffered lines go out first to keep
  // the order readable.
  std::fflush(stdout);
  std::vector<std::string> args = {self, "--mode", "tutorial", "--restart", "--user-dir", folder.string(), "--seed",
                                   std::to_string(seed)};
  if (verbose) args.push_back("--verbose");
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, so `args` must not grow or change from here
  // until the spawn. The null entry after them ends the list, as exec requires.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // Starts the program that is running now, whatever path it was called by; `self` only fills the
  // first argument. A new process also begins with fresh static state, as a real restart would.
  if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv.data(), environ) != 0) return 1;
  int status = 0;
  // A child ended by a signal has no exit code, so it is reported as 1 like a failed spawn.
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}

}  // namespace

bool TutorialRoad::Play(HeadlessGame& game, bool verbose, std::string& why, bool stopAfterCheckpoint,
                        std::string* stoppedAfter) {
  Player player(game, verbose, stopAfterCheckpoint);
  return player.Run(why, stoppedAfter);
}

int TutorialRoad::Main(uint32_t seed, const std::filesystem::path& userDir, bool restart, bool verbose,
                       const char* self) {
  // The flag is set by RunResume for the second process, which goes straight to the resumed half
  // and does not spawn again.
  if (restart) return Resume(seed, userDir, verbose);
  HeadlessGame game(seed, userDir);
  if (!game.Start()) return Failed(game, "the first scene could not be built");
  std::printf("autoplay: the tutorial from a fresh save, played as a player would\n");
  std::fflush(stdout);
  std::string why, stoppedAt;
  if (!Play(game, verbose, why, true, &stoppedAt)) return Failed(game, why);
  // Play also succeeds when the tutorial simply ends. An empty step here means that no checkpoint
  // was reached, so there would be nothing to resume.
  if (stoppedAt.empty()) return Failed(game, "the tutorial ended before a checkpoint to restart at");
  // The player closes the game here; the save holds the step it resumes at.
  game.world().RaiseApplicationQuit();
  // One more frame lets the game handle the quit before the save is read back.
  game.Step();
  const std::string saved = StoredValue(game::TutorialManager::CurrentStepKey);
  std::printf("restart: closing the game at %s after a checkpoint; the save holds %s\n", stoppedAt.c_str(),
              saved.c_str());
  // The stream is a temporary and closes at the end of this statement, so the note is complete on
  // disk before the second process reads it.
  std::ofstream(game.folder() / kResumeFile) << saved << "\n";
  if (RunResume(self, seed, game.folder(), verbose) != 0) {
    std::printf("autoplay failed: the tutorial did not finish after the restart\n");
    return 1;
  }
  return 0;
}

}  // namespace autoplay
