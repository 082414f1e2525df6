/*
 * Drives an enemy's start-up, target choice, walking, crowd spacing, retreat and attacks. Two
 * loops share the state: the UpdatePath routine picks currentTarget and refills currentPath at
 * intervals, while Update runs each frame, consumes that path, counts the timers down and starts
 * attacks. An attack has two halves: HandleAttack starts the clip and its cooldown, and
 * OnAttackAnimationEvent later deals the damage or fires the shot. Start has to build the grid
 * before the routine begins, because without a grid no path is found and the enemy can only fight
 * what comes within reach.
 */
#include "game/enemies/MobController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/allies/CalledMobs.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/EnemyCrowd.hpp"
#include "game/enemies/FieryProjectile.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/enemies/ReplanPhases.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// At or below this distance two enemies count as standing on one spot, which keeps the separation
// push from dividing by zero.
constexpr float kSeparationEpsilon = 0.00001f;

Vector2 Pos2(const GameObject& object) { return object.transform().position().xy(); }

}  // namespace

const engine::TypeInfo* MobController::Type() const {
  // Built on the first call and shared by all instances. The attack event is registered by name,
  // so renaming it here breaks the clips that call it.
  static const engine::TypeInfo info = engine::TypeBuilder<MobController>(BaseCharacterController::Type())
                                           .Method("OnAttackAnimationEvent", &MobController::OnAttackAnimationEvent)
                                           .Field("moveSpeed", &MobController::moveSpeed)
                                           .Field("attackCD", &MobController::attackCD)
                                           .Field("damage", &MobController::damage)
                                           .Field("detectionRange", &MobController::detectionRange)
                                           .Field("distanceAttack", &MobController::distanceAttack)
                                           .Field("mobLevel", &MobController::mobLevel)
                                           .Build();
  return &info;
}

void MobController::PlaySoundAt(SoundType type, Vector3 at) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type, at);
}

// ---------------------------------------------------------------- creation and start

void MobController::Awake() {
  BaseCharacterController::Awake();
  EnemyCrowd::NoteEnemyMade();
  affixColors = {
      {EliteAffix::Armored, "#D0FF00"},  {EliteAffix::Fiery, "#FFA500"}, {EliteAffix::Vampiric, "#AA0000"},
      {EliteAffix::Teleporting, "#9400D3"}, {EliteAffix::Fast, "#0B00FF"}, {EliteAffix::Explosive, "#FF0000"},
  };
}

// Sets up what the first frames rely on. The start position and the grid come before the path
// routine, which uses the grid to search and the start position as the place to walk back to.
void MobController::Start() {
  PlaySoundAt(SoundType::SpawnEnemy, transform().position());
  if (isElite) {
    // These three paths replace whatever an elite was given, while the two teleport effects below
    // are filled in only when left empty.
    delayedExplosionWarningPrefab = "Prefabs/Effects/Delayed Explosion Warning Prefab";
    fieryTrailPrefab = "Prefabs/Effects/FieryTrail";
    fieryBurnEffectPrefab = "Prefabs/Effects/FireEffect";
    if (teleportStartEffectPrefab.empty()) teleportStartEffectPrefab = "Prefabs/Effects/TeleportEnergy";
    if (teleportEndEffectPrefab.empty()) teleportEndEffectPrefab = "Prefabs/Effects/TeleportExplosion";
  }
  if (engine::Transform* target = transform().Find("Target")) pointProjectile = &target->gameObject();
  BaseCharacterController::Start();
  stunEffectPrefab = StunEffectPath;
  deathEffectPrefab = DeathEffectPath;
  // A random first delay of up to one second keeps enemies that start together from striking in
  // step.
  timerAttack = engine::Random::Range(0.0f, 1.0f);
  player = world().FindWithTag("Player");
  startPosition = Position2D();
  InitializePathfinding();
  RestartPathRefresh();
  // A value above zero may have been taken before a slow changed moveSpeed; overwriting it here
  // would make the slowed speed the normal one.
  if (originalMoveSpeed <= 0) originalMoveSpeed = moveSpeed;
  if (!affixDisplayLabel)
    if (engine::Transform* label = transform().Find("AffixDisplay"))
      affixDisplayLabel = label->gameObject().GetComponent<engine::Text>();
  if (HasAffix(EliteAffix::Teleporting)) teleportTimer = engine::Random::Range(teleportCooldownMin, teleportCooldownMax);
  if (isBoss) {
    // The first storm comes after 50 to 80 percent of the cooldown: 10 to 16 seconds with the
    // default of 20.
    lightningStormTimer = engine::Random::Range(0.5f, 0.8f) * bossLightningStormCooldown;
    mobSpawner = world().FindFirst<MobSpawner>();
  }
}

