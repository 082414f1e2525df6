/*
 * Runs a battle level from its zones to its boss with two counts: totalEnemiesSpawned, shared by
 * all managers, and enemiesRemaining, kept per manager. Start gives zone colliders a ZoneTrigger
 * that knows this manager and its zone. ActivateZone adds the zone's planned enemies and asks the
 * spawner for them, and the spawner's callback corrects both counts. EnemyKilled counts deaths
 * out, while Update polls for the moment to call SpawnBoss. The enemy arrow follows the same
 * counts through CheckPointerActivation.
 */
#include "game/world/ZoneManager.hpp"

#include <cmath>
#include <limits>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "game/core/GameManager.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/world/ZoneTrigger.hpp"

namespace game {

void ZoneManager::Reset() {
  instance_.Reset();
  totalEnemiesSpawned = 0;
}

void ZoneManager::Awake() {
  // A manager whose claim is refused leaves before the reset, so it cannot wipe the shared count
  // of the one in charge.
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  // The count covers this level only: a level without counted zones must not inherit an earlier
  // battle's enemies.
  totalEnemiesSpawned = 0;
}

void ZoneManager::Start() {
  playerTransform = world().FindWithTag("Player");
  if (!mobSpawner) mobSpawner = world().FindFirst<MobSpawner>();
  for (const auto& zone : zones) {
    if (!zone) continue;
    engine::Collider2D* collider = zone->zoneTriggerCollider.Get();
    if (!collider) continue;
    auto* trigger = collider->GetComponent<ZoneTrigger>();
    // An existing ZoneTrigger is reused, so a collider never ends up with two from here.
    if (!trigger) trigger = collider->gameObject().AddComponent<ZoneTrigger>();
    trigger->Initialize(this, zone);
    collider->SetIsTrigger(true);
  }
  if (!enemyPointerPrefab.empty()) {
    engine::GameObject* arrow = world().Instantiate(enemyPointerPrefab, transform().position(), 0);
    if (arrow) {
      arrow->SetActive(false);
      currentPointerInstance = arrow;
    } else {
      engine::Log::Warning("ZoneManager: no arrow template at '" + enemyPointerPrefab + "'; no enemy arrow.",
                           &gameObject());
    }
  }
}

void ZoneManager::ActivateZone(const std::shared_ptr<SpawnZone>& zone) {
  if (!zone || zone->isActivated) return;
  MobSpawner* spawner = mobSpawner.Get();
  if (!spawner) return;
  // Set only once a spawner is known, so a zone entered without one can be activated later. From
  // here on, repeated entries are ignored and cannot count the enemies twice.
  zone->isActivated = true;
  const int counted = zone->actualEnemyCount;
  if (counted > 0) {
    totalEnemiesSpawned += counted;
    enemiesRemaining += counted;
    CheckPointerActivation();
  }
  // Raised before the request, so the pair stays balanced even if the spawner calls back at once.
  ++pendingZoneSpawns;
  engine::Ref<ZoneManager> self(this);
  spawner->SpawnEnemiesInZone(zone, [self, counted](int created) {
    if (ZoneManager* manager = self.Get()) manager->OnZoneSpawned(counted, created);
  });
}

// The spawner may create fewer enemies than the zone counted (points missing) or one more (a zone
// without points still gets one): the count follows what was really created, or the level could
// never be cleared or would call its boss too early.
void ZoneManager::OnZoneSpawned(int counted, int created) {
  if (pendingZoneSpawns > 0) --pendingZoneSpawns;
  // With 6 counted and 4 created the difference is -2 and both counts drop by 2; with 0 counted
  // and 1 created both rise by 1. A negative result is treated as none created.
  const int difference = (created < 0 ? 0 : created) - counted;
  if (difference == 0) return;
  totalEnemiesSpawned += difference;
  enemiesRemaining += difference;
  CheckPointerActivation();
}

void ZoneManager::EnemyKilled(MobController* killedMob) {
  // Once the boss is requested the zone count is closed, so later deaths, the boss's included, do
  // not change it.
  if (bossSpawned) return;
  --enemiesRemaining;
  if (pointerActive && killedMob && closestEnemy.Get() == killedMob) closestEnemy.Reset();
  CheckPointerActivation();
}

void ZoneManager::Update() {
  if (GameManager::IsNextLevelArena) return;
  // An empty zone list passes AreAllZonesActivated, so without this check a level with no zones
  // and no enemies would call its boss on the first frame.
  const bool levelHasEnemies = totalEnemiesSpawned > 0 || !zones.empty();
  if (!bossSpawned && levelHasEnemies && pendingZoneSpawns == 0 && enemiesRemaining <= 0 && AreAllZonesActivated())
    SpawnBoss();
  if (pointerActive) UpdateEnemyPointer();
}

bool ZoneManager::AreAllZonesActivated() const {
  for (const auto& zone : zones)
    if (!zone || !zone->isActivated) return false;
  return true;
}

void ZoneManager::SpawnBoss() {
  if (bossPrefab.empty() || bossSpawned) return;
  // Set before the request because the callback may clear it again; setting it afterwards could
  // overwrite that and block the retry.
  bossSpawned = true;
  HidePointer();
  engine::Vector3 position = FindSpawnPointNearPlayer();
  MobSpawner* spawner = mobSpawner.Get();
  if (!spawner) {
    bossSpawned = false;
    return;
  }
  // A request the spawner refuses, or whose routine creates nothing, is asked again at a later
  // frame, so the level can still be cleared.
  engine::Ref<ZoneManager> self(this);
  spawner->SpawnBossFromPrefab(bossPrefab, position, [self](engine::GameObject* boss) {
    if (ZoneManager* manager = self.Get(); manager && !boss) manager->bossSpawned = false;
  });
}

engine::Vector3 ZoneManager::FindSpawnPointNearPlayer() {
  engine::GameObject* hero = playerTransform.Get();
  engine::GameObject* fallback = defaultBossSpawnPoint.Get();
  if (!hero) return fallback ? fallback->transform().position() : transform().position();
  const engine::Vector3 heroPosition = hero->transform().position();
  const int blocking = engine::LayerMask::GetMask({"Obstacles", "WaterTiles", "Objects_Collider"});
  // Tries up to ten random points within 5 units of the hero and takes the first with no blocking
  // collider within 0.5. If all fail, the default point is used, or else a spot 2 units to the
  // hero's right, which is not tested.
  for (int attempt = 0; attempt < 10; ++attempt) {
    engine::Vector2 offset = engine::Random::InsideUnitCircle() * 5.0f;
    engine::Vector2 point{heroPosition.x + offset.x, heroPosition.y + offset.y};
    if (!engine::Physics2D::OverlapCircle(point, 0.5f, blocking)) return {point.x, point.y, heroPosition.z};
  }
  if (fallback) return fallback->transform().position();
  return heroPosition + engine::Vector3{2, 0, 0};
}

void ZoneManager::CheckPointerActivation() {
  if (!currentPointerInstance || !playerTransform) return;
  const bool wanted = AreAllZonesActivated() && !bossSpawned && totalEnemiesSpawned > 0 && enemiesRemaining >= 1 &&
                      enemiesRemaining <= enemyThresholdForPointer;
  if (!wanted) {
    if (pointerActive) HidePointer();
    return;
  }
  if (pointerActive) {
    if (!IsLive(closestEnemy.Get())) FindClosestEnemy();
    return;
  }
  // Must be set before the search, since FindClosestEnemy returns at once while the pointer is
  // off.
  pointerActive = true;
  currentPointerInstance->SetActive(true);
  FindClosestEnemy();
  UpdateEnemyPointer();
}

void ZoneManager::FindClosestEnemy() {
  engine::GameObject* hero = playerTransform.Get();
  if (!pointerActive || !hero) return;
  const engine::Vector3 from = hero->transform().position();
  MobController* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (const auto& entry : MobSpawner::spawnedMobs) {
    engine::GameObject* object = entry.Get();
    if (!object) continue;
    auto* mob = object->GetComponent<MobController>();
    if (!IsLive(mob)) continue;
    engine::Vector3 at = object->transform().position();
    float dx = at.x - from.x, dy = at.y - from.y;
    // Squared distance is enough to compare and saves the root. Depth is ignored.
    float distance = dx * dx + dy * dy;
    if (distance < bestDistance) {
      bestDistance = distance;
      best = mob;
    }
  }
  // Becomes null when no live enemy was found, which drops the old target.
  closestEnemy = best;
}

void ZoneManager::UpdateEnemyPointer() {
  engine::GameObject* hero = playerTransform.Get();
  engine::GameObject* arrow = currentPointerInstance.Get();
  if (!pointerActive || !hero || !arrow) return;
  if (!IsLive(closestEnemy.Get())) {
    FindClosestEnemy();
    if (!closestEnemy) {
      // The counts may still want the arrow, for example while an enemy is dying; it then stays on
      // and the search repeats next frame.
      CheckPointerActivation();
      return;
    }
  }
  const engine::Vector3 from = hero->transform().position();
  const engine::Vector3 to = closestEnemy->transform().position();
  arrow->transform().SetPosition(from + engine::Vector3{0, 3, 0});
  float dx = to.x - from.x, dy = to.y - from.y;
  float length = std::sqrt(dx * dx + dy * dy);
  if (length < 0.00001f) {
    dx = 0;
    dy = 0;
  } else {
    dx /= length;
    dy /= length;
  }
  // The arrow is drawn pointing up, hence the 90 degrees taken off: an enemy straight to the right
  // gives 0 - 90 = -90, one straight above gives 90 - 90 = 0.
  arrow->transform().SetRotation(engine::math::Atan2Deg(dy, dx) - 90.0f);
}

void ZoneManager::HidePointer() {
  if (engine::GameObject* arrow = currentPointerInstance.Get()) arrow->SetActive(false);
  pointerActive = false;
  closestEnemy.Reset();
}

// A mob marked preDeath still exists but no longer counts as a target.
bool ZoneManager::IsLive(const MobController* mob) { return mob && !mob->preDeath; }

}  // namespace game
