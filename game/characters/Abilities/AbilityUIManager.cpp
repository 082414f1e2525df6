/*
 * Links the on-screen skill buttons to one hero: assigning a hero hands over the image lists and
 * has it rebuild its buttons, and later clicks go to that hero. The hero is held through a Ref, so
 * clicks do nothing once it is gone.
 */
#include "game/characters/Abilities/AbilityUIManager.hpp"

#include "game/characters/Player/CharacterControls.hpp"

namespace game {

void AbilityUIManager::Awake() {
  if (!instance_.Claim(*this, dontDestroyOnLoad ? InstanceLife::Run : InstanceLife::Scene)) return;
}

void AbilityUIManager::AssignPlayer(CharacterControls* player) {
  if (!player) return;
  _playerCharacter = player;
  player->abilityButtonImages = abilityButtonImages;
  player->cooldownOverlays = cooldownOverlays;
  // New buttons mean new icons and texts under them.
  player->abilityIcons.clear();
  player->cooldownTexts.clear();
  player->UpdateAbilityButtons();
}

CharacterControls* AbilityUIManager::Player() const { return _playerCharacter.Get(); }

void AbilityUIManager::OnAbilityButtonClicked(int buttonIndex) {
  // The index is passed on as it is; range checks are left to the hero.
  if (CharacterControls* player = _playerCharacter.Get()) player->ActivateAbilityByButtonIndex(buttonIndex);
}

void AbilityUIManager::OnBasicAttackButtonClicked() {
  if (CharacterControls* player = _playerCharacter.Get()) player->StartAnimAttack(0);
}

}  // namespace game
