/*
 * Runs a summoned ally from creation to its return to the pool. Start gathers the blocking
 * tilemaps and the hero, then a delayed set-up builds the grid and pathfinder and starts the AI
 * routine. That routine chooses a target at its own rate and fills currentPath, while Update
 * spends it frame by frame: it keeps the ally near the hero, then retreats, attacks or walks. Both
 * sides work through currentTarget, currentPath and the isMoveToPlayer, isFollowingCommand and
 * isRetreating flags, so a change to one of these affects both. Until grid and pathfinding exist,
 * Update does no more than ask for the set-up again.
 */
#include "game/allies/BaseCalledMob.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/AllyPoolManager.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/SummonCommandManager.hpp"
#include "game/characters/Character.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/ReplanPhases.hpp"
#include "game/world/LevelGenerator.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 Pos2(const GameObject& object) { return object.transform().position().xy(); }

// A child that already has this name wins and keeps its own position; the local offset is applied
// just to a newly made one.
GameObject* ChildOrNew(engine::World& world, engine::Transform& parent, const char* name, Vector3 local) {
  if (engine::Transform* found = parent.Find(name)) return &found->gameObject();
  GameObject* made = world.CreateObject(name, &parent);
  made->transform().SetLocalPosition(local);
  return made;
}

}  // namespace

// The registered strings must stay in step with their callers: ReInitialize passes
// "StartInitPathfinding" to Invoke as text, so a rename here is not caught when compiling.
const engine::TypeInfo* BaseCalledMob::Type() const {
  // The hero's summon buff reads and writes attackCD and moveSpeed by name; the animations call
  // the attack event and the delayed set-up is called by name.
  static const engine::TypeInfo info = engine::TypeBuilder<BaseCalledMob>(BaseCharacterController::Type())
                                           .Method("OnAttackAnimationEvent", &BaseCalledMob::OnAttackAnimationEvent)
                                           .Method("StartInitPathfinding", &BaseCalledMob::StartInitPathfinding)
                                           .Field("attackCD", &BaseCalledMob::attackCD)
                                           .Field("moveSpeed", &BaseCalledMob::moveSpeed)
                                           .Build();
  return &info;
}

// ---------------------------------------------------------------- creation and first run

void BaseCalledMob::Awake() {
  // A standard exception in this step is logged and goes no further, but the lines after the throw
  // are skipped, hp included.
  try {
    if (healthPrefab.empty()) healthPrefab = SummonedHealthBarPath;
    engine::Transform& self = transform();
    if (!headPoint) headPoint = ChildOrNew(world(), self, "HeadPoint", {0, 0.5f, 0});
    if (attackPoint.empty())
      attackPoint = {ChildOrNew(world(), self, "attack_point_left", {-0.5f, 0, 0}),
                     ChildOrNew(world(), self, "attack_point_Right", {0.5f, 0, 0})};
    BaseCharacterController::Awake();
    hp = maxHP;
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("BaseCalledMob: the creation step failed: ") + e.what(), &gameObject());
  }
}

void BaseCalledMob::Start() {
  BaseCharacterController::Start();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::SpawnAllies, transform().position());
  CheckHealthBarPos();
  // Names with no object, or whose object has no Tilemap, are passed over, and a map already in
  // the list is not added twice. InitializePathfinding gives up on an empty list, so the maps have
  // to be gathered before the set-up runs.
  for (const char* name : BlockingTilemapObjects)
    if (GameObject* go = world().Find(name))
      if (auto* map = go->GetComponent<engine::Tilemap>())
        if (std::none_of(obstacleTilemaps.begin(), obstacleTilemaps.end(), [map](const auto& r) { return r.Get() == map; }))
          obstacleTilemaps.emplace_back(map);
  player = world().FindWithTag("Player");
  // Replaces whatever moveSpeed held before the first run, so a speed set earlier does not survive
  // Start.
  moveSpeed = StartMoveSpeed;
  StartInitPathfinding();
}

