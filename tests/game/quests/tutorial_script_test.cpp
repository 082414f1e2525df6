// The authored tutorial checked as data: one chain without loops through every step, the ids the
// engine and the game expect, conditions the game really reports, every feature the game tests
// unlocked somewhere, quests, screen elements and waypoints that exist, and the save rules.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/UI/AllyDetailsPanel.hpp"
#include "game/allies/UI/AllySelectionPanel.hpp"
#include "game/characters/PlayerSkills/UI/PlayerSkillsPanelUI.hpp"
#include "game/content/Content.hpp"
#include "game/content/HubContent.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/items/Data/ItemDatabase.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/UI/KeyCraftingUIController.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialWaypoint.hpp"
#include "game/world/Buildings.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "game/world/UI/ModeSelectUI.hpp"
#include "tests/support/EngineTest.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using A = game::TutorialActionType;
using T = game::TutorialConditionType;
using game::TutorialManager;

// Checks the authored tutorial steps against the ids that the game code, the item database, the
// quest assets and the built scenes provide. SetUp loads the steps afresh for each test, keeps the
// warnings of that load in problems and indexes the steps by id in byId. EachAction feeds the
// start and completion actions of the steps to a check, and Unlocked uses it to gather feature
// ids. byId holds plain pointers into objects that steps owns, so steps must stay unchanged while
// a test runs. Only the last test loads the Hub and Battle scenes.
class TutorialScriptTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The sink is set only around the load, so problems holds nothing that later code logs. It
    // captures this, so it must not stay installed after the fixture is gone.
    engine::Log::SetSink([this](const engine::LogEntry& e) {
      if (e.level >= engine::LogLevel::Warning) problems.push_back(e.message);
    });
    steps = game::TutorialSteps::LoadFolder();
    engine::Log::SetSink(nullptr);
    // A repeated id overwrites the earlier entry and leaves byId smaller than steps, which is how
    // the chain test finds duplicates.
    for (const auto& s : steps) byId[s->stepID] = s.get();
  }
  // Visits both action lists of a step, the start list first, and hands over the step too so that
  // a failure can name it. An ASSERT inside the callback ends only that one call, and the walk
  // goes on with the next action.
  template <class F>
  void EachAction(F f) const {
    for (const auto& s : steps)
      for (const auto* list : {&s->onStepStartActions, &s->onStepCompleteActions})
        for (const game::TutorialAction& a : *list) f(*s, a);
  }
  // Gathers every feature id that some step unlocks, at its start or its completion. The order of
  // steps and any LockFeature actions play no part, so an id in the set is unlocked at some point,
  // not necessarily for good.
  std::set<std::string> Unlocked() const {
    std::set<std::string> ids;
    EachAction([&](const game::TutorialStepData&, const game::TutorialAction& a) {
      if (a.actionType == A::UnlockFeature) ids.insert(a.targetElementID);
    });
    return ids;
  }

  game::TutorialStepList steps;
  std::map<std::string, const game::TutorialStepData*> byId;
  std::vector<std::string> problems;
};

TEST_F(TutorialScriptTest, TheStepsLoadCleanlyAndFormOneChainThroughEveryStep) {
  // The message part of the macro runs only on failure, so front() is not called on an empty list.
  EXPECT_TRUE(problems.empty()) << problems.front();
  // Fatal, because steps.front() below needs at least one step.
  ASSERT_GE(steps.size(), 20u);
  EXPECT_EQ(byId.size(), steps.size()) << "step ids are unique";
  EXPECT_EQ(steps.front()->stepID, TutorialManager::WelcomeStepID) << "the default first step";
  std::set<std::string> visited;
  // Indexing a map with a missing id inserts a null entry, which the assertion below catches. It
  // would also change the size of byId, so the uniqueness check has to come first.
  const game::TutorialStepData* step = byId[TutorialManager::WelcomeStepID];
  ASSERT_NE(step, nullptr);
  while (step) {
    // insert reports false for an id already seen, which also keeps the walk finite: in a chain A,
    // B, A the third insert fails and the test stops.
    ASSERT_TRUE(visited.insert(step->stepID).second) << "the chain passes " << step->stepID << " twice";
    // Checked before the lookup, since the value that ends a chain need not be the id of a step.
    if (game::TutorialSteps::EndsChain(step->nextStepID)) break;
    ASSERT_TRUE(byId.count(step->nextStepID)) << step->stepID << " leads to a missing " << step->nextStepID;
    step = byId[step->nextStepID];
  }
  // With unique ids and each visited id naming a loaded step, equal counts mean that no step lies
  // off the chain.
  EXPECT_EQ(visited.size(), steps.size()) << "every step is on the chain";
  for (const char* id : {TutorialManager::WelcomeStepID, TutorialManager::BattleStartStepID, TutorialManager::BattleStepID,
                         TutorialManager::ReturnStepID, TutorialManager::ArenaTicketStepID})
    EXPECT_TRUE(byId.count(id)) << id;
  // The battle step's spotlight shows the stick and the attack button when the battle appears.
  bool spotlight = false;
  // The target list is compared as one whole string, so another order of the ids or a space after
  // the comma would not match. One matching action is enough.
  for (const auto& a : byId[TutorialManager::BattleStepID]->onStepStartActions)
    spotlight |= a.actionType == A::ShowSpotlight && a.targetElementID == "Joystick,BasicAttackButton";
  EXPECT_TRUE(spotlight);
  for (const auto& s : steps) {
    for (const std::string& m : s->tutorialMessages) EXPECT_FALSE(m.empty()) << s->stepID;
    // A step with messages only must complete through them, or it would wait for ever.
    if (s->nextStepConditions.empty() && !s->tutorialMessages.empty()) {
      EXPECT_TRUE(s->autoAdvanceAfterMessages) << s->stepID;
    }
  }
}

