#pragma once
// The base of every fighting character (hero, enemies, allies, hub NPCs): health and the floating
// health bar, damage and heals with floating numbers, damage reduction, attack speed,
// invulnerability, out-of-combat self-healing, damage over time by source, a scale punch when hit,
// the two-stage death (pre-death, then death) and depth sorting by height. Every subsystem hurts,
// heals, scales or kills a character only through these operations, and every targeting test
// skips a character whose IsDead answers true.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/characters/DamageOverTimeEffect.hpp"
#include "game/characters/FloatingTextPrefab.hpp"
#include "game/characters/HitScaleEffectType.hpp"

namespace engine {
class Canvas;
class ParticleSystem;
class Slider;
class SpriteRenderer;
}  // namespace engine

namespace game {

class Character;

class BaseCharacterController : public engine::Component {
 public:
  static constexpr float DOT_CHECK_INTERVAL = 0.1f;
  static constexpr const char* SelfHealSource = "SelfHeal";

  // ---- authored or found at creation
  engine::Ref<Character> character;
  float maxHP = 100;
  std::optional<FloatingTextPrefab> numberPrefab;
  // Above the head: anchors the health bar, the numbers and the status visuals.
  engine::Ref<engine::GameObject> headPoint;
  // Template path of the health bar (a slider under the screen canvas); empty for none.
  std::string healthPrefab;
  std::optional<FloatingTextPrefab> healNumberPrefab;
  float hp = 0;
  engine::Ref<engine::Slider> healthSlider;
  engine::Ref<engine::GameObject> healthBar;
  engine::Ref<engine::Canvas> canvas;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  // True from the pre-death step on (dying or dead).
  bool preDeath = false;
  std::string projectilePrefab;
  engine::Ref<engine::ParticleSystem> moveDust;
  // The body's centre (child "Target"): enemies aim at it.
  engine::Ref<engine::GameObject> centerPoint;
  std::vector<std::string> hitParticlesPrefabs;
  // Index 0 is used while facing left (sprite flipped), index 1 otherwise.
  std::vector<engine::Ref<engine::GameObject>> attackPoint;
  engine::Event<> OnDeath;

  // ---- combat numbers
  float damageReduction = 0;        // fraction of incoming damage removed, 0..1
  float attackSpeedMultiplier = 1;  // never below 0.1 after a decrease
  bool isInvulnerable = false;
  float zSortFactor = 0.01f;

  // ---- damage over time
  std::vector<DamageOverTimeEffect> activeDoTs;
  engine::RoutineHandle dotManagementCoroutine;

  // ---- self-healing
  float currentRegenRateMultiplier = 1;
  bool canSelfHeal = true;
  float selfHealDelay = 5;
  float selfHealRate = 0.1f;  // fraction of maxHP per second
  float healDisplayInterval = 1;
  float timeSinceLastDamage = 0;
  float timeSinceLastAction = 0;
  bool isSelfHealing = false;
  float accumulatedHeal = 0;
  float healDisplayTimer = 0;

  // ---- hit punch
  HitScaleEffectType scaleEffectType = HitScaleEffectType::Uniform;
  float hitEffectDuration = 0.2f;
  float scalePunchAdditiveValue = 0.1f;
  float scalePunchAdditiveX = 0.15f;
  float scalePunchAdditiveY = 0.05f;
  float shakeIntensity = 0;
  engine::RoutineHandle _activeHitEffectCoroutine;

  // ---- operations
  virtual void HandleAttack() {}
  virtual void SetStats();
  virtual void CheckHealthBarPos();
  virtual void CreateHealthBar();
  virtual void UpdateHealthBar();
  virtual void SetMaxHP(float newMaxHP, bool healToFull);
  virtual void TakeHeal(float amount, const std::string& source);
  // `damageDealer` is only read during the call (a damage-over-time tick passes its dealer).
  virtual void TakeDamage(float damage, engine::GameObject* damageDealer, bool isCrit);
  virtual void HealAnim();
  virtual void PreDeath();
  virtual void Death();
  virtual void HandleMovement() = 0;
  virtual void UpdateFacingDirection() = 0;
  virtual void SetDamageReduction(float reduction);
  virtual void IncreaseAttackSpeed(float percentage);
  virtual void DecreaseAttackSpeed(float percentage);
  // Counted: every "on" needs its own "off", so the end of one effect (a dodge) never clears
  // the invulnerability another one (a dash) still holds.
  virtual void SetInvulnerability(bool invulnerable);
  virtual bool IsInvulnerable() const { return isInvulnerable; }

  virtual bool IsDead() const { return preDeath; }

  // Adds or refreshes a damage-over-time effect. `source` is an identity only (an effect of the
  // same source refreshes instead of stacking; none stacks freely); `effectPrefab` is the
  // template path of the status visual, empty for none.
  void ApplyDoT(float damagePerTick, float tickInterval, float duration, const std::string& effectPrefab,
                const void* source, engine::GameObject* damageDealer);
  void RemoveDoTBySource(const void* source);

  // The attack point for the current facing, or none.
  engine::GameObject* CurrentAttackPoint() const;
  bool IsFacingLeft() const;

  const engine::TypeInfo* Type() const override { return BaseTypeInfo(); }

 protected:
  // The names every character answers ("Death"), for subclasses to build on.
  static const engine::TypeInfo* BaseTypeInfo();

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;

  // Spawns a number from a template at the head point plus `lift` upwards; nothing without
  // either.
  void SpawnNumber(const std::optional<FloatingTextPrefab>& prefab, const std::string& text, float lift = 0.5f);
  void StartDotRoutineIfNeeded();

 private:
  void FindMoveDust();
  void SelfHealStep(float dt);
  void SpawnHitParticles();
  engine::GameObject* SpawnStatusVisual(const std::string& effectPrefab);
  engine::Routine DotRoutine();
  engine::Routine HitPunch();

  int invulnerabilitySources_ = 0;
};

}  // namespace game
