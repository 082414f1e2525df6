/*
 * Drives a follower of the hero with two cooperating loops. A timed routine chooses what to go
 * for, the hero or the nearest live enemy, and plans a grid path to it, while the per-frame update
 * walks that path, keeps allies apart, attacks and retreats. They share the current target, the
 * list of waypoints and the flag that marks a forced return to the hero. The grid has to exist
 * before a path can be planned, so start-up builds it before launching the routine. An attack
 * begins by triggering an animation, and damage or a projectile comes later, when the clip calls
 * back.
 */
#include "game/allies/CalledMobs.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
Vector2 Pos2(const GameObject& object) { return object.transform().position().xy(); }

// Starts from whichever object carries the collider and looks up through its parents, so a hit on
// a child part still finds its character. Null, destroyed and dead objects all give null, which
// lets callers skip them with one test.
BaseCharacterController* LiveCharacter(GameObject* object) {
  if (!object || object->IsDestroyed()) return nullptr;
  auto* body = object->GetComponentInParent<BaseCharacterController>();
  return body && !body->IsDead() ? body : nullptr;
}
}  // namespace

const engine::TypeInfo* CalledMobs::Type() const {
  // The attack clips call the hit by name.
  static const engine::TypeInfo info = engine::TypeBuilder<CalledMobs>(BaseCharacterController::Type())
                                           .Method("OnAttackAnimationEvent", &CalledMobs::OnAttackAnimationEvent)
                                           .Build();
  return &info;
}

// Stays one unit below the hero's full speed but never under MinMoveSpeed. A base of 6 with a
// bonus of 1 and all multipliers at 1 gives 7 - 1 = 6, provided MinMoveSpeed is not higher.
// Without a hero or its movement component the result is 4.
float CalledMobs::SpeedFromHero(const GameObject* hero) {
  const auto* movement = hero ? hero->GetComponent<CharacterMovement>() : nullptr;
  if (!movement) return 4;
  // The hero's speed at a full stick: its current speed is 0 while it stands, which would make
  // the follower walk backwards.
  const float full = (movement->startMoveSpeed + movement->itemMoveSpeedBonus) * movement->potionSpeedMultiplier *
                     movement->keyAffixSpeedMultiplier * movement->attackMoveSpeedMultiplier;
  return std::max(MinMoveSpeed, full - 1);
}

void CalledMobs::Start() {
  BaseCharacterController::Start();
  CheckHealthBarPos();
  // The order matters: the first tilemap found supplies the bounds and cell size of the whole grid
  // in InitializePathfinding, and the list as a whole is handed to the grid.
  for (const char* name : {"WaterTiles", "Objects_Collider"})
    if (GameObject* go = world().Find(name))
      if (auto* map = go->GetComponent<engine::Tilemap>()) obstacleTilemaps.emplace_back(map);
  moveSpeed = SpeedFromHero(player.Get());
  if (!player) engine::Log::Warning("CalledMobs: no hero set on the follower; it stays where it is", &gameObject());
  InitializePathfinding();
  ai_ = StartRoutine(AIBehavior());
}

// Lays the grid over the first obstacle tilemap, one node per cell. Cells of size 1 in bounds of
// 40 by 30 give a 40 by 30 world area. The node diameter comes from the cell width alone. With no
// tilemap there is no grid, and UpdatePathToTarget then returns without planning.
void CalledMobs::InitializePathfinding() {
  if (obstacleTilemaps.empty() || !obstacleTilemaps.front()) return;
  engine::Tilemap* first = obstacleTilemaps.front().Get();
  const engine::CellBounds bounds = first->cellBounds();
  const Vector2 cell = first->cellSize();
  nodeDiameter = cell.x;
  const Vector3 corner = first->CellCornerToWorld(bounds.min);
  grid = Grid::Create(&obstacleTilemaps, corner.xy(), {cell.x * bounds.size.x, cell.y * bounds.size.y}, nodeDiameter);
  // The search holds a raw pointer to the grid, so the two must be replaced together and the grid
  // must outlive it.
  if (grid) pathfinding = std::make_unique<Pathfinding>(grid.get());
}

