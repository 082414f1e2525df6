// Widgets and pointer routing, headless: buttons, sliders, toggles, canvas groups, masks, scroll
// views, hover, drop, clones.
#include <gtest/gtest.h>

#include "engine/core/Log.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/Mask.hpp"
#include "engine/ui/RectMask2D.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Toggle.hpp"
#include "engine/ui/UiClone.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace {

using namespace engine;

// Counts what reaches it.
class Probe : public UiBehaviour,
              public IPointerEnterHandler,
              public IPointerExitHandler,
              public IDropHandler,
              public IPointerClickHandler {
 public:
  // Counters start at zero and are public so that a test can read them directly.
  int enters = 0, exits = 0, drops = 0, clicks = 0;
  void OnPointerEnter(PointerEventData&) override { ++enters; }
  void OnPointerExit(PointerEventData&) override { ++exits; }
  void OnDrop(PointerEventData&) override { ++drops; }
  void OnPointerClick(PointerEventData&) override { ++clicks; }
  // Copies through the copy constructor, so a clone starts with the counts its source had reached.
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<Probe>(*this); }
};

// An inventory item that can be picked up and dropped elsewhere.
class DragItem : public UiBehaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
 public:
  int begins = 0, drags = 0, ends = 0;
  void OnBeginDrag(PointerEventData&) override { ++begins; }
  // Moves the item to the pointer on each drag event. It therefore lies between the pointer and
  // whatever is below, unless its graphic stops taking hits.
  void OnDrag(PointerEventData& d) override {
    ++drags;
    rectTransform().SetScreenPosition(d.position);
  }
  void OnEndDrag(PointerEventData&) override { ++ends; }
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<DragItem>(*this); }
};

// Adds builders for the two widgets that several tests share. The tests drive them with the base
// fixture's pointer helpers and read the results straight from the components.
class WidgetsTest : public uitest::UiTest {
 protected:
  // The Image goes on before the Button; the tests then use the button's targetGraphic and image()
  // without assigning either. The listener keeps the raw clicks pointer, so the counter must
  // outlive any click on the button.
  Button* MakeButton(const char* name, Vector2 at, int* clicks) {
    RectTransform* rt = Box(canvasRect, name, at, {120, 40});
    Add<Image>(rt);
    auto* b = Add<Button>(rt);
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
  }
  // Builds a slider with a fill and no handle. The fill area is stretched over the whole track, so
  // a fraction of the track's width is the same fraction of the range.
  Slider* MakeSlider(float min, float max) {
    RectTransform* rt = Box(canvasRect, "Slider", {0, -200}, {200, 20});
    Add<Image>(rt);
    auto* s = Add<Slider>(rt);
    RectTransform* fillArea = Box(rt, "Fill Area", {}, {});
    fillArea->Stretch();
    RectTransform* fill = Box(fillArea, "Fill", {}, {});
    Add<Image>(fill);
    fill->sizeDelta = {};
    s->fillRect = fill;
    s->minValue = min;
    s->maxValue = max;
    return s;
  }
};

// One counter runs through the whole test. It must reach 1 on the first click and stay there while
// each later step removes one condition for a click.
TEST_F(WidgetsTest, ClickReachesOnlyAnInteractableButton) {
  int clicks = 0;
  Button* b = MakeButton("OK", {0, 0}, &clicks);
  Vector2 at = CenterOf(&b->rectTransform());
  Click(at);
  EXPECT_EQ(clicks, 1);
  b->interactable = false;
  Click(at);
  EXPECT_EQ(clicks, 1);
  b->interactable = true;
  // The group sits on the canvas rect, an ancestor, while the button's own flag is on again. A
  // blocked click here can only come from the group.
  auto* group = Add<CanvasGroup>(canvasRect);
  group->interactable = false;
  Click(at);
  EXPECT_EQ(clicks, 1) << "a canvas group above can switch widgets off";
  group->interactable = true;
  Press(at);
  // The button reaches 60 units either side of its centre, so 200 to the right is well outside it.
  Release(at + Vector2{200, 0});
  EXPECT_EQ(clicks, 1) << "releasing elsewhere is no click";
  // The button is interactable again here, so an unchanged count shows that the listener is gone,
  // not that the click was refused.
  b->onClick.RemoveAllListeners();
  Click(at);
  EXPECT_EQ(clicks, 1);
}

