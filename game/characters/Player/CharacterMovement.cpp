/*
 * Moves the hero each frame, either in the direction the player steers or towards a target, at a
 * speed made of several multipliers. The two modes exclude each other: steering drops the target,
 * and a new target clears the steering. Update picks the mode and calls Walk, which drives a
 * physics body if one is usable and otherwise shifts the transform; Halt takes back the velocity
 * Walk gave. Reaching the target starts the hero's basic attack.
 */
#include "game/characters/Player/CharacterMovement.hpp"

#include <algorithm>

#include "engine/core/World.hpp"
#include "engine/physics/PhysicsModule.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/GameManager.hpp"

namespace game {

using namespace engine;

void CharacterMovement::Awake() {
  myTransform = &transform();
  ResolveParts();
  // The starting speed is captured once and bonuses are applied to it on demand, so they never
  // accumulate in moveSpeed.
  startMoveSpeed = moveSpeed;
}

// Parts added to the hero after this component are picked up before the first frame.
void CharacterMovement::Start() { ResolveParts(); }

// Fills only the references that are still empty, so running it in both Awake and Start is
// harmless.
void CharacterMovement::ResolveParts() {
  if (!characterControls) characterControls = GetComponent<CharacterControls>();
  CharacterControls* hero = characterControls.Get();
  if (!character) character = hero && hero->character ? hero->character : Ref<Character>(GetComponent<Character>());
  if (!moveDust) {
    // The character base makes the dust child in its own creation step; the hero's copy wins.
    if (hero && hero->moveDust) moveDust = hero->moveDust;
    if (!moveDust)
      if (Transform* child = transform().Find("MoveDust")) moveDust = child->gameObject().GetComponent<ParticleSystem>();
  }
}

// A joystick factor of 0 counts as full speed rather than standstill, and a walk to a target
// ignores the joystick.
float CharacterMovement::InputFactor() const {
  if (isMovingToTarget) return 1;
  return joystickSpeedFactor > 0 ? joystickSpeedFactor : 1;
}

// Items add to the base and everything else multiplies: a base of 5 plus 1, with a potion factor
// of 1.2 and an attack penalty of 0.4, gives 2.88.
float CharacterMovement::CurrentMoveSpeed() const {
  return (startMoveSpeed + itemMoveSpeedBonus) * potionSpeedMultiplier * keyAffixSpeedMultiplier * InputFactor() *
         attackMoveSpeedMultiplier;
}

void CharacterMovement::SetMoveDirection(Vector2 direction) {
  const float length = direction.Length();
  // Only the direction is kept; how far the stick is pushed enters through InputFactor. A nearly
  // zero vector becomes exactly zero, which avoids dividing by a tiny length.
  currentInputDirection = length <= 1e-5f ? Vector2{} : direction / length;
  if (currentInputDirection.SqrLength() > 0.01f) {
    currentTarget.Reset();
    isMovingToTarget = false;
    isManualMovement = true;
  } else {
    // Releasing the stick does not cancel a walk to a target.
    isManualMovement = false;
  }
}

void CharacterMovement::MoveToTarget(GameObject* target, float stoppingDistance) {
  if (!target) return;
  currentTarget = target;
  isMovingToTarget = true;
  isManualMovement = false;
  // The minimum keeps the hero from trying to reach the exact position of its target.
  currentStoppingDistance = std::max(stoppingDistance, 0.1f);
  currentInputDirection = {};
}

void CharacterMovement::StopMovingToTarget() {
  if (!isMovingToTarget) return;
  currentTarget.Reset();
  isMovingToTarget = false;
}

// Clears the intent only; a body already in motion is stopped by Halt in the next Update.
void CharacterMovement::StopMovement() {
  isMovingToTarget = false;
  isManualMovement = false;
  currentTarget.Reset();
  currentInputDirection = {};
}

void CharacterMovement::DisableMovement() {
  if (!isMovementEnabled) return;
  isMovementEnabled = false;
  StopMovement();
}

void CharacterMovement::ApplyAttackSpeedPenalty(float multiplier, float duration) {
  attackMoveSpeedMultiplier = multiplier;
  // A pending reset must be cancelled, or it would end the new penalty early. Shots at 0 and 0.4
  // seconds with a duration of 0.6 slow the hero until 1.0, not 0.6.
  if (resetPenaltyCoroutine.IsRunning()) StopRoutine(resetPenaltyCoroutine);
  resetPenaltyCoroutine = StartRoutine(ResetPenalty(duration));
}

Routine CharacterMovement::ResetPenalty(float duration) {
  co_await WaitSeconds{duration};
  attackMoveSpeedMultiplier = 1;
  resetPenaltyCoroutine = {};
}

void CharacterMovement::SetPotionSpeedMultiplier(float multiplier) { potionSpeedMultiplier = std::max(multiplier, 0.1f); }

void CharacterMovement::SetJoystickMagnitudeFactor(float factor) { joystickSpeedFactor = std::clamp(factor, 0.0f, 1.0f); }

// Returns the body only if physics will really move it: enabled, simulated, dynamic and with a
// physics module in the world. Otherwise a velocity would have no effect, and Walk moves the
// transform instead.
Rigidbody2D* CharacterMovement::DrivingBody() const {
  auto* body = GetComponent<Rigidbody2D>();
  if (!body || !body->isActiveAndEnabled() || !body->simulated()) return nullptr;
  if (body->bodyType() != RigidbodyType2D::Dynamic || !world().GetModule<PhysicsModule>()) return nullptr;
  return body;
}

void CharacterMovement::Walk(Vector2 velocity, float dt) {
  if (Rigidbody2D* body = DrivingBody()) {
    // The fixed steps carry the body at this velocity until the next frame says otherwise.
    body->SetVelocity(velocity);
    drivingBody_ = true;
    return;
  }
  myTransform->Translate({velocity.x * dt, velocity.y * dt, 0});
}

void CharacterMovement::Halt() {
  // Only a velocity set by Walk is cleared, so motion given to a standing hero by other code is
  // not wiped each frame.
  if (!drivingBody_) return;
  drivingBody_ = false;
  if (auto* body = GetComponent<Rigidbody2D>()) body->SetVelocity({});
}

// Update no longer runs once disabled, so the body would keep its last velocity.
void CharacterMovement::OnDisable() { Halt(); }

void CharacterMovement::Update() {
  GameManager* gm = GameManager::instance();
  keyAffixSpeedMultiplier = gm ? gm->GetKeyAffixSpeedMultiplier() : 1.0f;

  CharacterControls* hero = characterControls.Get();
  // Disabled movement is checked first, then death; only a living hero with movement enabled
  // reaches the walking code.
  if (!isMovementEnabled) {
    Halt();
    if (Character* c = character.Get()) c->SetState(AnimationState::Idle);
    if (ParticleSystem* dust = moveDust.Get(); dust && dust->isPlaying()) dust->Stop();
  } else if (hero && hero->IsDead()) {
    if (IsMoving()) StopMovement();
    Halt();
  } else {
    const float speed = CurrentMoveSpeed();
    const float dt = world().time().deltaTime;
    GameObject* target = currentTarget.Get();
    if (isMovingToTarget && (!target || target->IsDestroyed())) {
      // The target is gone: stand still instead of running on the spot.
      StopMovingToTarget();
      target = nullptr;
    }
    if (isMovingToTarget && target) {
      const Vector3 position = myTransform->position();
      const Vector2 here = position.xy();
      const Vector2 there = target->transform().position().xy();
      if (Vector2::Distance(here, there) > currentStoppingDistance) {
        // MoveTowards stops at the target, so the velocity shrinks when less than a full step
        // remains: at speed 5 and a frame of 0.1, a gap of 0.3 gives 3. The check below covers a
        // paused frame, where dividing by a zero dt would fail.
        const Vector2 next = Vector2::MoveTowards(here, there, speed * dt);
        Walk(dt > 0 ? (next - here) / dt : Vector2{}, dt);
        // Depth 0 until the character base's late step sorts it again this frame.
        myTransform->SetPosition({myTransform->position().x, myTransform->position().y, 0});
        lastMovementDirection = (there - next).Normalized();
      } else {
        // The walk ends before the attack starts, so one approach triggers one attack.
        StopMovingToTarget();
        Halt();
        if (hero) hero->StartAnimAttack(0);
      }
    } else if (isManualMovement) {
      Walk(currentInputDirection * speed, dt);
      lastMovementDirection = currentInputDirection;
    } else {
      Halt();
    }
  }

  SetRunningVisuals(IsMoving());
}

// When not running, only the dust is stopped. The animation state is left alone so that an attack
// or dying clip is not overridden.
void CharacterMovement::SetRunningVisuals(bool running) {
  Character* c = character.Get();
  if (!c) return;
  ParticleSystem* dust = moveDust.Get();
  if (running) {
    if (dust && !dust->isPlaying()) dust->Play();
    c->SetState(AnimationState::Running);
  } else if (dust && dust->isPlaying()) {
    dust->Stop();
  }
}

}  // namespace game