void BaseCalledMob::OnEnable() {
  BaseCharacterController::OnEnable();
  // A pooled ally's bar is hidden while the ally is; it comes back with the ally.
  if (GameObject* bar = healthBar.Get(); bar && !preDeath) bar->SetActive(true);
  // OnDisable stops every routine, the death fallback included. An ally disabled halfway through
  // dying therefore gets a new fallback here, with the full wait again.
  if (preDeath && !deathStepDone_ && !deathFallback_.IsRunning())
    deathFallback_ = StartRoutine(DeathFallback(DyingClipLength() + deathFallbackMargin));
}

void BaseCalledMob::OnDisable() {
  BaseCharacterController::OnDisable();
  // This ends the AI routine too. OnEnable does not bring it back; ReInitialize and the set-up it
  // schedules do.
  StopAllRoutines();
  if (GameObject* bar = healthBar.Get(); bar && !bar->IsDestroyed()) bar->SetActive(false);
}

void BaseCalledMob::OnDestroy() {
  BaseCharacterController::OnDestroy();
  if (GameManager* manager = GameManager::instance()) manager->UnregisterMob(this);
}

// ---------------------------------------------------------------- path finding set-up

void BaseCalledMob::StartInitPathfinding() {
  // Cleared before the early return, so that even a refused request leaves Update free to ask
  // again. A set-up already under way is left to finish instead of being doubled.
  isInitializing = false;
  if (setupRoutine_.IsRunning() || !gameObject().activeInHierarchy()) return;
  setupRoutine_ = StartRoutine(InitializePathfindingAfterDelay());
}

engine::Routine BaseCalledMob::InitializePathfindingAfterDelay() {
  co_await engine::NextFrame{};
  if (!gameObject().activeInHierarchy()) co_return;
  InitializePathfinding();
  // InitializePathfinding can return with nothing built, for example when there is no level yet.
  // The AI then stays off, and Update repeats the request.
  if (grid && pathfinding) StartAI();
}

void BaseCalledMob::InitializePathfinding() {
  if (obstacleTilemaps.empty()) return;
  LevelGenerator* level = world().FindFirst<LevelGenerator>();
  if (!level) return;
  levelGenerator = level;
  const float diameter = level->GridNodeDiameter();
  // An empty map or a zero node size gives no usable grid, so leave before building; grid and
  // pathfinding keep what they had.
  if (level->GridMapSize.x <= 0 || level->GridMapSize.y <= 0 || diameter <= 0) return;
  std::unique_ptr<Grid> built = Grid::Create(&obstacleTilemaps, level->GridBottomLeft, level->GridMapSize, diameter);
  if (!built) return;
  // The path is kept as positions, so the old grid can go at once.
  pathfinding = std::make_unique<Pathfinding>(built.get());
  pathfinding->avoidCornerSqueezes = true;
  // The pathfinder was given a raw pointer to the new grid. Moving the unique_ptr keeps that
  // address valid, and because pathfinding was replaced first, no pathfinder is left pointing at
  // the old grid when this assignment frees it.
  grid = std::move(built);
}

void BaseCalledMob::StartAI() {
  // One routine per ally: a second set-up replaces the running one instead of adding another.
  if (aiRoutine_.IsRunning()) StopRoutine(aiRoutine_);
  aiRoutine_ = StartRoutine(AIBehavior());
  ++aiRoutinesStarted_;
}

// ---------------------------------------------------------------- AI routine and target choice

