// Pointers on the UI do not reach the world: an on-screen stick gets its press, drag and release,
// and world taps are only those away from the UI.
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace {

using namespace engine;

class Stick : public UiBehaviour, public IPointerDownHandler, public IDragHandler, public IPointerUpHandler {
 public:
  int downs = 0, drags = 0, ups = 0;
  Vector2 local;
  void OnPointerDown(PointerEventData& d) override {
    ++downs;
    d.useDragThreshold = false;  // the stick follows the finger from the first pixel
    Track(d);
  }
  void OnDrag(PointerEventData& d) override {
    ++drags;
    Track(d);
  }
  void OnPointerUp(PointerEventData&) override {
    ++ups;
    local = {};
  }
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<Stick>(*this); }

 private:
  void Track(const PointerEventData& d) {
    RectTransform::ScreenPointToLocalPointInRectangle(&rectTransform(), d.position, local);
  }
};

// What a world input reader does each frame: a fresh press that is not on the UI is a world tap.
class WorldTaps : public Component {
 public:
  int taps = 0;
  void Update() override {
    if (Input::GetMouseButtonDown(0) && !EventSystem::current()->IsPointerOverGameObject()) ++taps;
    for (const Touch& t : Input::touches())
      if (t.fingerId != 0 && t.phase == TouchPhase::Began &&
          !EventSystem::current()->IsPointerOverGameObject(t.fingerId))
        ++fingerTaps;
  }
  int fingerTaps = 0;
};

class UiPointerTest : public uitest::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    RectTransform* bg = Box(canvasRect, "Joystick", {-500, -220}, {200, 200});
    Add<Image>(bg);
    stick = Add<Stick>(bg);
    world_ = world->CreateObject("Input")->AddComponent<WorldTaps>();
    centre = CenterOf(bg);
  }
  Stick* stick = nullptr;
  WorldTaps* world_ = nullptr;
  Vector2 centre;
};

TEST_F(UiPointerTest, DragOnTheStickReachesItAndNotTheWorld) {
  Press(centre + Vector2{2, 0});
  EXPECT_TRUE(events->IsPointerOverGameObject(0));
  EXPECT_EQ(stick->downs, 1);
  MoveTo(centre + Vector2{40, -30});
  MoveTo(centre + Vector2{300, -30});  // off the stick: the drag stays with it
  EXPECT_EQ(stick->drags, 2);
  EXPECT_NEAR(stick->local.x, 300, 1e-3f);
  EXPECT_NEAR(stick->local.y, 30, 1e-3f) << "up on screen is up for the stick";
  Release(centre + Vector2{300, -30});
  EXPECT_EQ(stick->ups, 1);
  EXPECT_EQ(world_->taps, 0);

  Click({900, 100});
  EXPECT_EQ(world_->taps, 1) << "a tap away from the UI reaches the world";
  EXPECT_EQ(stick->downs, 1);
}

TEST_F(UiPointerTest, AFingerActingAsTheMouseIsJudgedWithoutItsId) {
  Press(centre, 4);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(events->IsPointerOverGameObject());
  Release(centre, 4);
  Press({900, 300}, 8);
  EXPECT_FALSE(events->IsPointerOverGameObject());
  EXPECT_EQ(world_->taps, 1);
}

TEST_F(UiPointerTest, EachFingerIsJudgedByWhatIsUnderIt) {
  Press(centre, 5);
  Press({900, 300}, 6);
  EXPECT_TRUE(events->IsPointerOverGameObject(5));
  EXPECT_FALSE(events->IsPointerOverGameObject(6));
  EXPECT_EQ(world_->fingerTaps, 1);
  MoveTo(centre + Vector2{20, 0}, 5);
  EXPECT_EQ(stick->drags, 1);
  Release(centre, 5);
  Release({900, 300}, 6);
  Step();
  EXPECT_FALSE(events->IsPointerOverGameObject(5));
}

}  // namespace
