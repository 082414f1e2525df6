#pragma once
// The hero: the character base plus its stats (base values, equipment, the active potion and the
// twenty-nine talent stats), experience and the process-wide player level, and its fighting side
// (target lock by tap, the sword, bow and wand attacks at the hit moment, block, dodge, the rift
// affixes, the health bar with its number, and death with each mode's ending). Movement lives in
// CharacterMovement, input in InputHandler, the look in Character and CharacterBuilder on the same
// object. Each scene has its own hero object; it rebuilds its state from the save store, the
// inventory and the talents.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/characters/Abilities/AbilityCooldowns.hpp"
#include "game/characters/Abilities/AbilityData.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/characters/Player/WeaponType.hpp"
#include "game/characters/TalentSystem/Data/TalentModificationOperation.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"

namespace engine {
class Image;
class Text;
}

namespace game {

class CharacterBuilder;
class IAbility;
class IModifiableAbility;
class CharacterMovement;
class InputHandler;
class JoysctickDirection;
class PotionData;

class CharacterControls : public BaseCharacterController {
 public:
  // ---- resource paths the hero loads at creation
  static constexpr const char* LevelUpEffectPath = "Prefabs/Effects/LevelUpEffect";
  static constexpr const char* ArrowPath = "Prefabs/Effects/ArrowPlayer";
  static constexpr const char* FireballPath = "Prefabs/Effects/FireBallPlayer";
  static constexpr const char* ExplosionPath = "Prefabs/Effects/ExplosionEffect";
  static constexpr const char* PoisonPoolPath = "Prefabs/Effects/PoisonPoolPlayer";

  // ---- save keys of the level record
  static constexpr const char* PlayerLevelKey = "PlayerLevel";
  static constexpr const char* PlayerCurrentXPKey = "PlayerCurrentXP";
  static constexpr const char* PlayerXPToNextLevelKey = "PlayerXPToNextLevel";

  // The player level, shared by every hero object for the life of the process.
  static inline int currentLevel = 1;
  // The hero's target list, which a dying enemy leaves (destroyed entries read as none).
  static inline std::vector<engine::Ref<engine::GameObject>> targets;
  static void RemoveTarget(engine::GameObject* target);
  // Abilities that need a talent are granted without it, so they can be played before talents
  // exist. On in the development build only.
  static constexpr bool GrantAllAbilitiesByDefault = DevelopmentBuild::Default;
  static inline bool grantAllAbilities = GrantAllAbilitiesByDefault;
  static void Reset() {
    currentLevel = 1;
    targets.clear();
    grantAllAbilities = GrantAllAbilitiesByDefault;
  }
  static inline const engine::StaticState resetsWith_{&Reset};

  // ================================================================ stats
  float baseMaxHP = 150;
  float currentHealthBonus = 0;
  float baseCritChance = 5;   // percent
  float baseCritDamage = 50;  // percent bonus on a critical hit
  float baseAttackCooldown = 1;
  float currentCritChance = 5;
  float currentCritDamage = 50;
  float currentBlockChance = 0;          // percent
  float currentAttackSpeedModifier = 0;  // fraction
  float currentTotalDefense = 0;         // shown, not used by any damage rule
  float currentWeaponDamage = 0;
  float currentMoveSpeedBonus = 0;
  WeaponType currentWeaponType = WeaponType::Sword;

  float potionHealthBonus = 0;
  float potionCritChanceBonus = 0;
  float potionCritDamageBonus = 0;
  float potionAttackSpeedBonus = 0;
  float potionMoveSpeedBonus = 0;
  float potionHealthPercentageBonus = 0;
  float potionPercentageSpeedBonus = 0;

  engine::Ref<CharacterBuilder> characterBuilder;

  // The twenty-nine talent stats (field name = the stat name talent effects give), each with the
  // authored value captured at creation.
  float whirlWindDamageMult = 1.25f;
  int maxRicochets = 3;
  float numberOfWhirlWind = 1;
  float hunterMarkDuration = 10;
  float hunterMarkDamageMultipler = 1.25f;
  float freezeSlowAmount = 0.5f;
  float spikeMult = 1;
  float chargeDamageMultipler = 1.5f;
  float numberOfSpikes = 1;
  float summonAttackSpeedBuff = 0.3f;
  float summonMoveSpeedBuff = 0.5f;
  float summonBuffDuration = 5;
  float ricochetMinDamageMultiplier = 0.4f;
  float ballistaLifeTime = 15;
  float ballistaDamageMultiplier = 1;
  float armTimePoisonTrap = 2;
  float poisonTrapTotalDamageMultiplier = 5;
  float frostOrbShardDamageMultiplier = 1.5f;
  int frostOrbMaxSimultaneousTargets = 3;
  float rootsDuration = 3;
  float explosionDamageMultiplierTeleport = 0.75f;
  float damageMultiplierMeteor = 3;
  float lightningStrikeDamageMultiplier = 2;
  float lightningDamageAmpMultiplier = 1.15f;
  float lightningDamageAmpDuration = 4;
  float lightningStormDuration = 5;
  // baseMaxHP, baseCritChance and baseCritDamage above are talent stats too.

