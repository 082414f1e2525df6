// Per-frame input: key edges, virtual axes, touches with the mouse as finger 0.
#include "engine/input/Input.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.hpp"
#include "engine/input/InputModule.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using namespace engine;

// Input keeps its state in statics, so it is reset both before and after each test. The helpers
// below only feed events; the checks see them after Step has run a frame with the InputModule.
class InputTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Input::Reset();
    world->AddModule<InputModule>();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Input::Reset();
  }
  // One event per call, so a press and a release in the same frame take two calls with no Step
  // between them.
  static void Key(const std::string& name, bool down, bool repeat = false) {
    InputEvent e;
    e.type = down ? InputEventType::KeyDown : InputEventType::KeyUp;
    e.key = name;
    e.repeat = repeat;
    Input::Feed(e);
  }
  static void Pointer(InputEventType type, int id, float x, float y) {
    InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.x = x;
    e.y = y;
    Input::Feed(e);
  }
};

TEST_F(InputTest, KeyDownLastsOneFrameAndUpFollowsRelease) {
  Key("space", true);
  EXPECT_FALSE(Input::GetKeyDown("space")) << "events wait for the next frame";
  Step();
  // Key names match whatever their case: fed as "space", read as "Space".
  EXPECT_TRUE(Input::GetKeyDown("Space"));
  EXPECT_TRUE(Input::GetKey("space"));
  Key("space", true, true);  // auto-repeat from the keyboard
  Step();
  // A repeat event keeps the key held but gives no second down edge.
  EXPECT_FALSE(Input::GetKeyDown("space"));
  EXPECT_TRUE(Input::GetKey("space"));
  Key("space", false);
  Step();
  EXPECT_TRUE(Input::GetKeyUp("space"));
  EXPECT_FALSE(Input::GetKey("space"));
  Step();
  EXPECT_FALSE(Input::GetKeyUp("space"));
}

TEST_F(InputTest, TapWithinOneFrameIsSeenDownAndUp) {
  Key("e", true);
  Key("e", false);
  Step();
  // Both edges are reported for the frame although the key is no longer held when it is read, so a
  // fast tap is not lost.
  EXPECT_TRUE(Input::GetKeyDown("E"));
  EXPECT_TRUE(Input::GetKeyUp("E"));
  EXPECT_FALSE(Input::GetKey("E"));
}

TEST_F(InputTest, KeyNamesAcceptCommonAliases) {
  Key("1", true);
  Key("escape", true);
  Key("left", true);
  Step();
  // The fed name and the queried name may be different aliases of one key, here "1" and "Alpha1".
  EXPECT_TRUE(Input::GetKeyDown("Alpha1"));
  EXPECT_TRUE(Input::GetKeyDown("Esc"));
  EXPECT_TRUE(Input::GetKey("LeftArrow"));
  EXPECT_FALSE(Input::GetKeyDown("2"));
}

TEST_F(InputTest, AxesCombineRawKeys) {
  struct Case {
    std::vector<std::string> keys;
    float horizontal, vertical;
  };
  // Opposite keys cancel to 0, and two keys for the same direction do not add up: "s" with "down"
  // gives -1, not -2. Letters and arrows mix freely, so "a" with "right" is 0.
  const Case cases[] = {
      {{}, 0, 0},          {{"a", "d"}, 0, 0},     {{"w", "d"}, 1, 1},
      {{"left"}, -1, 0},   {{"s", "down"}, 0, -1}, {{"a", "right"}, 0, 0},
      {{"up", "s"}, 0, 0}, {{"a", "w"}, -1, 1},
  };
  for (const Case& c : cases) {
    // Without this, keys held in one case would still count in the next, as no case feeds a key
    // up.
    Input::Reset();
    for (auto& k : c.keys) Key(k, true);
    Step();
    // Compared exactly after a single frame, so GetAxis has to jump straight to its full value
    // with no smoothing.
    EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << ::testing::PrintToString(c.keys);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), c.vertical) << ::testing::PrintToString(c.keys);
  }
}

TEST_F(InputTest, UnknownAxisReadsZeroAndLogsOnce) {
  LogCapture log;
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
  // Two reads of the same unknown name, one error: a reader that polls every frame does not flood
  // the log.
  EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

TEST_F(InputTest, MouseIsFingerZeroThroughItsPhases) {
  Pointer(InputEventType::PointerDown, 0, 100, 50);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{100, 50}));

  Pointer(InputEventType::PointerMove, 0, 110, 40);
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  // The delta is the new position less the last one, (110 - 100, 40 - 50), while pressPosition
  // stays where the finger went down.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, -10}));
  EXPECT_EQ(Input::GetTouch(0).pressPosition, (Vector2{100, 50}));
  EXPECT_FALSE(Input::GetMouseButtonDown(0));

  // A frame with no pointer event keeps the touch but clears its delta.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{}));

  Pointer(InputEventType::PointerUp, 0, 110, 40);
  Step();
  // An ended touch stays listed for this one frame so that readers can see the phase, and is gone
  // after the next step.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetMouseButton(0));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp(0));
}

TEST_F(InputTest, QuickTapBeginsThenEndsNextFrame) {
  Pointer(InputEventType::PointerDown, 0, 5, 5);
  Pointer(InputEventType::PointerUp, 0, 5, 5);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // A touch has one phase per frame, so Ended waits for the next frame. The mouse button has
  // separate down and up edges and reports both at once.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SeveralFingersAndTheFirstActsAsTheMouse) {
  Pointer(InputEventType::PointerDown, 7, 10, 10);
  Step();
  Pointer(InputEventType::PointerDown, 9, 200, 10);
  Step();
  ASSERT_EQ(Input::touchCount(), 2);
  // The index follows the order of arrival here, not the finger id: 7 is at 0 and 9 at 1.
  EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_FALSE(Input::GetMouseButtonDown(0)) << "the second finger is not the primary pointer";
  EXPECT_EQ(Input::mousePosition(), (Vector2{10, 10}));
  Pointer(InputEventType::PointerUp, 7, 10, 10);
  Step();
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // Finger 9 is still down, but it does not take over as the mouse when the first finger lifts.
  EXPECT_FALSE(Input::GetMouseButton(0));
  // Finger 9 keeps index 1 because the ended touch still holds index 0 for this frame.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
}

TEST_F(InputTest, FocusLossReleasesEverything) {
  Key("w", true);
  Pointer(InputEventType::PointerDown, 3, 1, 1);
  Step();
  InputEvent lost;
  lost.type = InputEventType::FocusLost;
  Input::Feed(lost);
  Step();
  // No KeyUp or PointerUp was fed: the focus event alone makes the release edges, and the touch
  // ends as Canceled rather than Ended.
  EXPECT_TRUE(Input::GetKeyUp("w"));
  EXPECT_EQ(Input::GetAxis("Vertical"), 0);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, BadTouchIndexLogsAndGivesADefault) {
  LogCapture log;
  Touch t = Input::GetTouch(3);
  // 0 is also the mouse's finger id, so a caller can't tell a failed lookup by fingerId alone.
  EXPECT_EQ(t.fingerId, 0);
  EXPECT_TRUE(log.Contains("out of range", LogLevel::Error));
}

}  // namespace
