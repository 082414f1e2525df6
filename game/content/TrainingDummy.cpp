/*
 * Gives a stationary target its health, its timed counter-blows and a single death payout on top
 * of the base controller. PreDeath schedules a delayed Death beside the base's own dying handling,
 * so Death can be reached by two routes.
 */
#include "game/content/TrainingDummy.hpp"

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/GameManager.hpp"

namespace game {

void TrainingDummy::Start() {
  BaseCharacterController::Start();
  // Without a sprite character the base start sets no health.
  if (hp <= 0) SetStats();
}

void TrainingDummy::Update() {
  BaseCharacterController::Update();
  if (preDeath || attackDamage <= 0) return;
  attackTimer_ += engine::Time::deltaTime();
  // Only a blow resets the timer, so once the interval (1.5 s by default) has run out, a hero who
  // steps into reach is struck on that very frame.
  if (attackTimer_ < attackInterval) return;
  engine::GameObject* heroObject = world().FindWithTag("Player");
  auto* hero = heroObject ? heroObject->GetComponent<CharacterControls>() : nullptr;
  if (!hero || hero->IsDead()) return;
  engine::Vector2 toHero = heroObject->transform().position().xy() - transform().position().xy();
  if (toHero.Length() > attackRange) return;
  attackTimer_ = 0;
  timeSinceLastAction = 0;
  if (spriteRenderer) spriteRenderer->flipX = toHero.x < 0;
  if (character) character->SetTrigger("Slash");
  hero->TakeDamage(attackDamage, &gameObject(), false);
}

void TrainingDummy::PreDeath() {
  if (preDeath) return;
  BaseCharacterController::PreDeath();
  // The dying clip calls Death at its end; this is the fallback when there is none.
  Invoke("Death", removeDelay);
}

void TrainingDummy::Death() {
  // The clip and the delayed call may both arrive here; without this flag the kill would pay
  // experience twice.
  if (dead_) return;
  dead_ = true;
  if (GameManager* gm = GameManager::instance()) gm->AwardExperienceForKill(this);
  BaseCharacterController::Death();
}

}  // namespace game