// Rechecks the target every pathUpdateRate seconds instead of every frame, since each pass may run
// a physics query and a path search. The loop ends at the first check after preDeath is set.
engine::Routine CalledMobs::AIBehavior() {
  while (!preDeath) {
    FindNearestEnemy();
    co_await engine::WaitSeconds{pathUpdateRate};
  }
}

// Decides in order of priority: return to a hero who is too far away, finish a return already
// begun, go for the nearest live enemy, and otherwise stay near the hero.
void CalledMobs::FindNearestEnemy() {
  GameObject* hero = player.Get();
  if (!hero) return;
  const Vector2 self = Position2D();
  const float d = Vector2::Distance(self, Pos2(*hero));
  // The return starts beyond maxPlayerDistance and ends within playerRange or when the path runs
  // out. With limits of 9 and 2, a follower at distance 5 keeps returning if it was already doing
  // so, which stops it from switching back and forth at one border.
  if (d > maxPlayerDistance) {
    if (isMoveToPlayer) return;
    isMoveToPlayer = true;
    WalkBackToPlayer();
    return;
  }
  if (isMoveToPlayer && d <= playerRange) {
    isMoveToPlayer = false;
    currentPath.clear();
    SetPose(AnimationState::Ready);
  }
  if (isMoveToPlayer) {
    // Still on the way back but inside the outer limit, so the path is planned again towards where
    // the hero is now, and enemies are ignored.
    WalkBackToPlayer();
    return;
  }
  GameObject* nearest = nullptr;
  float best = 0;
  if (enemyMask_ < 0) enemyMask_ = engine::LayerMask::GetMask({"Enemy"});
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, detectionRadius, enemyMask_)) {
    BaseCharacterController* body = LiveCharacter(&collider->gameObject());
    if (!body) continue;
    GameObject* who = &body->gameObject();
    const float e = Vector2::Distance(self, Pos2(*who));
    if (!nearest || e < best) nearest = who, best = e;
  }
  if (nearest) {
    // A new search runs for a different enemy or once the old path is used up, so an unchanged
    // target does not cost a search on each pass.
    if (nearest != currentTarget.Get() || currentPath.empty()) {
      // Must be set before planning, because UpdatePathToTarget leaves the current target out of
      // the obstacles.
      currentTarget = nearest;
      UpdatePathToTarget(Pos2(*nearest));
    }
    return;
  }
  // Keeps an unfinished walk to the hero, and tolerates a little extra distance before starting
  // another. With a playerRange of 2, an idle follower stays put up to 2.2.
  if (IsHero(currentTarget.Get()) && (!currentPath.empty() || d <= playerRange * 1.1f)) {
    if (currentPath.empty()) SetPose(AnimationState::Ready);
    return;
  }
  WalkBackToPlayer();
}

// Aims at a point playerRange from the hero on the follower's own side, shifted by up to half a
// unit so that several followers do not pick the same spot. With the hero at (0, 0), the follower
// at (10, 0) and a playerRange of 2, the goal is near (2, 0). If both stand on the same point the
// direction is zero and the goal is just the random shift around the hero.
void CalledMobs::WalkBackToPlayer() {
  GameObject* hero = player.Get();
  if (!hero) return;
  currentTarget = hero;
  const Vector3 away = transform().position() - hero->transform().position();
  const float length = away.Length();
  const Vector3 u = length > 0.00001f ? away / length : Vector3{};
  const Vector2 jitter = engine::Random::InsideUnitCircle() * 0.5f;
  const Vector3 goal = hero->transform().position() + u * playerRange + Vector3{jitter.x, jitter.y, 0};
  UpdatePathToTarget(goal.xy());
}