TEST_F(TutorialScriptTest, EveryConditionWaitsForSomethingTheGameReports) {
  // These sets are kept by hand: a step that waits for a new button, event or panel id needs that
  // id added here as well, once the game reports it.
  const std::set<std::string> buttons = {"PORTAL_BUTTON_PRESSED", "EXPEDITION_BUTTON_PRESSED",
                                         "START_EXPEDITION_BUTTON_PRESSED", "ALLY_DETAILS_CLOSE_BUTTON",
                                         "ALLY_DETAILS_UNLOCK_BUTTON", "CraftingUI_CloseButton",
                                         "CraftingUI_UpgradeItemButton", "UpgradeTab_Button",
                                         "KeyCraftingCloseButtonPressed_Event", "TALENT_PANEL_CLOSED_BY_BUTTON_ID",
                                         "tank", "healer", "archer", "rogue", "mage"};
  const std::set<std::string> events = {
      "KeyPanelOpened_Event", "KeyCraft_Triggered", "PotionCraft_Triggered", "CraftPotion", "ShopPanelOpened_Event",
      "AnyItemPurchased_Event", "InventoryClosedEvent", "LOADING_SCREEN_HIDDEN_BATTLE", "HubLoadedAfterExp1Quest",
      "HubLoadedAfterExp3Quest", "HubLoadedAfterExp4Quest", "HubLoadedAfterWave3", "HubLoadedAfterWave8",
      TutorialManager::TalentUnlockedAny, TutorialManager::InventoryOpenedEvent};
  const std::set<std::string> panels = {"AllySelectionPanel", "CraftingPanelOpened_ID", "TalentPanelOpened"};
  const game::ItemDatabase* items = game::ItemDatabase::Default();
  for (const auto& s : steps)
    for (const game::TutorialCondition& c : s->nextStepConditions) {
      // Adds the step and the target to each failure message below, which would otherwise not say
      // which condition failed.
      SCOPED_TRACE(s->stepID + " " + c.targetID);
      switch (c.conditionType) {
        case T::ButtonPressed:
          // An item id is accepted as a button too, so items need no entry in the list above.
          EXPECT_TRUE(buttons.count(c.targetID) || items->GetItemByID(c.targetID));
          break;
        case T::GameEventTriggered:
          EXPECT_TRUE(events.count(c.targetID));
          break;
        case T::PanelOpened:
          EXPECT_TRUE(panels.count(c.targetID));
          break;
        case T::SpecificItemInfoPanelOpened:
          EXPECT_NE(items->GetItemByID(c.targetID), nullptr);
          break;
        // These types pass whatever their target is; only the kind of condition is checked.
        case T::ArenaWaveCompleted:
        case T::ArenaSessionCompleted:
        case T::KeyModeBattleCompletedAndReturnedToHub:
          break;
        default:
          // A step waiting on any other type would hold up the chain, so supporting a new type
          // means adding a case with its own check above.
          ADD_FAILURE() << "a condition of type " << static_cast<int>(c.conditionType) << " never passes in play";
      }
    }
}

