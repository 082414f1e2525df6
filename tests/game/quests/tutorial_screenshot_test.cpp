// The tutorial as a player sees it, drawn by the real renderer over the real hub and battle: the
// message window while it types, a bubble and the pointer on the portal control, the battle's
// spotlight on the stick and the attack button, and the fireflies with the indicator.
#include <gtest/gtest.h>

#include "engine/core/SceneManager.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/content/HubContent.hpp"
#include "game/content/TutorialContent.hpp"
#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/GameManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialFireflyGuide.hpp"
#include "game/world/PortalModeSelect.hpp"
#include "tests/support/GameScreenshot.hpp"

namespace {

using game::TutorialAction;
using game::TutorialActionType;

// Drives the tutorial inside a running game world and judges it by captured screen pixels as well
// as by the tutorial manager's own state. SetUp builds the tutorial into the world the base
// fixture provides. Each test then brings the game to one moment, steps frames so the screen can
// settle, captures an image and measures brightness or colour in chosen regions. The first test
// waits for the tutorial to start by itself, while the others call the manager directly to show a
// pointer, a bubble or a given step.
class TutorialScreenshotTest : public testsupport::GameScreenshotTest {
 protected:
  TutorialScreenshotTest() : GameScreenshotTest("tutorial_screens") {}
  void SetUp() override {
    GameScreenshotTest::SetUp();
    tutorial = game::TutorialContent::Build(*world);
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests can use tutorial
    // without checking it again.
    ASSERT_NE(tutorial, nullptr);
  }
  // A hero with a rigid body is moved through that body, any other through its transform. The
  // assertion leaves only this helper, so the calling test carries on after a failure here.
  void Teleport(engine::Vector2 to) {
    engine::GameObject* hero = world->FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    if (auto* body = hero->GetComponent<engine::Rigidbody2D>())
      body->SetPosition(to);
    else
      hero->transform().SetPosition({to.x, to.y, 0});
  }
  // The mean brightness of an element's rectangle on screen.
  float Brightness(const testsupport::Pixels& p, engine::GameObject& go) {
    // The rectangle is read at the moment of the call, so an element that moved after the capture
    // would be measured in the wrong place.
    engine::Rect r = engine::RectTransform::Of(go).ScreenRect();
    return p.MeanBrightness(static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.width),
                            static_cast<int>(r.height));
  }
  game::TutorialManager* tutorial = nullptr;
};

TEST_F(TutorialScreenshotTest, TheMessageWindowWhileItTypes) {
  // A new game starts the tutorial by itself: the welcome's window opens and begins to type.
  for (int frame = 0; frame < 60 * 10 && !(tutorial->IsMessageWindowShown() && !tutorial->tutorialMessageText->text.empty());
       ++frame)
    Step();
  // The wait above also ends after 600 frames, ten seconds at 60 frames a second, so this tells a
  // shown window from a timeout.
  ASSERT_TRUE(tutorial->IsMessageWindowShown());
  EXPECT_EQ(tutorial->GetCurrentStepID(), game::TutorialManager::WelcomeStepID);
  // Long enough to have some text in the picture, but it must stay shorter than the typing of the
  // whole first message or the size check below fails.
  StepSeconds(0.5f);
  const std::string typed = tutorial->tutorialMessageText->text;
  EXPECT_FALSE(typed.empty());
  EXPECT_LT(typed.size(), tutorial->currentMessages[0].size()) << "still typing";
  testsupport::Pixels shot = screen->Capture("tutorial_message_typing.png");
  EXPECT_GT(Brightness(shot, *tutorial->tutorialMessagePanel), 120) << "the parchment window is drawn";
  // The window leaves the movement stick free.
  game::TutorialTargetableElement* stick = tutorial->FindTargetableElement("Joystick");
  ASSERT_NE(stick, nullptr);
  engine::Rect window = engine::RectTransform::Of(*tutorial->tutorialMessagePanel).ScreenRect();
  engine::Rect pad = engine::RectTransform::Of(stick->gameObject()).ScreenRect();
  // Two rectangles are apart when one lies wholly to one side of the other on either axis.
  // Touching edges pass: a pad from 0 to 100 beside a window starting at 100 gives 100 <= 100.
  EXPECT_TRUE(pad.x + pad.width <= window.x || window.x + window.width <= pad.x || pad.y + pad.height <= window.y ||
              window.y + window.height <= pad.y)
      << "stick " << pad.x << "," << pad.y << " " << pad.width << "x" << pad.height << " window " << window.x << ","
      << window.y << " " << window.width << "x" << window.height;
}

