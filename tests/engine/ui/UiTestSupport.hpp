/*
 * Sets up a world with one canvas for each test, feeds it pointer events and stores draw calls so
 * that tests can compare them as plain data. A test builds rectangles under the canvas, adds
 * components, calls the UI module's Draw with a recording device and reads the recorded fills and
 * quads in draw order. Pointer events take another path: they are fed to the static Input and then
 * a Step lets the world handle them. Input, the screen and the default font are shared by the
 * whole process, so they are reset around each test.
 */
#pragma once
// Headless UI tests: a world with the input, event system and UI modules, a 1280x720 screen, the
// box font (fixed advance of half the pixel size) and helpers to build widgets and move the pointer.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/RenderDevice.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/EventSystem.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiModule.hpp"
#include "tests/support/EngineTest.hpp"

namespace uitest {

// Records what the UI asks a device to draw.
class RecordingDevice : public engine::RenderDevice {
 public:
  struct Fill {
    engine::Rect rect;
    engine::Color color;
    std::optional<engine::PixelRect> clip;
  };
  // Rotation and the two flip flags of DrawTexture are not kept, so a test cannot check them
  // through this record.
  struct Quad {
    engine::TextureId texture;
    engine::PixelRect src;
    engine::Vector2 center, size;
    engine::Color tint;
    std::optional<engine::PixelRect> clip;
  };
  std::vector<Fill> fills;
  std::vector<Quad> quads;
  // Textures remember the device they have a copy on and may outlive this one. Without this call
  // they would keep a pointer to a destroyed device.
  ~RecordingDevice() override { engine::Texture::ForgetDevice(this); }

  // The size is read from Screen at each call, so a test that changes the screen between draws
  // needs no new device.
  int Width() const override { return engine::Screen::width(); }
  int Height() const override { return engine::Screen::height(); }
  // Counting up before returning makes the first id 1, since 0 means no texture.
  engine::TextureId CreateTexture(int, int, const uint8_t*, bool) override { return ++next_; }
  void UpdateTexture(engine::TextureId, const uint8_t*) override {}
  void DestroyTexture(engine::TextureId) override {}
  void SetRenderTarget(engine::TextureId) override {}
  void Clear(engine::Color) override {}
  void DrawTexture(engine::TextureId t, engine::PixelRect src, engine::Vector2 c, engine::Vector2 s, float, bool, bool,
                   engine::Color tint) override {
    // The clip is copied into the record, so a later SetClip leaves earlier entries as they were
    // drawn.
    quads.push_back({t, src, c, s, tint, clip_});
  }
  void FillRect(engine::Rect r, engine::Color c) override { fills.push_back({r, c, clip_}); }
  void DrawLine(engine::Vector2, engine::Vector2, engine::Color) override {}
  void SetClip(std::optional<engine::PixelRect> clip) override { clip_ = clip; }
  bool ReadPixels(std::vector<uint8_t>&, int&, int&) override { return false; }
  void Present() override {}
  // The current clip and the id counter stay: textures keep their ids from earlier draws, and
  // starting again would hand out the same id twice.
  void ClearRecord() {
    fills.clear();
    quads.clear();
  }

 private:
  engine::TextureId next_ = 0;
  std::optional<engine::PixelRect> clip_;
};

class UiTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    // The base comes first because the world is used below. The event system is fetched after
    // Install, as nothing here adds it separately.
    EngineTest::SetUp();
    engine::Input::Reset();
    engine::Screen::Reset();
    engine::Font::SetDefault(engine::Font::Fixed());
    ui = engine::UiModule::Install(*world);
    events = world->GetModule<engine::EventSystem>();
    canvasRect = engine::RectTransform::Create(*world, "Canvas");
    canvas = canvasRect->gameObject().AddComponent<engine::Canvas>();
  }
  void TearDown() override {
    // The base is torn down before the resets, so its own clean-up still finds the font, input and
    // screen the test used.
    EngineTest::TearDown();
    engine::Font::Reset();
    engine::Input::Reset();
    engine::Screen::Reset();
  }

  // A child rectangle placed by its centre, with anchors and pivot in the middle.
  engine::RectTransform* Box(engine::RectTransform* parent, const std::string& name, engine::Vector2 position,
                             engine::Vector2 size) {
    // The position is an offset from the parent's centre with y pointing up, while screen
    // rectangles count y downwards. On the 1280x720 screen, {-200, 50} with size {300, 200} gives
    // x = 640 - 200 - 150 = 290 and y = 360 - 50 - 100 = 210.
    auto* rt = engine::RectTransform::Create(*world, name, &parent->transform());
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
  }
  template <class T>
  T* Add(engine::RectTransform* rt) {
    return rt->gameObject().AddComponent<T>();
  }
  // A fixed-size layout child (the group is told its preferred size).
  engine::RectTransform* Item(engine::RectTransform* parent, const char* name, float w, float h) {
    engine::RectTransform* rt = Box(parent, name, {}, {w, h});
    auto* le = Add<engine::LayoutElement>(rt);
    le->preferredWidthValue = w;
    le->preferredHeightValue = h;
    return rt;
  }

  // This only queues the event. Several pointers can be fed before one Step, whereas Press, MoveTo
  // and Release each step by themselves.
  static void Pointer(engine::InputEventType type, float x, float y, int id = 0) {
    engine::InputEvent e;
    e.type = type;
    e.pointerId = id;
    e.x = x;
    e.y = y;
    engine::Input::Feed(e);
  }
  void Press(engine::Vector2 p, int id = 0) {
    Pointer(engine::InputEventType::PointerDown, p.x, p.y, id);
    Step();
  }
  void MoveTo(engine::Vector2 p, int id = 0) {
    Pointer(engine::InputEventType::PointerMove, p.x, p.y, id);
    Step();
  }
  void Release(engine::Vector2 p, int id = 0) {
    Pointer(engine::InputEventType::PointerUp, p.x, p.y, id);
    Step();
  }
  void Click(engine::Vector2 p) {
    // Down and up are handled in separate steps, so a click takes two and state that depends on
    // being pressed exists in between.
    Press(p);
    Release(p);
  }
  static engine::Vector2 CenterOf(const engine::RectTransform* rt) { return rt->ScreenRect().Center(); }

  engine::UiModule* ui = nullptr;
  engine::EventSystem* events = nullptr;
  engine::RectTransform* canvasRect = nullptr;
  engine::Canvas* canvas = nullptr;
};

}  // namespace uitest
