#pragma once
// The healer ally as the core sees it: its ultimate.
#include "game/allies/BaseCalledMob.hpp"

namespace game {

class HealerCalledMob : public BaseCalledMob {
 public:
  // True when the ultimate was carried out.
  virtual bool ActivateDivineProtection() { return false; }
};

}  // namespace game
