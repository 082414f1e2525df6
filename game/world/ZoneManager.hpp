#pragma once
// The zones of a battle level and the level boss (one manager per Battle scene; the level generator
// fills `zones`). Entering a zone counts its enemies in and asks the spawner for them; every enemy
// death counts one out; once every zone has been entered and no counted enemy is left, the boss is
// requested near the hero. While the last few enemies live, an arrow above the hero points at the
// nearest one. Arena levels have no zones, no boss request and no arrow.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/world/SpawnZone.hpp"

namespace game {

class MobController;
class MobSpawner;

class ZoneManager : public engine::Component {
 public:
  static ZoneManager* Instance() { return instance_.Get(); }
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};

  std::vector<std::shared_ptr<SpawnZone>> zones;
  engine::Ref<MobSpawner> mobSpawner;
  // Template path of the level boss; empty: no boss is ever requested.
  std::string bossPrefab;
  engine::Ref<engine::GameObject> defaultBossSpawnPoint;
  // Zone enemies counted in by activations. Shared by every zone manager; a new level starts it at 0.
  static inline int totalEnemiesSpawned = 0;
  int enemiesRemaining = 0;
  engine::Ref<engine::GameObject> playerTransform;
  bool bossSpawned = false;
  // Template path of the arrow (drawn pointing up); empty: no arrow.
  std::string enemyPointerPrefab;
  int enemyThresholdForPointer = 5;
  engine::Ref<engine::GameObject> currentPointerInstance;
  bool pointerActive = false;
  engine::Ref<MobController> closestEnemy;
  // Zones whose enemies are still being created; the boss waits for them.
  int pendingZoneSpawns = 0;

  void ActivateZone(const std::shared_ptr<SpawnZone>& zone);
  void EnemyKilled(MobController* killedMob);
  void SpawnBoss();
  engine::Vector3 FindSpawnPointNearPlayer();
  bool AreAllZonesActivated() const;
  void CheckPointerActivation();
  void FindClosestEnemy();
  void UpdateEnemyPointer();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void HidePointer();
  void OnZoneSpawned(int counted, int created);
  static bool IsLive(const MobController* mob);

  static inline FirstInstance<ZoneManager> instance_;
};

}  // namespace game
