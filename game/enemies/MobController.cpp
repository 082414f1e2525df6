#include "game/enemies/MobController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/AnimatorController.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/LeaderboardManager.hpp"
#include "game/enemies/DelayedExplosionController.hpp"
#include "game/enemies/FieryProjectile.hpp"
#include "game/enemies/FieryTrailController.hpp"
#include "game/enemies/HazardTargets.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/enemies/PoisonCloudController.hpp"
#include "game/enemies/SmokeCloudController.hpp"
#include "game/items/Data/ItemData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Items/GoldController.hpp"
#include "game/items/Items/LootController.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"
#include "game/world/UI/ArenaUIManager.hpp"
#include "game/world/ZoneManager.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kSeparationEpsilon = 0.00001f;

void PlaySoundAt(SoundType type, Vector3 at) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(type, at);
}

Vector2 Pos2(const GameObject& object) { return object.transform().position().xy(); }

}  // namespace

const engine::TypeInfo* MobController::Type() const {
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

// ---------------------------------------------------------------- creation and start

void MobController::Awake() {
  BaseCharacterController::Awake();
  affixColors = {
      {EliteAffix::Armored, "#D0FF00"},  {EliteAffix::Fiery, "#FFA500"}, {EliteAffix::Vampiric, "#AA0000"},
      {EliteAffix::Teleporting, "#9400D3"}, {EliteAffix::Fast, "#0B00FF"}, {EliteAffix::Explosive, "#FF0000"},
  };
}

void MobController::Start() {
  PlaySoundAt(SoundType::SpawnEnemy, transform().position());
  if (isElite) {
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
  timerAttack = engine::Random::Range(0.0f, 1.0f);
  player = world().FindWithTag("Player");
  startPosition = Position2D();
  InitializePathfinding();
  RestartPathRefresh();
  if (originalMoveSpeed <= 0) originalMoveSpeed = moveSpeed;
  if (!affixDisplayLabel)
    if (engine::Transform* label = transform().Find("AffixDisplay"))
      affixDisplayLabel = label->gameObject().GetComponent<engine::Text>();
  if (HasAffix(EliteAffix::Teleporting)) teleportTimer = engine::Random::Range(teleportCooldownMin, teleportCooldownMax);
  if (isBoss) {
    lightningStormTimer = engine::Random::Range(0.5f, 0.8f) * bossLightningStormCooldown;
    mobSpawner = world().FindFirst<MobSpawner>();
  }
}

void MobController::OnEnable() {
  BaseCharacterController::OnEnable();
  // Switching an enemy off stops its routines; whatever they were timing picks up again here, so
  // no stun, slow or knockback pause is left on for good.
  double now = world().time().time;
  if (isStunned && !stunCoroutine.IsRunning()) StartStunTimer(static_cast<float>(std::max(0.0, stunEndTime - now)));
  if (!activeSlows.empty() && !slowManagementCoroutine.IsRunning()) StartSlowManager();
  if (!activeDamageAmps.empty() && !damageAmpManagementCoroutine.IsRunning()) StartDamageAmpManager();
  if (isRecoveringFromKnockback && !knockbackRecoveryCoroutine.IsRunning()) isRecoveringFromKnockback = false;
  if (started() && !preDeath) RestartPathRefresh();
  if (preDeath && !deathStepDone_ && !deathFallback_.IsRunning()) StartDeathFallback();
}

void MobController::InitializePathfinding() {
  currentPath.clear();
  pathfinding.reset();
  grid.reset();
  engine::Tilemap* first = obstacleTilemaps.empty() ? nullptr : obstacleTilemaps.front().Get();
  if (!first) return;
  engine::CellBounds bounds = first->cellBounds();
  Vector3 corner = first->CellCornerToWorld(bounds.min);
  Vector2 cell = first->cellSize();
  Vector2 size{cell.x * static_cast<float>(bounds.size.x), cell.y * static_cast<float>(bounds.size.y)};
  grid = Grid::Create(&obstacleTilemaps, corner.xy(), size, 1.0f);
  if (grid) pathfinding = std::make_unique<Pathfinding>(grid.get());
}

void MobController::RestartPathRefresh() {
  if (pathRoutine_.IsRunning() || preDeath || !gameObject().activeInHierarchy()) return;
  pathRoutine_ = StartRoutine(UpdatePath());
}

// ---------------------------------------------------------------- small helpers

Vector2 MobController::Position2D() const { return transform().position().xy(); }

void MobController::SetPose(AnimationState state) {
  if (Character* c = character.Get()) c->SetState(state);
}

AnimationState MobController::Pose() const {
  const Character* c = character.Get();
  return c ? c->GetState() : AnimationState::Ready;
}

void MobController::PlayDust() {
  if (engine::ParticleSystem* dust = moveDust.Get(); dust && !dust->isPlaying()) dust->Play();
}

void MobController::StopDust() {
  if (engine::ParticleSystem* dust = moveDust.Get(); dust && dust->isPlaying()) dust->Stop();
}

void MobController::FaceTowards(Vector2 point) {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (!sprite) return;
  float x = transform().position().x;
  if (point.x < x)
    sprite->flipX = true;
  else if (point.x > x)
    sprite->flipX = false;
}

BaseCharacterController* MobController::TargetCharacter() const {
  GameObject* target = currentTarget.Get();
  return target ? target->GetComponent<BaseCharacterController>() : nullptr;
}

bool MobController::HasAffix(EliteAffix affix) const {
  return isElite && std::find(activeAffixes.begin(), activeAffixes.end(), affix) != activeAffixes.end();
}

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
  const float none = detectionRange + 1;
  float heroDistance = none, tankDistance = none, allyDistance = none;
  GameObject *hero = nullptr, *tank = nullptr, *ally = nullptr;
  const int mask = engine::LayerMask::GetMask({"Player", "Called"});
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, detectionRange, mask)) {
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
      auto* melee = dynamic_cast<MeleeCalledMob*>(body);
      if (melee && melee->isTank) {
        if (d < tankDistance) tankDistance = d, tank = who;
      } else if (d < allyDistance) {
        allyDistance = d, ally = who;
      }
    }
  }
  GameObject* choice = tank ? tank : hero ? hero : ally;
  if (!choice && aggroTimer > 0 && currentTarget) {
    BaseCharacterController* body = TargetCharacter();
    if (body && !body->IsDead() && currentTarget->activeInHierarchy()) return;
    currentTarget = nullptr;
    aggroTimer = 0;
  }
  if (choice != currentTarget.Get()) {
    currentTarget = choice;
    currentPath.clear();
    aggroTimer = aggroDuration;
  }
}

