/*
 * Deals a fixed amount of poison damage to one character in equal ticks and then cleans up after
 * itself. ApplyPoison stores the numbers, drops any older poison on the same object, shows the
 * effect and starts the routine that ticks. That routine, Update and a newer poison all end in
 * RemoveDebuff, where removed_ makes sure the teardown runs once. The progress lives in members
 * rather than in the routine, so OnEnable can start a new routine that carries on from the same
 * point.
 */
#include "game/characters/Abilities/PoisonDebuff.hpp"

#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/BaseCharacterController.hpp"

namespace game {

void PoisonDebuff::ApplyPoison(BaseCharacterController* target, float dmg, float dur, const std::string& effect,
                               engine::GameObject* source) {
  // These must be set before the routine starts, because its first check reads both the target and
  // the duration.
  targetCharacter = target;
  totalDamage = dmg;
  duration = dur;
  effectPrefab = effect;
  damageSource = source;
  if (!(tickInterval > 0)) {
    engine::Log::Warning("PoisonDebuff: tick interval must be above 0; using 0.5 s.", &gameObject());
    tickInterval = 0.5f;
  }
  // Rounding up matches the loop, which ticks at 0, one interval, two intervals and so on while
  // below the duration. With 90 damage over 9 s at 0.5 s this gives 18 ticks of 5; a duration of
  // 1.2 s gives 3 ticks, at 0, 0.5 and 1. A duration of zero or less deals no tick at all.
  const int ticks = static_cast<int>(std::ceil(dur / tickInterval));
  damagePerTick = ticks > 0 ? dmg / static_cast<float>(ticks) : dmg;
  elapsed_ = 0;
  ticks_ = 0;
  waiting_ = false;
  applied_ = true;

  for (PoisonDebuff* other : gameObject().GetComponents<PoisonDebuff>())
    if (other != this) other->RemoveDebuff();

  ShowEffect();
  StopRoutine(routine_);
  routine_ = StartRoutine(PoisonRoutine());
}

// A missing effect only costs the picture: each early return here leaves the poison itself
// running.
void PoisonDebuff::ShowEffect() {
  if (effectPrefab.empty() || !targetCharacter) return;
  if (!engine::Templates::Has(effectPrefab)) {
    engine::Log::Warning("PoisonDebuff: poison effect template '" + effectPrefab + "' is missing; the poison is not shown.",
                         &gameObject());
    return;
  }
  engine::Transform& holder = targetCharacter->transform();
  engine::Transform* point = holder.Find(EffectPointName);
  if (!point) point = &holder;
  engine::GameObject* fx = world().Instantiate(effectPrefab, point->position(), 0, point);
  if (!fx) return;
  poisonEffectInstance = fx;
  // A particle system takes precedence; the sprite order is set only when the effect has no
  // particle system.
  if (auto* particles = fx->GetComponentInChildren<engine::ParticleSystemRenderer>(true))
    particles->sortingOrder = ParticleSortingOrder;
  else if (auto* sprite = fx->GetComponentInChildren<engine::SpriteRenderer>(true))
    sprite->sortingOrder = SpriteSortingOrder;
}

bool PoisonDebuff::TargetAlive() const {
  const BaseCharacterController* target = targetCharacter.Get();
  return target && !target->IsDead();
}

engine::Routine PoisonDebuff::PoisonRoutine() {
  for (;;) {
    // A routine started again after a switch-off resumes with the wait, never with a second tick.
    if (!waiting_) {
      // The check comes before the tick, so after the last tick one more wait passes before
      // removal. A 9 s poison at 0.5 s deals its last tick at 8.5 s and ends at 9 s.
      if (elapsed_ >= duration || !TargetAlive()) break;
      targetCharacter->TakeDamage(damagePerTick, damageSource.Get(), false);
      ++ticks_;
      waiting_ = true;
    }
    co_await engine::WaitSeconds{tickInterval};
    // Time is counted in finished waits, so a wait cut short by a switch-off adds nothing and is
    // waited again in full.
    elapsed_ += tickInterval;
    waiting_ = false;
  }
  RemoveDebuff();
}

void PoisonDebuff::OnEnable() {
  // Switching the object off stops routines; the poison goes on where it stopped.
  if (applied_ && !removed_ && !routine_.IsRunning()) routine_ = StartRoutine(PoisonRoutine());
}

void PoisonDebuff::Update() {
  // A dying character loses its poison at once, not at the next tick.
  if (applied_ && !removed_ && !TargetAlive()) RemoveDebuff();
}

// The flag is set before anything else, so repeated calls do nothing, and Update and OnEnable
// leave the component alone once it is on its way out.
void PoisonDebuff::RemoveDebuff() {
  if (removed_) return;
  removed_ = true;
  StopAllRoutines();
  if (engine::GameObject* fx = poisonEffectInstance.Get()) world().Destroy(fx);
  poisonEffectInstance = nullptr;
  world().Destroy(this);
}

// Covers destruction that did not go through RemoveDebuff. After RemoveDebuff the reference is
// already null, so nothing is destroyed twice.
void PoisonDebuff::OnDestroy() {
  if (engine::GameObject* fx = poisonEffectInstance.Get()) world().Destroy(fx);
  poisonEffectInstance = nullptr;
}

}  // namespace game
