#pragma once
// The per-frame input reader on the hero: merges the on-screen stick with the keyboard axes into
// one move direction, and raises the attack key, world taps away from the UI, and the number keys
// 1 to 6 as the skill buttons 1 to 6.
#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace game {

class AbilityUIManager;
class JoysctickDirection;

class InputHandler : public engine::Component {
 public:
  engine::Event<engine::Vector2> OnMoveInput;  // every frame, zero at rest
  engine::Event<> OnAttackInput;               // the attack key (Controls) went down
  engine::Event<int> OnAbilityInput;           // never raised here: the keys go to the button manager
  engine::Event<engine::Vector2> OnTapInput;   // world point of a tap that missed the UI

  engine::Ref<JoysctickDirection> joystick;
  engine::Ref<AbilityUIManager> abilityUIManager;

  // The merged direction of this frame (zero at rest).
  engine::Vector2 lastMoveDirection() const { return lastMove_; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::Vector2 lastMove_{};
};

}  // namespace game