void MobController::OnEnable() {
  BaseCharacterController::OnEnable();
  // Switching an enemy off stops its routines; whatever they were timing picks up again here, so
  // no stun, slow or knockback pause is left on for good.
  double now = world().time().time;
  // Only the rest of the stun is served: with stunEndTime 12 and the clock at 10.5, 1.5 seconds
  // remain. A stun that ran out while the enemy was off gets a zero wait, so the timer routine
  // still runs to finish it.
  if (isStunned && !stunCoroutine.IsRunning()) StartStunTimer(static_cast<float>(std::max(0.0, stunEndTime - now)));
  if (!activeSlows.empty() && !slowManagementCoroutine.IsRunning()) StartSlowManager();
  if (!activeDamageAmps.empty() && !damageAmpManagementCoroutine.IsRunning()) StartDamageAmpManager();
  // No end time is kept for a knockback pause, so it is dropped instead of resumed. Left set, the
  // flag would make Update return early every frame.
  if (isRecoveringFromKnockback && !knockbackRecoveryCoroutine.IsRunning()) isRecoveringFromKnockback = false;
  // Before Start has run there is no grid or start position yet, so the first launch of the
  // routine is left to Start.
  if (started() && !preDeath) RestartPathRefresh();
  if (preDeath && !deathStepDone_ && !deathFallback_.IsRunning()) StartDeathFallback();
}

// Can be called again to rebuild. The path finder goes before the grid because it holds a plain
// pointer to it. With no tilemap, or when the grid can't be made, both stay null and SearchPath
// reports failure.
void MobController::InitializePathfinding() {
  currentPath.clear();
  pathfinding.reset();
  grid.reset();
  engine::Tilemap* first = obstacleTilemaps.empty() ? nullptr : obstacleTilemaps.front().Get();
  if (!first) return;
  engine::CellBounds bounds = first->cellBounds();
  Vector3 corner = first->CellCornerToWorld(bounds.min);
  Vector2 cell = first->cellSize();
  // World size is cell count times cell size: 40 by 20 cells of 0.5 give a rectangle of 20 by 10
  // units, laid out from the lower bound's corner.
  Vector2 size{cell.x * static_cast<float>(bounds.size.x), cell.y * static_cast<float>(bounds.size.y)};
  grid = Grid::Create(&obstacleTilemaps, corner.xy(), size, 1.0f);
  if (!grid) return;
  pathfinding = std::make_unique<Pathfinding>(grid.get());
  // A search sets up its bookkeeping for the whole grid the first time it runs. A search within
  // the enemy's own cell does that now, in the frame that builds the grid, rather than in the frame
  // the enemy first sees its target, where a zone's worth of enemies would all pay for it at once.
  const Vector2 self = Position2D();
  pathfinding->FindPath(self, self);
}

void MobController::RestartPathRefresh() {
  // Keeps it to one running routine per enemy, so Start and OnEnable may both call this.
  if (pathRoutine_.IsRunning() || preDeath || !gameObject().activeInHierarchy()) return;
  pathRoutine_ = StartRoutine(UpdatePath());
}

// ---------------------------------------------------------------- small helpers

Vector2 MobController::Position2D() const { return transform().position().xy(); }

void MobController::SetPose(AnimationState state) {
  if (Character* c = character.Get()) c->SetState(state);
}

// An enemy without a character reads as Ready, so PathStep's test for a pose other than Idle still
// passes for it.
AnimationState MobController::Pose() const {
  const Character* c = character.Get();
  return c ? c->GetState() : AnimationState::Ready;
}

// Called on every walking frame; the isPlaying test keeps the effect from being started afresh
// each time.
void MobController::PlayDust() {
  if (engine::ParticleSystem* dust = moveDust.Get(); dust && !dust->isPlaying()) dust->Play();
}

void MobController::StopDust() {
  if (engine::ParticleSystem* dust = moveDust.Get(); dust && dust->isPlaying()) dust->Stop();
}

