#pragma once
// The melee ally (tank or rogue, told apart by the class flags) as the core sees it: its ultimates.
#include "game/allies/BaseCalledMob.hpp"

namespace game {

class MeleeCalledMob : public BaseCalledMob {
 public:
  bool isTank = false;
  bool isRogue = false;

  // True when the ultimate was carried out.
  virtual bool ActivateTitanChains() { return false; }
  virtual bool ActivateBladeFlurry() { return false; }
};

}  // namespace game
