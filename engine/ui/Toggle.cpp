/*
 * Switches the state on a click or by code, lets the group settle conflicts, then fades the
 * checkmark and reports the result. The toggle is registered with its group while enabled, and a
 * group rule can undo a switch inside Set.
 */
#include "engine/ui/Toggle.hpp"

namespace engine {

void Toggle::SetGroup(ToggleGroup* group) {
  if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
  group_ = group;
  if (group && isActiveAndEnabled()) {
    group->RegisterToggle(this);
    if (isOn_) group->NotifyToggleOn(this);
  }
}

void Toggle::OnEnable() {
  Selectable::OnEnable();
  if (ToggleGroup* g = group_.Get()) g->RegisterToggle(this);
  // The checkmark takes its state at once on enabling, without the fade.
  ShowCheckmark(true);
}

void Toggle::OnDisable() {
  if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
  Selectable::OnDisable();
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (!isActiveAndEnabled() || !IsInteractable()) return;
  SetIsOn(!isOn_);
}

void Toggle::Set(bool value, bool sendCallback) {
  if (isOn_ == value) return;
  isOn_ = value;
  ToggleGroup* g = group_.Get();
  if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
    // isOn_ is already false when switching off, so AnyTogglesOn sees only the others. If none is
    // on and the group forbids that, this toggle goes back on.
    if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff)) {
      isOn_ = true;
      g->NotifyToggleOn(this, sendCallback);
    }
  }
  ShowCheckmark(false);
  // A switch that the group undid is not reported.
  if (sendCallback && isOn_ == value) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowCheckmark(bool instant) {
  if (Graphic* g = graphic.Get()) g->CrossFadeAlpha(isOn_ ? 1.0f : 0.0f, instant ? 0.0f : 0.1f, true);
}

void Toggle::RemapReferences(const UiCloneMap& map) {
  Selectable::RemapReferences(map);
  graphic = map.Map(graphic);
  group_ = map.Map(group_);
}

}  // namespace engine
