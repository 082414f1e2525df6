// Rect transforms, canvas scaling and layout groups, headless.
#include <gtest/gtest.h>

#include "engine/ui/ContentSizeFitter.hpp"
#include "engine/ui/GridLayoutGroup.hpp"
#include "engine/ui/HorizontalLayoutGroup.hpp"
#include "engine/ui/LayoutElement.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/VerticalLayoutGroup.hpp"
#include "tests/engine/ui/UiTestSupport.hpp"

namespace {

using namespace engine;

using RectLayoutTest = uitest::UiTest;

// Places rectangles by anchors, pivots, groups, grids and fitters, and compares them with
// positions worked out by hand. Expected rectangles are in screen pixels with the origin at the
// top left and y running down, while anchored positions and local points have y running up. The
// expected numbers assume a 1280x720 screen at canvas scale 1 unless a test sets another size.
// Group tests build their children first and then force a rebuild of the group's rectangle,
// because changed settings show in the children only after a layout; one test steps whole frames
// instead.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 0.01f);
  EXPECT_NEAR(got.y, want.y, 0.01f);
  EXPECT_NEAR(got.width, want.width, 0.01f);
  EXPECT_NEAR(got.height, want.height, 0.01f);
}

TEST_F(RectLayoutTest, AnchorsPivotAndOffsetsPlaceTheRectOnScreen) {
  struct Case {
    const char* what;
    Vector2 anchorMin, anchorMax, pivot, position, size;
    Rect screen;  // top-left, y down
  };
  // Centred: the middle is (640, 360), so a 100x50 box starts at (590, 335). Bottom-right: the
  // pivot lands on (1275, 715), and a 40x30 box ending there starts at (1235, 685). Stretched: a
  // size of (-20, -40) is added to the full 1280x720, leaving 1260x680. Up: 360 - 100 - 5 = 255.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {590, 335, 100, 50}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 20, 100, 50}},
      {"bottom-right corner", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {40, 30}, {1235, 685, 40, 30}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40}, {10, 20, 1260, 680}},
      {"up is up", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 100}, {10, 10}, {635, 255, 10, 10}},
  };
  for (const Case& c : cases) {
    RectTransform* rt = Box(canvasRect, c.what, c.position, c.size);
    // The anchors and pivot are written after the position and size, and the expected numbers rely
    // on those two keeping their values and being read against the new anchors.
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    SCOPED_TRACE(c.what);
    ExpectRect(rt->ScreenRect(), c.screen);
  }
}

TEST_F(RectLayoutTest, ChildrenFollowTheirParentsScale) {
  RectTransform* panel = Box(canvasRect, "Panel", {0, 0}, {200, 100});
  panel->transform().SetLocalScale({2, 2, 1});
  RectTransform* child = Box(panel, "Child", {25, 0}, {10, 10});
  // The parent's scale of 2 applies to the child's offset and its size: 25 becomes 50 right of the
  // middle, and 10 becomes 20, so the left edge is 640 + 50 - 10.
  ExpectRect(child->ScreenRect(), {640 + 50 - 10, 360 - 10, 20, 20});
  EXPECT_EQ(child->PixelScale(), (Vector2{2, 2}));
}

TEST_F(RectLayoutTest, ScreenPointsMapToLocalPointsWithYUp) {
  RectTransform* stick = Box(canvasRect, "Stick", {-400, -200}, {100, 100});
  Vector2 centre = stick->ScreenRect().Center();
  Vector2 local;
  ASSERT_TRUE(RectTransform::ScreenPointToLocalPointInRectangle(stick, centre + Vector2{30, -40}, local));
  EXPECT_NEAR(local.x, 30, 1e-3f);
  EXPECT_NEAR(local.y, 40, 1e-3f) << "a point above the centre on screen is up locally";
  EXPECT_TRUE(RectTransform::RectangleContainsScreenPoint(stick, centre));
  // The box reaches 50 from its centre, so 60 to the right is outside.
  EXPECT_FALSE(RectTransform::RectangleContainsScreenPoint(stick, centre + Vector2{60, 0}));
  // A null rectangle is reported as a failed conversion through the return value.
  EXPECT_FALSE(RectTransform::ScreenPointToLocalPointInRectangle(nullptr, centre, local));
}

