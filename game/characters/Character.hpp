#pragma once
// Drives a layered character's animator through its nine pose bools: exactly one is true after
// SetState, and GetState reads them back in a fixed check order.
#include <memory>
#include <string_view>

#include "engine/core/GameObject.hpp"
#include "engine/render/Animator.hpp"
#include "game/characters/AnimationState.hpp"

namespace game {

class Character : public engine::Component {
 public:
  // Found on this object or below when the template leaves it unset.
  engine::Ref<engine::Animator> Animator;

  // Clears every pose bool (in check order) and sets the one named like `state`. Without an
  // animator it does nothing; a value outside Idle..Dead is refused and logged.
  void SetState(AnimationState state);
  // The first true pose bool in check order; Ready when none is true or there is no animator.
  AnimationState GetState() const;

  // Convenience for callers that play a one-shot clip ("Hit", "Slash", ...); nothing without an animator.
  void SetTrigger(std::string_view trigger);

  // Seconds the "Dead" clip runs at the animator's speed; 0 without an animator, state or clip.
  // Death fallbacks wait this long for the clip's end event before dying anyway.
  float DyingClipLength() const;

  // The pose bools in the order they are cleared and checked.
  static const char* const kStateParameters[9];
  static const char* ParameterName(AnimationState state);

 protected:
  void Awake() override;

 private:
  // The pose bools' places in the animator's controller, found once per controller (held, so its
  // address is never another's); -1 where it has none, and those go by name, which logs.
  const int* PosePlaces(const engine::Animator& animator) const;
  mutable std::shared_ptr<const engine::AnimatorController> poseController_;
  mutable int posePlaces_[9] = {};
};

}  // namespace game
