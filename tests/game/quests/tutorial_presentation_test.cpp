// What the player sees of the tutorial: the typewriter, the bubble and its fades, the pointer, the
// spotlight's inert copies, the inventory slot pointer and the waypoint guide.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/SceneManager.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "game/art/UiKit.hpp"
#include "game/quests/QuestTutorialSystem/TutorialTargetableElement.hpp"
#include "game/quests/QuestTutorialSystem/Visuals/TutorialPointerMarker.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialFireflyGuide.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/TutorialWaypoint.hpp"
#include "game/quests/QuestTutorialSystem/Waypoints/WaypointIndicatorAnimator.hpp"
#include "tests/game/quests/TutorialFixture.hpp"

namespace {

using game::TutorialAction;
using game::TutorialActionType;

// No test in this file sends the press "never", so step A stays current for the whole test and
// nothing the step machine does can disturb the visuals being checked.
const char* kOneStep = R"([{"stepID":"A","nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])";

class TutorialPresentationTest : public TutorialFixture {
 protected:
  // A scene canvas with a button element at `offset` from the screen centre.
  engine::GameObject* MakeElement(const std::string& id, engine::Vector2 offset = {0, 0}, bool persistent = false) {
    // The canvas is built on the first call and shared by later ones, so `persistent` counts only
    // on the call that creates it. A test that changes scene has to clear sceneCanvas_ first, or
    // the next element would be asked for on the old scene's canvas.
    if (!sceneCanvas_) {
      sceneCanvas_ = game::UiKit::MakeCanvas(*world, "SceneCanvas", 10);
      if (persistent) world->DontDestroyOnLoad(&sceneCanvas_->gameObject());
    }
    // The id serves as object name, label and tutorial tag alike. Every element is 200 by 60
    // around its offset, and the corner arithmetic in the pointer test rests on that size.
    engine::Button* button =
        game::UiKit::MakeButton(*world, id, &sceneCanvas_->transform(), {0.5f, 0.5f}, offset, {200, 60}, id);
    game::TutorialTargetableElement::Tag(button->gameObject(), id);
    return &button->gameObject();
  }
  TutorialAction Bubble(const std::string& id, engine::Vector2 offset) {
    TutorialAction a;
    a.actionType = TutorialActionType::ShowBubbleMessage;
    a.targetElementID = id;
    a.bubbleMessage = "Tap here";
    a.bubbleOffset = offset;
    a.arrowDirection = game::BubbleArrowDirection::Down;
    return a;
  }
  // Fetched anew on each call, and dereferenced by the callers without a check, so it needs a live
  // bubble that carries a CanvasGroup.
  engine::CanvasGroup* BubbleGroup() { return tutorial->bubbleObject->GetComponent<engine::CanvasGroup>(); }
  engine::Ref<engine::Canvas> sceneCanvas_;
};

TEST_F(TutorialPresentationTest, TheTypewriterAddsTagsWholeAndPausesAfterPunctuation) {
  MakeTutorial(R"([{"stepID":"A","tutorialMessages":["Go <b>now</b>!"],
                   "nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])");
  // With no opening delay and no window animation, the frame counts below measure the typing
  // alone. Both are set before StartTutorial so that they already hold when the first message
  // opens.
  tutorial->tutorialWindowDelay = 0;
  tutorial->tutorialWindowAnimationDuration = 0;
  tutorial->StartTutorial("A", false);
  const float dt = 0.01f;
  std::vector<std::pair<std::string, int>> shown;  // each new text and the frame it appeared
  int interactableAt = -1;
  // The text is read before each step, so an entry's frame number is the count of steps already
  // run. The loop ends when the button wakes. The message needs roughly 7 characters of 4 frames
  // plus a pause of 20, about 48 frames, so 200 is only a stop for a test that would otherwise
  // hang.
  for (int frame = 0; frame < 200 && interactableAt < 0; ++frame) {
    const std::string& text = tutorial->tutorialMessageText->text;
    // Most frames show the same text as the one before; only a change is kept, so each entry marks
    // the frame at which a character arrived.
    if (!text.empty() && (shown.empty() || shown.back().first != text)) shown.emplace_back(text, frame);
    if (tutorial->continueButton->interactable) interactableAt = frame;
    Step(1, dt);
  }
  std::vector<std::string> texts;
  for (auto& s : shown) texts.push_back(s.first);
  // A tag never appears by itself: "<b>" comes in the same tick as the "n" after it, and "</b>"
  // with the "!". A half-written tag would show up here as an extra entry.
  EXPECT_EQ(texts, (std::vector<std::string>{"G", "Go", "Go ", "Go <b>n", "Go <b>no", "Go <b>now", "Go <b>now</b>!"}));
  ASSERT_EQ(shown.size(), 7u);
  ASSERT_GT(interactableAt, 0);
  // Measured between "G" and "Go", where no punctuation pause can stretch the gap. At 25
  // characters a second one takes 0.04 s, which is 4 frames of 0.01 s. The last check then expects
  // 6 * 4 = 24 frames from the "!" to the button.
  const int perCharacter = shown[1].second - shown[0].second;
  EXPECT_NEAR(perCharacter, 4, 1) << "25 characters a second";
  EXPECT_NEAR(interactableAt - shown.back().second, 6 * perCharacter, 2) << "the \"!\" waits five characters more";
}

TEST_F(TutorialPresentationTest, WithoutTheTypewriterTheWholeMessageShowsAtOnce) {
  MakeTutorial(R"([{"stepID":"A","tutorialMessages":["All of it."],
                   "nextStepConditions":[{"conditionType":3,"targetID":"never"}]}])");
  tutorial->enableTypewriterEffect = false;
  tutorial->StartTutorial("A", false);
  // This time the window's delay and animation keep their set lengths, so the wait has to outlast
  // both.
  StepSeconds(1.9f);
  EXPECT_TRUE(tutorial->IsMessageWindowShown());
  EXPECT_EQ(tutorial->tutorialMessageText->text, "All of it.");
  EXPECT_FALSE(tutorial->continueButton->interactable) << "the display leaves the button as it was";
}

TEST_F(TutorialPresentationTest, TheBubbleSitsAtItsOffsetFromTheElementOnItsOwnCanvas) {
  MakeTutorial(kOneStep);
  engine::GameObject* target = MakeElement("Target");
  Step();
  struct Case {
    engine::Vector2 offset, expected;
  };
  // An offset of zero means "use the default", which is 50 above the element. The third case shows
  // that the comparison has a tolerance: 1e-6 taken literally would put the bubble at y = 0, yet
  // it still gets 50. The second case is used exactly as given, negative y included.
  for (Case c : {Case{{0, 0}, {0, 50}}, Case{{10, -20}, {10, -20}}, Case{{1e-6f, 0}, {0, 50}}}) {
    tutorial->ShowBubble(Bubble("Target", c.offset));
    auto* rect = tutorial->bubbleObject->GetComponent<engine::RectTransform>();
    EXPECT_EQ(tutorial->bubbleObject->transform().parent(), &target->transform());
    EXPECT_FLOAT_EQ(rect->anchoredPosition.x, c.expected.x);
    EXPECT_FLOAT_EQ(rect->anchoredPosition.y, c.expected.y);
  }
  auto* canvas = tutorial->bubbleObject->GetComponent<engine::Canvas>();
  ASSERT_NE(canvas, nullptr);
  // The bubble hangs under the element, whose canvas sorts at 10. Its own canvas with overriding
  // order 1000 lifts it above that, whatever the element's siblings draw.
  EXPECT_TRUE(canvas->overrideSorting);
  EXPECT_EQ(canvas->sortingOrder, 1000);
  EXPECT_TRUE(tutorial->bubbleArrowDown->activeSelf());
  EXPECT_FALSE(tutorial->bubbleArrowUp->activeSelf());
  EXPECT_EQ(tutorial->bubbleText->text, "Tap here");
}

