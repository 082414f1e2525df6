#pragma once
// A value between min and max, shown by a fill rectangle (its anchors, or its fill amount when it
// is a filled Image) and a handle; pressing or dragging along it sets the value. SetValueWithoutNotify
// changes the value and the look without calling the listeners.
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Slider : public Selectable, public IDragHandler {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;
  Direction direction = Direction::LeftToRight;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UiEvent<float> onValueChanged;

  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  // Re-applies the value to the fill and handle (after changing min/max or the rectangles).
  void UpdateVisuals();

  void OnPointerDown(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;

  void RemapReferences(const UiCloneMap& map) override;
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<Slider>(*this); }

 protected:
  void OnEnable() override;

 private:
  void Set(float v, bool sendCallback);
  float ClampValue(float v) const;
  void UpdateDrag(const PointerEventData& data);
  int axis() const { return direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float value_ = 0;
  Vector2 offset_;  // where on the handle the press landed, so the handle does not jump
};

}  // namespace engine