engine::Routine MobController::UpdatePath() {
  while (!preDeath) {
    if (!currentTarget && !isRetreating) {
      FindNearestEnemy();
      if (!currentTarget) {
        SetPose(AnimationState::Idle);
        StopDust();
        co_await engine::WaitSeconds{0.2f};
        continue;
      }
    }
    FindNearestEnemy();
    if (GameObject* target = currentTarget.Get()) {
      const Vector2 self = Position2D();
      const Vector2 targetPosition = Pos2(*target);
      if (Vector2::Distance(self, targetPosition) <= distanceAttack) {
        inBattle = true;
        currentPath.clear();
        SetPose(AnimationState::Ready);
        StopDust();
        FaceTowards(targetPosition);
      } else {
        inBattle = false;
        if (grid) {
          grid->ClearDynamicObstacles();
          for (const auto& ref : MobSpawner::spawnedMobs) {
            GameObject* other = ref.Get();
            if (!other || other == &gameObject() || other->IsDestroyed()) continue;
            Vector2 at = Pos2(*other);
            if (Vector2::Distance(self, at) < 3) grid->AddDynamicObstacle(at);
          }
          Vector2 goal;
          if (isRanged) {
            Vector2 away = (self - targetPosition).Normalized();
            Vector2 side{-away.y, away.x};
            goal = targetPosition + away * comfortDistance + side * engine::Random::Range(-0.5f, 0.5f);
          } else {
            goal = targetPosition + engine::Random::InsideUnitCircle() * 0.7f;
          }
          grid->UpdateGrid();
          if (!SearchPath(goal)) SearchPath(targetPosition);
        }
      }
    } else {
      inBattle = false;
      if (grid) {
        grid->UpdateGrid();
        SearchPath(startPosition);
      }
    }
    co_await engine::WaitSeconds{0.5f};
  }
}

// ---------------------------------------------------------------- frame step

void MobController::Update() {
  BaseCharacterController::Update();
  if (currentTarget) timeSinceLastAction = 0;
  if (preDeath || !player) return;
  const float dt = engine::Time::deltaTime();
  aggroTimer = std::max(0.0f, aggroTimer - dt);
  if (isRecoveringFromKnockback) return;
  CheckHealthBarPos();

  separationTimer += dt;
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
    if (isRanged)
      isInComfortZone = distance >= comfortDistance - comfortZoneWidth && distance <= comfortDistance + comfortZoneWidth;
    if (distance <= distanceAttack) {
      inBattle = true;
      UpdateFacingDirection();
      HandleAttack();
    }
  }

  if (isImmobilized) {
    SetPose(AnimationState::Ready);
    StopDust();
    if (target) FaceTowards(Pos2(*target));
    return;
  }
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
  if (Pose() != AnimationState::Idle && !inBattle) {
    SetPose(AnimationState::Idle);
    StopDust();
  }
}

void MobController::HandleMovement() {
  if (GameObject* target = currentTarget.Get())
    if (Vector2::Distance(Position2D(), Pos2(*target)) > distanceAttack) timeSinceLastAction = 0;
  if (isImmobilized || currentPath.empty()) return;
  // A second step along the path in the same frame: chasing enemies move at twice moveSpeed.
  const Vector2 next = currentPath.front();
  Vector3 p = transform().position();
  Vector2 moved = Vector2::MoveTowards(p.xy(), next, moveSpeed * engine::Time::deltaTime());
  transform().SetPosition({moved.x, moved.y, p.z});
  if (Vector2::Distance(moved, next) <= 0.1f) currentPath.erase(currentPath.begin());
}

void MobController::UpdateFacingDirection() {
  engine::SpriteRenderer* sprite = spriteRenderer.Get();
  if (!sprite) return;
  const float x = transform().position().x;
  if (!currentPath.empty())
    sprite->flipX = currentPath.front().x < x;
  else if (GameObject* target = currentTarget.Get())
    sprite->flipX = target->transform().position().x < x;
}

void MobController::SeparationStep(float dt) {
  if (inBattle) return;
  const Vector2 self = Position2D();
  const int mask = engine::LayerMask::GetMask({"Enemy"});
  Vector2 sum;
  int count = 0;
  std::vector<const MobController*> seen;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, separationRadius, mask)) {
    const MobController* other = collider->gameObject().GetComponentInParent<MobController>();
    if (!other || other == this) continue;
    if (std::find(seen.begin(), seen.end(), other) != seen.end()) continue;
    seen.push_back(other);
    const Vector2 at = other->Position2D();
    const float b = Vector2::Distance(self, at);
    if (b >= 0.5f * separationRadius) continue;
    Vector2 away = b <= kSeparationEpsilon ? Vector2{} : (self - at) / b;
    sum += away * (separationRadius - b);
    ++count;
  }
  if (count == 0) return;
  Vector3 p = transform().position();
  Vector2 goal = self + sum / static_cast<float>(count) * separationPower;
  Vector2 moved = Vector2::Lerp(self, goal, std::clamp(5 * dt, 0.0f, 1.0f));
  transform().SetPosition({moved.x, moved.y, p.z});
}

// ---------------------------------------------------------------- retreat

void MobController::StartRetreat() {
  GameObject* target = currentTarget.Get();
  if (!target) return;
  isRetreating = true;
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
  for (int i = 0; i < 8; ++i) {
    const float angle = static_cast<float>(i) * 45.0f * engine::kDeg2Rad;
    const Vector2 g = self + Vector2{std::cos(angle), std::sin(angle)} * (0.8f * retreatDistance);
    if (SearchPath(g)) {
      retreatTarget = g;
      return;
    }
  }
  SearchPath(startPosition);
  retreatTarget = startPosition;
}

void MobController::HandleRetreat() {
  auto end = [this] {
    isRetreating = false;
    SetPose(AnimationState::Ready);
  };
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
  timeSinceLastAction = 0;
  if (isStunned || !inBattle || timerAttack > 0 || !currentTarget) return;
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
  GameObject* target = currentTarget.Get();
  if (!target || target == &gameObject() || preDeath) return;
  if (isRanged) {
    if (projectilePrefab.empty()) return;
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
    projectile->damage = damage;
    projectile->fromWho = ProjectileController::FromEnemy;
    if (HasAffix(EliteAffix::Fiery))
      shot->AddComponent<FieryProjectile>()->Initialize(0.33f * damage, fieryBurnTickInterval, fieryBurnDuration,
                                                        fieryBurnEffectPrefab, &gameObject());
    ApplyVampiricHeal(damage);
    return;
  }
  if (Vector2::Distance(Position2D(), Pos2(*target)) > 1.2f * distanceAttack) return;
  BaseCharacterController* hit = target->GetComponent<CharacterControls>();
  const bool onHero = hit != nullptr;
  if (!hit) hit = target->GetComponent<BaseCalledMob>();
  if (!hit) return;
  hit->TakeDamage(damage, nullptr, false);
  ApplyVampiricHeal(damage);
  if (HasAffix(EliteAffix::Fiery))
    hit->ApplyDoT((onHero ? 0.33f : 0.25f) * damage, fieryBurnTickInterval, fieryBurnDuration, fieryBurnEffectPrefab,
                  this, &gameObject());
}

// ---------------------------------------------------------------- elites, bosses and demons

void MobController::ApplyVampiricHeal(float damageDealt) {
  if (!HasAffix(EliteAffix::Vampiric) || damageDealt <= 0) return;
  TakeHeal(vampiricHealPercent * damageDealt, "Unknown");
}

