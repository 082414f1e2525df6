/*
 * Turns a pointer position or an assigned number into a value within the limits and shows it
 * through the fill and the handle. A press or drag runs through UpdateDrag, which finds a 0 to 1
 * position along the track, and SetNormalizedValue into Set, where assigned numbers arrive too.
 * Set limits and stores the value, updates the rectangles and notifies last, so listeners see the
 * finished state.
 */
#include "engine/ui/Slider.hpp"

#include <algorithm>
#include <cmath>

#include "engine/ui/Image.hpp"

namespace engine {

float Slider::ClampValue(float v) const {
  // The limits may be given in either order, but std::clamp needs the lower one first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::normalizedValue() const {
  // With equal limits there is no span to measure against, so the position is 0.
  if (minValue == maxValue) return 0;
  return math::InverseLerp(minValue, maxValue, value_);
}

void Slider::SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * std::clamp(n, 0.0f, 1.0f)); }

void Slider::Set(float v, bool sendCallback) {
  float clamped = ClampValue(v);
  // Compared after limiting: at value 1 with maximum 1, setting 5 gives 1 again and no event.
  bool changed = clamped != value_;
  value_ = clamped;
  UpdateVisuals();
  if (changed && sendCallback) onValueChanged.Invoke(value_);
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  // Limits may have changed since the value was stored, so it is limited again, without an event.
  Set(value_, false);
}

void Slider::UpdateVisuals() {
  float n = normalizedValue();
  int a = axis();
  if (RectTransform* fill = fillRect.Get()) {
    auto* img = fill->gameObject().GetComponent<Image>();
    if (img && img->type == Image::Type::Filled) {
      img->fillAmount = n;
    } else {
      Vector2 aMin{0, 0}, aMax{1, 1};
      // At n = 0.25 the fill spans 0 to 0.25 of its parent, or 0.75 to 1 when reversed.
      if (reversed())
        (a == 0 ? aMin.x : aMin.y) = 1 - n;
      else
        (a == 0 ? aMax.x : aMax.y) = n;
      fill->anchorMin = aMin;
      fill->anchorMax = aMax;
    }
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vector2 aMin{0, 0}, aMax{1, 1};
    float pos = reversed() ? 1 - n : n;
    if (a == 0)
      aMin.x = aMax.x = pos;
    else
      aMin.y = aMax.y = pos;
    handle->anchorMin = aMin;
    handle->anchorMax = aMax;
  }
}

void Slider::UpdateDrag(const PointerEventData& data) {
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get()) area = h->parentRect();
  if (!area)
    if (RectTransform* f = fillRect.Get()) area = f->parentRect();
  if (!area) area = &rectTransform();
  Vector2 local;
  if (!RectTransform::ScreenPointToLocalPointInRectangle(area, data.position, local)) return;
  // Keeps the grabbed point of the handle under the pointer.
  local -= offset_;
  Rect r = area->rect();
  float size = axis() == 0 ? r.width : r.height;
  if (size <= 0) return;
  // With r.x = -100 and width 200, local.x = 50 gives 0.75, which reversed becomes 0.25.
  float t = axis() == 0 ? (local.x - r.x) / size : (local.y - r.y) / size;
  t = std::clamp(t, 0.0f, 1.0f);
  SetNormalizedValue(reversed() ? 1 - t : t);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  offset_ = {};
  RectTransform* handle = handleRect.Get();
  // A press on the handle only records the grab offset; the value waits for a drag.
  if (handle && RectTransform::RectangleContainsScreenPoint(handle, data.position)) {
    Vector2 local;
    if (RectTransform::ScreenPointToLocalPointInRectangle(handle, data.position, local)) {
      Rect hr = handle->rect();
      offset_ = local - hr.Center();
    }
  } else {
    UpdateDrag(data);
  }
}

void Slider::OnDrag(PointerEventData& data) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  UpdateDrag(data);
}

void Slider::RemapReferences(const UiCloneMap& map) {
  Selectable::RemapReferences(map);
  fillRect = map.Map(fillRect);
  handleRect = map.Map(handleRect);
}

}  // namespace engine
