#pragma once
// The base of every summoned ally: follows the hero, leashes back when too far, picks the nearest
// enemy, walks grid paths planned by its own A* search (other characters close by count as
// obstacles), keeps apart from other allies, obeys the attack command, retreats when its class
// asks, faces its way or its target, and at the end of its life leaves the summon registry and
// goes back to the ally pool or is removed.
//
// One AI routine runs per ally at any time and one grid is built per set-up; the path is kept as
// the cell centres, so a grid built again leaves nothing pointing into the old one.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/characters/AnimationState.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/enemies/Grid.hpp"
#include "game/enemies/Pathfinding.hpp"

namespace game {

class LevelGenerator;
struct AbilityUpgrade;

class BaseCalledMob : public BaseCharacterController {
 public:
  static constexpr const char* SummonedHealthBarPath = "Prefabs/HPBarSummoned";
  // Every ally walks at this speed once it first runs, whatever the class data said.
  static constexpr float StartMoveSpeed = 4;
  // Scene objects whose tilemaps block the ally grid (water, walls, trees and bushes).
  static constexpr const char* BlockingTilemapObjects[] = {"WaterTiles", "Walls", "Objects_Collider"};

  // ---- configured by the spawner or authored on the template
  float attackRange = 1;
  float playerRange = 2;
  float maxPlayerDistance = 9;
  float detectionRadius = 5;
  float pathUpdateRate = 0.5f;
  float separationRadius = 1;
  float separationPower = 0.5f;
  float retreatDistance = 3;
  float retreatCooldown = 3;
  float retreatSpeed = 2;
  TilemapList obstacleTilemaps;
  std::string allyTypeId;
  float moveSpeed = 0;
  float timerAttack = 0;
  float attackCD = 1;
  float retreatTimer = 0;
  bool isRetreating = false;
  engine::Vector2 retreatTarget;
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> currentTarget;
  std::unique_ptr<Grid> grid;
  std::unique_ptr<Pathfinding> pathfinding;
  // Remaining waypoints (cell centres); element 0 is the next one.
  std::vector<engine::Vector2> currentPath;
  bool inBattle = false;
  bool isMoveToPlayer = false;
  float nodeDiameter = 1;
  engine::Ref<engine::GameObject> commandedTarget;
  bool isFollowingCommand = false;
  engine::Ref<engine::GameObject> attackTarget;
  engine::Ref<LevelGenerator> levelGenerator;
  bool isInitializing = false;
  // Extra seconds after the dying clip's length before the death step runs without its end event.
  float deathFallbackMargin = 0.25f;

  // ---- operations
  void HandleAttack() override = 0;
  void HandleMovement() override {}
  void UpdateFacingDirection() override;
  void UpdateFacingDirection(const engine::GameObject* target);
  void UpdateFacingDirection(engine::Vector2 direction);
  void Death() override;
  void PreDeath() override;

  virtual void ResetState();
  virtual void FindNearestEnemy();
  virtual void CheckNeedToRetreat(float /*distanceToEnemy*/) {}
  virtual void StartRetreat();
  virtual void OnAttackAnimationEvent() = 0;
  virtual void ReInitialize();

  void SetCommandedTarget(engine::GameObject* target);
  void InitializePathfinding();
  void UpdatePathToTarget(engine::Vector2 point);
  void StartInitPathfinding();
  void AvoidOtherMobs();
  void HandleRetreat();
  std::string GetPathfindingStatus() const;

  void SetMoveSpeed(float v) { moveSpeed = v; }
  float GetMoveSpeed() const { return moveSpeed; }
  void SetDetectionRadius(float v) { detectionRadius = v; }
  float GetDetectionRadius() const { return detectionRadius; }
  void SetRetreatDistance(float v) { retreatDistance = v; }
  float GetRetreatDistance() const { return retreatDistance; }
  void SetMaxPlayerDistance(float v) { maxPlayerDistance = v; }
  float GetMaxPlayerDistance() const { return maxPlayerDistance; }

  // Whether the AI routine runs (one at most per ally).
  bool IsAIRunning() const { return aiRoutine_.IsRunning(); }
  // How many AI routines were started in the ally's life (diagnostics and tests).
  int aiRoutinesStarted() const { return aiRoutinesStarted_; }

  const engine::TypeInfo* Type() const override;

 protected:
  // The per-level ability set-up every class runs from its ReInitialize, after the base one.
  // Nothing happens without the progression manager. There, an empty allyTypeId becomes
  // `defaultId` (none given: an empty id applies nothing); then, with the ally database's class data
  // for the id, RestoreAbilityValues runs and, for each level L from 1 to the class level (a
  // negative level counts as 0), UnlockAbility is offered the display names of the ability of level
  // L and of the class's ultimate (so the ultimate is there from level 1), followed by every upgrade
  // of level L in list order through ApplyAbilityUpgrade. Rows without an ability and Multiply rows
  // are left out: no class acts on them. Returns the class level applied, or -1 when nothing ran.
  int ApplyClassLevels(const char* defaultId = nullptr);
  // The class's ability numbers back to the values taken at creation, and its unlock flags cleared.
  virtual void RestoreAbilityValues() {}
  virtual void UnlockAbility(const std::string& /*displayName*/) {}
  // A Set or Add row for the ability of that display name.
  virtual void ApplyAbilityUpgrade(const std::string& /*abilityName*/, const AbilityUpgrade& /*upgrade*/) {}

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

  engine::Vector2 Position2D() const;
  void SetPose(AnimationState state);
  void PlayDust();
  void StopDust();
  // The live, not dying character on the object (or its parents), or none.
  static BaseCharacterController* LiveCharacter(engine::GameObject* object);
  bool IsHero(const engine::GameObject* object) const { return object && object == player.Get(); }
  void WalkBackToPlayer();

 private:
  engine::Routine InitializePathfindingAfterDelay();
  engine::Routine AIBehavior();
  engine::Routine DeathFallback(float seconds);
  void StartAI();
  float DyingClipLength() const;
  bool SearchPath(engine::Vector2 point);
  void PathStep(float dt);

  engine::RoutineHandle aiRoutine_;
  engine::RoutineHandle setupRoutine_;
  engine::RoutineHandle deathFallback_;
  bool deathStepDone_ = false;
  int aiRoutinesStarted_ = 0;
  // Layer masks of the per-step queries, looked up by name once.
  int enemyMask_ = -1;
  int charactersMask_ = -1;
  int alliesMask_ = -1;
};

}  // namespace game