TEST_F(TutorialScriptTest, EveryFeatureTheGameTestsIsUnlockedBySomeStep) {
  std::vector<std::string> tested = {game::PortalModeSelect::PortalEnterFeatureID,
                                     game::ModeSelectUI::ArenaModeFeatureID,
                                     game::ModeSelectUI::RiftModeFeatureID,
                                     game::ModeSelectUI::CloseModeSelectButtonFeatureID,
                                     game::ModeSelectUI::ExpeditionPanelBackButtonFeatureID,
                                     game::PlayerSkillsPanelUI::OpenSkillsPanelFeatureID,
                                     "BATTLE_TUTORIAL_COMPLETED"};
  // The ids are derived from the game's own lists, so a building or an item window added there is
  // tested without a change here.
  for (const char* name : game::HubContent::BuildingNames) tested.push_back(game::Buildings::FeatureIdFor(name));
  for (const char* id : game::HubContent::ItemWindowFeatures) tested.push_back(id);
  // The Barracks' windows: a slot per class, and their close and back controls.
  for (const auto& ally : game::AllyDatabase::Default()->allAllies)
    if (ally) tested.push_back(game::AllySelectionPanel::FeatureIdFor(ally->allyId));
  for (const char* id : {game::AllySelectionPanel::AllyPanelCanCloseFeatureID,
                         game::AllyDetailsPanel::AllyDetailsCanCloseFeatureID,
                         game::AllyDetailsPanel::AllyDetailsCanGoBackFeatureID})
    tested.push_back(id);
  const std::set<std::string> unlocked = Unlocked();
  // Not fatal, so one run names all the features that no step unlocks.
  for (const std::string& id : tested) EXPECT_TRUE(unlocked.count(id)) << id;
  EXPECT_TRUE(unlocked.count("BATTLE_TUTORIAL_COMPLETED"));
}

// The hub's Keys button shows from the first start, so the key window must close from the first
// step on, or a new player who opens it early is shut in.
TEST_F(TutorialScriptTest, TheKeyWindowClosesFromTheFirstStep) {
  ASSERT_TRUE(byId.count(TutorialManager::WelcomeStepID));
  bool unlocked = false;
  // Only start actions count, as completion actions run when the step is already over and would
  // leave the window shut in during it.
  for (const game::TutorialAction& a : byId[TutorialManager::WelcomeStepID]->onStepStartActions)
    unlocked |= a.actionType == A::UnlockFeature && a.targetElementID == game::KeyCraftingUIController::KeyCraftingCanCloseFeatureID;
  EXPECT_TRUE(unlocked);
  // The unlock has to last, so no step may lock the feature again, at its start or its completion.
  EachAction([](const game::TutorialStepData& s, const game::TutorialAction& a) {
    EXPECT_FALSE(a.actionType == A::LockFeature &&
                 a.targetElementID == game::KeyCraftingUIController::KeyCraftingCanCloseFeatureID)
        << s.stepID;
  });
}

TEST_F(TutorialScriptTest, QuestsItemsAndInventoryLocksNameWhatExists) {
  std::set<std::string> quests;
  // An asset without a quests array gives a null pointer and is skipped, so other files may share
  // the folder.
  for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder("Quests"))
    if (const auto* list = asset.json.contains("quests") ? &asset.json["quests"] : nullptr)
      for (const auto& q : *list) quests.insert(q.value("questID", ""));
  ASSERT_TRUE(quests.count(TutorialManager::FirstExpeditionQuestID));
  bool firstQuestStarted = false;
  for (const auto& s : steps) {
    // An empty id means that the step starts no quest, so it is not looked up.
    if (!s->questIDToStart.empty()) {
      EXPECT_TRUE(quests.count(s->questIDToStart)) << s->questIDToStart;
    }
    for (const std::string& q : s->questIDsToStart) EXPECT_TRUE(quests.count(q)) << q;
    // Only the single id field counts here; the first expedition listed in questIDsToStart would
    // not satisfy the check below.
    firstQuestStarted |= s->questIDToStart == TutorialManager::FirstExpeditionQuestID;
  }
  EXPECT_TRUE(firstQuestStarted);
  // A lock that keeps one item usable names a starter item, which every new player owns.
  std::set<std::string> starter = {"HealthPotion_Small"};
  // The kit's values are taken as item ids whatever their field names are. If the kit does not
  // load, only the small health potion is left as a starter item.
  if (auto kit = engine::DataAssets::Load("Settings/StarterKit"))
    for (auto& [field, value] : kit->items()) starter.insert(value.get<std::string>());
  EachAction([&](const game::TutorialStepData& s, const game::TutorialAction& a) {
    if (a.actionType == A::CompleteQuest) {
      EXPECT_TRUE(quests.count(a.targetElementID)) << s.stepID;
    }
    if (a.actionType == A::LockOtherInventoryItems || a.actionType == A::HighlightInventoryItemByID) {
      EXPECT_TRUE(starter.count(a.targetElementID)) << s.stepID << " " << a.targetElementID;
    }
    // This action belongs to neither list of a step, as it would finish the step without waiting
    // for the player.
    EXPECT_NE(a.actionType, A::CompleteStepAndAdvance) << s.stepID << ": completes itself";
  });
}