// Follows the tint through pressed, highlighted and disabled. Time is stepped before each reading
// because the tint fades to its target instead of jumping.
TEST_F(WidgetsTest, PressedButtonTintsItsGraphic) {
  int clicks = 0;
  Button* b = MakeButton("Tint", {0, 0}, &clicks);
  b->colors.pressedColor = {0.5f, 0.25f, 0, 1};
  Press(CenterOf(&b->rectTransform()));
  StepSeconds(0.2f);
  // The tint is read from CurrentTint, not from the graphic's own color field.
  Color tint = b->targetGraphic->CurrentTint();
  EXPECT_NEAR(tint.r, 0.5f, 1e-3f);
  EXPECT_NEAR(tint.g, 0.25f, 1e-3f);
  // The release happens over the button, so the pointer never leaves and the state goes back to
  // highlighted, not to normal.
  Release(CenterOf(&b->rectTransform()));
  StepSeconds(0.2f);
  EXPECT_NEAR(b->targetGraphic->CurrentTint().g, b->colors.highlightedColor.g, 1e-3f) << "the mouse still hovers";
  b->interactable = false;
  StepSeconds(0.2f);
  EXPECT_NEAR(b->targetGraphic->CurrentTint().a, b->colors.disabledColor.a, 1e-3f);
}

TEST_F(WidgetsTest, SpriteSwapShowsThePressedPicture) {
  int clicks = 0;
  Button* b = MakeButton("Swap", {0, 0}, &clicks);
  b->transition = Selectable::Transition::SpriteSwap;
  // An empty Sprite is enough, because the check compares shared pointers and nothing is drawn.
  auto pressed = std::make_shared<Sprite>();
  b->spriteState.pressedSprite = pressed;
  Press(CenterOf(&b->rectTransform()));
  // Read straight after the press with no StepSeconds, unlike the tint test: a swapped sprite has
  // to show at once.
  EXPECT_EQ(b->image()->activeSprite(), pressed);
  Release(CenterOf(&b->rectTransform()));
  // A null override lets the image's own sprite show again.
  EXPECT_EQ(b->image()->overrideSprite, nullptr);
}

TEST_F(WidgetsTest, SliderNotifiesOnlyWhenAsked) {
  Slider* s = MakeSlider(0, 10);
  std::vector<float> seen;
  // Added after the range is set, so the list records just the calls made below.
  s->onValueChanged.AddListener([&](float v) { seen.push_back(v); });
  s->SetValueWithoutNotify(4);
  EXPECT_EQ(s->value(), 4);
  EXPECT_TRUE(seen.empty());
  s->SetValue(7.5f);
  s->SetValue(7.5f);
  s->SetValue(99);
  // Three calls give two entries: the second 7.5 changes nothing and is not reported, and 99 is
  // clamped to the maximum, so listeners get 10.
  EXPECT_EQ(seen, (std::vector<float>{7.5f, 10}));
  s->wholeNumbers = true;
  // With whole numbers on, 3.6 is rounded to 4, and 4 on a range of 0 to 10 puts the fill's right
  // anchor at 0.4.
  s->SetValue(3.6f);
  EXPECT_EQ(s->value(), 4);
  EXPECT_NEAR(s->fillRect->anchorMax.x, 0.4f, 1e-5f) << "the fill follows the value";
}