void MobController::UpdateAffixDisplay() {
  engine::Text* label = affixDisplayLabel.Get();
  if (!label) return;
  if (isElite && !activeAffixes.empty()) {
    std::string text;
    for (EliteAffix affix : activeAffixes) {
      if (!text.empty()) text += ", ";
      auto colour = affixColors.find(affix);
      text += "<color=" + (colour != affixColors.end() ? colour->second : std::string("#FFFF00")) + ">";
      text += std::string(ToString(affix)) + "</color>";
    }
    label->text = text;
    label->gameObject().SetActive(true);
  } else if (isBoss) {
    label->text = "BOSS";
    label->gameObject().SetActive(true);
  } else {
    label->text.clear();
    label->gameObject().SetActive(false);
  }
}

void MobController::InitializeBossAbility(BossAbilityType ability) {
  chosenAbility = ability;
  switch (ability) {
    case BossAbilityType::SmokeBomb:
      smokeBombTimer = engine::Random::Range(0.4f, 0.7f) * bossSmokeBombCooldown;
      break;
    case BossAbilityType::PoisonCloud:
      poisonCloudTimer = engine::Random::Range(0.3f, 0.6f) * bossPoisonCloudCooldown;
      break;
    case BossAbilityType::LightningStorm:
      lightningStormTimer = engine::Random::Range(0.5f, 0.8f) * bossLightningStormCooldown;
      break;
    case BossAbilityType::SummonDemons:
    case BossAbilityType::None:
      break;
  }
  if (isBoss) mobSpawner = world().FindFirst<MobSpawner>();
}

void MobController::InitializeAsSummonedDemon(float lifetime, float explosionRadius, float actualExplosionDamage,
                                              const std::string& explosionPrefab, const TilemapList* commonObstacles,
                                              float healthMultiplier, float damageMultiplier, float speedMultiplier) {
  demonExplosionTimer = lifetime;
  demonSetExplosionRadius = explosionRadius;
  demonSetExplosionDamage = actualExplosionDamage;
  isSummonedDemon = true;
  loadedDemonExplosionPrefab = explosionPrefab;
  SetMaxHP(MobSpawner::baseMobHealth * healthMultiplier, true);
  damage = MobSpawner::baseMobDamage * damageMultiplier;
  moveSpeed *= speedMultiplier;
  originalMoveSpeed = moveSpeed;
  obstacleTilemaps.clear();
  if (commonObstacles) obstacleTilemaps = *commonObstacles;
  InitializePathfinding();
  isBoss = false;
  isElite = false;
  activeAffixes.clear();
  UpdateAffixDisplay();
  isRanged = isArcher = isMage = false;
  distanceAttack = 1.5f;
  detectionRange = 6;
}

void MobController::HandleFieryTrail(float dt) {
  if (!isElite || !HasAffix(EliteAffix::Fiery)) return;
  if (Pose() != AnimationState::Running) {
    fieryTrailSpawnTimer = 0;
    return;
  }
  fieryTrailSpawnTimer -= dt;
  if (fieryTrailSpawnTimer > 0) return;
  fieryTrailSpawnTimer = fieryTrailSpawnInterval;
  if (fieryTrailPrefab.empty()) return;
  const Vector3 p = transform().position();
  GameObject* patch = world().Instantiate(fieryTrailPrefab, {p.x, p.y, 0});
  if (!patch) return;
  if (auto* trail = patch->GetComponent<FieryTrailController>())
    trail->Initialize(fieryTrailDuration, 0.07f * damage, fieryTrailTickInterval, &gameObject());
  else
    world().Destroy(patch, 0.1f);
}

namespace {
// Teleport effects draw just in front of the enemy and above the other effects.
void SetUpTeleportEffect(GameObject* effect, float depth) {
  if (!effect) return;
  Vector3 p = effect->transform().position();
  effect->transform().SetPosition({p.x, p.y, depth - 0.1f});
  for (auto* r : effect->GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder = 110;
}
}  // namespace

bool MobController::FindTeleportTargetPosition(Vector3& spot) {
  GameObject* target = currentTarget.Get();
  if (!target || !grid) return false;
  const Vector3 centre = target->transform().position();
  const int mask = engine::LayerMask::GetMask({"Obstacles", "WaterTiles", "Objects_Collider", "Enemy", "Player", "Called"});
  for (int attempt = 0; attempt < 15; ++attempt) {
    const float angle = engine::Random::Range(0.0f, 360.0f) * engine::kDeg2Rad;
    const float radius = std::max(0.9f * distanceAttack + engine::Random::Range(-0.5f, 0.5f), 1.5f);
    const Vector2 candidate{centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
    Node* node = grid->GetNodeAtPosition(candidate);
    if (!node || !node->IsWalkable()) continue;
    bool blocked = false;
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(candidate, 0.5f, mask))
      if (&c->gameObject() != &gameObject()) {
        blocked = true;
        break;
      }
    if (blocked || Vector2::Distance(candidate, Position2D()) <= 1.5f) continue;
    spot = {candidate.x, candidate.y, centre.z};
    return true;
  }
  return false;
}

void MobController::HandleTeleport(float dt) {
  if (isTeleporting || isStunned || preDeath) return;
  teleportTimer -= dt;
  if (teleportTimer > 0) return;
  Vector3 spot;
  if (!FindTeleportTargetPosition(spot)) {
    teleportTimer = 1;
    return;
  }
  isTeleporting = true;
  const Vector3 from = transform().position();
  GameObject* departure = teleportStartEffectPrefab.empty() ? nullptr : world().Instantiate(teleportStartEffectPrefab, from);
  SetUpTeleportEffect(departure, from.z);
  if (spriteRenderer) spriteRenderer->SetEnabled(false);
  const float distance = Vector2::Distance(from.xy(), spot.xy());
  const float duration = teleportSpeed > 0 ? distance / teleportSpeed : 0;
  currentPath.clear();
  // On the world, not the enemy: a glide that has begun lands its blast even when the enemy dies
  // on the way.
  world().StartRoutine(TeleportGlide(engine::Ref<MobController>(this), from, spot, duration,
                                     engine::Ref<GameObject>(departure), teleportEndEffectPrefab,
                                     teleportExplosionRadius, 0.15f * damage));
}

engine::Routine MobController::TeleportGlide(engine::Ref<MobController> self, Vector3 from, Vector3 spot, float duration,
                                             engine::Ref<GameObject> departure, std::string arrivalPrefab,
                                             float blastRadius, float blastDamage) {
  float elapsed = 0;
  while (elapsed < duration) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    MobController* mob = self.Get();
    if (!mob) continue;
    const float t = std::min(1.0f, elapsed / duration);
    const Vector2 at = Vector2::Lerp(from.xy(), spot.xy(), t);
    mob->transform().SetPosition({at.x, at.y, at.y * mob->zSortFactor});
    mob->currentPath.clear();
  }
  engine::World* world = engine::World::Current();
  MobController* mob = self.Get();
  if (mob) mob->transform().SetPosition(spot);
  if (departure && world) world->Destroy(departure.Get());
  if (world && !arrivalPrefab.empty())
    if (GameObject* arrival = world->Instantiate(arrivalPrefab, spot)) {
      SetUpTeleportEffect(arrival, spot.z);
      world->Destroy(arrival, 1);
    }
  HazardTargets::StrikeCircle(spot.xy(), blastRadius, blastDamage, mob ? &mob->gameObject() : nullptr,
                              mob ? &mob->gameObject() : nullptr);
  if ((mob = self.Get())) {
    if (mob->spriteRenderer) mob->spriteRenderer->SetEnabled(true);
    mob->teleportTimer = engine::Random::Range(mob->teleportCooldownMin, mob->teleportCooldownMax);
    mob->isTeleporting = false;
  }
}

