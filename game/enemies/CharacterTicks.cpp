/*
 * Keeps a flat list of characters with their next hurt time, searched linearly. Lookups and
 * removals also sweep out entries whose character is gone.
 */
#include "game/enemies/CharacterTicks.hpp"

#include <algorithm>

#include "engine/physics/Collider2D.hpp"
#include "game/characters/BaseCharacterController.hpp"

namespace game {

// The pointer goes into the vector, so use it before the next Find, Add or Remove.
CharacterTicks::Entry* CharacterTicks::Find(const BaseCharacterController* character) {
  std::erase_if(entries_, [](const Entry& e) { return !e.character; });
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.character.Get() == character; });
  return it == entries_.end() ? nullptr : &*it;
}

// Does not look for an existing entry; call Find first, or the character is listed twice.
CharacterTicks::Entry& CharacterTicks::Add(BaseCharacterController* character, double nextTime) {
  entries_.push_back({character, nextTime});
  return entries_.back();
}

void CharacterTicks::Remove(const BaseCharacterController* character) {
  std::erase_if(entries_, [&](const Entry& e) { return !e.character || e.character.Get() == character; });
}

void CharacterTicks::Forget(const engine::Collider2D* leaving) {
  if (!leaving) return;
  Remove(leaving->gameObject().GetComponent<BaseCharacterController>());
}

}  // namespace game
