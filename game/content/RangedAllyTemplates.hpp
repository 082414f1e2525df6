#pragma once
// The templates of the archer's and the mage's abilities under "Prefabs/Effects/": the rain arrow
// (the spell spawner hands its path to the archers), the toxic arrow and the poison zone of the
// barrage, the mage's freeze aura ring, the ice storm and the two charge glows. Each shows its
// generated picture ("Effects/<name>").
namespace game {

class RangedAllyTemplates {
 public:
  static constexpr const char* RainArrow = "Prefabs/Effects/RainArrow";
  static constexpr const char* ToxicArrow = "Prefabs/Effects/ArrowSpell";
  static constexpr const char* ToxicZone = "Prefabs/Effects/NewToxicZone";
  static constexpr const char* FreezeAura = "Prefabs/Effects/FreezeAuraEffect";
  static constexpr const char* IceStorm = "Prefabs/Effects/IceStorm";
  static constexpr const char* MagicCharge = "Prefabs/Effects/MagicChargeEffect";
  static constexpr const char* FireBallCharge = "Prefabs/Effects/FireBallCharge";

  static void Register();
};

}  // namespace game
