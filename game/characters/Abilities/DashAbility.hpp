#pragma once
// Dash (index 8): the hero charges into its target, invulnerable, and strikes it on arrival; a
// target that survives the strike is stunned. A kill is left to the enemy's own death.
#include <memory>
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/characters/Abilities/IAbility.hpp"

namespace game {

class Character;
class CharacterMovement;

class DashAbility : public IAbility, public std::enable_shared_from_this<DashAbility> {
 public:
  static constexpr int Index = 8;
  static constexpr const char* DashEffectPath = "Prefabs/Effects/DashEffect";
  static constexpr float ArriveDistance = 1.0f;
  static constexpr float StrikeDistance = 2.0f;
  static constexpr float MaxDashTime = 1.5f;

  explicit DashAbility(CharacterControls& controller);
  void Activate(CharacterControls& controller) override;

  bool IsDashing() const { return _isDashing; }
  engine::GameObject* DashTarget() const { return _dashTarget.Get(); }

 private:
  struct Cleanup;
  static engine::Routine DashRoutine(std::shared_ptr<DashAbility> self, engine::Ref<CharacterControls> hero,
                                     engine::Ref<engine::GameObject> target);
  void DashStrike(CharacterControls& controller, engine::GameObject* target);

  // Copied from the hero when built.
  float _dashSpeed;
  float _dashStunDuration;
  std::string _dashEffectPrefab;
  float _cdAttack;
  float _attackSpeedMultiplier;
  engine::Ref<CharacterControls> _controller;
  engine::Ref<Character> _character;
  engine::Ref<CharacterMovement> _characterMovement;

  bool _isDashing = false;
  engine::Ref<engine::GameObject> _dashTarget;
};

}  // namespace game
