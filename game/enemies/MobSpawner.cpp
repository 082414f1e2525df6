/*
 * Creates the enemies of a level: groups in spawn zones, single arena enemies, the boss and the
 * demons summoned around a point. Each path copies a template, gives it a look, then writes
 * health, damage, speed and ranges onto its MobController, with elites built on top of an ordinary
 * enemy. Zone groups and the boss run as routines that wait between steps and report through a
 * callback when they end, however they end. Zone enemies, bosses and demons are tracked in
 * spawnedMobs, which the boss limit counts; arena enemies are not.
 */
#include "game/enemies/MobSpawner.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/platform/PreferencesStore.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/LookPictures.hpp"
#include "game/characters/SpriteCollection.hpp"
#include "game/core/GameManager.hpp"
#include "game/enemies/EnemyKindDatabase.hpp"
#include "game/enemies/MobController.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/SpawnZone.hpp"
#include "game/world/UI/ArenaUIManager.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

void ApplyPreset(GameObject& object, const std::string& preset) {
  if (auto* builder = object.GetComponent<CharacterBuilder>()) builder->SetMob(preset);
}

// Multiplies the current scale, so successive calls combine: a size factor of 1.1 followed by an
// elite factor of 1.5 gives 1.65. Depth is left alone.
void ScaleObject(GameObject& object, float factor) {
  Vector3 s = object.transform().localScale();
  object.transform().SetLocalScale({s.x * factor, s.y * factor, s.z});
}

}  // namespace

// Returns the spawner to its starting state, including the base health and damage that zone, arena
// and boss figures are multiplied from.
void MobSpawner::Reset() {
  ResetBossSpawnFlag();
  spawnedMobs.clear();
  baseMobHealth = 22;
  baseMobDamage = 2.4f;
}

// Drops the given object and, in the same pass, any references whose object is already gone, which
// keeps the list from growing with dead entries.
void MobSpawner::Forget(GameObject* object) {
  std::erase_if(spawnedMobs, [object](const engine::Ref<GameObject>& r) { return !r || r.Get() == object; });
}

// ---------------------------------------------------------------- start and prewarm

void MobSpawner::Start() {
  player = world().FindWithTag("Player");
  spawnedMobs.clear();
  // Level 1 is the floor, as names and mobLevel are taken from this value.
  locationLevel = std::max(1, GameManager::GetCurrentEffectiveLevel());
  // The boss look joins the prewarm list only when it is not there yet, so running Start again
  // does not add it twice.
  if (addBossTypeToPrewarm && !bossCharacterBuilderType.empty() &&
      std::find(enemyTypesToPrewarm.begin(), enemyTypesToPrewarm.end(), bossCharacterBuilderType) ==
          enemyTypesToPrewarm.end())
    enemyTypesToPrewarm.push_back(bossCharacterBuilderType);
  if (!mobPrefab.empty()) {
    // Every look the level may spawn gets its pictures read now, in the level's first frame while
    // the loading screen still covers it: a first spawn of a kind then only composes, and the
    // prewarm composes the common looks, one a frame.
    if (readLevelLooksAtStart)
      if (auto collection = SpriteCollection::Default())
        for (const std::string& name : LooksItMaySpawn()) DecodeLookPictures(*collection, name);
    StartRoutine(PrewarmRoutine());
  }
}

// Collects each look name once, in the order first met, from the prewarm list, the enemy kinds,
// the boss looks, the demon and the unlocked allies. Empty names are skipped.
std::vector<std::string> MobSpawner::LooksItMaySpawn() const {
  std::vector<std::string> looks;
  auto add = [&looks](const std::string& name) {
    if (!name.empty() && std::find(looks.begin(), looks.end(), name) == looks.end()) looks.push_back(name);
  };
  for (const std::string& name : enemyTypesToPrewarm) add(name);
  for (const EnemyKind& kind : EnemyKindDatabase::All()) add(kind.name);
  add(bossCharacterBuilderType);
  for (const std::string& name : possibleBossTypes) add(name);
  add(kDemonLook);
  // Only the classes the player has unlocked can be summoned during the level.
  if (const AllyProgressionManager* progression = AllyProgressionManager::Instance(); progression && allyDatabase)
    for (const AllyClassData* data : allyDatabase->GetAllAllyData())
      if (data && progression->GetAllyLevel(data->allyId) > 0) add(data->allyId);
  return looks;
}

