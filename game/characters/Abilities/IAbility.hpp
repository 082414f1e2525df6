#pragma once
// One active ability of the hero. The hero builds each once and calls Activate at its dispatch;
// the ability chooses its own targets and starts its own cooldown only when it really fires.

namespace game {

class CharacterControls;

class IAbility {
 public:
  virtual ~IAbility() = default;
  virtual void Activate(CharacterControls& controller) = 0;
};

}  // namespace game
