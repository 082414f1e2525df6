/*
 * Works out where a UI rectangle lies on the screen, and converts points both ways. A local
 * rectangle comes from the parent's size, the anchors and sizeDelta; the mapping to canvas pixels
 * chains offsets and scales from parent to child, starting at a root canvas or at the plain
 * screen. Canvas pixels have y up and screen points y down, so the conversions flip y. While a
 * FrozenScope is open, both results are kept per rectangle, and a change made after the first
 * query does not show until the scope ends.
 */
#include "engine/ui/RectTransform.hpp"

#include "engine/core/World.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/UiRoles.hpp"

namespace engine {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
Vector2 ScreenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }
const Canvas* CanvasOf(const GameObject& go) { return UiRoles::First<Canvas>(go, UiRoles::kCanvas); }
bool IsRootCanvasObject(const GameObject& go) {
  const Canvas* c = CanvasOf(go);
  return c && c->isRootCanvas();
}
}  // namespace

// Nested scopes join the outermost one, which alone opens and closes the epoch. Each outermost
// scope takes a new number, so results kept under an earlier one become stale without visiting the
// rectangles.
RectTransform::FrozenScope::FrozenScope() : outermost_(frozenEpoch_ == 0) {
  if (outermost_) frozenEpoch_ = ++lastEpoch_;
}

RectTransform::FrozenScope::~FrozenScope() {
  if (outermost_) frozenEpoch_ = 0;
}

// Null means no scope is open and the caller must work the value out afresh. Otherwise results
// from an older epoch are dropped on first use.
RectTransform::Memo* RectTransform::FrozenMemo() const {
  if (frozenEpoch_ == 0) return nullptr;
  if (memo_.epoch != frozenEpoch_) {
    memo_.epoch = frozenEpoch_;
    memo_.hasRect = memo_.hasMapping = false;
  }
  return &memo_;
}

RectTransform& RectTransform::Of(GameObject& object) {
  if (auto* rt = UiRoles::First<RectTransform>(object, UiRoles::kRectTransform)) return *rt;
  return *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::Create(World& world, std::string name, Transform* parent) {
  GameObject* go = world.CreateObject(std::move(name), parent);
  return &Of(*go);
}

RectTransform* RectTransform::parentRect() const {
  // A root canvas takes its size from the screen, so a rectangle above it does not count as its
  // parent.
  if (IsRootCanvasObject(gameObject())) return nullptr;
  Transform* p = transform().parent();
  // Only the direct parent is asked: a plain object in between hides any rectangle further up, and
  // the screen then stands in as the parent.
  return p ? UiRoles::First<RectTransform>(p->gameObject(), UiRoles::kRectTransform) : nullptr;
}

Canvas* RectTransform::rootCanvas() const {
  Canvas* found = nullptr;
  // Climbs to the top and keeps overwriting, so the outermost canvas wins over nested ones.
  for (Transform* t = &transform(); t; t = t->parent())
    if (auto* c = UiRoles::First<Canvas>(t->gameObject(), UiRoles::kCanvas)) found = c;
  return found;
}

Vector2 RectTransform::ParentSize() const {
  if (RectTransform* p = parentRect()) return p->size();
  return ScreenSize();
}

Rect RectTransform::rect() const {
  Memo* memo = FrozenMemo();
  if (!memo) return WorkOutRect();
  if (!memo->hasRect) {
    memo->rect = WorkOutRect();
    memo->hasRect = true;
  }
  return memo->rect;
}

Rect RectTransform::WorkOutRect() const {
  Vector2 size;
  if (IsRootCanvasObject(gameObject())) {
    float s = CanvasOf(gameObject())->scaleFactor();
    // A 1920 x 1080 screen at scale 2 gives a canvas of 960 x 540 units. A scale of zero or less
    // is taken as 1 to keep the division valid.
    size = ScreenSize() / (s > 0 ? s : 1);
  } else {
    // A parent 400 wide with anchors 0.25 and 0.75 and a sizeDelta of 20 gives 200 + 20 = 220.
    // With equal anchors the size is sizeDelta alone.
    size = Mul(ParentSize(), anchorMax - anchorMin) + sizeDelta;
  }
  // The pivot is the local origin, so a width of 100 with pivot 0.5 starts at -50.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

RectTransform::Mapping RectTransform::LocalToCanvasPixels() const {
  Memo* memo = FrozenMemo();
  if (!memo) return WorkOutMapping();
  if (!memo->hasMapping) {
    memo->mapping = WorkOutMapping();
    memo->hasMapping = true;
  }
  return memo->mapping;
}

RectTransform::Mapping RectTransform::WorkOutMapping() const {
  if (IsRootCanvasObject(gameObject())) {
    float s = CanvasOf(gameObject())->scaleFactor();
    return {Mul(ScreenSize(), pivot), {s, s}};
  }
  Rect pr{0, 0, ScreenSize().x, ScreenSize().y};
  Mapping pm;
  if (RectTransform* parent = parentRect()) {
    pr = parent->rect();
    pm = parent->LocalToCanvasPixels();
  }
  Vector2 parentSize{pr.width, pr.height};
  Vector2 parentMin{pr.x, pr.y};
  Vector2 aMin = parentMin + Mul(parentSize, anchorMin);
  Vector2 aMax = parentMin + Mul(parentSize, anchorMax);
  // A parent 400 wide with its pivot in the middle starts at -200; anchors at 0.5 and an anchored
  // position of 30 put this pivot at 30 in the parent's space.
  Vector2 pivotPos = aMin + Mul(aMax - aMin, pivot) + anchoredPosition;
  Vector3 ls = transform().localScale();
  // The object's own scale enters only the returned scale: it stretches the contents around the
  // pivot without moving the pivot.
  return {pm.offset + Mul(pm.scale, pivotPos), Mul(pm.scale, {ls.x, ls.y})};
}

Vector2 RectTransform::LocalToScreenPoint(Vector2 local) const {
  Mapping m = LocalToCanvasPixels();
  Vector2 p = m.offset + Mul(m.scale, local);
  return {p.x, static_cast<float>(Screen::height()) - p.y};
}

Vector2 RectTransform::ScreenToLocalPoint(Vector2 screen) const {
  Mapping m = LocalToCanvasPixels();
  Vector2 p{screen.x, static_cast<float>(Screen::height()) - screen.y};
  // An axis scaled to zero cannot be inverted and yields 0.
  auto div = [](float v, float s) { return s != 0 ? v / s : 0.0f; };
  return {div(p.x - m.offset.x, m.scale.x), div(p.y - m.offset.y, m.scale.y)};
}

Vector2 RectTransform::PixelScale() const { return LocalToCanvasPixels().scale; }

Rect RectTransform::ScreenRect() const {
  Rect r = rect();
  Vector2 a = LocalToScreenPoint({r.x, r.y});
  Vector2 b = LocalToScreenPoint({r.x + r.width, r.y + r.height});
  // Flipping y swaps the lower and upper corners, and a negative scale swaps sides, so the corners
  // are sorted to keep width and height from going negative.
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  return {x0, y0, x1 - x0, y1 - y0};
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() const {
  Rect r = rect();
  // In local terms the order is bottom-left, top-left, top-right, bottom-right.
  return {LocalToScreenPoint({r.x, r.y}), LocalToScreenPoint({r.x, r.y + r.height}),
          LocalToScreenPoint({r.x + r.width, r.y + r.height}), LocalToScreenPoint({r.x + r.width, r.y})};
}

// The inverse of the size formula in WorkOutRect: size 300 under a parent 400 wide with anchors 0
// and 1 gives a sizeDelta of -100.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Vector2 ps = ParentSize();
  if (axis == Axis::Horizontal)
    sizeDelta.x = size - ps.x * (anchorMax.x - anchorMin.x);
  else
    sizeDelta.y = size - ps.y * (anchorMax.y - anchorMin.y);
}

// Distance from the lower-left anchor to the rectangle's lower-left corner; the span between the
// anchors cancels out.
Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2{1, 1} - pivot); }

