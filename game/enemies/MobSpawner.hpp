#pragma once
// The one component of a battle scene that creates enemies: a spawn zone's enemies when the hero
// walks in, the level boss once every zone is done, the arena's wave enemies and the demons a boss
// summons. Every enemy comes from one enemy template: the spawner rolls one of the eight kinds,
// gives it the kind's look, role, projectile and speed, scales health and damage with the level,
// may make it an elite with affixes, and records it in the shared list of live enemies. Two
// process-wide flags let a level have exactly one boss request. At start the spawner composes the
// common looks ahead of time.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/enemies/BossAbilityType.hpp"
#include "game/enemies/EliteAffix.hpp"
#include "game/enemies/Grid.hpp"

namespace game {

class AllyDatabase;
class ArenaManager;
class BaseCalledMob;
class MobController;
struct EnemyKind;
struct SpawnZone;

class MobSpawner : public engine::Component {
 public:
  // ---- process-wide state
  static inline float baseMobHealth = 22;
  static inline float baseMobDamage = 2.4f;
  // Enemies made by zone, boss and demon spawns (not arena enemies). Cleared when a spawner starts;
  // an enemy removes itself when it dies; readers skip entries that read as destroyed.
  static inline std::vector<engine::Ref<engine::GameObject>> spawnedMobs;
  // A delayed boss spawn is running.
  static inline bool isBossSpawningGlobal = false;
  // This level's boss has been requested (cleared again when the request creates nothing).
  static inline bool bossAlreadySpawnedOnLevel = false;

  // Clears both boss flags: a battle scene loads, a level generator starts, an arena starts.
  static void ResetBossSpawnFlag() {
    isBossSpawningGlobal = false;
    bossAlreadySpawnedOnLevel = false;
  }
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

  // ---- configuration (the scene may change any of it)
  int locationLevel = 1;
  float levelScaleFactor = 0.1f;
  // Template path of the enemy template (needs a MobController and a CharacterBuilder).
  std::string mobPrefab;
  TilemapList obstacleTilemaps;
  float spawnDelayBetweenEnemies = 0.1f;
  float eliteHealthMultiplier = 1.75f;
  float eliteDamageMultiplier = 1.3f;
  float eliteScaleMultiplier = 1.5f;
  int minAffixes = 1;
  int maxAffixes = 2;
  bool forceSpecificAffixes = false;
  std::vector<EliteAffix> affixesToForce;
  bool forceSpecificBossAbility = false;
  BossAbilityType bossAbilityToForce = BossAbilityType::None;
  // Not used for spawning: the zone manager passes the boss template.
  std::string bossPrefab;
  float bossHealthMultiplier = 8;
  float bossDamageMultiplier = 2.5f;
  float bossMoveSpeed = 1.5f;
  float bossAttackCooldown = 1.5f;
  float bossScaleMultiplier = 1.8f;
  std::string bossCharacterBuilderType = "Goblin";
  float bossSpawnDelay = 1;
  std::vector<std::string> possibleBossTypes{"Goblin", "Skeleton", "Merman", "Furry"};
  int maxBossesAllowed = 1;
  // Ally summon.
  const AllyDatabase* allyDatabase = nullptr;
  float allySpawnRadius = 1.5f;
  std::string allySpawnEffect;
  // Template path of the effect shown where an enemy appears; empty for none.
  std::string enemySpawnEffect;
  engine::Ref<engine::GameObject> player;
  std::vector<std::string> enemyTypesToPrewarm{"Goblin", "Merman", "Skeleton"};
  bool addBossTypeToPrewarm = true;
  // Reads at start the pictures of every look in LooksItMaySpawn (tests whose stand-in enemies
  // never show turn it off).
  bool readLevelLooksAtStart = true;
  std::string demonMobPrefab;
  std::string demonExplosionPrefab;
  float demonLifetime = 10;
  float demonExplosionRadius = 2;
  float demonHealthMultiplier = 0.8f;
  float demonDamageMultiplier = 0.8f;
  float demonSpeedMultiplier = 1.1f;
  float arenaEliteChance = 0.1f;

  // ---- operations
  // Creates the zone's enemies one after another and then tells `onSpawnComplete` how many it
  // actually created. That number is the truth the zone manager must count by: it is the zone's
  // actualEnemyCount when all goes well, 1 for a zone without spawn points that has a trigger, and
  // less when the template is missing or a creation fails. A destroyed spawn point is replaced by
  // another live point of the zone (or the zone's trigger) so that no counted enemy goes missing.
  void SpawnEnemiesInZone(std::shared_ptr<SpawnZone> zone, std::function<void(int)> onSpawnComplete);
  // A wave enemy of the arena, or none (the arena may then promote it to a wave boss).
  engine::GameObject* SpawnArenaEnemy(engine::Vector3 position, ArenaManager* arenaManager, float healthMultiplier,
                                      float damageMultiplier, float scaleMultiplier);
  // Always answers none: the boss is created later by a routine. `onBossRequestDone`, when given, is
  // called once with the boss, or with none when the request was refused or created nothing (the
  // level flag is then cleared again, so the boss can still be asked for).
  engine::GameObject* SpawnBossFromPrefab(const std::string& bossPrefabOverride, engine::Vector3 position,
                                          std::function<void(engine::GameObject*)> onBossRequestDone = {});
  // Summons an ally of the class (MobSpawnerAllies.cpp): the class limit, then the charges, then
  // the ally near the hero, configured from its class data and level and registered. Every check
  // that can fail comes before the charge is spent, and a failure after it gives the charge back
  // and removes the half-made ally. The new ally, or none.
  BaseCalledMob* SpawnCalled(const std::string& typeId);
  void SpawnDemonsAround(engine::Vector3 centerPosition, int numberOfDemons, float searchRadius, float bossDamage);
  // (1 + levelScaleFactor) ^ (effective level - 1), in single precision.
  float GetLevelMultiplier() const;
  int CountActiveBosses() const;
  std::string GetRandomBossType() const;
  bool IsSpawnPointWalkable(engine::Vector3 worldPoint) const;
  engine::Vector3 FindValidSpawnPointNearPlayer(float radius, int maxAttempts) const;
  void SetLocationLevel(int level);

  // The look of the demons a boss summons.
  static constexpr const char* kDemonLook = "Demon";
  // Every look this spawner can give during the level, each once: the prewarm list, the eight
  // kinds, the boss looks, the demon and the ally classes the player has unlocked.
  std::vector<std::string> LooksItMaySpawn() const;

  // The tilemaps every enemy grid is built from: the spawner's list, or the scene's "WaterTiles"
  // and "Objects_Collider" tilemaps when the list is empty.
  TilemapList EnemyObstacleTilemaps() const;

 protected:
  void Start() override;

 private:
  engine::Routine PrewarmRoutine();
  engine::Routine ZoneRoutine(std::shared_ptr<SpawnZone> zone, std::function<void(int)> onSpawnComplete);
  engine::Routine BossRoutine(std::string prefab, engine::Vector3 position,
                              std::function<void(engine::GameObject*)> onBossRequestDone);
  // One zone enemy; none when the creation failed.
  MobController* SpawnZoneEnemy(engine::Vector3 position, float eliteChance);
  void ApplyKind(MobController& mob, const EnemyKind& kind, float moveSpeed);
  void MakeZoneElite(MobController& mob, const std::string& kindName, float levelMultiplier, float rolledDamage);
  void AssignAffixes(MobController& mob);
  void ShowSpawnEffect(engine::Vector3 position);
  static void AddFast(MobController& mob);
  static void Forget(engine::GameObject* object);
};

}  // namespace game
