#pragma once
// An on/off widget: a click flips it (a group may keep it on), the checkmark graphic shows while on,
// onValueChanged reports each change.
#include "engine/ui/Selectable.hpp"
#include "engine/ui/ToggleGroup.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  Ref<Graphic> graphic;  // the checkmark
  UiEvent<bool> onValueChanged;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool value) { Set(value, true); }
  void SetIsOnWithoutNotify(bool value) { Set(value, false); }
  ToggleGroup* group() const { return group_.Get(); }
  void SetGroup(ToggleGroup* group);

  void OnPointerClick(PointerEventData& data) override;
  void RemapReferences(const UiCloneMap& map) override;
  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<Toggle>(*this); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ToggleGroup;
  void Set(bool value, bool sendCallback);
  void ShowCheckmark(bool instant);
  bool isOn_ = true;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