// A point exactly above or below leaves the sprite as it was, which avoids flicker when the x
// values match.
void MobController::FaceTowards(Vector2 point) {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (!sprite) return;
  float x = transform().position().x;
  if (point.x < x)
    sprite->flipX = true;
  else if (point.x > x)
    sprite->flipX = false;
}

// Null both when the target is gone and when it has no character component, so callers test the
// result before use.
BaseCharacterController* MobController::TargetCharacter() const {
  GameObject* target = currentTarget.Get();
  return target ? target->GetComponent<BaseCharacterController>() : nullptr;
}

// Replaces currentPath with a route from the enemy's present position. The old path is cleared
// first, so false means there is nothing left to walk. Positions are copied out of the nodes, so
// the stored path doesn't depend on them later.
bool MobController::SearchPath(Vector2 goal) {
  currentPath.clear();
  if (!pathfinding) return false;
  auto path = pathfinding->FindPath(Position2D(), goal);
  if (!path) return false;
  currentPath.reserve(path->size());
  for (const Node* node : *path) currentPath.push_back(node->Position());
  return !currentPath.empty();
}

// ---------------------------------------------------------------- target choice and path refresh

void MobController::FindNearestEnemy() {
  const Vector2 self = Position2D();
  // Starting value for "nothing found". Overlap is tested on colliders but distance on the
  // character's position, so with a range of 5 a large body touching the circle from 6.2 units
  // away is still passed over.
  const float none = detectionRange + 1;
  float heroDistance = none, tankDistance = none, allyDistance = none;
  GameObject *hero = nullptr, *tank = nullptr, *ally = nullptr;
  // Looked up on first use; a negative value marks the mask as not yet known.
  if (targetLayersMask_ < 0) targetLayersMask_ = engine::LayerMask::GetMask({"Player", "Called"});
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, detectionRange, targetLayersMask_)) {
    GameObject& other = collider->gameObject();
    if (&other == &gameObject() || other.transform().IsChildOf(&transform())) continue;
    // A dying character is never chosen; a collider on a child stands for its character.
    auto* body = other.GetComponentInParent<BaseCharacterController>();
    if (body && body->IsDead()) continue;
    GameObject* who = body ? &body->gameObject() : &other;
    float d = Vector2::Distance(self, Pos2(*who));
    if (other.CompareTag("Player")) {
      if (d < heroDistance) heroDistance = d, hero = who;
    } else if (other.CompareTag("Called")) {
      // The cast gives null for other followers and for objects without a character; both then
      // count as ordinary allies.
      auto* melee = dynamic_cast<MeleeCalledMob*>(body);
      if (melee && melee->isTank) {
        if (d < tankDistance) tankDistance = d, tank = who;
      } else if (d < allyDistance) {
        allyDistance = d, ally = who;
      }
    }
  }
  // Kind outranks distance: a tank 4.5 units away is chosen over a hero 1 unit away, and an
  // ordinary ally only when neither is in range.
  GameObject* choice = tank ? tank : hero ? hero : ally;
  // With nobody in range, a living, active target is kept while aggro time remains. The time is
  // set when the target changes and isn't renewed while the same one stays in view.
  if (!choice && aggroTimer > 0 && currentTarget) {
    BaseCharacterController* body = TargetCharacter();
    if (body && !body->IsDead() && currentTarget->activeInHierarchy()) return;
    currentTarget = nullptr;
    aggroTimer = 0;
  }
  if (choice != currentTarget.Get()) {
    // The old path led to the former target, so it goes too; UpdatePath plans a new one in the
    // same pass.
    currentTarget = choice;
    currentPath.clear();
    aggroTimer = aggroDuration;
  }
}

