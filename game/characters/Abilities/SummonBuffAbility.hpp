#pragma once
// Summon buff (index 7): every summoned ally in the scene attacks and moves faster for a while.
// The ally numbers are found by name on the ally's components ("attackCD", "moveSpeed",
// "healTimer"); the timed ones are kept by the ally's SummonBuffModifier.
#include "engine/core/Ref.hpp"
#include "game/characters/Abilities/IAbility.hpp"

namespace engine {
class GameObject;
}

namespace game {

class SummonBuffAbility : public IAbility {
 public:
  static constexpr int Index = 7;
  static constexpr const char* AttackCooldownField = "attackCD";
  static constexpr const char* MoveSpeedField = "moveSpeed";
  static constexpr const char* HealTimerField = "healTimer";

  explicit SummonBuffAbility(CharacterControls& controller);
  void Activate(CharacterControls& controller) override;

  // Buffs one ally object; true when at least one of the three numbers changed. The hero's buff
  // indicator shows over every ally visited, changed or not.
  bool ApplyBuffToSummon(engine::GameObject* ally, float attackSpeedBuff, float moveSpeedBuff, float duration);

 private:
  engine::Ref<CharacterControls> _controller;
};

}  // namespace game
