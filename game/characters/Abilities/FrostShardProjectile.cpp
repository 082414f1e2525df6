/*
 * Flies a shard in a straight line until it touches a live enemy, a wall or an obstacle.
 * Initialize supplies direction, damage and owner and schedules the removal; until then Update
 * does not move it. The impacted_ flag ends both movement and further hits.
 */
#include "game/characters/Abilities/FrostShardProjectile.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

void FrostShardProjectile::Awake() {
  // Contacts are handled in OnTriggerEnter2D, which needs a trigger collider.
  if (auto* collider = GetComponent<engine::Collider2D>()) collider->SetIsTrigger(true);
}

// A direction of (1, 0) gives a rotation of 0 - 90 = -90 degrees; a very short one leaves the
// rotation as it was.
void FrostShardProjectile::Initialize(engine::Vector2 dir, float dmg, engine::GameObject* projOwner) {
  moveDirection = dir.Normalized();
  owner = projOwner;
  damage = dmg;
  initialized = true;
  // The template is drawn pointing up.
  if (dir.SqrLength() > 0.01f) transform().SetRotation(engine::math::Atan2Deg(dir.y, dir.x) - 90);
  world().Destroy(&gameObject(), maxLifetime);
}

void FrostShardProjectile::Update() {
  if (!initialized || impacted_) return;
  engine::Transform& t = transform();
  const engine::Vector3 p = t.position();
  const float step = speed * engine::Time::deltaTime();
  t.SetPosition({p.x + moveDirection.x * step, p.y + moveDirection.y * step, p.z});
}

void FrostShardProjectile::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || impacted_ || gameObject().IsDestroyed()) return;
  engine::GameObject& hit = other->gameObject();
  if (&hit == owner.Get() || hit.CompareTag("Spell")) return;
  if (auto* mob = hit.GetComponent<MobController>(); mob && !mob->preDeath) {
    // Set before the damage, so that another contact cannot hit a second enemy.
    impacted_ = true;
    mob->TakeDamage(damage, owner.Get(), false);
    Impact();
    return;
  }
  if (hit.CompareTag("Wall") || hit.CompareTag("Obstacle")) {
    impacted_ = true;
    Impact();
  }
}

void FrostShardProjectile::Impact() {
  impacted_ = true;
  engine::World& w = world();
  if (!impactEffectPrefab.empty() && engine::Templates::Has(impactEffectPrefab))
    w.Instantiate(impactEffectPrefab, transform().position(), 0);
  w.Destroy(&gameObject());
}

}  // namespace game