engine::Routine MobController::UpdatePath() {
  // The seat sets this enemy's place in the re-planning rhythm. It is given up while idling and
  // takes effect again through NextWait once there is something to plan.
  ReplanPhases::Seat seat;
  while (!preDeath) {
    // A look that has just found a target would find the same again, so it is not repeated.
    bool looked = false;
    if (!currentTarget && !isRetreating) {
      FindNearestEnemy();
      looked = true;
      if (!currentTarget) {
        SetPose(AnimationState::Idle);
        StopDust();
        seat.Leave();
        co_await engine::WaitSeconds{0.2f};
        continue;
      }
    }
    if (!looked) FindNearestEnemy();
    if (GameObject* target = currentTarget.Get()) {
      const Vector2 self = Position2D();
      const Vector2 targetPosition = Pos2(*target);
      // In reach the enemy stops: the path is dropped so that Update doesn't walk it further into
      // the target.
      if (Vector2::Distance(self, targetPosition) <= distanceAttack) {
        inBattle = true;
        currentPath.clear();
        SetPose(AnimationState::Ready);
        StopDust();
        FaceTowards(targetPosition);
      } else {
        inBattle = false;
        if (grid) {
          // Neighbours move, so their marks are rebuilt for each plan. Only those within 3 units
          // are added, which makes the route bend around the nearby crowd.
          grid->ClearDynamicObstacles();
          for (const auto& ref : MobSpawner::spawnedMobs) {
            GameObject* other = ref.Get();
            if (!other || other == &gameObject() || other->IsDestroyed()) continue;
            Vector2 at = Pos2(*other);
            if (Vector2::Distance(self, at) < 3) grid->AddDynamicObstacle(at);
          }
          Vector2 goal;
          if (isRanged) {
            // A shooter heads for a point comfortDistance from the target on its own side, shifted
            // sideways a little. From (10, 0) against a target at (0, 0) with distance 3, the goal
            // is (3, y) with y between -0.5 and 0.5.
            Vector2 away = (self - targetPosition).Normalized();
            Vector2 side{-away.y, away.x};
            goal = targetPosition + away * comfortDistance + side * engine::Random::Range(-0.5f, 0.5f);
          } else {
            // Aiming at a random point within 0.7 units of the target spreads melee attackers
            // instead of sending them all to one spot.
            goal = targetPosition + engine::Random::InsideUnitCircle() * 0.7f;
          }
          grid->UpdateGrid();
          // The shifted goal may be blocked or unreachable; the target's own position is the
          // second try.
          if (!SearchPath(goal)) SearchPath(targetPosition);
        }
      }
    } else {
      // Reached when this pass's look has just dropped the target, or during a retreat without
      // one. The walk home continues through later idle passes, since those leave currentPath
      // alone.
      inBattle = false;
      if (grid) {
        grid->UpdateGrid();
        SearchPath(startPosition);
      }
    }
    co_await engine::WaitSeconds{seat.NextWait(world().time().time, kRePlanInterval)};
  }
}

// ---------------------------------------------------------------- frame step

void MobController::Update() {
  BaseCharacterController::Update();
  if (currentTarget) timeSinceLastAction = 0;
  if (preDeath || !player) return;
  const float dt = engine::Time::deltaTime();
  aggroTimer = std::max(0.0f, aggroTimer - dt);
  // A knockback pause stops everything below, including the attack and retreat cooldowns; the
  // aggro time above keeps running.
  if (isRecoveringFromKnockback) return;
  CheckHealthBarPos();

  separationTimer += dt;
  // A frame in which the interval runs out makes two separation steps, any other frame one; the
  // second step measures from the position the first one left.
  if (separationTimer >= separationUpdateInterval) {
    separationTimer = 0;
    SeparationStep(dt);
  }
  SeparationStep(dt);

  timerAttack = std::max(0.0f, timerAttack - dt);
  if (retreatTimer > 0) retreatTimer -= dt;

  if (HasAffix(EliteAffix::Teleporting) && !isStunned) HandleTeleport(dt);
  if (isBoss) HandleBossAbilities(dt);
  if (isSummonedDemon) HandleSummonedDemonBehavior(dt);
  if (preDeath) return;  // a demon's fuse may have ended it

  GameObject* target = currentTarget.Get();
  float distance = 0;
  if (target) {
    distance = Vector2::Distance(Position2D(), Pos2(*target));
    // With the defaults 3 and 0.5 the zone runs from 2.5 to 3.5 units. Without a target the flag
    // keeps its last value, so its uses below also test the target.
    if (isRanged)
      isInComfortZone = distance >= comfortDistance - comfortZoneWidth && distance <= comfortDistance + comfortZoneWidth;
    if (distance <= distanceAttack) {
      inBattle = true;
      UpdateFacingDirection();
      HandleAttack();
    }
  }

  // Comes after the attack block on purpose of order: a rooted enemy can still strike what is in
  // reach, but takes no path or retreat step.
  if (isImmobilized) {
    SetPose(AnimationState::Ready);
    StopDust();
    if (target) FaceTowards(Pos2(*target));
    return;
  }
  // The comfort zone wins over the retreat distance. With the defaults a target at 2.7 units is
  // inside the zone and the shooter holds its ground; at 2.4 it retreats, if the cooldown has run
  // out.
  if (isRanged && !isRetreating && target && distance < retreatDistance && !isInComfortZone && retreatTimer <= 0) {
    StartRetreat();
    return;
  }
  if (isRetreating) {
    HandleRetreat();
    return;
  }
  if (isRanged && isInComfortZone && target) {
    currentPath.clear();
    SetPose(AnimationState::Ready);
    StopDust();
    FaceTowards(Pos2(*target));
    return;
  }
  PathStep(dt);
  HandleMovement();
  HandleFieryTrail(dt);
}

