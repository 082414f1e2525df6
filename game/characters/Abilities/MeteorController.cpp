/*
 * Moves a meteor to a fixed point and deals area damage there once. Nothing moves until Initialize
 * has set the target and the blast data. Update then steps towards the target each frame and, once
 * close enough, calls Explode and removes the object. The target point is not updated during the
 * fall, so an enemy that walks away can escape the blast.
 */
#include "game/characters/Abilities/MeteorController.hpp"

#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SortingLayer.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

void MeteorController::Initialize(engine::Vector3 targetPos, const std::string& explosionFxPrefab, float radius,
                                  float dmg, int enemiesMask, engine::GameObject* meteorOwner) {
  targetPosition = {targetPos.x, targetPos.y, 0};
  explosionPrefab = explosionFxPrefab;
  explosionRadius = radius;
  damage = dmg;
  enemyLayerMask = enemiesMask;
  owner = meteorOwner;
  engine::Vector3 p = transform().position();
  transform().SetPosition({p.x, p.y, 0});
  initialized = true;
  transform().SetRotation(FallRotation);
  // The layer and order are read here, so they must be set before Initialize to reach the meteor's
  // own particles. Explode reads them again for the blast picture.
  SortParticles(gameObject(), sortingLayerName, sortingOrder);
}

void MeteorController::SortParticles(engine::GameObject& root, const std::string& layerName, int order) {
  const bool known = engine::SortingLayer::Exists(layerName);
  for (engine::ParticleSystemRenderer* r : root.GetComponentsInChildren<engine::ParticleSystemRenderer>(true)) {
    r->sortingLayerName = known ? layerName : "Default";
    r->sortingOrder = order;
  }
}

void MeteorController::Update() {
  if (!initialized) return;
  engine::Vector3 p = transform().position();
  // MoveTowards stops at the target, so a long frame cannot overshoot it. At speed 10 a frame of
  // 0.02 seconds moves the meteor 0.2 units.
  engine::Vector2 next =
      engine::Vector2::MoveTowards(p.xy(), targetPosition.xy(), speed * engine::Time::deltaTime());
  transform().SetPosition({next.x, next.y, 0});
  if (engine::Vector2::Distance(next, targetPosition.xy()) < destroyDistanceThreshold) {
    // Cleared first, so another Update before the object is really removed cannot set off a second
    // blast.
    initialized = false;
    Explode();
    world().Destroy(&gameObject());
  }
}

void MeteorController::Explode() {
  engine::World& w = world();
  const engine::Vector3 at = transform().position();
  if (!explosionPrefab.empty()) {
    // The template is checked at the blast itself: the scene may have dropped it during the fall.
    if (!engine::Templates::Has(explosionPrefab)) {
      engine::Log::Warning("MeteorController: explosion template '" + explosionPrefab + "' is missing; no blast picture.",
                           &gameObject());
    } else if (engine::GameObject* fx = w.Instantiate(explosionPrefab, at, 0)) {
      SortParticles(*fx, sortingLayerName, sortingOrder);
      w.Destroy(fx, ExplosionLifetime);
    }
  }
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::FireExplosion, at);

  std::set<const engine::GameObject*> hit;
  // The owner may be gone by the time of impact; the blast still happens, with a null dealer.
  engine::GameObject* dealer = owner.Get();
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(at.xy(), explosionRadius, enemyLayerMask)) {
    if (!collider) continue;
    engine::GameObject& other = collider->gameObject();
    // An object with several colliders in the radius appears several times in the result; the
    // failed insert skips the repeats, so it is hurt once.
    if (&other == dealer || !hit.insert(&other).second) continue;
    // Enemies first, then any other character on the blast's layers; a dying one ignores the hit.
    if (auto* mob = other.GetComponent<MobController>())
      mob->TakeDamage(damage, dealer, false);
    else if (auto* character = other.GetComponent<BaseCharacterController>())
      character->TakeDamage(damage, dealer, false);
  }
}

}  // namespace game
