#pragma once
// One enemy of a battle: zone enemies, the level boss, arena wave enemies and a boss's demons all
// carry this one component. The spawner creates the object from its template, writes the kind,
// level and numbers, and the controller then runs the enemy by itself until it dies: it picks the
// hero or an ally as its target, follows A* paths on its own grid, keeps apart from other enemies,
// fights in melee or shoots and, when ranged, keeps its distance; it takes the status effects the
// hero's abilities and the allies put on it; and its death pays the drops and rewards, reports the
// kill and removes the object.
//
// The class is one component, its code in five files along its four parts: MobController.cpp
// (start, target choice, paths, movement, retreat and attacks), MobControllerStatus.cpp (slows,
// roots, stuns, knockback pauses, damage amplification and damage intake), MobControllerAbilities.cpp
// (elite affixes, boss abilities and summoned demons), MobControllerDeath.cpp (the pre-death and
// death steps, the level victories) and MobControllerLoot.cpp (drops, gold and resources).
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/render/AnimationCurve.hpp"
#include "game/characters/AnimationState.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/enemies/BossAbilityType.hpp"
#include "game/core/Managers/SoundType.hpp"
#include "game/enemies/BossResourceDrop.hpp"
#include "game/enemies/DamageAmpList.hpp"
#include "game/enemies/DropTier.hpp"
#include "game/enemies/EliteAffix.hpp"
#include "game/enemies/Grid.hpp"
#include "game/enemies/Pathfinding.hpp"
#include "game/enemies/RarityChances.hpp"
#include "game/enemies/SlowList.hpp"

namespace engine {
class AnimatorController;
class Text;
}  // namespace engine

namespace game {

class EnemyCrowd;
class ItemData;
class ItemDatabase;
class MobSpawner;
class ResourceDatabase;
enum class Rarity;

class MobController : public BaseCharacterController {
 public:
  using SlowEffect = game::SlowEffect;
  using DamageAmpEffect = game::DamageAmpEffect;

  static constexpr float SLOW_CHECK_INTERVAL = 0.25f;
  static constexpr float DAMAGE_AMP_CHECK_INTERVAL = 0.25f;
  static constexpr float ProjectileSpeed = 10;
  // Seconds between two path re-plans of one enemy (the first after it starts or stops idling
  // may come sooner: see ReplanPhases).
  static constexpr float kRePlanInterval = 0.5f;
  static constexpr const char* StunEffectPath = "Prefabs/Effects/Stars";
  static constexpr const char* DeathEffectPath = "Prefabs/Effects/Soul";
  static constexpr const char* LightningBossPath = "Prefabs/Effects/LightningBoss";
  static constexpr const char* PoisonCloudBossPath = "Prefabs/Effects/PoisonCloudBoss";
  static constexpr const char* SmokeCloudBossPath = "Prefabs/Effects/SmokeCloudBoss";
  static constexpr const char* SmokeBombExplosionPath = "Prefabs/Effects/DemonExplosion";
  // The rift boss's rarity table while the positive key affix IncreasedBossRareDropChance is on.
  static constexpr RarityChances KeyBossIncreasedRareChances{0.01f, 0.04f, 0.75f, 0.20f};

  // ---------------------------------------------------------------- behaviour
  int mobLevel = 1;
  float separationRadius = 1;
  float separationPower = 0.5f;
  float separationUpdateInterval = 0.3f;
  float retreatDistance = 3;
  float retreatCooldown = 3;
  float retreatSpeed = 2;
  bool isRanged = false;
  float retreatTimer = 0;
  bool isRetreating = false;
  engine::Vector2 retreatTarget;
  float separationTimer = 0;
  // The layer masks of the two per-frame queries (targets, neighbours), looked up by name once:
  // the game registers its layer names at start, before any enemy exists.
  int targetLayersMask_ = -1;
  int enemyLayerMask_ = -1;
  // The world's crowd once separation first found it (a world keeps its modules for its life).
  EnemyCrowd* crowd_ = nullptr;
  // The level's blocking tilemaps, given by the spawner before the enemy starts; the first one
  // also fixes the grid rectangle.
  TilemapList obstacleTilemaps;
  float moveSpeed = 2;
  float detectionRange = 5;
  float attackCD = 1;
  // Only scales the node-reached tolerance of the path step; the grid always has 1-unit cells.
  float nodeDiameter = 1;
  float distanceAttack = 1.5f;
  std::unique_ptr<Pathfinding> pathfinding;
  std::unique_ptr<Grid> grid;
  // Centres of the path's remaining nodes; element 0 is the next one to walk to.
  std::vector<engine::Vector2> currentPath;
  engine::Ref<engine::GameObject> player;
  engine::Vector2 startPosition;
  float timerAttack = 0;
  bool isArcher = false;
  bool isMage = false;
  bool inBattle = false;
  float damage = 0;
  // The hero or an ally being fought; allies may set it directly (a tank's taunt).
  engine::Ref<engine::GameObject> currentTarget;
  // The child "Target": allies aim their shots at it.
  engine::Ref<engine::GameObject> pointProjectile;
  float aggroDuration = 5;
  float aggroTimer = 0;
  float comfortDistance = 3;
  float comfortZoneWidth = 0.5f;
  bool isInComfortZone = false;