// Marks nearby enemies and allies as temporary obstacles, then searches. Only characters within
// 1.5 times separationRadius count, as those further off will probably have moved before they
// matter.
void CalledMobs::UpdatePathToTarget(Vector2 point) {
  if (!grid || !pathfinding) return;
  grid->ClearDynamicObstacles();
  if (charactersMask_ < 0) charactersMask_ = engine::LayerMask::GetMask({"Enemy", "Called"});
  GameObject* target = currentTarget.Get();
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll(Position2D(), separationRadius * 1.5f, charactersMask_)) {
    GameObject& other = collider->gameObject();
    if (&other == &gameObject() || other.transform().IsChildOf(&transform())) continue;
    // The target must not block the very place the path leads to.
    if (target && (&other == target || other.transform().IsChildOf(&target->transform()))) continue;
    grid->AddDynamicObstacle(Pos2(other));
  }
  grid->UpdateGrid();
  for (int attempt = 0; attempt < 2; ++attempt) {
    auto path = pathfinding->FindPath(Position2D(), point);
    if (path && !path->empty()) {
      currentPath.clear();
      // Copies positions out of the nodes, so the stored path does not depend on the grid's nodes
      // afterwards.
      for (const Node* node : *path) currentPath.push_back(node->Position());
      return;
    }
    // Without the characters in the way, once; a second failure keeps the previous path.
    grid->ClearDynamicObstacles();
    grid->UpdateGrid();
  }
}

// Runs one frame: separation, timers, then exactly one of retreat, attack, standing by the hero,
// walking or idling. Nothing happens while dying or without a hero.
void CalledMobs::Update() {
  GameObject* hero = player.Get();
  if (preDeath || !hero) return;
  const float dt = engine::Time::deltaTime();
  CheckHealthBarPos();
  AvoidOtherMobs();
  if (timerAttack > 0) timerAttack = std::max(0.0f, timerAttack - dt);
  if (retreatTimer > 0) retreatTimer -= dt;
  if (isRetreating) {
    HandleRetreat();
    return;
  }
  GameObject* target = currentTarget.Get();
  if (!isMoveToPlayer && target && !IsHero(target) && target->GetComponentInParent<MobController>()) {
    const float e = Vector2::Distance(Position2D(), Pos2(*target));
    // A ranged follower backs off when the enemy is too close, the cooldown has run out and that
    // enemy is actually targeting this follower.
    if (isRanged && e < retreatDistance && retreatTimer <= 0) {
      auto* mob = target->GetComponentInParent<MobController>();
      if (mob && mob->currentTarget.Get() == &gameObject()) {
        StartRetreat();
        return;
      }
    }
    if (e <= attackRange) {
      inBattle = true;
      if (!isRetreating) SetPose(AnimationState::Ready);
      if (timerAttack <= 0) HandleAttack();
      UpdateFacingDirection();
      return;
    }
  }
  inBattle = false;
  const float heroDistance = Vector2::Distance(Position2D(), Pos2(*hero));
  if (IsHero(target) && !isMoveToPlayer && heroDistance <= playerRange) {
    currentPath.clear();
    SetPose(AnimationState::Ready);
  } else if (!currentPath.empty()) {
    const Vector3 p = transform().position();
    const Vector2 to = currentPath.front() - p.xy();
    const float step = moveSpeed * dt;
    const float length = to.Length();
    // Lands exactly on the waypoint when it is within one step, which prevents overshooting and a
    // division by zero. At speed 4 and a frame of 0.02 s the step is 0.08, so a waypoint 0.05 away
    // is simply taken.
    const Vector2 next = length <= step || length <= 0 ? currentPath.front() : p.xy() + to / length * step;
    transform().SetPosition({next.x, next.y, 0});
    SetPose(AnimationState::Running);
    // Within half a node counts as reached, so corners are cut slightly. Finishing the last
    // waypoint also ends a forced return, and the next FindNearestEnemy pass starts it again if
    // the hero is still too far.
    if (Vector2::Distance(next, currentPath.front()) < nodeDiameter * 0.5f) {
      currentPath.erase(currentPath.begin());
      if (currentPath.empty()) {
        SetPose(AnimationState::Ready);
        isMoveToPlayer = false;
      }
    }
  } else {
    SetPose(AnimationState::Ready);
  }
  UpdateFacingDirection();
}