namespace {
// An ability instance without its controller does nothing, so it goes at once.
void RemoveInert(engine::World& world, GameObject* instance) { world.Destroy(instance, 0.1f); }
}  // namespace

Vector3 MobController::AbilitySpot(float depth) const {
  Vector2 base;
  if (isRanged && player) {
    base = Pos2(*player) + engine::Random::InsideUnitCircle() * 1.5f;
  } else {
    base = Position2D() + engine::Random::InsideUnitCircle();
  }
  return {base.x, base.y, depth};
}

void MobController::HandleBossAbilities(float dt) {
  if (!isBoss || isStunned || isTeleporting || isRecoveringFromKnockback || isRetreating) return;
  switch (chosenAbility) {
    case BossAbilityType::LightningStorm: {
      if (lightningStormCoroutine.IsRunning()) return;
      if (lightningStormTimer > 0) {
        lightningStormTimer -= dt;
        return;
      }
      const std::string& strike = lightningPrefab.empty() ? std::string(LightningBossPath) : lightningPrefab;
      if (!engine::Templates::Has(strike)) {
        lightningStormTimer = 1;
        return;
      }
      lightningStormCoroutine = StartRoutine(LightningStorm(strike));
      lightningStormTimer = bossLightningStormCooldown;
      return;
    }
    case BossAbilityType::PoisonCloud: {
      if (poisonCloudTimer > 0) {
        poisonCloudTimer -= dt;
        return;
      }
      const std::string path = poisonCloudPrefab.empty() ? std::string(PoisonCloudBossPath) : poisonCloudPrefab;
      if (!engine::Templates::Has(path)) {
        poisonCloudTimer = 1;
        return;
      }
      if (GameObject* cloud = world().Instantiate(path, AbilitySpot(-5))) {
        if (auto* c = cloud->GetComponent<PoisonCloudController>())
          c->Initialize(bossPoisonCloudDuration, bossPoisonCloudDamageMultiplier * damage, &gameObject());
        else
          RemoveInert(world(), cloud);
      }
      poisonCloudTimer = bossPoisonCloudCooldown;
      return;
    }
    case BossAbilityType::SmokeBomb: {
      if (smokeBombTimer > 0) {
        smokeBombTimer -= dt;
        return;
      }
      const std::string path = smokeCloudPrefab.empty() ? std::string(SmokeCloudBossPath) : smokeCloudPrefab;
      const std::string blast =
          smokeBombExplosionPrefab.empty() ? std::string(SmokeBombExplosionPath) : smokeBombExplosionPrefab;
      if (!engine::Templates::Has(path) || !engine::Templates::Has(blast)) {
        smokeBombTimer = 1;
        return;
      }
      if (GameObject* cloud = world().Instantiate(path, AbilitySpot(-5))) {
        if (auto* c = cloud->GetComponent<SmokeCloudController>())
          c->Initialize(4, blast, bossSmokeBombExplosionRadius, 1.5f * damage, &gameObject());
        else
          RemoveInert(world(), cloud);
      }
      smokeBombTimer = bossSmokeBombCooldown;
      return;
    }
    case BossAbilityType::SummonDemons:
      if (summonDemonsTimer > 0) {
        summonDemonsTimer -= dt;
        return;
      }
      if (MobSpawner* spawner = mobSpawner.Get()) {
        spawner->SpawnDemonsAround(transform().position(), bossSummonDemonsCount, bossSummonDemonsRadius, damage);
        summonDemonsTimer = bossSummonDemonsCooldown;
      }
      return;
    case BossAbilityType::None:
      return;
  }
}

engine::Routine MobController::LightningStorm(std::string strikePrefab) {
  const double end = world().time().time + bossLightningStormDuration;
  while (world().time().time < end && !preDeath) {
    const Vector2 at = Position2D() + engine::Random::InsideUnitCircle() * bossLightningStormRadius;
    if (GameObject* strike = world().Instantiate(strikePrefab, {at.x, at.y, -0.5f})) {
      auto particles = strike->GetComponentsInChildren<engine::ParticleSystemRenderer>(true);
      if (!particles.empty()) {
        for (auto* r : particles) {
          r->sortingLayerName = "Foreground";
          r->sortingOrder = 100;
        }
      } else {
        for (auto* r : strike->GetComponentsInChildren<engine::SpriteRenderer>(true)) {
          r->sortingLayerName = "Foreground";
          r->sortingOrder = 100;
        }
      }
      world().Destroy(strike, 1);
    }
    HazardTargets::StrikeCircle(at, bossLightningStrikeHitRadius, bossLightningStrikeDamageMultiplier * damage,
                                &gameObject(), &gameObject());
    co_await engine::WaitSeconds{bossLightningStrikeInterval};
  }
  lightningStormCoroutine = {};
}

void MobController::HandleSummonedDemonBehavior(float dt) {
  if (preDeath || demonExplosionTimer <= 0) return;
  demonExplosionTimer -= dt;
  if (demonExplosionTimer > 0) return;
  const Vector3 at = centerPoint ? centerPoint->transform().position() : transform().position();
  if (!loadedDemonExplosionPrefab.empty())
    if (GameObject* blast = world().Instantiate(loadedDemonExplosionPrefab, {at.x, at.y, -5})) {
      if (auto* r = blast->GetComponentInChildren<engine::Renderer>(true)) r->sortingOrder = 150;
      world().Destroy(blast, 2);
    }
  const int mask = engine::LayerMask::GetMask({"Player", "Called"});
  std::vector<BaseCharacterController*> hit;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(at.xy(), demonSetExplosionRadius, mask)) {
    auto* body = collider->gameObject().GetComponentInParent<BaseCharacterController>();
    if (!body || body == this || std::find(hit.begin(), hit.end(), body) != hit.end()) continue;
    hit.push_back(body);
  }
  for (BaseCharacterController* body : hit) body->TakeDamage(demonSetExplosionDamage, &gameObject(), false);
  // Its own blast kills it without the enemy's death road (no rewards), but it leaves the live lists.
  deathStepDone_ = true;
  CharacterControls::RemoveTarget(&gameObject());
  std::erase_if(MobSpawner::spawnedMobs, [this](const engine::Ref<GameObject>& r) { return !r || r.Get() == &gameObject(); });
  BaseCharacterController::PreDeath();
  BaseCharacterController::Death();
}

// ---------------------------------------------------------------- status effects

void MobController::EnsureBaseSpeed() {
  if (originalMoveSpeed <= 0) originalMoveSpeed = moveSpeed;
}

GameObject* MobController::SpawnStatusVisual(const std::string& prefab) {
  if (prefab.empty()) return nullptr;
  Vector3 at = headPoint ? headPoint->transform().position() + Vector3{0, 0.2f, 0}
                         : transform().position() + Vector3{0, 1, 0};
  GameObject* visual = world().Instantiate(prefab, at, 0, &transform());
  if (visual) visual->transform().SetRotation(0);
  return visual;
}

