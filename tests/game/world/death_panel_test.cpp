// The death and result panel: texts by mode, its controls, the fades and the way back.
#include <gtest/gtest.h>

#include "engine/ui/CanvasGroup.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/UI/DeathScreenUI.hpp"
#include "tests/game/core/GameManagerFixture.hpp"
#include "tests/game/world/LoopUi.hpp"

namespace {

using game::DeathScreenUI;

// Shows the death panel in its expedition and arena forms and steps time through the fades,
// checking the texts, the visible button, the alpha and the scene that follows. The fixture
// connects the widgets under an inactive root and then activates it, so the screen starts with its
// fields set. The screen outlives scene loads and exists once, so tests that load a scene or build
// a second copy check which instance remains. Tests that go back to the hub also need the game
// manager, which performs the transition.
class DeathPanelTest : public GameManagerFixture {
 protected:
  DeathScreenUI* screen = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Text* text = nullptr;
  engine::Button* back = nullptr;
  engine::Button* close = nullptr;

  // Points the fixture's fields at the newest screen. With step false the caller can take a Ref to
  // the copy before a frame removes it.
  DeathScreenUI* MakeScreen(const std::string& name = "DeathScreen", bool step = true) {
    engine::GameObject* root = loopui::Panel(*world, name);
    root->SetActive(false);
    auto* s = root->AddComponent<DeathScreenUI>();
    panel = loopui::Panel(*world, "Panel", &root->transform());
    text = loopui::Label(*world, "Text", &panel->transform());
    back = loopui::Press(*world, "ReturnToHub", &panel->transform());
    close = loopui::Press(*world, "Close", &panel->transform());
    s->deathPanel = panel;
    s->deathText = text;
    s->returnToHubButton = back;
    s->buttonClosePanel = close;
    root->SetActive(true);
    screen = s;
    if (step) Step();
    return s;
  }
  float Alpha() const { return screen->canvasGroup->alpha; }
};

TEST_F(DeathPanelTest, IsHiddenAtFirstKeptAcrossLoadsAndASecondCopyGoes) {
  MakeScreen();
  EXPECT_EQ(DeathScreenUI::Instance(), screen);
  EXPECT_FALSE(panel->activeSelf());
  ASSERT_TRUE(screen->canvasGroup);
  EXPECT_FLOAT_EQ(Alpha(), 0);

  world->scenes().LoadSceneImmediate("Battle");
  Step();
  EXPECT_EQ(DeathScreenUI::Instance(), screen);
  engine::Ref<engine::GameObject> kept = &screen->gameObject();
  // Saved because the next MakeScreen call changes the screen field.
  DeathScreenUI* first = screen;
  engine::Ref<DeathScreenUI> second = MakeScreen("AnotherDeathScreen", false);
  Step();
  EXPECT_EQ(DeathScreenUI::Instance(), first);
  EXPECT_TRUE(kept);
  EXPECT_FALSE(second);
}

TEST_F(DeathPanelTest, AnExpeditionDeathOffersTheHubAndFadesIn) {
  MakeScreen();
  screen->ShowDeathScreen(false);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_TRUE(back->gameObject().activeSelf());
  EXPECT_FALSE(close->gameObject().activeSelf());
  EXPECT_EQ(text->text,
            "<color=#FF2A00>You Died!</color> \n<color=#FFE08C>You will lose half of the gold you earned on this "
            "expedition.</color> \nReturn to the Hub?");
  // The fade in lasts one second, so half of it gives an alpha near 0.5; 0.6 s more passes the
  // end, and alpha stops at 1.
  StepSeconds(0.5f);
  EXPECT_NEAR(Alpha(), 0.5f, 0.05f);
  StepSeconds(0.6f);
  EXPECT_FLOAT_EQ(Alpha(), 1);
}

// The result is the current wave minus 1 and does not go below 0: 12 gives 11, while 1 and 0 both
// give 0. The record is shown as stored, even when it is higher than the result.
TEST_F(DeathPanelTest, AnArenaDeathShowsTheResultAndTheRecord) {
  struct Case {
    int currentWave;
    int record;
    const char* text;
  } cases[] = {
      {1, 0, "Arena finished! \nYour result: 0 waves \nRecord: 0 waves"},    // first break of a run from wave 1
      {12, 14, "Arena finished! \nYour result: 11 waves \nRecord: 14 waves"},  // during wave 12 of a run from 11
      {0, 3, "Arena finished! \nYour result: 0 waves \nRecord: 3 waves"},
  };
  MakeScreen();
  auto* arena = world->CreateObject("Arena")->AddComponent<game::ArenaManager>();
  for (const Case& c : cases) {
    arena->currentWave = c.currentWave;
    game::ArenaManager::highestWaveRecord = c.record;
    screen->ShowDeathScreen(true);
    EXPECT_EQ(text->text, c.text);
    EXPECT_TRUE(close->gameObject().activeSelf());
    EXPECT_FALSE(back->gameObject().activeSelf());
  }
  // The test connects the close button to hiding the panel itself.
  close->onClick.AddListener([this] { screen->HideDeathScreen(); });
  StepSeconds(1.1f);
  close->Press();
  // The fade out takes half a second, half as long as the fade in.
  StepSeconds(0.6f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_EQ(world->scenes().ActiveSceneName(), "") << "closing loads nothing";
}

TEST_F(DeathPanelTest, TheHubControlDuringTheFadeInFadesOutFromFullAndLoadsTheHubHalfASecondLater) {
  LoaderFinished();
  MakeGameManager();
  world->scenes().LoadSceneImmediate("Battle");
  MakeScreen();
  screen->ShowDeathScreen(false);
  // The fade in is about a third done when the button is pressed.
  StepSeconds(0.3f);
  ASSERT_LT(Alpha(), 0.5f);
  back->Press();
  Step();
  // The fade out starts from full alpha and not from the 0.3 reached so far, so one frame later it
  // is still above 0.9.
  EXPECT_GT(Alpha(), 0.9f);
  // Still inside the half-second fade: the panel is visible and the transition must not have
  // begun.
  StepSeconds(0.4f);
  EXPECT_TRUE(panel->activeSelf());
  EXPECT_FALSE(game::GameManager::instance()->isPerformingSceneTransition);
  StepSeconds(0.15f);
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(game::GameManager::instance()->isPerformingSceneTransition);
  // The transition needs several frames; the limit of 120 makes a stuck one fail at the next
  // check.
  for (int i = 0; i < 120 && world->scenes().ActiveSceneName() != "Hub"; ++i) Step();
  EXPECT_EQ(world->scenes().ActiveSceneName(), "Hub");
  EXPECT_EQ(DeathScreenUI::Instance(), screen);
}

// With no panel there is nothing to fade, so no routine starts, but arena mode still hides the hub
// button.
TEST_F(DeathPanelTest, WithoutAPanelOnlyTheControlsChange) {
  engine::GameObject* root = world->CreateObject("Bare");
  root->SetActive(false);
  auto* bare = root->AddComponent<DeathScreenUI>();
  engine::Button* hub = loopui::Press(*world, "Hub", &root->transform());
  bare->returnToHubButton = hub;
  root->SetActive(true);
  Step();
  bare->ShowDeathScreen(true);
  EXPECT_FALSE(hub->gameObject().activeSelf());
  EXPECT_FALSE(bare->fadeRoutine.IsRunning());
}

}  // namespace
