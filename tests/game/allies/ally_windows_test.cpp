// The Barracks' windows: the selection window's slot texts, feature gates and reports, and the
// details window's lines, price colours, level rows, popup and gates, on the windows the hub builds.
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/UI/AllyDetailsPanel.hpp"
#include "game/allies/UI/AllySelectionPanel.hpp"
#include "game/allies/UI/BarracksWindows.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/Buildings.hpp"
#include "tests/game/allies/AllyFixture.hpp"

namespace allytest {
namespace {

using game::AllyDetailsPanel;
using game::AllySelectionPanel;
using T = game::TutorialConditionType;

// Writes down each tutorial event instead of acting on it, so tests can compare what the windows
// reported and in which order.
class RecordingTutorial : public game::TutorialManager {
 public:
  // The third argument is dropped; tests compare only the type and the id.
  void HandleGameEvent(T type, const std::string& id, const std::vector<std::string>&) override {
    events.emplace_back(type, id);
  }
  // Makes this object the one that the static instance leads to, so the windows report here.
  void Register() { instance_ = this; }
  std::vector<std::pair<T, std::string>> events;
};

// SetUp makes only the progression manager. A test then adds a feature registry if it wants gates,
// calls Build for the windows, and adds the recording tutorial last, so that nothing reported
// while building gets into the list.
class AllyWindowsTest : public AllyTest {
 protected:
  void SetUp() override {
    AllyTest::SetUp();
    progression = MakeProgression(game::AllyDatabase::Default());
  }
  // Made before Build in the tests that need gates. Without it the windows treat every feature as
  // open.
  game::FeatureUnlockManager* MakeFeatures() {
    return world->CreateObject("Features")->AddComponent<game::FeatureUnlockManager>();
  }
  RecordingTutorial* MakeTutorial() {
    auto* tutorial = world->CreateObject("Tutorial")->AddComponent<RecordingTutorial>();
    tutorial->Register();
    return tutorial;
  }
  // Selection and details stay null until this has run. A database of the test's own goes to the
  // details window and the progression manager alike, otherwise levels and prices would come from
  // other classes than the text. The closing frame lets the windows start up.
  void Build(const game::AllyDatabase* db = nullptr) {
    selection = game::BarracksWindows::Build(*world);
    details = selection->detailsPanel.Get();
    if (db) {
      details->allyDatabase = db;
      progression->allyDatabase = db;
    }
    Step();
  }
  // An id without a slot throws from at, which fails the test instead of adding an empty entry.
  const game::AllyUIElements& Slot(const std::string& id) { return selection->allyUiMap.at(id); }
  std::string SlotText(const std::string& id) { return Slot(id).levelText->text; }
  // A null object counts as not shown, so callers can pass an optional part of the window
  // directly.
  bool Shown(engine::GameObject* go) { return go && go->activeInHierarchy(); }
  int Rows() { return details->abilitiesListContainer->transform().childCount(); }
  // Gives null if the child is not an ability row; the index must be below Rows().
  game::AbilityListItemUI* Row(int i) {
    return details->abilitiesListContainer->transform().GetChild(i)->gameObject().GetComponent<game::AbilityListItemUI>();
  }