TEST_F(TutorialPresentationTest, TheBubbleFadesAndHidesItselfInRealTimeWhileTheGameIsPaused) {
  MakeTutorial(kOneStep);
  MakeElement("Target");
  Step();
  // A scale of 0 stops scaled time altogether, so a fade or timer that counted scaled time would
  // never move and the checks below would fail.
  engine::Time::SetTimeScale(0);
  tutorial->ShowBubble(Bubble("Target", {}));
  StepSeconds(0.15f);
  // Caught midway through the fade. The bounds are wide because the exact alpha depends on how the
  // frames fall.
  EXPECT_GT(BubbleGroup()->alpha, 0.2f);
  EXPECT_LT(BubbleGroup()->alpha, 0.8f);
  StepSeconds(0.25f);
  EXPECT_FLOAT_EQ(BubbleGroup()->alpha, 1);
  EXPECT_TRUE(BubbleGroup()->interactable) << "the bubble's button hides it";
  // That makes 4.9 s since the bubble was asked for, still short of the 5 s it stays up. The next
  // second brings it to 5.9 s; with the fade-in over by 0.4 s, the bubble is due to be gone by 0.4
  // + 5 + 0.3 = 5.7 s.
  StepSeconds(4.5f);
  EXPECT_TRUE(tutorial->IsBubbleShown());
  StepSeconds(1.0f);
  EXPECT_FALSE(tutorial->IsBubbleShown()) << "5 s after the fade-in, and 0.3 s of fading out";
  EXPECT_EQ(tutorial->bubbleObject->transform().parent(), tutorial->transform().root());
  // The time scale is global, so it is put back for the tests that follow. The checks above are
  // all EXPECT, which do not leave the test early, so this line is reached even when one fails.
  engine::Time::SetTimeScale(1);
}

TEST_F(TutorialPresentationTest, ABubbleOutlivesItsElementAndItsScene) {
  sceneContent["Battle"] = nullptr;
  // The hub is loaded before the element is made, so that the element belongs to the hub and goes
  // away with it.
  world->scenes().LoadSceneImmediate("Hub");
  MakeTutorial(kOneStep);
  engine::GameObject* target = MakeElement("Target");
  Step();
  tutorial->ShowBubble(Bubble("Target", {}));
  StepSeconds(0.5f);
  // Switched off: the bubble comes home, hidden.
  target->SetActive(false);
  Step();
  EXPECT_FALSE(tutorial->IsBubbleShown());
  EXPECT_EQ(tutorial->bubbleObject->transform().parent(), tutorial->transform().root());
  // On an element of a scene that unloads.
  target->SetActive(true);
  tutorial->ShowBubble(Bubble("Target", {}));
  ASSERT_EQ(tutorial->bubbleObject->transform().parent(), &target->transform());
  world->scenes().LoadScene("Battle");
  // LoadScene finishes over later frames, unlike LoadSceneImmediate, so the test steps until the
  // name changes. The limit of 120 frames turns a load that never ends into a failed assertion.
  for (int i = 0; i < 120 && world->scenes().ActiveSceneName() != "Battle"; ++i) Step();
  ASSERT_EQ(world->scenes().ActiveSceneName(), "Battle");
  Step();
  // While attached, the bubble is a child of the hub's element and would be destroyed along with
  // it. It must have moved back under the tutorial's root before the hub was torn down.
  ASSERT_NE(tutorial->bubbleObject.Get(), nullptr) << "the bubble was not removed with the hub";
  EXPECT_FALSE(tutorial->IsBubbleShown());
  // And it still works in the new scene.
  sceneCanvas_ = nullptr;
  engine::GameObject* next = MakeElement("Next");
  Step();
  tutorial->ShowBubble(Bubble("Next", {}));
  EXPECT_TRUE(tutorial->IsBubbleShown());
  EXPECT_EQ(tutorial->bubbleObject->transform().parent(), &next->transform());
}

