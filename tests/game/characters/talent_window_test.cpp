// The talent window: it opens on the hero's weapon with that tab tinted, explains the selected
// talent with the window's texts and colours, buys through the talent manager, follows points and
// prerequisites, resets for gold, and is opened by the talent shrine's control and the HUD badge.
#include <gtest/gtest.h>

#include "engine/ui/UiSkin.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/characters/UI/HudLayout.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "tests/game/characters/TalentWindowFixture.hpp"

namespace herotest {
namespace {

using engine::Color;
using game::WeaponType;

// Compares the four channels, alpha included, within 0.001, because tints are floats and may pick
// up rounding. A step from 0.804 to 0.788 is sixteen times that tolerance, so the selected and
// normal tints cannot be confused.
bool SameColor(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-3f && std::abs(a.g - b.g) < 1e-3f && std::abs(a.b - b.b) < 1e-3f &&
         std::abs(a.a - b.a) < 1e-3f;
}

TEST_F(TalentWindowTest, OpensOnTheHeroWeaponWithItsTabTinted) {
  const struct {
    WeaponType weapon;
    const char* panel;
    int tab;
  } cases[] = {
      {WeaponType::Sword, "SwordTalents", 0}, {WeaponType::Bow, "BowTalents", 1}, {WeaponType::Wand, "WandTalents", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.panel);
    // The framework sets the fixture up once for the whole test, so each weapon tears that world
    // down and builds a new one. The last one is left for the framework to tear down.
    TearDown();
    SetUp();
    // The numbers after the tree are talent points, gold and the count of earlier resets. The
    // weapon comes last and decides which tab has to be open.
    Build(SmallTree(), 0, 0, 0, c.weapon);
    EXPECT_FALSE(Shown(ui->talentPanel)) << "hidden after its start";
    ui->ShowPanel(true);
    Step();
    ASSERT_TRUE(Shown(ui->talentPanel));
    EXPECT_TRUE(Shown(ui->combatSubCategoryContainer));
    engine::GameObject* panels[] = {ui->swordTalentsPanel.Get(), ui->bowTalentsPanel.Get(), ui->wandTalentsPanel.Get(),
                                    ui->alliesGeneralTalentsPanel.Get()};
    // The allies panel matches no row of the table, so it has to stay hidden for the three
    // weapons, while exactly one weapon panel is active.
    for (engine::GameObject* panel : panels) EXPECT_EQ(panel->activeSelf(), panel->name == c.panel) << panel->name;
    engine::Button* tabs[] = {ui->swordSubCategoryButton.Get(), ui->bowSubCategoryButton.Get(),
                              ui->wandSubCategoryButton.Get()};
    for (int k = 0; k < 3; ++k) {
      engine::Image* image = tabs[k]->image();
      const bool selected = k == c.tab;
      // The expected tints are written out here instead of being read from the window's colour
      // fields, so a changed default fails the test.
      EXPECT_TRUE(SameColor(image->color, selected ? Color(0.804f, 0.788f, 0.788f, 1) : Color(1, 1, 1, 1))) << k;
      EXPECT_EQ(image->sprite, selected ? ui->subCategoryButtonSelectedSprite : ui->subCategoryButtonNormalSprite);
    }
    EXPECT_EQ(ui->combatCategoryButton->image()->sprite, ui->categoryButtonSelectedSprite);
    EXPECT_EQ(ui->alliesCategoryButton->image()->sprite, ui->categoryButtonNormalSprite);
    EXPECT_FALSE(Shown(ui->talentInfoPanel));
  }
}

// Walks from the sword tab to bow, then to the allies, then back to combat, checking at each stop
// which branch is active and what happened to the selection and tints.
TEST_F(TalentWindowTest, WeaponTabsAndTheAlliesCategorySwitchBranches) {
  Build();
  ui->ShowPanel(true);
  Pick("sword_a");
  ASSERT_TRUE(ui->CurrentlySelectedTalentID());

  ui->bowSubCategoryButton->Press();
  Step();
  EXPECT_TRUE(ui->bowTalentsPanel->activeSelf());
  EXPECT_FALSE(ui->swordTalentsPanel->activeSelf());
  EXPECT_FALSE(ui->CurrentlySelectedTalentID()) << "a tab change clears the selection";
  EXPECT_FALSE(Shown(ui->talentInfoPanel));
  EXPECT_TRUE(SameColor(ui->bowSubCategoryButton->image()->color, ui->subCategorySelectedColor));
  EXPECT_TRUE(SameColor(ui->swordSubCategoryButton->image()->color, ui->subCategoryNormalColor));

  ui->alliesCategoryButton->Press();
  Step();
  EXPECT_TRUE(ui->alliesGeneralTalentsPanel->activeSelf());
  EXPECT_FALSE(ui->bowTalentsPanel->activeSelf());
  EXPECT_FALSE(Shown(ui->combatSubCategoryContainer));
  EXPECT_EQ(ui->alliesCategoryButton->image()->sprite, ui->categoryButtonSelectedSprite);
  EXPECT_EQ(ui->combatCategoryButton->image()->sprite, ui->categoryButtonNormalSprite);
  for (engine::Button* tab :
       {ui->swordSubCategoryButton.Get(), ui->bowSubCategoryButton.Get(), ui->wandSubCategoryButton.Get()})
    EXPECT_TRUE(SameColor(tab->image()->color, ui->subCategoryNormalColor));

  // The combat talents of one weapon have buttons only in that weapon's branch.
  EXPECT_NE(ButtonOf("bow_a", "BowTalents"), nullptr);
  // With a panel name, ButtonOf looks in that one branch, so null here means that the talent has
  // no button there, not that the talent is unknown.
  EXPECT_EQ(ButtonOf("bow_a", "SwordTalents"), nullptr);
  EXPECT_NE(ButtonOf("ally_a", "AlliesTalents"), nullptr);
  // A combat talent of no weapon is in every weapon's branch.
  for (const char* panel : {"SwordTalents", "BowTalents", "WandTalents"})
    EXPECT_NE(ButtonOf("combat_any", panel), nullptr);
  EXPECT_EQ(ButtonOf("combat_any", "AlliesTalents"), nullptr);

  // The last weapon tab used was bow, so an active sword panel shows that returning to combat
  // picks the hero's weapon again and does not restore the earlier tab.
  ui->combatCategoryButton->Press();
  Step();
  EXPECT_TRUE(ui->swordTalentsPanel->activeSelf()) << "back on the hero's weapon";
}

// Six points are exactly the price of the three levels, 1 + 2 + 3, so the balance runs 6, 5, 3, 0
// and the talent is full when the points run out.
TEST_F(TalentWindowTest, BuyingThroughTheWindowUpToTheLastLevel) {
  Build(SmallTree(), 6);
  ui->ShowPanel(true);
  Step();
  EXPECT_EQ(InfoText(ui->talentPointsText), "Talent Points: 6");
  game::TalentButtonUI* button = ButtonOf("sword_a");
  EXPECT_EQ(button->talentLevelText->text, Levels(0, 3));

  Pick("sword_a");
  ASSERT_TRUE(Shown(ui->talentInfoPanel));
  EXPECT_EQ(InfoText(ui->talentInfoNameText), "sword_a name");
  EXPECT_EQ(InfoText(ui->talentInfoLevelText), Levels(0, 3));
  // The description tells what the next purchase brings: level 1 while nothing is held, level 2
  // after the first purchase. At the last level there is no next one, and the text stays at level
  // 3.
  EXPECT_EQ(InfoText(ui->talentInfoDescriptionText), "sword_a level 1");
  EXPECT_EQ(InfoText(ui->talentInfoCostText), "Cost: 1");
  EXPECT_TRUE(Shown(ui->talentInfoCostIcon));
  EXPECT_FALSE(ui->talentInfoRequirementsText->gameObject().activeSelf());
  EXPECT_EQ(InfoText(ui->talentInfoUpgradeButtonText), "Unlock");
  EXPECT_TRUE(ui->talentInfoUpgradeButton->interactable);
  EXPECT_TRUE(button->highlightOverlay->activeSelf());
  // The icon is a component, while Shown is given an object reference, so its owning object is
  // wrapped. An unset icon gives an empty reference here and is not dereferenced.
  EXPECT_TRUE(Shown(ui->talentInfoIcon.Get() ? engine::Ref<engine::GameObject>(&ui->talentInfoIcon->gameObject())
                                             : engine::Ref<engine::GameObject>()));

  Buy();
  EXPECT_EQ(manager->GetTalentCurrentLevel("sword_a"), 1);
  EXPECT_EQ(game::Vault::GetTalentPoints(), 5);
  EXPECT_EQ(InfoText(ui->talentPointsText), "Talent Points: 5");
  EXPECT_EQ(InfoText(ui->talentInfoLevelText), Levels(1, 3));
  EXPECT_EQ(InfoText(ui->talentInfoDescriptionText), "sword_a level 2");
  EXPECT_EQ(InfoText(ui->talentInfoCostText), "Cost: 2");
  EXPECT_EQ(InfoText(ui->talentInfoUpgradeButtonText), "Upgrade");
  EXPECT_EQ(button->talentLevelText->text, Levels(1, 3));
  EXPECT_TRUE(ui->openResetConfirmationButton->interactable) << "a talent is held";

  // These two cost 2 and 3 and bring the balance from 5 to 0. With no points left as well, the
  // window must still name the maximum level as the reason, not the missing points.
  Buy();
  Buy();
  EXPECT_EQ(manager->GetTalentCurrentLevel("sword_a"), 3);
  EXPECT_EQ(game::Vault::GetTalentPoints(), 0);
  EXPECT_EQ(InfoText(ui->talentInfoLevelText), Levels(3, 3));
  EXPECT_EQ(InfoText(ui->talentInfoDescriptionText), "sword_a level 3");
  EXPECT_EQ(InfoText(ui->talentInfoCostText), "Max Level");
  EXPECT_FALSE(Shown(ui->talentInfoCostIcon));
  EXPECT_TRUE(ui->talentInfoRequirementsText->gameObject().activeSelf());
  EXPECT_EQ(InfoText(ui->talentInfoRequirementsText), "Talent is already at max level.");
  EXPECT_EQ(InfoText(ui->talentInfoUpgradeButtonText), "Maxed");
  EXPECT_FALSE(ui->talentInfoUpgradeButton->interactable);
  EXPECT_TRUE(button->maxLevelOverlay->activeSelf());
  Buy();
  EXPECT_EQ(manager->GetTalentCurrentLevel("sword_a"), 3) << "a disabled button buys nothing";
}

// Starts with no points, so the table shows which refusal wins when several apply. sword_b lacks
// both points and its prerequisite and reports the points first.
TEST_F(TalentWindowTest, RefusalsShowTheirReasonAndDisableTheButton) {
  Build(SmallTree(), 0);
  ui->ShowPanel(true);
  const struct {
    const char* id;
    const char* cost;
    const char* reason;
    const char* label;
  } cases[] = {
      {"sword_a", "Cost: 1", "Not enough talent points.", "Unlock"},
      {"sword_b", "Cost: 1", "Not enough talent points.", "Unlock"},
      {"sword_plain", "Max Level", "Talent is already at max level.", "Unlock"},
  };
  // The row order matters: the checks after the loop read the window as the last row left it, with
  // sword_plain selected. That talent has no levels, so level 0 already counts as its maximum, yet
  // the button label stays "Unlock" because nothing is held.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    Pick(c.id);
    EXPECT_EQ(InfoText(ui->talentInfoCostText), c.cost);
    EXPECT_EQ(InfoText(ui->talentInfoRequirementsText), c.reason);
    EXPECT_TRUE(ui->talentInfoRequirementsText->gameObject().activeSelf());
    EXPECT_EQ(InfoText(ui->talentInfoUpgradeButtonText), c.label);
    EXPECT_FALSE(ui->talentInfoUpgradeButton->interactable);
  }
  // A talent without levels.
  EXPECT_EQ(InfoText(ui->talentInfoLevelText), "Locked");
  EXPECT_EQ(InfoText(ui->talentInfoDescriptionText), "Talent active.");
  EXPECT_FALSE(Shown(ui->talentInfoCostIcon));
  EXPECT_EQ(ButtonOf("sword_plain")->talentLevelText->text, "");