  game::AllyProgressionManager* progression = nullptr;
  AllySelectionPanel* selection = nullptr;
  AllyDetailsPanel* details = nullptr;
};

// Each blank becomes its own underscore and runs are not merged, so the two blanks in the third
// case give SKY__MAGE_2.
TEST(AllySelectionFeatureIds, UpperCaseWithBlanksAsUnderscores) {
  const std::pair<const char*, const char*> cases[] = {
      {"tank", "FEATURE_ALLY_SELECT_TANK"},
      {"war chief", "FEATURE_ALLY_SELECT_WAR_CHIEF"},
      {"Sky  mage 2", "FEATURE_ALLY_SELECT_SKY__MAGE_2"},
  };
  for (const auto& [id, feature] : cases) EXPECT_EQ(AllySelectionPanel::FeatureIdFor(id), feature) << id;
}

// Level and feature are set against each other: the tank has its feature but no level, the archer
// level 3 but no feature. Only the tank can be pressed, so the feature alone decides.
TEST_F(AllyWindowsTest, SlotsShowTheLevelAndFollowTheirFeatureNotTheLevel) {
  game::FeatureUnlockManager* features = MakeFeatures();
  features->UnlockFeature("FEATURE_ALLY_SELECT_TANK");
  progression->SetAllyLevel("archer", 3, false);
  Build();
  selection->ShowPanel();
  EXPECT_EQ(SlotText("tank"), "<color=#FF0000>NOT OPEN</color>");
  EXPECT_EQ(SlotText("archer"), "LEVEL: <color=green>3</color>");
  // A closed class is still pressable: it is unlocked in the details window.
  EXPECT_TRUE(Slot("tank").selectButton->IsInteractable());
  EXPECT_FALSE(Slot("healer").selectButton->IsInteractable());
  EXPECT_FALSE(Slot("archer").selectButton->IsInteractable());
  EXPECT_FALSE(selection->closeButton->IsInteractable());
  // The window is already open and is neither shown again nor stepped, so the slot and the close
  // button must react to the unlock event itself.
  features->UnlockFeature("FEATURE_ALLY_SELECT_HEALER");
  features->UnlockFeature(AllySelectionPanel::AllyPanelCanCloseFeatureID);
  EXPECT_TRUE(Slot("healer").selectButton->IsInteractable()) << "at once, while open";
  EXPECT_TRUE(selection->closeButton->IsInteractable());
  EXPECT_EQ(selection->allyFeatureIds.at("healer"), "FEATURE_ALLY_SELECT_HEALER");
}

TEST_F(AllyWindowsTest, WithoutAFeatureRegistryEverySlotAndTheCloseButtonWork) {
  Build();
  for (const char* id : game::BarracksWindows::SlotOrder) EXPECT_TRUE(Slot(id).selectButton->IsInteractable()) << id;
  EXPECT_TRUE(selection->closeButton->IsInteractable());
  // Stops the test before the loop below could index past the end of a shorter list.
  ASSERT_EQ(selection->allAllyUI.size(), 5u);
  // The order is written out here rather than taken from SlotOrder, so a change to that constant
  // does not pass unnoticed.
  const char* order[] = {"tank", "healer", "archer", "rogue", "mage"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(selection->allAllyUI[i].allyId, order[i]);
}

TEST_F(AllyWindowsTest, OpeningAndPressingASlotReportToTheTutorial) {
  Build();
  RecordingTutorial* tutorial = MakeTutorial();
  selection->ShowPanel();
  EXPECT_TRUE(selection->IsShown());
  // The details window's hide on opening reports its close too, as the tutorial expects.
  const std::vector<std::pair<T, std::string>> opened = {{T::ButtonPressed, "ALLY_DETAILS_CLOSE_BUTTON"},
                                                        {T::PanelOpened, "AllySelectionPanel"}};
  EXPECT_EQ(tutorial->events, opened);
  // Cleared before each press, so the list holds only what that press caused.
  tutorial->events.clear();
  Slot("archer").selectButton->Press();
  EXPECT_FALSE(selection->IsShown());
  EXPECT_TRUE(details->IsShown());
  EXPECT_EQ(details->currentAllyId, "archer");
  // Moving on to the details window adds no report of its own: the press sends just the class id.
  ASSERT_EQ(tutorial->events.size(), 1u);
  EXPECT_EQ(tutorial->events[0], std::make_pair(T::ButtonPressed, std::string("archer")));
  tutorial->events.clear();
  details->backButtonDetails->Press();
  EXPECT_TRUE(selection->IsShown());
  EXPECT_FALSE(details->IsShown());
  ASSERT_FALSE(tutorial->events.empty());
  // Only the first event is pinned down. Going back shows the selection window again, and that
  // reports too.
  EXPECT_EQ(tutorial->events[0], std::make_pair(T::ButtonPressed, std::string("ALLY_DETAILS_CLOSE_BUTTON")));
}

// Opens the window by the building's name, the way the hub does, so the link between the two is
// tested along with the window.
TEST_F(AllyWindowsTest, TheBarracksControlOpensTheSelectionWindow) {
  Build();
  EXPECT_FALSE(selection->IsShown());
  EXPECT_TRUE(game::Buildings::OpenWindow("Barracks"));
  EXPECT_TRUE(selection->IsShown());
  selection->closeButton->Press();
  EXPECT_FALSE(selection->IsShown());
}

TEST_F(AllyWindowsTest, ALockedClassShowsNotOpenTheUnlockPriceAndLevelOneStats) {
  // Having no gold must not change the texts; the price is shown whether or not it can be paid.
  game::Vault::gold = 0;
  Build();
  details->ShowAllyDetails("archer");
  const game::AllyClassData* archer = game::AllyDatabase::Default()->GetAllyDataById("archer");
  ASSERT_NE(archer, nullptr);
  EXPECT_EQ(details->titleText->text, archer->displayName);
  EXPECT_EQ(details->levelTextDetails->text, "<color=red>Not open</color>");
  EXPECT_EQ(details->upgradeUnlockButtonText->text, "UNLOCK");
  EXPECT_EQ(details->upgradeUnlockCostText->text, std::to_string(archer->baseUnlockCost));
  EXPECT_EQ(details->damageText->text,
            "DAMAGE: <color=#FFBDBD>" + AllyDetailsPanel::FormatStat(archer->CalculateDamage(1)) + "</color>");
  EXPECT_EQ(details->healthText->text,
            "HEALTH: <color=#FFFF00>" + AllyDetailsPanel::FormatStat(archer->CalculateMaxHP(1)) + "</color>");
  EXPECT_EQ(details->attackSpeedText->text, "ATTACK SPEED: <color=#9370DB>0.67</color>");  // 1 / 1.5 s
  details->ShowAllyDetails("healer");
  // rfind with position 0 tests for a prefix: the result is 0 only if the text starts with it. The
  // healer's amount is left open, since the label and colour are what differ from the other
  // classes.
  EXPECT_EQ(details->damageText->text.rfind("Healing: <color=green>", 0), 0u) << details->damageText->text;
  EXPECT_EQ(details->attackSpeedText->text.rfind("HEALING SPEED: <color=#9370DB>", 0), 0u);
}

// The value is rounded to one decimal first and stripped afterwards: 99.96 becomes 100.0 and then
// 100, while 0.5 loses its leading zero and 0 leaves nothing at all.
TEST(AllyDetailsStatFormat, OneDecimalNoTrailingOrLeadingZeroAndNothingForZero) {
  const std::pair<float, const char*> cases[] = {{0, ""}, {12.46f, "12.5"}, {3, "3"}, {0.5f, ".5"}, {99.96f, "100"}};
  for (const auto& [value, text] : cases) EXPECT_EQ(AllyDetailsPanel::FormatStat(value), text) << value;
}

TEST_F(AllyWindowsTest, ThePriceIsWhiteWhenAffordableRedWhenNotAndIsNotWatched) {
  Build();
  progression->SetAllyLevel("archer", 2, false);
  // Read after the level is set, so it is the price the window will show for a level-2 archer.
  const int cost = progression->GetUpgradeCost("archer");
  const engine::Color white{1, 1, 1, 1}, red{1, 0, 0, 1};
  struct Row {
    int gold;
    bool interactable;
    // One gold short and the exact price mark the boundary: the exact price is enough. The last
    // row leaves the window red with no gold, which the check after the loop relies on.
    engine::Color price;
  } rows[] = {{cost - 1, false, red}, {cost, true, white}, {cost + 500, true, white}, {0, false, red}};
  for (const Row& row : rows) {
    game::Vault::gold = row.gold;
    details->ShowAllyDetails("archer");
    EXPECT_EQ(details->upgradeUnlockButtonText->text, "UPGRADE");
    EXPECT_EQ(details->upgradeUnlockButton->IsInteractable(), row.interactable) << row.gold;
    EXPECT_EQ(details->upgradeUnlockCostText->color, row.price) << row.gold;
    EXPECT_EQ(details->upgradeUnlockButtonText->color, white);
  }
  // Gold earned elsewhere changes nothing until the window is filled again.
  game::Vault::gold = cost * 10;
  // With ten times the price in the vault the button would be usable if the window looked again
  // during a frame.
  Step();
  EXPECT_FALSE(details->upgradeUnlockButton->IsInteractable());
  EXPECT_EQ(details->upgradeUnlockCostText->color, red);
}

TEST_F(AllyWindowsTest, TheUnlockButtonUnlocksReportsAndRefillsTheWindow) {
  Build();
  RecordingTutorial* tutorial = MakeTutorial();
  details->ShowAllyDetails("healer");
  game::Vault::gold = progression->GetUnlockCost("healer");
  // Pressed while still disabled from the earlier filling, so this press must do nothing although
  // the gold is there by now.
  details->upgradeUnlockButton->Press();
  EXPECT_FALSE(details->upgradeUnlockButton->IsInteractable()) << "the price was computed with no gold";
  // Filling the window again compares the price with the new gold and enables the button.
  details->ShowAllyDetails("healer");
  details->upgradeUnlockButton->Press();
  EXPECT_EQ(progression->GetAllyLevel("healer"), 1);
  EXPECT_EQ(details->levelTextDetails->text, "LEVEL: <color=green>1</color>");
  EXPECT_EQ(details->upgradeUnlockButtonText->text, "UPGRADE");
  // Counts over both presses; a total of one shows that the disabled press reported nothing.
  int unlockReports = 0;
  for (const auto& e : tutorial->events) unlockReports += e == std::make_pair(T::ButtonPressed, std::string("ALLY_DETAILS_UNLOCK_BUTTON"));
  EXPECT_EQ(unlockReports, 1);
}

// A class of its own: an ability unlocked at 3 and upgraded at 3, one at 5, an upgrade at 2, an ultimate.
class LevelListTest : public AllyWindowsTest {
 protected:
  void SetUp() override {
    AllyWindowsTest::SetUp();
    // Hands the ability to the database, which owns it from then on, and keeps the plain pointer
    // it returns for comparisons.
    auto ability = [this](const char* name) {
      auto a = std::make_unique<game::AllyAbilitySO>();
      a->displayName = name;
      a->descriptionTemplate = name;
      return db.AddAbility(std::move(a));
    };
    early = ability("Early");
    middle = ability("Middle");
    late = ability("Late");
    ultimate = ability("Big One");
    auto c = Class("archer");
    // Deliberately out of level order, so the window has to sort. The two entries at level 1 keep
    // their order here, which puts the ultimate's row before the early ability's.
    c->abilityUnlocks = {{5, late}, {3, middle}, {1, ultimate}, {1, early}};
    game::AbilityUpgrade up3;
    up3.requiredLevel = 3;
    up3.abilityToUpgrade = middle;
    up3.upgradeDescription = "middle up";
    // Starts as a copy of up3, so every field that should differ has to be set again.
    game::AbilityUpgrade up2 = up3;
    up2.requiredLevel = 2;
    up2.abilityToUpgrade = early;
    up2.upgradeDescription = "early up";
    c->abilityUpgrades = {up3, up2};
    // The ultimate is also among the unlocks above: it gets a row in the list but must not take
    // one of the two ordinary ability buttons.
    c->ultimateAbilityData = ultimate;
    db.AddClass(std::move(c));
  }
  // Both windows' data comes from here once a test passes its address to Build.
  game::AllyDatabase db;
  const game::AllyAbilitySO *early = nullptr, *middle = nullptr, *late = nullptr, *ultimate = nullptr;
};

// Four unlocks and two upgrades give six rows. At level 3 everything up to level 3 is reached and
// only the level-5 row is not; where both fall on level 3, the unlock comes first.
TEST_F(LevelListTest, RowsGoByLevelWithTheUnlockBeforeTheUpgrade) {
  Build(&db);
  progression->SetAllyLevel("archer", 3, false);
  details->ShowAllyDetails("archer");
  struct Want {
    int level;
    const game::AllyAbilitySO* ability;
    bool unlock;
    bool reached;
  };
  const std::vector<Want> want = {{1, ultimate, true, true}, {1, early, true, true}, {2, early, false, true},
                                  {3, middle, true, true},   {3, middle, false, true}, {5, late, true, false}};
  // The sizes must match before the loop, since it uses the row number as an index into want.
  ASSERT_EQ(Rows(), static_cast<int>(want.size()));
  for (int i = 0; i < Rows(); ++i) {
    game::AbilityListItemUI* row = Row(i);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->requiredLevel, want[i].level) << i;
    EXPECT_EQ(row->currentAbilityData, want[i].ability) << i;
    EXPECT_EQ(row->isUnlockRow, want[i].unlock) << i;
    EXPECT_EQ(row->levelRequiredText->text, engine::Format("Lvl. {0}", want[i].level));
    // Checkmark and level requirement exclude each other: a reached row shows the first, an
    // unreached one the second.
    EXPECT_EQ(row->checkmarkImage->gameObject().activeSelf(), want[i].reached) << i;
    EXPECT_EQ(row->levelRequirementGroup->activeSelf(), !want[i].reached) << i;
    EXPECT_EQ(row->upgradeIndicatorImage->gameObject().activeSelf(), !want[i].unlock) << i;
  }
  // Filling again replaces the rows rather than adding to them.
  details->ShowAllyDetails("archer");
  // Counted without a frame in between, so the old rows must leave the container at once and not
  // at the end of the frame.
  EXPECT_EQ(Rows(), static_cast<int>(want.size()));
  // The two ability buttons: the ultimate left out, by unlock level; the level-5 one locked.
  EXPECT_EQ(details->ability1SO, early);
  EXPECT_EQ(details->ability2SO, middle);
  EXPECT_FALSE(details->ability1LockIcon->activeSelf());
  EXPECT_FALSE(details->ability2LockIcon->activeSelf());
  EXPECT_TRUE(Shown(details->ultimateAbilitySection.Get()));
}

// At level 2 the abilities of levels 5 and 3 are still to come and get the red line, while the one
// of level 1 shows its bare name.
TEST_F(LevelListTest, ThePopupNamesTheUnlockLevelForALaterAbilityButNeverForTheUltimate) {
  Build(&db);
  progression->SetAllyLevel("archer", 2, false);
  details->ShowAllyDetails("archer");
  details->ShowAbilityDetailsPopup(late, "d");
  // The expected text holds a backslash followed by the letter n, two characters and not a line
  // break, so the popup's string has to match in that form.
  EXPECT_EQ(details->popupAbilityNameText->text, "Late\\n<color=red>Unlocks at level 5</color>");
  EXPECT_EQ(details->popupAbilityDescriptionText->text, "d");
  details->ShowAbilityDetailsPopup(middle, "d");
  EXPECT_EQ(details->popupAbilityNameText->text, "Middle\\n<color=red>Unlocks at level 3</color>");
  details->ShowAbilityDetailsPopup(early, "d");
  EXPECT_EQ(details->popupAbilityNameText->text, "Early");
  // At level 0 even the ultimate's unlock level of 1 lies ahead, so a plain level comparison would
  // add the red line; the ultimate is exempt.
  progression->SetAllyLevel("archer", 0, false);
  details->ShowAllyDetails("archer");
  details->ultimateAbilityIconButton->Press();
  EXPECT_EQ(details->popupAbilityNameText->text, "Big One");
  // A row's press opens the popup with the row's own description.
  Row(2)->itemButton->Press();
  EXPECT_EQ(details->popupAbilityDescriptionText->text, "early up");
}

TEST_F(LevelListTest, ThePopupGrowsFromNothingWithTheSmoothStep) {
  Build(&db);
  details->ShowAllyDetails("archer");
  details->ShowAbilityDetailsPopup(early, "d");
  engine::GameObject* popup = details->abilityDetailsPopup.Get();
  EXPECT_TRUE(Shown(popup));
  // The growth's first step runs at once, with the frame's time.
  EXPECT_LT(popup->transform().localScale().x, 0.1f);
  const float dt = 0.02f;  // ten frames over the 0.2 s growth
  std::vector<float> seen;
  // Twelve frames make 0.24 s, two more than the growth needs, so the last values also show that
  // the scale stops at 1.
  for (int i = 0; i < 12; ++i) {
    Step(1, dt);
    seen.push_back(popup->transform().localScale().x);
  }
  // The scale may stand still but never shrink, which also rules out overshooting and coming back.
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_FLOAT_EQ(seen.back(), 1.0f);
  EXPECT_FLOAT_EQ(AllyDetailsPanel::Ease(0.5f), 0.5f);
  // The curve is 3t² - 2t³. For t = 0.25 that is 0.1875 - 0.03125 = 0.15625, a slow start compared
  // with a straight line.
  EXPECT_FLOAT_EQ(AllyDetailsPanel::Ease(0.25f), 3 * 0.0625f - 2 * 0.015625f);
  // Times past the end are held at 1; the bare formula would give 12 - 16 = -4 for t = 2.
  EXPECT_FLOAT_EQ(AllyDetailsPanel::Ease(2), 1);
  // A half-way value lies on the curve: after 0.1 s the scale is e(0.5) = 0.5 (within a frame).
  details->ShowAbilityDetailsPopup(early, "d");
  for (int i = 0; i < 5; ++i) Step(1, dt);
  // One frame is a tenth of the growth. A frame ahead gives e(0.6) = 0.648 and a frame behind
  // e(0.4) = 0.352, both 0.148 away from 0.5 and so just inside the tolerance.
  EXPECT_NEAR(popup->transform().localScale().x, 0.5f, 0.16f);
  details->popupCloseButton->Press();
  EXPECT_FALSE(Shown(popup));
}

TEST_F(AllyWindowsTest, TheGatesFollowTheirFeaturesAndManyOpeningsLeaveOneHandler) {
  game::FeatureUnlockManager* features = MakeFeatures();
  Build();
  details->ShowAllyDetails("tank");
  EXPECT_FALSE(details->closeButtonDetails->IsInteractable());
  EXPECT_FALSE(details->backButtonDetails->IsInteractable());
  // The baseline covers the handlers of both windows, so it is compared with itself later and not
  // with a fixed number.
  const size_t handlers = features->OnFeatureLockStateChanged.Count();
  // Each round must remove exactly the handler it adds again. A single one left behind per round
  // would add up to 25 for each window.
  for (int i = 0; i < 25; ++i) {
    details->SetEnabled(false);
    details->SetEnabled(true);
    selection->SetEnabled(false);
    selection->SetEnabled(true);
  }
  EXPECT_EQ(features->OnFeatureLockStateChanged.Count(), handlers);
  // Closing and going back have separate features, so unlocking the first must leave the back
  // button disabled.
  features->UnlockFeature(AllyDetailsPanel::AllyDetailsCanCloseFeatureID);
  EXPECT_TRUE(details->closeButtonDetails->IsInteractable());
  EXPECT_FALSE(details->backButtonDetails->IsInteractable());
  features->UnlockFeature(AllyDetailsPanel::AllyDetailsCanGoBackFeatureID);
  EXPECT_TRUE(details->backButtonDetails->IsInteractable());
  // Only the details window is switched off, so exactly one handler goes and the selection
  // window's stays.
  details->SetEnabled(false);
  EXPECT_EQ(features->OnFeatureLockStateChanged.Count(), handlers - 1) << "a disabled window listens no more";
}

// The tutorial listens before the archer is shown, yet only one event arrives in the end. Showing
// a known class therefore reports nothing, and the single event comes from hiding the window for
// the unknown one.
TEST_F(AllyWindowsTest, AnUnknownClassHidesTheWindowAndReportsItsClose) {
  Build();
  RecordingTutorial* tutorial = MakeTutorial();
  details->ShowAllyDetails("archer");
  ASSERT_TRUE(details->IsShown());
  details->ShowAllyDetails("dragon");
  EXPECT_FALSE(details->IsShown());
  ASSERT_EQ(tutorial->events.size(), 1u);
  EXPECT_EQ(tutorial->events[0].second, "ALLY_DETAILS_CLOSE_BUTTON");
}

}  // namespace
}  // namespace allytest
