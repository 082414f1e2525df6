/*
 * Runs a wandering storm that immobilizes enemies it overlaps, and animates a pulsing ring.
 * Initialize stores the damage and the start point and sets armed_, without which Update does
 * nothing. From then on two paths run side by side: Update moves the storm and counts
 * lifetimeTimer each frame, while StormRoutine rescans about ten times a second and compares the
 * new list with the previous one to find who came in and who left. Either path may reach End
 * first; ended_ turns the later call into a no-op.
 */
#include "game/allies/IceStorm.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/allies/MageCalledMob.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::Vector2;
using engine::Vector3;

namespace {
constexpr float kTwoPi = 6.28318530718f;

bool Finite(Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
float PlaneDistance(Vector3 a, Vector3 b) { return Vector2::Distance(a.xy(), b.xy()); }
}  // namespace

void IceStorm::Initialize(MageCalledMob* mage, float mageDamage, float damageMultiplierFromMage) {
  if (!mage) {
    world().Destroy(&gameObject());
    return;
  }
  parentMage = mage;
  // A mage damage of 15 with a multiplier of 2 gives 30 for each catch, replacing the default in
  // stormDamage.
  stormDamage = mageDamage * damageMultiplierFromMage;
  const Vector3 at = mage->transform().position();
  transform().SetPosition({at.x, at.y, -2});
  startPosition = transform().position();
  if (!stormParticleSystem) stormParticleSystem = gameObject().GetComponentInChildren<engine::ParticleSystem>(true);
  lifetimeTimer = 0;
  NewHeading();
  armed_ = true;
  StartRoutine(StormRoutine());
}

void IceStorm::NewHeading() {
  const float a = engine::Random::Range(0.0f, kTwoPi);
  // Cosine and sine give a vector of length 1, so movementSpeed alone sets the distance covered
  // per second.
  movementDirection = {std::cos(a), std::sin(a), 0};
  directionChangeTimer = directionChangeInterval;
}

void IceStorm::Update() {
  if (!armed_ || ended_) return;
  const float dt = engine::Time::deltaTime();
  if (PlaneDistance(transform().position(), startPosition) > 30) transform().SetPosition(startPosition);
  lifetimeTimer += dt;
  if (lifetimeTimer >= stormDuration) {
    End();
    return;
  }
  directionChangeTimer -= dt;
  if (directionChangeTimer <= 0) NewHeading();
  const Vector3 p = transform().position();
  const float away = PlaneDistance(p, startPosition);
  if (!Finite(p) || away > 100) {
    transform().SetPosition({startPosition.x, startPosition.y, -2});
    return;
  }
  if (away > 20) {
    transform().SetPosition({startPosition.x, startPosition.y, -2});
    NewHeading();
    return;
  }
  // Outside the boundary the random heading gives way to one that leads back to the start point.
  if (away > movementBoundaryRadius) {
    const Vector2 back = (startPosition.xy() - p.xy());
    const float length = back.Length();
    // Written as a negated comparison so that NaN is caught too, before the division by length.
    if (!(length > 0.00001f) || !std::isfinite(length)) {
      NewHeading();
      return;
    }
    // Up to half a radian, about 29 degrees, to either side of the straight way back. The heading
    // therefore still points inwards but does not retrace one line.
    const float turn = engine::Random::Range(-0.5f, 0.5f);
    const Vector2 u = back / length;
    movementDirection = {u.x * std::cos(turn) - u.y * std::sin(turn), u.x * std::sin(turn) + u.y * std::cos(turn), 0};
    // A full interval is granted again, or NewHeading could replace the homeward heading in the
    // next frame.
    directionChangeTimer = directionChangeInterval;
  }
  const Vector3 next{p.x + movementDirection.x * movementSpeed * dt, p.y + movementDirection.y * movementSpeed * dt, -2};
  if (!Finite(next)) {
    transform().SetPosition({startPosition.x, startPosition.y, -2});
    NewHeading();
    return;
  }
  transform().SetPosition(next);
}

bool IceStorm::Inside(const MobController* mob) const {
  return std::any_of(currentEnemiesInRadius.begin(), currentEnemiesInRadius.end(),
                     [mob](const engine::Ref<MobController>& r) { return r.Get() == mob; });
}

void IceStorm::FindEnemies() {
  currentEnemiesInRadius.clear();
  const int layer = engine::LayerMask::NameToLayer("Enemy");
  // NameToLayer gives a negative number for an unknown layer, which must not be used as a shift.
  // The scan then covers all layers, and the MobController test below does the filtering.
  const int mask = layer >= 0 ? 1 << layer : ~0;
  std::vector<MobController*> bosses, elites, others;
  // An enemy with several colliders turns up several times in the query; this keeps it to one
  // entry and so to one hit per catch.
  auto listed = [&](MobController* m) {
    for (auto* list : {&bosses, &elites, &others})
      if (std::find(list->begin(), list->end(), m) != list->end()) return true;
    return false;
  };
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(transform().position().xy(), stormRadius, mask)) {
    auto* mob = collider->gameObject().GetComponent<MobController>();
    if (!mob || mob->hp <= 0 || listed(mob)) continue;
    (mob->isBoss ? bosses : mob->isElite ? elites : others).push_back(mob);
  }
  for (auto* list : {&bosses, &elites, &others})
    for (MobController* m : *list) currentEnemiesInRadius.emplace_back(m);
}