TEST_F(TutorialPresentationTest, TheSpotlightShowsInertCopiesAboveTheDimmer) {
  MakeTutorial(kOneStep);
  engine::GameObject* a = MakeElement("A", {-300, 0});
  MakeElement("B", {300, 0});
  int presses = 0;
  a->GetComponent<engine::Button>()->onClick.AddListener([&] { ++presses; });
  Step();
  // Four ids give two copies: the blank in " B" is trimmed away, the empty id is passed over, and
  // "Missing" has no element. The copies keep the order of the list, which the index checks below
  // rely on.
  tutorial->StartSpotlight({"A", " B", "", "Missing"});
  Step(2);
  ASSERT_EQ(tutorial->currentClonedElements.size(), 2u);
  EXPECT_TRUE(tutorial->tutorialDimmerOverlay->activeSelf());
  engine::GameObject* copy = tutorial->currentClonedElements[0].Get();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name, "A_TutorialClone");
  EXPECT_EQ(tutorial->currentClonedElements[1]->name, "B_TutorialClone");
  auto* button = copy->GetComponent<engine::Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->interactable);
  // Pressed directly, past any raycast, to show that even a press that gets through never reaches
  // the original's listener.
  button->Press();
  EXPECT_EQ(presses, 0);
  auto* group = copy->GetComponent<engine::CanvasGroup>();
  ASSERT_NE(group, nullptr);
  EXPECT_FALSE(group->interactable);
  // The copy takes no input but still stops raycasts, so a touch on it does not fall through to
  // whatever lies underneath.
  EXPECT_TRUE(group->blocksRaycasts);
  EXPECT_TRUE(copy->GetComponent<game::TutorialTargetableElement>()->isClone);
  EXPECT_EQ(tutorial->FindTargetableElement("A"), a->GetComponent<game::TutorialTargetableElement>())
      << "the copy never takes the original's place";
  // The copy lives under another parent than the original, so the two are compared in screen
  // space, where they have to coincide to within half a unit.
  const auto from = a->GetComponent<engine::RectTransform>()->ScreenRect();
  const auto to = copy->GetComponent<engine::RectTransform>()->ScreenRect();
  EXPECT_NEAR(to.x, from.x, 0.5f);
  EXPECT_NEAR(to.y, from.y, 0.5f);
  EXPECT_NEAR(to.width, from.width, 0.5f);
  tutorial->HideSpotlight();
  Step();
  EXPECT_TRUE(tutorial->currentClonedElements.empty());
  EXPECT_FALSE(tutorial->tutorialDimmerOverlay->activeSelf());
  // Counted only after a frame has run, so that copies whose removal waits for the end of the
  // frame are gone.
  EXPECT_EQ(tutorial->tutorialHighlightContainer->transform().childCount(), 0);
}

TEST_F(TutorialPresentationTest, ThePointerStandsAtTheElementsTopLeftCornerAndBobs) {
  MakeTutorial(kOneStep);
  engine::GameObject* target = MakeElement("Target", {100, 50});
  Step();
  TutorialAction a;
  a.actionType = TutorialActionType::ShowTutorialPointer;
  a.targetElementID = "Target";
  tutorial->ShowPointerOnElement(a);
  EXPECT_FALSE(tutorial->PointerObject()->activeSelf()) << "placed one frame later";
  Step();
  ASSERT_TRUE(tutorial->PointerObject()->activeSelf());
  auto* marker = tutorial->PointerObject()->GetComponent<game::TutorialPointerMarker>();
  EXPECT_TRUE(marker->IsAnimating());
  // The element's top-left corner is (0, 80) from the screen centre; the pointer sits (35, 35) past it.
  EXPECT_NEAR(marker->BasePosition().x, 0 + 35, 0.5f);
  EXPECT_NEAR(marker->BasePosition().y, 80 + 35, 0.5f);
  // The extremes start out beyond any real position, so the first sample replaces both. Sixty
  // frames take in the top and the bottom of the bob, 10 either side of the base, hence a span of
  // 20.
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 60; ++i) {
    Step();
    float y = tutorial->PointerRect()->anchoredPosition.y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(highest - lowest, 20, 1.5f) << "10 units up and down, once a second";
  tutorial->HidePointer();
  EXPECT_FALSE(tutorial->PointerObject()->activeSelf());
  // Hiding puts the pointer back on its base height, 80 + 35 = 115, instead of leaving it wherever
  // the bob had taken it.
  EXPECT_NEAR(tutorial->PointerRect()->anchoredPosition.y, 115, 0.5f);
  (void)target;
}

// Two markers exist at once, and the plain one is not marked persistent. The search has to look at
// that mark and not simply take whichever marker it meets first.
TEST_F(TutorialPresentationTest, APersistentPointerMarkerIsPreferred) {
  MakeTutorial(kOneStep);
  auto* canvas = game::UiKit::MakeCanvas(*world, "Other", 5);
  auto* plain = engine::RectTransform::Create(*world, "Plain", &canvas->transform());
  plain->gameObject().AddComponent<game::TutorialPointerMarker>();
  ASSERT_TRUE(tutorial->TryFindAndCacheTutorialPointer());
  EXPECT_EQ(tutorial->PointerObject()->name, "TutorialPointer") << "the tutorial's own, marked persistent";
}