  // ---------------------------------------------------------------- status effects
  bool isImmobilized = false;
  // Who holds the immobilise (nullptr: the holds made without a source).
  std::vector<const void*> immobilizeSources;
  bool isStunned = false;
  SlowList activeSlows;
  engine::RoutineHandle slowManagementCoroutine;
  bool isRecoveringFromKnockback = false;
  engine::RoutineHandle knockbackRecoveryCoroutine;
  engine::RoutineHandle stunCoroutine;
  engine::Ref<engine::GameObject> stunEffectInstance;
  std::string stunEffectPrefab;
  std::string damageAmpIndicatorPrefab;
  engine::Ref<engine::GameObject> currentDamageAmpIndicatorInstance;
  DamageAmpList activeDamageAmps;
  engine::RoutineHandle damageAmpManagementCoroutine;
  bool isSlowed = false;
  // The unslowed speed; taken from moveSpeed the first time it is needed.
  float originalMoveSpeed = 0;
  // Game time at which the running stun ends (kept so a stun survives the enemy being switched
  // off and on).
  double stunEndTime = 0;

  // ---------------------------------------------------------------- elites, bosses and demons
  bool isBoss = false;
  bool isElite = false;
  std::vector<EliteAffix> activeAffixes;
  float armoredDamageReduction = 0.3f;
  std::string explosivePrefab;
  float explosiveRadius = 2;
  std::string delayedExplosionWarningPrefab;
  float vampiricHealPercent = 0.1f;
  float teleportCooldownMin = 3;
  float teleportCooldownMax = 6;
  std::string teleportStartEffectPrefab;
  std::string teleportEndEffectPrefab;
  float teleportExplosionRadius = 2;
  float fieryBurnDuration = 3;
  float fieryBurnTickInterval = 0.5f;
  std::string fieryBurnEffectPrefab;
  std::string fieryTrailPrefab;
  float fieryTrailSpawnInterval = 0.3f;
  float fieryTrailDuration = 2;
  float fieryTrailTickInterval = 0.4f;
  engine::Ref<engine::Text> affixDisplayLabel;
  float teleportTimer = 0;
  bool isTeleporting = false;
  std::map<EliteAffix, std::string> affixColors;
  float teleportSpeed = 15;
  float fieryTrailSpawnTimer = 0;
  float bossLightningStormCooldown = 20;
  float bossLightningStormDuration = 6;
  float bossLightningStormRadius = 3;
  float bossLightningStrikeInterval = 0.3f;
  float bossLightningStrikeDamageMultiplier = 0.55f;
  float bossLightningStrikeHitRadius = 1.5f;
  std::string lightningPrefab;
  float lightningStormTimer = 1;
  engine::RoutineHandle lightningStormCoroutine;
  float bossPoisonCloudCooldown = 15;
  float bossPoisonCloudDuration = 10;
  float bossPoisonCloudDamageMultiplier = 0.5f;
  std::string poisonCloudPrefab;
  float poisonCloudTimer = 0;
  float bossSmokeBombCooldown = 18;
  float bossSmokeBombExplosionRadius = 2.5f;
  std::string smokeCloudPrefab;
  std::string smokeBombExplosionPrefab;
  float smokeBombTimer = 0;
  BossAbilityType chosenAbility = BossAbilityType::None;
  bool isSummonedDemon = false;
  float demonExplosionTimer = -1;
  float demonSetExplosionDamage = 10;
  float demonSetExplosionRadius = 2;
  std::string loadedDemonExplosionPrefab;
  engine::Ref<MobSpawner> mobSpawner;
  float bossSummonDemonsCooldown = 25;
  int bossSummonDemonsCount = 3;
  float bossSummonDemonsRadius = 2.5f;
  float summonDemonsTimer = 5;

