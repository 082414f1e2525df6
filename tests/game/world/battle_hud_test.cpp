// The battle status line, the exit control and its pulse, the arena endings and the way back.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/UI/ArenaUIManager.hpp"
#include "tests/game/core/GameManagerFixture.hpp"
#include "tests/game/world/LoopFakes.hpp"
#include "tests/game/world/LoopUi.hpp"

namespace {

using game::ArenaUIManager;

// Shows messages and buttons on the battle HUD, moves simulated time forward and reads the
// widgets' text, alpha, scale and visibility at chosen moments. The fixture builds the HUD under
// an inactive root, connects the widgets, then activates it and steps once, so the HUD starts with
// its fields filled. Tests of the endings also create an arena, because its current wave decides
// the wording and how soon the exit appears. The last test loads scenes to follow the exit back to
// the hub.
class BattleHudTest : public GameManagerFixture {
 protected:
  ArenaUIManager* hud = nullptr;
  engine::Text* status = nullptr;
  engine::GameObject* exit = nullptr;
  engine::GameObject* retreat = nullptr;
  engine::GameObject* panel = nullptr;

  ArenaUIManager* MakeHud() {
    engine::GameObject* root = loopui::Panel(*world, "BattleHud");
    root->SetActive(false);
    hud = root->AddComponent<ArenaUIManager>();
    status = loopui::Label(*world, "Status", &root->transform());
    // Green at 0.9 and not 1, so a test can tell whether a message overwrites the text's own
    // colour.
    status->color = engine::Color{1, 0.9f, 0.5f, 1};
    panel = loopui::Panel(*world, "ArenaPanel", &root->transform());
    exit = &loopui::Press(*world, "Exit", &root->transform())->gameObject();
    retreat = &loopui::Press(*world, "Retreat", &root->transform())->gameObject();
    hud->statusText = status;
    hud->exitButton = exit;
    hud->retreatButton = retreat;
    hud->arenaUIPanel = panel;
    hud->waveText = loopui::Label(*world, "Wave", &panel->transform());
    hud->enemiesText = loopui::Label(*world, "Enemies", &panel->transform());
    root->SetActive(true);
    Step();
    return hud;
  }
  bool StatusShown() const { return status->gameObject().activeSelf(); }
};

TEST_F(BattleHudTest, StartsWithOnlyTheRetreatControlAndASecondHudRemovesItself) {
  MakeHud();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_FALSE(StatusShown());
  EXPECT_FALSE(exit->activeSelf());
  EXPECT_TRUE(retreat->activeSelf());
  EXPECT_EQ(ArenaUIManager::Instance(), hud);

  // The Ref turns false once its object is destroyed, which is how the removal is seen below.
  engine::Ref<engine::GameObject> other = world->CreateObject("SecondHud");
  other->AddComponent<ArenaUIManager>();
  Step();
  EXPECT_FALSE(other);
  EXPECT_EQ(ArenaUIManager::Instance(), hud);
}

TEST_F(BattleHudTest, AMessageStaysReadableForItsDurationLessTheFadeAndIsGoneAfterIt) {
  MakeHud();
  hud->ShowStatusMessage("BOSS APPEARS!", 2);
  Step();
  EXPECT_TRUE(StatusShown());
  EXPECT_EQ(status->text, "BOSS APPEARS!");
  EXPECT_FLOAT_EQ(status->color.a, 1);
  EXPECT_FLOAT_EQ(status->color.r, 1);
  EXPECT_FLOAT_EQ(status->color.g, 0.9f) << "the text's own colour is kept";
  // The fade takes the last half second, so a 2 s message starts to fade at 1.5 s. This stops just
  // before that.
  StepSeconds(1.45f);
  EXPECT_FLOAT_EQ(status->color.a, 1);
  // About 1.75 s in, halfway through the fade.
  StepSeconds(0.3f);
  EXPECT_GT(status->color.a, 0);
  EXPECT_LT(status->color.a, 1);
  StepSeconds(0.3f);
  EXPECT_FALSE(StatusShown());
  EXPECT_FLOAT_EQ(status->color.a, 0);
  EXPECT_FALSE(hud->statusRoutine.IsRunning());
}

TEST_F(BattleHudTest, ASecondMessageReplacesTheFirstAtOnceAtFullAlpha) {
  MakeHud();
  hud->ShowStatusMessage("Wave cleared!", 1);
  // A 1 s message fades from 0.5 s, so at 0.8 s its alpha is already below 1.
  StepSeconds(0.8f);
  ASSERT_LT(status->color.a, 1);
  hud->ShowStatusMessage("<color=#B4FF00>Level cleared!</color>", 2);
  Step();
  EXPECT_EQ(status->text, "<color=#B4FF00>Level cleared!</color>");
  EXPECT_FLOAT_EQ(status->color.a, 1);
  // The first message would have ended 0.2 s after it was replaced. Had its fade kept running, the
  // text would be hidden by now.
  StepSeconds(1.4f);
  EXPECT_TRUE(StatusShown()) << "the old fade no longer runs";
  EXPECT_FLOAT_EQ(status->color.a, 1);
}

TEST_F(BattleHudTest, ShortAndMissingDurations) {
  MakeHud();
  hud->ShowStatusMessage("Wave 3 begins!", 0.3f);
  Step();
  EXPECT_LT(status->color.a, 1) << "shorter than the fade: it fades at once";
  // Together with the frame before, this is longer than a full half-second fade.
  StepSeconds(0.52f);
  EXPECT_FALSE(StatusShown());

  hud->ShowStatusMessage("Wave cleared!", 0);
  // The default 2 s hold full alpha until 1.5 s; the next 0.7 s pass the end.
  StepSeconds(1.4f);
  EXPECT_FLOAT_EQ(status->color.a, 1) << "0 means the default 2 s";
  StepSeconds(0.7f);
  EXPECT_FALSE(StatusShown());
}

TEST_F(BattleHudTest, TheExitPulseRestartsFromRestAndHidingRestoresTheScale) {
  MakeHud();
  exit->transform().SetLocalScale({2, 2, 1});
  // The HUD has already started, so the rest scale is set by hand to match the button's new scale.
  // Using 2 shows that the pulse multiplies the rest scale and does not assume 1.
  hud->exitButtonInitialScale = {2, 2, 1};
  hud->ShowExitButton();
  EXPECT_TRUE(exit->activeSelf());
  // The pulse rises for about 0.7 s to 1.1 times the rest scale, here 2.2, and takes as long to
  // return. This samples it halfway up.
  StepSeconds(0.35f);
  float mid = exit->transform().localScale().x;
  EXPECT_GT(mid, 2.05f);
  EXPECT_LT(mid, 2.2f);
  StepSeconds(0.37f);
  EXPECT_NEAR(exit->transform().localScale().x, 2.2f, 0.02f);
  StepSeconds(0.7f);
  EXPECT_NEAR(exit->transform().localScale().x, 2.0f, 0.02f);

  // Moves into the next rise, so the second show has a changed scale to reset.
  StepSeconds(0.3f);
  hud->ShowExitButton();
  EXPECT_FLOAT_EQ(exit->transform().localScale().x, 2.0f) << "a second show starts from the rest scale";
  StepSeconds(0.3f);
  // Makes sure the button is enlarged, or the check after hiding would prove nothing.
  ASSERT_GT(exit->transform().localScale().x, 2.0f);
  hud->DeactivateExitButton();
  EXPECT_FALSE(exit->activeSelf());
  EXPECT_FLOAT_EQ(exit->transform().localScale().x, 2.0f);
}

TEST_F(BattleHudTest, ArenaEndingsShowTheExitAtOnceBeforeAnyWaveElseLater) {
  struct Case {
    const char* name;
    void (*ending)(ArenaUIManager&);
    int wave;
    const char* text;
    float exitAfter;
  } cases[] = {
      {"defeat before a wave", [](ArenaUIManager& h) { h.ShowGameOver(); }, 0, "Defeat!", 0},
      {"defeat", [](ArenaUIManager& h) { h.ShowGameOver(); }, 4, "Defeat!", 5.5f},
      {"complete", [](ArenaUIManager& h) { h.ShowArenaComplete(); }, 1000, "Arena finished!", 5.5f},
      {"retreat before a wave", [](ArenaUIManager& h) { h.HandleRetreatUI(); }, 0, "Battle ended.", 0},
      {"retreat", [](ArenaUIManager& h) { h.HandleRetreatUI(); }, 6,
       "<color=#B4FF00>Battle ended. Collect your rewards!</color>", 4.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new world, so no arena, HUD or pending exit is left from the one before.
    TearDown();
    SetUp();
    MakeHud();
    auto* arena = world->CreateObject("Arena")->AddComponent<game::ArenaManager>();
    // This number alone separates the paired cases: at 0 the exit shows at once, at 4, 6 or 1000
    // it waits.
    arena->currentWave = c.wave;
    hud->ShowUI();
    EXPECT_TRUE(panel->activeSelf());
    c.ending(*hud);
    Step();
    EXPECT_EQ(status->text, c.text);
    EXPECT_FALSE(retreat->activeSelf());
    if (c.exitAfter == 0) {
      EXPECT_TRUE(exit->activeSelf());
      continue;
    }
    // Checks both sides of the delay: for 5.5 s the exit is still hidden at about 5.4 s and shown
    // at about 5.6 s.
    StepSeconds(c.exitAfter - 0.1f);
    EXPECT_FALSE(exit->activeSelf());
    StepSeconds(0.2f);
    EXPECT_TRUE(exit->activeSelf());
  }
}

TEST_F(BattleHudTest, WaveAndEnemyLines) {
  MakeHud();
  // A total of 0 means no known last wave, so the line leaves out the slash and the total.
  hud->UpdateWaveDisplay(7, 0);
  EXPECT_EQ(hud->waveText->text, "Wave: 7");
  hud->UpdateWaveDisplay(7, 10);
  EXPECT_EQ(hud->waveText->text, "Wave: 7 / 10");
  hud->UpdateEnemiesRemaining(4);
  EXPECT_EQ(hud->enemiesText->text, "Enemies \nremaining: 4");
}

// Counts retreat requests in place of carrying them out, so the test sees that the button reached
// the arena.
class RecordingArena : public game::ArenaManager {
 public:
  int retreats = 0;
  void InitiateRetreat() override { ++retreats; }
};

TEST_F(BattleHudTest, AHudWithoutWidgetsSkipsThemQuietlyAndStillRetreats) {
  auto* bare = world->CreateObject("BareHud")->AddComponent<ArenaUIManager>();
  auto* arena = world->CreateObject("Arena")->AddComponent<RecordingArena>();
  Step();
  // Capturing begins after the first step, so messages from start-up are not judged.
  engine::LogCapture logs;
  bare->ShowStatusMessage("BOSS APPEARS!", 2);
  bare->ShowExitButton();
  bare->ShowGameOver();
  bare->HandleRetreatUI();
  bare->UpdateWaveDisplay(1, 0);
  bare->RetreatButtonPressed();
  // Longer than the longest exit delay of 5.5 s, so the delayed steps also run into the missing
  // widgets.
  StepSeconds(6);
  EXPECT_EQ(arena->retreats, 1);
  for (const engine::LogEntry& e : logs.Entries()) EXPECT_EQ(e.level, engine::LogLevel::Info) << e.message;
  EXPECT_EQ(ArenaUIManager::Instance(), bare);
}

TEST_F(BattleHudTest, TheExitReportsTheQuestAndReturnsToTheHub) {
  LoaderFinished();
  MakeGameManager();
  auto* quests = world->CreateObject("Quests")->AddComponent<loopfakes::Quests>();
  // The battle scene is loaded next, and the quest recorder has to survive that load and the later
  // one to the hub.
  world->DontDestroyOnLoad(&quests->gameObject());
  world->scenes().LoadSceneImmediate("Battle");
  // Built after the load, which would otherwise remove it.
  MakeHud();
  hud->ShowExitButton();
  hud->ExitArena();
  for (int i = 0; i < 120 && world->scenes().ActiveSceneName() != "Hub"; ++i) Step();
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Hub");
  ASSERT_EQ(quests->progress.size(), 1u);
  // The recorder joins type, id and amount: objective type 3, the id button_return, and 1.
  EXPECT_EQ(quests->progress[0], "3 button_return 1");
}

}  // namespace