TEST_F(RectLayoutTest, SetScreenPositionPutsThePivotThere) {
  RectTransform* bar = Box(canvasRect, "Bar", {}, {60, 8});
  bar->SetScreenPosition({300, 100});
  EXPECT_NEAR(bar->ScreenPosition().x, 300, 1e-3f);
  EXPECT_NEAR(bar->ScreenPosition().y, 100, 1e-3f);
}

TEST_F(RectLayoutTest, SizeWithCurrentAnchorsKeepsStretching) {
  RectTransform* rt = Box(canvasRect, "Wide", {}, {0, 0});
  rt->anchorMin = {0.25f, 0.5f};
  rt->anchorMax = {0.75f, 0.5f};
  // The anchors span half of 1280, which is 640, so a width of 700 is stored as a delta of 60.
  // Vertically the anchors coincide and the delta is the height itself.
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 700);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
  EXPECT_NEAR(rt->rect().width, 700, 1e-3f);
  EXPECT_NEAR(rt->sizeDelta.x, 60, 1e-3f);
  EXPECT_NEAR(rt->rect().height, 30, 1e-3f);
}

TEST_F(RectLayoutTest, CanvasScalesWithTheScreen) {
  struct Case {
    int w, h;
    float match, scale;
  };
  // The scale blends the ratios to 1280x720. At 1280x1440 the width ratio is 1 and the height
  // ratio 2: match 0 takes the width, match 1 the height, and 0.5 gives their geometric mean, the
  // square root of 2.
  const Case cases[] = {{1280, 720, 0.5f, 1}, {2560, 1440, 0.5f, 2},        {1280, 1440, 0, 1},
                        {1280, 1440, 1, 2},   {1280, 1440, 0.5f, 1.41421f}, {640, 360, 0.5f, 0.5f}};
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    canvas->matchWidthOrHeight = c.match;
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4f) << c.w << "x" << c.h << " match " << c.match;
  }
  Screen::SetSize(2560, 1440);
  RectTransform* rt = Box(canvasRect, "Box", {0, 0}, {100, 50});
  // Both ratios are 2 here, so the match value left by the loop makes no difference. The 100x50
  // box covers 200x100 pixels around (1280, 720).
  ExpectRect(rt->ScreenRect(), {1280 - 100, 720 - 50, 200, 100});
  canvas->scaleMode = Canvas::ScaleMode::ConstantPixelSize;
  // In this mode the factor is used as it is, even though the screen is still 2560x1440.
  canvas->constantScaleFactor = 3;
  EXPECT_EQ(canvas->scaleFactor(), 3);
  Screen::SetSize(1900, 1070);
  canvas->scaleMode = Canvas::ScaleMode::ScaleWithScreenSize;
  canvas->integerScale = true;
  EXPECT_EQ(canvas->scaleFactor(), 1) << "1.48 rounds down to a whole scale";
}