void MobController::ApplySlow(float slowFactor, float duration, const std::string& statusEffectPrefab,
                              const void* source) {
  if (preDeath) return;
  EnsureBaseSpeed();
  const double end = world().time().time + duration;
  SlowEffect* found = nullptr;
  if (source)
    for (SlowEffect& slow : activeSlows)
      if (slow.Source == source) {
        found = &slow;
        break;
      }
  if (found) {
    if (slowFactor < found->Factor) {
      // A stronger slow of the same source takes over, end time included (even an earlier one).
      found->Factor = slowFactor;
      found->EndTime = end;
      if (found->EffectInstance) world().Destroy(found->EffectInstance.Get());
      found->EffectInstance = SpawnStatusVisual(statusEffectPrefab);
    } else if (end > found->EndTime) {
      found->EndTime = end;
    }
  } else {
    activeSlows.push_back({slowFactor, end, source, SpawnStatusVisual(statusEffectPrefab)});
  }
  if (slowManagementCoroutine.IsRunning())
    RecomputeSpeed();
  else
    StartSlowManager();
}

void MobController::RemoveSlowBySource(const void* source) {
  if (!source || activeSlows.empty()) return;
  size_t removed = std::erase_if(activeSlows, [&](SlowEffect& slow) {
    if (slow.Source != source) return false;
    if (slow.EffectInstance) world().Destroy(slow.EffectInstance.Get());
    return true;
  });
  if (removed > 0) RecomputeSpeed();
}

void MobController::RecomputeSpeed() {
  if (originalMoveSpeed <= 0 && moveSpeed > 0) originalMoveSpeed = moveSpeed;
  if (originalMoveSpeed <= 0) return;
  if (activeSlows.empty()) {
    RestoreSpeed();
    return;
  }
  float strongest = activeSlows.front().Factor;
  for (const SlowEffect& slow : activeSlows) strongest = std::min(strongest, slow.Factor);
  isSlowed = true;
  moveSpeed = originalMoveSpeed * strongest;
}

void MobController::RestoreSpeed() {
  if (originalMoveSpeed > 0) moveSpeed = originalMoveSpeed;
  isSlowed = false;
  for (SlowEffect& slow : activeSlows)
    if (slow.EffectInstance) world().Destroy(slow.EffectInstance.Get());
  activeSlows.clear();
}

void MobController::StartSlowManager() {
  if (!gameObject().activeInHierarchy()) {
    // The manager starts when the enemy is switched on again; the speed holds the invariant now.
    RecomputeSpeed();
    return;
  }
  slowManagementCoroutine = StartRoutine(SlowManager());
}

engine::Routine MobController::SlowManager() {
  RecomputeSpeed();
  while (!activeSlows.empty()) {
    const double now = world().time().time;
    size_t removed = std::erase_if(activeSlows, [&](SlowEffect& slow) {
      if (now < slow.EndTime) return false;
      if (slow.EffectInstance) world().Destroy(slow.EffectInstance.Get());
      return true;
    });
    if (removed > 0) RecomputeSpeed();
    if (activeSlows.empty()) break;
    co_await engine::WaitSeconds{SLOW_CHECK_INTERVAL};
  }
  RestoreSpeed();
  slowManagementCoroutine = {};
}

void MobController::ApplyImmobilize() {
  if (isImmobilized) return;
  isImmobilized = true;
  currentPath.clear();
  SetPose(AnimationState::Ready);
  StopDust();
}

void MobController::RemoveImmobilize() {
  if (!isImmobilized || isStunned) return;
  isImmobilized = false;
}

void MobController::ApplyStun(float duration) {
  if (preDeath) return;
  if (stunCoroutine.IsRunning()) StopRoutine(stunCoroutine);
  stunCoroutine = {};
  if (stunEffectInstance) world().Destroy(stunEffectInstance.Get());
  stunEffectInstance = nullptr;
  ApplyImmobilize();
  isStunned = true;
  stunEndTime = world().time().time + duration;
  if (!stunEffectPrefab.empty() && headPoint) {
    Vector3 at = headPoint->transform().position() + Vector3{0, 0.1f, 0};
    if (GameObject* stars = world().Instantiate(stunEffectPrefab, at, 0, &headPoint->transform())) {
      stunEffectInstance = stars;
      if (auto* particles = stars->GetComponentInChildren<engine::ParticleSystemRenderer>(true))
        particles->sortingOrder = spriteRenderer ? spriteRenderer->sortingOrder + 1 : 5;
    }
  }
  // An enemy that is switched off now gets its timer when it is switched on again (OnEnable), so
  // the stun still ends.
  StartStunTimer(duration);
}

void MobController::StartStunTimer(float seconds) {
  if (!gameObject().activeInHierarchy()) return;
  stunCoroutine = StartRoutine(StunTimer(seconds));
}

engine::Routine MobController::StunTimer(float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (preDeath) co_return;
  if (stunEffectInstance) world().Destroy(stunEffectInstance.Get());
  stunEffectInstance = nullptr;
  isStunned = false;
  // The end of a stun lifts the root too, even one applied during the stun.
  RemoveImmobilize();
  stunCoroutine = {};
  RecomputeSpeed();
}

void MobController::ApplyDamageAmplification(float multiplier, float duration, const void* source) {
  if (multiplier <= 1) return;
  const double end = world().time().time + duration;
  DamageAmpEffect* found = nullptr;
  for (DamageAmpEffect& amp : activeDamageAmps)
    if (amp.Source == source) {
      found = &amp;
      break;
    }
  if (found) {
    found->Multiplier = multiplier;
    found->EndTime = std::max(found->EndTime, end);
  } else {
    activeDamageAmps.push_back({multiplier, end, source});
  }
  if (!activeDamageAmps.empty() && !currentDamageAmpIndicatorInstance && !damageAmpIndicatorPrefab.empty())
    ShowDamageAmpIndicator();
  if (!damageAmpManagementCoroutine.IsRunning()) StartDamageAmpManager();
}

void MobController::ShowDamageAmpIndicator() {
  if (!headPoint) return;
  Vector3 at = headPoint->transform().position() + Vector3{0, 0.8f, 0};
  GameObject* marker = world().Instantiate(damageAmpIndicatorPrefab, at, 0, &headPoint->transform());
  if (!marker) return;
  currentDamageAmpIndicatorInstance = marker;
  if (auto* sprite = marker->GetComponentInChildren<engine::SpriteRenderer>(true)) {
    engine::SpriteRenderer* own = spriteRenderer.Get();
    sprite->sortingLayerName = own ? own->sortingLayerName : "Default";
    sprite->sortingOrder = own ? own->sortingOrder + 10 : 10;
  }
}

void MobController::StartDamageAmpManager() {
  if (!gameObject().activeInHierarchy()) return;
  damageAmpManagementCoroutine = StartRoutine(DamageAmpManager());
}

engine::Routine MobController::DamageAmpManager() {
  while (!activeDamageAmps.empty()) {
    const double now = world().time().time;
    std::erase_if(activeDamageAmps, [&](const DamageAmpEffect& amp) { return now >= amp.EndTime; });
    if (activeDamageAmps.empty() && currentDamageAmpIndicatorInstance) {
      world().Destroy(currentDamageAmpIndicatorInstance.Get());
      currentDamageAmpIndicatorInstance = nullptr;
    }
    co_await engine::WaitSeconds{DAMAGE_AMP_CHECK_INTERVAL};
  }
  damageAmpManagementCoroutine = {};
}