void RectTransform::SetOffsetMin(Vector2 value) {
  Vector2 offset = value - offsetMin();
  sizeDelta -= offset;
  anchoredPosition += Mul(offset, Vector2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
  Vector2 offset = value - offsetMax();
  sizeDelta += offset;
  anchoredPosition += Mul(offset, pivot);
}

void RectTransform::Stretch(Vector2 insetMin, Vector2 insetMax) {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  SetOffsetMin(insetMin);
  // Insets point inwards while offsetMax points outwards, hence the minus. Insets of 10 on both
  // sides make sizeDelta -20.
  SetOffsetMax(-insetMax);
}

void RectTransform::SetScreenPosition(Vector2 screen) {
  Rect pr{0, 0, ScreenSize().x, ScreenSize().y};
  Vector2 inParent{screen.x, ScreenSize().y - screen.y};
  if (RectTransform* parent = parentRect()) {
    pr = parent->rect();
    inParent = parent->ScreenToLocalPoint(screen);
  }
  Vector2 parentSize{pr.width, pr.height};
  Vector2 parentMin{pr.x, pr.y};
  Vector2 aMin = parentMin + Mul(parentSize, anchorMin);
  Vector2 aMax = parentMin + Mul(parentSize, anchorMax);
  // Solves the pivot formula of WorkOutMapping for anchoredPosition, so the pivot lands on the
  // given point.
  anchoredPosition = inParent - (aMin + Mul(aMax - aMin, pivot));
}

bool RectTransform::ScreenPointToLocalPointInRectangle(const RectTransform* rect, Vector2 screenPoint,
                                                       Vector2& localPoint) {
  if (!rect) return false;
  Vector2 s = rect->PixelScale();
  // A rectangle scaled to zero has no usable local point; localPoint is then left untouched.
  if (s.x == 0 || s.y == 0) return false;
  localPoint = rect->ScreenToLocalPoint(screenPoint);
  return true;
}

bool RectTransform::RectangleContainsScreenPoint(const RectTransform* rect, Vector2 screenPoint) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
  Rect r = rect->rect();
  // The edges count as inside, so a point on a border shared by two rectangles is in both.
  return local.x >= r.x && local.y >= r.y && local.x <= r.x + r.width && local.y <= r.y + r.height;
}

}  // namespace engine
