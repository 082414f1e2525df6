/*
 * Start does the whole burst in one pass: it queries the circle once, takes each enemy found
 * through damage, a survival check, knockback and slow, then sets the object's own removal. The
 * hops go on after that pass as routines, which switch a body to Kinematic, move it frame by frame
 * along an arc and put its type back. An enemy that walks in later is not touched.
 */
#include "game/characters/Spells/SpikesController.hpp"

#include <algorithm>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

namespace {

// Puts the body's type back also when the hop is cut short (object removed, scene unloaded).
struct BodyTypeRestore {
  engine::Ref<engine::Rigidbody2D> body;
  engine::RigidbodyType2D type;
  ~BodyTypeRestore() {
    if (engine::Rigidbody2D* b = body.Get()) b->SetBodyType(type);
  }
};

}  // namespace

void SpikesController::Start() {
  AreaEffect();
  world().Destroy(&gameObject(), duration > 0 ? duration : 0);
}

void SpikesController::AreaEffect() {
  engine::Vector3 p = transform().position();
  std::vector<MobController*> done;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll({p.x, p.y}, radius, enemyLayerMask)) {
    if (!collider) continue;
    engine::GameObject& go = collider->gameObject();
    auto* mob = go.GetComponent<MobController>();
    if (!mob || mob->preDeath || &go == owner.Get()) continue;
    if (std::find(done.begin(), done.end(), mob) != done.end()) continue;  // one burst per enemy
    done.push_back(mob);
    // TakeDamage may remove the mob, so the Ref is taken before the hit and tested before the
    // pointer is used again.
    engine::Ref<MobController> ref(mob);
    mob->TakeDamage(damage, owner.Get(), false);
    if (!ref || mob->preDeath) continue;  // the hit killed it: its own death takes over
    Knockback(*mob);
    mob->ApplySlow(slowFactor, slowDuration, slowEffectPrefab, this);
  }
}

engine::Vector2 SpikesController::KnockbackDirection() const {
  // A squared length of 0.01 is a length of 0.1; a shorter direction counts as none and pushes to
  // the right.
  if (initialDirection.SqrLength() > 0.01f) return initialDirection.Normalized();
  return {1, 0};
}

float SpikesController::KnockbackTravel(engine::Vector2 from, float castRadius, engine::Vector2 direction) const {
  engine::RaycastHit2D hit = engine::Physics2D::CircleCast(from, castRadius, direction, knockbackDistance, groundLayerMask);
  if (!hit) return knockbackDistance;
  // With a cast radius of 0.45 and ground 0.5 away this gives 0.5 - 0.495 = 0.005, which Knockback
  // treats as no room to hop.
  return hit.distance - 1.1f * castRadius;
}

void SpikesController::Knockback(MobController& mob) {
  auto* body = mob.GetComponent<engine::Rigidbody2D>();
  if (!body) return;
  engine::Collider2D* solid = nullptr;
  for (engine::Collider2D* c : mob.gameObject().GetComponents<engine::Collider2D>())
    if (c && !c->isTrigger()) {
      solid = c;
      break;
    }
  if (!solid) return;
  float castRadius = 0.9f * solid->bounds().extents.x;
  if (castRadius <= 0) castRadius = 0.1f;
  const engine::Vector2 direction = KnockbackDirection();
  const engine::Vector2 start = body->position();
  const float travel = KnockbackTravel(start, castRadius, direction);
  if (travel <= 0.01f) return;
  StartRoutine(Hop(body, start, start + direction * travel));
  mob.StartKnockbackRecovery(knockbackDuration);
}

engine::Routine SpikesController::Hop(engine::Ref<engine::Rigidbody2D> body, engine::Vector2 start,
                                      engine::Vector2 target) {
  if (!body) co_return;
  // The type is read before the switch to Kinematic; read after it, the hop would restore its own
  // setting.
  BodyTypeRestore restore{body, body->bodyType()};
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  const float total = std::max(knockbackDuration, 0.01f);
  const float peak = 0.2f * engine::Vector2::Distance(start, target);
  float elapsed = 0;
  while (elapsed < total) {
    co_await engine::NextFrame{};
    // The body can vanish between two frames, so it is fetched anew after each wait.
    engine::Rigidbody2D* b = body.Get();
    if (!b) co_return;
    elapsed += world().time().deltaTime;
    const float s = std::clamp(elapsed / total, 0.0f, 1.0f);
    // The factor 4s(1 - s) is 0 at both ends and 1 at s = 0.5, so a hop 0.5 long rises 0.1 above
    // the straight line at its middle.
    b->SetPosition({start.x + s * (target.x - start.x), start.y + s * (target.y - start.y) + 4 * s * (1 - s) * peak});
  }
  if (engine::Rigidbody2D* b = body.Get()) b->SetPosition(target);
}

}  // namespace game