TEST_F(TutorialScriptTest, NoBattleStepSavesOrIsResumedFromACheckpoint) {
  for (const auto& s : steps) {
    const bool battle = s->stepID.starts_with("BATTLE_");
    if (battle) {
      EXPECT_FALSE(s->isCheckpoint || s->continuouslySaveProgress) << s->stepID;
    }
    // A step that saves may not lead into the battle either: one with isCheckpoint set and a next
    // id starting with BATTLE_ fails, while the same step without either save flag passes. A step
    // that ends the chain has no next step to check.
    if ((s->isCheckpoint || s->continuouslySaveProgress) && !game::TutorialSteps::EndsChain(s->nextStepID)) {
      EXPECT_FALSE(s->nextStepID.starts_with("BATTLE_")) << s->stepID << " saves " << s->nextStepID;
    }
  }
}

// The elements, waypoints and paths the script names are in the hub and the battle as a player
// gets them.
TEST_F(TutorialScriptTest, EveryElementAndWaypointTheScriptNamesIsInTheGame) {
  const std::filesystem::path dir = testsupport::MakeTempDir("tutorial_script");
  // User data and preferences go to a temporary folder and the platform services are faked before
  // any scene is built, so the game runs without touching a player's own files.
  engine::UserData::SetFolder(dir);
  engine::PreferencesStore::Open(dir / "preferences.json");
  game::EncryptionHelper::Configure("0123456789abcdef0123456789ABCDEF", "fedcba9876543210");
  engine::GameServices::SetInstance(std::make_unique<engine::FakeGameServices>());
  // Has to come before the loads below, which ask for the scenes by name.
  game::RegisterContent();
  std::set<std::string> elements, waypoints;
  // Adds to the same two sets after each scene, so an id passes when it is in the Hub or the
  // Battle. The checks do not tell which of the two a step needs.
  auto collect = [&] {
    for (auto* e : world->FindAll<game::TutorialTargetableElement>(true)) elements.insert(e->tutorialID);
    for (auto* w : world->FindAll<game::TutorialWaypoint>(true)) waypoints.insert(w->waypointID);
  };
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("Hub"));
  StepSeconds(0.5f);
  // Collected before the Battle is loaded, while the Hub's objects are still in the world.
  collect();
  ASSERT_TRUE(world->scenes().LoadSceneImmediate("Battle"));
  StepSeconds(0.5f);
  collect();
  EachAction([&](const game::TutorialStepData& s, const game::TutorialAction& a) {
    switch (a.actionType) {
      case A::ShowTutorialPointer:
      case A::StartHighlight:
      case A::StopHighlight:
      case A::ShowBubbleMessage:
        EXPECT_TRUE(elements.count(a.targetElementID)) << s.stepID << " " << a.targetElementID;
        break;
      case A::ShowSpotlight: {
        std::string list = a.targetElementID;
        // Splits the list at its commas. For "Joystick,BasicAttackButton" the first pass finds the
        // comma at 8 and takes "Joystick"; the second starts at 9, finds no comma, takes the rest
        // and ends the loop.
        for (size_t start = 0, comma = 0; comma != std::string::npos; start = comma + 1) {
          comma = list.find(',', start);
          std::string id = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
          // A doubled or trailing comma gives an empty piece, which is skipped and not reported as
          // a missing element.
          if (!id.empty()) {
            EXPECT_TRUE(elements.count(id)) << s.stepID << " " << id;
          }
        }
        break;
      }
      case A::ShowWaypointPath:
        // Fatal because the asset is read next. It leaves only the callback, so the remaining
        // actions are still checked.
        ASSERT_NE(a.tutorialPathAsset, nullptr) << s.stepID;
        // An empty path would pass the loop below without a single check.
        EXPECT_FALSE(a.tutorialPathAsset->waypointIDs.empty());
        for (const std::string& id : a.tutorialPathAsset->waypointIDs)
          EXPECT_TRUE(waypoints.count(id)) << s.stepID << " " << id;
        break;
      default:
        break;
    }
  });
  // The world is destroyed first, so that its objects are gone before the folder they may still
  // use is deleted.
  world.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
