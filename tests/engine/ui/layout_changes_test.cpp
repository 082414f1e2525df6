// The layout pass runs only where something it reads changed: changes after a quiet frame are laid
// out in that frame, a quiet frame lays out nothing, and under random edits the rectangles stay
// exactly those of laying out every canvas every time.
#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace {

using namespace engine;

// Builds small UI trees, lets frames run until nothing moves, then makes a change and checks both
// the resulting rectangles and how far the static pass counter of LayoutRebuilder has advanced.
// The hand-written tests use the fixture's own world and canvas. The random test builds two Form
// worlds from the same code, feeds both the same drawn edits through Edit, lays one out with
// RebuildAll and the other with forced rebuilds, and compares them object by object. Counts are
// compared as differences, since the counter is shared by all worlds, and they mean something only
// after Settle has used up earlier changes.
class LayoutChangesTest : public uitest::UiTest {
 protected:
  // A column that gives its rows their preferred heights.
  VerticalLayoutGroup* Column(RectTransform* rt) {
    auto* v = Add<VerticalLayoutGroup>(rt);
    // With expansion on, the rows would also share the list's spare height (rows of 20 and 40 in a
    // list of 100 leave 40), and the offsets the tests expect would no longer be plain sums of
    // preferred heights.
    v->childForceExpandHeight = false;
    return v;
  }
  // A label that sizes itself to its text.
  Text* FittedLabel(RectTransform* parent, const char* name) {
    // The 10x10 size is just a start: both axes are fitted, so after a layout the box measures 8
    // per letter across and 16 per line down, e.g. "ab" gives 16x16.
    RectTransform* rt = Box(parent, name, {}, {10, 10});
    auto* text = Add<Text>(rt);
    text->fontSize = 16;  // the box font advances 8 px at 16 px
    auto* fit = Add<ContentSizeFitter>(rt);
    fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return text;
  }
  // Steps frames until the layout has settled (a pass that moved something is followed by one more).
  void Settle() { Step(3); }
};

TEST_F(LayoutChangesTest, AQuietFrameLaysOutNothing) {
  RectTransform* list = Box(canvasRect, "List", {}, {200, 100});
  Column(list);
  for (int i = 0; i < 3; ++i) Item(list, "Row", 100, 20);
  FittedLabel(canvasRect, "Label")->text = "abc";
  Settle();
  uint64_t before = LayoutRebuilder::PassCount();
  Step(5);
  EXPECT_EQ(LayoutRebuilder::PassCount(), before);
  // A direct call after the stepped frames checks that RebuildAll itself finds nothing to do,
  // whatever else a frame does around it.
  LayoutRebuilder::RebuildAll(*world);
  EXPECT_EQ(LayoutRebuilder::PassCount(), before);
}