// A press jumps to the pointer's place on the track, and moving while held keeps following it:
// 0.25 of the width on a range of 0 to 100 is 25, and 0.9 is 90.
TEST_F(WidgetsTest, PressingAlongASliderSetsItsValue) {
  Slider* s = MakeSlider(0, 100);
  Rect r = s->rectTransform().ScreenRect();
  Press({r.x + r.width * 0.25f, r.y + 10});
  EXPECT_NEAR(s->value(), 25, 0.01f);
  MoveTo({r.x + r.width * 0.9f, r.y + 10});
  EXPECT_NEAR(s->value(), 90, 0.01f);
  // Twice the width is past the right end. The held slider still follows the pointer there, but
  // its value stops at the maximum.
  MoveTo({r.x + r.width * 2, r.y + 10});
  EXPECT_EQ(s->value(), 100);
  Release({r.x, r.y});
}

TEST_F(WidgetsTest, ToggleGroupKeepsOneOn) {
  RectTransform* groupRect = Box(canvasRect, "Tabs", {}, {300, 40});
  auto* group = Add<ToggleGroup>(groupRect);
  std::vector<Toggle*> tabs;
  for (int i = 0; i < 3; ++i) {
    // Centres at -100, 0 and 100 with a width of 90 leave gaps of 10, so a click on one tab cannot
    // touch its neighbour.
    RectTransform* rt = Box(groupRect, "Tab", {-100.0f + 100.0f * i, 0}, {90, 40});
    Add<Image>(rt);
    auto* t = Add<Toggle>(rt);
    // The state is set before the toggle joins the group, so the group starts with exactly one tab
    // on.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    tabs.push_back(t);
  }
  int changes = 0;
  // Listens on the first tab, which is never clicked. Its single change comes from the group
  // switching it off when the third tab goes on.
  tabs[0]->onValueChanged.AddListener([&](bool) { ++changes; });
  Click(CenterOf(&tabs[2]->rectTransform()));
  EXPECT_FALSE(tabs[0]->isOn());
  EXPECT_TRUE(tabs[2]->isOn());
  EXPECT_EQ(changes, 1);
  Click(CenterOf(&tabs[2]->rectTransform()));
  EXPECT_TRUE(tabs[2]->isOn()) << "the last one on stays on";
  // With this flag set, the same click that was refused a moment ago may leave the group with no
  // tab on.
  group->allowSwitchOff = true;
  Click(CenterOf(&tabs[2]->rectTransform()));
  EXPECT_FALSE(group->AnyTogglesOn());
}

// The dimmer and its inner button lie over the first button at the same centre, so one click
// position shows which layer takes the hit.
TEST_F(WidgetsTest, CanvasGroupFadesAndLetsThePointerThrough) {
  int underClicks = 0, overClicks = 0;
  Button* under = MakeButton("Under", {0, 0}, &underClicks);
  RectTransform* panel = Box(canvasRect, "Dimmer", {0, 0}, {400, 400});
  auto* dim = Add<Image>(panel);
  dim->color = {0, 0, 0, 0.5f};
  auto* group = Add<CanvasGroup>(panel);
  RectTransform* inner = Box(panel, "Inner", {0, 0}, {120, 40});
  Add<Image>(inner);
  auto* over = Add<Button>(inner);
  over->onClick.AddListener([&] { ++overClicks; });
  Vector2 at = CenterOf(&under->rectTransform());

  Click(at);
  EXPECT_EQ(overClicks, 1);
  EXPECT_EQ(underClicks, 0);
  // The flag covers the group's whole subtree: the dimmer and the inner button both stop taking
  // hits, and the click falls to the button below.
  group->blocksRaycasts = false;
  Click(at);
  EXPECT_EQ(underClicks, 1) << "the panel no longer takes hits";
  EXPECT_EQ(overClicks, 1);

  group->alpha = 0.5f;
  uitest::RecordingDevice device;
  ui->Draw(*world, device);
  ASSERT_EQ(device.fills.size(), 3u);  // under, dimmer, inner
  // The dimmer's own alpha of 0.5 times the group's 0.5 gives 0.25. The inner image is opaque, so
  // it ends at 0.5.
  EXPECT_NEAR(device.fills[1].color.a, 0.25f, 1e-4f) << "the group's alpha multiplies the graphic's";
  EXPECT_NEAR(device.fills[2].color.a, 0.5f, 1e-4f);
  group->alpha = 0;
  // The record has to be emptied, or the three earlier fills would be counted with the new one.
  device.ClearRecord();
  ui->Draw(*world, device);
  // At a group alpha of 0 the dimmer and inner button are not drawn at all, which leaves the fill
  // of the button outside the group.
  EXPECT_EQ(device.fills.size(), 1u);
}