TEST_F(TutorialPresentationTest, TheSlotPointerRetriesUntilTheSlotComesOrItsTriesRunOut) {
  MakeTutorial(kOneStep);
  // False means that nothing is highlighted yet. The request is kept and tried again every 0.2 s,
  // up to 10 times.
  EXPECT_FALSE(tutorial->HighlightInventoryItemByID("Sword", nullptr, true));
  EXPECT_TRUE(tutorial->HasDeferredHighlight());
  StepSeconds(1.1f);  // five tries gone
  // A slot is found by the tag "InventorySlot_" followed by the item's id. The sixth try falls at
  // 1.2 s, inside the 0.25 s stepped below, and finds it.
  MakeElement("InventorySlot_Sword");
  Step();
  StepSeconds(0.25f);
  EXPECT_FALSE(tutorial->HasDeferredHighlight());
  EXPECT_TRUE(tutorial->PointerObject()->activeSelf());

  // The pointer is still up from the sword. Unless it is hidden here, the last check could not
  // tell a failed search from a pointer left over.
  tutorial->HidePointer();
  EXPECT_FALSE(tutorial->HighlightInventoryItemByID("Shield", nullptr, true));
  // Nine tries have run by 1.9 s. The tenth and last comes at 2.0 s, within the next 0.3 s.
  StepSeconds(1.9f);
  EXPECT_TRUE(tutorial->HasDeferredHighlight()) << "tries are left before 2 s";
  StepSeconds(0.3f);
  EXPECT_FALSE(tutorial->HasDeferredHighlight()) << "given up after 10 tries";
  EXPECT_FALSE(tutorial->PointerObject()->activeSelf());
}

// Sets up a hero, a firefly guide and three waypoints 10 apart along x, all at z = 0.5. The
// spacing is far wider than the collecting distance of 1.5, so the hero can never reach two
// waypoints from one spot.
class WaypointTest : public TutorialPresentationTest {
 protected:
  engine::GameObject* hero = nullptr;
  void SetUp() override {
    TutorialPresentationTest::SetUp();
    MakeTutorial(kOneStep);
    hero = world->CreateObject("Hero");
    hero->tag = "Player";
    world->CreateObject("Guide")->AddComponent<game::TutorialFireflyGuide>();
    for (auto [id, x] : {std::pair{"A", 0.0f}, {"B", 10.0f}, {"C", 20.0f}}) {
      engine::GameObject* go = world->CreateObject(std::string("Waypoint") + id);
      go->transform().SetPosition({x, 0, 0.5f});
      go->AddComponent<game::TutorialWaypoint>()->waypointID = id;
    }
    // Fifty units from the nearest waypoint, so no firefly is collected until a test moves the
    // hero.
    hero->transform().SetPosition({-50, 0, 0});
  }
  // Each call builds its own path object, so a test may run several path actions without one
  // changing another's ids.
  TutorialAction PathAction(std::vector<std::string> ids, bool indicator) {
    auto path = std::make_shared<game::TutorialPath>();
    path->waypointIDs = std::move(ids);
    path->showIndicatorAtFinalWaypoint = indicator;
    TutorialAction a;
    a.actionType = TutorialActionType::ShowWaypointPath;
    a.tutorialPathAsset = path;
    return a;
  }
  std::vector<game::TutorialAction> List(TutorialAction a) { return {std::move(a)}; }
  // Reads whichever guide is current and dereferences it unchecked, so it may be called only while
  // a guide exists.
  size_t Fireflies() { return game::TutorialFireflyGuide::Instance()->activeFireflies.size(); }
};

