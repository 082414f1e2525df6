#pragma once
// The archer ally: the ranged base with the class's arrow.
#include "game/allies/RangedCalledMob.hpp"

namespace game {

class ArcherCalledMob : public RangedCalledMob {
 public:
  static constexpr const char* DefaultArrowPath = "Prefabs/Effects/Arrow";
  // Arrows released in the ally's life (the autoplay runner prints them).
  int shotsReleased = 0;

  void OnAttackAnimationEvent() override;

 protected:
  void Awake() override;
};

}  // namespace game