float MobController::GetDamageAmplificationMultiplier() const {
  float product = 1;
  for (const DamageAmpEffect& amp : activeDamageAmps) product *= amp.Multiplier;
  return product;
}

void MobController::StartKnockbackRecovery(float duration) {
  if (knockbackRecoveryCoroutine.IsRunning()) StopRoutine(knockbackRecoveryCoroutine);
  knockbackRecoveryCoroutine = {};
  isRecoveringFromKnockback = true;
  currentPath.clear();
  StopDust();
  if (!gameObject().activeInHierarchy()) {
    isRecoveringFromKnockback = false;
    return;
  }
  knockbackRecoveryCoroutine = StartRoutine(KnockbackRecovery(duration));
}

engine::Routine MobController::KnockbackRecovery(float duration) {
  co_await engine::WaitSeconds{duration};
  isRecoveringFromKnockback = false;
  knockbackRecoveryCoroutine = {};
  if (auto* body = GetComponent<engine::Rigidbody2D>()) body->SetVelocity({0, 0});
}

void MobController::TakeDamage(float amount, GameObject* damageDealer, bool isCrit) {
  if (preDeath) return;
  if (HasAffix(EliteAffix::Armored)) amount = std::max(amount - armoredDamageReduction * amount, 1.0f);
  amount *= GetDamageAmplificationMultiplier();
  BaseCharacterController::TakeDamage(amount, damageDealer, isCrit);
}

// ---------------------------------------------------------------- death

float MobController::DyingClipLength() const {
  // Without an animator the death step follows at once (the fallback's margin only).
  const Character* c = character.Get();
  const engine::Animator* animator = c ? c->Animator.Get() : nullptr;
  if (!animator || !animator->runtimeAnimatorController) return 0;
  const engine::AnimatorController& controller = *animator->runtimeAnimatorController;
  int state = controller.FindState("Dead");
  if (state < 0) return 0;
  int clip = controller.states()[static_cast<size_t>(state)].clip;
  if (clip < 0) return 0;
  float speed = animator->speed > 0 ? animator->speed : 1;
  return controller.clips()[static_cast<size_t>(clip)].length() / speed;
}

bool MobController::DyingClipRaisesDeath(const engine::AnimatorController* controller, const std::string& source) {
  if (!controller) {
    engine::Log::Error("Enemy content check: no animator data at '" + source + "'; killed enemies rely on the death fallback");
    return false;
  }
  int state = controller->FindState("Dead");
  if (state < 0) {
    engine::Log::Error("Enemy content check: '" + source + "' has no state for the bool 'Dead'");
    return false;
  }
  int clip = controller->states()[static_cast<size_t>(state)].clip;
  if (clip < 0) {
    engine::Log::Error("Enemy content check: the 'Dead' state of '" + source + "' has no clip");
    return false;
  }
  const engine::AnimationClip& dying = controller->clips()[static_cast<size_t>(clip)];
  if (dying.loop || std::find(dying.endEvents.begin(), dying.endEvents.end(), "Death") == dying.endEvents.end()) {
    engine::Log::Error("Enemy content check: the dying clip '" + dying.name + "' of '" + source +
                       "' does not end with the event 'Death'; killed enemies are removed by the fallback after " +
                       "the clip's length instead");
    return false;
  }
  return true;
}

void MobController::StartDeathFallback() {
  if (deathStepDone_ || deathFallback_.IsRunning() || !gameObject().activeInHierarchy()) return;
  deathFallback_ = StartRoutine(DeathFallback(DyingClipLength() + deathFallbackMargin));
}

engine::Routine MobController::DeathFallback(float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (deathStepDone_) co_return;
  engine::Log::Warning("MobController: the dying animation raised no 'Death' event; the death step runs now",
                       &gameObject());
  Death();
}

void MobController::PreDeath() {
  if (stunEffectInstance) world().Destroy(stunEffectInstance.Get());
  stunEffectInstance = nullptr;
  if (currentDamageAmpIndicatorInstance) world().Destroy(currentDamageAmpIndicatorInstance.Get());
  currentDamageAmpIndicatorInstance = nullptr;
  for (engine::RoutineHandle* handle : {&stunCoroutine, &slowManagementCoroutine, &damageAmpManagementCoroutine}) {
    if (handle->IsRunning()) StopRoutine(*handle);
    *handle = {};
  }
  BaseCharacterController::PreDeath();
  RestoreSpeed();
  if (lightningStormCoroutine.IsRunning()) StopRoutine(lightningStormCoroutine);
  lightningStormCoroutine = {};
  if (isSummonedDemon) demonExplosionTimer = -1;
  // The dying clip's end event normally runs the death step; this covers data without it.
  StartDeathFallback();
}

void MobController::Death() {
  if (deathStepDone_) return;
  deathStepDone_ = true;

  const Vector3 position = transform().position();
  if (!deathEffectPrefab.empty())
    world().Instantiate(deathEffectPrefab, centerPoint ? centerPoint->transform().position() : position);

  if (QuestManager* quests = QuestManager::Instance()) {
    quests->UpdateObjectiveProgress(ObjectiveType::KillEnemies, "100kills", 1);
    if (isBoss)
      quests->UpdateObjectiveProgress(ObjectiveType::KillEnemies, "kill_bosses", 1);
    else if (isElite)
      quests->UpdateObjectiveProgress(ObjectiveType::KillEnemies, "kill_elites", 1);
  }

  CharacterControls::RemoveTarget(&gameObject());
  std::erase_if(MobSpawner::spawnedMobs,
                [this](const engine::Ref<GameObject>& r) { return !r || r.Get() == &gameObject(); });

  if (HasAffix(EliteAffix::Explosive)) HandleExplosiveAffix();
  HandleLootDrop();

  GameManager* gm = GameManager::instance();
  if (gm) gm->AwardExperienceForKill(this);
  if (gm && !isBoss) gm->EnemyKilled();

  if (isBoss && GameManager::CurrentGameMode == GameMode::Key) RiftVictory();
  if (isBoss && !GameManager::IsNextLevelArena && GameManager::CurrentGameMode == GameMode::Expedition)
    ExpeditionVictory();

  PlaySoundAt(SoundType::Death, position);
  BaseCharacterController::Death();
  if (ZoneManager* zones = ZoneManager::Instance()) zones->EnemyKilled(this);
}

void MobController::RiftVictory() {
  // The rift reports and posts its key level (the effective level), not the last expedition's
  // "LocationLevel", which a rift start leaves untouched.
  const int level = GameManager::GetCurrentEffectiveLevel();
  AnalyticsEvents::LevelFinishedWin();
  if (LeaderboardManager* boards = LeaderboardManager::Instance())
    boards->PostScore(LeaderboardManager::LeaderboardRift, level);
  PlaySoundAt(SoundType::LevelComplete, transform().position());
  QuestManager* quests = QuestManager::Instance();
  if (quests) quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "complete_rift", 1);
  if (TutorialManager* tutorial = TutorialManager::Instance()) tutorial->OnKeyModeBattleCompleted();
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->ShowExitButton();
  if (quests) quests->UpdateObjectiveProgress(ObjectiveType::CompleteArenaWaves, "daily_rift", 1);
}

