// Cost of the UI: 200 elements (skinned images, texts, buttons with labels) in grid and list layouts,
// laid out and drawn every frame by the software renderer at 1280x720; and the layout alone: every
// frame, after a frame that changed nothing, and with one text of the list changing each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/backend/sdl/SdlRenderDevice.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiModule.hpp"
#include "engine/ui/UiSkin.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"

namespace {

using namespace engine;

RectTransform* Node(World& world, RectTransform* parent, const char* name) {
  return RectTransform::Create(world, name, &parent->transform());
}

// 50 slots (frame + filled icon) in a grid, 25 list rows (image + rich text) and 25 buttons with
// labels: 200 graphics.
void BuildScreen(World& world) {
  RectTransform* root = RectTransform::Create(world, "Canvas");
  root->gameObject().AddComponent<Canvas>();

  RectTransform* grid = Node(world, root, "Grid");
  grid->anchoredPosition = {-320, 0};
  grid->sizeDelta = {600, 680};
  auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
  g->cellSize = {56, 56};
  g->spacing = {6, 6};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 6;
  for (int i = 0; i < 50; ++i) {
    RectTransform* slot = Node(world, grid, "Slot");
    auto* frame = slot->gameObject().AddComponent<Image>();
    frame->sprite = UiSkin::Get(i % 2 ? "UI/Frame_Rare" : "UI/Frame_Common");
    frame->type = Image::Type::Sliced;
    RectTransform* icon = Node(world, slot, "Icon");
    icon->Stretch({8, 8}, {8, 8});
    auto* fill = icon->gameObject().AddComponent<Image>();
    fill->sprite = UiSkin::Get("UI/Circle");
    fill->type = Image::Type::Filled;
    fill->fillAmount = static_cast<float>(i % 10) / 10.0f;
  }

  RectTransform* list = Node(world, root, "List");
  list->anchoredPosition = {320, 180};
  list->sizeDelta = {560, 340};
  auto* v = list->gameObject().AddComponent<VerticalLayoutGroup>();
  v->spacing = 2;
  for (int i = 0; i < 25; ++i) {
    RectTransform* row = Node(world, list, "Row");
    auto* bg = row->gameObject().AddComponent<Image>();
    bg->sprite = UiSkin::Get("UI/PanelDark");
    bg->type = Image::Type::Sliced;
    RectTransform* label = Node(world, row, "Text");
    label->Stretch({8, 0}, {8, 0});
    auto* t = label->gameObject().AddComponent<Text>();
    t->text = "Задание " + std::to_string(i + 1) + ": <color=#7CFF0A>" + std::to_string(i * 3) + "/60</color>";
    t->fontSize = 16;
    t->alignment = TextAnchor::MiddleLeft;
  }

  for (int i = 0; i < 25; ++i) {
    RectTransform* b = Node(world, root, "Button");
    b->anchoredPosition = {100.0f + 110.0f * static_cast<float>(i % 5), -40.0f - 50.0f * static_cast<float>(i / 5)};
    b->sizeDelta = {100, 40};
    auto* img = b->gameObject().AddComponent<Image>();
    img->sprite = UiSkin::Get("UI/Button");
    img->type = Image::Type::Sliced;
    b->gameObject().AddComponent<Button>();
    RectTransform* label = Node(world, b, "Text");
    label->Stretch();
    auto* t = label->gameObject().AddComponent<Text>();
    t->text = "Кнопка " + std::to_string(i + 1);
    t->fontSize = 16;
    t->alignment = TextAnchor::MiddleCenter;
  }
}

void BM_Ui200LayoutAndDraw(benchmark::State& state) {
  Screen::SetSize(1280, 720);
  auto device = SdlRenderDevice::CreateOffscreen(1280, 720);
  if (!device) {
    state.SkipWithError("no software renderer");
    return;
  }
  {
    World world;
    UiModule* ui = UiModule::Install(world);
    BuildScreen(world);
    ui->Draw(world, *device);  // glyphs and textures uploaded once, outside the timing
    for (auto _ : state) {
      device->Clear(Color::Black());
      ui->Draw(world, *device);
    }
    state.counters["objects"] = static_cast<double>(world.ObjectCount());
  }
  device.reset();
  Font::Reset();
  UiSkin::Reset();
}

void BM_Ui200LayoutOnly(benchmark::State& state) {
  Screen::SetSize(1280, 720);
  World world;
  UiModule::Install(world);
  BuildScreen(world);
  for (auto _ : state) LayoutRebuilder::RebuildAll(world);
  Font::Reset();
  UiSkin::Reset();
}

// The layout pass of a frame in which nothing changed since the last one.
void BM_Ui200LayoutNothingChanged(benchmark::State& state) {
  Screen::SetSize(1280, 720);
  World world;
  UiModule::Install(world);
  BuildScreen(world);
  LayoutRebuilder::RebuildAll(world);
  for (auto _ : state) LayoutRebuilder::RebuildAll(world);
  Font::Reset();
  UiSkin::Reset();
}

// The layout pass of frames in which one list row's text changes (a counter ticking).
void BM_Ui200LayoutOneTextChanges(benchmark::State& state) {
  Screen::SetSize(1280, 720);
  World world;
  UiModule::Install(world);
  BuildScreen(world);
  Text* row = nullptr;
  for (Text* t : world.FindAll<Text>())
    if (t->text.starts_with("Задание 7:")) row = t;
  if (!row) {
    state.SkipWithError("no list row");
    return;
  }
  LayoutRebuilder::RebuildAll(world);
  int tick = 0;
  for (auto _ : state) {
    row->text = "Задание 7: <color=#7CFF0A>" + std::to_string(++tick % 60) + "/60</color>";
    LayoutRebuilder::RebuildAll(world);
  }
  Font::Reset();
  UiSkin::Reset();
}

}  // namespace

BENCHMARK(BM_Ui200LayoutAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Ui200LayoutOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ui200LayoutNothingChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ui200LayoutOneTextChanges)->Unit(benchmark::kMicrosecond);