engine::Routine BaseCalledMob::AIBehavior() {
  // Allies summoned or set up together would otherwise all search in the same frames: each takes
  // a phase of its own for the first wait (never longer than its rate) and keeps its rate after.
  ReplanPhases::Seat seat;
  // A commanded target comes before the ally's own search. While it is alive and active the round
  // ends at the first wait, and FindNearestEnemy is not reached.
  while (!preDeath) {
    if (commandedTarget) {
      GameObject* target = commandedTarget.Get();
      if (LiveCharacter(target) && target->activeInHierarchy()) {
        if (currentTarget.Get() != target) {
          currentTarget = target;
          isFollowingCommand = true;
          isMoveToPlayer = false;
          UpdatePathToTarget(Pos2(*target));
        }
        co_await engine::WaitSeconds{seat.NextWait(world().time().time, pathUpdateRate)};
        continue;
      }
      // The commanded target died or was switched off. Dropping the command and falling through
      // lets the search below pick a new target in this same round, without an idle wait.
      commandedTarget = nullptr;
      isFollowingCommand = false;
      // The flag is still set but the target is gone, so the command is ended in the same way as
      // for a dead target.
      currentTarget = nullptr;
    } else if (isFollowingCommand) {
      isFollowingCommand = false;
      currentTarget = nullptr;
    }
    if (!isFollowingCommand) FindNearestEnemy();
    co_await engine::WaitSeconds{seat.NextWait(world().time().time, pathUpdateRate)};
  }
}

// Two distances keep the ally from flickering between fighting and returning: the walk back begins
// beyond maxPlayerDistance but ends only within playerRange. With 10 and 3, an ally that strays to
// 11 ignores enemies until it is 3 from the hero or its path runs out. HandleRetreat also calls
// this, to choose a target as soon as a retreat ends.
void BaseCalledMob::FindNearestEnemy() {
  if (isFollowingCommand) return;
  GameObject* hero = player.Get();
  if (!hero) return;
  const Vector2 self = Position2D();
  const float d = Vector2::Distance(self, Pos2(*hero));
  if (d > maxPlayerDistance) {
    if (isMoveToPlayer) return;
    isMoveToPlayer = true;
    WalkBackToPlayer();
    return;
  }
  // Back beside the hero: the rest of the path is dropped, and the enemy search below still runs
  // in this call.
  if (isMoveToPlayer && d <= playerRange) {
    isMoveToPlayer = false;
    currentPath.clear();
    SetPose(AnimationState::Ready);
    StopDust();
  }
  if (isMoveToPlayer) {
    WalkBackToPlayer();
    return;
  }
  GameObject* nearest = nullptr;
  float best = 0;
  if (enemyMask_ < 0) enemyMask_ = engine::LayerMask::GetMask({"Enemy"});
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, detectionRadius, enemyMask_)) {
    // The collider may sit on a child object, so the owning character is looked up and used for
    // both the distance and the target. Dead characters are skipped, and on equal distances the
    // first one found stays.
    BaseCharacterController* body = LiveCharacter(&collider->gameObject());
    if (!body) continue;
    GameObject* who = &body->gameObject();
    float e = Vector2::Distance(self, Pos2(*who));
    if (!nearest || e < best) nearest = who, best = e;
  }
  if (nearest) {
    if (nearest != currentTarget.Get()) {
      currentTarget = nearest;
      UpdatePathToTarget(Pos2(*nearest));
    } else if (currentPath.empty()) {
      // For an unchanged target a new path is searched only when the old one has been used up.
      UpdatePathToTarget(Pos2(*nearest));
    }
    return;
  }
  // No enemy in reach and already following the hero: keep the current path, or stand still if
  // near enough. The extra tenth leaves slack for a stop just outside the range; with playerRange
  // 3 the ally stays put up to 3.3.
  if (IsHero(currentTarget.Get()) && (!currentPath.empty() || d <= playerRange * 1.1f)) {
    if (currentPath.empty()) {
      SetPose(AnimationState::Ready);
      StopDust();
    }
    return;
  }
  WalkBackToPlayer();
}

