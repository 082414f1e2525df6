/*
 * Places one poison trap near the hero's feet and hands it the hero's current numbers. Activate
 * picks the spot by testing for ground colliders, first in front and then behind, creates the trap
 * from its template and passes control to its PoisonTrapController. The cooldown starts only at
 * the very end, so any early return leaves the ability ready.
 */
#include "game/characters/Abilities/PoisonTrapAbility.hpp"

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Abilities/PoisonTrapController.hpp"
#include "game/characters/Player/CharacterControls.hpp"

namespace game {

PoisonTrapAbility::PoisonTrapAbility(std::string trapPrefab) : _trapPrefab(std::move(trapPrefab)) {}

void PoisonTrapAbility::Activate(CharacterControls& controller) {
  if (_trapPrefab.empty() || !engine::Templates::Has(_trapPrefab)) {
    engine::Log::Warning("PoisonTrapAbility: no trap template" + (_trapPrefab.empty() ? std::string() : " at '" + _trapPrefab + "'") +
                             "; no trap is placed.",
                         &controller.gameObject());
    return;
  }
  const engine::SpriteRenderer* sprite = controller.spriteRenderer.Get();
  // Facing is read from the sprite's flip; without a sprite the hero counts as facing right.
  const engine::Vector2 facing = sprite && sprite->flipX ? engine::Vector2{-1, 0} : engine::Vector2{1, 0};
  const engine::Vector2 from = controller.transform().position().xy();
  const engine::Vector2 down{0, -DropBelow};
  // A spot is blocked when a circle of SpotRadius around it touches anything on the ground layers.
  auto blocked = [&](engine::Vector2 spot) {
    return engine::Physics2D::OverlapCircle(spot, SpotRadius, controller.groundLayerMask) != nullptr;
  };
  // For a hero at (10, 2) facing right the front spot is (11, 1.5) and the fallback behind is
  // (9.5, 1.5).
  engine::Vector2 spot = from + facing * FrontDistance + down;
  if (blocked(spot)) {
    spot = from - facing * BackDistance + down;
    if (blocked(spot)) {
      // With both spots blocked only the attack timer is changed; returning here skips the
      // cooldown.
      controller.timerAttack = BlockedAttackTimer;
      return;
    }
  }
  engine::World& world = controller.world();
  engine::GameObject* trap = world.Instantiate(_trapPrefab, {spot.x, spot.y, 0}, 0);
  if (!trap) return;
  auto* controllerOfTrap = trap->GetComponent<PoisonTrapController>();
  // Without its controller the object could never be armed, so it is taken out of the scene again.
  if (!controllerOfTrap) {
    engine::Log::Warning("PoisonTrapAbility: the trap template '" + _trapPrefab + "' has no PoisonTrapController.",
                         &controller.gameObject());
    world.Destroy(trap);
    return;
  }
  // The poison's total is fixed now, from the weapon held at placement.
  controllerOfTrap->Initialize(&controller, controller.currentWeaponDamage, controller.armTimePoisonTrap,
                               controller.poisonTrapTotalDamageMultiplier);
  controller.SetAbilityCooldown(Index);
}

}  // namespace game
