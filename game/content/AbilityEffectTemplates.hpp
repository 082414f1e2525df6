#pragma once
// Effect templates of the hero's movement, mark, buff and storm abilities under
// "Prefabs/Effects/": the dash streaks, the teleport's flight and landing blast, the hunter's mark
// over an enemy, the buff chevrons over an ally and the storm's lightning strike. Each shows its
// generated picture ("Effects/<name>"); the dash and the mark bring their own sound.
namespace game {

class AbilityEffectTemplates {
 public:
  static constexpr const char* DashEffect = "Prefabs/Effects/DashEffect";
  static constexpr const char* TeleportEnergy = "Prefabs/Effects/TeleportEnergy";
  static constexpr const char* TeleportExplosion = "Prefabs/Effects/TeleportExplosion";
  static constexpr const char* HunterMark = "Prefabs/Effects/HunterMark";
  static constexpr const char* Speed = "Prefabs/Effects/Speed";
  static constexpr const char* Lightning = "Prefabs/Effects/Lightning";
  static constexpr const char* Roots = "Prefabs/Effects/Roots";

  static constexpr float TeleportExplosionRadius = 3.0f;
  static constexpr float LightningHitRadius = 1.5f;

  static void Register();
};

}  // namespace game
