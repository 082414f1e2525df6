/*
 * Runs a timed damage area that works from a list of caught objects, not from who stands inside at
 * the moment. The wide periodic search, the trigger's enter event and the exact-radius search at
 * each damage tick all feed damagedTargets. Update counts the life down, ticks the damage and
 * repeats the search until it destroys the object. Initialize has to come before Start for its
 * duration to reach the effect and the fade.
 */
#include "game/allies/ToxicZone.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/CircleCollider2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/allies/RangedCalledMob.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::GameObject;

void ToxicZone::Initialize(RangedCalledMob* newOwner, float damage, float newDuration) {
  owner = newOwner;
  damagePerSecond = damage;
  duration = newDuration;
  startTime = engine::Time::time();
  timer = duration;
  SetupLayer();
  EnsureTrigger();
}

void ToxicZone::SetupLayer() {
  const int enemy = engine::LayerMask::NameToLayer("Enemy");
  // With an Enemy layer at index 8 the mask is 1 << 8 = 256. Without one the mask starts with all
  // bits set and loses those layers named below that exist.
  if (enemy >= 0) {
    targetLayer = 1 << enemy;
    return;
  }
  int mask = ~0;
  for (const char* name : {"Player", "Called", "Ignore Raycast", "UI"})
    if (int layer = engine::LayerMask::NameToLayer(name); layer >= 0) mask &= ~(1 << layer);
  targetLayer = mask;
}

void ToxicZone::EnsureTrigger() {
  // A circle collider already on the object keeps its own radius and trigger setting.
  if (gameObject().GetComponent<engine::CircleCollider2D>()) return;
  auto* trigger = gameObject().AddComponent<engine::CircleCollider2D>();
  trigger->SetRadius(radius > 0 ? radius : 0.1f);
  trigger->SetIsTrigger(true);
}

void ToxicZone::SetDuration(float newDuration) {
  duration = newDuration;
  timer = newDuration;
  if (engine::ParticleSystem* effect = toxicEffect.Get()) effect->main.duration = newDuration;
}

void ToxicZone::SetRadius(float newRadius) {
  radius = newRadius;
  if (auto* trigger = gameObject().GetComponent<engine::CircleCollider2D>(); trigger && newRadius > 0)
    trigger->SetRadius(newRadius);
}

void ToxicZone::Start() {
  if (timer <= 0) timer = duration;
  EnsureTrigger();
  if (targetLayer == 0) SetupLayer();
  if (engine::ParticleSystem* effect = toxicEffect.Get()) {
    effect->Stop();
    effect->Clear();
    effect->main.duration = duration;
    effect->Play();
  }
  StartRoutine(Fade());
  FindEnemiesAround();
}

bool ToxicZone::Listed(const GameObject* go) const {
  return std::any_of(damagedTargets.begin(), damagedTargets.end(), [go](const auto& r) { return r.Get() == go; });
}

// Looks half as far again as the zone's radius, 2.25 for 1.5, and on every layer, so the tag and
// the controller decide who counts. Listed objects are skipped because a second entry would double
// their damage.
void ToxicZone::FindEnemiesAround() {
  // A flat world: the 2D search is the only one.
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll(transform().position().xy(), radius * 1.5f, ~0)) {
    GameObject& go = collider->gameObject();
    if (!go.CompareTag("Enemy") || !go.GetComponent<MobController>() || Listed(&go)) continue;
    damagedTargets.emplace_back(&go);
  }
}

void ToxicZone::Update() {
  timer -= engine::Time::deltaTime();
  if (timer <= 0) {
    world().Destroy(&gameObject());
    return;
  }
  damageTickTimer += engine::Time::deltaTime();
  if (damageTickTimer >= damageTickRate) {
    damageTickTimer = 0;
    DamageEnemiesInZone();
  }
  const float now = engine::Time::time();
  if (now - lastCheckTime >= checkInterval) {
    FindEnemiesAround();
    lastCheckTime = now;
  }
}

void ToxicZone::DamageEnemiesInZone() {
  if (damagedTargets.empty()) FindEnemiesAround();
  // One tick's share of the damage per second: 0.5 * 1.75 = 0.875 with the default values.
  const float damage = damageTickRate * damagePerSecond;
  // The loop walks a copy because it erases from damagedTargets on the way.
  const auto listed = damagedTargets;
  for (const auto& ref : listed) {
    GameObject* go = ref.Get();
    if (!go || go->IsDestroyed() || !go->activeInHierarchy()) {
      damagedTargets.erase(std::remove_if(damagedTargets.begin(), damagedTargets.end(),
                                          [go](const auto& r) { return r.Get() == go; }),
                           damagedTargets.end());
      continue;
    }
    if (auto* mob = go->GetComponent<MobController>()) mob->TakeDamage(damage, nullptr, false);
  }
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll(transform().position().xy(), radius, targetLayer)) {
    GameObject& go = collider->gameObject();
    if (Listed(&go) || go.CompareTag("Player") || go.CompareTag("Called")) continue;
    auto* mob = go.GetComponent<MobController>();
    if (!mob) continue;
    mob->TakeDamage(damage, nullptr, false);
    // From the next tick on the loop above deals this object's damage; a second collider of the
    // same object is passed over here.
    damagedTargets.emplace_back(&go);
  }
}

void ToxicZone::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other) return;
  GameObject& go = other->gameObject();
  if (go.CompareTag("Player") || go.CompareTag("Called") || Listed(&go) || !go.GetComponent<MobController>()) return;
  damagedTargets.emplace_back(&go);
}

engine::Routine ToxicZone::Fade() {
  // With a duration of 5 the marking holds for 2.5 seconds, then loses alpha evenly: from 0.8 it
  // is at 0.4 after 1.25 more. A duration of 0 never enters the loop, so nothing is divided by
  // zero.
  const float half = duration * 0.5f;
  co_await engine::WaitSeconds{half};
  engine::SpriteRenderer* marking = zoneIndicator.Get();
  const float from = marking ? marking->color.a : 1;
  float t = 0;
  while (t < half) {
    t += engine::Time::deltaTime();
    if (engine::SpriteRenderer* m = zoneIndicator.Get()) m->color.a = from * (1 - std::clamp(t / half, 0.0f, 1.0f));
    co_await engine::NextFrame{};
  }
}

}  // namespace game
