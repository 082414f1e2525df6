/*
 * Holds weak links to the enabled toggles of a group and switches the others off when one goes on.
 * The calls go both ways: Toggle::Set calls NotifyToggleOn, which calls Set on the others, and
 * these ask AnyTogglesOn whether they may go off.
 */
#include "engine/ui/ToggleGroup.hpp"

#include <algorithm>

#include "engine/ui/Toggle.hpp"

namespace engine {

std::unique_ptr<UiBehaviour> ToggleGroup::Clone() const {
  auto copy = std::make_unique<ToggleGroup>(*this);
  copy->toggles_.clear();  // the copied toggles register themselves when enabled
  return copy;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [](const Ref<Toggle>& t) { return !t; });
  // SetGroup and OnEnable can both register the same toggle, so a repeat is ignored.
  for (auto& t : toggles_)
    if (t.Get() == toggle) return;
  toggles_.push_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
  std::erase_if(toggles_, [&](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
  // Listeners may register or remove toggles during the loop, so it runs over a copy.
  auto copy = toggles_;
  for (auto& t : copy) {
    Toggle* other = t.Get();
    if (!other || other == toggle) continue;
    if (sendCallback)
      other->SetIsOn(false);
    else
      other->SetIsOnWithoutNotify(false);
  }
}

bool ToggleGroup::AnyTogglesOn() const {
  return std::any_of(toggles_.begin(), toggles_.end(), [](const Ref<Toggle>& t) { return t && t->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
  std::vector<Toggle*> out;
  for (auto& t : toggles_)
    if (t && t->isOn()) out.push_back(t.Get());
  return out;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
  bool old = allowSwitchOff;
  // Without this, the last toggle on would switch itself back on.
  allowSwitchOff = true;
  auto copy = toggles_;
  for (auto& t : copy) {
    if (!t) continue;
    if (sendCallback)
      t->SetIsOn(false);
    else
      t->SetIsOnWithoutNotify(false);
  }
  allowSwitchOff = old;
}

}  // namespace engine