// Aims at a point playerRange from the hero on the ally's own side, not at the hero. With the hero
// at (0, 0), the ally at (10, 0) and playerRange 3, the goal is (3, 0) plus a random shift of up
// to 0.5, so allies returning together do not share one spot.
void BaseCalledMob::WalkBackToPlayer() {
  GameObject* hero = player.Get();
  if (!hero) return;
  currentTarget = hero;
  Vector3 away = transform().position() - hero->transform().position();
  float length = away.Length();
  // An ally standing on the hero has no direction to keep, and dividing by that length would fail;
  // the zero vector makes the goal the hero's place plus the shift.
  Vector3 u = length > 0.00001f ? away / length : Vector3{};
  Vector2 jitter = engine::Random::InsideUnitCircle() * 0.5f;
  Vector3 goal = hero->transform().position() + u * playerRange + Vector3{jitter.x, jitter.y, 0};
  UpdatePathToTarget(goal.xy());
}

// Only records the order: AIBehavior acts on it in its next round, after the current wait. Null
// lifts the command.
void BaseCalledMob::SetCommandedTarget(GameObject* target) {
  if (commandedTarget.Get() == target) return;
  commandedTarget = target;
  isFollowingCommand = target != nullptr;
}

BaseCharacterController* BaseCalledMob::LiveCharacter(GameObject* object) {
  // Accepts null and destroyed objects, and searches the parents, so a child's collider leads to
  // its character.
  if (!object || object->IsDestroyed()) return nullptr;
  auto* body = object->GetComponentInParent<BaseCharacterController>();
  return body && !body->IsDead() ? body : nullptr;
}

// ---------------------------------------------------------------- paths

bool BaseCalledMob::SearchPath(Vector2 point) {
  // Uses pathfinding unchecked; UpdatePathToTarget makes sure it exists. currentPath is cleared
  // only once a new path is in hand.
  auto path = pathfinding->FindPath(Position2D(), point);
  if (!path || path->empty()) return false;
  currentPath.clear();
  currentPath.reserve(path->size());
  for (const Node* node : *path) currentPath.push_back(node->Position());
  return true;
}

void BaseCalledMob::UpdatePathToTarget(Vector2 point) {
  if (!grid || !pathfinding) return;
  // The search is tried twice: first with nearby characters marked as obstacles, so the path bends
  // around them, then without the marks in case the crowd closes every way. Marks from a
  // successful first try stay in the grid until the next call clears them.
  grid->ClearDynamicObstacles();
  // A negative mask means it has not been looked up yet; the result is kept for later calls.
  if (charactersMask_ < 0) charactersMask_ = engine::LayerMask::GetMask({"Enemy", "Called"});
  GameObject* target = currentTarget.Get();
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll(Position2D(), separationRadius * 1.5f, charactersMask_)) {
    GameObject& other = collider->gameObject();
    if (&other == &gameObject() || other.transform().IsChildOf(&transform())) continue;
    // The target must not block the way to itself, which is why callers set currentTarget before
    // asking for a path.
    if (target && (&other == target || other.transform().IsChildOf(&target->transform()))) continue;
    grid->AddDynamicObstacle(Pos2(other));
  }
  grid->UpdateGrid();
  if (SearchPath(point)) return;
  grid->ClearDynamicObstacles();
  grid->UpdateGrid();
  SearchPath(point);  // a second failure keeps the previous path
}

// ---------------------------------------------------------------- frame step