TEST_F(WidgetsTest, MasksClipDrawingAndHits) {
  RectTransform* viewport = Box(canvasRect, "Viewport", {0, 0}, {100, 100});
  // The viewport has a mask but no Image, so it adds neither a hit nor a fill of its own to the
  // results.
  Add<RectMask2D>(viewport);
  RectTransform* inside = Box(viewport, "Inside", {0, 0}, {50, 50});
  // Centred 120 up with a half height of 25, it starts at 95, beyond the mask's edge at 50.
  RectTransform* outside = Box(viewport, "Outside", {0, 120}, {50, 50});
  Add<Image>(inside);
  Add<Image>(outside);
  EXPECT_EQ(events->RaycastTopmost(CenterOf(inside)), &inside->gameObject());
  EXPECT_EQ(events->RaycastTopmost(CenterOf(outside)), nullptr);

  uitest::RecordingDevice device;
  ui->Draw(*world, device);
  ASSERT_EQ(device.fills.size(), 1u) << "what lies wholly outside the mask is not drawn";
  ASSERT_TRUE(device.fills[0].clip.has_value());
  // The clip is the mask's rect, not the 50x50 image's: 100 pixels a side around the centre (640,
  // 360) begins at (590, 310).
  EXPECT_EQ(*device.fills[0].clip, (PixelRect{590, 310, 100, 100}));
}

TEST_F(WidgetsTest, TopmostTargetFollowsSortingOrderThenHierarchy) {
  RectTransform* a = Box(canvasRect, "First", {0, 0}, {100, 100});
  RectTransform* b = Box(canvasRect, "Second", {0, 0}, {100, 100});
  Add<Image>(a);
  Add<Image>(b);
  Vector2 at = CenterOf(a);
  EXPECT_EQ(events->RaycastTopmost(at), &b->gameObject()) << "later siblings draw on top";
  // Changes nothing but the sibling order, so the new topmost hit follows from the hierarchy and
  // not from creation order.
  a->transform().SetAsLastSibling();
  EXPECT_EQ(events->RaycastTopmost(at), &a->gameObject());

  RectTransform* overlay = RectTransform::Create(*world, "Overlay");
  auto* top = overlay->gameObject().AddComponent<Canvas>();
  // The popup shares the centre of both boxes, so the sorting order of the two canvases decides
  // which one is hit.
  RectTransform* popup = Box(overlay, "Popup", {0, 0}, {20, 20});
  Add<Image>(popup);
  canvas->sortingOrder = 10;
  EXPECT_EQ(events->RaycastTopmost(at), &a->gameObject()) << "the higher canvas wins";
  top->sortingOrder = 20;
  EXPECT_EQ(events->RaycastTopmost(at), &popup->gameObject());
  // This extra Image takes no hits, while the one added to the first box earlier still does. The
  // three results are the two boxes and the popup.
  Add<Image>(a)->raycastTarget = false;
  EXPECT_EQ(events->RaycastAll(at).size(), 3u);
}

TEST_F(WidgetsTest, HoverEntersAndExits) {
  RectTransform* rt = Box(canvasRect, "Tip", {0, 0}, {100, 100});
  Add<Image>(rt);
  auto* probe = Add<Probe>(rt);
  MoveTo(CenterOf(rt));
  // A move inside the same 100x100 box must not count as a second entry.
  MoveTo(CenterOf(rt) + Vector2{10, 0});
  EXPECT_EQ(probe->enters, 1);
  EXPECT_TRUE(events->IsPointerOverGameObject());
  // A point near the screen's corner, where no graphic lies, so the pointer leaves the box and is
  // over nothing.
  MoveTo({5, 5});
  EXPECT_EQ(probe->exits, 1);
  EXPECT_FALSE(events->IsPointerOverGameObject());
}

