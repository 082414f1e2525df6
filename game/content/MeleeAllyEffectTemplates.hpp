#pragma once
// The effects of the tank, rogue and healer allies: the rogue's blade flurry around it, the tank's
// chain to a held enemy, the healer's heal sparkle over a healed friend and the golden shield of
// Divine Protection.
namespace game {

class MeleeAllyEffectTemplates {
 public:
  static constexpr const char* Flurry = "Prefabs/Effects/Flurry";
  static constexpr const char* TitanChain = "Prefabs/Effects/TitanChain";
  static constexpr const char* HealEffect = "Prefabs/Effects/HealEffect";
  static constexpr const char* DivineShield = "Prefabs/Effects/DivineShield";

  // Registers every template (again replaces them).
  static void Register();
};

}  // namespace game
