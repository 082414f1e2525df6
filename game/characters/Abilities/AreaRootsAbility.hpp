#pragma once
// Area roots (index 3): hurts and pins every live enemy near the hero for the hero's rootsDuration.
#include <string>

#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/characters/Abilities/IAbility.hpp"

namespace game {

class MobController;

class AreaRootsAbility : public IAbility {
 public:
  static constexpr int Index = 3;
  static constexpr float Radius = 4.0f;
  static constexpr float DamageMultiplier = 0.5f;
  static constexpr const char* VisualPrefabPath = "Prefabs/Effects/Roots";
  static constexpr float VisualZOffset = -0.2f;
  static constexpr float VisualYOffset = 0.1f;
  static constexpr int VisualSortingOrder = 55;

  AreaRootsAbility();
  void Activate(CharacterControls& controller) override;

 private:
  static engine::Routine ReleaseAfter(engine::Ref<MobController> mob, float seconds);
  std::string _visualPrefab;  // checked at each spawn: a missing template shows nothing
};

}  // namespace game
