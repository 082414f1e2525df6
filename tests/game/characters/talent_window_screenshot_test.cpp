// The talent window over the hub for each weapon's branch and for the allies, with the authored
// tree, some talents held and one selected; the skills window with descriptions filled from the
// hero's numbers; and the real hub's shrine and skills button opening them. The PNGs are left in
// the test artefacts (talent_window_sword.png, _bow, _wand, _allies, _reset, skills_window.png,
// skills_window_staff.png, hub_talent_window.png).
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/FakeGameServices.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/platform/UserData.hpp"
#include "engine/render/Font.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/PlayerSkills/PlayerSkillsManager.hpp"
#include "game/characters/PlayerSkills/UI/AbilityFrameUI.hpp"
#include "game/characters/PlayerSkills/UI/PlayerSkillsPanelUI.hpp"
#include "game/characters/PlayerSkills/UI/SkillsWindow.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/TalentSystem/UI/TalentButtonUI.hpp"
#include "game/characters/TalentSystem/UI/TalentUIManager.hpp"
#include "game/characters/TalentSystem/UI/TalentWindow.hpp"
#include "game/content/Content.hpp"
#include "game/content/HubContent.hpp"
#include "game/content/HubScene.hpp"
#include "game/content/SceneCanvas.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GPSLoader/EncryptionHelper.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/world/Buildings.hpp"
#include "tests/support/Screenshot.hpp"
#include "tests/support/TestPaths.hpp"

namespace {

using namespace engine;
using testsupport::Pixels;

// Fixture for windows built directly over the hub town, without the scene loading the real game
// goes through. A test calls BuildHub, then Hold, then builds its window, and steps the world
// between building, opening and pressing so that each change has taken effect before the next. The
// input, skin, font, storage and preferences used here are static, so SetUp prepares them anew for
// each test.
class TalentWindowScreenshotTest : public testsupport::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    Input::Reset();
    UiSkin::Reset();
    Font::Reset();
    // A folder of the test's own for the save and the preferences, so that runs neither touch a
    // player's files nor see one another's.
    dir = testsupport::MakeTempDir("talentshots");
    UserData::SetFolder(dir);
    PreferencesStore::Open(std::filesystem::path(dir) / "preferences.json");
    game::EncryptionHelper::Configure("0123456789abcdef0123456789ABCDEF", "fedcba9876543210");
    GameServices::SetInstance(std::make_unique<FakeGameServices>());
    // The storage starts after the folder, preferences, encryption key and services have been set,
    // so that it finds the test's versions of them.
    game::VoziDAZ::Initialize(false, nullptr);
    game::VoziDAZ::MarkLoadedDataApplied();
    game::VoziDAZ::SetBool(game::TalentManager::HasPlayedBeforeKey, true);
    // A static switch, so it is set here and not left to what an earlier test did. With it off,
    // abilities depend on the talents a test gives.
    game::CharacterControls::grantAllAbilities = false;
    UseScreen(1280, 720);
    UiModule::Install(*world);
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
    Font::Reset();
    UiSkin::Reset();
    Input::Reset();
    // The folder goes last, after everything that may still use files in it has been torn down or
    // reset.
    std::filesystem::remove_all(dir);
  }

  // The hub town, the run's managers with the authored talents, a hero with that weapon.
  void BuildHub(game::WeaponType weapon) {
    AddMainCamera({game::HubScene::kWidth / 2, game::HubScene::kHeight / 2}, 11.25f, Color(0.28f, 0.55f, 0.25f));
    game::HubScene::BuildTown(*world);
    game::SceneCanvas::Build(*world, {});
    manager = game::TalentManager::CreatePersistent(*world);
    GameObject* vault = world->CreateObject("Vault");
    vault->AddComponent<game::Vault>()->LoadVaultData();
    // Added after the vault has loaded its data, so that loading cannot replace these amounts.
    game::Vault::PlusTalentPoints(7);
    game::Vault::PlusGold(480);
    GameObject* go = world->CreateObject("Hero");
    go->tag = "Player";
    hero = go->AddComponent<game::CharacterControls>();
    Step();
    // Written after the hero's first step, so that it overrides whatever weapon the start step has
    // chosen.
    hero->currentWeaponType = weapon;
  }

  // Grants talents at the given levels straight away, bypassing the window's buttons. BuildHub
  // must have run, since it sets manager. A failed ASSERT leaves only this helper, not the test
  // that called it.
  void Hold(const std::vector<std::pair<std::string, int>>& levels) {
    for (const auto& [id, level] : levels) ASSERT_TRUE(manager->ForceUnlockTalent(id, level)) << id;
  }
  // Finds a button by its talent id, or null when no such button exists. The branch must already
  // be shown and stepped, so callers check the result before pressing.
  game::TalentButtonUI* ButtonOf(const std::string& id) const {
    for (game::TalentButtonUI* b : world->FindAll<game::TalentButtonUI>())
      if (b->talentID == id) return b;
    return nullptr;
  }
  // Every button of the shown branch lies inside the tree area and apart from the others.
  void ExpectButtonsInsideAndApart(game::TalentUIManager& ui) {
    auto* area = ui.talentPanel->transform().Find("Frame/TreeArea");
    ASSERT_NE(area, nullptr);
    // The tree area and the buttons are compared as screen rectangles, so their different parents
    // and anchors do not matter.
    const Rect tree = RectTransform::Of(area->gameObject()).ScreenRect();
    std::vector<Rect> rects;
    for (game::TalentButtonUI* b : world->FindAll<game::TalentButtonUI>()) {
      Rect r = RectTransform::Of(b->gameObject()).ScreenRect();
      EXPECT_TRUE(r.x >= tree.x && r.y >= tree.y && r.x + r.width <= tree.x + tree.width &&
                  r.y + r.height <= tree.y + tree.height)
          << b->talentID << " leaves the tree area";
      // Each button is compared with those before it, so a pair is looked at once. Touching edges
      // count as apart: a button ending at x 150 and one starting at x 150 do not overlap, because
      // the comparison is strict.
      for (const Rect& o : rects)
        EXPECT_FALSE(r.x < o.x + o.width && o.x < r.x + r.width && r.y < o.y + o.height && o.y < r.y + r.height)
            << b->talentID << " overlaps another button";
      rects.push_back(r);
    }
    // With no buttons the loop would have nothing to find wrong, so a tree that was never built
    // must fail here.
    EXPECT_GT(rects.size(), 3u);
  }

  std::string dir;
  game::TalentManager* manager = nullptr;
  game::CharacterControls* hero = nullptr;
};