  // One point covers the price of sword_b, so the points no longer hide the next reason, its
  // prerequisite.
  game::Vault::PlusTalentPoints(1);
  Step();
  Pick("sword_b");
  EXPECT_EQ(InfoText(ui->talentInfoRequirementsText), "Requires: sword_a name");

  ui->alliesCategoryButton->Press();
  Step();
  Pick("ally_a");
  EXPECT_EQ(InfoText(ui->talentInfoRequirementsText), "You need to unlock the Archer in the Barracks");
  EXPECT_TRUE(ButtonOf("ally_a")->lockedOverlay->activeSelf()) << "no ally is unlocked";
}

// One point is enough for sword_a and nothing more, so the change on sword_b comes from the
// prerequisite alone and not from points to spend.
TEST_F(TalentWindowTest, ButtonsFollowPrerequisitesAndPoints) {
  Build(SmallTree(), 1);
  ui->ShowPanel(true);
  Step();
  game::TalentButtonUI* a = ButtonOf("sword_a");
  game::TalentButtonUI* b = ButtonOf("sword_b");
  EXPECT_FALSE(a->lockedOverlay->activeSelf());
  EXPECT_TRUE(a->talentLevelText->enabled());
  EXPECT_TRUE(b->lockedOverlay->activeSelf()) << "its prerequisite is not held";
  EXPECT_FALSE(b->talentLevelText->enabled());
  EXPECT_TRUE(b->button()->interactable) << "a locked talent stays selectable";

  Pick("sword_a");
  Buy();
  // sword_b was neither picked nor its branch reopened; buying sword_a has to refresh the other
  // buttons too.
  EXPECT_FALSE(b->lockedOverlay->activeSelf());
  EXPECT_TRUE(b->talentLevelText->enabled());
  EXPECT_EQ(b->talentLevelText->text, Levels(0, 1));
  // sword_a stands at level 1 of 3, so it is held but not full.
  EXPECT_FALSE(a->maxLevelOverlay->activeSelf());
}

// The count of one earlier reset puts the price at 200, above the starting 150 gold, so the same
// dialog can be seen first refusing and then accepting.
TEST_F(TalentWindowTest, ResetConfirmationShowsTheCostAndResets) {
  Build(SmallTree(), 3, 150, 1);
  ui->ShowPanel(true);
  Step();
  EXPECT_FALSE(ui->openResetConfirmationButton->interactable) << "nothing held yet";
  Pick("sword_a");
  Buy();
  ui->bowSubCategoryButton->Press();
  Step();
  Pick("bow_a");
  Buy();
  // Three points less one for sword_a and one for bow_a. This is the balance that the refund is
  // later measured against.
  ASSERT_EQ(game::Vault::GetTalentPoints(), 1);

  ui->openResetConfirmationButton->Press();
  Step();
  ASSERT_TRUE(Shown(ui->panelReset));
  EXPECT_EQ(InfoText(ui->textCostReset), "200");
  EXPECT_FALSE(ui->buttonReset->interactable) << "150 gold is not enough";

  game::Vault::PlusGold(100);
  // The dialog is hidden and opened again so that its button is judged with the new balance of 250
  // gold.
  ui->panelReset->SetActive(false);
  ui->openResetConfirmationButton->Press();
  Step();
  ASSERT_TRUE(ui->buttonReset->interactable);
  ui->buttonReset->Press();
  Step();
  // 250 gold less the price of 200.
  EXPECT_EQ(game::Vault::GetGold(), 50);
  EXPECT_EQ(game::Vault::GetTalentPoints(), 3) << "every spent point comes back";
  EXPECT_FALSE(Shown(ui->panelReset));
  EXPECT_FALSE(Shown(ui->talentInfoPanel));
  EXPECT_FALSE(ui->CurrentlySelectedTalentID());
  EXPECT_FALSE(ui->openResetConfirmationButton->interactable);
  EXPECT_EQ(InfoText(ui->talentPointsText), "Talent Points: 3");
  for (const char* id : {"sword_a", "bow_a"}) {
    game::TalentButtonUI* button = ButtonOf(id);
    EXPECT_FALSE(button->maxLevelOverlay->activeSelf()) << id;
    EXPECT_FALSE(button->highlightOverlay->activeSelf()) << id;
  }
  // The bow branch was open during the reset, so its buttons must already show level 0 without a
  // tab change.
  EXPECT_EQ(ButtonOf("bow_a")->talentLevelText->text, Levels(0, 2));
  // The other branches show it as soon as they are shown.
  ui->swordSubCategoryButton->Press();
  Step();
  EXPECT_EQ(ButtonOf("sword_a")->talentLevelText->text, Levels(0, 3));
  // With sword_a gone, the prerequisite of sword_b is missing again, so its lock has to return.
  EXPECT_TRUE(ButtonOf("sword_b")->lockedOverlay->activeSelf());
}

// Stands in for the tutorial manager and keeps each reported type and id in order of arrival; the
// third argument is dropped.
class RecordingTutorial : public game::TutorialManager {
 public:
  void HandleGameEvent(game::TutorialConditionType type, const std::string& id,
                       const std::vector<std::string>&) override {
    events.emplace_back(type, id);
  }
  // Puts this object in the base class's shared instance, through which the window's reports reach
  // it. It has to run before the window is opened, or the first report is missed.
  void Register() { instance_ = this; }
  std::vector<std::pair<game::TutorialConditionType, std::string>> events;
};

TEST_F(TalentWindowTest, OpeningAndClosingReportToTheTutorialAndClearTheSelection) {
  auto* tutorial = world->CreateObject("Tutorial")->AddComponent<RecordingTutorial>();
  tutorial->Register();
  Build();
  ui->ShowPanel(true);
  Pick("sword_a");
  ASSERT_TRUE(Shown(ui->talentInfoPanel));
  ui->buttonClose->Press();
  Step();
  EXPECT_FALSE(Shown(ui->talentPanel));
  EXPECT_FALSE(ui->CurrentlySelectedTalentID());
  EXPECT_FALSE(ButtonOf("sword_a")->highlightOverlay->activeSelf());
  using T = game::TutorialConditionType;
  // Fatal on purpose: the next lines index both entries. Picking a talent in between must add no
  // report of its own.
  ASSERT_EQ(tutorial->events.size(), 2u);
  EXPECT_EQ(tutorial->events[0], std::make_pair(T::PanelOpened, std::string("TalentPanelOpened")));
  EXPECT_EQ(tutorial->events[1], std::make_pair(T::ButtonPressed, std::string("TALENT_PANEL_CLOSED_BY_BUTTON_ID")));
}

TEST_F(TalentWindowTest, TheHudTalentBadgeOpensTheWindow) {
  EXPECT_FALSE(game::TalentWindow::Open()) << "no window in the scene";
  // The HUD is built before the window and its two points exist, so the badge has to react to
  // points that arrive later.
  game::CanvasScript* hud = game::HudLayout::Build(*world);
  Build(SmallTree(), 2);
  engine::GameObject* badge = hud->talentObj.Get();
  ASSERT_NE(badge, nullptr);
  ASSERT_TRUE(badge->activeSelf()) << "points to spend";
  auto* button = badge->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  button->Press();
  Step();
  EXPECT_TRUE(Shown(ui->talentPanel));
}

// Makes the hero and the window by hand, because the fixture's Build would also supply a talent
// manager. After its start the window is disabled, and Open must then report failure although the
// window object exists.
TEST_F(TalentWindowTest, WithoutATalentManagerTheWindowTurnsItselfOff) {
  MakeHero();
  ui = game::TalentWindow::Build(*world);
  Step();
  EXPECT_FALSE(ui->enabled());
  EXPECT_FALSE(game::TalentWindow::Open());
}

}  // namespace
}  // namespace herotest
