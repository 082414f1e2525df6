#pragma once
// The enemies' object templates: the one enemy template the spawner builds every enemy from
// ("Prefabs/Enemies/Enemy", also the level boss's), one ready-made template per enemy kind
// ("Prefabs/Enemies/<Kind>", the same body already given that kind's look, role, projectile and
// speed), the enemy shots, the stun stars, the death soul, the spawn flash, the amplification
// marker and the demon blast. Register() also checks the animator data the enemies rely on.
#include <string>

namespace engine {
class World;
class GameObject;
}  // namespace engine

namespace game {

class EnemyTemplates {
 public:
  static constexpr const char* EnemyPath = "Prefabs/Enemies/Enemy";
  static constexpr const char* BossPath = "Prefabs/Enemies/Boss";
  static constexpr const char* KindPathPrefix = "Prefabs/Enemies/";
  static constexpr const char* Arrow = "Prefabs/Effects/Arrow";
  static constexpr const char* LightningProjectile = "Prefabs/Effects/LightningProjectile";
  static constexpr const char* LightningProjectile2 = "Prefabs/Effects/LightningProjectile2";
  static constexpr const char* FieryShot = "Prefabs/Effects/FieryShot";
  static constexpr const char* Stars = "Prefabs/Effects/Stars";
  static constexpr const char* Soul = "Prefabs/Effects/Soul";
  static constexpr const char* SpawnEnemy = "Prefabs/Effects/SpawnEnemy";
  static constexpr const char* DamageAmpIndicator = "Prefabs/Effects/DamageAmpIndicator";
  static constexpr const char* DemonExplosion = "Prefabs/Effects/DemonExplosion";
  static constexpr int CharacterSortingOrder = 10;

  static void Register();
  // The start-up content check: logs an error when the dying clip does not end with "Death".
  static bool CheckContent();
  // The template path of one kind ("Prefabs/Enemies/Goblin").
  static std::string KindPath(const std::string& kind);
};

}  // namespace game
