#pragma once
// The enemy hazards' object templates: the boss's poison cloud and smoke bomb, the exploding
// elite's delayed-blast warning, the fiery elite's fire patch and burn mark, and the rift's poison
// pool, the boss's lightning strike and the teleport flashes. Each ground hazard is a static trigger circle with its controller and its generated
// picture scaled to the circle.
namespace game {

class HazardTemplates {
 public:
  static constexpr const char* PoisonCloudBoss = "Prefabs/Effects/PoisonCloudBoss";
  static constexpr const char* SmokeCloudBoss = "Prefabs/Effects/SmokeCloudBoss";
  static constexpr const char* DelayedExplosionWarning = "Prefabs/Effects/Delayed Explosion Warning Prefab";
  static constexpr const char* FieryTrail = "Prefabs/Effects/FieryTrail";
  static constexpr const char* FireEffect = "Prefabs/Effects/FireEffect";
  static constexpr const char* PoisonPoolPlayer = "Prefabs/Effects/PoisonPoolPlayer";
  static constexpr const char* LightningBoss = "Prefabs/Effects/LightningBoss";
  static constexpr const char* TeleportEnergy = "Prefabs/Effects/TeleportEnergy";
  static constexpr const char* TeleportExplosion = "Prefabs/Effects/TeleportExplosion";

  static constexpr float PoisonCloudRadius = 2.5f;
  static constexpr float SmokeCloudRadius = 2.0f;
  static constexpr float DelayedExplosionRadius = 2.0f;
  static constexpr float FieryTrailRadius = 0.5f;
  static constexpr float PoisonPoolRadius = 1.2f;

  static void Register();
};

}  // namespace game
