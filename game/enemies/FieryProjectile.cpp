/*
 * Adds a burn to what a projectile touches. Initialize stores the burn's numbers and its dealer,
 * and a later trigger contact passes them on through ApplyDoT once HazardTargets accepts the
 * collider.
 */
#include "game/enemies/FieryProjectile.hpp"

#include "engine/physics/Collider2D.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/enemies/HazardTargets.hpp"

namespace game {

void FieryProjectile::Initialize(float tickDamage, float interval, float duration, const std::string& effectPrefab,
                                 engine::GameObject* dealer) {
  burnDamagePerTick = tickDamage;
  burnTickInterval = interval;
  burnDuration = duration;
  burnEffectPrefab = effectPrefab;
  damageDealer = dealer;
}

void FieryProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  // Without a dealer this test is skipped and the target check alone decides.
  if (damageDealer && &other->gameObject() == damageDealer.Get()) return;
  BaseCharacterController* target = HazardTargets::TargetOf(other);
  if (!target || target->IsDead()) return;
  // The dealer is the burn's identity too, so a second shot of the same elite refreshes it.
  const void* source = damageDealer ? static_cast<const void*>(damageDealer.Get()) : static_cast<const void*>(this);
  // With no dealer the component's own address is the source, which tells this shot's burn from
  // another's.
  target->ApplyDoT(burnDamagePerTick, burnTickInterval, burnDuration, burnEffectPrefab, source, damageDealer.Get());
}

}  // namespace game
