// The UI's drawing walk: it works each rectangle out once per draw, yet every change made between
// draws moves what is drawn; it finds graphics of derived kinds next to other components, leaves
// out those being destroyed and the subtrees of hidden nested canvases, and fades by the groups.
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace {

using namespace engine;

class DrawWalkTest : public uitest::UiTest {};

// A graphic of the game's own kind, beside a component that is no UI at all.
class Swatch : public Image {
 public:
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<Swatch>(*this); }
};
class Bystander : public Component {};

Rect Drawn(const uitest::RecordingDevice::Fill& f) { return f.rect; }
Rect Expected(const RectTransform* rt) {
  PixelRect p = UiDrawContext::Snap(rt->ScreenRect());
  return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.w), static_cast<float>(p.h)};
}
void ExpectRect(Rect a, Rect b, const char* what) {
  EXPECT_EQ(a.x, b.x) << what;
  EXPECT_EQ(a.y, b.y) << what;
  EXPECT_EQ(a.width, b.width) << what;
  EXPECT_EQ(a.height, b.height) << what;
}

TEST_F(DrawWalkTest, EveryChangeBetweenDrawsMovesWhatIsDrawn) {
  RectTransform* panel = Box(canvasRect, "Panel", {-200, 50}, {300, 200});
  RectTransform* row = Box(panel, "Row", {20, -30}, {120, 40});
  row->gameObject().transform().SetLocalScale({2, 1, 1});
  RectTransform* icon = Box(row, "Icon", {10, 0}, {16, 16});
  Add<Image>(panel);
  Add<Image>(row);
  Add<Image>(icon);
  uitest::RecordingDevice device;
  // The panel's place worked out by hand for the first two (the screen's centre is 640, 360).
  const struct {
    const char* what;
    std::function<void()> change;
    std::optional<Rect> panelAt;
  } changes[] = {
      {"as built", [] {}, Rect{290, 210, 300, 200}},
      {"the panel moved",
       [&] {
         panel->anchoredPosition = {150, -80};
       },
       Rect{640, 340, 300, 200}},
      {"the row grew",
       [&] {
         row->sizeDelta = {60, 90};
       },
       std::nullopt},
      {"the row's scale",
       [&] {
         row->gameObject().transform().SetLocalScale({1, 3, 1});
       },
       std::nullopt},
      {"the icon's anchors",
       [&] {
         icon->anchorMin = {0, 0};
       },
       std::nullopt},
      {"the screen", [&] { Screen::SetSize(1920, 1080); }, std::nullopt},
      {"the canvas's scaling", [&] { canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize; }, std::nullopt},
  };
  for (const auto& c : changes) {
    c.change();
    device.ClearRecord();
    ui->Draw(*world, device);
    ASSERT_EQ(device.fills.size(), 3u) << c.what;
    if (c.panelAt) ExpectRect(Drawn(device.fills[0]), *c.panelAt, c.what);
    ExpectRect(Drawn(device.fills[0]), Expected(panel), c.what);
    ExpectRect(Drawn(device.fills[1]), Expected(row), c.what);
    ExpectRect(Drawn(device.fills[2]), Expected(icon), c.what);
  }
}

TEST_F(DrawWalkTest, GraphicsOfEveryKindAreFoundAndWhatGoesIsLeftOut) {
  RectTransform* box = Box(canvasRect, "Box", {0, 0}, {100, 100});
  Add<Bystander>(box);
  auto* plain = Add<Image>(box);
  plain->color = {1, 0, 0, 1};
  auto* own = Add<Swatch>(box);
  own->color = {0, 1, 0, 1};
  auto* group = Add<CanvasGroup>(box);
  group->alpha = 0.5f;
  RectTransform* hiddenLayer = Box(box, "HiddenLayer", {0, 0}, {50, 50});
  auto* nested = Add<Canvas>(hiddenLayer);
  nested->SetEnabled(false);
  Add<Image>(Box(hiddenLayer, "UnderHidden", {0, 0}, {10, 10}));

  uitest::RecordingDevice device;
  ui->Draw(*world, device);
  ASSERT_EQ(device.fills.size(), 2u) << "a hidden nested canvas hides what is under it";
  EXPECT_EQ(device.fills[0].color.r, 1.0f);
  EXPECT_EQ(device.fills[1].color.g, 1.0f) << "a graphic of a derived kind is drawn, in component order";
  EXPECT_FLOAT_EQ(device.fills[1].color.a, 0.5f) << "faded by the group";

  world->Destroy(plain);  // goes at the frame's end; from now on it is not drawn
  device.ClearRecord();
  ui->Draw(*world, device);
  ASSERT_EQ(device.fills.size(), 1u);
  EXPECT_EQ(device.fills[0].color.g, 1.0f);

  nested->SetEnabled(true);
  device.ClearRecord();
  ui->Draw(*world, device);
  EXPECT_EQ(device.fills.size(), 2u) << "the nested canvas shown again draws its subtree";
}

}  // namespace
