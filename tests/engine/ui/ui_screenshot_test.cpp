// A test UI as the software renderer draws it: a skinned panel with rich Cyrillic text, a button,
// a slider, a radial and a horizontal fill, a masked scroll view and a grid. The PNGs are left in
// the test artefacts (ui_panel.png, ui_panel_pressed.png).
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/FloatingText.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/ui/UiSkin.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using namespace engine;
using testsupport::Near;
using testsupport::Pixels;

// The colour shown where nothing is drawn, set as the screen module's emptyColor in SetUp.
constexpr Color32 kBackground{20, 12, 28};
// Has to match the #FF0AD3 tag in the panel's title, because the test counts title pixels near
// this value.
constexpr Color32 kPink{0xFF, 0x0A, 0xD3};
// Tints the radial fill and is also the colour its probes look for, so both sides of the check
// change together.
constexpr Color32 kOrange{240, 140, 20};

// 640x360 pixels, the canvas 320x180 units: every canvas unit is 2x2 pixels.
class UiScreenshotTest : public testsupport::ScreenshotTest {
 protected:
  // The base fixture runs first because the lines below need its world and screen. Input, UiSkin
  // and Font are reached through static calls, so they are reset before any widget is built and
  // one test's state cannot reach the next.
  void SetUp() override {
    ScreenshotTest::SetUp();
    Input::Reset();
    UiSkin::Reset();
    Font::Reset();
    UseScreen(640, 360);
    screen->module().emptyColor = kBackground.ToColor();
    UiModule::Install(*world);
    root = RectTransform::Create(*world, "Canvas");
    auto* canvas = root->gameObject().AddComponent<Canvas>();
    // With 640x360 pixels this gives 640 / 320 = 360 / 180 = 2 pixels per unit. The pixel sizes
    // worked out in the tests depend on that scale.
    canvas->referenceResolution = {320, 180};
  }
  // Takes the test's world down first, then resets the static state in the reverse of SetUp's
  // order.
  void TearDown() override {
    ScreenshotTest::TearDown();
    Font::Reset();
    UiSkin::Reset();
    Input::Reset();
  }

  // Positions and sizes are canvas units from the parent's centre, y up, until a caller changes
  // the anchors. Callers that go on to Stretch the rect pass {} for both.
  RectTransform* Node(RectTransform* parent, const char* name, Vector2 at, Vector2 size) {
    RectTransform* rt = RectTransform::Create(*world, name, &parent->transform());
    rt->anchoredPosition = at;
    rt->sizeDelta = size;
    return rt;
  }
  Image* Picture(RectTransform* rt, const char* skin, Image::Type type = Image::Type::Sliced) {
    auto* img = rt->gameObject().AddComponent<Image>();
    img->sprite = UiSkin::Get(skin);
    img->type = type;
    return img;
  }
  // If the skin's palette has no "text" entry the label falls back to white. The ink check reads
  // the colour back from the Text, so it holds in either case.
  Text* Label(RectTransform* rt, const std::string& s, TextAnchor anchor = TextAnchor::MiddleCenter) {
    auto* t = rt->gameObject().AddComponent<Text>();
    t->text = s;
    t->fontSize = 8;
    t->alignment = anchor;
    t->color = UiSkin::PaletteColor("text").value_or(Color::White());
    return t;
  }
  // The box drawn for a rect, in screen pixels.
  static PixelRect Px(const RectTransform* rt) { return UiDrawContext::Snap(rt->ScreenRect()); }

  // Feeds a pointer-down in screen pixels and no matching release, so the button is still held
  // when the second picture is captured.
  void Press(Vector2 p) {
    InputEvent e;
    e.type = InputEventType::PointerDown;
    e.x = p.x;
    e.y = p.y;
    Input::Feed(e);
  }

  RectTransform* root = nullptr;
};

