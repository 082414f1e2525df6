/*
 * Scrolls by writing the content's anchoredPosition. Drag and wheel events place the content at
 * once; LateUpdate then springs it back or lets it glide, measures the drag speed and reports
 * movement since the previous frame. Limits are worked out in the viewport's local space by
 * CalculateOffset, while positions are in the units of the content's parent, so distances are
 * converted whenever they pass from one to the other.
 */
#include "engine/ui/ScrollRect.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/World.hpp"

namespace engine {

namespace {
float Get(Vector2 v, int axis) { return axis == 0 ? v.x : v.y; }
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
// How far the content shows past an edge when pulled `overStretching` beyond it; it approaches
// viewSize but never reaches it. Pulled 100 in a view of 200: 100 * 0.55 / 200 = 0.275, and (1 - 1
// / 1.275) * 200 is about 43.
float RubberDelta(float overStretching, float viewSize) {
  if (viewSize <= 0) return 0;
  float s = overStretching < 0 ? -1.0f : 1.0f;
  return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * s;
}
}  // namespace

std::unique_ptr<UiBehaviour> ScrollRect::Clone() const {
  auto copy = std::make_unique<ScrollRect>(*this);
  // Otherwise the copy would glide with the original's speed and compare its position with one it
  // never had.
  copy->velocity_ = {};
  copy->hasPrev_ = false;
  return copy;
}

void ScrollRect::RemapReferences(const UiCloneMap& map) {
  content = map.Map(content);
  viewport = map.Map(viewport);
}

RectTransform& ScrollRect::View() const { return viewport ? *viewport.Get() : rectTransform(); }

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  Rect r = View().rect();
  return {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  RectTransform* c = content.Get();
  if (!c) return ViewBounds();
  Rect cr = c->rect();
  RectTransform& view = View();
  // Screen pixels are the common ground between the two rectangles, whatever their parents and
  // scales.
  Vector2 a = view.ScreenToLocalPoint(c->LocalToScreenPoint({cr.x, cr.y}));
  Vector2 b = view.ScreenToLocalPoint(c->LocalToScreenPoint({cr.x + cr.width, cr.y + cr.height}));
  Bounds out{{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
  Bounds v = ViewBounds();
  for (int axis = 0; axis < 2; ++axis) {
    float contentSize = Get(out.max, axis) - Get(out.min, axis);
    float viewSize = Get(v.max, axis) - Get(v.min, axis);
    if (contentSize < viewSize) {  // a small content sits where its pivot puts it
      // Padding makes the bounds as large as the view. Content 60 high in a view of 100 with pivot
      // y 1 has its minimum lowered by 40 and its maximum kept, so it rests at the top.
      float diff = viewSize - contentSize;
      float pivot = Get(c->pivot, axis);
      At(out.min, axis) -= diff * pivot;
      At(out.max, axis) += diff * (1 - pivot);
    }
  }
  return out;
}

// The correction, in view units, that brings the content back to its limits after a move by
// `delta`. With a view of 0..100 and content of 0..300, a delta of 20 leaves a gap at the low edge
// and gives -20.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
  Vector2 offset;
  if (movementType == MovementType::Unrestricted) return offset;
  Bounds v = ViewBounds();
  Bounds c = ContentBounds();
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    float min = Get(c.min, axis) + Get(delta, axis);
    float max = Get(c.max, axis) + Get(delta, axis);
    if (min > Get(v.min, axis) + 0.001f)
      At(offset, axis) = Get(v.min, axis) - min;
    else if (max < Get(v.max, axis) - 0.001f)
      At(offset, axis) = Get(v.max, axis) - max;
  }
  return offset;
}

// Goes through pixels: at 2 pixels per view unit and 1 per parent unit, 10 becomes 20. A zero
// scale gives 0 instead of a division by zero.
Vector2 ScrollRect::ViewToContentParent(Vector2 d) const {
  RectTransform* c = content.Get();
  RectTransform* parent = c ? c->parentRect() : nullptr;
  if (!parent) return d;
  Vector2 vs = View().PixelScale(), ps = parent->PixelScale();
  return {ps.x != 0 ? d.x * vs.x / ps.x : 0, ps.y != 0 ? d.y * vs.y / ps.y : 0};
}

Vector2 ScrollRect::ContentParentToView(Vector2 d) const {
  RectTransform* c = content.Get();
  RectTransform* parent = c ? c->parentRect() : nullptr;
  if (!parent) return d;
  Vector2 vs = View().PixelScale(), ps = parent->PixelScale();
  return {vs.x != 0 ? d.x * ps.x / vs.x : 0, vs.y != 0 ? d.y * ps.y / vs.y : 0};
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
  RectTransform* c = content.Get();
  if (!c) return;
  if (!horizontal) position.x = c->anchoredPosition.x;
  if (!vertical) position.y = c->anchoredPosition.y;
  c->anchoredPosition = position;
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content) return;
  // From the press, so the content stays under the finger once the drag threshold is passed.
  drag_.pointerStart = View().ScreenToLocalPoint(data.pressPosition);
  drag_.contentStart = content->anchoredPosition;
  drag_.dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!drag_.dragging || !isActiveAndEnabled() || !content) return;
  Vector2 cursor = View().ScreenToLocalPoint(data.position);
  Vector2 position = drag_.contentStart + ViewToContentParent(cursor - drag_.pointerStart);
  // The bounds reflect where the content is now, so the delta is measured from there and not from
  // the start of the drag.
  Vector2 offset = CalculateOffset(ContentParentToView(position - content->anchoredPosition));
  Vector2 viewSize = ViewBounds().max - ViewBounds().min;
  Vector2 parentOffset = ViewToContentParent(offset);
  if (movementType == MovementType::Clamped) {
    position += parentOffset;
  } else if (movementType == MovementType::Elastic) {
    // The full correction puts the content on the edge, and subtracting the rubber part lets it
    // out again: 100 too far in a view of 200 ends about 43 past the edge.
    Vector2 rubber{offset.x != 0 ? RubberDelta(offset.x, viewSize.x) : 0,
                   offset.y != 0 ? RubberDelta(offset.y, viewSize.y) : 0};
    position += parentOffset - ViewToContentParent(rubber);
  }
  SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { drag_.dragging = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
  if (!isActiveAndEnabled() || !content) return;
  Vector2 delta = data.scrollDelta;
  delta.y = -delta.y;  // the wheel away from the user shows what is above
  // A view with one axis takes the stronger wheel component, so a sideways wheel also scrolls a
  // vertical list.
  if (vertical && !horizontal) {
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0;
  }
  Vector2 position = content->anchoredPosition + ViewToContentParent(delta * scrollSensitivity);
  // Elastic stops at the edge here too; only dragging stretches it.
  if (movementType == MovementType::Clamped || movementType == MovementType::Elastic)
    position += ViewToContentParent(CalculateOffset(ContentParentToView(position - content->anchoredPosition)));
  SetContentAnchoredPosition(position);
  velocity_ = {};
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.Get();
  if (!c) return;
  float dt = world().time().unscaledDeltaTime;
  Vector2 offset = CalculateOffset({});
  if (!drag_.dragging && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 position = c->anchoredPosition;
    for (int axis = 0; axis < 2; ++axis) {
      if (movementType == MovementType::Elastic && Get(offset, axis) != 0) {
        // SmoothDamp updates `speed`, which must be kept in velocity_ for the next frame to
        // continue the same motion.
        float speed = Get(velocity_, axis);
        float target = Get(position, axis) + Get(ViewToContentParent(offset), axis);
        At(position, axis) = math::SmoothDamp(Get(position, axis), target, speed, elasticity, dt);
        if (std::fabs(speed) < 1) speed = 0;
        At(velocity_, axis) = speed;
      } else if (inertia) {
        // The power makes the slowdown independent of frame rate: at a rate of 0.135, 1000 units
        // per second become 135 after one second.
        At(velocity_, axis) *= std::pow(decelerationRate, dt);
        if (std::fabs(Get(velocity_, axis)) < 1) At(velocity_, axis) = 0;
        At(position, axis) += Get(velocity_, axis) * dt;
      } else {
        At(velocity_, axis) = 0;
      }
    }
    if (movementType == MovementType::Clamped) {
      Vector2 fix = CalculateOffset(ContentParentToView(position - c->anchoredPosition));
      position += ViewToContentParent(fix);
      if (fix.x != 0) velocity_.x = 0;
      if (fix.y != 0) velocity_.y = 0;
    }
    SetContentAnchoredPosition(position);
  }
  if (drag_.dragging && inertia && dt > 0 && hasPrev_) {
    Vector2 fresh = (c->anchoredPosition - prevPosition_) / dt;
    // Blending evens out jerky frames: at dt 0.02 the new speed weighs 0.2. The result is what the
    // glide starts from on release.
    velocity_ = Vector2::Lerp(velocity_, fresh, dt * 10);
  }
  if (hasPrev_ && c->anchoredPosition != prevPosition_) onValueChanged.Invoke(normalizedPosition());
  // Read after the event, so a move made by a listener is not reported again next frame.
  prevPosition_ = c->anchoredPosition;
  hasPrev_ = true;
}

