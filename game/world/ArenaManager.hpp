#pragma once
// Runs an arena run in the Battle scene: a first break, then waves of enemies that grow with the
// wave number, a boss wave every few waves, breaks between waves, a reward chest that fills wave
// by wave and opens when the run ends, and the best-wave record. A run ends exactly once: the hero
// dies (game over), the player retreats, or the last wave is cleared.
//
// Over a long run every number is kept in range: a wave's gold is capped at MaxWaveGold (the chest
// saturates its own total), the size factor at MaxSizeFactor so enemies stay well inside the
// arena, reward items at MaxRewardItemLevel, and health and damage factors stay finite floats.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/world/ResourceDropSettings.hpp"

namespace game {

class ChestController;
class ItemDatabase;
class LevelGenerator;
class MobSpawner;
class ResourceDatabase;
class TutorialManager;

class ArenaManager : public engine::Component {
 public:
  enum class ArenaState {
    Idle = 0,
    PreWave = 1,
    WaveInProgress = 2,
    WaveComplete = 3,
    ArenaComplete = 4,
    GameOver = 5,
    Retreating = 6,
  };

  static constexpr const char* HighestWaveKey = "ArenaHighestWave";
  static constexpr int MaxEnemiesPerWave = 18;
  static constexpr int64_t MaxWaveGold = 100'000'000;
  static constexpr float MaxSizeFactor = 2.0f;
  static constexpr int MaxRewardItemLevel = 100;
  static inline int highestWaveRecord = 0;

  static ArenaManager* Instance() { return instance_.Get(); }
  static void LoadHighestWaveRecord() { highestWaveRecord = VoziDAZ::GetInt(HighestWaveKey, 0); }
  static void Reset() {
    highestWaveRecord = 0;
    instance_.Reset();
  }
  static inline const engine::StaticState resetsWith_{&Reset};

  // ---- configuration (a scene may change any of it)
  engine::Ref<MobSpawner> mobSpawner;
  engine::Ref<ChestController> rewardChest;
  engine::Ref<LevelGenerator> levelGenerator;
  const ItemDatabase* itemDatabase = nullptr;
  const ResourceDatabase* resourceDatabase = nullptr;
  engine::Ref<TutorialManager> tutorialManager;
  std::vector<ResourceDropSettings> resourceDropSettings;
  bool useOnlyConfiguredResources = true;
  float initialBreakDuration = 5;
  float breakDurationBetweenWaves = 8;
  int baseEnemyCount = 3;
  int enemyCountIncreasePerWave = 1;
  float enemyHealthMultiplierPerWave = 0.05f;
  float enemyDamageMultiplierPerWave = 0.03f;
  float enemyScaleMultiplierPerWave = 0.01f;
  int maxWaves = 1000;
  int baseGoldReward = 25;
  float goldIncreasePercentPerWave = 10;
  float bossWaveGoldMultiplier = 2;
  bool enableBossWaves = true;
  int bossWaveInterval = 5;

  // ---- run state
  ArenaState currentState = ArenaState::Idle;
  // The wave being fought (0 before the first); the battle HUD and the death panel read it.
  int currentWave = 0;
  int enemiesRemainingInWave = 0;
  std::vector<engine::Ref<engine::GameObject>> currentWaveEnemies;
  std::vector<engine::Vector3> arenaSpawnPoints;
  engine::Ref<engine::GameObject> playerTransform;
  bool dependenciesReady = false;

  // ---- operations
  void ReportEnemyDeath();
  // The HUD's retreat control calls it.
  virtual void InitiateRetreat();
  // Called by the watch, by a wave that cannot spawn, and by the hero's arena death.
  virtual void SetGameOver();
  void SetArenaComplete();
  bool IsBossWave(int waveNumber) const;
  void StartNextWave();
  void WaveCompleted();
  bool IsEnding() const;
  // True once the current wave has created every enemy it is going to.
  bool waveSpawningDone() const { return waveSpawningDone_; }

  // A wave's numbers, kept in range: enemy count (normal waves), health, damage and size factors.
  struct WaveNumbers {
    int count = 0;
    float health = 1;
    float damage = 1;
    float size = 1;
  };
  WaveNumbers ComputeWaveNumbers(int wave) const;
  // The gold a cleared wave adds to the chest (boss bonus included), at most MaxWaveGold.
  int64_t WaveGold(int wave) const;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Routine FlowRoutine();
  engine::Routine WaveRoutine(WaveNumbers numbers);
  engine::Routine BreakRoutine();
  void SpawnBoss(WaveNumbers numbers);
  void SetUpChests();
  void ResolveDependencies();
  void CheckWaveCompletion();
  void AccumulateRewards();
  void UpdateRecord(int completedWave);
  void ClearRemainingEnemies();
  void OpenRewardChest();
  void TrackEnemy(engine::GameObject& enemy);
  bool EndedOrRetreating() const {
    return currentState == ArenaState::GameOver || currentState == ArenaState::Retreating ||
           currentState == ArenaState::ArenaComplete;
  }

  bool waveSpawningDone_ = false;
  static inline FirstInstance<ArenaManager> instance_;
};

}  // namespace game