  float _initialWhirlWindDamageMult = 0;
  int _initialMaxRicochets = 0;
  float _initialNumberOfWhirlWind = 0;
  float _initialHunterMarkDuration = 0;
  float _initialHunterMarkDamageMultipler = 0;
  float _initialFreezeSlowAmount = 0;
  float _initialSpikeMult = 0;
  float _initialChargeDamageMultipler = 0;
  float _initialNumberOfSpikes = 0;
  float _initialSummonAttackSpeedBuff = 0;
  float _initialSummonMoveSpeedBuff = 0;
  float _initialSummonBuffDuration = 0;
  float _initialRicochetMinDamageMultiplier = 0;
  float _initialBallistaLifeTime = 0;
  float _initialBallistaDamageMultiplier = 0;
  float _initialArmTimePoisonTrap = 0;
  float _initialPoisonTrapTotalDamageMultiplier = 0;
  float _initialFrostOrbShardDamageMultiplier = 0;
  int _initialFrostOrbMaxSimultaneousTargets = 0;
  float _initialRootsDuration = 0;
  float _initialExplosionDamageMultiplierTeleport = 0;
  float _initialDamageMultiplierMeteor = 0;
  float _initialLightningStrikeDamageMultiplier = 0;
  float _initialLightningDamageAmpMultiplier = 0;
  float _initialLightningDamageAmpDuration = 0;
  float _initialLightningStormDuration = 0;
  float _initialBaseMaxHP = 0;
  float _initialBaseCritChance = 0;
  float _initialBaseCritDamage = 0;

  float CurrentCritChance() const { return currentCritChance; }
  float CurrentCritDamage() const { return currentCritDamage; }
  float CurrentBlockChance() const { return currentBlockChance; }
  float CurrentTotalDefense() const { return currentTotalDefense; }
  float CurrentWeaponDamage() const { return currentWeaponDamage; }
  // Attacks per second.
  float CurrentAttackSpeed() const;

  // Recomputes every current stat and the look from the base values, the equipment and the potion.
  void RecalculateStatsAndVisuals();
  void ApplyPotionBuff(const PotionData* potion);
  void RemovePotionBuff(const PotionData* potion = nullptr);
  void ApplyPotentiallyLoadedPotionBuff();
  // A talent effect on one of the twenty-nine stats; false (nothing changed) for another name.
  bool ApplyTalentBaseStatModifier(std::string_view statName, float value, TalentModificationOperation operation,
                                   bool isPercentage);
  // Every talent stat back to its authored value, written under its save key.
  void ResetStatsToDefault();
  void RequestTalentEffectsUpdate();
  void HandleTalentsInitialized();
  // A talent stat read by name (abilities and the skills panel), none for another name.
  std::optional<float> GetTalentStat(std::string_view statName) const;

  // ================================================================ experience
  float currentExperience = 0;
  float experienceToNextLevel = 150;
  std::string levelUpEffectPrefab;

  virtual void AddExperience(float amount);
  void LevelUp();
  void UpdateLevelUI();
  virtual void SaveLevelData();
  virtual void LoadLevelData();

  // ================================================================ combat
  std::optional<FloatingTextPrefab> blockPrefab;
  engine::Ref<engine::Text> textHealth;
  std::string arrowPrefab;
  std::string fireballPrefab;
  std::string explosionEffectPrefab;
  std::string poisonPoolOnHitPrefab;
  float arrowSpeed = 10;
  float fireballSpeed = 8;
  float wandExplosionRadius = 2;
  float rangedDetectionRadius = 10;
  float targetAngleThreshold = 45;  // degrees
  int enemyLayerMask = 0;           // authored: the layers that hold enemies
  int groundLayerMask = 0;          // authored: the impassable ground (walls, water, obstacles)
  std::string targetMarkerPrefab;
  engine::Ref<engine::GameObject> activeTargetMarker;
  engine::Ref<engine::GameObject> lockedTarget;
  float blockDamageReduction = 0.75f;  // a blocked hit deals 25 %
  float dodgeChance = 15;              // percent
  float dodgeInvulnerabilityDuration = 0.3f;
  float timerAttack = 0;
  engine::RoutineHandle periodicDamageCoroutine;