TEST_F(WaypointTest, FirefliesGoOnlyWhenTheHeroComesCloserThanOneAndAHalf) {
  tutorial->ExecuteTutorialActions(List(PathAction({"A", "B", "X", "C"}, false)), false, false);
  Step();
  EXPECT_EQ(Fireflies(), 3u) << "the missing waypoint is skipped";
  // B stands at (10, 0, 0.5), so the distance is exactly 1.5, a value floats hold without
  // rounding. That makes this a true test of the strict comparison; at 1.49 the firefly goes.
  hero->transform().SetPosition({10, 1.5f, 0.5f});
  Step(3);
  EXPECT_EQ(Fireflies(), 3u) << "exactly 1.5 away collects nothing";
  hero->transform().SetPosition({10, 1.49f, 0.5f});
  Step();
  EXPECT_EQ(Fireflies(), 2u);
  hero->transform().SetPosition({-0.5f, 0, 1.4f});  // in three dimensions: 1.49 away from A
  Step();
  EXPECT_EQ(Fireflies(), 1u);
  EXPECT_TRUE(game::TutorialFireflyGuide::Instance()->isGuiding);
  // The fireflies went in the order B, A, C, so a path need not be walked from its start. Guiding
  // ends only when the last one is collected.
  hero->transform().SetPosition({20, 0, 0.5f});
  Step();
  EXPECT_EQ(Fireflies(), 0u);
  EXPECT_FALSE(game::TutorialFireflyGuide::Instance()->isGuiding);
}

TEST_F(WaypointTest, TheIndicatorBobsAtItsOffsetOverTheLastWaypoint) {
  TutorialAction a = PathAction({"A", "C"}, true);
  a.useCustomPointerOffset = true;
  a.customPointerOffset = {1, 3};
  tutorial->ExecuteTutorialActions(List(a), false, false);
  engine::GameObject* indicator = tutorial->activeWaypointIndicatorInstance.Get();
  ASSERT_NE(indicator, nullptr);
  // C lies at (20, 0, 0.5). The two-dimensional offset (1, 3) is added to x and y, and z is kept.
  EXPECT_EQ(indicator->transform().position(), (engine::Vector3{21, 3, 0.5f}));
  auto* bob = indicator->GetComponentInChildren<game::WaypointIndicatorAnimator>();
  ASSERT_NE(bob, nullptr);
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 160; ++i) {
    Step();
    // Measured from the animator's own starting point, so the result is the bob alone, without the
    // waypoint's position or the offset.
    float y = bob->transform().localPosition().y - bob->StartLocalPosition().y;
    lowest = std::min(lowest, y);
    highest = std::max(highest, y);
  }
  EXPECT_NEAR(highest, 0.2f, 0.02f);
  EXPECT_NEAR(lowest, -0.2f, 0.02f);
  // The default offset is 2 above; a missing last waypoint shows none.
  tutorial->ExecuteTutorialActions(List(PathAction({"A", "B"}, true)), false, false);
  ASSERT_NE(tutorial->activeWaypointIndicatorInstance.Get(), nullptr);
  EXPECT_EQ(tutorial->activeWaypointIndicatorInstance->transform().position(), (engine::Vector3{10, 2, 0.5f}));
  tutorial->ExecuteTutorialActions(List(PathAction({"A", "X"}, true)), false, false);
  EXPECT_EQ(tutorial->activeWaypointIndicatorInstance.Get(), nullptr);
  // A new path replaces the fireflies of the one before: "A, B" had left two, and "A, X" leaves
  // only A's. The indicator likewise does not fall back to A when the last id is missing.
  EXPECT_EQ(Fireflies(), 1u);
  TutorialAction hide;
  hide.actionType = TutorialActionType::HideWaypointPath;
  tutorial->ExecuteTutorialActions(List(hide), false, false);
  EXPECT_EQ(Fireflies(), 0u);
}

TEST_F(WaypointTest, EachPathActionUsesTheGuideOfTheMoment) {
  // The step afterwards lets the destruction take effect, so the next action really runs with no
  // guide. It must then do nothing, and must not create one.
  world->Destroy(&game::TutorialFireflyGuide::Instance()->gameObject());
  Step();
  tutorial->ExecuteTutorialActions(List(PathAction({"A"}, false)), false, false);
  EXPECT_EQ(game::TutorialFireflyGuide::Instance(), nullptr);
  auto* second = world->CreateObject("Guide2")->AddComponent<game::TutorialFireflyGuide>();
  // The second guide gets its two fireflies although the tutorial has already run an action
  // without it, so a guide kept from an earlier lookup would fail here.
  tutorial->ExecuteTutorialActions(List(PathAction({"A", "B"}, false)), false, false);
  EXPECT_EQ(second->activeFireflies.size(), 2u);
}

}  // namespace
