#pragma once
// The archer ally: the ranged base with the class's arrow, and three abilities that come with the
// class level: a rain of arrows dropped on a group, a volley of homing arrows with rising damage, and
// the ultimate toxic barrage (the game at half speed while poisoned arrows fall, then a poison zone
// where the last one landed), which only the archers' battle button starts.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/allies/RangedCalledMob.hpp"

namespace game {

class ArcherCalledMob : public RangedCalledMob {
 public:
  static constexpr const char* DefaultArrowPath = "Prefabs/Effects/Arrow";
  static constexpr const char* FallbackArrowPath = "Prefabs/Effects/Projectile";
  static constexpr const char* ToxicArrowPath = "Prefabs/Effects/ArrowSpell";
  static constexpr const char* ToxicZonePath = "Prefabs/Effects/NewToxicZone";
  // At most this many rain arrows go to one target.
  static constexpr int MaxRainArrowsPerTarget = 3;

  // ---- ability numbers (authored defaults; each has a copy taken at creation that the level
  // set-up starts from)
  int arrowRainCount = 7;
  float arrowRainDamageMultiplier = 1.2f;
  float arrowRainCooldown = 20;
  int minEnemiesForArrowRain = 3;
  float multiShotCooldown = 25;
  int multiShotArrowCount = 4;
  float multiShotDamageIncrease = 0.15f;
  float timeBetweenShots = 0.3f;
  float toxicBarrageCooldown = 90;
  int toxicBarrageArrowCount = 25;
  float toxicBarrageDamageMultiplier = 0.5f;
  float toxicBarrageRadius = 15;
  float toxicZoneDuration = 5;
  float toxicDamagePerSecond = 0.5f;

  int baseArrowRainCount = 7;
  float baseArrowRainDamageMultiplier = 1.2f;
  float baseArrowRainCooldown = 20;
  int baseMinEnemiesForArrowRain = 3;
  float baseMultiShotCooldown = 25;
  int baseMultiShotArrowCount = 4;
  float baseMultiShotDamageIncrease = 0.15f;
  float baseTimeBetweenShots = 0.3f;
  float baseToxicBarrageCooldown = 90;
  int baseToxicBarrageArrowCount = 25;
  float baseToxicBarrageDamageMultiplier = 0.5f;
  float baseToxicBarrageRadius = 15;
  float baseToxicZoneDuration = 5;
  float baseToxicDamagePerSecond = 0.5f;

  // ---- templates
  std::string rainArrowPrefab;
  std::string arrowUltimatePrefab;
  std::string toxicZonePrefab;

  bool isRainOfArrowsUnlocked = false;
  bool isMultiShotUnlocked = false;
  bool isToxicBarrageUnlocked = false;

  // ---- run-time state
  std::vector<engine::Ref<engine::GameObject>> arrowRainTargets;
  std::vector<engine::Ref<engine::GameObject>> savedArrowRainTargets;
  std::vector<engine::Ref<engine::GameObject>> multiShotTargets;
  float arrowRainTimer = 0;
  float multiShotTimer = 0;
  float toxicBarrageTimer = 0;
  bool performingArrowRain = false;
  bool performingMultiShot = false;
  bool performingToxicBarrage = false;
  float lastToxicBarrageTime = 0;
  std::vector<engine::Ref<engine::GameObject>> toxicZones;

  // Arrows released in the ally's life (the autoplay runner prints them).
  int shotsReleased = 0;
  // Rain, volley and barrage arrows made in the ally's life, and barrages started.
  int rainArrowsDropped = 0;
  int volleyArrowsShot = 0;
  int toxicArrowsDropped = 0;
  int barragesStarted = 0;

  // ---- operations
  void HandleAttack() override;
  void OnAttackAnimationEvent() override;
  void ResetState() override;
  void ReInitialize() override;

  // The archers' ultimate, started by their battle button (which clears the flag just before).
  bool StartToxicBarrage();
  void ResetToxicBarrageFlag() { performingToxicBarrage = false; }

  void FindArrowRainTargets();
  void StartArrowRain();
  void CreateArrowRainDirect();
  void PerformDeepScan();
  void ForceDeepScan();
  void CheckMultiShotPossibility();
  void FindMultiShotTargets();
  void StartMultiShot();
  void SpawnToxicArrow(engine::Vector3 point);
  void CreateToxicZone(engine::Vector3 point);

  // How many rain arrows fall on that many targets: at most `arrowRainCount`, and at most three
  // a target; none without targets.
  static int RainArrowCount(int arrowRainCount, int targets);
  // Whether any archer's barrage holds the game at half speed now.
  static bool SlowMotionHeld();

  const engine::TypeInfo* Type() const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void RestoreAbilityValues() override;
  void UnlockAbility(const std::string& displayName) override;
  void ApplyAbilityUpgrade(const std::string& abilityName, const AbilityUpgrade& upgrade) override;

 private:
  engine::Routine GuidedArrowFall(engine::Ref<engine::GameObject> arrow, engine::Ref<engine::GameObject> target,
                                  float factor);
  engine::Routine CheckArrowRainStatus();
  engine::Routine PerformMultiShot(std::vector<engine::Ref<engine::GameObject>> targets, int arrowCount);
  engine::Routine PerformToxicBarrage(std::vector<engine::Ref<engine::GameObject>> targets);
  engine::Routine RemoveToxicZonesLater(float seconds);
  void ShootMultiShotArrow(engine::GameObject* target, float damageMultiplier);
  // The search shared by the rain and the volley: up to `limit` targets (0: no limit).
  std::vector<engine::Ref<engine::GameObject>> SearchTargets(int mask, float radius, int limit) const;
  bool RainTemplateReady() const;
};

}  // namespace game