TEST_F(RectLayoutTest, HorizontalGroupPlacesChildrenLeftToRight) {
  RectTransform* row = Box(canvasRect, "Row", {}, {400, 60});
  auto* h = Add<HorizontalLayoutGroup>(row);
  h->spacing = 10;
  h->padding.left = 5;
  h->padding.top = 4;
  // With expansion off, children keep their preferred sizes and the spare width stays empty at the
  // right, which the first set of positions depends on.
  h->childForceExpandWidth = h->childForceExpandHeight = false;
  RectTransform* a = Item(row, "A", 50, 20);
  RectTransform* b = Item(row, "B", 80, 30);
  // An inactive child must take neither width nor spacing. If it were counted, C and both
  // preferred sizes would be far off.
  RectTransform* hidden = Item(row, "Hidden", 999, 999);
  hidden->gameObject().SetActive(false);
  RectTransform* c = Item(row, "C", 30, 20);
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  float left = row->ScreenRect().x, top = row->ScreenRect().y;
  ExpectRect(a->ScreenRect(), {left + 5, top + 4, 50, 20});
  // B starts after the padding, A and one gap: 5 + 50 + 10 = 65. C follows at 65 + 80 + 10 = 155.
  ExpectRect(b->ScreenRect(), {left + 65, top + 4, 80, 30});
  ExpectRect(c->ScreenRect(), {left + 155, top + 4, 30, 20});
  EXPECT_NEAR(h->preferredWidth(), 5 + 50 + 10 + 80 + 10 + 30, 1e-3f);
  // Across the row the group asks for its tallest child, B with 30, plus the top padding.
  EXPECT_NEAR(h->preferredHeight(), 4 + 30, 1e-3f);

  // Spare width goes to the children when they expand.
  h->childForceExpandWidth = true;
  LayoutRebuilder::ForceRebuildLayoutImmediate(row);
  // The children prefer 160 and the two gaps take 20, so 215 of the 395 inside the padding is
  // left, about 71.67 for each of the three.
  float spare = (400 - 5 - (160 + 20)) / 3.0f;
  EXPECT_NEAR(a->rect().width, 50 + spare, 1e-3f);
  EXPECT_NEAR(c->ScreenRect().x + c->ScreenRect().width, left + 400, 1e-3f);
}

TEST_F(RectLayoutTest, VerticalGroupAlignsChildrenItDoesNotSize) {
  RectTransform* column = Box(canvasRect, "Column", {}, {200, 300});
  auto* v = Add<VerticalLayoutGroup>(column);
  v->spacing = 5;
  // The group now moves the children without resizing them, so the sizes passed to Box below must
  // come through unchanged.
  v->childControlWidth = v->childControlHeight = false;
  v->childForceExpandWidth = v->childForceExpandHeight = false;
  v->childAlignment = TextAnchor::UpperCenter;
  RectTransform* a = Box(column, "A", {}, {100, 40});
  RectTransform* b = Box(column, "B", {}, {60, 20});
  LayoutRebuilder::ForceRebuildLayoutImmediate(column);
  Rect col = column->ScreenRect();
  // Centred in 200: (200 - 100) / 2 = 50 for A and (200 - 60) / 2 = 70 for B, which also starts
  // one gap below A, at 40 + 5.
  ExpectRect(a->ScreenRect(), {col.x + 50, col.y, 100, 40});
  ExpectRect(b->ScreenRect(), {col.x + 70, col.y + 45, 60, 20});
}

TEST_F(RectLayoutTest, GridFillsRowsFromTheStartCorner) {
  RectTransform* grid = Box(canvasRect, "Grid", {}, {300, 300});
  auto* g = Add<GridLayoutGroup>(grid);
  g->cellSize = {50, 40};
  g->spacing = {10, 5};
  g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  g->constraintCount = 2;
  std::vector<RectTransform*> cells;
  // The 1x1 size should not survive: the grid gives each child its cell size.
  for (int i = 0; i < 5; ++i) cells.push_back(Box(grid, "Cell", {}, {1, 1}));
  LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  Rect r = grid->ScreenRect();
  // Each column step is 50 + 10 and each row step 40 + 5. With two columns, the fifth cell starts
  // a third row.
  const Vector2 expected[] = {{0, 0}, {60, 0}, {0, 45}, {60, 45}, {0, 90}};
  for (int i = 0; i < 5; ++i)
    ExpectRect(cells[static_cast<size_t>(i)]->ScreenRect(), {r.x + expected[i].x, r.y + expected[i].y, 50, 40});
  // Two columns need 2*50 + 10 = 110, and three rows need 3*40 + 2*5 = 130.
  EXPECT_NEAR(g->preferredWidth(), 110, 1e-3f);
  EXPECT_NEAR(g->preferredHeight(), 130, 1e-3f);

  g->startCorner = GridLayoutGroup::Corner::UpperRight;
  // The start corner sets which end of a row is filled first, and the alignment moves the 110 wide
  // block to the right side of the 300 wide grid. The expected positions need both.
  g->childAlignment = TextAnchor::UpperRight;
  LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  EXPECT_NEAR(cells[0]->ScreenRect().x, r.x + 300 - 50, 1e-3f) << "the first cell is at the right";
  EXPECT_NEAR(cells[1]->ScreenRect().x, r.x + 300 - 110, 1e-3f);
}

