// The movement stick and the input reader: strength and direction from a drag, the merged move
// direction, world taps away from the UI, the attack key and the number keys.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/SceneManager.hpp"
#include "engine/render/Camera.hpp"
#include "engine/ui/Button.hpp"
#include "game/characters/Abilities/AbilityUIManager.hpp"
#include "tests/game/characters/MovementFixture.hpp"

namespace {

using namespace engine;
using movetest::MovementTest;

// A real stick, HUD and hero are driven with simulated pointer and key events, and the tests read
// what comes out: handlers added in SetUp collect the move, tap and attack events in the fixture's
// fields. The number keys go through AbilityUIManager instead, so this subclass stands in for the
// skill buttons and notes the indices in the order they arrive. Some tests load a scene, since the
// key routing and the stick's hero depend on the loaded scene.
class RecordingAbilityButtons : public game::AbilityUIManager {
 public:
  std::vector<int> clicked;
  void OnAbilityButtonClicked(int buttonIndex) override { clicked.push_back(buttonIndex); }
};

class InputTest : public MovementTest {
 protected:
  void SetUp() override {
    MovementTest::SetUp();
    UseHud();
    MakeHero();
    input->OnMoveInput.Add([this](Vector2 v) { moves.push_back(v); });
    input->OnTapInput.Add([this](Vector2 v) { taps.push_back(v); });
    input->OnAttackInput.Add([this] { ++attacks; });
    Step();  // the stick sizes its range at its start
  }
  // orthographicSize is half the view height, so 5 makes the screen ten units high. The tap test's
  // pixel arithmetic depends on that value and on the camera standing at x = 0, y = 0.
  Camera* AddCamera() {
    GameObject* go = world->CreateObject("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition({0, 0, -10});
    auto* camera = go->AddComponent<Camera>();
    camera->orthographicSize = 5;
    return camera;
  }

  // Holds one entry per event, and the move event comes every frame, so tests look at back() and
  // not at the size.
  std::vector<Vector2> moves;
  std::vector<Vector2> taps;
  int attacks = 0;
};

TEST_F(InputTest, StickStrengthGrowsWithTheDragAndStopsAtTheRim) {
  ASSERT_NE(stick, nullptr);
  EXPECT_FLOAT_EQ(stick->handleRange, stick->handleRangeMultiplier * stick->background->rect().width * 0.5f);
  const float range = stick->handleRange;

  // Half the range gives strength 0.5, while the direction stays a unit vector: strength and
  // direction are kept apart.
  PressStick({range * 0.5f, 0});
  EXPECT_FLOAT_EQ(movement->joystickSpeedFactor, 0.5f);
  EXPECT_EQ(stick->GetDirection(), Vector2(1, 0));
  EXPECT_NEAR(stick->handle->anchoredPosition.x, range * 0.5f, 1e-3f);

  // A drag of twice the range is clamped: the strength stays at 1 and the knob at a distance of
  // one range from the centre.
  DragStick({0, range * 2});
  EXPECT_FLOAT_EQ(movement->joystickSpeedFactor, 1);
  EXPECT_NEAR(stick->GetDirection().y, 1, 1e-5f);
  EXPECT_NEAR(stick->handle->anchoredPosition.Length(), range, 1e-3f) << "the knob rests on the rim";
  EXPECT_EQ(movement->currentInputDirection, stick->GetDirection());

  ReleaseStick();
  EXPECT_EQ(stick->GetDirection(), Vector2(0, 0));
  EXPECT_EQ(stick->handle->anchoredPosition, Vector2(0, 0));
  EXPECT_FLOAT_EQ(movement->joystickSpeedFactor, 0);
}

TEST_F(InputTest, PressAtTheCentreGivesNoDirectionAndNoStrength) {
  // A drag of length zero has no direction to normalise, so it must come out as plain zero and not
  // count as movement.
  PressStick({0, 0});
  EXPECT_EQ(stick->GetDirection(), Vector2(0, 0));
  EXPECT_FLOAT_EQ(movement->joystickSpeedFactor, 0);
  EXPECT_FALSE(movement->IsMoving());
}

TEST_F(InputTest, KeyboardAndStickMergeIntoOneUnitDirection) {
  Step();
  ASSERT_FALSE(moves.empty());
  EXPECT_EQ(moves.back(), Vector2(0, 0)) << "raised every frame, zero at rest";
  Key("right", true);
  PressStick({0, stick->handleRange});
  // Right (1, 0) plus stick up (0, 1) is (1, 1), which has length 1.414; normalised, each part is
  // 0.7071, so using both inputs gives no extra speed.
  EXPECT_NEAR(moves.back().x, 0.7071f, 1e-4f);
  EXPECT_NEAR(moves.back().y, 0.7071f, 1e-4f);
}

TEST_F(InputTest, TapOnTheWorldIsReportedInWorldUnitsAndTapOnTheUiIsNot) {
  AddCamera();
  // 720 px show 10 units: 72 px per unit, the screen centre is the origin.
  Pointer(InputEventType::PointerDown, {640 + 144, 360 - 72});
  Step();
  Pointer(InputEventType::PointerUp, {640 + 144, 360 - 72});
  Step();
  ASSERT_EQ(taps.size(), 1u);
  // 144 px right of the centre is 144 / 72 = 2 units. Pointer y grows downwards, so 72 px less
  // than 360 is one unit up.
  EXPECT_NEAR(taps[0].x, 2, 1e-3f);
  EXPECT_NEAR(taps[0].y, 1, 1e-3f);

  // The button has to be active to take the press; the count must then stay at the one tap from
  // before.
  hud->buttonPickup->gameObject().SetActive(true);
  Step();
  const Vector2 onButton = hud->buttonPickup->rectTransform().ScreenRect().Center();
  Pointer(InputEventType::PointerDown, onButton);
  Step();
  Pointer(InputEventType::PointerUp, onButton);
  Step();
  EXPECT_EQ(taps.size(), 1u) << "a press on a button is no world tap";

  PressStick({10, 0});
  EXPECT_EQ(taps.size(), 1u) << "nor is a press on the stick";
}

TEST_F(InputTest, SpaceRaisesTheAttackOncePerPress) {
  Key("space", true);
  // The key is held over three frames, yet only the change from up to down may count.
  Step(3);
  Key("space", false);
  Step();
  EXPECT_EQ(attacks, 1);
}

// Key n presses the n-th skill button (slot n - 1); keys of one frame go in key order.
TEST_F(InputTest, NumberKeysPressTheSkillButtonOfTheirNumber) {
  SceneManager::Register("Battle", [](World& w) {
    GameObject* go = w.CreateObject("AbilityButtons");
    go->AddComponent<RecordingAbilityButtons>();
  });
  world->scenes().LoadSceneImmediate("Battle");
  auto* buttons = dynamic_cast<RecordingAbilityButtons*>(game::AbilityUIManager::Instance());
  ASSERT_NE(buttons, nullptr);
  MakeHero();  // the scene's own hero takes the manager at its start
  Step();

  Key("3", true);
  Key("1", true);
  Step();
  Key("6", true);
  Step();
  // Key 3 was sent before key 1, but slot 0 comes before slot 2 because both fell in one frame.
  // Key 6 came a frame later and adds slot 5.
  EXPECT_EQ(buttons->clicked, (std::vector<int>{0, 2, 5}));
}

// Buttons and hero are present as in the test above; the difference is that no scene named
// "Battle" was loaded, and that alone must keep the key from reaching slot 0.
TEST_F(InputTest, NumberKeysOutsideBattleReachNoButtons) {
  GameObject* go = world->CreateObject("AbilityButtons");
  auto* buttons = go->AddComponent<RecordingAbilityButtons>();
  MakeHero();
  Step();
  Key("1", true);
  Step();
  EXPECT_TRUE(buttons->clicked.empty());
}

TEST_F(InputTest, StickFindsTheHeroOfEachLoadedScene) {
  SceneManager::Register("Hub", [](World& w) {
    GameObject* go = w.CreateObject("HubHero");
    go->AddComponent<game::CharacterControls>();
  });
  world->scenes().LoadSceneImmediate("Hub");
  // The stick outlives the scene load and already points at the new scene's hero before the test
  // steps a frame.
  ASSERT_NE(stick->player.Get(), nullptr);
  EXPECT_EQ(stick->player->gameObject().name, "HubHero");
}

}  // namespace
