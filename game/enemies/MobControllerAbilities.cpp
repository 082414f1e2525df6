// Elites, bosses and demons: the affixes, the boss abilities and the summoned demon's fuse.
#include <algorithm>
#include <cmath>

#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/enemies/DelayedExplosionController.hpp"
#include "game/enemies/FieryTrailController.hpp"
#include "game/enemies/HazardTargets.hpp"
#include "game/enemies/MobController.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/enemies/PoisonCloudController.hpp"
#include "game/enemies/SmokeCloudController.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Heals by a share of the damage this enemy dealt. vampiricHealPercent multiplies the damage
// directly, so it is a fraction: at 0.2 a hit of 50 heals 10. A hit that dealt nothing, or an
// enemy without the affix, changes nothing.
void MobController::ApplyVampiricHeal(float damageDealt) {
  if (!HasAffix(EliteAffix::Vampiric) || damageDealt <= 0) return;
  TakeHeal(vampiricHealPercent * damageDealt, "Unknown");
}

// Rebuilds the label from the current flags and affixes, so it has to run again after either
// changes. Elite affixes win over the boss text, and an elite with an empty affix list falls
// through to the other branches.
void MobController::UpdateAffixDisplay() {
  engine::Text* label = affixDisplayLabel.Get();
  if (!label) return;
  if (isElite && !activeAffixes.empty()) {
    std::string text;
    for (EliteAffix affix : activeAffixes) {
      // The separator goes in before every affix but the first, outside the colour tags, so it
      // keeps the label's own colour. An affix with no entry in affixColors falls back to #FFFF00.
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

// Picks the one ability that HandleBossAbilities will run and gives it a random first wait, a part
// of the full cooldown, so bosses spawned together do not act in step. With a smoke bomb cooldown
// of 10 the first bomb waits between 4 and 7 seconds.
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
  // The spawner is looked up only when isBoss is already set, so that flag must be set before this
  // call. SummonDemons does nothing without the spawner.
  if (isBoss) mobSpawner = world().FindFirst<MobSpawner>();
}

// Turns a freshly spawned enemy into a demon with a fuse. The lifetime must be above zero, because
// HandleSummonedDemonBehavior treats a timer at or below zero as no fuse at all. Health and damage
// are computed from the spawner's base values, but speed is scaled in place, so a second call
// would multiply it again.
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
  // The scaled speed becomes the reference speed too, so the multiplier is part of the demon's
  // normal pace.
  originalMoveSpeed = moveSpeed;
  // The obstacle list is replaced before InitializePathfinding runs. A null commonObstacles leaves
  // it empty.
  obstacleTilemaps.clear();
  if (commonObstacles) obstacleTilemaps = *commonObstacles;
  InitializePathfinding();
  // The rank flags and affixes are cleared before UpdateAffixDisplay, which then takes its last
  // branch and hides the label. With isBoss off, HandleBossAbilities also returns at once.
  isBoss = false;
  isElite = false;
  activeAffixes.clear();
  UpdateAffixDisplay();
  isRanged = isArcher = isMage = false;
  distanceAttack = 1.5f;
  detectionRange = 6;
}

// Drops burning patches at a fixed interval while the enemy runs. The timer is set to the interval
// rather than added to it, so a long frame still leaves one patch, not several.
void MobController::HandleFieryTrail(float dt) {
  if (!isElite || !HasAffix(EliteAffix::Fiery)) return;
  if (Pose() != AnimationState::Running) {
    // Standing still resets the wait, so the first patch appears on the first frame of the next
    // run.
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
  // The patch gets 7% of the enemy's damage as it stands now: 100 damage gives 7. A patch without
  // the controller would never be set up, so it is removed shortly after.
  if (auto* trail = patch->GetComponent<FieryTrailController>())
    trail->Initialize(fieryTrailDuration, 0.07f * damage, fieryTrailTickInterval, &gameObject());
  else
    world().Destroy(patch, 0.1f);
}

namespace {
// Teleport effects draw just in front of the enemy and above the other effects.
void SetUpTeleportEffect(GameObject* effect, float depth) {
  // A null effect is accepted, so callers can pass the result of Instantiate, or no effect at all,
  // without testing it first.
  if (!effect) return;
  Vector3 p = effect->transform().position();
  effect->transform().SetPosition({p.x, p.y, depth - 0.1f});
  for (auto* r : effect->GetComponentsInChildren<engine::Renderer>(true)) r->sortingOrder = 110;
}
}  // namespace

// Tries up to 15 random points on a ring around the target and takes the first that is walkable,
// unobstructed and far enough from where the enemy stands. On failure it returns false and leaves
// spot untouched.
bool MobController::FindTeleportTargetPosition(Vector3& spot) {
  GameObject* target = currentTarget.Get();
  if (!target || !grid) return false;
  const Vector3 centre = target->transform().position();
  const int mask = engine::LayerMask::GetMask({"Obstacles", "WaterTiles", "Objects_Collider", "Enemy", "Player", "Called"});
  for (int attempt = 0; attempt < 15; ++attempt) {
    const float angle = engine::Random::Range(0.0f, 360.0f) * engine::kDeg2Rad;
    // The ring lies just inside attack range, with a floor of 1.5. An attack distance of 10 gives
    // a radius from 8.5 to 9.5; one of 1.5 gives 0.85 to 1.85, which the floor lifts to between
    // 1.5 and 1.85.
    const float radius = std::max(0.9f * distanceAttack + engine::Random::Range(-0.5f, 0.5f), 1.5f);
    const Vector2 candidate{centre.x + std::cos(angle) * radius, centre.y + std::sin(angle) * radius};
    Node* node = grid->GetNodeAtPosition(candidate);
    if (!node || !node->IsWalkable()) continue;
    bool blocked = false;
    // The mask includes enemies, so the enemy's own colliders have to be skipped or they could
    // block a spot near it.
    for (engine::Collider2D* c : engine::Physics2D::OverlapCircleAll(candidate, 0.5f, mask))
      if (&c->gameObject() != &gameObject()) {
        blocked = true;
        break;
      }
    // A jump of 1.5 units or less is rejected as well, so each teleport visibly moves the enemy.
    if (blocked || Vector2::Distance(candidate, Position2D()) <= 1.5f) continue;
    spot = {candidate.x, candidate.y, centre.z};
    return true;
  }
  return false;
}

// Counts down to the next teleport and starts the glide. Time spent stunned or already teleporting
// does not count, because the timer is only reduced after those tests.
void MobController::HandleTeleport(float dt) {
  if (isTeleporting || isStunned || preDeath) return;
  teleportTimer -= dt;
  if (teleportTimer > 0) return;
  Vector3 spot;
  if (!FindTeleportTargetPosition(spot)) {
    // With no free spot the search is repeated in a second instead of on every frame.
    teleportTimer = 1;
    return;
  }
  // From here until TeleportGlide clears the flag, this method and HandleBossAbilities both stand
  // still. The sprite hidden below is likewise shown again only by the glide.
  isTeleporting = true;
  const Vector3 from = transform().position();
  GameObject* departure = teleportStartEffectPrefab.empty() ? nullptr : world().Instantiate(teleportStartEffectPrefab, from);
  SetUpTeleportEffect(departure, from.z);
  if (spriteRenderer) spriteRenderer->SetEnabled(false);
  const float distance = Vector2::Distance(from.xy(), spot.xy());
  // A distance of 6 at speed 12 takes half a second. A speed of zero or less gives a duration of
  // 0, and the glide then lands without waiting for a frame.
  const float duration = teleportSpeed > 0 ? distance / teleportSpeed : 0;
  currentPath.clear();
  // On the world, not the enemy: a glide that has begun lands its blast even when the enemy dies
  // on the way.
  world().StartRoutine(TeleportGlide(engine::Ref<MobController>(this), from, spot, duration,
                                     engine::Ref<GameObject>(departure), teleportEndEffectPrefab,
                                     teleportExplosionRadius, 0.15f * damage));
}

// Moves the hidden enemy to the spot, then lands the blast and makes it visible again. The routine
// can outlive the enemy, so everything the landing needs is passed in as a parameter and the enemy
// is reached only through self, which is fetched anew after each wait.
engine::Routine MobController::TeleportGlide(engine::Ref<MobController> self, Vector3 from, Vector3 spot, float duration,
                                             engine::Ref<GameObject> departure, std::string arrivalPrefab,
                                             float blastRadius, float blastDamage) {
  float elapsed = 0;
  while (elapsed < duration) {
    co_await engine::NextFrame{};
    elapsed += engine::Time::deltaTime();
    MobController* mob = self.Get();
    // With the enemy gone the time still runs on, so the blast lands at the moment it would have
    // landed anyway.
    if (!mob) continue;
    // The loop is entered only when duration is above zero, so this never divides by zero. The cap
    // keeps a long last frame from carrying the enemy past the spot.
    const float t = std::min(1.0f, elapsed / duration);
    const Vector2 at = Vector2::Lerp(from.xy(), spot.xy(), t);
    // Depth follows the height on the map during the glide, so the position keeps the depth
    // sorting used for zSortFactor. The path is cleared on each step so that no old route is left
    // to follow.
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
  // The blast strikes whether or not the enemy still exists; without it, the strike simply has no
  // source object.
  HazardTargets::StrikeCircle(spot.xy(), blastRadius, blastDamage, mob ? &mob->gameObject() : nullptr,
                              mob ? &mob->gameObject() : nullptr);
  // Fetched again after the strike, so the enemy is touched only if it is still there. The
  // cooldown starts here, on landing, and so excludes the flight time.
  if ((mob = self.Get())) {
    if (mob->spriteRenderer) mob->spriteRenderer->SetEnabled(true);
    mob->teleportTimer = engine::Random::Range(mob->teleportCooldownMin, mob->teleportCooldownMax);
    mob->isTeleporting = false;
  }
}

namespace {

// An ability's countdown: true (and the timer counted down) while it still waits.
bool StillWaiting(float& timer, float dt) {
  // The call that takes the timer below zero still reports waiting, and the ability fires on the
  // next one. A timer of 0.01 with a step of 0.016 returns true and ends at -0.006; the following
  // call returns false.
  if (timer <= 0) return false;
  timer -= dt;
  return true;
}

// A boss hazard at `spot`, set up by `init`; an instance without its controller does nothing, so
// it goes at once.
template <class Hazard, class Init>
void PlaceHazard(engine::World& world, const std::string& path, Vector3 spot, Init init) {
  // init runs right here, before this function returns, so the callers' lambdas may capture their
  // locals by reference.
  GameObject* instance = world.Instantiate(path, spot);
  if (!instance) return;
  if (auto* hazard = instance->GetComponent<Hazard>())
    init(*hazard);
  else
    world.Destroy(instance, 0.1f);
}

}  // namespace

// Ranged bosses aim within 1.5 units of the player; others, or a ranged boss with no player, use a
// point within 1 unit of themselves. The depth is passed through unchanged.
Vector3 MobController::AbilitySpot(float depth) const {
  Vector2 base;
  if (isRanged && player) {
    base = player->transform().position().xy() + engine::Random::InsideUnitCircle() * 1.5f;
  } else {
    base = Position2D() + engine::Random::InsideUnitCircle();
  }
  return {base.x, base.y, depth};
}

// Runs the single chosen ability. The early return comes before any countdown, so cooldowns pause
// while the boss is stunned, teleporting, knocked back or retreating.
void MobController::HandleBossAbilities(float dt) {
  if (!isBoss || isStunned || isTeleporting || isRecoveringFromKnockback || isRetreating) return;
  switch (chosenAbility) {
    case BossAbilityType::LightningStorm: {
      // The cooldown counts from the storm's start, so it runs down while the storm lasts.
      if (StillWaiting(lightningStormTimer, dt) || lightningStormCoroutine.IsRunning()) return;
      // The conditional yields a temporary string, which the reference keeps alive to the end of
      // this block. LightningStorm takes its path by value, so the routine holds its own copy once
      // this block is left.
      const std::string& strike = lightningPrefab.empty() ? std::string(LightningBossPath) : lightningPrefab;
      if (!engine::Templates::Has(strike)) {
        // An unavailable template delays the next try by a second, so the lookup is not repeated
        // every frame.
        lightningStormTimer = 1;
        return;
      }
      // A storm of 5 seconds on a cooldown of 12 leaves about 7 seconds of calm. If the storm
      // outlasts its cooldown, the IsRunning test above holds the next one back until it ends.
      lightningStormCoroutine = StartRoutine(LightningStorm(strike));
      lightningStormTimer = bossLightningStormCooldown;
      return;
    }
    case BossAbilityType::PoisonCloud: {
      if (StillWaiting(poisonCloudTimer, dt)) return;
      const std::string path = poisonCloudPrefab.empty() ? std::string(PoisonCloudBossPath) : poisonCloudPrefab;
      if (!engine::Templates::Has(path)) {
        poisonCloudTimer = 1;
        return;
      }
      PlaceHazard<PoisonCloudController>(world(), path, AbilitySpot(-5), [&](PoisonCloudController& cloud) {
        cloud.Initialize(bossPoisonCloudDuration, bossPoisonCloudDamageMultiplier * damage, &gameObject());
      });
      // The full cooldown starts even if the instance had no controller and was thrown away.
      poisonCloudTimer = bossPoisonCloudCooldown;
      return;
    }
    case BossAbilityType::SmokeBomb: {
      if (StillWaiting(smokeBombTimer, dt)) return;
      const std::string path = smokeCloudPrefab.empty() ? std::string(SmokeCloudBossPath) : smokeCloudPrefab;
      const std::string blast =
          smokeBombExplosionPrefab.empty() ? std::string(SmokeBombExplosionPath) : smokeBombExplosionPrefab;
      // Both the cloud and its blast must be available before anything is placed, so a cloud never
      // appears without an explosion to hand it.
      if (!engine::Templates::Has(path) || !engine::Templates::Has(blast)) {
        smokeBombTimer = 1;
        return;
      }
      PlaceHazard<SmokeCloudController>(world(), path, AbilitySpot(-5), [&](SmokeCloudController& cloud) {
        cloud.Initialize(4, blast, bossSmokeBombExplosionRadius, 1.5f * damage, &gameObject());
      });
      smokeBombTimer = bossSmokeBombCooldown;
      return;
    }
    case BossAbilityType::SummonDemons:
      if (StillWaiting(summonDemonsTimer, dt)) return;
      // The cooldown restarts only when a spawner was there to take the request. The boss's own
      // damage is passed along with the count and radius.
      if (MobSpawner* spawner = mobSpawner.Get()) {
        spawner->SpawnDemonsAround(transform().position(), bossSummonDemonsCount, bossSummonDemonsRadius, damage);
        summonDemonsTimer = bossSummonDemonsCooldown;
      }
      return;
    case BossAbilityType::None:
      return;
  }
}

// Strikes random points around the boss until the time is up or the boss starts dying. The first
// strike falls at once and the wait comes after it, so 5 seconds at an interval of 0.5 gives about
// 10 strikes.
engine::Routine MobController::LightningStorm(std::string strikePrefab) {
  const double end = world().time().time + bossLightningStormDuration;
  while (world().time().time < end && !preDeath) {
    // The position is read anew for each strike, so the storm follows a moving boss.
    const Vector2 at = Position2D() + engine::Random::InsideUnitCircle() * bossLightningStormRadius;
    if (GameObject* strike = world().Instantiate(strikePrefab, {at.x, at.y, -0.5f})) {
      // Particle renderers are lifted to the foreground if there are any; sprites are changed only
      // when the effect has no particles.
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
    // Damage does not depend on the visual effect: the strike lands even if the effect could not
    // be created.
    HazardTargets::StrikeCircle(at, bossLightningStrikeHitRadius, bossLightningStrikeDamageMultiplier * damage,
                                &gameObject(), &gameObject());
    co_await engine::WaitSeconds{bossLightningStrikeInterval};
  }
  lightningStormCoroutine = {};
}

// Burns down the fuse and explodes once, on the step where the timer reaches zero. After that, or
// once PreDeath has set the timer to -1, the first test stops every later call.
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
  // A character with several colliders in the circle is found once for each of them, so bodies are
  // collected without repeats first and then damaged once each.
  std::vector<BaseCharacterController*> hit;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(at.xy(), demonSetExplosionRadius, mask)) {
    auto* body = collider->gameObject().GetComponentInParent<BaseCharacterController>();
    if (!body || body == this || std::find(hit.begin(), hit.end(), body) != hit.end()) continue;
    hit.push_back(body);
  }
  for (BaseCharacterController* body : hit) body->TakeDamage(demonSetExplosionDamage, &gameObject(), false);
  // Its own blast kills it without the enemy's death road (no rewards), but it leaves the live lists.
  deathStepDone_ = true;
  // deathStepDone_ is already set, so a later MobController::Death returns at once.
  CharacterControls::RemoveTarget(&gameObject());
  std::erase_if(MobSpawner::spawnedMobs, [this](const engine::Ref<GameObject>& r) { return !r || r.Get() == &gameObject(); });
  // The qualified calls skip this class's own PreDeath and Death, and with them the quest
  // progress, loot and experience.
  BaseCharacterController::PreDeath();
  BaseCharacterController::Death();
}

// Called from Death while the object still exists. With a warning prefab the blast is handed to a
// delayed controller at 2.5 times the damage; without one it strikes now at 1.5 times. At 20
// damage that is 50 against 30. Without an explosion prefab neither happens.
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

}  // namespace game
