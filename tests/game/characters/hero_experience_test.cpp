// Experience, levels, the threshold curve and the saved level record.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/core/Templates.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/ExperienceCurve.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/characters/UI/HudLayout.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "tests/game/characters/HeroFixture.hpp"

namespace herotest {
namespace {

using game::CharacterControls;

// Checks how experience turns into levels: gains enter through AddExperience, each level-up takes
// the old threshold off the total, and the outcome is read back from the hero, the HUD and the
// VoziDAZ store. The level is a static of CharacterControls, while current experience and
// threshold belong to one hero, so a new hero needs LoadLevelData, called by the test or reached
// through the loader, to get them back. StartLocal comes first wherever stored values matter, and
// the HUD is built before the hero that writes to it.
class Quests : public game::QuestManager {
 public:
  std::vector<std::string> calls;
  // Takes the shared instance_ slot and skips the base class start-up, so progress reports land in
  // this recorder.
  void Awake() override { instance_ = this; }
  // Stores one entry per call as type number, id and amount, which lets a test compare how often
  // and in what order calls came, not just their sum.
  void UpdateObjectiveProgress(game::ObjectiveType type, const std::string& id, int amount) override {
    calls.push_back(std::to_string(static_cast<int>(type)) + " " + id + " " + std::to_string(amount));
  }
};

class HeroExperienceTest : public HeroTest {
 protected:
  game::CanvasScript* UseHud() { return game::HudLayout::Build(*world); }
  // Null and destroyed entries are skipped, so the count covers only effects that still exist.
  int LevelUpEffects() const {
    int n = 0;
    for (const auto& o : world->Objects())
      if (o && !o->IsDestroyed() && o->name == "LevelUpEffect") ++n;
    return n;
  }
};

TEST_F(HeroExperienceTest, TheCurveGrowsByATenthRoundedToEven) {
  // Each threshold is the previous rounded one times 1.1, rounded again: 150, 165, then 181.5 to
  // 182. Level 20 pins the tie rule, since level 19 needs 835 and 835 x 1.1 = 918.5 goes to the
  // even 918, where rounding half up would give 919.
  const std::pair<int, float> table[] = {{1, 150},  {2, 165},  {3, 182},  {4, 200},   {5, 220},
                                         {6, 242},  {7, 266},  {8, 293},  {9, 322},   {10, 354},
                                         {15, 570}, {20, 918}, {25, 1478}, {30, 2382}};
  for (auto [level, threshold] : table) EXPECT_FLOAT_EQ(game::ExperienceCurve::ForLevel(level), threshold) << level;
}

TEST_F(HeroExperienceTest, ALargeGainGivesSeveralLevels) {
  StartLocal();
  auto* quests = world->CreateObject("Quests")->AddComponent<Quests>();
  game::CanvasScript* hud = UseHud();
  MakeHero();
  // 400 - 150 leaves 250 at level 2, and 250 - 165 leaves 85 at level 3, which is below 182, so
  // the levelling stops there.
  hero->AddExperience(400);
  EXPECT_EQ(CharacterControls::currentLevel, 3);
  EXPECT_FLOAT_EQ(hero->currentExperience, 85);
  EXPECT_FLOAT_EQ(hero->experienceToNextLevel, 182);
  EXPECT_EQ(game::Vault::GetTalentPoints(), 2);
  // Two levels must give two separate reports of 1, not one report of 2.
  EXPECT_EQ(quests->calls, (std::vector<std::string>{"14 daily_lvlup_quest 1", "14 daily_lvlup_quest 1"}));
  EXPECT_EQ(LevelUpEffects(), 2);
  EXPECT_EQ(hud->levelText->text, "3");
  EXPECT_EQ(hud->experienceText->text, "85/182");
  EXPECT_NEAR(hud->experienceBar->fillAmount, 85.0f / 182, 1e-5f);
  EXPECT_TRUE(hud->levelUpPanel->activeSelf());
  // The record was saved, forced, at the level-ups.
  EXPECT_EQ(game::VoziDAZ::GetInt("PlayerLevel", 0), 3);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("PlayerXPToNextLevel", 0), 182);
  EXPECT_FLOAT_EQ(game::VoziDAZ::GetFloat("PlayerCurrentXP", 0), 85);
}

TEST_F(HeroExperienceTest, NothingOrLessChangesNothing) {
  StartLocal();
  game::CanvasScript* hud = UseHud();
  MakeHero();
  // A marker the HUD would overwrite on a refresh, so it shows that zero and negative gains stop
  // before the display is touched.
  hud->levelText->text = "untouched";
  hero->AddExperience(0);
  hero->AddExperience(-20);
  EXPECT_FLOAT_EQ(hero->currentExperience, 0);
  EXPECT_EQ(hud->levelText->text, "untouched");
  // The default of -1 comes back only if the key was never written, which tells "not saved" apart
  // from a saved 0.
  EXPECT_EQ(game::VoziDAZ::GetFloat("PlayerCurrentXP", -1), -1);
  hero->AddExperience(20);
  EXPECT_EQ(game::VoziDAZ::GetFloat("PlayerCurrentXP", -1), 20);
  EXPECT_EQ(hud->experienceText->text, "20/150");
}

TEST_F(HeroExperienceTest, LoadingRepairsTheOldDefaultThreshold) {
  StartLocal();
  MakeHero();
  struct Case {
    int level;
    float stored, expected;
  };
  // 150 is right only at level 1, so at a higher level it is replaced. Level 8 expects 292, not
  // the curve's 293: 150 x 1.1^7 = 292.3 rounded once differs from rounding at every level. A
  // stored 200 is not the old default and stays as it is.
  for (const Case& c : {Case{5, 150, 220}, Case{8, 150, 292}, Case{1, 150, 150}, Case{4, 200, 200}}) {
    game::VoziDAZ::SetInt("PlayerLevel", c.level);
    game::VoziDAZ::SetFloat("PlayerXPToNextLevel", c.stored);
    // 10 lies below every threshold used here, so no level-up during the load can disturb the
    // level being checked.
    game::VoziDAZ::SetFloat("PlayerCurrentXP", 10);
    hero->LoadLevelData();
    EXPECT_EQ(CharacterControls::currentLevel, c.level);
    EXPECT_FLOAT_EQ(hero->experienceToNextLevel, c.expected) << "level " << c.level;
  }
}

TEST_F(HeroExperienceTest, LoadingLevelsUpOnlyOnce) {
  StartLocal();
  MakeHero();
  game::VoziDAZ::SetInt("PlayerLevel", 2);
  game::VoziDAZ::SetFloat("PlayerXPToNextLevel", 165);
  game::VoziDAZ::SetFloat("PlayerCurrentXP", 500);
  // One level is paid for on load, 500 - 165 = 335, and the rest is kept although it already
  // exceeds the new threshold of 182.
  hero->LoadLevelData();
  EXPECT_EQ(CharacterControls::currentLevel, 3);
  EXPECT_FLOAT_EQ(hero->currentExperience, 335);
  EXPECT_FLOAT_EQ(hero->experienceToNextLevel, 182);
  hero->AddExperience(1);  // the rest follows at the next gain
  EXPECT_EQ(CharacterControls::currentLevel, 4);
  // 335 + 1 - 182 = 154, which is below the 200 that level 4 needs, so this gain brings one level
  // only.
  EXPECT_FLOAT_EQ(hero->currentExperience, 154);
}

TEST_F(HeroExperienceTest, ADamagedThresholdNeverLevelsUp) {
  StartLocal();
  MakeHero();
  game::VoziDAZ::SetInt("PlayerLevel", 4);
  // With a threshold of 0, taking it off would never lower the total, so levelling must be refused
  // or it would not end. The zero is not repaired on load either: the final 1010 would otherwise
  // pass level 4's usual 200.
  game::VoziDAZ::SetFloat("PlayerXPToNextLevel", 0);
  game::VoziDAZ::SetFloat("PlayerCurrentXP", 10);
  hero->LoadLevelData();
  hero->AddExperience(1000);
  EXPECT_EQ(CharacterControls::currentLevel, 4);
  EXPECT_FLOAT_EQ(hero->currentExperience, 1010);
}

TEST_F(HeroExperienceTest, WithoutASaveStoreNothingIsStoredOrRead) {
  MakeHero();
  hero->AddExperience(160);
  EXPECT_EQ(CharacterControls::currentLevel, 2);
  // StartLocal was not called, so this load must leave the level 2 and the 10 left from 160 - 150
  // alone instead of resetting them to defaults.
  hero->LoadLevelData();
  EXPECT_EQ(CharacterControls::currentLevel, 2);
  EXPECT_FLOAT_EQ(hero->currentExperience, 10);
}

TEST_F(HeroExperienceTest, KillsAndQuestRewardsPayThroughTheGameManager) {
  StartLocal();
  GameObject* go = world->CreateObject("GameManager");
  go->SetActive(false);
  auto* gm = go->AddComponent<game::GameManager>();
  go->SetActive(true);
  MakeHero();
  game::TrainingDummy* dummy = MakeDummy({3, 0}, 10);
  dummy->TakeDamage(20, &hero->gameObject(), false);  // falls; its death pays
  // The reward comes with the dummy's death, not with the blow, so time has to pass before the 10
  // arrives.
  StepSeconds(1.5f);
  EXPECT_FLOAT_EQ(hero->currentExperience, 10);
  gm->AddExperienceToPlayer(145.5f);
  EXPECT_EQ(CharacterControls::currentLevel, 2);
  // 10 + 145.5 - 150 = 5.5: fractions of experience are carried over, not rounded.
  EXPECT_FLOAT_EQ(hero->currentExperience, 5.5f);
}

// Each scene has its own hero; the level record comes back after every load, and from the saved
// file after a restart.
TEST_F(HeroExperienceTest, TheLevelRecordSurvivesASceneReloadAndARestart) {
  StartLocal();
  // Every load of the scene runs this again and makes a new hero, so pointers to the previous one
  // must not be kept across a load.
  engine::SceneManager::Register("Battle", [this](engine::World&) { MakeHero(); });
  world->scenes().LoadSceneImmediate("Battle");
  hero->AddExperience(200);  // level 2 with 35 over
  hero->AddExperience(5);    // unforced: reaches storage with the next save
  game::VoziDAZ::Save(false);
  ASSERT_EQ(CharacterControls::currentLevel, 2);

  world->scenes().LoadSceneImmediate("Battle");
  // The new hero starts empty even though the level survives in the static; LoadLevelData fills in
  // the rest.
  EXPECT_FLOAT_EQ(hero->currentExperience, 0);
  hero->LoadLevelData();
  EXPECT_EQ(CharacterControls::currentLevel, 2);
  // 200 - 150 leaves 50 at level 2, and the later gain of 5 makes 55.
  EXPECT_FLOAT_EQ(hero->currentExperience, 55);
  EXPECT_FLOAT_EQ(hero->experienceToNextLevel, 165);

  // The static level is back at 1 after this, so the values checked below can come only from the
  // saved file.
  Relaunch();
  EXPECT_EQ(CharacterControls::currentLevel, 1);
  StartLocal();
  MakeHero();
  hero->LoadLevelData();
  EXPECT_EQ(CharacterControls::currentLevel, 2);
  EXPECT_FLOAT_EQ(hero->currentExperience, 55);
  EXPECT_FLOAT_EQ(hero->experienceToNextLevel, 165);
}

// The first scene's hero is already there when the start-up loader applies the save: it takes
// its level from the loader, and the HUD shows it without waiting for a scene load.
TEST_F(HeroExperienceTest, TheStartUpLoaderHandsTheSavedLevelToTheFirstScenesHero) {
  StartLocal();
  MakeHero();
  hero->AddExperience(205);  // level 2 with 55 over
  game::VoziDAZ::Save(false);

  Relaunch();
  game::CanvasScript* hud = UseHud();
  // The hero must exist before the loader runs, and this test never calls LoadLevelData itself, so
  // the level can reach the hero only through the loader.
  MakeHero();
  MakeInventory();
  engine::GameObject* loader = world->CreateObject("Loader");
  loader->AddComponent<game::Vault>();
  // Cloud saving is switched off before the first step, so the loader works from the local save
  // alone.
  loader->AddComponent<game::VoziDAZLoader>()->enableCloudSave = false;
  Step(3);
  ASSERT_TRUE(game::VoziDAZLoader::isVoziDAZInitialized);
  EXPECT_EQ(CharacterControls::currentLevel, 2);
  EXPECT_FLOAT_EQ(hero->currentExperience, 55);
  ASSERT_NE(hud->experienceText, nullptr);
  EXPECT_EQ(hud->experienceText->text, "55/165");
  EXPECT_EQ(hud->levelText->text, "2");
}

}  // namespace
}  // namespace herotest
