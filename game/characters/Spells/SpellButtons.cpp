/*
 * Forwards button presses to the hero, whom it finds by tag and remembers.
 */
#include "game/characters/Spells/SpellButtons.hpp"

#include "engine/core/World.hpp"
#include "game/characters/Player/CharacterControls.hpp"

namespace game {

void SpellButtons::Start() { Hero(); }

CharacterControls* SpellButtons::Hero() {
  // The search repeats while no hero is held, so buttons created before the hero still work.
  if (!hero_)
    if (engine::GameObject* player = world().FindWithTag("Player")) hero_ = player->GetComponent<CharacterControls>();
  return hero_.Get();
}

void SpellButtons::SpellButton(int index) {
  if (CharacterControls* hero = Hero()) hero->StartAnimAttack(index);
}

}  // namespace game
