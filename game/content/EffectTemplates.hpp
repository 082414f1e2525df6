#pragma once
// The hero's effect templates under "Prefabs/Effects/": arrow and fireball shots, the fireball's
// explosion, the level-up burst, the target-lock marker and the hit spark. Each shows its generated
// picture (effects/manifest.json, "Effects/<name>").
namespace game {

class EffectTemplates {
 public:
  static constexpr const char* ArrowPlayer = "Prefabs/Effects/ArrowPlayer";
  static constexpr const char* FireBallPlayer = "Prefabs/Effects/FireBallPlayer";
  static constexpr const char* ExplosionEffect = "Prefabs/Effects/ExplosionEffect";
  static constexpr const char* LevelUpEffect = "Prefabs/Effects/LevelUpEffect";
  static constexpr const char* TargetLock = "Prefabs/Effects/TargetLock";
  static constexpr const char* HitSpark = "Prefabs/Effects/HitSpark";

  static void Register();
};

}  // namespace game