// Moves at most moveSpeed * dt towards the next node without overshooting it: speed 2 and a frame
// of 0.02 seconds give 0.04 units. A node counts as reached a little early, and one call removes
// at most one.
void MobController::PathStep(float dt) {
  if (!currentPath.empty()) {
    SetPose(AnimationState::Running);
    PlayDust();
    const Vector2 next = currentPath.front();
    FaceTowards(next);
    Vector3 p = transform().position();
    Vector2 moved = Vector2::MoveTowards(p.xy(), next, moveSpeed * dt);
    transform().SetPosition({moved.x, moved.y, p.z});
    if (Vector2::Distance(moved, next) <= 0.1f * nodeDiameter) currentPath.erase(currentPath.begin());
    return;
  }
  // In battle the pose belongs to the attack code, so an empty path must not turn it to Idle.
  if (Pose() != AnimationState::Idle && !inBattle) {
    SetPose(AnimationState::Idle);
    StopDust();
  }
}

void MobController::HandleMovement() {
  if (GameObject* target = currentTarget.Get())
    if (Vector2::Distance(Position2D(), Pos2(*target)) > distanceAttack) timeSinceLastAction = 0;
  // Update calls this right after PathStep, which may have removed the last node, so the path has
  // to be tested again before its front is read.
  if (isImmobilized || currentPath.empty()) return;
  // A second step along the path in the same frame: chasing enemies move at twice moveSpeed.
  const Vector2 next = currentPath.front();
  Vector3 p = transform().position();
  Vector2 moved = Vector2::MoveTowards(p.xy(), next, moveSpeed * engine::Time::deltaTime());
  transform().SetPosition({moved.x, moved.y, p.z});
  if (Vector2::Distance(moved, next) <= 0.1f) currentPath.erase(currentPath.begin());
}

// Looks along the path if there is one, otherwise at the target. Unlike FaceTowards, an equal x
// turns the sprite back to unflipped.
void MobController::UpdateFacingDirection() {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (!sprite) return;
  const float x = transform().position().x;
  if (!currentPath.empty())
    sprite->flipX = currentPath.front().x < x;
  else if (GameObject* target = currentTarget.Get())
    sprite->flipX = target->transform().position().x < x;
}