// Runs a whole drag: press, a move below the threshold, a move to the slot, release. The item
// counts the drag events and the slot counts the drop.
TEST_F(WidgetsTest, DraggedItemDropsOnASlot) {
  RectTransform* slot = Box(canvasRect, "Slot", {200, 0}, {64, 64});
  Add<Image>(slot);
  auto* probe = Add<Probe>(slot);
  RectTransform* itemRect = Box(canvasRect, "Item", {-200, 0}, {48, 48});
  auto* icon = Add<Image>(itemRect);
  auto* item = Add<DragItem>(itemRect);
  Press(CenterOf(itemRect));
  MoveTo(CenterOf(itemRect) + Vector2{5, 0});
  EXPECT_EQ(item->begins, 0) << "small moves stay below the drag threshold";
  icon->raycastTarget = false;  // the dragged icon must not hide the slot under it
  MoveTo(CenterOf(slot));
  EXPECT_EQ(item->begins, 1);
  // A lower bound, because the test does not fix how many drag events one long move produces.
  EXPECT_GE(item->drags, 1);
  Release(CenterOf(slot));
  EXPECT_EQ(item->ends, 1);
  EXPECT_EQ(probe->drops, 1);
  // The press began on the item, so releasing over the slot is a drop there and not a click.
  EXPECT_EQ(probe->clicks, 0);
}

TEST_F(WidgetsTest, ScrollViewDragsAndClampsItsContent) {
  RectTransform* view = Box(canvasRect, "Scroll View", {0, 0}, {200, 100});
  Add<Image>(view);
  Add<RectMask2D>(view);
  auto* scroll = Add<ScrollRect>(view);
  scroll->horizontal = false;
  scroll->movementType = ScrollRect::MovementType::Clamped;
  // With clamping and no inertia the content's position follows from the pointer alone, so exact
  // offsets can be checked.
  scroll->inertia = false;
  // The size is relative to the anchors set below: no extra width over the view, and a height of
  // 300. Against the view's 100 that leaves 200 to scroll.
  RectTransform* content = Box(view, "Content", {}, {0, 300});
  content->anchorMin = {0, 1};
  content->anchorMax = {1, 1};
  content->pivot = {0.5f, 1};
  content->anchoredPosition = {};
  scroll->content = content;
  int clicks = 0;
  RectTransform* rowRect = Box(content, "Row", {0, -20}, {180, 30});
  rowRect->anchorMin = rowRect->anchorMax = {0.5f, 1};
  Add<Image>(rowRect);
  Add<Button>(rowRect)->onClick.AddListener([&] { ++clicks; });
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

  // Taken once before the drag, because the row moves with the content and its centre would change
  // between the moves.
  Vector2 start = CenterOf(rowRect);
  Press(start);
  // Screen y grows downwards, so a negative offset drags up. This first move starts the drag; the
  // next check expects the full 80 from the press point.
  MoveTo(start + Vector2{0, -30});
  MoveTo(start + Vector2{0, -80});
  EXPECT_NEAR(content->anchoredPosition.y, 80, 1e-3f) << "dragging up shows what is below";
  MoveTo(start + Vector2{0, -500});
  // The pointer has gone 500 up, but the content stops at 300 - 100 = 200, where the normalized
  // position is 0; 1 is the top.
  EXPECT_NEAR(content->anchoredPosition.y, 200, 1e-3f) << "clamped at the end of the content";
  EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
  Release(start + Vector2{0, -500});
  EXPECT_EQ(clicks, 0) << "a drag is not a click on the row it began on";

  scroll->SetVerticalNormalizedPosition(1);
  EXPECT_NEAR(content->anchoredPosition.y, 0, 1e-3f);
  InputEvent wheel;
  wheel.type = InputEventType::Wheel;
  wheel.wheelY = -2;  // towards the user: further down the list
  // The pointer has to be over the view before the wheel event is fed, as the drag left it far
  // above.
  MoveTo(CenterOf(view));
  Input::Feed(wheel);
  Step();
  EXPECT_NEAR(content->anchoredPosition.y, 2 * scroll->scrollSensitivity, 1e-3f);
}

