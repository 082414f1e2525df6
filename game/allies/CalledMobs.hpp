#pragma once
// A companion placed with its object in a scene or template: it follows the hero and fights with
// weak fixed-damage attacks, a short melee blow or, when ranged, a small projectile. No summon,
// pool or registry knows it; it has no class data or level. It keeps its own grid over the first
// obstacle tilemap and follows, chooses targets, plans paths, keeps apart from allies and retreats
// as the summoned allies do. Enemies treat it like any ally (layer and tag "Called") and aim their
// shots at its child "Target".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "game/characters/AnimationState.hpp"
#include "game/characters/BaseCharacterController.hpp"
#include "game/enemies/Grid.hpp"
#include "game/enemies/Pathfinding.hpp"

namespace game {

class CalledMobs : public BaseCharacterController {
 public:
  static constexpr float MeleeDamage = 1;
  static constexpr float RangedDamage = 2;
  static constexpr float ProjectileSpeed = 10;
  // Never slower than this, whatever the hero's speed.
  static constexpr float MinMoveSpeed = 1;

  float attackRange = 1;
  float playerRange = 2;
  float maxPlayerDistance = 7;
  float detectionRadius = 5;
  float pathUpdateRate = 0.5f;
  float separationRadius = 1;
  float separationPower = 0.5f;
  float retreatDistance = 3;
  float retreatCooldown = 3;
  float retreatSpeed = 2;
  TilemapList obstacleTilemaps;
  float moveSpeed = 0;
  float timerAttack = 0;
  float attackCD = 1;
  float retreatTimer = 0;
  bool isRetreating = false;
  engine::Vector2 retreatTarget{};
  engine::Ref<engine::GameObject> player;
  engine::Ref<engine::GameObject> currentTarget;
  std::unique_ptr<Grid> grid;
  std::unique_ptr<Pathfinding> pathfinding;
  std::vector<engine::Vector2> currentPath;
  bool inBattle = false;
  bool isMoveToPlayer = false;
  bool isRanged = false;
  std::string projectilePrefab = "Prefabs/Effects/Arrow";
  engine::Ref<engine::GameObject> attackTarget;
  float nodeDiameter = 1;

  void HandleAttack() override;
  void HandleMovement() override {}
  void UpdateFacingDirection() override;
  void OnAttackAnimationEvent();
  void FindNearestEnemy();
  void UpdatePathToTarget(engine::Vector2 point);
  void AvoidOtherMobs();
  void StartRetreat();
  void HandleRetreat();
  void InitializePathfinding();
  // The speed the follower takes from the hero: the hero's speed at a full stick minus 1, at
  // least MinMoveSpeed; 4 without a movement component.
  static float SpeedFromHero(const engine::GameObject* hero);

  const engine::TypeInfo* Type() const override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine AIBehavior();
  void WalkBackToPlayer();
  bool IsHero(const engine::GameObject* object) const { return object && object == player.Get(); }
  engine::Vector2 Position2D() const;
  void SetPose(AnimationState state);
  engine::RoutineHandle ai_;
  int enemyMask_ = -1, alliesMask_ = -1, charactersMask_ = -1;
};

}  // namespace game