// Builds each look once on a throwaway copy of the enemy template, so the cost is paid here rather
// than at the first real spawn. It takes one look a frame to avoid a long stall.
engine::Routine MobSpawner::PrewarmRoutine() {
  co_await engine::WaitSeconds{0.1f};
  std::vector<std::string> done;
  // Loops over a copy of the list, because the routine waits between names and a change to the
  // member meanwhile would invalidate the iteration.
  for (const std::string& name : std::vector<std::string>(enemyTypesToPrewarm)) {
    if (name.empty() || std::find(done.begin(), done.end(), name) != done.end()) continue;
    done.push_back(name);
    // The copy is placed far from the level and switched off at once, so it takes no part in play
    // while it is dressed.
    GameObject* copy = world().Instantiate(mobPrefab, {-1000, -1000, -1000});
    // Every name uses the same template, so if one copy cannot be made the others are not tried. A
    // template without a builder ends the routine in the same way.
    if (!copy) co_return;
    copy->SetActive(false);
    auto* builder = copy->GetComponent<CharacterBuilder>();
    if (!builder) {
      world().DestroyImmediate(copy);
      co_return;
    }
    builder->SetMob(name);
    // The copy's health bar hangs under the scene canvas, not under the copy.
    if (auto* mob = copy->GetComponent<MobController>(); mob && mob->healthBar) world().Destroy(mob->healthBar.Get());
    world().Destroy(copy);
    co_await engine::NextFrame{};
  }
}

// ---------------------------------------------------------------- levels and places

float MobSpawner::GetLevelMultiplier() const {
  // Growth compounds per level: with a scale factor of 0.1, level 1 gives 1, level 2 gives 1.1 and
  // level 3 gives 1.21.
  const int level = GameManager::GetCurrentEffectiveLevel();
  return std::pow(1.0f + levelScaleFactor, static_cast<float>(level - 1));
}

// Skips references that are empty or point to an object already marked destroyed, so a boss on its
// way out does not block the next.
int MobSpawner::CountActiveBosses() const {
  int count = 0;
  for (const auto& ref : spawnedMobs) {
    GameObject* object = ref.Get();
    if (!object || object->IsDestroyed()) continue;
    if (auto* mob = object->GetComponent<MobController>(); mob && mob->isBoss) ++count;
  }
  return count;
}

// Without a list of possible types the single configured look is used.
std::string MobSpawner::GetRandomBossType() const {
  if (possibleBossTypes.empty()) return bossCharacterBuilderType;
  return possibleBossTypes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(possibleBossTypes.size())))];
}

// A point is blocked when any configured obstacle map has a tile in its cell. With no maps
// configured, every point counts as walkable.
bool MobSpawner::IsSpawnPointWalkable(Vector3 worldPoint) const {
  for (const auto& ref : obstacleTilemaps)
    if (const engine::Tilemap* map = ref.Get(); map && map->HasTile(map->WorldToCell(worldPoint))) return false;
  return true;
}

// Tries random points within the radius and returns the first walkable one. When all attempts fail
// it returns the player's own position, and without a player the spawner's; neither of these is
// tested.
Vector3 MobSpawner::FindValidSpawnPointNearPlayer(float radius, int maxAttempts) const {
  GameObject* hero = player.Get();
  if (!hero) return transform().position();
  const Vector3 at = hero->transform().position();
  for (int i = 0; i < maxAttempts; ++i) {
    Vector2 offset = engine::Random::InsideUnitCircle() * radius;
    Vector3 point{at.x + offset.x, at.y + offset.y, at.z};
    if (IsSpawnPointWalkable(point)) return point;
  }
  return at;
}

void MobSpawner::SetLocationLevel(int level) { locationLevel = std::max(1, level); }

// The configured maps win; only when there are none are the level's maps looked up by object name.
// Objects that are missing or have no tilemap are left out, so the list may be empty.
TilemapList MobSpawner::EnemyObstacleTilemaps() const {
  if (!obstacleTilemaps.empty()) return obstacleTilemaps;
  TilemapList list;
  for (const char* name : {"WaterTiles", "Objects_Collider"})
    if (GameObject* object = world().Find(name))
      if (auto* map = object->GetComponent<engine::Tilemap>()) list.emplace_back(map);
  return list;
}