// Pushes idle or hero-following allies apart. It is skipped in battle and while going for an
// enemy, so that it does not disturb the approach. The inBattle value is from the previous frame,
// because Update calls this before working it out again.
void CalledMobs::AvoidOtherMobs() {
  if (inBattle) return;
  GameObject* target = currentTarget.Get();
  if (target && !IsHero(target)) return;
  if (alliesMask_ < 0) alliesMask_ = engine::LayerMask::GetMask({"Called"});
  const Vector2 self = Position2D();
  Vector2 push{};
  bool pushed = false;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, separationRadius, alliesMask_)) {
    GameObject& other = collider->gameObject();
    if (&other == &gameObject() || other.transform().IsChildOf(&transform())) continue;
    const Vector2 away = self - Pos2(other);
    const float a = away.Length();
    if (a <= 0.01f || a >= separationRadius) continue;
    // The push grows as the gap shrinks and reaches zero at separationRadius. With radius 1, power
    // 0.5 and a gap of 0.5 it is (2 - 1) * 0.5 = 0.5, and a 0.02 s frame applies a tenth of that,
    // 0.05. Gaps of 0.01 or less are left out above, as the division would blow up.
    push += away / a * ((separationRadius / a - 1) * separationPower);
    pushed = true;
  }
  if (!pushed) return;
  const Vector2 move = push * std::clamp(engine::Time::deltaTime() * 5, 0.0f, 1.0f);
  const Vector3 p = transform().position();
  transform().SetPosition({p.x + move.x, p.y + move.y, 0});
}

// Picks a point to back off to and starts the cooldown at once, so the retreat itself uses up part
// of it. The path is cleared so that a new one is planned afterwards.
void CalledMobs::StartRetreat() {
  GameObject* enemy = currentTarget.Get();
  GameObject* hero = player.Get();
  if (!enemy || IsHero(enemy) || !hero) return;
  isRetreating = true;
  currentPath.clear();
  retreatTimer = retreatCooldown;
  SetPose(AnimationState::Running);
  const Vector2 self = Position2D();
  const Vector2 a = (self - Pos2(*enemy)).Normalized();
  const Vector2 toHero = Pos2(*hero) - self;
  const Vector2 h = toHero.Normalized();
  // The further the hero, the more the escape bends towards it, up to an even mix. With a
  // maxPlayerDistance of 10 and the hero 4 away, f is 4 / 8 = 0.5, giving weights of 0.25 for the
  // hero and 0.75 for moving away from the enemy.
  const float f = maxPlayerDistance > 0 ? std::clamp(toHero.Length() / (maxPlayerDistance * 0.8f), 0.0f, 1.0f) : 1;
  const Vector2 mixed = h * (f * 0.5f) + a * (1 - f * 0.5f);
  const Vector2 direction = mixed.Length() > 0.00001f ? mixed.Normalized() : Vector2{};
  retreatTarget = self + direction * retreatDistance;
  if (!grid) return;
  Node* node = grid->GetNodeAtPosition(retreatTarget);
  if (node && node->IsWalkable()) return;
  if (node) {
    // The chosen cell is blocked, so the walkable neighbour closest to the follower is used
    // instead. If there is none, or the point lies off the grid, the code below heads straight
    // away from the enemy.
    Node* best = nullptr;
    float bestDistance = 0;
    for (Node* n : grid->GetNeighbors(*node)) {
      if (!n->IsWalkable()) continue;
      const float dn = Vector2::Distance(n->Position(), self);
      if (!best || dn < bestDistance) best = n, bestDistance = dn;
    }
    if (best) {
      retreatTarget = best->Position();
      return;
    }
  }
  retreatTarget = self + a * retreatDistance;
}

void CalledMobs::HandleRetreat() {
  const Vector2 self = Position2D();
  GameObject* enemy = currentTarget.Get();
  GameObject* hero = player.Get();
  // A vanished enemy counts as infinitely far, which ends the retreat in the test below.
  const float enemyDistance = enemy && !IsHero(enemy) ? Vector2::Distance(self, Pos2(*enemy)) : INFINITY;
  const float heroDistance = hero ? Vector2::Distance(self, Pos2(*hero)) : 0;
  if (Vector2::Distance(self, retreatTarget) <= 0.2f || heroDistance > maxPlayerDistance * 1.1f ||
      enemyDistance > retreatDistance * 1.2f) {
    isRetreating = false;
    SetPose(AnimationState::Ready);
    // Chooses a target at once rather than leaving the follower idle until the routine's next
    // pass.
    FindNearestEnemy();
    return;
  }
  const Vector2 to = retreatTarget - self;
  const float step = retreatSpeed * engine::Time::deltaTime();
  const float length = to.Length();
  const Vector2 next = length <= step ? retreatTarget : self + to / length * step;
  transform().SetPosition({next.x, next.y, 0});
  SetPose(AnimationState::Running);
  if (engine::SpriteRenderer* sprite = spriteRenderer.Get(); sprite && to.SqrLength() > 0.01f) sprite->flipX = to.x < 0;
}