TEST_F(UiScreenshotTest, TestPanelDrawsWidgetsTextFillsMaskAndGrid) {
  // Left: the panel.
  RectTransform* panel = Node(root, "Panel", {-78, 0}, {156, 172});
  Picture(panel, "UI/Panel");
  RectTransform* title = Node(panel, "Title", {0, 70}, {146, 20});
  Text* rich = Label(title, "Привет, <color=#FF0AD3>мир</color> <b>bold</b>");

  RectTransform* buttonRect = Node(panel, "Button", {-36, 40}, {64, 22});
  Picture(buttonRect, "UI/Button");
  auto* button = buttonRect->gameObject().AddComponent<Button>();
  // Red stays at 1 while green and blue drop to 0.45, which lets the last checks tell a tint from
  // an overall darkening.
  button->colors.pressedColor = {1, 0.45f, 0.45f, 1};
  RectTransform* buttonLabel = Node(buttonRect, "Text", {0, 1}, {60, 18});
  Label(buttonLabel, "Сдать");

  RectTransform* sliderRect = Node(panel, "Slider", {0, 12}, {130, 10});
  Picture(sliderRect, "UI/SliderTrack");
  auto* slider = sliderRect->gameObject().AddComponent<Slider>();
  RectTransform* fillArea = Node(sliderRect, "Fill Area", {}, {});
  // Insets of 2 units leave a 126x6 area inside the 130x10 track, so the track shows as a border
  // around the fill.
  fillArea->Stretch({2, 2}, {2, 2});
  RectTransform* fill = Node(fillArea, "Fill", {}, {});
  Picture(fill, "UI/SliderFill");
  fill->sizeDelta = {};
  RectTransform* handleArea = Node(sliderRect, "Handle Area", {}, {});
  // The side insets of 6 are half the handle's width of 12, which keeps the handle within the
  // track at both ends of the range.
  handleArea->Stretch({6, 0}, {6, 0});
  RectTransform* handle = Node(handleArea, "Handle", {}, {12, 12});
  Picture(handle, "UI/SliderHandle", Image::Type::Simple);
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->SetValue(0.6f);

  RectTransform* radialRect = Node(panel, "Cooldown", {-40, -30}, {48, 48});
  Image* radial = Picture(radialRect, "UI/Circle", Image::Type::Filled);
  radial->color = kOrange.ToColor();
  radial->fillMethod = Image::FillMethod::Radial360;
  radial->fillOrigin = static_cast<int>(Image::Origin360::Top);
  radial->fillClockwise = true;
  // 0.3 of a turn is 108 degrees: clockwise from the top, past the right-hand side and a little
  // below it.
  radial->fillAmount = 0.3f;

  RectTransform* barRect = Node(panel, "XP", {30, -30}, {64, 10});
  Picture(barRect, "UI/BarBack");
  RectTransform* barFill = Node(barRect, "Fill", {}, {});
  barFill->Stretch({2, 2}, {2, 2});
  Image* xp = Picture(barFill, "UI/BarFillXP", Image::Type::Simple);
  // Replaces the Simple type passed to Picture; the fill method and amount below belong to the
  // Filled type.
  xp->type = Image::Type::Filled;
  xp->fillMethod = Image::FillMethod::Horizontal;
  xp->fillAmount = 0.45f;

  RectTransform* note = Node(panel, "Note", {0, -70}, {146, 22});
  // The doubled backslash puts a backslash and the letter n into the string, not a newline
  // character.
  Label(note, "Отличная работа!\\n<i>курсив</i> <size=12>x2</size>");

  // Right top: a scroll view; its rows run past the viewport's bottom edge.
  RectTransform* view = Node(root, "Scroll View", {78, 40}, {150, 80});
  Picture(view, "UI/PanelDark");
  RectTransform* viewport = Node(view, "Viewport", {}, {});
  viewport->Stretch({4, 4}, {4, 4});
  viewport->gameObject().AddComponent<RectMask2D>();
  auto* scroll = view->gameObject().AddComponent<ScrollRect>();
  scroll->viewport = viewport;
  scroll->horizontal = false;
  RectTransform* content = Node(viewport, "Content", {}, {0, 0});
  // Anchored across the viewport's top edge with a top pivot, so the content takes the viewport's
  // width and grows downwards as rows are added.
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  auto* rows = content->gameObject().AddComponent<VerticalLayoutGroup>();
  rows->spacing = 3;
  rows->childForceExpandHeight = false;
  // Gives the content its height from the rows: 8 * 14 + 7 * 3 = 133 units, against a viewport of
  // 80 - 2 * 4 = 72. Without that overflow the mask checks would prove nothing.
  content->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  scroll->content = content;
  for (int i = 0; i < 8; ++i) {
    RectTransform* row = Node(content, "Row", {}, {100, 14});
    auto* bg = row->gameObject().AddComponent<Image>();
    // Even rows are green and odd rows blue. In bytes these are {89, 128, 77} and {64, 89, 153},
    // the values the mask checks search for.
    bg->color = i % 2 ? Color{0.25f, 0.35f, 0.6f, 1} : Color{0.35f, 0.5f, 0.3f, 1};
    row->gameObject().AddComponent<LayoutElement>()->preferredHeightValue = 14;
    RectTransform* text = Node(row, "Text", {}, {});
    text->Stretch({4, 0}, {0, 0});
    Label(text, "Строка " + std::to_string(i + 1), TextAnchor::MiddleLeft);
  }

  // Right bottom: a grid of item frames.
  RectTransform* gridRect = Node(root, "Grid", {78, -50}, {150, 60});
  auto* grid = gridRect->gameObject().AddComponent<GridLayoutGroup>();
  grid->cellSize = {26, 26};
  grid->spacing = {6, 6};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Five cells need 5 * 26 + 4 * 6 = 154 units, slightly more than the rect's 150, so it is this
  // count and not the width that sets the row length. Ten slots make two rows, 58 units high.
  grid->constraintCount = 5;
  grid->childAlignment = TextAnchor::MiddleCenter;
  const char* frames[] = {"UI/Frame_Common", "UI/Frame_Uncommon", "UI/Frame_Rare", "UI/Frame_Legendary", "UI/Frame"};
  // The 1x1 size is a placeholder, as the grid lays its children out by cellSize. With i % 5 both
  // rows show the same five frames.
  for (int i = 0; i < 10; ++i) Picture(Node(gridRect, "Slot", {}, {1, 1}), frames[i % 5]);

  Pixels frame = screen->Capture("ui_panel.png");
  // Stops here on an empty picture, where the checks for absent colours would pass without meaning
  // anything.
  ASSERT_FALSE(frame.IsBlank());

  // The rich text: its pink word is drawn, and the rest in the text colour.
  PixelRect t = Px(title);
  int pink = 0, ink = 0;
  Color32 textColour = Color32::From(rich->color);
  for (int y = t.y; y < t.y + t.h; ++y)
    for (int x = t.x; x < t.x + t.w; ++x) {
      // Near's result counts as 0 or 1, so each sum is the number of matching pixels. The limits
      // below are loose: they show that text was drawn, not which glyphs.
      pink += Near(frame.At(x, y), kPink, 24);
      ink += Near(frame.At(x, y), textColour, 24);
    }
  EXPECT_GT(pink, 20) << "\"мир\" in #FF0AD3";
  EXPECT_GT(ink, 60);

  // Radial fill from the top, clockwise, 30%: the top-right of the disc is filled, the top-left not.
  PixelRect r = Px(radialRect);
  // The disc is 96 pixels wide, so this probe is at (57, 19), about 17 degrees clockwise from the
  // top and inside the 108-degree fill.
  EXPECT_TRUE(Near(frame.At(r.x + r.w * 6 / 10, r.y + r.h / 5), kOrange, 30));
  // The mirrored probe at (38, 19) is about 341 degrees round, which a counter-clockwise fill
  // would have covered.
  EXPECT_FALSE(Near(frame.At(r.x + r.w * 4 / 10, r.y + r.h / 5), kOrange, 30));
  // Straight below the centre is 180 degrees, beyond the end of the fill.
  EXPECT_FALSE(Near(frame.At(r.x + r.w / 2, r.y + r.h * 8 / 10), kOrange, 30));

  // Horizontal fill at 45%: the bar's colour stops before its middle.
  PixelRect b = Px(barFill);
  Color32 filled = frame.At(b.x + b.w / 5, b.y + b.h / 2);
  Color32 empty = frame.At(b.x + b.w * 4 / 5, b.y + b.h / 2);
  // The probes sit at 20% and 80% of the bar, either side of the 45% edge. Comparing them with
  // each other keeps the skin's actual colours out of the test.
  EXPECT_FALSE(Near(filled, empty, 10));

  // The mask: rows continue below the viewport, but nothing of them shows there.
  PixelRect v = Px(viewport);
  // The fifth row spans 68 to 82 units from the content's top and the viewport ends at 72, so an
  // unmasked row would show in this 3-pixel strip.
  EXPECT_FALSE(frame.AnyNear(v.x + 4, v.y + v.h, v.w - 8, 3, {89, 128, 77}, 6));
  EXPECT_FALSE(frame.AnyNear(v.x + 4, v.y + v.h, v.w - 8, 3, {64, 89, 153}, 6));
  // Looks just inside the same edge. It proves that a row really reaches the boundary, so the two
  // checks above cannot pass merely because the list is short.
  EXPECT_TRUE(frame.AnyNear(v.x + 4, v.y + v.h - 4, v.w - 8, 3, {89, 128, 77}, 6) ||
              frame.AnyNear(v.x + 4, v.y + v.h - 4, v.w - 8, 3, {64, 89, 153}, 6))
      << "a row is cut at the viewport's edge";

  // The pressed button takes its pressed tint.
  PixelRect bt = Px(buttonRect);
  // Five pixels in from the left edge, clear of the centred label, so the sample is the button's
  // own picture.
  Vector2 inside{static_cast<float>(bt.x + 5), static_cast<float>(bt.y + bt.h / 2)};
  Color32 before = frame.At(static_cast<int>(inside.x), static_cast<int>(inside.y));
  Press({static_cast<float>(bt.x + bt.w / 2), static_cast<float>(bt.y + bt.h / 2)});
  // Fifteen frames are a quarter of a second, which gives the tint time to settle before it is
  // measured.
  Pixels pressed = screen->Capture("ui_panel_pressed.png", 15);
  ASSERT_TRUE(button->IsPressed());
  Color32 after = pressed.At(static_cast<int>(inside.x), static_cast<int>(inside.y));
  EXPECT_NEAR(after.r, before.r, 3);
  // The expected value is relative to the unpressed pixel: a green of 100 should become 45, within
  // 3 for rounding.
  EXPECT_NEAR(after.g, before.g * 0.45f, 3);
  EXPECT_NEAR(after.b, before.b * 0.45f, 3);
}