  // ---- attack requests (index 0 is the basic attack)
  int usedSpell = 0;
  bool isAbilityDashing = false;
  void StartAnimAttack(int abilityIndex);
  // The hit moment, raised by the attack clips.
  void OnAttackAnimationEvent();
  void HandleAttackInput();
  void InitiateAutoAttack() { StartAnimAttack(0); }

  // ---- ability slots and cooldowns (index 0 is the basic attack)
  std::vector<AbilityData> availableAbilities;  // authored: the order of the buttons
  std::vector<engine::Ref<engine::Image>> abilityButtonImages;
  std::vector<engine::Ref<engine::Image>> cooldownOverlays;
  std::vector<engine::Ref<engine::Image>> abilityIcons;
  std::vector<engine::Ref<engine::Text>> cooldownTexts;
  std::vector<int> abilityButtonIndices;  // ability index per button slot, -1 when empty
  AbilityCooldowns cooldowns;
  // The highest ability index the hero knows (0 is the basic attack).
  static constexpr int MaxAbilityIndex = 17;
  // Starts the index's cooldown and returns its length; 0, and nothing starts, for an index
  // without a record.
  float SetAbilityCooldown(int index);
  bool IsAbilityCoolingDown(int index) const { return cooldowns.IsCoolingDown(index); }
  // The first record of availableAbilities with the index, or none.
  const AbilityData* GetAbilityByIndex(int abilityIndex) const;
  // An ability is open while its required talent is held, so both only refill the buttons; the
  // talent system calls them as it applies and takes back an unlock.
  void UnlockAbility(int abilityIndex);
  void LockAbility(int abilityIndex);
  // A per-index multiplier of the cooldown length: 0 or below is kept as 0.1, 1 when none is set.
  // The temporary one is removed again after `duration` seconds unless the index's modifier was
  // changed meanwhile. Indices outside 0..MaxAbilityIndex and values that are not numbers are
  // logged and change nothing.
  void SetAbilityCooldownModifier(int abilityIndex, float modifier);
  float GetAbilityCooldownModifier(int abilityIndex) const;
  void ResetAbilityCooldownModifier(int abilityIndex);
  void ResetAllAbilityCooldownModifiers();
  void SetTemporaryAbilityCooldownModifier(int abilityIndex, float modifier, float duration);
  void ActivateAbilityByButtonIndex(int buttonIndex);
  void UpdateAbilityButtons();
  void UpdateCooldownDisplay(int index);
  // Whether the index's required talent (if any) is unlocked (or granted, see grantAllAbilities).
  bool IsAbilityUnlocked(int index) const;
  // The dispatch at the hit moment for a non-zero usedSpell.
  void UseSpell();
  // The spells of the dispatch (whirlwind 1, fire wall 2, shield 4, spikes 6) through the scene's
  // spell spawner; without one nothing is cast (the fire wall, shield and spikes still start their
  // cooldowns on cast, the whirlwind only with each whirlwind made).
  void CastSpell(int index);
  // Ability instances by index; the ability bodies register here when they are built.
  void SetAbility(int index, std::shared_ptr<IAbility> ability);
  IAbility* GetAbility(int index) const;
  void RegisterModifiableAbility(int index, std::shared_ptr<IModifiableAbility> ability);
  IModifiableAbility* GetModifiableAbility(int index) const;
  void ResetAllModifiableAbilityStats();
  // Builds the ability instances once per hero (at its start step) and registers the shield bash
  // as the modifiable ability of its index. Abilities not built yet leave their index empty.
  void InitializeAbilities();
  bool abilitiesInitialized = false;
  float shieldBashRadius = 1.5f;
  float shieldBashStunDuration = 3;
  // Bow abilities and frost orb: copied once when the abilities are built. Empty templates fall
  // back to the abilities' own resource paths ("Prefabs/Effects/...").
  float leapDistance = 3;
  float leapSpeed = 15;
  float freezeRadius = 3;
  float freezeDuration = 3;
  std::string freezeEffectPrefab;
  float ricochetSearchRadius = 8;
  std::string ricochetArrowPrefab;
  std::string frostOrbPrefab = "Prefabs/Effects/FrostOrb";
  // Dash, teleport, summon buff and lightning storm. The dash copies its numbers once when the
  // abilities are built; an empty dash effect falls back to "Prefabs/Effects/DashEffect", an empty
  // buff indicator to "Prefabs/Effects/Speed".
  float cdAttack = 0.02f;
  float dashSpeed = 20;
  float dashStunDuration = 1;
  std::string dashEffectPrefab;
  std::string buffIndicatorPrefab;
  std::string lightningPrefab;  // "Prefabs/Effects/Lightning", loaded at creation
  static constexpr const char* LightningPath = "Prefabs/Effects/Lightning";
  static constexpr const char* BuffIndicatorPath = "Prefabs/Effects/Speed";
  static constexpr const char* BuffIndicatorCirclePicture = "UI/Circle";
  // The summon buff's indicator over an ally for summonBuffDuration: the buff-indicator template
  // (its particle systems started), or without one a plain tinted circle.
  void CreateBuffIndicatorOnTarget(engine::GameObject* target);
  void CreateSimpleBuffIndicator(engine::GameObject* target);
  void EnsureParticleSystemIsPlaying(engine::GameObject* particleObject);
  // Meteor strike and poison trap templates, loaded at creation; the meteor's blast radius is copied
  // once when the abilities are built. The ballista loads its own turret template.
  static constexpr const char* MeteorPath = "Prefabs/Effects/Meteor";
  static constexpr const char* MeteorExplosionPath = "Prefabs/Effects/MeteorExplosion";
  static constexpr const char* PoisonTrapPath = "Prefabs/Effects/Trap";
  std::string meteorPrefab;
  std::string meteorExplosionPrefab;
  std::string poisonTrapPrefab;
  float meteorExplosionRadius = 5;

