#pragma once
// The on-screen movement stick (the class name keeps its historical spelling). It sits on the
// stick's background, turns a press or drag into a unit direction and a strength 0..1 and hands
// both straight to the hero; releasing it hands over a zero direction and strength 0.
#include "engine/core/Event.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/PointerHandlers.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiBehaviour.hpp"

namespace game {

class CharacterControls;

class JoysctickDirection : public engine::UiBehaviour,
                           public engine::IPointerDownHandler,
                           public engine::IDragHandler,
                           public engine::IPointerUpHandler {
 public:
  engine::Ref<engine::RectTransform> background;  // the touch area
  engine::Ref<engine::RectTransform> handle;      // the knob moved inside it
  engine::Ref<CharacterControls> player;
  float handleRange = 50;  // UI units; recomputed at start
  float handleRangeMultiplier = 1;
  engine::Vector2 inputDirection{};

  engine::Vector2 GetDirection() const { return inputDirection; }

  void OnPointerDown(engine::PointerEventData& data) override;
  void OnDrag(engine::PointerEventData& data) override;
  void OnPointerUp(engine::PointerEventData& data) override;

  std::unique_ptr<engine::UiBehaviour> Clone() const override;
  void RemapReferences(const engine::UiCloneMap& map) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Track(const engine::PointerEventData& data);
  void FindPlayer();

  engine::EventToken sceneLoadedToken_ = 0;
  bool subscribed_ = false;
};

}  // namespace game