TEST_F(UiScreenshotTest, FloatingTextsRiseOverTheWorldBelowTheUi) {
  AddMainCamera({0, 0}, 5.625f, {0.16f, 0.22f, 0.14f, 1});  // 32 px per unit
  FloatingTextStyle damage;
  damage.color = {1, 0.9f, 0.2f, 1};
  damage.fontSize = 16;
  FloatingTextStyle block;
  block.color = {0.4f, 0.8f, 1, 1};
  block.bold = true;
  FloatingTextStyle gold;
  gold.color = {1, 0.8f, 0.1f, 1};
  gold.fontSize = 12;
  // World x -4 lands at 320 - 4 * 32 = 192 pixels and x 4 at 448, which is where the search boxes
  // below are placed.
  FloatingText::Show({-4, 0, 0}, "12", damage);
  FloatingText::Show({0, 0, 0}, "Block!", block);
  FloatingText::Show({4, 0, 0}, "-5 gold", gold);
  // A HUD strip over the middle text: the UI draws above floating texts.
  RectTransform* hud = Node(root, "Hud", {0, 0}, {30, 8});
  hud->gameObject().AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 1};

  Pixels frame = screen->Capture("ui_floating_text.png", 12);  // 0.2 s: risen, not yet fading
  ASSERT_FALSE(frame.IsBlank());
  // Each text has risen above its start point (screen y 180) and shows in its colour.
  EXPECT_TRUE(frame.AnyNear(170, 130, 45, 50, Color32::From(damage.color), 20));
  EXPECT_TRUE(frame.AnyNear(420, 130, 60, 50, Color32::From(gold.color), 20));
  // Starts 10 pixels below the start line, leaving a margin around it.
  EXPECT_FALSE(frame.AnyNear(170, 190, 45, 40, Color32::From(damage.color), 20)) << "nothing below the start";
  PixelRect h = Px(hud);
  EXPECT_FALSE(frame.AnyNear(h.x, h.y, h.w, h.h, Color32::From(block.color), 20)) << "the HUD covers it";

  // Sixty more frames on top of the first 12 make 72 in all, hence the 1.2 s.
  Pixels later = screen->Capture("ui_floating_text_late.png", 60);  // 1.2 s: gone
  EXPECT_FALSE(later.AnyNear(150, 100, 90, 120, Color32::From(damage.color), 20));
  // Zero active texts means they were retired, not just faded until invisible.
  EXPECT_EQ(world->GetModule<FloatingText>()->ActiveCount(), 0);
}

}  // namespace