void BaseCalledMob::Update() {
  GameObject* hero = player.Get();
  if (preDeath || !hero) return;
  const float dt = engine::Time::deltaTime();
  if (!grid || !pathfinding) {
    // Asks again once the game clock is past two seconds, but not while isInitializing is set,
    // since ReInitialize has then already scheduled a set-up.
    if (engine::Time::time() > 2 && !isInitializing) StartInitPathfinding();
    return;
  }
  const Vector2 self = Position2D();
  const float heroDistance = Vector2::Distance(self, Pos2(*hero));
  // The same limit as in FindNearestEnemy, but checked every frame, and here it also cancels a
  // command. The isMoveToPlayer test lets the path be planned once instead of on every frame.
  if (heroDistance > maxPlayerDistance && !isMoveToPlayer) {
    isFollowingCommand = false;
    commandedTarget = nullptr;
    isMoveToPlayer = true;
    WalkBackToPlayer();
  }
  CheckHealthBarPos();
  // This can move the ally, so the target distance below reads the position afresh instead of
  // using self.
  AvoidOtherMobs();
  if (timerAttack > 0) timerAttack = std::max(0.0f, timerAttack - dt);
  if (retreatTimer > 0) retreatTimer -= dt;
  if (!character) return;
  // A retreat takes the whole frame: no attack and no path step until HandleRetreat ends it.
  if (isRetreating) {
    HandleRetreat();
    return;
  }
  GameObject* target = currentTarget.Get();
  if (!isMoveToPlayer && target && !IsHero(target)) {
    const float e = Vector2::Distance(Position2D(), Pos2(*target));
    CheckNeedToRetreat(e);
    if (e <= attackRange) {
      // CheckNeedToRetreat may have just started a retreat, so the flag is read again before
      // striking.
      if (!isRetreating) {
        inBattle = true;
        SetPose(AnimationState::Ready);
        if (timerAttack <= 0) HandleAttack();
      }
      UpdateFacingDirection();
      return;
    }
  }
  inBattle = false;
  if (IsHero(target) && !isMoveToPlayer && heroDistance <= playerRange) {
    currentPath.clear();
    SetPose(AnimationState::Ready);
    UpdateFacingDirection();
    return;
  }
  // Reached when the target is out of attack range, or there is no enemy and the hero is not close
  // enough to wait beside.
  PathStep(dt);
}

void BaseCalledMob::PathStep(float dt) {
  if (!currentPath.empty()) {
    Vector3 p = transform().position();
    Vector2 to = currentPath.front() - p.xy();
    float step = moveSpeed * dt;
    float length = to.Length();
    // Lands exactly on the waypoint when it is within one step, which avoids overshooting and
    // dividing by zero. At speed 2 and a frame of 0.02 the step is 0.04, so a point 0.03 away is
    // reached at once.
    Vector2 next = length <= step || length <= 0 ? currentPath.front() : p.xy() + to / length * step;
    transform().SetPosition({next.x, next.y, 0});
    SetPose(AnimationState::Running);
    PlayDust();
    // A waypoint counts as reached within half a node, and at most one is removed per call.
    if (Vector2::Distance(next, currentPath.front()) < nodeDiameter * 0.5f) {
      currentPath.erase(currentPath.begin());
      if (currentPath.empty()) {
        SetPose(AnimationState::Ready);
        // The end of the path also ends the walk back, even if the hero has moved on meanwhile;
        // the distance checks start another when needed.
        if (isMoveToPlayer) {
          isMoveToPlayer = false;
          StopDust();
        }
      }
    }
    UpdateFacingDirection();
    // The base step is called from here, so frames that end in a fight, a retreat or the wait
    // beside the hero do not run it.
    BaseCharacterController::Update();
    return;
  }
  SetPose(AnimationState::Ready);
  StopDust();
  UpdateFacingDirection();
  BaseCharacterController::Update();
}

void BaseCalledMob::AvoidOtherMobs() {
  if (inBattle) return;
  GameObject* target = currentTarget.Get();
  // Allies push apart only while idle or following the hero; one that is chasing an enemy holds
  // its course.
  if (target && !IsHero(target)) return;
  if (alliesMask_ < 0) alliesMask_ = engine::LayerMask::GetMask({"Called"});
  const Vector2 self = Position2D();
  Vector2 push{};
  bool pushed = false;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, separationRadius, alliesMask_)) {
    GameObject& other = collider->gameObject();
    if (&other == &gameObject() || other.transform().IsChildOf(&transform())) continue;
    Vector2 away = self - Pos2(other);
    float a = away.Length();
    // Nearly coincident allies give no usable direction and would divide by almost zero.
    if (a <= 0.01f || a >= separationRadius) continue;
    // The push fades to nothing at the edge of the radius and grows steeply close up. With radius
    // 1 and power 1, a neighbour at 0.8 pushes with 0.25 and one at 0.5 with 1.
    push += away / a * ((separationRadius / a - 1) * separationPower);
    pushed = true;
  }
  if (!pushed) return;
  // A fifth of a second or longer applies the whole push and no more, so a slow frame cannot fling
  // the ally away.
  Vector2 move = push * std::clamp(engine::Time::deltaTime() * 5, 0.0f, 1.0f);
  Vector3 p = transform().position();
  transform().SetPosition({p.x + move.x, p.y + move.y, 0});
}

