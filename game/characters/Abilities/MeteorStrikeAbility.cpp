/*
 * Drops a meteor on the place where an enemy stands now. Activate checks both templates, asks
 * FindTarget for the locked target or else the nearest live character in range, spawns the meteor
 * above it and hands over the blast data. Each failed step returns before the cooldown is set, so
 * the ability stays ready.
 */
#include "game/characters/Abilities/MeteorStrikeAbility.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/characters/Abilities/MeteorController.hpp"
#include "game/characters/Player/CharacterControls.hpp"

namespace game {

namespace {

// Active, with a character base that is not dying.
bool IsLiveCharacter(const engine::GameObject* object) {
  if (!object || object->IsDestroyed() || !object->activeInHierarchy()) return false;
  auto* character = object->GetComponent<BaseCharacterController>();
  return character && !character->IsDead();
}

bool HasTemplate(const std::string& path, const char* what, const CharacterControls& hero) {
  if (!path.empty() && engine::Templates::Has(path)) return true;
  engine::Log::Warning(std::string("MeteorStrikeAbility: no ") + what + " template" +
                           (path.empty() ? "" : " at '" + path + "'") + "; the meteor is not launched.",
                       &hero.gameObject());
  return false;
}

}  // namespace

MeteorStrikeAbility::MeteorStrikeAbility(std::string meteorPrefab, std::string explosionPrefab, float explosionRadius)
    : _meteorPrefab(std::move(meteorPrefab)),
      _explosionPrefab(std::move(explosionPrefab)),
      _explosionRadius(explosionRadius) {}

engine::GameObject* MeteorStrikeAbility::FindTarget(CharacterControls& controller) {
  // A live locked target wins at any distance; the detection radius limits only the search below.
  if (IsLiveCharacter(controller.lockedTarget.Get())) return controller.lockedTarget.Get();
  const engine::Vector3 from = controller.transform().position();
  engine::GameObject* best = nullptr;
  float bestDistance = 0;
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll(from.xy(), controller.rangedDetectionRadius, controller.enemyLayerMask)) {
    if (!collider) continue;
    engine::GameObject* candidate = &collider->gameObject();
    if (!IsLiveCharacter(candidate)) continue;
    const float d = engine::Vector3::Distance(from, candidate->transform().position());
    // The first live candidate is taken whatever its distance. The strict comparison then keeps
    // the earlier of two equally distant ones.
    if (!best || d < bestDistance) {
      best = candidate;
      bestDistance = d;
    }
  }
  return best;
}

void MeteorStrikeAbility::Activate(CharacterControls& controller) {
  // The explosion template is needed only at impact but is checked here too, so no meteor is
  // launched without its blast picture. The check stops at the first missing template, so one
  // press logs at most one warning.
  if (!HasTemplate(_meteorPrefab, "meteor", controller) || !HasTemplate(_explosionPrefab, "meteor explosion", controller))
    return;
  engine::GameObject* target = FindTarget(controller);
  if (!target) return;
  const engine::Vector3 at = target->transform().position();
  // Same x as the target and DropHeight above it, so the fall is vertical.
  engine::GameObject* meteor = controller.world().Instantiate(_meteorPrefab, {at.x, at.y + DropHeight, 0}, 0);
  if (!meteor) return;
  auto* falling = meteor->GetComponent<MeteorController>();
  // A template without the controller still works, because one is added with its default speed and
  // sorting.
  if (!falling) falling = meteor->AddComponent<MeteorController>();
  // The damage is fixed at launch, from the weapon held now.
  falling->Initialize(at, _explosionPrefab, _explosionRadius,
                      controller.currentWeaponDamage * controller.damageMultiplierMeteor, controller.enemyLayerMask,
                      &controller.gameObject());
  controller.SetAbilityCooldown(Index);
}

}  // namespace game
