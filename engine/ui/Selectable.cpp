/*
 * Works out a widget's state from its interactable flag, the canvas groups and the pointer, and
 * shows it on the target graphic. Pointer events and the per-frame Update both lead to
 * EvaluateAndTransition, which remembers the state last shown and passes changes on to
 * DoStateTransition.
 */
#include "engine/ui/Selectable.hpp"

#include "engine/ui/CanvasGroup.hpp"
#include "engine/ui/Image.hpp"

namespace engine {

bool Selectable::IsInteractable() const { return interactable && CanvasGroup::AllowsInteraction(gameObject()); }

// The order is the priority: disabled hides a press, and a press hides hovering. A press lasts
// until the pointer is released, even after it leaves the widget.
Selectable::SelectionState Selectable::currentSelectionState() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pointer_.down) return SelectionState::Pressed;
  if (pointer_.inside) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

Image* Selectable::image() const { return dynamic_cast<Image*>(targetGraphic.Get()); }

void Selectable::Awake() {
  if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { EvaluateAndTransition(true); }

void Selectable::OnDisable() {
  pointer_.down = pointer_.inside = false;
  // Called directly because EvaluateAndTransition does nothing on an inactive widget.
  DoStateTransition(SelectionState::Normal, true);
  hasShown_ = false;
}

// Catches changes of `interactable` or of a canvas group, which do not come through the pointer
// handlers.
void Selectable::Update() { EvaluateAndTransition(false); }

void Selectable::OnPointerDown(PointerEventData&) {
  pointer_.down = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerUp(PointerEventData&) {
  pointer_.down = false;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerEnter(PointerEventData&) {
  pointer_.inside = true;
  EvaluateAndTransition(false);
}

void Selectable::OnPointerExit(PointerEventData&) {
  pointer_.inside = false;
  EvaluateAndTransition(false);
}

void Selectable::EvaluateAndTransition(bool instant) {
  if (!isActiveAndEnabled()) return;
  SelectionState s = currentSelectionState();
  // Without this test, Update would restart the fade on each frame.
  if (hasShown_ && s == shown_ && !instant) return;
  shown_ = s;
  hasShown_ = true;
  DoStateTransition(s, instant);
}

void Selectable::DoStateTransition(SelectionState state, bool instant) {
  Graphic* g = targetGraphic.Get();
  if (!g) return;
  if (transition == Transition::ColorTint) {
    Color c = colors.normalColor;
    switch (state) {
      case SelectionState::Normal: c = colors.normalColor; break;
      case SelectionState::Highlighted: c = colors.highlightedColor; break;
      case SelectionState::Pressed: c = colors.pressedColor; break;
      case SelectionState::Selected: c = colors.selectedColor; break;
      case SelectionState::Disabled: c = colors.disabledColor; break;
    }
    g->CrossFadeColor(c * colors.colorMultiplier, instant ? 0 : colors.fadeDuration, true, true);
  } else if (transition == Transition::SpriteSwap) {
    auto* img = dynamic_cast<Image*>(g);
    if (!img) return;
    SpritePtr s;
    switch (state) {
      case SelectionState::Normal: break;
      case SelectionState::Highlighted: s = spriteState.highlightedSprite; break;
      case SelectionState::Pressed: s = spriteState.pressedSprite; break;
      case SelectionState::Selected: s = spriteState.selectedSprite; break;
      case SelectionState::Disabled: s = spriteState.disabledSprite; break;
    }
    // Normal, or a state with no sprite set, assigns an empty pointer and so clears the previous
    // override. The swap has no fade, so `instant` plays no part.
    img->overrideSprite = s;
  }
}

}  // namespace engine
