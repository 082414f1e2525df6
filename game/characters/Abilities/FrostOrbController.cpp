/*
 * Drives a drifting orb with two independent timers, one refreshing a slow aura and one firing
 * shards. Update moves the orb first, so both area queries use the new position. slowedEnemies
 * records who currently carries this orb's slow: RefreshAura adds and releases entries, and
 * OnDestroy releases the remainder. Volleys read their damage and target limit from the hero, so
 * they stop when the hero is gone, while the aura goes on.
 */
#include "game/characters/Abilities/FrostOrbController.hpp"

#include <algorithm>

#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/characters/Abilities/FrostShardProjectile.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {

// Live enemies of an area query, each once, in the query's order.
std::vector<MobController*> LiveEnemies(Vector2 at, float radius, int mask) {
  std::vector<MobController*> out;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(at, radius, mask)) {
    if (!collider) continue;
    auto* mob = collider->gameObject().GetComponent<MobController>();
    if (!mob || mob->preDeath || mob->gameObject().IsDestroyed()) continue;
    // An enemy with several colliders shows up once for each; without this check it would take
    // several places in a volley.
    if (std::find(out.begin(), out.end(), mob) == out.end()) out.push_back(mob);
  }
  return out;
}

}  // namespace

void FrostOrbController::Awake() { enemyLayerMask = engine::LayerMask::GetMask({"Enemy"}); }

void FrostOrbController::Start() {
  // A direction of almost zero length becomes zero, so the orb stays in place instead of moving
  // along a meaningless vector.
  normalizedDirection = direction.Length() > 0.00001f ? direction.Normalized() : Vector2{};
  world().Destroy(&gameObject(), maxLifetime);
}

void FrostOrbController::Update() {
  engine::Transform& t = transform();
  const Vector3 p = t.position();
  const float step = speed * engine::Time::deltaTime();
  t.SetPosition({p.x + normalizedDirection.x * step, p.y + normalizedDirection.y * step, p.z});
  const double now = world().time().time;
  // Both timers start at 0, so the first Update normally refreshes the aura and fires a volley at
  // once.
  if (now >= nextSlowCheckTime) {
    RefreshAura();
    nextSlowCheckTime = now + slowReapplyInterval;
  }
  if (now >= nextShardFireTime) {
    FireVolley();
    // A rate of 1.5 gives a gap of about 0.67 seconds. A rate of zero or less avoids the division
    // and puts the next volley out of practical reach.
    nextShardFireTime = now + (shardFireRate > 0 ? 1.0 / shardFireRate : 1e9);
  }
}

void FrostOrbController::RefreshAura() {
  const std::vector<MobController*> found = LiveEnemies(transform().position().xy(), slowRadius, enemyLayerMask);
  for (MobController* mob : found) {
    // The duration is far longer than the orb lives; the slow is meant to end through
    // RemoveSlowBySource, not by running out.
    mob->ApplySlow(slowFactor, 9999, slowEffectPrefab, this);
    if (std::find(slowedEnemies.begin(), slowedEnemies.end(), engine::Ref<MobController>(mob)) == slowedEnemies.end())
      slowedEnemies.emplace_back(mob);
  }
  // Enemies that were not found this time have left the radius, died or been removed. Those whose
  // object still exists lose the slow, and all of them leave the list.
  std::erase_if(slowedEnemies, [&](const engine::Ref<MobController>& ref) {
    MobController* mob = ref.Get();
    if (mob && std::find(found.begin(), found.end(), mob) != found.end()) return false;
    if (mob && !mob->gameObject().IsDestroyed()) mob->RemoveSlowBySource(this);
    return true;
  });
}

void FrostOrbController::FireVolley() {
  CharacterControls* hero = playerController.Get();
  if (shardPrefab.empty() || !hero) return;
  // The template is checked at each volley: a missing one turns volleys off, the aura stays.
  if (!engine::Templates::Has(shardPrefab)) return;
  const Vector3 here = transform().position();
  std::vector<MobController*> targets = LiveEnemies(here.xy(), shardRange, enemyLayerMask);
  // Squared distances sort in the same order as real ones and save the square root.
  auto planar = [&](const MobController* m) { return (m->transform().position().xy() - here.xy()).SqrLength(); };
  std::stable_sort(targets.begin(), targets.end(),
                   [&](const MobController* a, const MobController* b) { return planar(a) < planar(b); });
  // Negative limits are raised to 0 before the cast, which would otherwise turn -1 into a huge
  // count and lift the limit.
  const size_t count = static_cast<size_t>(std::max(0, hero->frostOrbMaxSimultaneousTargets));
  if (targets.size() > count) targets.resize(count);
  if (targets.empty()) return;

  const float damage = hero->currentWeaponDamage * hero->frostOrbShardDamageMultiplier;
  engine::World& w = world();
  for (MobController* mob : targets) {
    engine::GameObject* shard = w.Instantiate(shardPrefab, here, 0);
    if (!shard) continue;
    auto* projectile = shard->GetComponent<FrostShardProjectile>();
    if (!projectile) {
      w.Destroy(shard);
      continue;
    }
    // The shard gets only a direction, taken from where the enemy stands now, so one that moves
    // away can be missed.
    projectile->Initialize(mob->transform().position().xy() - here.xy(), damage, &hero->gameObject());
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Staff, here);
}

void FrostOrbController::OnDestroy() {
  // The slows would outlive the orb otherwise, since nothing else here takes them off.
  for (const engine::Ref<MobController>& ref : slowedEnemies)
    if (MobController* mob = ref.Get(); mob && !mob->gameObject().IsDestroyed()) mob->RemoveSlowBySource(this);
  slowedEnemies.clear();
}

}  // namespace game
