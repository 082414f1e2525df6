// The skills panel: one weapon tab at a time, unlocked entries before locked ones, locked entries
// not pressable, details with the description filled from the hero of the current scene (also
// after the hero is rebuilt), and the open button following "OpenSkillsPanelFeature".
#include <gtest/gtest.h>

#include "game/characters/PlayerSkills/PlayerSkillsManager.hpp"
#include "game/characters/PlayerSkills/UI/AbilityFrameUI.hpp"
#include "game/characters/PlayerSkills/UI/PlayerSkillsPanelUI.hpp"
#include "game/characters/PlayerSkills/UI/SkillsWindow.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "tests/game/characters/TalentWindowFixture.hpp"

namespace herotest {
namespace {

using game::AbilityDefinition;
using game::WeaponType;

// The tests fill a PlayerSkillsManager with hand-made abilities, build the panel on top of it and
// work it through its buttons, then read back the entries, overlays and texts. Talents unlocked on
// the fixture's talent manager decide which entries are open, and the hero's fields supply the
// numbers in the descriptions. Each ability made here uses its name as ID and as shown text, so
// entries can be found by their label. Without a talent the ability is open from the start.
AbilityDefinition Definition(const std::string& name, WeaponType weapon, const std::string& talent = {},
                             bool primary = false) {
  AbilityDefinition d;
  d.abilityID = name;
  d.displayName = name;
  d.icon = "Icons/Abilities/Whirlwind";
  d.requiredWeaponType = weapon;
  d.requiredTalentIDToUnlock = talent;
  d.isPrimaryAttack = primary;
  d.baseDescription = name + " text";
  return d;
}

// The order of construction matters: first the fixture's own objects, then the skills manager with
// its definitions, and the panel last, because it lists what the manager holds.
class SkillsPanelTest : public TalentWindowTest {
 protected:
  void BuildPanel() {
    Build();
    GameObject* go = world->CreateObject("PlayerSkillsManager");
    // The object stays inactive until the definitions are assigned, so the manager never becomes
    // active with an empty list.
    go->SetActive(false);
    skills = go->AddComponent<game::PlayerSkillsManager>();
    AbilityDefinition whirl = Definition("Whirlwind", WeaponType::Sword, "sword_b");
    whirl.baseDescription = "Spins for {dmg} of the blow's damage ({raw}).";
    // Both placeholders read the same hero field. The last flag takes 1 off before formatting, so
    // a multiplier of 1.5 shows as 50 % through P0, while N0 without the flag rounds the raw 1.5
    // to 2.
    whirl.descriptionPlaceholders = {
        {"{dmg}", game::PlaceholderValueSourceType::DirectCharacterControlField, "whirlWindDamageMult", "P0", true},
        {"{raw}", game::PlaceholderValueSourceType::DirectCharacterControlField, "whirlWindDamageMult", "N0", false}};
    // The list deliberately starts with a locked ability and has Whirlwind ahead of Strike, so the
    // expected order can only come from the panel's sorting.
    skills->allAbilityDefinitions = {Definition("Locked Primary", WeaponType::Sword, "sword_plain", true), whirl,
                                     Definition("Strike", WeaponType::Sword, {}, true),
                                     Definition("Bash", WeaponType::Sword, "sword_a"),
                                     Definition("Shot", WeaponType::Bow, {}, true)};
    go->SetActive(true);
    panel = game::SkillsWindow::Build(*world);
    Step();
  }
  // Reads the labels in the order the panel keeps its frames, which lets a test check sorting and
  // filtering in one comparison.
  std::vector<std::string> Names() const {
    std::vector<std::string> out;
    for (game::AbilityFrameUI* f : panel->currentAbilityFrames()) out.push_back(f->abilityNameText->text);
    return out;
  }
  // Gives nullptr when the current tab has no such entry. Switching tabs removes the old entries,
  // so a pointer from here is good only while its tab is shown.
  game::AbilityFrameUI* Entry(const std::string& name) const {
    for (game::AbilityFrameUI* f : panel->currentAbilityFrames())
      if (f->abilityNameText->text == name) return f;
    return nullptr;
  }