float ScrollRect::NormalizedPosition(int axis) const {
  Bounds v = ViewBounds(), c = ContentBounds();
  float contentSize = Get(c.max, axis) - Get(c.min, axis);
  float viewSize = Get(v.max, axis) - Get(v.min, axis);
  float hidden = contentSize - viewSize;
  // Nothing is hidden, so there is no range to divide by.
  if (hidden <= 0.001f) return Get(v.min, axis) > Get(c.min, axis) + 0.001f ? 1.0f : 0.0f;
  return (Get(v.min, axis) - Get(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(float value, int axis) {
  RectTransform* c = content.Get();
  if (!c) return;
  Bounds v = ViewBounds(), b = ContentBounds();
  float hidden = (Get(b.max, axis) - Get(b.min, axis)) - (Get(v.max, axis) - Get(v.min, axis));
  // Inverse of NormalizedPosition: with a view from 0 and 200 hidden, 0.25 puts the content's
  // minimum at -50. Values outside 0..1 are not limited.
  float wantedMin = Get(v.min, axis) - value * hidden;
  Vector2 delta;
  At(delta, axis) = wantedMin - Get(b.min, axis);
  Vector2 position = c->anchoredPosition + ViewToContentParent(delta);
  c->anchoredPosition = position;
  velocity_ = {};
}

void ScrollRect::SetNormalizedPosition(Vector2 value) {
  SetNormalizedPosition(value.x, 0);
  SetNormalizedPosition(value.y, 1);
}

}  // namespace engine
