/*
 * Marks one chosen enemy so that it takes extra damage for a time, and hangs a picture over its
 * head for the same time. Activate picks the target, passes the duration and multiplier to the
 * enemy, and then calls ShowMark. The cooldown starts only once a live enemy has been marked, so a
 * press without a usable target leaves the ability ready.
 */
#include "game/characters/Abilities/HunterMarkAbility.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Abilities/AbilityTarget.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

namespace {

// The mark's picture over the enemy's head for as long as the mark lasts; a fresh mark replaces
// the picture of an earlier one.
void ShowMark(MobController& mob, float duration) {
  if (!engine::Templates::Has(HunterMarkAbility::MarkEffectPath)) return;
  engine::Transform& anchor = mob.headPoint ? mob.headPoint->transform() : mob.transform();
  if (engine::Transform* old = anchor.Find(HunterMarkAbility::MarkEffectName))
    mob.world().Destroy(&old->gameObject());
  const engine::Vector3 head = anchor.position();
  engine::GameObject* mark =
      mob.world().Instantiate(HunterMarkAbility::MarkEffectPath, {head.x, head.y - 0.35f, head.z - 0.1f}, 0, &anchor);
  if (!mark) return;
  // The lookup above finds an earlier picture by this name; without the rename a second mark would
  // stack pictures.
  mark->name = HunterMarkAbility::MarkEffectName;
  mob.world().Destroy(mark, duration);
}

}  // namespace

void HunterMarkAbility::Activate(CharacterControls& controller) {
  engine::GameObject* target = AbilityTarget::Choose(controller);
  if (!target) return;
  auto* mob = target->GetComponent<MobController>();
  if (!mob || mob->preDeath) return;
  const float duration = controller.hunterMarkDuration;
  mob->ApplyHunterMark(duration, controller.hunterMarkDamageMultipler, &controller.gameObject());
  ShowMark(*mob, duration);
  controller.SetAbilityCooldown(Index);
}

}  // namespace game