  // ---------------------------------------------------------------- death, loot and gold
  std::string lootPrefab;
  std::string goldPrefab;
  const ItemDatabase* itemDatabase = nullptr;
  float lootFlyDistance = 1;
  float lootFlyDuration = 0.5f;
  // None flies linearly.
  std::optional<engine::AnimationCurve> lootTrajectoryCurve;
  int minLootLevel = 1;
  int maxLootLevel = 5;
  int spawnDirectionCounter = 0;
  float normalMobGoldDropChance = 0.3f;
  float normalMobEquipmentDropChance = 0.1f;
  int normalMobMinGold = 5;
  int normalMobMaxGold = 20;
  RarityChances normalMobRarityChances{0.7f, 0.25f, 0.04f, 0.01f};
  float goldLevelScaleFactor = 0.3f;
  int _baseNormalMinGold = 0;
  int _baseNormalMaxGold = 0;
  int _baseEliteMinGold = 0;
  int _baseEliteMaxGold = 0;
  int _baseBossMinGold = 0;
  int _baseBossMaxGold = 0;
  float eliteMobGoldDropChance = 0.5f;
  float eliteMobEquipmentDropChance = 0.25f;
  bool eliteGuaranteedEquipmentDrop = false;
  int eliteGuaranteedDropCount = 1;
  int eliteMobMinGold = 20;
  int eliteMobMaxGold = 100;
  RarityChances eliteMobRarityChances{0.4f, 0.4f, 0.15f, 0.05f};
  bool bossGuaranteedEquipmentDrop = true;
  int bossGuaranteedDropCount = 1;
  float bossGoldDropChance = 0.8f;
  float bossEquipmentDropChanceExtra = 0.5f;
  int bossMinGold = 100;
  int bossMaxGold = 500;
  RarityChances bossRarityChances{0.1f, 0.4f, 0.4f, 0.1f};
  int keyBossGuaranteedDropCount = 2;
  float keyBossEquipmentDropChanceExtra = 0.7f;
  float keyBossGoldMultiplier = 1.5f;
  RarityChances keyBossRarityChances{0.05f, 0.25f, 0.45f, 0.25f};
  std::vector<BossResourceDrop> keyBossResourceDrops;
  std::string deathEffectPrefab;
  float normalMobPotionDropChance = 0.1f;
  float eliteMobPotionDropChance = 0.3f;
  float bossMobPotionDropChance = 0.5f;
  float smallPotionChance = 0.6f;
  float mediumPotionChance = 0.3f;
  float largePotionChance = 0.1f;
  std::string smallPotionID = "HealthPotion_Small";
  std::string mediumPotionID = "HealthPotion_Medium";
  std::string largePotionID = "HealthPotion_Large";
  float bossArenaTicketDropChance = 0.35f;
  bool guaranteedArenaTicketFromBoss = false;
  std::string arenaTicketID = "ArenaTicket_Standard";
  int minBossLevelForTicketDrop = 4;
  const ResourceDatabase* resourceDatabase = nullptr;
  std::vector<BossResourceDrop> bossResourceDrops;
  // Extra seconds after the dying clip's length before the death step runs without its end event.
  float deathFallbackMargin = 0.25f;

  // ---------------------------------------------------------------- behaviour operations
  void FindNearestEnemy();
  void HandleAttack() override;
  // Lands the hit of the attack clip; the clips "Shot", "Jab" and "Slash" call it by name.
  void OnAttackAnimationEvent();
  void UpdateFacingDirection() override;
  void HandleMovement() override;
  void InitializePathfinding();
  void StartRetreat();
  void HandleRetreat();

  // ---------------------------------------------------------------- status effects
  // `statusEffectPrefab` is the template path of the slow's visual (empty for none); `source`
  // an identity only.
  void ApplySlow(float slowFactor, float duration, const std::string& statusEffectPrefab, const void* source);
  void ApplySlow(float slowFactor, const std::string& statusEffectPrefab) {
    ApplySlow(slowFactor, 3, statusEffectPrefab, nullptr);
  }
  void ApplySlow(float slowFactor, const std::string& statusEffectPrefab, float duration) {
    ApplySlow(slowFactor, duration, statusEffectPrefab, nullptr);
  }
  void RemoveSlowBySource(const void* source);
  // Immobilise is held by source: the enemy stays rooted while any source holds it, so one
  // source letting go never ends another's hold (a second hold by the same source does nothing).
  // The forms without a source hold and let go as one shared source, whose release waits while
  // the enemy is stunned.
  void ApplyImmobilize() { ApplyImmobilize(nullptr); }
  void RemoveImmobilize();
  void ApplyImmobilize(const void* source);
  void RemoveImmobilize(const void* source);
  bool IsImmobilizedBy(const void* source) const;
  void ApplyStun(float duration);
  void ApplyDamageAmplification(float multiplier, float duration, const void* source);
  // Note the order: duration first.
  void ApplyHunterMark(float duration, float multiplier, const void* sourcePlayer) {
    ApplyDamageAmplification(multiplier, duration, sourcePlayer);
  }
  float GetDamageAmplificationMultiplier() const;
  void StartKnockbackRecovery(float duration);
  void TakeDamage(float damage, engine::GameObject* damageDealer, bool isCrit) override;

