#pragma once
// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
#include <vector>

#include "engine/core/Ref.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

class Toggle;

class ToggleGroup : public UiBehaviour {
 public:
  bool allowSwitchOff = false;

  void RegisterToggle(Toggle* toggle);
  void UnregisterToggle(Toggle* toggle);
  // `toggle` went on: every other toggle of the group goes off.
  void NotifyToggleOn(Toggle* toggle, bool sendCallback = true);
  bool AnyTogglesOn() const;
  std::vector<Toggle*> ActiveToggles() const;
  void SetAllTogglesOff(bool sendCallback = true);

  std::unique_ptr<UiBehaviour> Clone() const override;

 private:
  std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine
