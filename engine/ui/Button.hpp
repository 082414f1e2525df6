#pragma once
// A pressable widget: a click (press and release on it) calls the onClick listeners while it is
// active and interactable.
#include "engine/ui/Selectable.hpp"
#include "engine/ui/UiEvent.hpp"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
 public:
  UiEvent<> onClick;

  void OnPointerClick(PointerEventData& data) override;
  // What a click does, for code and tests that press the button directly.
  void Press();

  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<Button>(*this); }
};

}  // namespace engine
