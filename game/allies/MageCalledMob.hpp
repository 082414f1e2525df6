#pragma once
// The mage ally: the ranged base with a fireball that bursts where it lands (after a short charge
// glow), and three abilities that come with the class level: a slowing aura around the mage, a
// fire wall dropped on a group or on a lone boss or elite, and the ultimate ice storm, which only
// the mages' battle button casts.
#include <string>
#include <vector>

#include "engine/core/Ref.hpp"
#include "game/allies/RangedCalledMob.hpp"

namespace game {

class MobController;

class MageCalledMob : public RangedCalledMob {
 public:
  static constexpr const char* FireBallPath = "Prefabs/Effects/FireBall";
  static constexpr const char* ExplosionPath = "Prefabs/Effects/ExplosionEffect";
  static constexpr const char* FreezeStatusEffectPath = "Prefabs/Effects/FreezeStatusEffect";
  static constexpr const char* FreezeAuraEffectPath = "Prefabs/Effects/FreezeAuraEffect";
  static constexpr const char* IceStormPath = "Prefabs/Effects/IceStorm";
  static constexpr const char* MagicChargePath = "Prefabs/Effects/MagicChargeEffect";
  static constexpr const char* FireBallChargePath = "Prefabs/Effects/FireBallCharge";
  // A slow that lasts this long ends only when the mage lets go of it.
  static constexpr float HeldSlowSeconds = 9999;

  // ---- ability numbers (authored defaults; each has a copy taken at creation that the level
  // set-up starts from)
  float explosionRadius = 1.75f;
  float explosionDamageMultiplier = 1;
  float freezeRadius = 3;
  float slowFactor = 0.7f;
  float fireWallCooldown = 25;
  float fireWallDuration = 5;
  float fireWallDamageMultiplier = 1;
  int minEnemiesForFireWall = 2;
  float iceStormCooldown = 90;
  float iceStormDamageMultiplier = 2;

  float baseExplosionRadius = 1.75f;
  float baseExplosionDamageMultiplier = 1;
  float baseFreezeRadius = 3;
  float baseSlowFactor = 0.7f;
  float baseFireWallCooldown = 25;
  float baseFireWallDuration = 5;
  float baseFireWallDamageMultiplier = 1;
  int baseMinEnemiesForFireWall = 2;
  float baseIceStormCooldown = 90;
  float baseIceStormDamageMultiplier = 2;

  float freezeCheckInterval = 0.25f;
  float fireWallCheckInterval = 1.5f;

  // ---- templates
  std::string explosionEffectPrefab;
  std::string freezeStatusEffectPrefab;
  std::string freezeAuraEffectPrefab;
  std::string iceStormPrefab;

  bool isFreezeAuraUnlocked = false;
  bool isFireWallUnlocked = false;
  bool isIceStormUnlocked = false;

  // ---- run-time state
  float freezeCheckTimer = 0;
  float fireWallTimer = 0;
  float fireWallCheckTimer = 0;
  float iceStormTimer = 0;
  std::vector<engine::Ref<MobController>> slowedEnemies;
  engine::Ref<engine::GameObject> currentAuraEffectInstance;

  // Fireballs released, walls placed and storms cast in the ally's life.
  int shotsReleased = 0;
  int fireWallsPlaced = 0;
  int stormsCast = 0;

  // ---- operations
  void HandleAttack() override;
  void OnAttackAnimationEvent() override;
  void ResetState() override;
  void ReInitialize() override;

  // The mages' ultimate, cast by their battle button: true when a storm was cast.
  bool ActivateIceStorm();
  void CheckFreezeAura();
  void ReleaseAllSlowedEnemies();
  void CheckFireWall();
  void CreateFireWall(engine::Vector3 position);
  void ShowAuraVisual(bool show);

  const engine::TypeInfo* Type() const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void RestoreAbilityValues() override;
  void UnlockAbility(const std::string& displayName) override;
  void ApplyAbilityUpgrade(const std::string& abilityName, const AbilityUpgrade& upgrade) override;

 private:
  engine::Routine ChargeVisual(engine::Vector3 at);
  engine::Vector3 FacingAttackPoint() const;
  void Release(MobController* mob);
  // Colliders on the enemy layer within `radius` whose enemy is alive, one entry per enemy.
  std::vector<MobController*> LiveEnemiesWithin(float radius) const;
  // Sets the first of the triggers the animator has; the one set, or empty.
  std::string SetFirstTrigger(std::initializer_list<const char*> names);
};

}  // namespace game