// ---------------------------------------------------------------- retreat

void BaseCalledMob::StartRetreat() {
  GameObject* enemy = currentTarget.Get();
  GameObject* hero = player.Get();
  if (!enemy || IsHero(enemy) || !hero) return;
  isRetreating = true;
  PlayDust();
  currentPath.clear();
  retreatTimer = retreatCooldown;
  SetPose(AnimationState::Running);
  const Vector2 self = Position2D();
  Vector2 a = (self - Pos2(*enemy)).Normalized();
  Vector2 toHero = Pos2(*hero) - self;
  Vector2 h = toHero.Normalized();
  // The farther the hero, the more the retreat bends towards him, up to an even mix. With
  // maxPlayerDistance 10, a hero 4 away gives f = 0.5, so a quarter hero and three quarters away
  // from the enemy; from 8 on it is half and half.
  float f = maxPlayerDistance > 0 ? std::clamp(toHero.Length() / (maxPlayerDistance * 0.8f), 0.0f, 1.0f) : 1;
  Vector2 mixed = h * (f * 0.5f) + a * (1 - f * 0.5f);
  // With the enemy exactly between ally and hero and f at 1, the two parts cancel out. The
  // direction is then zero and the retreat point is the ally's own position.
  Vector2 direction = mixed.Length() > 0.00001f ? mixed.Normalized() : Vector2{};
  retreatTarget = self + direction * retreatDistance;
  if (!grid) return;
  Node* node = grid->GetNodeAtPosition(retreatTarget);
  if (node && node->IsWalkable()) return;
  // The chosen point is blocked: take the walkable neighbour node closest to the ally, which keeps
  // the detour short.
  if (node) {
    Node* best = nullptr;
    float bestDistance = 0;
    for (Node* n : grid->GetNeighbors(*node)) {
      if (!n->IsWalkable()) continue;
      float dn = Vector2::Distance(n->Position(), self);
      if (!best || dn < bestDistance) best = n, bestDistance = dn;
    }
    if (best) {
      retreatTarget = best->Position();
      return;
    }
  }
  // Outside the grid, or with no walkable neighbour, the ally goes straight away from the enemy;
  // this point is not tested for walkability.
  retreatTarget = self + a * retreatDistance;
}

void BaseCalledMob::HandleRetreat() {
  const Vector2 self = Position2D();
  GameObject* enemy = currentTarget.Get();
  GameObject* hero = player.Get();
  // Without an enemy target the distance is infinite, which ends the retreat below at once. That
  // is also how Update's distance limit breaks a retreat: WalkBackToPlayer makes the hero the
  // current target just before this runs.
  float enemyDistance = enemy && !IsHero(enemy) ? Vector2::Distance(self, Pos2(*enemy)) : INFINITY;
  float heroDistance = hero ? Vector2::Distance(self, Pos2(*hero)) : 0;
  if (Vector2::Distance(self, retreatTarget) <= 0.2f || heroDistance > maxPlayerDistance * 1.1f ||
      enemyDistance > retreatDistance * 1.2f) {
    isRetreating = false;
    SetPose(AnimationState::Ready);
    FindNearestEnemy();
    return;
  }
  Vector2 to = retreatTarget - self;
  float step = retreatSpeed * engine::Time::deltaTime();
  float length = to.Length();
  Vector2 next = length <= step ? retreatTarget : self + to / length * step;
  transform().SetPosition({next.x, next.y, 0});
  SetPose(AnimationState::Running);
  PlayDust();
  UpdateFacingDirection(to);
}

// ---------------------------------------------------------------- facing

