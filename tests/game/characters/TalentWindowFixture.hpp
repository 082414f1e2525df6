/*
 * Builds talents from short argument lists and sets up a working talent window around them for
 * tests derived from TalentWindowTest. Build writes stored values first, then makes the manager,
 * vault, hero and window in that order, since each later piece may read what the earlier ones
 * hold. It also fills the manager and ui pointers that the other helpers use without a check, so a
 * test calls Build before Pick or Buy. Pick and Buy press the real buttons and step a frame, after
 * which the test reads the window's objects and texts.
 */
#pragma once
// The talent window as the hub builds it, over a talent manager that holds a small hand-made tree
// (no data folder), a hero and a loaded vault. Buttons are found by talent id.
#include <string>
#include <vector>

#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/TalentSystem/UI/TalentButtonUI.hpp"
#include "game/characters/TalentSystem/UI/TalentUIManager.hpp"
#include "game/characters/TalentSystem/UI/TalentWindow.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Vault.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace herotest {

using game::TalentCategoryType;
using game::TalentData;
using game::TalentLevelData;
using game::TalentManager;
using game::TalentWeaponFilterType;

// Each cost becomes one level, numbered from 1: costs {1, 2, 3} give levels 1 to 3 at those
// prices. An empty list gives a talent with no levels at all, which SmallTree uses for
// sword_plain.
inline TalentData WindowTalent(const std::string& id, TalentCategoryType category, TalentWeaponFilterType weapon,
                               std::vector<int> costs, const std::string& prerequisite = {},
                               const std::string& icon = "Icons/Talents/Damage") {
  TalentData t;
  t.talentID = id;
  t.talentName = id + " name";
  t.icon = icon;
  t.talentCategory = category;
  t.weaponSubCategory = weapon;
  t.prerequisiteMainTalentID = prerequisite;
  for (size_t i = 0; i < costs.size(); ++i) {
    TalentLevelData level;
    level.level = static_cast<int>(i) + 1;
    level.cost = costs[i];
    level.description = id + " level " + std::to_string(i + 1);
    t.levelsData.push_back(level);
  }
  return t;
}

class TalentWindowTest : public HeroTest {
 protected:
  void SetUp() override {
    HeroTest::SetUp();
    // This flag is static, so it holds for each hero made afterwards; with it on, abilities would
    // not depend on bought talents.
    game::CharacterControls::grantAllAbilities = false;
    StartLocal();
  }

  static TalentData AllyTalent() {
    TalentData t = WindowTalent("ally_a", TalentCategoryType::Allies, TalentWeaponFilterType::None, {1}, {},
                                "Icons/Allies/archer");
    // WindowTalent has no argument for an outside unlock condition, so it is added to the finished
    // talent.
    t.externalUnlockConditionID = "ALLY_UNLOCKED:archer";
    return t;
  }
  static std::vector<TalentData> SmallTree() {
    using C = TalentCategoryType;
    using W = TalentWeaponFilterType;
    // Only sword_b has a prerequisite, sword_a, and only ally_a has an outside unlock condition;
    // combat_any is a combat talent tied to no weapon.
    return {
        WindowTalent("sword_a", C::Combat, W::Sword, {1, 2, 3}),
        WindowTalent("sword_b", C::Combat, W::Sword, {1}, "sword_a", "Icons/Abilities/Whirlwind"),
        WindowTalent("sword_plain", C::Combat, W::Sword, {}),
        WindowTalent("bow_a", C::Combat, W::Bow, {1, 1}, {}, "Icons/Abilities/LeapShot"),
        WindowTalent("wand_a", C::Combat, W::Wand, {2}, {}, "Icons/Abilities/FireWall"),
        WindowTalent("combat_any", C::Combat, W::None, {1}, {}, "Icons/Talents/Health"),
        AllyTalent(),
    };
  }

  // Manager, vault report (with `resets` stored beforehand), hero and window, then one frame.
  void Build(std::vector<TalentData> talents = SmallTree(), int points = 0, int gold = 0, int resets = 0,
             game::WeaponType weapon = game::WeaponType::Sword) {
    // With resets at 0 the key is not written at all, so the manager meets a store without a reset
    // count rather than a stored zero.
    if (resets > 0) game::VoziDAZ::SetInt(TalentManager::TALENT_RESET_COUNT_KEY, resets);
    game::VoziDAZ::SetInt("gold", gold);
    GameObject* go = world->CreateObject("TalentManager");
    world->DontDestroyOnLoad(go);
    // The object stays inactive while its fields are filled, so the manager wakes with the cleared
    // path and the hand-made list already in place.
    go->SetActive(false);
    manager = go->AddComponent<TalentManager>();
    manager->talentsResourcesPath.clear();
    manager->manualTalentList = std::move(talents);
    go->SetActive(true);
    GameObject* vault = world->CreateObject("Vault");
    world->DontDestroyOnLoad(vault);
    vault->AddComponent<game::Vault>()->LoadVaultData();
    // Points go through the vault's static call, so this has to follow the creation and loading of
    // the vault.
    if (points > 0) game::Vault::PlusTalentPoints(points);
    MakeHero();
    Step();
    // Set before the window is built, so its first layout already sees this weapon.
    hero->currentWeaponType = weapon;
    ui = game::TalentWindow::Build(*world);
    Step();
  }

  // A talent may have buttons in more than one panel; the panel name is compared with the button's
  // grandparent object. Without a name the first match is returned, and null when there is none.
  game::TalentButtonUI* ButtonOf(const std::string& id, const std::string& panel = {}) const {
    for (game::TalentButtonUI* b : world->FindAll<game::TalentButtonUI>(true)) {
      if (b->talentID != id) continue;
      if (panel.empty() || b->transform().parent()->parent()->gameObject().name == panel) return b;
    }
    return nullptr;
  }
  // Clicks a talent's button (after a frame, as a player would: a just-shown button starts first)
  // and lets the window follow.
  void Pick(const std::string& id) {
    Step();
    game::TalentButtonUI* b = ButtonOf(id);
    // A failed ASSERT leaves only this helper, not the calling test, which then goes on with
    // nothing picked.
    ASSERT_NE(b, nullptr) << id;
    b->button()->Press();
    Step();
  }
  void Buy() {
    ui->talentInfoUpgradeButton->Press();
    Step();
  }

  // Levels(1, 3) yields 1 in the first colour, a slash and 3 in the second, and must match the
  // window's text character for character.
  static std::string Levels(int level, int levels) {
    return "<color=#FF0AD3>" + std::to_string(level) + "</color>/<color=#7CFF0A>" + std::to_string(levels) + "</color>";
  }
  // An object that is itself active but sits under a hidden parent counts as not shown, and so
  // does an empty reference.
  bool Shown(const engine::Ref<engine::GameObject>& object) const { return object && object->activeInHierarchy(); }
  // The placeholder lets a failing comparison tell a missing text object from one whose text is
  // empty.
  std::string InfoText(const engine::Ref<engine::Text>& text) const { return text ? text->text : "<none>"; }

  TalentManager* manager = nullptr;
  game::TalentUIManager* ui = nullptr;
};

}  // namespace herotest