  // ---------------------------------------------------------------- elites, bosses and demons
  void InitializeBossAbility(BossAbilityType ability);
  void UpdateAffixDisplay();
  void InitializeAsSummonedDemon(float lifetime, float explosionRadius, float actualExplosionDamage,
                                 const std::string& explosionPrefab, const TilemapList* commonObstacles,
                                 float healthMultiplier, float damageMultiplier, float speedMultiplier);
  void ApplyVampiricHeal(float damageDealt);
  bool HasAffix(EliteAffix affix) const {
    return isElite && std::find(activeAffixes.begin(), activeAffixes.end(), affix) != activeAffixes.end();
  }

  // ---------------------------------------------------------------- death, loot and gold
  void PreDeath() override;
  void Death() override;
  void HandleLootDrop();
  bool deathStepDone() const { return deathStepDone_; }

  // True when the animator data's dying clip (the clip of the bool state "Dead") raises the end
  // event "Death"; without it the enemy would lie in its dying pose for good. Logs what is wrong.
  static bool DyingClipRaisesDeath(const engine::AnimatorController* controller, const std::string& source);

  // Rounds half to even, as every game number does when it becomes whole.
  static int RoundHalfEven(float value);
  // The rarity a roll v in [0, 1] gives with a table.
  static Rarity RollRarity(const RarityChances& chances, float v);

  const engine::TypeInfo* Type() const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  static void PlaySoundAt(SoundType type, engine::Vector3 at);

  // behaviour (MobController.cpp)
  engine::Routine UpdatePath();
  void RestartPathRefresh();
  bool SearchPath(engine::Vector2 goal);
  void SetPose(AnimationState state);
  AnimationState Pose() const;
  void PlayDust();
  void StopDust();
  void FaceTowards(engine::Vector2 point);
  void SeparationStep(float dt);
  void PathStep(float dt);
  engine::Vector2 Position2D() const;
  BaseCharacterController* TargetCharacter() const;

  // elites, bosses and demons (MobControllerAbilities.cpp)
  void HandleFieryTrail(float dt);
  void HandleTeleport(float dt);
  void HandleBossAbilities(float dt);
  bool FindTeleportTargetPosition(engine::Vector3& spot);
  static engine::Routine TeleportGlide(engine::Ref<MobController> self, engine::Vector3 from, engine::Vector3 spot,
                                       float duration, engine::Ref<engine::GameObject> departure,
                                       std::string arrivalPrefab, float blastRadius, float blastDamage);
  engine::Vector3 AbilitySpot(float depth) const;
  engine::Routine LightningStorm(std::string strikePrefab);
  void HandleSummonedDemonBehavior(float dt);
  void HandleExplosiveAffix();

  // status effects (MobControllerStatus.cpp)
  void RecomputeSpeed();
  void RestoreSpeed();
  void EnsureBaseSpeed();
  engine::GameObject* SpawnStatusVisual(const std::string& prefab);
  void StartSlowManager();
  void StartDamageAmpManager();
  void StartStunTimer(float seconds);
  void ShowDamageAmpIndicator();
  engine::Routine SlowManager();
  engine::Routine DamageAmpManager();
  engine::Routine StunTimer(float seconds);
  engine::Routine KnockbackRecovery(float duration);

  // death (MobControllerDeath.cpp)
  void StartDeathFallback();
  engine::Routine DeathFallback(float seconds);
  float DyingClipLength() const;
  void RiftVictory();
  void ExpeditionVictory();

  // loot (MobControllerLoot.cpp)
  // The drop tier of this enemy: boss in a rift, boss, elite or normal.
  DropTier CurrentDropTier(bool keyMode) const;
  void ScaleLootToLevel(int level);
  void DropEquipment(const RarityChances& chances, engine::Vector3 at);
  void DropPotion(float chance, engine::Vector3 at);
  void DropConsumable(const std::string& itemId, engine::Vector3 at, engine::Vector3 scale);
  void DropGold(int amount, engine::Vector3 at);
  void DropBossResources(engine::Vector3 at);
  engine::GameObject* PlaceGroundItem(const ItemData* item, int level, engine::Vector3 at);
  void StartResourceFlight(engine::GameObject* pickup);

  engine::RoutineHandle pathRoutine_;
  engine::RoutineHandle deathFallback_;
  bool deathStepDone_ = false;
};

}  // namespace game
