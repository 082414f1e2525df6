#pragma once
// The healer ally: it never attacks. It follows the hero, walks to the most hurt friend (the hero
// first when badly hurt) and heals it with a push; as its class level unlocks them it shields up to
// two friends (Mana Shield) and lays a healing area (Healing Aura). Its ultimate, Divine
// Protection, makes it, the hero and the allies around it invulnerable for a moment and heals them;
// every live healer makes it last longer and heal more.
#include <string>
#include <vector>

#include "engine/core/StaticState.hpp"
#include "game/allies/BaseCalledMob.hpp"

namespace game {

struct AbilityUpgrade;
struct AllyAbilitySO;
class AllyClassData;
enum class UpgradeActionType;

// Stored as its number.
enum class SpellType { None = 0, Shield = 1, HealingAura = 2 };

struct HealTargetInfo {
  engine::GameObject* transform = nullptr;
  float distance = 0;
  float healthPercentage = 1;
};

class HealerCalledMob : public BaseCalledMob {
 public:
  static constexpr const char* HealEffectPath = "Prefabs/Effects/HealEffect";
  static constexpr const char* DivineShieldPath = "Prefabs/Effects/DivineShield";
  static constexpr const char* DivineEffectName = "DivineProtectionEffect";
  static constexpr const char* HealSource = "HealerDirect";
  // The healer level the shield and aura gates compare with; it never changes.
  static constexpr int HealersLevel = 31;

  float healAmount = 10;
  float healCooldown = 1.25f;
  float healRange = 5;
  std::string healEffect;  // template path; empty at creation: HealEffectPath
  float shieldCooldown = 60;
  float shieldDuration = 10;
  float shieldRange = 10;
  float auraCD = 30;
  float auraDuration = 7;
  float auraHealDivisor = 3.33f;
  float auraTimer = 0;
  float divineProtectionCD = 90;
  float invulnerabilityDuration = 2;  // per live healer
  float healPercentage = 0.25f;       // per live healer
  std::string divineEffectPrefab;     // template path; empty at creation: DivineShieldPath
  float divineProtectionTimer = 0;

  // ---- shared by every healer of the run: no two ultimates within a second of each other
  static inline bool isDivineProtectionActive = false;
  static inline float divineProtectionActiveTime = 0;
  static inline float divineProtectionGlobalCooldown = 1;
  static void Reset() {
    isDivineProtectionActive = false;
    divineProtectionActiveTime = 0;
    divineProtectionGlobalCooldown = 1;
  }
  static inline const engine::StaticState resetsWith_{&Reset};

  // The authored values every level set-up starts from, taken when the healer is created.
  float baseShieldCooldown = 60;
  float baseShieldDuration = 10;
  float baseAuraCD = 30;
  float baseAuraDuration = 7;
  float baseInvulnerabilityDuration = 2;

  bool isManaShieldUnlocked = false;
  bool isHealingAuraUnlocked = false;
  bool isDivineProtectionUnlocked = false;

  engine::Ref<engine::GameObject> healTarget;
  float healTimer = 0;
  float lastHealTargetCheck = 0;
  float targetCheckInterval = 0.5f;
  float shieldTimer = 0;
  engine::Ref<engine::GameObject> targetForShield;
  int needLevelForShield = 2;
  int needLevelForHealingAura = 3;
  std::vector<engine::Ref<engine::GameObject>> queuedShieldTargets;
  SpellType spellToCast = SpellType::None;
  // Direct heals given in the ally's life (the autoplay runner prints them).
  int healsGiven = 0;

  // ---- overrides
  void HandleAttack() override;
  void ResetState() override;
  void FindNearestEnemy() override;
  void CheckNeedToRetreat(float distanceToEnemy) override;
  void OnAttackAnimationEvent() override {}
  void ReInitialize() override;

  // ---- the ultimate (the HUD's button reaches it through the game manager)
  virtual bool ActivateDivineProtection();

  // True while dying or at health 0 or below (the base's IsDead answers the dying flag only).
  bool IsDownOrDying() const { return preDeath || hp <= 0; }

  void OnHealAnimationEvent();
  void FindHealTarget();
  bool IsTargetNeedsHealing(engine::GameObject* target) const;
  void HandleHeal();
  void TryApplyShield();
  void ApplyShieldToTarget(engine::GameObject* target);
  void TryCreateHealingAura();
  static float GetHealthPercentage(const BaseCharacterController& character);
  void SpawnHealEffect(engine::GameObject* target);
  int CountActiveHealers() const;
  void ApplyDivineProtectionToTarget(engine::GameObject* target, int healersCount, float scaledDuration);
  engine::GameObject* CreateDivineProtectionEffect(engine::GameObject* target, float duration);
  static void SetInvulnerability(BaseCharacterController* character, bool isInvulnerable);
  using BaseCharacterController::SetInvulnerability;
  static float GetMaxHealth(const BaseCharacterController& character) { return character.maxHP; }
  void ApplySpecificHealerUpgrade(const AllyAbilitySO* abilitySO, const std::string& parameterName,
                                  UpgradeActionType actionType, float floatValue, int intValue, bool boolValue);

  const engine::TypeInfo* Type() const override;

 protected:
  void Awake() override;
  void Update() override;
  // The class level's set-up (the base's ApplyClassLevels) through these three.
  void RestoreAbilityValues() override;
  void UnlockAbility(const std::string& displayName) override;
  void ApplyAbilityUpgrade(const std::string& abilityName, const AbilityUpgrade& upgrade) override;

 private:
  // The live character of a friend (the hero or an ally) on the object, or none.
  BaseCharacterController* Friend(engine::GameObject* object) const;
  static bool IsShielded(const engine::GameObject& object);
  void WalkBack();
  engine::Routine DivineProtectionRoutine();
};

}  // namespace game