void MobController::ExpeditionVictory() {
  const int level = engine::PreferencesStore::GetInt(GameManager::LocationLevelKey, 1);
  AnalyticsEvents::LevelFinishedWin();
  PlaySoundAt(SoundType::LevelComplete, transform().position());
  GameManager* gm = GameManager::instance();
  if (level == 1 && gm) gm->eventToTriggerOnHubLoad = "HubLoadedAfterExp1Quest";
  // The battle HUD is tested first: a scene without one still clears its level.
  if (ArenaUIManager* hud = ArenaUIManager::Instance()) {
    hud->ShowExitButton();
    hud->ShowStatusMessage("<color=#B4FF00>Level cleared!</color>", 2);
  }
  if (GameManager::maxLevelNormalMode < level) {
    GameManager::maxLevelNormalMode = level;
    VoziDAZ::SetInt("maxLevelNormalMode", level, false);
    VoziDAZ::Save(false);
  }
  if (LeaderboardManager* boards = LeaderboardManager::Instance())
    boards->PostScore(LeaderboardManager::LeaderboardExpedition, level);
  if (QuestManager* quests = QuestManager::Instance()) {
    quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "daily_exp_stage5", 1);
    quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "complete_exp_target", 1);
    if (level == 3) quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "comp_exp_level_3", 1);
    if (level == 4) quests->UpdateObjectiveProgress(ObjectiveType::CompleteExpeditionStage, "comp_exp_lvl4", 1);
  }
  if (gm && level == 3) gm->eventToTriggerOnHubLoad = "HubLoadedAfterExp3Quest";
  if (gm && level == 4) gm->eventToTriggerOnHubLoad = "HubLoadedAfterExp4Quest";
}

void MobController::HandleExplosiveAffix() {
  const Vector3 at = centerPoint ? centerPoint->transform().position() : transform().position();
  if (delayedExplosionWarningPrefab.empty()) {
    if (explosivePrefab.empty()) return;
    world().Instantiate(explosivePrefab, at);
    HazardTargets::StrikeCircle(at.xy(), explosiveRadius, 1.5f * damage, &gameObject(), &gameObject());
    return;
  }
  if (explosivePrefab.empty()) return;
  GameObject* warning = world().Instantiate(delayedExplosionWarningPrefab, {at.x, at.y, -4});
  if (!warning) return;
  if (auto* delayed = warning->GetComponent<DelayedExplosionController>())
    delayed->Initialize(explosivePrefab, explosiveRadius, 2.5f * damage, &gameObject(), 2);
  else
    world().Destroy(warning, 0.1f);
}

// ---------------------------------------------------------------- drops

int MobController::RoundHalfEven(float value) {
  if (!std::isfinite(value)) return 0;
  double rounded = std::nearbyint(static_cast<double>(value));  // the default mode rounds half to even
  rounded = std::clamp(rounded, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX));
  return static_cast<int>(rounded);
}

Rarity MobController::RollRarity(const RarityChances& chances, float v) {
  if (v <= chances.legendary) return Rarity::Legendary;
  if (v <= chances.legendary + chances.rare) return Rarity::Rare;
  if (v <= chances.legendary + chances.rare + chances.uncommon) return Rarity::Uncommon;
  return Rarity::Common;
}

void MobController::ScaleLootToLevel(int level) {
  minLootLevel = std::max(level - 2, 1);
  maxLootLevel = level;
  const float factor = 1 + goldLevelScaleFactor * static_cast<float>(level - 1);
  auto scale = [&](int& base, int& bound) {
    if (base == 0) base = bound;
    bound = RoundHalfEven(static_cast<float>(base) * factor);
  };
  scale(_baseNormalMinGold, normalMobMinGold);
  scale(_baseNormalMaxGold, normalMobMaxGold);
  scale(_baseEliteMinGold, eliteMobMinGold);
  scale(_baseEliteMaxGold, eliteMobMaxGold);
  scale(_baseBossMinGold, bossMinGold);
  scale(_baseBossMaxGold, bossMaxGold);
}

void MobController::HandleLootDrop() {
  if (!itemDatabase || lootPrefab.empty() || goldPrefab.empty()) return;
  const bool keyMode = GameManager::CurrentGameMode == GameMode::Key;
  const int level = GameManager::GetCurrentEffectiveLevel();
  ScaleLootToLevel(level);

  float goldChance, extraChance, potionChance;
  int minGold, maxGold, guaranteedCount = 0;
  bool guaranteed = false;
  RarityChances rarity;
  if (isBoss && keyMode) {
    goldChance = bossGoldDropChance;
    extraChance = keyBossEquipmentDropChanceExtra;
    minGold = RoundHalfEven(keyBossGoldMultiplier * static_cast<float>(bossMinGold));
    maxGold = RoundHalfEven(keyBossGoldMultiplier * static_cast<float>(bossMaxGold));
    const auto& affixes = GameManager::CurrentPositiveKeyAffixes;
    const bool rareBoost = affixes && std::find(affixes->begin(), affixes->end(),
                                                PositiveKeyAffix::IncreasedBossRareDropChance) != affixes->end();
    rarity = rareBoost ? KeyBossIncreasedRareChances : keyBossRarityChances;
    guaranteed = true;
    guaranteedCount = keyBossGuaranteedDropCount;
    potionChance = bossMobPotionDropChance;
  } else if (isBoss) {
    goldChance = bossGoldDropChance;
    extraChance = bossEquipmentDropChanceExtra;
    minGold = bossMinGold;
    maxGold = bossMaxGold;
    rarity = bossRarityChances;
    guaranteed = bossGuaranteedEquipmentDrop;
    guaranteedCount = bossGuaranteedDropCount;
    potionChance = bossMobPotionDropChance;
  } else if (isElite) {
    goldChance = eliteMobGoldDropChance;
    extraChance = eliteMobEquipmentDropChance;
    minGold = eliteMobMinGold;
    maxGold = eliteMobMaxGold;
    rarity = eliteMobRarityChances;
    guaranteed = eliteGuaranteedEquipmentDrop;
    guaranteedCount = eliteGuaranteedDropCount;
    potionChance = eliteMobPotionDropChance;
  } else {
    goldChance = normalMobGoldDropChance;
    extraChance = normalMobEquipmentDropChance;
    minGold = normalMobMinGold;
    maxGold = normalMobMaxGold;
    rarity = normalMobRarityChances;
    potionChance = normalMobPotionDropChance;
  }

  const Vector3 at = transform().position();

  if (GameManager::IsNextLevelArena) {
    float chance = isBoss ? bossMobPotionDropChance * 1.1f : isElite ? eliteMobPotionDropChance * 1.11f
                                                                     : normalMobPotionDropChance * 1.1f;
    DropPotion(std::min(chance, 1.0f), at);
    return;
  }
  if (keyMode && !isBoss) {
    DropPotion(isElite ? eliteMobPotionDropChance : normalMobPotionDropChance, at);
    return;
  }

  if (guaranteed && guaranteedCount >= 1)
    for (int i = 0; i < guaranteedCount; ++i) DropEquipment(rarity, at);

  if (engine::Random::Value() < goldChance) {
    int amount = engine::Random::Range(minGold, maxGold + 1);
    const auto& affixes = GameManager::CurrentPositiveKeyAffixes;
    if (keyMode && affixes && std::find(affixes->begin(), affixes->end(), PositiveKeyAffix::ExtraGoldDrop) != affixes->end())
      amount = RoundHalfEven(static_cast<float>(amount) * 1.25f);
    DropGold(amount, at);
  }

  if (isBoss) {
    if (engine::Random::Value() < extraChance) DropEquipment(rarity, at);
  } else if (!guaranteed) {
    if (engine::Random::Value() < extraChance) DropEquipment(rarity, at);
  }

  DropPotion(potionChance, at);

  if (isBoss && !keyMode) {
    const int locationLevel = engine::PreferencesStore::GetInt(GameManager::LocationLevelKey, 1);
    if (locationLevel >= minBossLevelForTicketDrop &&
        (guaranteedArenaTicketFromBoss || engine::Random::Value() < bossArenaTicketDropChance))
      DropConsumable(arenaTicketID, at, {0.25f, 0.25f, 1});
  }

  if (isBoss && resourceDatabase) DropBossResources(at);
}