TEST_F(TutorialScreenshotTest, ThePointerAndABubbleOnThePortalControl) {
  // The control is expected to be active only after its feature is unlocked and the hero stands at
  // the portal, so both come before the check.
  game::FeatureUnlockManager::Instance()->UnlockFeature(game::PortalModeSelect::PortalEnterFeatureID);
  Teleport({game::HubContent::PortalX, game::HubContent::PortalY - 0.3f});
  StepSeconds(0.3f);
  engine::GameObject* control = game::PortalModeSelect::instance()->buttonPortal.Get();
  ASSERT_TRUE(control->activeSelf());
  TutorialAction pointer;
  pointer.actionType = TutorialActionType::ShowTutorialPointer;
  pointer.targetElementID = "PortalButton";
  pointer.useCustomPointerOffset = true;
  pointer.customPointerOffset = {170, -82};
  tutorial->ShowPointerOnElement(pointer);
  Step(2);
  ASSERT_TRUE(tutorial->PointerObject()->activeSelf());
  testsupport::Pixels withPointer = screen->Capture("tutorial_pointer_portal.png");
  engine::Rect hand = engine::RectTransform::Of(*tutorial->PointerObject()).ScreenRect();
  // One pixel within the tolerance of 30 inside the hand's rectangle is enough, so the check does
  // not depend on the hand's exact outline.
  EXPECT_TRUE(withPointer.AnyNear(static_cast<int>(hand.x), static_cast<int>(hand.y), static_cast<int>(hand.width),
                                  static_cast<int>(hand.height), {248, 220, 192}, 30))
      << "the hand's skin";

  TutorialAction bubble;
  bubble.actionType = TutorialActionType::ShowBubbleMessage;
  bubble.targetElementID = "PortalButton";
  bubble.bubbleMessage = "Press here to travel";
  bubble.arrowDirection = game::BubbleArrowDirection::Down;
  bubble.bubbleOffset = {0, 100};
  tutorial->ShowBubble(bubble);
  StepSeconds(0.4f);
  testsupport::Pixels withBubble = screen->Capture("tutorial_bubble_portal.png");
  EXPECT_GT(Brightness(withBubble, *tutorial->bubbleObject), 150) << "the pale bubble over the town";
}

TEST_F(TutorialScreenshotTest, TheBattleSpotlightOnTheStickAndTheAttackButton) {
  game::GameManager::instance()->LoadBattleScene();
  StepSeconds(1.0f);
  ASSERT_EQ(world->scenes().ActiveSceneName(), "Battle");
  // Taken before the spotlight starts, as the reference for both the unchanged copies and the
  // dimmed surroundings.
  testsupport::Pixels before = screen->Capture();
  tutorial->StartTutorial(game::TutorialManager::BattleStepID, false);
  Step(3);
  // One copy for each id in the battle step's spotlight list, the stick and the attack button.
  ASSERT_EQ(tutorial->currentClonedElements.size(), 2u);
  testsupport::Pixels shot = screen->Capture("tutorial_battle_spotlight.png", 3);
  // The copies look like the stick and the button; the battle around them is dimmed.
  for (auto& copy : tutorial->currentClonedElements) {
    ASSERT_NE(copy.Get(), nullptr);
    engine::Rect r = engine::RectTransform::Of(*copy).ScreenRect();
    // Centres a 40 by 40 sample on the copy: with x 100 and width 80 the middle is 140, so the
    // sample starts at 120 and ends at 160.
    const int cx = static_cast<int>(r.x + r.width / 2) - 20, cy = static_cast<int>(r.y + r.height / 2) - 20;
    EXPECT_NEAR(shot.MeanBrightness(cx, cy, 40, 40), before.MeanBrightness(cx, cy, 40, 40), 4) << copy->name;
  }
  // A fixed region away from both controls, where a mean of 100 before must fall below 60.
  EXPECT_LT(shot.MeanBrightness(440, 160, 400, 240), before.MeanBrightness(440, 160, 400, 240) * 0.6f);
}

TEST_F(TutorialScreenshotTest, FirefliesAndTheIndicatorLeadToThePortal) {
  Teleport({game::HubContent::PortalX, game::HubContent::PortalY - 4.0f});
  StepSeconds(0.3f);
  tutorial->StartTutorial("STEP_2", false);
  Step(2);
  ASSERT_NE(game::TutorialFireflyGuide::Instance(), nullptr);
  EXPECT_EQ(game::TutorialFireflyGuide::Instance()->activeFireflies.size(), 1u);
  ASSERT_NE(tutorial->activeWaypointIndicatorInstance.Get(), nullptr);
  testsupport::Pixels shot = screen->Capture("tutorial_fireflies_indicator.png", 10);
  // Counts over the whole picture, so the indicator may be drawn anywhere on screen.
  EXPECT_GT(shot.CountNear({255, 208, 64}, 30), 20) << "the gold indicator";
}

}  // namespace
