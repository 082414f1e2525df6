#pragma once
// The melee ally, tank or rogue (told apart by the class flags the spawner sets): a close blow on
// the attack animation's hit frame. A tank taunts what it strikes, blocks a share of the hits it
// takes (and may counter), takes less below half health with Iron Skin, and its ultimate Titan
// Chains raises its maximum health, heals it and drags the enemies around it in. A rogue pulls the
// aggro of what it strikes, hits one enemy harder the longer it keeps at it (Increased pain), may
// finish a weak enemy outright (Execution), and its ultimate Blade Flurry doubles its attack speed
// with area blows. The class level unlocks and upgrades these from the class data.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/StaticState.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/characters/FloatingTextPrefab.hpp"

namespace game {

struct AbilityUpgrade;
class ChainEffect;

class MeleeCalledMob : public BaseCalledMob {
 public:
  static constexpr const char* FlurryEffectPath = "Prefabs/Effects/Flurry";
  static constexpr const char* CounterTextPath = FloatingTextPrefab::CounterTextPath;
  static constexpr const char* ChainEffectTag = "ChainEffect";
  static constexpr const char* ChainLineName = "TitanChainEffect";

  // ---- set by the spawner
  float damage = 2;
  bool isTank = false;
  bool isRogue = false;
  float blockChance = 15;  // percent

  // ---- tank
  float ironSkinDamageReduction = 0.2f;
  float counterattackChanceAndMagnitude = 35;  // percent chance, and percent of the blocked hit
  float titanChainsCooldown = 90;
  float titanChainsDuration = 5;
  float titanChainsRange = 10;
  float titanChainsPullForce = 8;  // units per second
  float titanChainsLeashRange = 1.25f;
  float titanChainsHpIncreasePercent = 0.5f;
  float titanChainsHealPercent = 0.3f;
  std::string chainEffectPrefab;  // empty: a plain line is drawn

  // ---- rogue
  float rogueComboDamageIncrease = 0.1f;
  float executeChance = 20;  // percent
  float executeThresholdNormal = 0.25f;
  float executeThresholdElite = 0.15f;
  float executeThresholdBoss = 0.1f;
  float bladeFlurryDuration = 4;
  float bladeFlurryAttackSpeedMultiplier = 2;
  float bladeFlurryAoERadius = 1.65f;
  float bladeFlurryDamageMultiplier = 0.7f;
  float bladeFlurryCooldown = 90;
  std::string bladeFlurryEffectPrefab = FlurryEffectPath;

  // ---- the values every level set-up starts from, taken once when the ally is created
  float baseRogueComboDamageIncrease = 0.1f;
  float baseExecuteChance = 20;
  float baseBladeFlurryCooldown = 90;
  float baseBladeFlurryDuration = 4;
  float baseIronSkinDamageReduction = 0.2f;
  float baseCounterattackChanceAndMagnitude = 35;
  float baseTitanChainsHpIncreasePercent = 0.5f;
  float baseTitanChainsHealPercent = 0.3f;
  float baseTitanChainsCooldown = 90;

  // ---- unlocked by the class level
  bool isIronSkinUnlocked = false;
  bool isCounterattackUnlocked = false;
  bool isTitanChainsUltimateUnlocked = false;
  bool isIncreasedPainUnlocked = false;
  bool isExecutionUnlocked = false;
  bool isBladeFlurryUltimateUnlocked = false;

  // ---- run-time state
  std::map<engine::GameObject*, int> rogueComboCounter;  // keys are identities only, never followed
  engine::Ref<engine::GameObject> lastAttackedEnemy;
  bool isBladeFlurryActive = false;
  float bladeFlurryTimer = 0;
  float bladeFlurryCooldownTimer = 0;
  float originalAttackCD = 1;
  engine::Ref<engine::GameObject> activeBladeFlurryEffect;
  float titanChainsTimer = 0;
  bool isTitanChainsActive = false;
  std::vector<engine::Ref<engine::GameObject>> chainedEnemies;
  std::optional<FloatingTextPrefab> blockTextPrefab;
  std::optional<FloatingTextPrefab> counterPrefab;

  // ---- shared by every tank of the scene: no two chains start within a second of each other
  static inline bool isTitanChainsGlobalActive = false;
  static inline float titanChainsGlobalActiveTime = 0;
  static inline float titanChainsGlobalCooldown = 1;
  static void Reset() {
    isTitanChainsGlobalActive = false;
    titanChainsGlobalActiveTime = 0;
    titanChainsGlobalCooldown = 1;
  }
  static inline const engine::StaticState resetsWith_{&Reset};

  // ---- operations
  void HandleAttack() override;
  void OnAttackAnimationEvent() override;
  void TakeDamage(float damage, engine::GameObject* damageDealer, bool isCrit) override;
  void ResetState() override;
  void CheckNeedToRetreat(float /*distanceToEnemy*/) override {}
  void ReInitialize() override;

  // The ultimates; true when started (the HUD's buttons reach them through the game manager).
  virtual bool ActivateTitanChains();
  virtual bool ActivateBladeFlurry();
  void DeactivateBladeFlurry();

  // One upgrade row; rows of the other melee class, Multiply rows and unknown names change nothing.
  void ApplyMeleeUpgrade(const std::string& abilityName, const AbilityUpgrade& upgrade);

  // Enemies still held by the running chains.
  const std::vector<engine::Ref<engine::GameObject>>& ChainedEnemies() const { return chainedEnemies; }
  // The chain visuals this tank made and that still stand.
  std::vector<engine::GameObject*> OwnChainVisuals() const;

  const engine::TypeInfo* Type() const override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  // The class level's set-up (the base's ApplyClassLevels) through these three.
  void RestoreAbilityValues() override;
  void UnlockAbility(const std::string& displayName) override;
  void ApplyAbilityUpgrade(const std::string& abilityName, const AbilityUpgrade& upgrade) override {
    ApplyMeleeUpgrade(abilityName, upgrade);
  }

 private:
  void FlurryStrike();
  // The execution test on an enemy; true when the hit ends there (the enemy was executed).
  bool TryExecute(BaseCharacterController& target, bool flurry);
  void PullChainedEnemies(float dt);
  void MakeChainVisual(engine::GameObject& enemy);
  engine::Routine TitanChainsRoutine();
  void ShowText(const std::optional<FloatingTextPrefab>& prefab, engine::GameObject* over, const std::string& text);

  struct ChainsCleanup;

  engine::RoutineHandle chainsRoutine_;
  std::vector<engine::Ref<engine::GameObject>> chainVisuals_;
};

}  // namespace game