  game::PlayerSkillsManager* skills = nullptr;
  game::PlayerSkillsPanelUI* panel = nullptr;
};

TEST_F(SkillsPanelTest, ListsTheHeroWeaponUnlockedFirstAndLockedNotPressable) {
  BuildPanel();
  // This opens Whirlwind only; Bash needs sword_a and Locked Primary needs sword_plain, so both
  // stay locked.
  manager->ForceUnlockTalent("sword_b", 1);
  EXPECT_FALSE(panel->visualPanelRoot->activeSelf());
  panel->buttonOpenPanel->Press();
  Step();
  ASSERT_TRUE(panel->visualPanelRoot->activeSelf());
  EXPECT_EQ(panel->currentSelectedWeaponType(), WeaponType::Sword);
  // Unlocked entries come first, and within each group the primary attack leads: Strike before
  // Whirlwind, then Locked Primary before Bash.
  EXPECT_EQ(Names(), (std::vector<std::string>{"Strike", "Whirlwind", "Locked Primary", "Bash"}));
  game::AbilityFrameUI* bash = Entry("Bash");
  ASSERT_NE(bash, nullptr);
  EXPECT_TRUE(bash->lockOverlay->activeSelf());
  EXPECT_FALSE(bash->selectAbilityButton->interactable);
  // Pressing a button that is not interactable has no effect, so the prompt stays up and no
  // details open.
  bash->selectAbilityButton->Press();
  Step();
  EXPECT_FALSE(panel->selectedAbilityDetailsPanel->activeSelf());
  EXPECT_TRUE(panel->selectAbilityPromptPanel->activeSelf());
  EXPECT_EQ(panel->swordSkillsButton->image()->sprite, panel->categoryButtonPressedSprite);
  EXPECT_EQ(panel->bowSkillsButton->image()->sprite, panel->categoryButtonNormalSprite);

  panel->bowSkillsButton->Press();
  Step();
  EXPECT_EQ(Names(), (std::vector<std::string>{"Shot"}));
  EXPECT_EQ(panel->bowSkillsButton->image()->sprite, panel->categoryButtonPressedSprite);
  // The search covers the whole world and not just the panel's list, so it would also find sword
  // entries that were dropped from the list but not destroyed.
  EXPECT_EQ(world->FindAll<game::AbilityFrameUI>().size(), 1u) << "the sword entries are gone";
}

TEST_F(SkillsPanelTest, DetailsShowTheDescriptionFilledFromTheCurrentHero) {
  BuildPanel();
  manager->ForceUnlockTalent("sword_b", 1);
  panel->ShowPanel();
  Step();
  game::AbilityFrameUI* whirl = Entry("Whirlwind");
  ASSERT_NE(whirl, nullptr);
  whirl->selectAbilityButton->Press();
  Step();
  ASSERT_TRUE(panel->selectedAbilityDetailsPanel->activeSelf());
  EXPECT_FALSE(panel->selectAbilityPromptPanel->activeSelf());
  EXPECT_TRUE(whirl->highlightOverlay->activeSelf());
  EXPECT_EQ(panel->selectedAbilityNameText->text, "Whirlwind");
  EXPECT_EQ(panel->selectedAbilityDescriptionText->text, "Spins for 25 % of the blow's damage (1).");
  EXPECT_TRUE(panel->selectedAbilityIcon->gameObject().activeSelf());

  game::AbilityFrameUI* strike = Entry("Strike");
  strike->selectAbilityButton->Press();
  Step();
  EXPECT_FALSE(whirl->highlightOverlay->activeSelf()) << "one selection at a time";
  EXPECT_TRUE(strike->highlightOverlay->activeSelf());

  // A scene load brings a new hero object; the panel reads that one.
  panel->HidePanel();
  // The panel must not hold on to this hero: it stays alive itself while the object it read its
  // numbers from is replaced.
  world->Destroy(&hero->gameObject());
  Step();
  MakeHero();
  Step();
  hero->whirlWindDamageMult = 1.5f;
  panel->ShowPanel();
  Step();
  Entry("Whirlwind")->selectAbilityButton->Press();
  Step();
  // The new hero's 1.5 gives (1.5 - 1) = 50 % and a raw value rounded to 2, where the first hero
  // gave 25 % and 1.
  EXPECT_EQ(panel->selectedAbilityDescriptionText->text, "Spins for 50 % of the blow's damage (2).");
}

TEST_F(SkillsPanelTest, TheOpenButtonFollowsTheFeature) {
  GameObject* go = world->CreateObject("Features");
  world->DontDestroyOnLoad(go);
  // The registry exists before the panel is built, so the button's first state already reflects
  // the locked feature.
  auto* registry = go->AddComponent<game::FeatureUnlockManager>();
  BuildPanel();
  EXPECT_FALSE(panel->buttonOpenPanel->interactable);
  registry->UnlockFeature(game::PlayerSkillsPanelUI::OpenSkillsPanelFeatureID);
  // No frame runs between the unlock and this check, so the button has to react to the change
  // itself and not to a later update.
  EXPECT_TRUE(panel->buttonOpenPanel->interactable) << "at once";
  registry->LockFeature(game::PlayerSkillsPanelUI::OpenSkillsPanelFeatureID);
  EXPECT_FALSE(panel->buttonOpenPanel->interactable);
  // Unlocking some other feature must not open the button: the panel has to compare the ID.
  registry->UnlockFeature("SomethingElse");
  EXPECT_FALSE(panel->buttonOpenPanel->interactable);
}

}  // namespace
}  // namespace herotest