TEST_F(TalentWindowScreenshotTest, TalentWindowForEachWeapon) {
  // The selected talent is one the hero lacks for the sword and the wand, and one he holds for the
  // bow, so the information panel is pictured in both states.
  const struct {
    game::WeaponType weapon;
    const char* file;
    std::vector<std::pair<std::string, int>> held;
    const char* selected;
  } cases[] = {
      {game::WeaponType::Sword,
       "talent_window_sword.png",
       {{"sword_vitality", 3}, {"sword_whirlwind", 1}, {"sword_whirlwind_fury", 1}, {"sword_shield_bash", 1}},
       "sword_shield_bash_mastery"},
      {game::WeaponType::Bow, "talent_window_bow.png", {{"bow_ricochet", 1}, {"bow_precision", 2}}, "bow_precision"},
      {game::WeaponType::Wand, "talent_window_wand.png", {{"wand_fire_wall", 1}, {"wand_frost_orb", 1}}, "wand_meteor"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Each weapon gets a fresh world and fresh storage, so talents held in one case do not show in
    // the next. The calls stay paired: the framework's first SetUp is closed here, and its last
    // TearDown closes the final SetUp.
    TearDown();
    SetUp();
    BuildHub(c.weapon);
    Hold(c.held);
    game::TalentUIManager* ui = game::TalentWindow::Build(*world);
    // Lets the new window start before it is told to open.
    Step();
    ui->ShowPanel(true);
    Step();
    game::TalentButtonUI* selected = ButtonOf(c.selected);
    ASSERT_NE(selected, nullptr);
    selected->button()->Press();
    Pixels shot = screen->Capture(c.file, 3);
    ASSERT_FALSE(shot.IsBlank());
    EXPECT_TRUE(ui->talentInfoPanel->activeInHierarchy());
    EXPECT_NE(ui->talentInfoDescriptionText->text, "");
    ExpectButtonsInsideAndApart(*ui);
  }
}

TEST_F(TalentWindowScreenshotTest, TalentWindowAllies) {
  BuildHub(game::WeaponType::Sword);
  Hold({{"allies_summon_charges", 1}});
  game::TalentUIManager* ui = game::TalentWindow::Build(*world);
  Step();
  ui->ShowPanel(true);
  ui->alliesCategoryButton->Press();
  // The category press changes which buttons exist, so the allies' buttons are looked for only
  // after a step.
  Step();
  ASSERT_NE(ButtonOf("allies_archer_ranks"), nullptr);
  ButtonOf("allies_archer_ranks")->button()->Press();
  Pixels shot = screen->Capture("talent_window_allies.png", 3);
  ASSERT_FALSE(shot.IsBlank());
  ExpectButtonsInsideAndApart(*ui);

  // Opens the confirmation only. Nothing is reset, and the picture shows the question with its
  // price.
  ui->openResetConfirmationButton->Press();
  screen->Capture("talent_window_reset.png", 2);
  EXPECT_EQ(ui->textCostReset->text, "100");
}

TEST_F(TalentWindowScreenshotTest, SkillsWindowWithFilledDescriptions) {
  BuildHub(game::WeaponType::Sword);
  Hold({{"sword_whirlwind", 1}, {"sword_whirlwind_fury", 2}, {"sword_shield_bash", 1}});
  GameObject* go = world->CreateObject("PlayerSkillsManager");
  auto* skills = go->AddComponent<game::PlayerSkillsManager>();
  // Checked before any step: the definitions must be there as soon as the component has been
  // added.
  ASSERT_FALSE(skills->allAbilityDefinitions.empty()) << "the authored definitions";
  game::PlayerSkillsPanelUI* panel = game::SkillsWindow::Build(*world);
  Step();
  panel->ShowPanel();
  Step();
  // The frame is found by the name it shows, so this also proves that the name was filled in.
  game::AbilityFrameUI* whirl = nullptr;
  for (game::AbilityFrameUI* f : panel->currentAbilityFrames())
    if (f->abilityNameText->text == "Whirlwind") whirl = f;
  ASSERT_NE(whirl, nullptr);
  whirl->selectAbilityButton->Press();
  Pixels shot = screen->Capture("skills_window.png", 3);
  ASSERT_FALSE(shot.IsBlank());
  const std::string& text = panel->selectedAbilityDescriptionText->text;
  // A brace left in the text would mean a placeholder that was not replaced by a number. The
  // percent sign on the next check shows that a value was really written in.
  EXPECT_EQ(text.find('{'), std::string::npos) << text;
  EXPECT_NE(text.find('%'), std::string::npos) << text;

  // The staff tab, with its longest names and descriptions.
  Hold({{"wand_fire_wall", 1}, {"wand_area_roots", 1}, {"wand_roots_mastery", 2}});
  // The talents above were granted while the window was open. The frames are read after this press
  // and a step, when the staff tab has listed its abilities.
  panel->staffSkillsButton->Press();
  Step();
  // Searched by ability id instead of by name. A frame may have no source definition, so that is
  // tested before the id is read.
  game::AbilityFrameUI* roots = nullptr;
  for (game::AbilityFrameUI* f : panel->currentAbilityFrames())
    if (f->data().SourceDefinitionRef && f->data().SourceDefinitionRef->abilityID == "AreaRoots") roots = f;
  ASSERT_NE(roots, nullptr);
  roots->selectAbilityButton->Press();
  screen->Capture("skills_window_staff.png", 3);
  EXPECT_EQ(panel->selectedAbilityDescriptionText->text.find('{'), std::string::npos);
}

// The real hub: the talent shrine's control opens the talent window, the skills button the skills
// window, and a scene load gives a window that still works. Leaves hub_talent_window.png.
class HubTalentWindowTest : public testsupport::ScreenshotTest {
 protected:
  void SetUp() override {
    ScreenshotTest::SetUp();
    dir = testsupport::MakeTempDir("hubtalents");
    UserData::SetFolder(dir);
    PreferencesStore::Open(std::filesystem::path(dir) / "preferences.json");
    game::EncryptionHelper::Configure("0123456789abcdef0123456789ABCDEF", "fedcba9876543210");
    GameServices::SetInstance(std::make_unique<FakeGameServices>());
    // The save has to be on disk before the content is registered and the first scene loads,
    // because the game reads its unlocked features from it.
    StoreReturningPlayersSave();
    game::RegisterContent();
    UiModule::Install(*world);  // the screen comes only for the picture: drawing every frame is slow
  }
  // A player who has come this far: the save on disk holds the shrine and the skills window among
  // the unlocked features, as the game stores them.
  void StoreReturningPlayersSave() {
    game::VoziDAZ::Initialize(false, nullptr);
    game::VoziDAZ::MarkLoadedDataApplied();
    // The outer pair becomes an object with the key items, and the two strings inside it become an
    // array, so the saved text is one object holding a list of two feature ids.
    nlohmann::json features = {{"items",
                                {game::Buildings::FeatureIdFor(game::HubContent::TalentShrineName),
                                 game::PlayerSkillsPanelUI::OpenSkillsPanelFeatureID}}};
    game::VoziDAZ::SetString(game::FeatureUnlockManager::UnlockedFeaturesSaveKey, features.dump());
    ASSERT_TRUE(game::VoziDAZ::Save(true));
    // Drops what is held in memory, so that the unlocked features can reach the game only by way
    // of the file.
    game::VoziDAZ::Reset();  // the game starts afresh and reads it back
    PreferencesStore::Open(std::filesystem::path(dir) / "preferences.json");
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
    std::filesystem::remove_all(dir);
  }
  // Searches inactive buttons too, which the shrine's button needs: it is found first and switched
  // on afterwards.
  Button* Named(const std::string& name) const {
    for (Button* b : world->FindAll<Button>(true))
      if (b->gameObject().name == name) return b;
    return nullptr;
  }
  std::string dir;
};

TEST_F(HubTalentWindowTest, TheShrineAndTheSkillsButtonOpenTheirWindows) {
  ASSERT_TRUE(world->scenes().LoadSceneImmediate(game::kFirstScene));
  StepSeconds(0.6f);  // the stored save is read and applied
  ASSERT_EQ(world->scenes().ActiveSceneName(), "Hub");
  // The same checks run twice, the second time after the hub has been loaded again, to catch a
  // window that still points at objects of the old scene.
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit == 0 ? "first hub" : "hub loaded again");
    // Fetched anew on each visit, because the scene load in between replaces the window.
    game::TalentUIManager* window = game::TalentUIManager::Instance();
    ASSERT_NE(window, nullptr);
    // The panel's own switch is read, so this says that the panel itself is closed, not merely
    // that a parent is hidden.
    EXPECT_FALSE(window->talentPanel->activeSelf());
    Button* shrine = Named("Talent ShrineButton");
    ASSERT_NE(shrine, nullptr);
    shrine->gameObject().SetActive(true);  // the hero stands at the shrine
    shrine->Press();
    Step();
    EXPECT_TRUE(window->talentPanel->activeInHierarchy());
    EXPECT_GT(world->FindAll<game::TalentButtonUI>().size(), 3u);
    if (visit == 0) {
      UseScreen(1280, 720);
      EXPECT_FALSE(screen->Capture("hub_talent_window.png", 2).IsBlank());
    }
    window->buttonClose->Press();
    Step();
    EXPECT_FALSE(window->talentPanel->activeSelf());

    game::PlayerSkillsPanelUI* skills = world->FindFirst<game::PlayerSkillsPanelUI>();
    ASSERT_NE(skills, nullptr);
    ASSERT_TRUE(skills->buttonOpenPanel->IsInteractable()) << "unlocked in the save";
    skills->buttonOpenPanel->Press();
    Step();
    EXPECT_TRUE(skills->visualPanelRoot->activeInHierarchy());
    EXPECT_FALSE(skills->currentAbilityFrames().empty());
    // Closed before the scene changes, so the second visit starts with no window open.
    skills->HidePanel();

    if (visit == 0) {
      game::GameManager* gm = game::GameManager::instance();
      gm->LoadHubScene();
      // Steps until the transition has finished, but for at most 600 frames, so a transition that
      // never ends cannot hang the test.
      for (int i = 0; i < 600 && gm->isPerformingSceneTransition; ++i) Step();
      ASSERT_EQ(world->scenes().ActiveSceneName(), "Hub");
    }
  }
}

}  // namespace