void MobSpawner::ShowSpawnEffect(Vector3 position) {
  if (enemySpawnEffect.empty()) return;
  GameObject* effect = world().Instantiate(enemySpawnEffect, position);
  if (!effect) return;
  // Sorting order and depth are both forced, so the effect is drawn over the ground and the
  // characters whatever its template says.
  for (engine::Renderer* r : effect->GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder = 40;
  Vector3 p = effect->transform().position();
  effect->transform().SetPosition({p.x, p.y, -5});
}

// ---------------------------------------------------------------- kinds, elites and affixes

void MobSpawner::ApplyKind(MobController& mob, const EnemyKind& kind, float moveSpeed) {
  mob.projectilePrefab = kind.projectile;
  mob.isRanged = kind.isRanged();
  mob.isArcher = kind.role == EnemyRole::Archer;
  mob.isMage = kind.role == EnemyRole::Mage;
  mob.moveSpeed = moveSpeed;
}

// Multiplies the current values, so it must run once per enemy: a speed of 2 becomes 2.4 and a
// cooldown of 1 becomes 0.8. AssignAffixes ensures this by never listing Fast twice.
void MobSpawner::AddFast(MobController& mob) {
  mob.moveSpeed *= 1.2f;
  mob.attackCD *= 0.8f;
}

// Fills the affix list in one of two ways: the forced list exactly as configured, without
// duplicates, or a random draw. Speed and cooldown must already be set, as Fast changes them on
// the spot.
void MobSpawner::AssignAffixes(MobController& mob) {
  mob.activeAffixes.clear();
  if (forceSpecificAffixes) {
    for (EliteAffix affix : affixesToForce) {
      if (affix == EliteAffix::None ||
          std::find(mob.activeAffixes.begin(), mob.activeAffixes.end(), affix) != mob.activeAffixes.end())
        continue;
      mob.activeAffixes.push_back(affix);
      if (affix == EliteAffix::Fast) AddFast(mob);
    }
    mob.UpdateAffixDisplay();
    return;
  }
  bool fastFromKey = false;
  if (GameManager::HasKeyAffix(NegativeKeyAffix::EnemyFastAffixChance)) {
    mob.activeAffixes.push_back(EliteAffix::Fast);
    AddFast(mob);
    fastFromKey = true;
  }
  int count = engine::Random::Range(minAffixes, maxAffixes + 1);
  // The Fast given by the key uses up one place. Raising the count to 2 leaves room for a rolled
  // affix beside it, but only where maxAffixes allows two.
  if (fastFromKey && count < 2 && maxAffixes >= 2) count = 2;
  std::vector<EliteAffix> candidates;
  // Starts at 1, so value 0 is left out of the draw, and so is an affix the enemy already has.
  for (int v = 1; v < kEliteAffixCount; ++v) {
    auto affix = static_cast<EliteAffix>(v);
    if (std::find(mob.activeAffixes.begin(), mob.activeAffixes.end(), affix) == mob.activeAffixes.end())
      candidates.push_back(affix);
  }
  // Affixes already given count towards the total: a count of 2 with Fast from the key leaves one
  // pick. The result can be zero or negative, and then the loop below does not run.
  int picks = std::min(count - static_cast<int>(mob.activeAffixes.size()), static_cast<int>(candidates.size()));
  for (int i = 0; i < picks; ++i) {
    int index = engine::Random::Range(0, static_cast<int>(candidates.size()));
    EliteAffix affix = candidates[static_cast<size_t>(index)];
    // Taking the pick out of the candidates keeps the same affix from being drawn twice.
    candidates.erase(candidates.begin() + index);
    mob.activeAffixes.push_back(affix);
    if (affix == EliteAffix::Fast) AddFast(mob);
  }
  mob.UpdateAffixDisplay();
}

// Turns a finished zone enemy into an elite. Health is set afresh from the base, replacing the
// ordinary roll, while damage builds on the rolled value. The elite scale multiplies the random
// size already applied, and affixes come last because they alter the final speed.
void MobSpawner::MakeZoneElite(MobController& mob, const std::string& kindName, float m, float rolledDamage) {
  mob.isElite = true;
  mob.gameObject().name = locationLevel >= 2 ? engine::Format("Elite {0}_Lvl{1}", kindName, locationLevel)
                                             : "Elite " + kindName;
  mob.SetMaxHP(m * baseMobHealth * eliteHealthMultiplier, true);
  mob.damage = eliteDamageMultiplier * rolledDamage;
  ScaleObject(mob.gameObject(), eliteScaleMultiplier);
  AssignAffixes(mob);
}

// ---------------------------------------------------------------- zone enemies

void MobSpawner::SpawnEnemiesInZone(std::shared_ptr<SpawnZone> zone, std::function<void(int)> onSpawnComplete) {
  // The routine holds its own share of the zone, so the zone stays alive through the delays even
  // if the caller lets go of it.
  StartRoutine(ZoneRoutine(std::move(zone), std::move(onSpawnComplete)));
}

engine::Routine MobSpawner::ZoneRoutine(std::shared_ptr<SpawnZone> zone, std::function<void(int)> onSpawnComplete) {
  // The count is reported however the routine ends, also when the scene goes first.
  struct Report {
    std::function<void(int)> callback;
    int created = 0;
    explicit Report(std::function<void(int)> c) : callback(std::move(c)) {}
    ~Report() {
      if (callback) callback(created);
    }
  } report(std::move(onSpawnComplete));

  if (mobPrefab.empty() || !zone) co_return;
  const float eliteChance = zone->eliteSpawnChance;
  // Works on a copy of the points, since the zone's own list may change while the routine waits.
  std::vector<engine::Ref<GameObject>> points = zone->spawnPoints;
  // A zone without points makes at most one enemy, at its trigger, whatever its enemy count says.
  if (points.empty()) {
    if (engine::Collider2D* trigger = zone->zoneTriggerCollider.Get())
      if (SpawnZoneEnemy(trigger->transform().position(), eliteChance)) report.created = 1;
    co_return;
  }
  const int total = zone->actualEnemyCount;
  const int n = static_cast<int>(points.size());
  std::vector<bool> used(points.size(), false);
  int usedCount = 0;
  for (int i = 0; i < total; ++i) {
    // Once every point has been used a new round begins. With 3 points and 7 enemies, the marks
    // are cleared before the fourth and the seventh, as long as no draw had to settle for a used
    // point.
    if (usedCount >= n) {
      std::fill(used.begin(), used.end(), false);
      usedCount = 0;
    }
    // Unused points first; after 2n draws the next drawn point is taken whatever it is.
    int index = engine::Random::Range(0, n);
    for (int draws = 1; used[static_cast<size_t>(index)]; ++draws) {
      index = engine::Random::Range(0, n);
      if (draws >= 2 * n) break;
    }
    // A used point taken after too many draws is not counted again, so usedCount stays equal to
    // the number of marks set.
    if (!used[static_cast<size_t>(index)]) {
      used[static_cast<size_t>(index)] = true;
      ++usedCount;
    }
    GameObject* point = points[static_cast<size_t>(index)].Get();
    // A point removed since the zone was made is replaced by another live one (or the trigger), so
    // the zone still makes every enemy it counted.
    if (!point || point->IsDestroyed()) {
      point = nullptr;
      for (const auto& ref : points)
        if (GameObject* other = ref.Get(); other && !other->IsDestroyed()) {
          point = other;
          break;
        }
    }
    // Stays empty when neither a live point nor a trigger is left; that enemy is then skipped and
    // not counted.
    std::optional<Vector3> at;
    if (point)
      at = point->transform().position();
    else if (engine::Collider2D* trigger = zone->zoneTriggerCollider.Get())
      at = trigger->transform().position();
    if (at && SpawnZoneEnemy(*at, eliteChance)) ++report.created;
    // The wait also follows the last enemy, so the count is reported one delay after the final
    // spawn.
    co_await engine::WaitSeconds{spawnDelayBetweenEnemies};
  }
}

// Makes one ordinary enemy and then may promote it. All stats are written before the elite roll,
// because MakeZoneElite multiplies the size, damage and speed set here. Returns null when no
// usable enemy was made.
MobController* MobSpawner::SpawnZoneEnemy(Vector3 position, float eliteChance) {
  GameObject* object = world().Instantiate(mobPrefab, position);
  if (!object) {
    engine::Log::Warning("MobSpawner: no enemy template at \"" + mobPrefab + "\"", &gameObject());
    return nullptr;
  }
  spawnedMobs.emplace_back(object);
  auto* mob = object->GetComponent<MobController>();
  if (!mob) {
    world().Destroy(object);
    // The entry was added before the component check, so it has to be taken out again here.
    Forget(object);
    return nullptr;
  }

  const int roll = engine::Random::Range(0, EnemyKindDatabase::kKindCount);
  const EnemyKind& kind = EnemyKindDatabase::ByRoll(roll);
  const float sizeFactor = engine::Random::Range(0.9f, 1.15f);
  const float sightFactor = engine::Random::Range(0.8f, 1.3f);
  const float reachFactor = engine::Random::Range(0.9f, 1.3f);
  const float m = GetLevelMultiplier();
  const float speed = engine::Random::Range(kind.minMoveSpeed, kind.maxMoveSpeed);

  ApplyPreset(*object, kind.name);
  object->name = locationLevel >= 2 ? engine::Format("{0}_Lvl{1}", kind.name, locationLevel) : kind.name;

  float healthFactor = 1, damageFactor = 1;
  // The two health affixes exclude each other; if both are active, the increase wins.
  if (GameManager::HasKeyAffix(NegativeKeyAffix::IncreasedEnemyHealth))
    healthFactor = 1.3f;
  else if (GameManager::HasKeyAffix(PositiveKeyAffix::ReducedEnemyHealth))
    healthFactor = 0.7f;
  if (GameManager::HasKeyAffix(NegativeKeyAffix::IncreasedEnemyDamage)) damageFactor = 1.2f;
  // The stored expedition level decides this, not the effective one, and key mode never counts as
  // a first level.
  const bool firstLevel = GameManager::CurrentGameMode == GameMode::Expedition &&
                          engine::PreferencesStore::GetInt(GameManager::LocationLevelKey, 1) == 1;
  const float healthRoll = engine::Random::Range(0.9f, 1.1f);
  const float damageRoll = engine::Random::Range(0.9f, 1.1f);
  // The first level uses fixed figures instead of the base values. With the base health of 22 set
  // by Reset, a middle roll at multiplier 1 gives 17 there and 22 otherwise.
  const float health = firstLevel ? m * 17 * healthRoll : m * baseMobHealth * healthRoll;
  // With the base damage of 2.4, a middle roll at multiplier 1 gives 1.8, against 2 on the first
  // level.
  const float rolledDamage =
      firstLevel ? m * 2 * damageRoll * damageFactor : m * 0.75f * baseMobDamage * damageRoll * damageFactor;
  mob->SetMaxHP(health * healthFactor, true);
  mob->damage = rolledDamage;

  mob->isBoss = false;
  mob->isElite = false;
  mob->activeAffixes.clear();
  ApplyKind(*mob, kind, speed);
  ScaleObject(*object, sizeFactor);
  ShowSpawnEffect(position);

  // Ranged enemies stop much farther away: a reach factor of 0.9 gives 4.5 for them and 1.35 for
  // melee.
  mob->distanceAttack = reachFactor * (mob->isRanged ? 5.0f : 1.5f);
  // The factor starts at 0.8, so a ranged enemy sees at least 6.4 units and a melee one at least
  // 7.2.
  mob->detectionRange = std::max(1.0f, sightFactor * (mob->isRanged ? 8.0f : 9.0f));
  mob->obstacleTilemaps = EnemyObstacleTilemaps();

  if (engine::Random::Value() < eliteChance) {
    MakeZoneElite(*mob, kind.name, m, rolledDamage);
  } else {
    mob->isElite = false;
    mob->UpdateAffixDisplay();
  }
  mob->mobLevel = locationLevel;
  return mob;
}

// ---------------------------------------------------------------- arena enemies

GameObject* MobSpawner::SpawnArenaEnemy(Vector3 position, ArenaManager* arenaManager, float healthMultiplier,
                                        float damageMultiplier, float scaleMultiplier) {
  if (mobPrefab.empty()) return nullptr;
  GameObject* object = world().Instantiate(mobPrefab, position);
  if (!object) return nullptr;
  auto* mob = object->GetComponent<MobController>();
  if (!mob) {
    world().Destroy(object);
    return nullptr;
  }
  const int roll = engine::Random::Range(0, EnemyKindDatabase::kKindCount);
  const EnemyKind& kind = EnemyKindDatabase::ByRoll(roll);
  const float speed = engine::Random::Range(kind.minMoveSpeed, kind.maxMoveSpeed);
  // Without a manager the name shows wave 0, while mobLevel below falls back to 1.
  const int wave = arenaManager ? arenaManager->currentWave : 0;
  object->name = engine::Format("Arena_{0}_Wave{1}", kind.name, wave);
  ApplyPreset(*object, kind.name);

  const float health = baseMobHealth * healthMultiplier;
  const float hit = baseMobDamage * damageMultiplier;
  mob->SetMaxHP(health, true);
  mob->damage = hit;
  mob->isBoss = false;
  mob->isElite = false;
  mob->activeAffixes.clear();
  mob->UpdateAffixDisplay();
  ApplyKind(*mob, kind, speed);
  ScaleObject(*object, scaleMultiplier);
  mob->distanceAttack = mob->isRanged ? 5.0f : 1.5f;
  mob->detectionRange = mob->isRanged ? 8.0f : 9.0f;
  mob->obstacleTilemaps = EnemyObstacleTilemaps();
  // The arena's death tracker is bound here once the arena exists.
  ShowSpawnEffect(position);

  // The promotion starts again from the unpromoted health and hit values, so these replace what
  // was set above. Only the scale builds on the present one, and affixes follow once the speed is
  // known.
  if (engine::Random::Value() < arenaEliteChance) {
    mob->isElite = true;
    object->name = "Elite_" + object->name;
    mob->SetMaxHP(health * eliteHealthMultiplier, true);
    mob->damage = hit * eliteDamageMultiplier;
    ScaleObject(*object, eliteScaleMultiplier);
    AssignAffixes(*mob);
  }
  mob->mobLevel = arenaManager ? arenaManager->currentWave : 1;
  return object;
}

// ---------------------------------------------------------------- the level boss

GameObject* MobSpawner::SpawnBossFromPrefab(const std::string& bossPrefabOverride, Vector3 position,
                                            std::function<void(GameObject*)> onBossRequestDone) {
  if (bossAlreadySpawnedOnLevel || isBossSpawningGlobal || CountActiveBosses() >= maxBossesAllowed ||
      bossPrefabOverride.empty()) {
    if (onBossRequestDone) onBossRequestDone(nullptr);
    return nullptr;
  }
  // Both flags are set before the routine starts, so a second request made during the spawn delay
  // is refused. They are static, so this holds across spawners too.
  bossAlreadySpawnedOnLevel = true;
  isBossSpawningGlobal = true;
  StartRoutine(BossRoutine(bossPrefabOverride, position, std::move(onBossRequestDone)));
  return nullptr;
}

// The path is taken by value, as the routine outlives the call that started it.
engine::Routine MobSpawner::BossRoutine(std::string prefab, Vector3 position,
                                        std::function<void(GameObject*)> onBossRequestDone) {
  // On every way out, also when the routine is abandoned with its scene: the spawning flag drops,
  // and a request that made no boss gives the level its request back.
  struct Finish {
    std::function<void(GameObject*)> callback;
    engine::Ref<GameObject> boss;
    explicit Finish(std::function<void(GameObject*)> c) : callback(std::move(c)) {}
    ~Finish() {
      isBossSpawningGlobal = false;
      if (!boss) bossAlreadySpawnedOnLevel = false;
      if (callback) callback(boss.Get());
    }
  } finish(std::move(onBossRequestDone));

  if (ArenaUIManager* hud = ArenaUIManager::Instance()) hud->ShowStatusMessage("BOSS APPEARS!", 2);
  co_await engine::WaitSeconds{bossSpawnDelay};
  // Counted again, because another boss may have appeared during the delay.
  if (CountActiveBosses() >= maxBossesAllowed) co_return;

  // The requested place is kept if it is walkable; otherwise up to 20 points within 5 units of the
  // player are tried.
  const Vector3 at = IsSpawnPointWalkable(position) ? position : FindValidSpawnPointNearPlayer(5, 20);
  GameObject* object = world().Instantiate(prefab, at);
  if (!object) {
    engine::Log::Warning("MobSpawner: no boss template at \"" + prefab + "\"", &gameObject());
    co_return;
  }
  spawnedMobs.emplace_back(object);
  const std::string look = GetRandomBossType();
  object->name = "BOSS_" + look;
  auto* mob = object->GetComponent<MobController>();
  if (!mob) {
    world().Destroy(object);
    Forget(object);
    co_return;
  }
  ApplyPreset(*object, look);
  mob->obstacleTilemaps = EnemyObstacleTilemaps();
  mob->isBoss = true;
  mob->isElite = false;

  // The early-boss rules read the stored expedition level, as the zone enemies' first-level rule
  // does; the level multiplier follows the effective level (a rift's key level).
  const float m = GetLevelMultiplier();
  const int level = engine::PreferencesStore::GetInt(GameManager::LocationLevelKey, 1);
  const bool arena = GameManager::IsNextLevelArena;
  // Outside the arena the first two expedition levels use fixed health factors in place of the
  // configured one. At multiplier 1 and base health 22, level 1 gives 55 and level 2 gives 66.
  float healthFactor = bossHealthMultiplier;
  if (!arena && level == 1)
    healthFactor = 2.5f;
  else if (!arena && level == 2)
    healthFactor = 3;
  mob->SetMaxHP(m * baseMobHealth * healthFactor, true);
  if (!arena && level <= 4) bossDamageMultiplier = 4;
  mob->damage = m * baseMobDamage * bossDamageMultiplier;

  if (locationLevel >= 2) object->name = engine::Format("BOSS_{0}_Lvl{1}", look, locationLevel);
  mob->moveSpeed = bossMoveSpeed;
  mob->projectilePrefab.clear();
  // A boss fights in melee whatever its template was set to, which matches the short attack
  // distance below.
  mob->isRanged = mob->isArcher = mob->isMage = false;
  mob->attackCD = bossAttackCooldown;
  mob->detectionRange = 10;
  mob->distanceAttack = 1.5f;
  ScaleObject(*object, bossScaleMultiplier);
  mob->activeAffixes.clear();
  mob->UpdateAffixDisplay();
  BossAbilityType ability = bossAbilityToForce;
  // A forced ability of None counts as no choice and is rolled like the rest. The roll starts at
  // 1, so value 0 does not come up.
  if (!forceSpecificBossAbility || ability == BossAbilityType::None)
    ability = static_cast<BossAbilityType>(engine::Random::Range(1, kBossAbilityTypeCount));
  mob->InitializeBossAbility(ability);
  mob->mobLevel = locationLevel;
  // Set only once the boss is complete, so each earlier exit makes Finish report null and allow a
  // new request.
  finish.boss = object;
  // The spawning flag and the callback wait for this pause too, as Finish runs when the routine
  // ends.
  co_await engine::WaitSeconds{0.5f};
}

// ---------------------------------------------------------------- demons

void MobSpawner::SpawnDemonsAround(Vector3 centerPosition, int numberOfDemons, float searchRadius, float bossDamage) {
  const std::string& prefab = demonMobPrefab.empty() ? mobPrefab : demonMobPrefab;
  if (prefab.empty() || demonExplosionPrefab.empty() || numberOfDemons <= 0) return;
  const int blocking = engine::LayerMask::GetMask({"Obstacles", "WaterTiles", "Objects_Collider", "Enemy"});
  const TilemapList obstacles = EnemyObstacleTilemaps();
  int made = 0;
  // Attempts are limited to three per demon so that a crowded place cannot loop forever: for 4
  // demons it stops after 12 tries, perhaps with fewer made.
  for (int attempt = 0; attempt < 3 * numberOfDemons && made < numberOfDemons; ++attempt) {
    Vector2 offset = engine::Random::InsideUnitCircle() * searchRadius;
    Vector3 point{centerPosition.x + offset.x, centerPosition.y + offset.y, centerPosition.z};
    // A point needs 0.4 units of free space. Enemies are in the mask as well, so demons are not
    // placed on top of them; a blocked point uses up an attempt.
    if (engine::Physics2D::OverlapCircle(point.xy(), 0.4f, blocking)) continue;
    GameObject* object = world().Instantiate(prefab, point);
    if (!object) return;
    auto* mob = object->GetComponent<MobController>();
    if (!mob) {
      // The template cannot make demons; nothing more is tried.
      world().Destroy(object);
      return;
    }
    // Tracked only after the component check, so unlike SpawnZoneEnemy the failure path has no
    // entry to remove.
    spawnedMobs.emplace_back(object);
    object->name = "Summoned Demon";
    ApplyPreset(*object, kDemonLook);
    mob->InitializeAsSummonedDemon(demonLifetime, demonExplosionRadius, bossDamage, demonExplosionPrefab, &obstacles,
                                   demonHealthMultiplier, demonDamageMultiplier, demonSpeedMultiplier);
    mob->mobLevel = locationLevel;
    ShowSpawnEffect(point);
    ++made;
  }
}

}  // namespace game
