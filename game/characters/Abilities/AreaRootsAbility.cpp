/*
 * Casts an instant area effect around the hero. One circle query supplies the enemies, and each
 * live one is damaged, immobilized, given a temporary visual and handed its own timed release
 * routine. The cooldown starts after the whole group has been handled.
 */
#include "game/characters/Abilities/AreaRootsAbility.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

AreaRootsAbility::AreaRootsAbility() : _visualPrefab(VisualPrefabPath) {}

engine::Routine AreaRootsAbility::ReleaseAfter(engine::Ref<MobController> mob, float seconds) {
  // The enemy can die or be removed during the wait, so it is looked up again through the Ref
  // afterwards.
  co_await engine::WaitSeconds{seconds};
  if (MobController* m = mob.Get(); m && !m->preDeath) m->RemoveImmobilize();
}

void AreaRootsAbility::Activate(CharacterControls& controller) {
  engine::Vector3 p = controller.transform().position();
  auto found = engine::Physics2D::OverlapCircleAll({p.x, p.y}, Radius, controller.enemyLayerMask);
  // Leaving here skips the cooldown, so a cast with nothing in range costs nothing.
  if (found.empty()) return;
  const float duration = controller.rootsDuration;
  engine::World& world = controller.world();
  for (engine::Collider2D* collider : found) {
    if (!collider) continue;
    auto* mob = collider->gameObject().GetComponent<MobController>();
    if (!mob || mob->preDeath) continue;
    // Taken before the damage, because the hit may remove the enemy and the raw pointer could not
    // reveal that.
    engine::Ref<MobController> ref(mob);
    mob->TakeDamage(controller.currentWeaponDamage * DamageMultiplier, &controller.gameObject(), false);
    if (!ref || mob->preDeath) continue;  // the hit killed it: its death takes over
    mob->ApplyImmobilize();
    // The template is checked again at each spawn: a scene may have dropped it since.
    if (!_visualPrefab.empty() && engine::Templates::Has(_visualPrefab)) {
      engine::Vector3 at = mob->transform().position();
      if (engine::GameObject* visual =
              world.Instantiate(_visualPrefab, {at.x, at.y + VisualYOffset, VisualZOffset})) {
        if (auto* particles = visual->GetComponentInChildren<engine::ParticleSystemRenderer>(true))
          particles->sortingOrder = VisualSortingOrder;
        if (auto* sprite = visual->GetComponentInChildren<engine::SpriteRenderer>(true))
          sprite->sortingOrder = VisualSortingOrder;
        // The visual outlasts the root by half a second: a duration of 3 removes it after 3.5.
        world.Destroy(visual, duration + 0.5f);
      }
    }
    // Runs on the hero, not on the enemy, with one routine for each rooted enemy.
    controller.StartRoutine(ReleaseAfter(ref, duration));
  }
  controller.SetAbilityCooldown(Index);
}

}  // namespace game
