/*
 * Spawns one orb, sets its direction and its hero, and leaves the rest to the orb's own
 * controller. Each failed check returns before the sound and the cooldown, so an orb that could
 * not be made costs nothing.
 */
#include "game/characters/Abilities/FrostOrbAbility.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Abilities/FrostOrbController.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Managers/AudioManager.hpp"

namespace game {

FrostOrbAbility::FrostOrbAbility(CharacterControls& hero, std::string orbPrefab)
    : controls(&hero), frostOrbPrefab(std::move(orbPrefab)) {}

void FrostOrbAbility::Activate(CharacterControls& controller) {
  if (!controls || frostOrbPrefab.empty() || !engine::Templates::Has(frostOrbPrefab)) return;
  engine::World& world = controller.world();
  // Without an attack point the orb starts at the hero's own position.
  const engine::GameObject* point = controller.CurrentAttackPoint();
  const engine::Vector3 at = point ? point->transform().position() : controller.transform().position();
  engine::GameObject* orb = world.Instantiate(frostOrbPrefab, at, 0);
  if (!orb) return;
  auto* orbController = orb->GetComponent<FrostOrbController>();
  if (!orbController) {
    world.Destroy(orb);
    return;
  }
  // The direction has to be set before the orb's Start runs, because Start normalizes it once and
  // the movement uses that copy.
  orbController->direction = controller.IsFacingLeft() ? engine::Vector2{-1, 0} : engine::Vector2{1, 0};
  orbController->playerController = &controller;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Staff, at);
  controller.SetAbilityCooldown(Index);
}

}  // namespace game
