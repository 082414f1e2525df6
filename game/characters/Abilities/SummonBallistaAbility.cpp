/*
 * Puts two turrets on opposite sides of the hero and hands each one the hero's arrow template and
 * speed. Activate checks both templates, works out the two positions and calls PlaceTurret for
 * each. PlaceTurret creates and sets up a single turret and starts the cooldown, so one success is
 * enough to spend the ability.
 */
#include "game/characters/Abilities/SummonBallistaAbility.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Abilities/BallistaController.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"

namespace game {

SummonBallistaAbility::SummonBallistaAbility(const CharacterControls& controller)
    : _enemyLayerMask(controller.enemyLayerMask),
      _projectilePrefab(controller.arrowPrefab),
      _projectileSpeed(controller.arrowSpeed) {
  // The path is looked up once, here. If the template is missing at this moment the path stays
  // empty and Activate refuses every time, even if the template appears later.
  if (engine::Templates::Has(BallistaPrefabPath)) _ballistaPrefab = BallistaPrefabPath;
}

void SummonBallistaAbility::Activate(CharacterControls& controller) {
  // Both templates are checked at every use: a scene may have dropped one since the hero was built.
  const bool turret = !_ballistaPrefab.empty() && engine::Templates::Has(_ballistaPrefab);
  const bool bolt = !_projectilePrefab.empty() && engine::Templates::Has(_projectilePrefab);
  if (!turret || !bolt) {
    // When both templates are missing, the message names the turret.
    engine::Log::Warning(std::string("SummonBallistaAbility: no ") + (turret ? "bolt" : "turret") +
                             " template; no turret is placed.",
                         &controller.gameObject());
    return;
  }
  const engine::Vector3 at = controller.transform().position();
  const engine::Vector2 right = controller.transform().right();
  // The offset follows the hero's own right direction. For a hero at (4, 1) with right (1, 0) the
  // turrets stand at (2.5, 1) and (5.5, 1).
  const engine::Vector3 offset{right.x * spawnOffsetDistance, right.y * spawnOffsetDistance, 0};
  bool placed = PlaceTurret(controller, at - offset, false) != nullptr;
  // The call has to stay on the left of ||: with placed first, a successful first turret would
  // skip placing the second.
  placed = PlaceTurret(controller, at + offset, true) != nullptr || placed;
  // One sound covers both turrets, played at the hero's position when at least one was placed.
  if (placed)
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::SpawnAllies, at);
}

// Returns null when nothing usable was placed, and in that case leaves the cooldown alone.
engine::GameObject* SummonBallistaAbility::PlaceTurret(CharacterControls& controller, engine::Vector3 at, bool flip) {
  engine::World& world = controller.world();
  engine::GameObject* turret = world.Instantiate(_ballistaPrefab, at, 0);
  if (!turret) return nullptr;
  auto* ballista = turret->GetComponent<BallistaController>();
  if (!ballista) {
    engine::Log::Warning("SummonBallistaAbility: the turret template has no BallistaController.", &controller.gameObject());
    world.Destroy(turret);
    return nullptr;
  }
  // The lifetime is read from the hero at placement, while the layer mask, bolt template and speed
  // are the ones copied when the ability was built.
  ballista->Initialize(&controller, _enemyLayerMask, _projectilePrefab, _projectileSpeed, flip,
                       controller.ballistaLifeTime);
  // Started once per turret placed, with the same length each time.
  controller.SetAbilityCooldown(Index);
  return turret;
}

}  // namespace game
