/*
 * Runs a trap through one-way stages: arming, armed, triggered, burst. Initialize starts the
 * clock, Update arms the trap and turns its collider on, and OnTriggerEnter2D passes the first
 * fitting enemy to TriggerTrap. From there the burst comes either from the animation event or from
 * a direct call, and puts a PoisonDebuff on the enemies in range. The flags only let a trap move
 * forward, so it springs and bursts once.
 */
#include "game/characters/Abilities/PoisonTrapController.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Animator.hpp"
#include "game/characters/Abilities/PoisonDebuff.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

// The method name registered here is the one the clip's event has to use; renaming only one side
// would leave an animated trap sprung but never burst.
const engine::TypeInfo* PoisonTrapController::Type() const {
  // The springing clip's event bursts the trap by name.
  static const engine::TypeInfo info = engine::TypeBuilder<PoisonTrapController>()
                                           .Method("ActivateEffectAndDestroy", &PoisonTrapController::ActivateEffectAndDestroy)
                                           .Field("armTime", &PoisonTrapController::armTime)
                                           .Field("poisonRadius", &PoisonTrapController::poisonRadius)
                                           .Field("poisonDuration", &PoisonTrapController::poisonDuration)
                                           .Build();
  return &info;
}

// The collider stays off until the trap is armed, so an enemy walking over it earlier has no
// effect.
void PoisonTrapController::Awake() {
  animator = GetComponent<engine::Animator>();
  trapCollider = GetComponent<engine::Collider2D>();
  SetColliderEnabled(false);
}

void PoisonTrapController::SetColliderEnabled(bool on) {
  if (engine::Collider2D* c = trapCollider.Get()) c->SetEnabled(on);
}

// Has to be called after the trap is created: until arming_ is set, Update returns at once and the
// trap never arms. The values given here replace the defaults of armTime and
// totalDamageMultiplier.
void PoisonTrapController::Initialize(CharacterControls* player, float weaponDamage, float newArmTime,
                                      float newTotalDamageMultiplier) {
  owner = player;
  playerBowDamage = weaponDamage;
  armTime = newArmTime;
  totalDamageMultiplier = newTotalDamageMultiplier;
  // Counted in the frame step rather than a routine, so a trap switched off and on keeps its time.
  arming_ = true;
  armClock_ = 0;
}

void PoisonTrapController::Update() {
  if (!arming_) return;
  armClock_ += engine::Time::deltaTime();
  // An arm time of zero or less arms the trap at the first Update.
  if (armClock_ < armTime) return;
  arming_ = false;
  // Set before the collider goes on, because a contact reported while isArmed is still false would
  // be ignored.
  isArmed = true;
  SetColliderEnabled(true);
  if (engine::Animator* a = animator.Get(); a && a->HasParameter(ArmedBool, engine::AnimatorControllerParameterType::Bool))
    a->SetBool(ArmedBool, true);
}

void PoisonTrapController::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!isArmed || triggered || !other) return;
  engine::GameObject& object = other->gameObject();
  auto* mob = object.GetComponent<MobController>();
  // The object needs all three: a MobController, the "Enemy" tag and life left. Anything else
  // passes over without using up the trap.
  if (!mob || object.tag != "Enemy" || mob->IsDead()) return;
  TriggerTrap(object.transform().position());
}

// Asks for a parameter of the Trigger type, not just the name. A true result also means the
// animator is present, which TriggerTrap relies on when it uses it unchecked.
bool PoisonTrapController::CanPlaySpring() {
  engine::Animator* a = animator.Get();
  return a && a->hasController() &&
         a->HasParameter(trapAnimationTrigger, engine::AnimatorControllerParameterType::Trigger);
}

void PoisonTrapController::TriggerTrap(engine::Vector3) {
  if (!isArmed || triggered) return;
  // Both flags change before the animation starts, so a second enemy stepping on during the
  // springing clip cannot set it off again.
  isArmed = false;
  triggered = true;
  SetColliderEnabled(false);
  // An animator without the springing clip would never burst the trap: burst it here instead.
  if (CanPlaySpring())
    animator->SetTrigger(trapAnimationTrigger);
  else
    ActivateEffectAndDestroy();
}

void PoisonTrapController::ActivateEffectAndDestroy() {
  // The burst can be reached by the animation event and by direct calls; whichever comes first
  // wins, also during the delay before removal.
  if (burst_) return;
  burst_ = true;
  engine::World& w = world();
  const engine::Vector3 at = transform().position();
  if (!poisonCloudEffectPrefab.empty()) {
    if (engine::Templates::Has(poisonCloudEffectPrefab))
      w.Instantiate(poisonCloudEffectPrefab, at, 0);
    else
      engine::Log::Warning("PoisonTrapController: cloud template '" + poisonCloudEffectPrefab + "' is missing.",
                           &gameObject());
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::FireExplosion, at);

  // This is the total for the whole poison, not for one tick. Weapon damage 10 with multiplier 5
  // gives 50, which PoisonDebuff spreads over 18 ticks in 9 s at its default interval, about 2.8
  // each.
  const float total = playerBowDamage * totalDamageMultiplier;
  // The hero may be gone by the time the trap bursts; the poison then runs without a source.
  engine::GameObject* source = owner ? &owner->gameObject() : nullptr;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(at.xy(), poisonRadius, enemyLayerMask)) {
    if (!collider) continue;
    engine::GameObject& object = collider->gameObject();
    auto* mob = object.GetComponent<MobController>();
    // An enemy already poisoned keeps its running poison: neither refreshed nor stacked.
    if (!mob || mob->IsDead() || object.GetComponent<PoisonDebuff>()) continue;
    // The debuff is added to the enemy's own object, so it keeps ticking after the trap has been
    // removed.
    object.AddComponent<PoisonDebuff>()->ApplyPoison(mob, total, poisonDuration, poisonDebuffEffectPrefab, source);
  }
  w.Destroy(&gameObject(), RemoveDelayAfterBurst);
}

}  // namespace game
