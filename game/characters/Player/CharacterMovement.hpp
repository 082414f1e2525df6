#pragma once
// Moves the hero: freely along the stick or keyboard direction, or towards a locked target until it
// is within reach, where it asks for a basic attack. It also plays the running state and the
// running dust, and can be switched off while dialogs and tutorial windows hold the player.
//
// Speed = (startMoveSpeed + itemMoveSpeedBonus) x potionSpeedMultiplier x keyAffixSpeedMultiplier
//         x input factor x attackMoveSpeedMultiplier.
// The input factor is the stick's strength while the stick is pushed, and 1 for keyboard input and
// for walking to a target (the stick alone sets its strength, so keyboard and target moves would
// otherwise stand still).
//
// With a dynamic rigid body the hero walks by the body's velocity, so walls, water and obstacles
// stop it (and push it back out when something places it inside them); without one it moves its
// transform.
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"

namespace engine {
class ParticleSystem;
class Rigidbody2D;
}  // namespace engine

namespace game {

class Character;
class CharacterControls;

class CharacterMovement : public engine::Component {
 public:
  engine::Transform* myTransform = nullptr;  // own transform; lives as long as this component
  engine::Ref<Character> character;
  engine::Ref<engine::ParticleSystem> moveDust;
  engine::Ref<CharacterControls> characterControls;

  float moveSpeed = 5;       // authored base speed, units per second
  float startMoveSpeed = 5;  // set to moveSpeed at creation; the speed the formula uses
  float stopAutoMoveDistance = 1.5f;
  float keyAffixSpeedMultiplier = 1;
  float itemMoveSpeedBonus = 0;
  float potionSpeedMultiplier = 1;
  float attackMoveSpeedMultiplier = 1;
  engine::Vector2 currentInputDirection{};
  engine::Vector2 lastMovementDirection{1, 0};
  engine::Ref<engine::GameObject> currentTarget;
  bool isMovingToTarget = false;
  bool isManualMovement = false;
  float currentStoppingDistance = 1.5f;
  float joystickSpeedFactor = 0;  // the stick's strength, 0..1
  bool isMovementEnabled = true;
  engine::RoutineHandle resetPenaltyCoroutine;

  void SetMoveDirection(engine::Vector2 direction);
  void MoveToTarget(engine::GameObject* target, float stoppingDistance);
  void MoveToTarget(engine::GameObject* target) { MoveToTarget(target, stopAutoMoveDistance); }
  void StopMovingToTarget();
  void StopMovement();
  void EnableMovement() { isMovementEnabled = true; }
  void DisableMovement();
  // Slows the hero to `multiplier` for `duration` seconds; a new call restarts the time.
  void ApplyAttackSpeedPenalty(float multiplier, float duration);
  void SetItemMoveSpeedBonus(float bonus) { itemMoveSpeedBonus = bonus; }
  void SetPotionSpeedMultiplier(float multiplier);
  void SetJoystickMagnitudeFactor(float factor);
  // Kept for the abilities that call it when they finish; the speed needs no restoring.
  void RestoreStartSpeed() {}

  engine::Vector2 LastDirection() const { return lastMovementDirection; }
  bool IsMoving() const { return isMovingToTarget || isManualMovement; }
  float CurrentMoveSpeed() const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;

 private:
  float InputFactor() const;
  void ResolveParts();
  // Moves at `velocity` this frame: through the body when there is one, else the transform.
  void Walk(engine::Vector2 velocity, float dt);
  // Stops a body this component set moving.
  void Halt();
  engine::Rigidbody2D* DrivingBody() const;
  void SetRunningVisuals(bool running);
  engine::Routine ResetPenalty(float duration);

  bool drivingBody_ = false;  // this component set the body's velocity and owes it a stop
};

}  // namespace game
