#pragma once
// Base of widgets the pointer presses (buttons, toggles, sliders): interactable flag (together with
// the canvas groups above), and the look of the states normal, highlighted (hovered), pressed and
// disabled, by tinting the target graphic or by swapping its sprite.
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace engine {

class Image;

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;  // real seconds
};

struct SpriteState {
  SpritePtr highlightedSprite;
  SpritePtr pressedSprite;
  SpritePtr selectedSprite;
  SpritePtr disabledSprite;
};

class Selectable : public UiBehaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint, SpriteSwap };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  SpriteState spriteState;
  Ref<Graphic> targetGraphic;  // defaults to the graphic on the same object

  // Interactable, and no canvas group above forbids it.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  bool IsPressed() const { return pointer_.down; }
  bool IsHighlighted() const { return pointer_.inside; }
  Image* image() const;

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnPointerEnter(PointerEventData& data) override;
  void OnPointerExit(PointerEventData& data) override;

  void RemapReferences(const UiCloneMap& map) override { targetGraphic = map.Map(targetGraphic); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  virtual void DoStateTransition(SelectionState state, bool instant);
  void EvaluateAndTransition(bool instant);

 private:
  // Pointer state belongs to one live widget; a copy starts released.
  struct PointerState {
    bool inside = false, down = false;
    PointerState() = default;
    PointerState(const PointerState&) {}
    PointerState& operator=(const PointerState&) { return *this; }
  };
  PointerState pointer_;
  SelectionState shown_ = SelectionState::Normal;
  bool hasShown_ = false;
};

}  // namespace engine