TEST_F(LayoutChangesTest, ChangesAfterAQuietFrameAreLaidOutThatFrame) {
  RectTransform* list = Box(canvasRect, "List", {}, {200, 100});
  list->pivot = {0.5f, 1};
  Column(list);
  RectTransform* a = Item(list, "A", 100, 20);
  RectTransform* b = Item(list, "B", 100, 30);
  RectTransform* c = Item(list, "C", 100, 40);
  // B starts inactive and takes no room, so at first C sits right under A at 20. A later case
  // activates B and expects C to move down.
  b->gameObject().SetActive(false);
  Text* label = FittedLabel(canvasRect, "Label");
  label->text = "ab";
  // Screen y runs down, so this is the distance from the list's top edge to the row's top edge, in
  // screen pixels.
  auto top = [&](RectTransform* rt) { return rt->ScreenRect().y - list->ScreenRect().y; };
  // Created by the last case's change and read by its expectation, so it has to live outside both
  // lambdas, which capture it by reference.
  RectTransform* bar = nullptr;

  struct Case {
    const char* what;
    std::function<void()> change;
    std::function<void()> expect;
  };
  // The cases build on each other and must keep their order. Once B is active the tops are A 0, B
  // 20, C 50; with C in front they are C 0, A 40; with C cut to 10 high, A moves to 10.
  std::vector<Case> cases = {
      {"a text grows its fitted box", [&] { label->text = "abcdef"; },
       [&] { EXPECT_NEAR(label->rectTransform().rect().width, 48, 1e-3f); }},
      {"an object activated under a group takes its place",
       [&] { b->gameObject().SetActive(true); },
       [&] {
         EXPECT_NEAR(top(b), 20, 1e-3f);
         EXPECT_NEAR(top(c), 50, 1e-3f);
       }},
      {"a child moved to the front comes first", [&] { c->transform().SetAsFirstSibling(); },
       [&] {
         EXPECT_NEAR(top(c), 0, 1e-3f);
         EXPECT_NEAR(top(a), 40, 1e-3f);
       }},
      {"a layout element's size moves the rows after it",
       [&] { c->GetComponent<LayoutElement>()->preferredHeightValue = 10; },
       [&] { EXPECT_NEAR(top(a), 10, 1e-3f); }},
      {"a size written over the group's is put back", [&] { a->sizeDelta = {7, 7}; },
       [&] { EXPECT_NEAR(a->rect().height, 20, 1e-3f); }},
      {"a fitter enabled again sizes its box",
       [&] {
         // Enabling the fitter has to be the one pending change when the outer loop steps. So the
         // disabling and the new text are each settled first, and the width must still be the 48
         // of "abcdef" before the fitter comes back and makes it 24 for "abc".
         auto* fit = label->GetComponent<ContentSizeFitter>();
         fit->SetEnabled(false);
         Settle();
         label->text = "abc";
         Settle();
         EXPECT_NEAR(label->rectTransform().rect().width, 48, 1e-3f) << "not fitted while disabled";
         fit->SetEnabled(true);
       },
       [&] { EXPECT_NEAR(label->rectTransform().rect().width, 24, 1e-3f); }},
      {"the screen size changes what stretches",
       [&] {
         bar = Box(canvasRect, "Bar", {}, {0, 20});
         // Anchors spanning the full width with a width delta of 0 make the bar as wide as the
         // canvas, so a new screen size alone changes its rectangle.
         bar->anchorMin = {0, 0};
         bar->anchorMax = {1, 0};
         FittedLabel(bar, "Label")->text = "a";
         Settle();
         // Nothing here sets the size back, and top() measures screen pixels, so a case that uses
         // it would see halved offsets if it were placed after this one.
         Screen::SetSize(640, 360);
       },
       [&] {
         EXPECT_NEAR(bar->ScreenRect().width, 640, 1e-3f);
         // One letter is 8 canvas units wide, and 640x360 scales the canvas by 0.5, which leaves 4
         // screen pixels.
         EXPECT_NEAR(bar->GetComponentInChildren<Text>()->rectTransform().ScreenRect().width, 4, 1e-3f)
             << "a text on half the pixels";
       }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    // Uses up whatever the previous case left pending, so the single Step below has to pick up
    // this case's change by itself.
    Settle();
    k.change();
    Step();
    k.expect();
  }
}

TEST_F(LayoutChangesTest, OnlyTheWindowThatChangedIsLaidOut) {
  // The two outer boxes have no layout components, so each fitted label can be laid out without
  // the other.
  Text* left = FittedLabel(Box(canvasRect, "Left", {-200, 0}, {100, 100}), "Label");
  Text* right = FittedLabel(Box(canvasRect, "Right", {200, 0}, {100, 100}), "Label");
  left->text = right->text = "ab";
  Settle();
  uint64_t before = LayoutRebuilder::PassCount();
  left->text = "abcd";
  // Called directly instead of stepping a frame, so that each call's effect on the counter can be
  // checked by itself.
  LayoutRebuilder::RebuildAll(*world);
  EXPECT_EQ(LayoutRebuilder::PassCount(), before + 1);
  EXPECT_NEAR(left->rectTransform().rect().width, 32, 1e-3f);
  EXPECT_NEAR(right->rectTransform().rect().width, 16, 1e-3f);
  LayoutRebuilder::RebuildAll(*world);  // the pass resized the label: one more confirms it settled
  EXPECT_EQ(LayoutRebuilder::PassCount(), before + 2);
  LayoutRebuilder::RebuildAll(*world);
  EXPECT_EQ(LayoutRebuilder::PassCount(), before + 2);
}

TEST_F(LayoutChangesTest, AFittedWindowSettlesOnTheNextFrameAsBefore) {
  // The window fits itself to its rows before the rows fit their texts, so a text that grows is
  // placed in one frame and the window follows in the next: a pass that moved something runs again.
  RectTransform* window = Box(canvasRect, "Window", {}, {200, 10});
  auto* column = Add<VerticalLayoutGroup>(window);
  // The column takes the label's present height instead of setting it, so the height the window is
  // fitted to is known only after the label's own fitter has run. That gives the one-frame lag
  // checked below.
  column->childControlHeight = false;
  column->childForceExpandHeight = false;
  Add<ContentSizeFitter>(window)->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  Text* label = FittedLabel(window, "Label");
  label->text = "a";
  Settle();
  EXPECT_NEAR(window->rect().height, 16, 1e-3f);
  label->text = "a\nb\nc";
  Step();
  // Three lines of 16 make 48. The label reaches it in the first frame; the window is checked one
  // frame later.
  EXPECT_NEAR(label->rectTransform().rect().height, 48, 1e-3f);
  Step();
  EXPECT_NEAR(window->rect().height, 48, 1e-3f);
  Step();  // finds that nothing moved any more
  uint64_t settled = LayoutRebuilder::PassCount();
  Step();
  EXPECT_EQ(LayoutRebuilder::PassCount(), settled);
  EXPECT_NEAR(window->rect().height, 48, 1e-3f);
}

// ---- the same edits on two identical worlds: one laid out where things changed, the other
// every canvas at every pass (as before); their rectangles must agree bit for bit.

struct Form {
  // Each form owns its world, so edits to one tree can't reach the other. Screen and the pass
  // counter are static and shared by both.
  std::unique_ptr<World> world = std::make_unique<World>();

  RectTransform* Node(RectTransform* parent, const std::string& name, Vector2 size) {
    RectTransform* rt = RectTransform::Create(*world, name, parent ? &parent->transform() : nullptr);
    rt->sizeDelta = size;
    return rt;
  }
  Text* Label(RectTransform* parent, const std::string& text, bool fit) {
    RectTransform* rt = Node(parent, "Label", {80, 10});
    auto* t = rt->gameObject().AddComponent<Text>();
    t->fontSize = 16;
    t->text = text;
    // Just the height is fitted: the width stays what the parent or the 80 above gives it, so
    // longer texts wrap and their height depends on their width.
    if (fit) rt->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    return t;
  }

  Form() {
    RectTransform* root = Node(nullptr, "Canvas", {});
    root->gameObject().AddComponent<Canvas>();
    // A window: a column that places fitted texts and rows without sizing them, fitted to them.
    RectTransform* window = Node(root, "Window", {300, 100});
    window->anchoredPosition = {-100, 50};
    window->pivot = {0.5f, 1};
    auto* column = window->gameObject().AddComponent<VerticalLayoutGroup>();
    column->childControlHeight = false;
    column->childForceExpandHeight = false;
    column->spacing = 3;
    column->padding = {4, 4, 5, 5};
    window->gameObject().AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Label(window, "a title that wraps at the width", true);
    for (int r = 0; r < 3; ++r) {
      RectTransform* row = Node(window, "Row", {300, 24});
      auto* h = row->gameObject().AddComponent<HorizontalLayoutGroup>();
      h->spacing = 2;
      // The middle row alone spreads its spare width, so rows with and without expansion are both
      // covered.
      h->childForceExpandWidth = r == 1;
      for (int i = 0; i < 3; ++i) {
        RectTransform* cell = Node(row, "Cell", {30, 20});
        auto* e = cell->gameObject().AddComponent<LayoutElement>();
        // Cells prefer widths of 20, 30 and 40, and the third alone gets a flexible width of 1.
        e->preferredWidthValue = 20.0f + 10.0f * static_cast<float>(i);
        e->flexibleWidthValue = i == 2 ? 1.0f : -1.0f;
      }
      Label(row, "x" + std::to_string(r), false);
    }
    Label(window, "body", true);
    // A grid of pictures with a flexible column count.
    RectTransform* grid = Node(root, "Grid", {250, 200});
    grid->anchoredPosition = {300, -100};
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    // At the starting width of 250, five columns fit (5*40 + 4*5 = 220, while six need 265), so
    // the seven cells take two rows. Edits to the width or the cell size change that count.
    g->cellSize = {40, 30};
    g->spacing = {5, 5};
    for (int i = 0; i < 7; ++i) Node(grid, "Cell", {10, 10})->gameObject().AddComponent<Image>();
    // A box without layout, with a stretched child; a nested canvas with a column of its own.
    RectTransform* box = Node(root, "Box", {120, 60});
    RectTransform* fill = Node(box, "Fill", {});
    fill->Stretch({4, 4}, {4, 4});
    Label(fill, "inside", true);
    RectTransform* nested = Node(root, "Nested", {200, 120});
    nested->gameObject().AddComponent<Canvas>();
    nested->gameObject().AddComponent<VerticalLayoutGroup>();
    for (int i = 0; i < 2; ++i) Label(nested, "n" + std::to_string(i), false);
    // A second root canvas whose own object has a group: it is laid out as a whole.
    RectTransform* bar = Node(nullptr, "BarCanvas", {});
    bar->gameObject().AddComponent<Canvas>();
    bar->gameObject().AddComponent<HorizontalLayoutGroup>()->padding = {10, 10, 600, 10};
    for (int i = 0; i < 3; ++i) Label(Node(bar, "Slot", {50, 50}), "s", true);
  }

  // The position in this list is what ties an object in one form to its twin in the other: Edit
  // picks by index and the comparison pairs by index, so both worlds must return the same order.
  std::vector<RectTransform*> Rects() const { return world->FindAll<RectTransform>(true); }

  void LayOutAsBefore() {
    // Nested canvases are skipped because the rebuild of their root canvas is what covers them.
    for (Canvas* c : world->FindAll<Canvas>())
      if (c->isRootCanvas() && c->enabled()) LayoutRebuilder::ForceRebuildLayoutImmediate(c->rectTransform());
  }
};

// One random edit, chosen by `pick` (the same draws on both forms make the same edit).
void Edit(Form& form, int kind, const std::vector<uint32_t>& pick) {
  // Read again for each edit, since edits add, destroy and reorder objects. The list can't become
  // empty: canvas objects are exempt from destruction.
  std::vector<RectTransform*> rects = form.Rects();
  auto at = [&](size_t i) { return rects[pick[i] % rects.size()]; };
  RectTransform* rt = at(0);
  GameObject& go = rt->gameObject();
  // Canvas objects are never deactivated, moved to another parent or destroyed, which keeps the
  // root canvases in place for the whole run.
  bool canvasObject = go.GetComponent<Canvas>() != nullptr;
  // Ranges from 0.5 to 89.5 and is never a whole number, so the sizes bring fractions into the
  // layout sums.
  float v = static_cast<float>(pick[1] % 90) + 0.5f;
  static const char* const kTexts[] = {"", "ab", "a longer text that wraps over lines", "x\ny\nz"};
  switch (kind) {
    case 0:
      if (auto* t = go.GetComponent<Text>()) t->text = kTexts[pick[1] % 4];
      break;
    case 1:
      if (!canvasObject) go.SetActive(!go.activeSelf());
      break;
    case 2:
      rt->transform().SetSiblingIndex(static_cast<int>(pick[1] % 4));
      break;
    case 3:
      // This may hit a rectangle whose size a group or fitter controls, in which case the layout
      // has to put its own value back.
      rt->sizeDelta = {v, v * 0.5f};
      break;
    case 4:
      rt->anchoredPosition = {v * 0.37f, -v};
      break;
    case 5:
      if (auto* e = go.GetComponent<LayoutElement>()) e->preferredWidthValue = v;
      break;
    case 6:
      for (auto& c : go.components())
        if (dynamic_cast<ILayoutController*>(c.get())) c->SetEnabled(!c->enabled());
      break;
    case 7:
      // The IsChildOf test refuses a target below the moved object, which would close the
      // hierarchy into a loop.
      if (RectTransform* to = at(2); !canvasObject && !to->transform().IsChildOf(&rt->transform()))
        rt->transform().SetParent(&to->transform(), false);
      break;
    case 8:
      // Gives widths of 640, 960 or 1280 and heights of 360, 540 or 720. The screen is shared, but
      // both forms set the same size from the same draws, and both edits come before either
      // layout.
      Screen::SetSize(640 + static_cast<int>(pick[1] % 3) * 320, 360 + static_cast<int>(pick[2] % 3) * 180);
      break;
    case 9:
      rt->transform().SetLocalScale({0.5f + static_cast<float>(pick[1] % 3) * 0.5f, 1, 1});
      break;
    case 10:
      form.Label(rt, kTexts[pick[1] % 4], pick[2] % 2 == 0);
      break;
    case 11:
      // Just childless objects are destroyed, so one edit removes at most one rectangle.
      if (!canvasObject && rt->transform().childCount() == 0) form.world->DestroyImmediate(&go);
      break;
    case 12:
      if (auto* t = go.GetComponent<Text>()) t->fontSize = 8.0f + static_cast<float>(pick[1] % 3) * 8.0f;
      if (auto* g = go.GetComponent<GridLayoutGroup>()) g->cellSize = {v, 20};
      if (auto* h = go.GetComponent<HorizontalOrVerticalLayoutGroup>()) h->childAlignment = TextAnchor::MiddleCenter;
      break;
    case 13:
      rt->pivot = {0, static_cast<float>(pick[1] % 2)};
      break;
    default:  // quiet
      break;
  }
}

class RandomEdits : public LayoutChangesTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(RandomEdits, LayOutExactlyAsLayingOutEverythingEveryPass) {
  Form changed, everything;
  // The seed is the test parameter, and mt19937 yields the same sequence for the same seed, so a
  // failing run can be repeated exactly.
  std::mt19937 rng(GetParam());
  uint64_t passes = LayoutRebuilder::PassCount();
  int quietPasses = 0;
  for (int step = 0; step < 500; ++step) {
    int kind = static_cast<int>(rng() % 24);  // texts change most; kinds above 13 leave the frame quiet
    // Of the 24 values, 20 to 23 join 0, which gives text edits 5 chances in 24, and 14 to 19 do
    // nothing, which is about 125 of the 500 steps.
    if (kind >= 20) kind = 0;
    // Drawn once per step, for quiet kinds too, and handed to both forms. Drawing separately for
    // each form would make their edits differ.
    std::vector<uint32_t> pick = {static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng()),
                                  static_cast<uint32_t>(rng())};
    Edit(changed, kind, pick);
    Edit(everything, kind, pick);
    uint64_t was = LayoutRebuilder::PassCount();
    LayoutRebuilder::RebuildAll(*changed.world);
    everything.LayOutAsBefore();
    // Both layouts lie between the two readings, so this counts quiet steps only as long as forced
    // rebuilds leave PassCount alone.
    if (LayoutRebuilder::PassCount() == was) ++quietPasses;

    std::vector<RectTransform*> a = changed.Rects(), b = everything.Rects();
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
      auto same = [](Vector2 x, Vector2 y) {
        // Compares the bits of both floats with no tolerance: 0 and -0 count as different, and a
        // NaN equals an identical NaN.
        return std::bit_cast<uint64_t>(x) == std::bit_cast<uint64_t>(y);
      };
      bool equal = same(a[i]->anchorMin, b[i]->anchorMin) && same(a[i]->anchorMax, b[i]->anchorMax) &&
                   same(a[i]->pivot, b[i]->pivot) && same(a[i]->sizeDelta, b[i]->sizeDelta) &&
                   same(a[i]->anchoredPosition, b[i]->anchoredPosition);
      // Stops at the first difference, because later steps would only carry it on. The message
      // gives the selectively laid out form first, then the fully laid out one.
      ASSERT_TRUE(equal) << "step " << step << " edit " << kind << ": " << a[i]->gameObject().name << " "
                         << a[i]->sizeDelta.x << "x" << a[i]->sizeDelta.y << " at " << a[i]->anchoredPosition.x
                         << "," << a[i]->anchoredPosition.y << " against " << b[i]->sizeDelta.x << "x"
                         << b[i]->sizeDelta.y << " at " << b[i]->anchoredPosition.x << "," << b[i]->anchoredPosition.y;
    }
  }
  // Set below the expected 125 or so, since a quiet step right after a pass that moved something
  // still runs a confirming pass.
  EXPECT_GT(quietPasses, 80) << "quiet frames lay out nothing";
  EXPECT_GT(LayoutRebuilder::PassCount(), passes + 100) << "edits are laid out";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Values(20261228u, 7u, 1234567u));

}  // namespace