// Shifts the enemy away from neighbours closer than half of separationRadius, using the average of
// their pushes. With radius 1, power 0.5 and one neighbour at 0.2, the push is 0.8 and the goal
// lies 0.4 away; a frame of 0.02 seconds covers a tenth of that, 0.04 units. Enemies in battle
// hold their place.
void MobController::SeparationStep(float dt) {
  if (inBattle) return;
  const Vector2 self = Position2D();
  if (enemyLayerMask_ < 0) enemyLayerMask_ = engine::LayerMask::GetMask({"Enemy"});
  const int mask = enemyLayerMask_;
  const float near = 0.5f * separationRadius;
  Vector2 sum;
  int count = 0;
  auto push = [&](Vector2 at) {
    const float b = Vector2::Distance(self, at);
    if (b >= near) return;
    // A neighbour on the very same spot gives no direction: it adds no push but still counts in
    // the average.
    Vector2 away = b <= kSeparationEpsilon ? Vector2{} : (self - at) / b;
    sum += away * (separationRadius - b);
    ++count;
  };
  // The frame's crowd answers what a query of the full radius would report, without one query per
  // enemy; only a collider reaching further from its enemy than the counted distance needs physics.
  crowd_ = crowd_ ? crowd_->UpToDate(world(), mask) : EnemyCrowd::Of(world(), mask);
  const EnemyCrowd* crowd = crowd_;
  // While no collider reaches further than half the radius, an enemy within the other half would
  // surely touch the full query circle, so distances between centres are enough to find it.
  if (crowd && crowd->maxReach() <= near) {
    // An enemy farther than the counted distance along either axis is farther in all; the margin
    // leaves every close call to the distance itself.
    const float farAlongAxis = near * 1.0001f;
    const std::vector<EnemyCrowd::Member>& members = crowd->members();
    for (size_t i = 0; i < members.size(); ++i) {
      const EnemyCrowd::Member& member = members[i];
      if (member.mob == this) continue;
      const Vector2 at = crowd->CentreOf(i);
      const Vector2 apart = self - at;
      if (std::fabs(apart.x) >= farAlongAxis || std::fabs(apart.y) >= farAlongAxis) continue;
      if (Vector2::Distance(self, at) >= near || !crowd->StillSeen(member)) continue;
      push(at);
    }
  } else {
    std::vector<const MobController*> seen;
    for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, separationRadius, mask)) {
      const MobController* other = collider->gameObject().GetComponentInParent<MobController>();
      if (!other || other == this) continue;
      // An enemy with several colliders is reported once for each, but may push only once.
      if (std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
      seen.push_back(other);
      push(other->Position2D());
    }
  }
  if (count == 0) return;
  Vector3 p = transform().position();
  Vector2 goal = self + sum / static_cast<float>(count) * separationPower;
  // The clamp stops a frame longer than 0.2 seconds from carrying the enemy past the goal.
  Vector2 moved = Vector2::Lerp(self, goal, std::clamp(5 * dt, 0.0f, 1.0f));
  transform().SetPosition({moved.x, moved.y, p.z});
}

// ---------------------------------------------------------------- retreat

void MobController::StartRetreat() {
  GameObject* target = currentTarget.Get();
  if (!target) return;
  isRetreating = true;
  // The cooldown counts from the start of the retreat, not from its end.
  retreatTimer = retreatCooldown;
  SetPose(AnimationState::Running);
  PlayDust();
  const Vector2 self = Position2D();
  const Vector2 targetPosition = Pos2(*target);
  const Vector2 u = (targetPosition - self).Normalized();
  const float r = engine::Random::Range(-0.5f, 0.5f);
  const Vector2 goal = targetPosition - u * comfortDistance + Vector2{-u.y, u.x} * r;
  if (grid) grid->UpdateGrid();
  // The goal is remembered whichever way the retreat found its path; the retreat step measures its
  // arrival against it.
  if (SearchPath(goal)) {
    retreatTarget = goal;
    return;
  }
  // If the preferred spot can't be reached, eight directions are tried from the right,
  // counter-clockwise, and the first with a path wins. The distance is 0.8 * 3 = 2.4 units by
  // default, so i = 2 tests the point 2.4 units straight up.
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * 45.0f * engine::kDeg2Rad;
    const Vector2 g = self + Vector2{std::cos(angle), std::sin(angle)} * (0.8f * retreatDistance);
    if (SearchPath(g)) {
      retreatTarget = g;
      return;
    }
  }
  // The last resort is the start position. If that has no path either, HandleRetreat searches once
  // more and then ends the retreat.
  SearchPath(startPosition);
  retreatTarget = startPosition;
}

void MobController::HandleRetreat() {
  auto end = [this] {
    isRetreating = false;
    SetPose(AnimationState::Ready);
  };
  // Update calls this in place of the normal path steps, so a retreat moves once per frame at
  // retreatSpeed. It ends within half a unit of the goal, or when the path has run out and no new
  // one is found.
  if (Vector2::Distance(Position2D(), retreatTarget) < 0.5f) {
    end();
    return;
  }
  if (!currentPath.empty()) {
    const Vector2 next = currentPath.front();
    Vector3 p = transform().position();
    Vector2 moved = Vector2::MoveTowards(p.xy(), next, retreatSpeed * engine::Time::deltaTime());
    transform().SetPosition({moved.x, moved.y, p.z});
    SetPose(AnimationState::Running);
    PlayDust();
    FaceTowards(next);
    if (Vector2::Distance(moved, next) <= 0.1f * nodeDiameter) currentPath.erase(currentPath.begin());
    if (!currentPath.empty()) return;
  }
  if (SearchPath(retreatTarget)) return;
  end();
}