void BaseCalledMob::UpdateFacingDirection() {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (!sprite) return;
  const Vector2 self = Position2D();
  // While moving, the ally looks along its way, with the next waypoint ahead of the retreat point;
  // standing, it looks at its target. Offsets of 0.1 or less keep the present side, so the sprite
  // does not flip back and forth on arrival.
  if (isRetreating || !currentPath.empty()) {
    Vector2 look = !currentPath.empty() ? currentPath.front() : retreatTarget;
    Vector2 d = look - self;
    if (d.SqrLength() > 0.01f) sprite->flipX = d.x < 0;
    return;
  }
  if (GameObject* target = currentTarget.Get()) sprite->flipX = Pos2(*target).x < self.x;
}

void BaseCalledMob::UpdateFacingDirection(const GameObject* target) {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (sprite && target) sprite->flipX = Pos2(*target).x < Position2D().x;
}

void BaseCalledMob::UpdateFacingDirection(Vector2 direction) {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (sprite && direction.SqrLength() > 0.01f) sprite->flipX = direction.x < 0;
}

// ---------------------------------------------------------------- state

void BaseCalledMob::ResetState() {
  hp = maxHP;
  currentTarget = nullptr;
  commandedTarget = nullptr;
  isRetreating = false;
  retreatTimer = 0;
}

void BaseCalledMob::ReInitialize() {
  if (isInitializing) return;
  // Stays set until the delayed StartInitPathfinding clears it. That blocks a second reset and
  // keeps Update from starting a set-up of its own in between.
  isInitializing = true;
  // The AI routine has to stop before the grid and pathfinder it uses are released.
  StopAllRoutines();
  ResetState();
  currentPath.clear();
  // Some of these repeat the base ResetState. It is virtual, so clearing them here holds whatever
  // an override does.
  currentTarget = nullptr;
  commandedTarget = nullptr;
  isFollowingCommand = false;
  isRetreating = false;
  retreatTimer = 0;
  inBattle = false;
  isMoveToPlayer = false;
  // Released before the grid, because the pathfinder was built on a raw pointer to it.
  pathfinding.reset();
  grid.reset();
  hp = maxHP;
  UpdateHealthBar();
  CheckHealthBarPos();
  if (Character* c = character.Get()) {
    c->SetState(AnimationState::Ready);
    if (engine::Animator* animator = c->Animator.Get()) {
      animator->Rebind();
      // A step of zero time applies the rebound pose now instead of on the next animation frame.
      animator->Update(0);
      animator->ResetAllTriggers();
    }
  }
  Invoke("StartInitPathfinding", 0.1f);
}

// Rebuilds the abilities from their base values by replaying each level in turn, so the order of
// upgrades is kept. Returns the ally's level, or -1 when the manager, the id or the class data is
// missing, in which case no ability value is touched. defaultId is stored only if the ally has no
// id yet.
int BaseCalledMob::ApplyClassLevels(const char* defaultId) {
  AllyProgressionManager* progression = AllyProgressionManager::Instance();
  if (!progression) return -1;
  if (allyTypeId.empty() && defaultId) allyTypeId = defaultId;
  if (allyTypeId.empty()) return -1;
  const AllyDatabase* database = progression->allyDatabase;
  const AllyClassData* data = database ? database->GetAllyDataById(allyTypeId) : nullptr;
  if (!data) return -1;
  const int level = std::max(0, progression->GetAllyLevel(allyTypeId));
  RestoreAbilityValues();
  // Levels past the last authored row add nothing, so a huge stored level costs no long loop.
  int last = 1;
  for (const LevelAbilityUnlock& u : data->abilityUnlocks) last = std::max(last, u.level);
  for (const AbilityUpgrade& u : data->abilityUpgrades) last = std::max(last, u.requiredLevel);
  // With the last authored row at level 5, a stored level of 1000 runs five rounds; level 0 runs
  // none and leaves just the restored values.
  const int upTo = std::min(level, last);
  for (int l = 1; l <= upTo; ++l) {
    if (const AllyAbilitySO* ability = data->GetAbilityForLevel(l)) UnlockAbility(ability->displayName);
    // Runs in every round, so the ultimate is there from level 1, and UnlockAbility has to accept
    // the same name repeatedly.
    if (data->ultimateAbilityData) UnlockAbility(data->ultimateAbilityData->displayName);
    for (const AbilityUpgrade& upgrade : data->GetUpgradesForLevel(l)) {
      // Multiply upgrades, and rows that name no ability, are not applied here.
      if (!upgrade.abilityToUpgrade || upgrade.actionType == UpgradeActionType::Multiply) continue;
      ApplyAbilityUpgrade(upgrade.abilityToUpgrade->displayName, upgrade);
    }
  }
  return level;
}