TEST_F(RectLayoutTest, FlexibleGridCountsColumnsFromItsWidth) {
  RectTransform* grid = Box(canvasRect, "Grid", {}, {175, 100});
  auto* g = Add<GridLayoutGroup>(grid);
  g->cellSize = {50, 50};
  g->spacing = {10, 10};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 4; ++i) cells.push_back(Box(grid, "Cell", {}, {1, 1}));
  LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
  Rect r = grid->ScreenRect();
  // Three columns take 3*50 + 2*10 = 170, and a fourth would need 230, so the fourth cell wraps to
  // y = 50 + 10.
  EXPECT_NEAR(cells[2]->ScreenRect().x, r.x + 120, 1e-3f) << "three columns fit in 175";
  EXPECT_NEAR(cells[3]->ScreenRect().y, r.y + 60, 1e-3f);
}

TEST_F(RectLayoutTest, FitterSizesAListToItsRowsAndTheCanvasRebuildsEachFrame) {
  RectTransform* list = Box(canvasRect, "List", {}, {200, 10});
  list->pivot = {0.5f, 1};
  auto* v = Add<VerticalLayoutGroup>(list);
  v->spacing = 2;
  v->padding.top = v->padding.bottom = 3;
  // The column would otherwise be free to stretch its rows, and the height sums below count rows
  // of exactly 20.
  v->childForceExpandHeight = false;
  auto* fit = Add<ContentSizeFitter>(list);
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  for (int i = 0; i < 3; ++i) Item(list, "Row", 100, 20);
  Step();
  EXPECT_NEAR(list->rect().height, 3 + 20 * 3 + 2 * 2 + 3, 1e-3f);
  // No forced rebuild follows: adding a child has to be enough for the next frame to lay the list
  // out again, from 70 to 92 high.
  Item(list, "Row", 100, 20);
  Step();
  EXPECT_NEAR(list->rect().height, 3 + 20 * 4 + 2 * 3 + 3, 1e-3f);
}

TEST_F(RectLayoutTest, TextReportsItsPreferredSize) {
  RectTransform* label = Box(canvasRect, "Label", {}, {40, 10});
  auto* text = Add<Text>(label);
  text->fontSize = 16;  // the box font advances 8 px at 16 px
  text->text = "abcd\nab";
  // The preferred width ignores the box: it is the longest line unwrapped, 4 letters of 8. The
  // preferred height below does depend on the present width of 40.
  EXPECT_NEAR(text->preferredWidth(), 32, 1e-3f);
  EXPECT_NEAR(text->preferredHeight(), 32, 1e-3f) << "wrapped at 40 px: two lines of 16";
  text->text = "abcdef";
  EXPECT_NEAR(text->preferredHeight(), 32, 1e-3f) << "48 px wraps inside a word at 40 px";
  auto* fit = Add<ContentSizeFitter>(label);
  fit->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
  LayoutRebuilder::ForceRebuildLayoutImmediate(label);
  // Six letters of 8 make 48, so the fitter widens the box past the 40 at which the word had to
  // break.
  EXPECT_NEAR(label->rect().width, 48, 1e-3f);
}

}  // namespace
