#pragma once
// The arena ticket; collected on contact like consumables (it is not one: its use is its own).
#include <string>

#include "game/items/Data/ItemData.hpp"

namespace game {

class BaseCharacterController;

class ArenaTicketData : public ItemData {
 public:
  std::string arenaName = "Standard Arena";
  std::string arenaDescription = "Allows entry into the arena, where waves of enemies await.";
  // Template path of the use effect; empty for none.
  std::string useEffectPrefab;

  // Shows the use effect at the character for 2 s; false without a character.
  virtual bool ApplyEffect(BaseCharacterController* character) const;
  void OnValidate() override;
};

}  // namespace game