// ---------------------------------------------------------------- attacks

void MobController::HandleAttack() {
  // Only starts the attack: it plays clip and sound and sets the cooldown, and the damage waits
  // for the clip's event. Being called every frame in reach, it relies on timerAttack to space the
  // blows.
  timeSinceLastAction = 0;
  if (isStunned || !inBattle || timerAttack > 0 || !currentTarget) return;
  // An enemy that has itself as target turns to the hero and spends no cooldown, so it can attack
  // on a later frame.
  if (currentTarget.Get() == &gameObject()) {
    currentTarget = player;
    return;
  }
  if (BaseCharacterController* body = TargetCharacter(); body && body->IsDead()) return;
  Character* c = character.Get();
  const Vector3 at = transform().position();
  if (isArcher) {
    PlaySoundAt(SoundType::BowShot, at);
    if (c) c->SetTrigger("Shot");
  } else if (isRanged) {
    if (c) c->SetTrigger("Jab");
    PlaySoundAt(SoundType::Staff, at);
  } else {
    if (c) c->SetTrigger("Slash");
    PlaySoundAt(SoundType::SwordSwing, at);
  }
  StopDust();
  timerAttack = attackCD;
}

void MobController::OnAttackAnimationEvent() {
  // The target is read again here because it may have changed or vanished since the clip began.
  GameObject* target = currentTarget.Get();
  if (!target || target == &gameObject() || preDeath) return;
  if (isRanged) {
    if (projectilePrefab.empty()) return;
    // Attack point 0 serves the left side and 1 the right. If that entry is missing, the shot
    // leaves from the enemy's own position.
    const size_t index = IsFacingLeft() ? 0 : 1;
    GameObject* muzzle = index < attackPoint.size() ? attackPoint[index].Get() : nullptr;
    const Vector3 from = muzzle ? muzzle->transform().position() : transform().position();
    GameObject* shot = world().Instantiate(projectilePrefab, from);
    if (!shot) {
      engine::Log::Warning("MobController: no projectile template at \"" + projectilePrefab + "\"", &gameObject());
      return;
    }
    auto* projectile = shot->GetComponent<ProjectileController>();
    if (!projectile) {
      world().Destroy(shot);
      return;
    }
    projectile->speed = ProjectileSpeed;
    projectile->target = target->transform().position();
    // A follower is aimed at its body's centre, its child "Target".
    if (target->GetComponent<CalledMobs>())
      if (engine::Transform* centre = target->transform().Find("Target")) projectile->target = centre->position();
    projectile->damage = damage;
    projectile->fromWho = ProjectileController::FromEnemy;
    if (HasAffix(EliteAffix::Fiery))
      shot->AddComponent<FieryProjectile>()->Initialize(0.33f * damage, fieryBurnTickInterval, fieryBurnDuration,
                                                        fieryBurnEffectPrefab, &gameObject());
    // For a shot the heal is applied on release, whether or not the projectile later hits.
    ApplyVampiricHeal(damage);
    return;
  }
  // The extra 20 percent lets a blow land on a target that stepped back during the swing: a reach
  // of 1.5 still hits at 1.8 units.
  if (Vector2::Distance(Position2D(), Pos2(*target)) > 1.2f * distanceAttack) return;
  BaseCharacterController* hit = target->GetComponent<CharacterControls>();
  // Remembers whether the hero was struck, since the burn below is stronger for the hero: from a
  // damage of 20 it passes 6.6, and 5 for an ally.
  const bool onHero = hit != nullptr;
  if (!hit) hit = target->GetComponent<BaseCalledMob>();
  // Any character on the allies' side takes the blow, the follower too.
  if (!hit && target->CompareTag("Called")) hit = target->GetComponent<BaseCharacterController>();
  if (!hit) return;
  hit->TakeDamage(damage, nullptr, false);
  ApplyVampiricHeal(damage);
  if (HasAffix(EliteAffix::Fiery))
    hit->ApplyDoT((onHero ? 0.33f : 0.25f) * damage, fieryBurnTickInterval, fieryBurnDuration, fieryBurnEffectPrefab,
                  this, &gameObject());
}

}  // namespace game
