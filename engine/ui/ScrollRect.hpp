#pragma once
// A scroll view: dragging (or the mouse wheel) moves `content` inside `viewport` (this object's
// rectangle when none) along the enabled axes. Clamped keeps the content covering the viewport,
// Elastic lets it stretch past the edges and springs back, Unrestricted does neither. With inertia
// the content keeps moving after a release and slows down. Put a Mask or RectMask2D on the viewport
// to clip the content. Normalized positions run 0..1 (vertical 1 = top, horizontal 0 = left).
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class ScrollRect : public UiBehaviour,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;
  bool inertia = true;
  float decelerationRate = 0.135f;  // velocity kept per second
  float scrollSensitivity = 20;     // canvas units per wheel notch
  UiEvent<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {}; }
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetNormalizedPosition(Vector2 value);
  void SetHorizontalNormalizedPosition(float value) { SetNormalizedPosition(value, 0); }
  void SetVerticalNormalizedPosition(float value) { SetNormalizedPosition(value, 1); }

  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;

  void RemapReferences(const UiCloneMap& map) override;
  std::unique_ptr<UiBehaviour> Clone() const override;

 protected:
  void LateUpdate() override;

 private:
  struct Bounds {
    Vector2 min, max;
  };
  RectTransform& View() const;
  Bounds ViewBounds() const;
  Bounds ContentBounds() const;  // in the viewport's local space, padded to the view when smaller
  Vector2 CalculateOffset(Vector2 delta) const;
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(float value, int axis);
  // Viewport-local distances to the content parent's units.
  Vector2 ViewToContentParent(Vector2 delta) const;
  Vector2 ContentParentToView(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 position);

  // Drag state belongs to one live view; a copy starts at rest.
  struct DragState {
    bool dragging = false;
    Vector2 pointerStart, contentStart;
    DragState() = default;
    DragState(const DragState&) {}
    DragState& operator=(const DragState&) { return *this; }
  };
  DragState drag_;
  Vector2 velocity_;
  Vector2 prevPosition_;
  bool hasPrev_ = false;
};

}  // namespace engine