engine::Routine IceStorm::StormRoutine() {
  co_await engine::WaitSeconds{0.1f};
  if (engine::ParticleSystem* ps = stormParticleSystem.Get()) ps->Play();
  while (lifetimeTimer < stormDuration && !ended_) {
    // Must come before FindEnemies, which clears the current list; otherwise nobody could be
    // recognised as already caught.
    previousEnemiesInRadius = currentEnemiesInRadius;
    FindEnemies();
    auto wasInside = [this](const MobController* m) {
      return std::any_of(previousEnemiesInRadius.begin(), previousEnemiesInRadius.end(),
                         [m](const engine::Ref<MobController>& r) { return r.Get() == m; });
    };
    // The loop walks a copy, so a change to the member list while damage is dealt cannot
    // invalidate the iteration.
    const auto current = currentEnemiesInRadius;
    for (const auto& ref : current) {
      MobController* mob = ref.Get();
      if (!mob || wasInside(mob)) continue;
      mob->ApplyImmobilize(this);
      mob->TakeDamage(stormDamage, nullptr, false);
      ++catches_;
      StartRoutine(ReleaseTest(ref));
    }
    // FindEnemies skips enemies without health, so one that died inside the storm is released here
    // just like one that was left behind.
    for (const auto& ref : previousEnemiesInRadius) {
      MobController* mob = ref.Get();
      if (mob && !Inside(mob)) mob->RemoveImmobilize(this);
    }
    co_await engine::WaitSeconds{0.1f};
  }
  End();
}

// Takes a Ref rather than a pointer, because the enemy may be gone when the wait is over.
engine::Routine IceStorm::ReleaseTest(engine::Ref<MobController> mob) {
  co_await engine::WaitSeconds{freezeDuration};
  MobController* m = mob.Get();
  if (!m || m->gameObject().IsDestroyed() || m->hp <= 0) co_return;
  const float d = Vector2::Distance(m->transform().position().xy(), transform().position().xy());
  // An enemy still within the radius stays frozen; StormRoutine or End lets go of it later.
  if (d > stormRadius) m->RemoveImmobilize(this);
}

void IceStorm::End() {
  if (ended_) return;
  ended_ = true;
  for (const auto& ref : currentEnemiesInRadius)
    if (MobController* mob = ref.Get()) mob->RemoveImmobilize(this);
  world().Destroy(&gameObject());
}

void IceStorm::OnDestroy() {
  // Removed early (a scene change, or by hand): nobody stays frozen in the storm's name.
  for (auto* list : {&currentEnemiesInRadius, &previousEnemiesInRadius})
    for (const auto& ref : *list)
      if (MobController* mob = ref.Get()) mob->RemoveImmobilize(this);
}

// ---------------------------------------------------------------- aura ring

void FreezeAuraEffect::SetAuraRadius(float radius) {
  auraRadius = radius;
  // The scale is the diameter, so a radius of 4 gives 8. It holds until the next Update writes the
  // pulsing scale over it.
  transform().SetLocalScale({2 * radius, 2 * radius, 1});
}

float FreezeAuraEffect::ScaleAt(float phase) const {
  // Maps the sine from -1..1 to 0..1. With the defaults and a radius of 4, the ring swings between
  // 0.9 * 8 = 7.2 and 1.1 * 8 = 8.8.
  const float k = std::clamp((std::sin(phase) + 1) / 2, 0.0f, 1.0f);
  return (minScale + (maxScale - minScale) * k) * 2 * auraRadius;
}

// A random starting phase keeps several rings from pulsing in step.
void FreezeAuraEffect::Start() { pulse = engine::Random::Range(0.0f, kTwoPi); }

void FreezeAuraEffect::Update() {
  const float dt = engine::Time::deltaTime();
  pulse += dt * pulseSpeed;
  const float s = ScaleAt(pulse);
  transform().SetLocalScale({s, s, 1});
  transform().SetLocalRotation(transform().localRotation() + rotationSpeed * dt);
}

}  // namespace game