void MobController::DropEquipment(const RarityChances& chances, Vector3 at) {
  const Rarity rarity = RollRarity(chances, engine::Random::Value());
  std::vector<const ItemData*> candidates;
  for (const ItemData* item : itemDatabase->GetItemsByRarity(rarity))
    if (item && (item->itemType == ItemType::Equipment || item->itemType == ItemType::Weapon ||
                 item->itemType == ItemType::Armor))
      candidates.push_back(item);
  if (candidates.empty()) return;
  const ItemData* item = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
  const int level = engine::Random::Range(minLootLevel, maxLootLevel + 1);
  PlaceGroundItem(item, level, at);
}

void MobController::DropPotion(float chance, Vector3 at) {
  if (!(engine::Random::Value() < chance)) return;
  const float total = smallPotionChance + mediumPotionChance + largePotionChance;
  const float v = engine::Random::Value();
  const std::string* id = &largePotionID;
  if (total > 0) {
    if (v <= smallPotionChance / total)
      id = &smallPotionID;
    else if (v <= (smallPotionChance + mediumPotionChance) / total)
      id = &mediumPotionID;
  }
  DropConsumable(*id, at, {0.5f, 0.5f, 1});
}

void MobController::DropConsumable(const std::string& itemId, Vector3 at, Vector3 scale) {
  const ItemData* item = itemDatabase->GetItemByID(itemId);
  if (!item || item->itemType != ItemType::Consumable) return;
  if (GameObject* drop = PlaceGroundItem(item, 1, at)) drop->transform().SetLocalScale(scale);
}

GameObject* MobController::PlaceGroundItem(const ItemData* item, int level, Vector3 at) {
  const Vector2 offset = engine::Random::InsideUnitCircle() * 0.5f;
  GameObject* drop = world().Instantiate(lootPrefab, {at.x + offset.x, at.y + offset.y, at.z - 2});
  if (!drop) {
    engine::Log::Warning("MobController: no ground-item template at \"" + lootPrefab + "\"", &gameObject());
    return nullptr;
  }
  auto* loot = drop->GetComponent<LootController>();
  if (!loot) {
    world().Destroy(drop);
    return nullptr;
  }
  loot->itemData = item;
  loot->level = level;
  loot->SetRarityEffect(item->itemRarity);
  if (auto* sprite = drop->GetComponent<engine::SpriteRenderer>(); sprite && item->itemIcon) sprite->sprite = item->itemIcon;
  if (auto* collider = drop->GetComponent<engine::Collider2D>(); collider && !collider->enabled()) collider->SetEnabled(true);
  return drop;
}

void MobController::DropGold(int amount, Vector3 at) {
  const Vector2 offset = engine::Random::InsideUnitCircle() * 0.5f;
  GameObject* drop = world().Instantiate(goldPrefab, {at.x + offset.x, at.y + offset.y, at.z - 2});
  if (!drop) {
    engine::Log::Warning("MobController: no gold template at \"" + goldPrefab + "\"", &gameObject());
    return;
  }
  auto* gold = drop->GetComponent<GoldController>();
  if (!gold) {
    world().Destroy(drop);
    return;
  }
  gold->amount = amount;
  if (auto* collider = drop->GetComponent<engine::Collider2D>(); collider && !collider->enabled()) collider->SetEnabled(true);
}

void MobController::DropBossResources(Vector3 at) {
  const bool keyMode = GameManager::CurrentGameMode == GameMode::Key;
  const std::vector<BossResourceDrop>& list =
      keyMode && !keyBossResourceDrops.empty() ? keyBossResourceDrops : bossResourceDrops;
  const int level = GameManager::GetCurrentEffectiveLevel();
  const float s = 1 + 0.1f * static_cast<float>(level - 1);
  for (const BossResourceDrop& entry : list) {
    if (!entry.canDrop || !entry.resourceData) continue;
    if (entry.minLocationLevel >= 1 && level < entry.minLocationLevel) continue;
    if (!(engine::Random::Value() <= std::min(entry.dropChance, 1.0f))) continue;
    const int amount = engine::Random::Range(RoundHalfEven(s * static_cast<float>(entry.minAmount)),
                                             RoundHalfEven(s * static_cast<float>(entry.maxAmount)) + 1);
    GameObject* pickup = resourceDatabase->CreateResourcePickup(entry.resourceData->resourceType, amount, at);
    if (pickup) StartResourceFlight(pickup);
  }
}

namespace {

// Runs on the world, not on the dying enemy, so the flight ends even though the enemy goes at the
// end of this frame; it stops early when the pickup is removed in flight.
engine::Routine ResourceFlight(engine::Ref<GameObject> pickup, Vector3 start, Vector3 goal, float duration,
                               std::optional<engine::AnimationCurve> curve) {
  float elapsed = 0;
  while (elapsed < duration) {
    GameObject* object = pickup.Get();
    if (!object || object->IsDestroyed()) co_return;
    float t = elapsed / duration;
    float p = std::clamp(curve ? curve->Evaluate(t) : t, 0.0f, 1.0f);
    object->transform().SetPosition(start + (goal - start) * p);
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  GameObject* object = pickup.Get();
  if (!object || object->IsDestroyed()) co_return;
  object->transform().SetPosition(goal);
  if (auto* collider = object->GetComponent<engine::Collider2D>()) collider->SetEnabled(true);
}

}  // namespace

void MobController::StartResourceFlight(GameObject* pickup) {
  const Vector3 start = pickup->transform().position();
  const float angle = static_cast<float>(spawnDirectionCounter % 8) * 45.0f * engine::kDeg2Rad;
  ++spawnDirectionCounter;
  const Vector3 goal{start.x + std::cos(angle) * lootFlyDistance, start.y + std::sin(angle) * lootFlyDistance, start.z};
  world().StartRoutine(ResourceFlight(pickup, start, goal, std::max(lootFlyDuration, 0.1f), lootTrajectoryCurve));
}

}  // namespace game
