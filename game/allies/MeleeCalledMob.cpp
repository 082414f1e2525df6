#include "game/allies/MeleeCalledMob.hpp"

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/FloatingTextPrefab.hpp"

namespace game {

const engine::TypeInfo* MeleeCalledMob::Type() const {
  static const engine::TypeInfo info =
      engine::TypeBuilder<MeleeCalledMob>(BaseCalledMob::Type()).Field("damage", &MeleeCalledMob::damage).Build();
  return &info;
}

void MeleeCalledMob::HandleAttack() {
  engine::GameObject* target = currentTarget.Get();
  if (!target || IsHero(target)) return;
  timerAttack = attackCD;
  attackTarget = target;
  timeSinceLastAction = 0;
  isSelfHealing = false;
  UpdateFacingDirection(target);
  if (Character* c = character.Get()) c->SetTrigger(isTank ? "Jab" : "Slash");
}

void MeleeCalledMob::OnAttackAnimationEvent() {
  if (preDeath) return;
  engine::GameObject* target = attackTarget.Get();
  attackTarget = nullptr;
  BaseCharacterController* body = LiveCharacter(target);
  if (!body || IsHero(target)) return;
  // The blow lands on what is still within reach when the swing ends.
  float reach = attackRange * 1.5f;
  if (engine::Vector2::Distance(Position2D(), target->transform().position().xy()) > reach) return;
  body->TakeDamage(damage, &gameObject(), false);
}

void MeleeCalledMob::TakeDamage(float amount, engine::GameObject* damageDealer, bool isCrit) {
  if (isTank && !preDeath && !isInvulnerable && engine::Random::Range(0, 100) < blockChance) {
    static const std::optional<FloatingTextPrefab> block = FloatingTextPrefab::Load(FloatingTextPrefab::BlockTextPath);
    if (block && headPoint) block->Spawn(headPoint->transform().position() + engine::Vector3{0, 0.5f, 0}, "Block");
    return;
  }
  BaseCalledMob::TakeDamage(amount, damageDealer, isCrit);
}

}  // namespace game
