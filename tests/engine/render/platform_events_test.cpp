// SDL events as the platform turns them into input and application events.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "engine/backend/sdl/SdlPlatform.hpp"
#include "tests/support/EngineTest.hpp"

namespace {

using namespace engine;

class PlatformEventsTest : public testsupport::EngineTest {
 protected:
  // The base SetUp has to run first because the listeners are attached to the world it provides.
  // From then on, whatever the platform sends out is collected in the fixture's vectors and
  // counter.
  void SetUp() override {
    EngineTest::SetUp();
    platform.SetEventSink([this](const InputEvent& e) { received.push_back(e); });
    world->applicationPause.Add([this](bool p) { pauses.push_back(p); });
    world->applicationFocus.Add([this](bool f) { focuses.push_back(f); });
    world->applicationQuit.Add([this] { ++quits; });
  }
  // The event is zeroed before its type is set, so fields a test does not fill are never garbage.
  // It enters through HandleEvent, so the platform's own state is exercised too.
  void Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    platform.HandleEvent(e, *world);
  }
  void Key(Uint32 type, SDL_Scancode sc, Uint16 mod = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.mod = mod;
    platform.HandleEvent(e, *world);
  }

  SdlPlatform platform;
  std::vector<InputEvent> received;
  std::vector<bool> pauses, focuses;
  int quits = 0;
};

TEST_F(PlatformEventsTest, KeysUseTheEngineNames) {
  const std::pair<SDL_Scancode, const char*> keys[] = {
      {SDL_SCANCODE_A, "a"},           {SDL_SCANCODE_1, "1"},          {SDL_SCANCODE_SPACE, "space"},
      {SDL_SCANCODE_ESCAPE, "escape"}, {SDL_SCANCODE_RETURN, "return"}, {SDL_SCANCODE_LSHIFT, "left shift"},
      {SDL_SCANCODE_LCTRL, "left ctrl"}, {SDL_SCANCODE_LEFT, "left"},   {SDL_SCANCODE_F12, "f12"},
      {SDL_SCANCODE_BACKSPACE, "backspace"}, {SDL_SCANCODE_TAB, "tab"},
  };
  for (auto [sc, name] : keys) {
    // Emptied for each key so that the count of two means one press and one release of this key.
    received.clear();
    Key(SDL_KEYDOWN, sc);
    Key(SDL_KEYUP, sc);
    ASSERT_EQ(received.size(), 2u) << name;
    EXPECT_EQ(received[0].type, InputEventType::KeyDown);
    EXPECT_EQ(received[0].key, name);
    EXPECT_EQ(received[1].type, InputEventType::KeyUp);
  }
}

TEST_F(PlatformEventsTest, FullscreenKeysStayWithThePlatform) {
  Key(SDL_KEYDOWN, SDL_SCANCODE_F11);
  // Return on its own reaches the game, as the key table above shows; the Alt modifier is what
  // makes the platform keep it.
  Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
  EXPECT_TRUE(received.empty());
}

TEST_F(PlatformEventsTest, MouseAndFingersBecomePointers) {
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 100;
  down.button.y = 50;
  // The first two numbers scale window coordinates to pixels: 100 * 2 = 200 and 50 * 2 = 100.
  auto ev = SdlPlatform::Translate(down, 2, 2, 0, 0);
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->type, InputEventType::PointerDown);
  EXPECT_EQ(ev->pointerId, 0);
  EXPECT_EQ(ev->x, 200);
  EXPECT_EQ(ev->y, 100);

  down.button.button = SDL_BUTTON_RIGHT;
  EXPECT_FALSE(SdlPlatform::Translate(down, 1, 1, 0, 0));
  // The button is set back to left so that the touch id on the next line is the only reason left
  // to refuse the event.
  down.button.button = SDL_BUTTON_LEFT;
  down.button.which = SDL_TOUCH_MOUSEID;  // SDL's mouse copy of a touch
  EXPECT_FALSE(SdlPlatform::Translate(down, 1, 1, 0, 0));

  SDL_Event finger{};
  finger.type = SDL_FINGERMOTION;
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  // Finger positions are fractions of the window, so the last two numbers, its size, are used
  // instead: 0.5 * 1280 = 640 and 0.25 * 720 = 180.
  ev = SdlPlatform::Translate(finger, 1, 1, 1280, 720);
  ASSERT_TRUE(ev);
  EXPECT_EQ(ev->type, InputEventType::PointerMove);
  // Finger ids are shifted up by one, so finger 0 does not collide with the mouse, which is
  // pointer 0.
  EXPECT_EQ(ev->pointerId, 4);
  EXPECT_EQ(ev->x, 640);
  EXPECT_EQ(ev->y, 180);
}

TEST_F(PlatformEventsTest, WindowEventsRaiseApplicationEvents) {
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_MINIMIZED);
  Window(SDL_WINDOWEVENT_RESTORED);
  Window(SDL_WINDOWEVENT_RESTORED);
  // Four window events give two notices: a repeated minimize or restore does not change the state
  // and is not reported again.
  EXPECT_EQ(pauses, (std::vector<bool>{true, false}));

  Window(SDL_WINDOWEVENT_FOCUS_LOST);
  Window(SDL_WINDOWEVENT_FOCUS_GAINED);
  EXPECT_EQ(focuses, (std::vector<bool>{false, true}));
  // Of all the window events so far, only losing focus also reaches the input side.
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].type, InputEventType::FocusLost) << "keys and touches are released";

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  platform.HandleEvent(quit, *world);
  platform.HandleEvent(quit, *world);
  // The second quit request must not raise the event again.
  EXPECT_EQ(quits, 1);
  EXPECT_TRUE(platform.closeRequested());
}

}  // namespace