// ---------------------------------------------------------------- end of life

void BaseCalledMob::PreDeath() {
  BaseCharacterController::PreDeath();
  StopDust();
  // The dying clip's end event calls Death; without it the ally would hold its class's place.
  if (!deathStepDone_ && !deathFallback_.IsRunning() && gameObject().activeInHierarchy())
    deathFallback_ = StartRoutine(DeathFallback(DyingClipLength() + deathFallbackMargin));
}

engine::Routine BaseCalledMob::DeathFallback(float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (!deathStepDone_) Death();
}

float BaseCalledMob::DyingClipLength() const {
  // Without an animator the death step follows at once (the fallback's margin only).
  const Character* c = character.Get();
  return c ? c->DyingClipLength() : 0;
}

void BaseCalledMob::Death() {
  if (deathStepDone_) return;
  // Both the clip's event and the fallback can get here. Setting the flag before any other work
  // makes a later or nested call return at once.
  deathStepDone_ = true;
  // Covers a direct call without the dying phase. The qualified call runs the base step alone, so
  // no fallback is started for a death already in progress.
  if (!preDeath) BaseCharacterController::PreDeath();
  if (SummonCommandManager* summons = SummonCommandManager::instance()) summons->UnregisterSummon(this);
  if (auto* poolable = GetComponent<PoolableAlly>()) {
    // A pooled ally is handed back for reuse and must not go on to the base Death as well.
    poolable->ReturnToPool();
    return;
  }
  BaseCharacterController::Death();
}

// ---------------------------------------------------------------- small helpers

Vector2 BaseCalledMob::Position2D() const { return transform().position().xy(); }

void BaseCalledMob::SetPose(AnimationState state) {
  if (Character* c = character.Get()) c->SetState(state);
}

void BaseCalledMob::PlayDust() {
  // Called on every moving frame, so the effect is started only when it is not already playing.
  if (engine::ParticleSystem* dust = moveDust.Get(); dust && !dust->isPlaying()) dust->Play();
}

void BaseCalledMob::StopDust() {
  if (engine::ParticleSystem* dust = moveDust.Get(); dust && dust->isPlaying()) dust->Stop();
}

// Builds a readable multi-line summary of the path finding state without changing anything; a
// missing grid, pathfinder or target shows as NULL.
std::string BaseCalledMob::GetPathfindingStatus() const {
  auto flag = [](bool b) { return b ? std::string("True") : std::string("False"); };
  std::string s = "[" + gameObject().name + "] Pathfinding Status:\n";
  s += std::string("- grid: ") + (grid ? "Initialized" : "NULL") + "\n";
  s += std::string("- pathfinding: ") + (pathfinding ? "Initialized" : "NULL") + "\n";
  s += "- isInitializing: " + flag(isInitializing) + "\n";
  s += "- currentPath: " + std::to_string(currentPath.size()) + " nodes\n";
  s += "- isMoveToPlayer: " + flag(isMoveToPlayer) + "\n";
  s += "- inBattle: " + flag(inBattle) + "\n";
  GameObject* target = currentTarget.Get();
  s += "- currentTarget: " + (target ? target->name : std::string("NULL")) + "\n";
  return s;
}

}  // namespace game