void CalledMobs::UpdateFacingDirection() {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (!sprite) return;
  const Vector2 self = Position2D();
  if (isRetreating || !currentPath.empty()) {
    const Vector2 look = !currentPath.empty() ? currentPath.front() : retreatTarget;
    const Vector2 d = look - self;
    if (d.SqrLength() > 0.01f) sprite->flipX = d.x < 0;
    return;
  }
  if (GameObject* target = currentTarget.Get()) sprite->flipX = Pos2(*target).x < self.x;
}

// Starts the cooldown and the animation but deals no damage. The target is remembered in
// attackTarget, so the later clip event hits the enemy aimed at here even if currentTarget changes
// in between.
void CalledMobs::HandleAttack() {
  GameObject* target = currentTarget.Get();
  if (!target || IsHero(target)) return;
  timerAttack = attackCD;
  attackTarget = target;
  UpdateFacingDirection();
  Character* body = character.Get();
  if (isRanged) {
    if (body) body->SetTrigger("Jab");
    return;
  }
  const Vector2 self = Position2D();
  const Vector2 to = Pos2(*target) - self;
  const float d = to.Length();
  // A short step in when the target stands at the edge of the reach.
  if (d > attackRange * 0.7f && d <= attackRange) {
    const Vector2 next = d < 0.1f ? Pos2(*target) : self + to / d * 0.1f;
    transform().SetPosition({next.x, next.y, 0});
  }
  if (body) body->SetTrigger("Slash");
}

// Called by the attack clip at the moment of the hit. The target is checked again because it may
// have gone since HandleAttack. Clearing attackTarget at the end means that a second event from
// the same swing does nothing.
void CalledMobs::OnAttackAnimationEvent() {
  GameObject* target = attackTarget.Get();
  BaseCharacterController* body = target ? target->GetComponent<BaseCharacterController>() : nullptr;
  if (preDeath || !target || IsHero(target) || !body) {
    inBattle = false;
    attackTarget = nullptr;
    return;
  }
  if (isRanged) {
    // Entry 0 is the left muzzle and entry 1 the right. A missing one falls back to the follower's
    // own position.
    GameObject* point = IsFacingLeft() ? (attackPoint.size() > 0 ? attackPoint[0].Get() : nullptr)
                                       : (attackPoint.size() > 1 ? attackPoint[1].Get() : nullptr);
    const Vector3 from = point ? point->transform().position() : transform().position();
    if (GameObject* shot = world().Instantiate(projectilePrefab, from)) {
      if (auto* projectile = shot->GetComponent<ProjectileController>()) {
        projectile->speed = ProjectileSpeed;
        auto* mob = target->GetComponent<MobController>();
        // The shot receives a position taken now, with the mob's own aim point preferred over its
        // origin.
        projectile->target = mob && mob->pointProjectile ? mob->pointProjectile->transform().position()
                                                        : target->transform().position();
        projectile->damage = RangedDamage;
        projectile->fromWho = ProjectileController::FromCalled;
        projectile->owner = &gameObject();
      } else {
        // An instance without a projectile component could not be set up, so it is removed instead
        // of being left in the world.
        world().Destroy(shot);
      }
    } else {
      engine::Log::Warning("CalledMobs: no projectile template at \"" + projectilePrefab + "\"", &gameObject());
    }
  } else if (Vector2::Distance(Position2D(), Pos2(*target)) <= attackRange * 1.3f) {
    body->TakeDamage(MeleeDamage, nullptr, false);
  }
  attackTarget = nullptr;
}

Vector2 CalledMobs::Position2D() const { return transform().position().xy(); }

void CalledMobs::SetPose(AnimationState state) {
  if (Character* c = character.Get()) c->SetState(state);
}

}  // namespace game