TEST_F(WidgetsTest, CloneCopiesSettingsAndPointsInsideReferencesAtTheCopy) {
  RectTransform* row = Box(canvasRect, "Row", {0, 100}, {200, 40});
  auto* bg = Add<Image>(row);
  bg->color = {0.2f, 0.3f, 0.4f, 1};
  auto* button = Add<Button>(row);
  int clicks = 0;
  button->onClick.AddListener([&] { ++clicks; });
  RectTransform* labelRect = Box(row, "Label", {}, {180, 30});
  auto* label = Add<Text>(labelRect);
  label->text = "<b>Сдать</b>";
  label->fontSize = 16;
  Slider* slider = MakeSlider(0, 5);
  // Put under the row before cloning, so that the slider's fillRect is a reference inside the
  // copied subtree.
  slider->transform().SetParent(&row->transform(), false);

  GameObject* copy = UiClone::Instantiate(row->gameObject(), &canvasRect->transform(), true);
  ASSERT_NE(copy, nullptr);
  // The copy arrives inactive, which lets a caller place and fill it before it appears.
  EXPECT_FALSE(copy->activeSelf());
  auto* copyButton = copy->GetComponent<Button>();
  ASSERT_NE(copyButton, nullptr);
  // The reference must lead to the copy's own Image; otherwise pressing the copy would tint the
  // original row.
  EXPECT_EQ(copyButton->targetGraphic.Get(), copy->GetComponent<Image>());
  EXPECT_EQ(copy->GetComponent<Image>()->color, bg->color);
  // Listeners are not carried over, so whoever makes a copy has to add its own.
  EXPECT_EQ(copyButton->onClick.ListenerCount(), 0u);
  Transform* copyLabel = copy->transform().Find("Label");
  ASSERT_NE(copyLabel, nullptr);
  EXPECT_EQ(copyLabel->gameObject().GetComponent<Text>()->text, label->text);
  // The true argument includes inactive objects, which matters because the copy is still switched
  // off.
  auto* copySlider = copy->GetComponentInChildren<Slider>(true);
  ASSERT_NE(copySlider, nullptr);
  EXPECT_TRUE(copySlider->fillRect->transform().IsChildOf(&copy->transform()));

  copy->GetComponent<RectTransform>()->anchoredPosition = {0, -100};
  copy->SetActive(true);
  // The copy adds 10 and the original adds 1, so the total tells them apart: 11 would mean that
  // both listeners ran.
  copyButton->onClick.AddListener([&] { clicks += 10; });
  Click(CenterOf(copy->GetComponent<RectTransform>()));
  EXPECT_EQ(clicks, 10) << "the copy has its own listeners";
}

TEST_F(WidgetsTest, DisabledEventSystemReleasesAndIgnoresPointers) {
  int clicks = 0;
  Button* b = MakeButton("OK", {0, 0}, &clicks);
  Press(CenterOf(&b->rectTransform()));
  EXPECT_TRUE(b->IsPressed());
  // Switching the event system off has to let go of the held button at once, without waiting for a
  // frame or a release.
  events->SetEnabled(false);
  EXPECT_FALSE(b->IsPressed());
  Release(CenterOf(&b->rectTransform()));
  EXPECT_EQ(clicks, 0);
}

TEST_F(WidgetsTest, ThrowingHandlerIsLoggedAndTheFrameGoesOn) {
  int clicks = 0;
  Button* b = MakeButton("Bad", {0, 0}, &clicks);
  // Added after MakeButton's counting listener, so the click is counted and then the exception is
  // thrown.
  b->onClick.AddListener([] { throw std::runtime_error("broken listener"); });
  // Must exist before the click, or the logged error would not be captured. Click returning
  // normally shows that the exception did not escape the event handling.
  LogCapture log;
  Click(CenterOf(&b->rectTransform()));
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(log.Contains("broken listener", LogLevel::Error));
}

}  // namespace