  void HandleTapWorld(engine::Vector2 worldPosition);
  void LockTarget(engine::GameObject* target);
  void UnlockTarget();
  // The target of the hit moment and of abilities: the nearest live enemy in the movement (or
  // facing) cone within rangedDetectionRadius, else the nearest live one; none when there is none.
  engine::GameObject* GetClosestTarget();
  using BaseCharacterController::HandleAttack;
  void HandleAttack(engine::GameObject* target);
  void HandleBowAttack(engine::GameObject* target);
  void HandleWandAttack(engine::GameObject* target);
  void UpdateFacingDirection(engine::Transform& target);
  void UpdateFacingDirection() override;

  void TakeDamage(float damage, engine::GameObject* damageDealer, bool isCrit) override;
  void HealAnim() override;
  void PreDeath() override;
  void Death() override;
  void CreateHealthBar() override;
  void UpdateHealthBar() override;
  void HandleMovement() override {}

  // ---- movement input (the stick calls SetPlayerInput, the input reader HandleMoveInput)
  engine::Ref<CharacterMovement> movement;
  engine::Ref<InputHandler> inputHandler;
  engine::Ref<JoysctickDirection> joystick;
  void HandleMoveInput(engine::Vector2 direction);
  void SetPlayerInput(engine::Vector2 direction, float magnitudeFactor);
  void StopCharacterMovement();

  // True while the damage aura of the rift affix is running.
  bool IsDamageAuraRunning() const { return periodicDamageCoroutine.IsRunning(); }

  const engine::TypeInfo* Type() const override;

 protected:
  void Awake() override;
  // Replaces the base start step: health and bar are set at creation.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  float KeyDamageFactor() const;
  bool IsDyingOrMissing(const engine::GameObject* target) const;
  bool HubWindowOpen() const;
  void UpdateHealthBarVisibility();
  void ManageDamageAura();
  void StopDamageAura();
  void ResetCurrentStats();
  void SubscribeInput();
  void UnsubscribeInput();
  engine::GameObject* MakeShot(const std::string& prefab, engine::GameObject* target);
  engine::Routine PotionAfterStart();
  engine::Routine DodgeRoutine();
  engine::Routine DamageAuraRoutine();
  engine::Routine ArenaDeathSequence(engine::Vector3 deathPosition);

  engine::Ref<InputHandler> subscribedInput_;
  engine::EventToken talentToken_ = 0;
  engine::Ref<engine::Component> subscribedTalents_;
  bool deathHandled_ = false;
  void FindAbilityButtonParts();
  // False, with a log line naming the operation, for an index outside 0..MaxAbilityIndex.
  bool KnownAbilityIndex(int abilityIndex, const char* operation) const;
  engine::Routine TemporaryCooldownModifier(int abilityIndex, int generation, float duration);
  std::map<int, std::shared_ptr<IAbility>> abilities_;
  std::map<int, std::shared_ptr<IModifiableAbility>> modifiableAbilities_;
};

}  // namespace game
