#pragma once
// A summoned ally as the core sees it. Allies come with the allies subsystem.
#include <string>

#include "game/characters/BaseCharacterController.hpp"

namespace game {

class BaseCalledMob : public BaseCharacterController {
 public:
  std::string allyTypeId;

  // Movement and facing come with the subsystem's own behaviour.
  void HandleMovement() override {}
  void UpdateFacingDirection() override {}
};

}  // namespace game
