/*
 * Drives an archer ally that has plain shots, a rain of arrows, a volley and a poison barrage.
 * Update counts the cooldowns down and, with a target, tries the rain, the volley and the plain
 * shot in that order; the barrage starts through StartToxicBarrage, which Update does not call.
 * The rain and the volley exclude each other, and the barrage waits for both. Attacks stretch over
 * several frames as routines or delayed calls, so targets are held as Refs and checked again
 * before use. Upgrades change the live ability values, and the copies taken in Awake bring them
 * back.
 */
#include "game/allies/ArcherCalledMob.hpp"

#include <algorithm>
#include <cmath>
#include <exception>
#include <optional>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/physics/Rigidbody2D.hpp"
#include "engine/render/Animator.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/ToxicZone.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vector2;
using engine::Vector3;

namespace {

// Barrages of several archers overlap: the game stays at half speed while any of them holds it,
// and goes back to normal speed when the last lets go, also when a barrage is cut short.
struct SlowMotion {
  static inline int holders = 0;
  static void Reset() { holders = 0; }
  static inline const engine::StaticState resetsWith_{&Reset};
};

// Owns one share of the slow motion. It cannot be copied, because each copy would give back a
// share that was taken only once.
class SlowMotionHold {
 public:
  SlowMotionHold() {
    if (SlowMotion::holders++ == 0) engine::Time::SetTimeScale(0.5f);
  }
  ~SlowMotionHold() { Release(); }
  SlowMotionHold(const SlowMotionHold&) = delete;
  SlowMotionHold& operator=(const SlowMotionHold&) = delete;
  void Release() {
    // Lets a routine give up its share early and still be destroyed later without counting down
    // twice.
    if (released_) return;
    released_ = true;
    // A static reset can set the count to 0 while a hold still lives. Its release then reaches -1,
    // so the count is put back to 0 for the next hold to start from.
    if (--SlowMotion::holders <= 0) {
      SlowMotion::holders = 0;
      engine::Time::SetTimeScale(1);
    }
  }

 private:
  bool released_ = false;
};

// Clears a running flag on every way out of a routine.
struct FlagGuard {
  bool& flag;
  ~FlagGuard() { flag = false; }
};

// Where an arrow aims at a target: an enemy's projectile point when it has one, else its position.
Vector3 AimPoint(GameObject& target) {
  if (auto* mob = target.GetComponent<MobController>(); mob && mob->pointProjectile)
    return mob->pointProjectile->transform().position();
  return target.transform().position();
}

// A Ref can still give an object that is marked as destroyed or switched off, so a non-null
// pointer alone is not enough to shoot at.
bool Usable(const Ref<GameObject>& ref) {
  GameObject* go = ref.Get();
  return go && !go->IsDestroyed() && go->activeInHierarchy();
}

// The velocity of a body that moves by physics (a kinematic one is moved by hand and not led).
std::optional<Vector2> LeadVelocity(GameObject& target) {
  auto* body = target.GetComponent<engine::Rigidbody2D>();
  if (!body || body->isKinematic() || body->bodyType() == engine::RigidbodyType2D::Static) return std::nullopt;
  return body->velocity();
}

// Gives an empty path for a missing template, so callers need to test only for empty before they
// spawn.
std::string TemplateIfThere(const std::string& path) { return engine::Templates::Has(path) ? path : std::string(); }

}  // namespace

const engine::TypeInfo* ArcherCalledMob::Type() const {
  // Built once and chained to the base type. Invoke finds methods by the names registered here, so
  // a renamed method needs its string changed here and at each Invoke call.
  static const engine::TypeInfo info = engine::TypeBuilder<ArcherCalledMob>(RangedCalledMob::Type())
                                           .Method("PerformDeepScan", &ArcherCalledMob::PerformDeepScan)
                                           .Method("CreateArrowRainDirect", &ArcherCalledMob::CreateArrowRainDirect)
                                           .Build();
  return &info;
}

bool ArcherCalledMob::SlowMotionHeld() { return SlowMotion::holders > 0; }

int ArcherCalledMob::RainArrowCount(int arrowRainCount, int targets) {
  // Gives each target an equal share, rounded up, limits the share, and never exceeds the authored
  // count. With 10 arrows and 3 targets the share is (10 + 2) / 3 = 4, and min(10, 12) gives 10.
  // If the limit per target were 2, the result would be min(10, 6) = 6.
  if (targets <= 0 || arrowRainCount <= 0) return 0;
  const int perTarget = std::min((arrowRainCount + targets - 1) / targets, MaxRainArrowsPerTarget);
  return std::min(arrowRainCount, targets * perTarget);
}

// ---------------------------------------------------------------- creation, first run, set-up

void ArcherCalledMob::Awake() {
  // Set before the base Awake, together with the default arrow, so that the base code already sees
  // both.
  isArcher = true;
  if (projectilePrefab.empty()) projectilePrefab = DefaultArrowPath;
  RangedCalledMob::Awake();
  // The authored values are copied before upgrades touch them. A new upgradable value needs a copy
  // here and a line in RestoreAbilityValues, or its upgrades would pile up on a reused archer.
  baseArrowRainCount = arrowRainCount;
  baseArrowRainDamageMultiplier = arrowRainDamageMultiplier;
  baseArrowRainCooldown = arrowRainCooldown;
  baseMinEnemiesForArrowRain = minEnemiesForArrowRain;
  baseMultiShotCooldown = multiShotCooldown;
  baseMultiShotArrowCount = multiShotArrowCount;
  baseMultiShotDamageIncrease = multiShotDamageIncrease;
  baseTimeBetweenShots = timeBetweenShots;
  baseToxicBarrageCooldown = toxicBarrageCooldown;
  baseToxicBarrageArrowCount = toxicBarrageArrowCount;
  baseToxicBarrageDamageMultiplier = toxicBarrageDamageMultiplier;
  baseToxicBarrageRadius = toxicBarrageRadius;
  baseToxicZoneDuration = toxicZoneDuration;
  baseToxicDamagePerSecond = toxicDamagePerSecond;
}

void ArcherCalledMob::Start() {
  RangedCalledMob::Start();
  // The rain arrow comes from Spells and replaces what was set before. If it ends up empty or
  // names no template, RainTemplateReady keeps the rain from starting.
  if (Spells* spells = Spells::Instance()) rainArrowPrefab = spells->rainArrowPrefab;
  if (arrowUltimatePrefab.empty()) arrowUltimatePrefab = TemplateIfThere(ToxicArrowPath);
  if (toxicZonePrefab.empty()) toxicZonePrefab = TemplateIfThere(ToxicZonePath);
  // An arrow path that names no template is replaced by the default, then by the fallback. If
  // neither exists the path stays as it was.
  if (projectilePrefab.empty() || !engine::Templates::Has(projectilePrefab)) {
    if (engine::Templates::Has(DefaultArrowPath))
      projectilePrefab = DefaultArrowPath;
    else if (engine::Templates::Has(FallbackArrowPath))
      projectilePrefab = FallbackArrowPath;
  }
  arrowRainTimer = 0;
  multiShotTimer = 0;
  toxicBarrageTimer = 0;
  isArcher = true;
}

void ArcherCalledMob::ReInitialize() {
  BaseCalledMob::ReInitialize();
  ApplyClassLevels();
}

// Undoes upgrades and locks the three abilities again, so that upgrades with Add start from the
// authored value each time. With a base of 5 arrows and Add 2, applying the upgrades again gives
// 7, not 9.
void ArcherCalledMob::RestoreAbilityValues() {
  arrowRainCount = baseArrowRainCount;
  arrowRainDamageMultiplier = baseArrowRainDamageMultiplier;
  arrowRainCooldown = baseArrowRainCooldown;
  minEnemiesForArrowRain = baseMinEnemiesForArrowRain;
  multiShotCooldown = baseMultiShotCooldown;
  multiShotArrowCount = baseMultiShotArrowCount;
  multiShotDamageIncrease = baseMultiShotDamageIncrease;
  timeBetweenShots = baseTimeBetweenShots;
  toxicBarrageCooldown = baseToxicBarrageCooldown;
  toxicBarrageArrowCount = baseToxicBarrageArrowCount;
  toxicBarrageDamageMultiplier = baseToxicBarrageDamageMultiplier;
  toxicBarrageRadius = baseToxicBarrageRadius;
  toxicZoneDuration = baseToxicZoneDuration;
  toxicDamagePerSecond = baseToxicDamagePerSecond;
  isRainOfArrowsUnlocked = isMultiShotUnlocked = isToxicBarrageUnlocked = false;
}

void ArcherCalledMob::UnlockAbility(const std::string& name) {
  if (name == AllyAbilitySO::RainOfArrows) isRainOfArrowsUnlocked = true;
  if (name == AllyAbilitySO::MultiShot) isMultiShotUnlocked = true;
  if (name == AllyAbilitySO::HailOfPoisonousArrows) isToxicBarrageUnlocked = true;
}

// Changes one live value by ability and parameter name; unknown names are ignored. Some parameters
// take only Set, others Set and Add, and Multiply has no effect on any of them.
void ArcherCalledMob::ApplyAbilityUpgrade(const std::string& ability, const AbilityUpgrade& u) {
  const bool set = u.actionType == UpgradeActionType::Set;
  const bool add = u.actionType == UpgradeActionType::Add;
  const std::string& p = u.parameterName;
  if (ability == AllyAbilitySO::RainOfArrows) {
    if (p.empty()) {
      // An upgrade without a parameter name sets the arrow count and the cooldown together, the
      // int going to the first and the float to the second. The other two abilities treat it the
      // same way.
      if (set) arrowRainCount = u.intValue, arrowRainCooldown = u.floatValue;
    } else if (p == "arrowCount") {
      if (set) arrowRainCount = u.intValue;
      if (add) arrowRainCount += u.intValue;
    } else if (p == "damageMultiplier") {
      if (set) arrowRainDamageMultiplier = u.floatValue;
    } else if (p == "cooldown") {
      if (set) arrowRainCooldown = u.floatValue;
      if (add) arrowRainCooldown += u.floatValue;
    } else if (p == "minEnemies") {
      if (set) minEnemiesForArrowRain = u.intValue;
    }
  } else if (ability == AllyAbilitySO::MultiShot) {
    if (p.empty()) {
      if (set) multiShotArrowCount = u.intValue, multiShotCooldown = u.floatValue;
    } else if (p == "arrowCount") {
      if (set) multiShotArrowCount = u.intValue;
      if (add) multiShotArrowCount += u.intValue;
    } else if (p == "cooldown") {
      if (set) multiShotCooldown = u.floatValue;
      if (add) multiShotCooldown += u.floatValue;
    } else if (p == "damageIncrease") {
      if (set) multiShotDamageIncrease = u.floatValue;
    } else if (p == "timeBetweenShots") {
      if (set) timeBetweenShots = u.floatValue;
    }
  } else if (ability == AllyAbilitySO::HailOfPoisonousArrows) {
    if (p.empty()) {
      if (set) toxicBarrageArrowCount = u.intValue, toxicBarrageCooldown = u.floatValue;
    } else if (p == "arrowCount") {
      if (set) toxicBarrageArrowCount = u.intValue;
      if (add) toxicBarrageArrowCount += u.intValue;
    } else if (p == "cooldown") {
      if (set) toxicBarrageCooldown = u.floatValue;
      if (add) toxicBarrageCooldown += u.floatValue;
    } else if (p == "damageMultiplier") {
      if (set) toxicBarrageDamageMultiplier = u.floatValue;
    } else if (p == "radius") {
      if (set) toxicBarrageRadius = u.floatValue;
    } else if (p == "zoneDuration") {
      if (set) toxicZoneDuration = u.floatValue;
    } else if (p == "toxicDPSFactor") {
      // Despite the field's name the value is a factor: CreateToxicZone multiplies it by
      // projectileDamage.
      if (set) toxicDamagePerSecond = u.floatValue;
    }
  }
}

void ArcherCalledMob::ResetState() {
  RangedCalledMob::ResetState();
  arrowRainTargets.clear();
  savedArrowRainTargets.clear();
  multiShotTargets.clear();
  toxicZones.clear();
  lastToxicBarrageTime = 0;
  isRainOfArrowsUnlocked = isMultiShotUnlocked = isToxicBarrageUnlocked = false;
  arrowRainTimer = multiShotTimer = toxicBarrageTimer = 0;
  performingArrowRain = performingMultiShot = performingToxicBarrage = false;
}

// ---------------------------------------------------------------- frame step

void ArcherCalledMob::Update() {
  RangedCalledMob::Update();
  const float dt = engine::Time::deltaTime();
  if (arrowRainTimer > 0) {
    arrowRainTimer -= dt;
    // The scan runs once, half a second after the cooldown ends, and looks farther than the search
    // below. It needs no current target, so it can find a crowd that the archer is not yet
    // fighting.
    if (arrowRainTimer <= 0) Invoke("PerformDeepScan", 0.5f);
  }
  if (multiShotTimer > 0) {
    multiShotTimer -= dt;
    // Tried at the moment the cooldown ends, before the target test below, so a volley can start
    // without a current target.
    if (multiShotTimer <= 0 && !performingArrowRain && !performingMultiShot) CheckMultiShotPossibility();
  }
  if (toxicBarrageTimer > 0) toxicBarrageTimer -= dt;
  // Frees a barrage flag that has been set for more than 10 seconds, so that it cannot block later
  // barrages for good.
  if (performingToxicBarrage && engine::Time::time() - lastToxicBarrageTime > 10) performingToxicBarrage = false;

  GameObject* target = currentTarget.Get();
  if (!target || isRetreating || preDeath || performingArrowRain || performingMultiShot) return;
  UpdateFacingDirection(target);
  if (arrowRainTimer <= 0 && RainTemplateReady()) {
    FindArrowRainTargets();
    // The search runs while the rain is still locked too, and a crowd then holds the volley and
    // the shot back for the frame; the class data unlocks the rain no later than the volley.
    if (static_cast<int>(arrowRainTargets.size()) >= std::max(1, minEnemiesForArrowRain)) {
      StartArrowRain();
      return;
    }
    arrowRainTargets.clear();
  }
  if (multiShotTimer <= 0 && !performingArrowRain) CheckMultiShotPossibility();
  // Read again, since starting a volley above may have changed the state this frame. A volley that
  // has just started holds the plain shot back through performingMultiShot.
  target = currentTarget.Get();
  if (timerAttack <= 0 && !performingMultiShot && target &&
      Vector2::Distance(Position2D(), target->transform().position().xy()) <= attackDistance)
    HandleAttack();
}

// Starts the shot but releases no arrow. The target is remembered in attackTarget, and
// OnAttackAnimationEvent shoots at it later, even if currentTarget has changed by then.
void ArcherCalledMob::HandleAttack() {
  timeSinceLastAction = 0;
  isSelfHealing = false;
  GameObject* target = currentTarget.Get();
  if (!target || IsHero(target)) return;
  timerAttack = attackCD;
  attackTarget = target;
  UpdateFacingDirection(target);
  if (Character* c = character.Get(); c && c->Animator) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::BowShot, transform().position());
    c->SetTrigger("Shot");
  }
  StopDust();
}

void ArcherCalledMob::OnAttackAnimationEvent() {
  if (preDeath) return;
  GameObject* target = attackTarget.Get();
  // Cleared before the tests, so one attack releases at most one arrow. The rain and the volley
  // use the same Shot trigger, and an event that arrives with no attackTarget shoots nothing.
  attackTarget = nullptr;
  if (!target || IsHero(target) || !target->activeInHierarchy() || !target->GetComponent<BaseCharacterController>())
    return;
  if (ReleaseShot(target)) ++shotsReleased;
}

// ---------------------------------------------------------------- target searches

std::vector<Ref<GameObject>> ArcherCalledMob::SearchTargets(int mask, float radius, int limit) const {
  std::vector<Ref<GameObject>> out;
  const Vector2 self = Position2D();
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(self, radius, mask)) {
    GameObject& go = collider->gameObject();
    if (&go == &gameObject() || IsHero(&go) || !go.activeInHierarchy()) continue;
    // The physics query also finds a large collider whose edge reaches into the circle. This test
    // keeps only objects whose own position is within the radius.
    if (Vector2::Distance(self, go.transform().position().xy()) > radius) continue;
    auto* body = go.GetComponent<BaseCharacterController>();
    if (!body || IsSameTeam(body)) continue;
    // A character with several colliders is one target.
    if (std::any_of(out.begin(), out.end(), [&go](const Ref<GameObject>& r) { return r.Get() == &go; })) continue;
    out.emplace_back(&go);
    if (limit > 0 && static_cast<int>(out.size()) >= limit) break;
  }
  return out;
}

void ArcherCalledMob::FindArrowRainTargets() {
  arrowRainTargets = SearchTargets(enemyLayerMask, attackDistance, 0);
  // If the enemy layers give nobody, the search is repeated on every layer. Heroes and the
  // archer's own team are still left out by SearchTargets.
  if (arrowRainTargets.empty()) arrowRainTargets = SearchTargets(~0, attackDistance, 0);
}

bool ArcherCalledMob::RainTemplateReady() const {
  return !rainArrowPrefab.empty() && engine::Templates::Has(rainArrowPrefab);
}

// ---------------------------------------------------------------- rain of arrows

void ArcherCalledMob::StartArrowRain() {
  if (!isRainOfArrowsUnlocked || performingArrowRain || !RainTemplateReady()) return;
  // PerformDeepScan empties arrowRainTargets right after this call, while the arrows drop later.
  // The saved copy keeps the targets until then.
  savedArrowRainTargets = arrowRainTargets;
  // Set before the delayed call, because CreateArrowRainDirect gives up when the flag is not set.
  // Until it is cleared, Update starts no other attack.
  performingArrowRain = true;
  arrowRainTimer = arrowRainCooldown;
  timerAttack = attackCD;
  Character* c = character.Get();
  engine::Animator* animator = c ? c->Animator.Get() : nullptr;
  if (animator) {
    if (animator->HasParameter("Shot", engine::AnimatorControllerParameterType::Trigger)) animator->SetTrigger("Shot");
    // The delay leaves time for the shot animation. Without an animator there is nothing to wait
    // for, and the arrows fall after 0.1 seconds.
    Invoke("CreateArrowRainDirect", 0.5f);
  } else {
    Invoke("CreateArrowRainDirect", 0.1f);
  }
  StopDust();
  inBattle = true;
  StartRoutine(CheckArrowRainStatus());
  GameObject* face = nullptr;
  // Targets may have gone since the search, so the one to face is picked at random among those
  // whose Ref still gives an object, with the current target as the fallback.
  std::vector<GameObject*> live;
  for (const auto& r : savedArrowRainTargets)
    if (GameObject* go = r.Get()) live.push_back(go);
  if (!live.empty())
    face = live[engine::Random::Index(live.size())];
  else
    face = currentTarget.Get();
  if (face) UpdateFacingDirection(face);
}

void ArcherCalledMob::CreateArrowRainDirect() {
  // The archer may have been reset or begun to die during the delay. The flag is cleared so that
  // it does not block later attacks.
  if (!performingArrowRain || preDeath) {
    performingArrowRain = false;
    return;
  }
  // Each later way out must run this, or the rain would count as running and stop the archer from
  // attacking.
  auto end = [this] {
    performingArrowRain = false;
    arrowRainTargets.clear();
    savedArrowRainTargets.clear();
  };
  std::vector<Ref<GameObject>> targets = arrowRainTargets.empty() ? savedArrowRainTargets : arrowRainTargets;
  // Shuffled by a random key per target.
  std::vector<std::pair<float, Ref<GameObject>>> keyed;
  for (auto& t : targets) keyed.emplace_back(engine::Random::Value(), t);
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  targets.clear();
  for (auto& k : keyed) targets.push_back(k.second);
  const int count = static_cast<int>(targets.size());
  // A rain with nobody left to hit ends, whatever the authored minimum says.
  if (count == 0 || count < minEnemiesForArrowRain) {
    end();
    return;
  }
  const int arrows = RainArrowCount(arrowRainCount, count);
  for (int i = 0; i < arrows; ++i) {
    // Arrows are dealt out in turn: with 3 targets, arrows 0 to 4 go to 0, 1, 2, 0, 1. The shuffle
    // decides who gets the extra ones. An arrow whose target is no longer usable is skipped and
    // not passed on.
    const Ref<GameObject>& ref = targets[i % count];
    if (!Usable(ref)) continue;
    GameObject& target = *ref.Get();
    Vector3 aim = AimPoint(target);
    aim.x += engine::Random::Range(-0.5f, 0.5f);
    // The arrow starts above the target by four times its vertical scale, kept between 3 and 5. A
    // scale of 0.5 gives 2 and so 3; a scale of 2 gives 8 and so 5.
    const float h = std::clamp(4 * target.transform().lossyScale().y, 3.0f, 5.0f);
    if (auto v = LeadVelocity(target); v && projectileSpeed > 0) {
      // Aims ahead by half the fall time. From a height of 4 at speed 8 the lead is 0.25 seconds,
      // so a target moving at 2 along x shifts the aim by 0.5. The speed test above avoids a
      // division by zero.
      const float lead = h / projectileSpeed * 0.5f;
      aim.x += v->x * lead;
      aim.y += v->y * lead;
    }
    GameObject* arrow = world().Instantiate(rainArrowPrefab, {aim.x, aim.y + h, aim.z}, -90);
    if (!arrow) continue;
    auto* projectile = arrow->GetComponent<ProjectileController>();
    // An object without a ProjectileController would get no target or damage, so it is removed at
    // once instead of being left in the scene.
    if (!projectile) {
      world().Destroy(arrow);
      continue;
    }
    projectile->target = aim;
    projectile->speed = projectileSpeed;
    projectile->damage = projectileDamage * arrowRainDamageMultiplier;
    projectile->fromWho = ProjectileController::FromCalled;
    projectile->disableRotation = true;
    projectile->owner = &gameObject();
    StartRoutine(GuidedArrowFall(arrow, ref, 0.8f));
    // A delayed removal for arrows that are still there after a second. GuidedArrowFall holds a
    // Ref and ends by itself when the arrow is gone.
    world().Destroy(arrow, 1.0f);
    ++rainArrowsDropped;
  }
  end();
  // Drops a plain shot that was still waiting for its animation event, so that it does not follow
  // the rain.
  attackTarget = nullptr;
}

// Bends an arrow's aim toward its moving target for about a second. Both Refs are read again on
// each frame, because either object may vanish while the routine waits.
engine::Routine ArcherCalledMob::GuidedArrowFall(Ref<GameObject> arrow, Ref<GameObject> target, float factor) {
  co_await engine::WaitSeconds{0.1f};
  float elapsed = 0;
  while (elapsed < 1) {
    GameObject* a = arrow.Get();
    GameObject* t = target.Get();
    if (!a || a->IsDestroyed() || !t || t->IsDestroyed() || !t->activeInHierarchy()) co_return;
    auto* projectile = a->GetComponent<ProjectileController>();
    if (!projectile) co_return;
    const float dt = engine::Time::deltaTime();
    const Vector3 goal = AimPoint(*t);
    // Closes a part of the remaining gap each frame: with factor 0.8 and a frame of 0.02 seconds
    // that is 1.6 percent. The clamp keeps a very long frame from overshooting the target.
    projectile->target = projectile->target + (goal - projectile->target) * std::clamp(factor * dt, 0.0f, 1.0f);
    elapsed += dt;
    co_await engine::NextFrame{};
  }
}

engine::Routine ArcherCalledMob::CheckArrowRainStatus() {
  co_await engine::WaitSeconds{2};
  // The drop comes after at most half a second and clears the flag, so this normally finds nothing
  // to do. The qualified call runs the base version and not the override in this class.
  if (performingArrowRain) RangedCalledMob::OnAttackAnimationEvent();
}

void ArcherCalledMob::PerformDeepScan() {
  // FindArrowRainTargets reads the mask and the distance from the fields, so both are widened for
  // the search and put back before StartArrowRain or anything else uses them.
  const int savedMask = enemyLayerMask;
  const float savedDistance = attackDistance;
  int mask = ~0;
  for (const char* name : {"Player", "Called", "Ignore Raycast", "UI"})
    if (int layer = engine::LayerMask::NameToLayer(name); layer >= 0) mask &= ~(1 << layer);
  enemyLayerMask = mask;
  // A distance of 6 becomes 9 for this search only.
  attackDistance = savedDistance * 1.5f;
  FindArrowRainTargets();
  enemyLayerMask = savedMask;
  attackDistance = savedDistance;
  if (static_cast<int>(arrowRainTargets.size()) >= std::max(1, minEnemiesForArrowRain) && arrowRainTimer <= 0 &&
      !performingArrowRain) {
    if (timerAttack > 0) timerAttack = 0;
    StartArrowRain();
  }
  // Emptied whether or not the rain started; a rain that did start works from its saved copy.
  arrowRainTargets.clear();
}

void ArcherCalledMob::ForceDeepScan() {
  if (performingArrowRain || arrowRainTimer > 0) return;
  const float remembered = timerAttack;
  // The cooldown of the plain shot is set aside for the scan and put back if no rain came of it.
  // If one started, StartArrowRain has set a new cooldown, which must stay.
  timerAttack = 0;
  PerformDeepScan();
  if (!performingArrowRain) timerAttack = remembered;
}

// ---------------------------------------------------------------- volley

void ArcherCalledMob::CheckMultiShotPossibility() {
  // A locked volley cannot start, so it need not search.
  if (performingArrowRain || performingMultiShot || !isMultiShotUnlocked) return;
  FindMultiShotTargets();
  if (!multiShotTargets.empty()) StartMultiShot();
}

void ArcherCalledMob::FindMultiShotTargets() {
  multiShotTargets = SearchTargets(enemyLayerMask, attackDistance, std::max(0, multiShotArrowCount));
  // A count of 0 or less reaches SearchTargets as 0, which there means no limit. Without this line
  // a volley of no arrows would get every enemy in reach.
  if (multiShotArrowCount <= 0) multiShotTargets.clear();
}

void ArcherCalledMob::StartMultiShot() {
  if (!isMultiShotUnlocked || performingMultiShot || performingArrowRain) return;
  performingMultiShot = true;
  // The cooldown counts from the start of the volley, not from its last arrow.
  multiShotTimer = multiShotCooldown;
  timerAttack = attackCD;
  // The routine takes its own copy of the targets, so a later search or ResetState cannot change
  // the list while arrows are still leaving.
  StartRoutine(PerformMultiShot(multiShotTargets, multiShotArrowCount));
}

engine::Routine ArcherCalledMob::PerformMultiShot(std::vector<Ref<GameObject>> targets, int arrowCount) {
  FlagGuard running{performingMultiShot};
  if (targets.empty()) co_return;
  const int n = static_cast<int>(targets.size());
  for (int i = 0; i < arrowCount; ++i) {
    const Ref<GameObject>& ref = targets[i % n];
    // A target that is gone uses up its arrow, but no waiting time.
    if (!Usable(ref)) continue;
    UpdateFacingDirection(ref.Get());
    // Each arrow hits harder than the one before: with an increase of 0.1 the first has a factor
    // of 1, the second 1.1 and the third 1.2. The position in the volley counts, so skipped arrows
    // raise it too.
    ShootMultiShotArrow(ref.Get(), 1 + multiShotDamageIncrease * static_cast<float>(i));
    co_await engine::WaitSeconds{timeBetweenShots};
  }
}

void ArcherCalledMob::ShootMultiShotArrow(GameObject* target, float damageMultiplier) {
  if (!target) return;
  if (Character* c = character.Get(); c && c->Animator) c->SetTrigger("Shot");
  GameObject* point = CurrentAttackPoint();
  // Without an attack point the arrow leaves from the archer's own position.
  const Vector3 from = point ? point->transform().position() : transform().position();
  GameObject* arrow = projectilePrefab.empty() ? nullptr : world().Instantiate(projectilePrefab, from, 0);
  if (!arrow) return;
  auto* projectile = arrow->GetComponent<ProjectileController>();
  if (!projectile) {
    world().Destroy(arrow);
    return;
  }
  Vector3 aim = AimPoint(*target);
  if (auto v = LeadVelocity(*target); v && projectileSpeed > 0) {
    // Aims ahead by half the flight time: a distance of 6 at speed 12 gives 0.25 seconds.
    // GuidedArrowFall corrects the aim on the way.
    const float lead = Vector3::Distance(from, aim) / projectileSpeed * 0.5f;
    aim.x += v->x * lead;
    aim.y += v->y * lead;
  }
  projectile->target = aim;
  projectile->speed = projectileSpeed;
  projectile->damage = projectileDamage * damageMultiplier;
  projectile->fromWho = ProjectileController::FromCalled;
  projectile->disableRotation = true;
  projectile->owner = &gameObject();
  StartRoutine(GuidedArrowFall(arrow, target, 0.8f));
  world().Destroy(arrow, 2.0f);
  ++volleyArrowsShot;
}

// ---------------------------------------------------------------- toxic barrage

bool ArcherCalledMob::StartToxicBarrage() {
  // A dying archer has no barrage left in it.
  if (!isToxicBarrageUnlocked || preDeath) return false;
  const float now = engine::Time::time();
  // A flag older than 5 seconds no longer counts as a running barrage here, which is sooner than
  // the 10 seconds in Update.
  if (performingToxicBarrage && now - lastToxicBarrageTime > 5) performingToxicBarrage = false;
  if (performingArrowRain || performingMultiShot || performingToxicBarrage || toxicBarrageTimer > 0) return false;
  if (!gameObject().activeInHierarchy()) return false;
  // Brings the enemy mask up to date before the search below, which uses it directly and has no
  // fallback to other layers.
  SetupEnemyLayerMask();
  performingToxicBarrage = true;
  lastToxicBarrageTime = now;
  toxicBarrageTimer = toxicBarrageCooldown;
  timerAttack = attackCD;
  std::vector<Ref<GameObject>> targets;
  for (engine::Collider2D* collider :
       engine::Physics2D::OverlapCircleAll(Position2D(), toxicBarrageRadius, enemyLayerMask)) {
    GameObject& go = collider->gameObject();
    if (&go == &gameObject() || IsHero(&go)) continue;
    auto* body = go.GetComponent<BaseCharacterController>();
    if (!body || IsSameTeam(body)) continue;
    targets.emplace_back(&go);
  }
  ++barragesStarted;
  StartRoutine(PerformToxicBarrage(std::move(targets)));
  return true;
}

engine::Routine ArcherCalledMob::PerformToxicBarrage(std::vector<Ref<GameObject>> targets) {
  // Both guards live in the routine, so the flag and the slow motion are also let go when it ends
  // early.
  FlagGuard running{performingToxicBarrage};
  SlowMotionHold slow;
  std::optional<Vector3> zoneAt;
  try {
    const Vector3 self = transform().position();
    GameObject* nearest = nullptr;
    float best = 0;
    for (const auto& r : targets)
      if (GameObject* go = r.Get()) {
        const float d = Vector3::Distance(self, go->transform().position());
        if (!nearest || d < best) nearest = go, best = d;
      }
    if (nearest) UpdateFacingDirection(nearest);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("ArcherCalledMob: the barrage failed: ") + e.what(), &gameObject());
    co_return;
  }
  const int count = toxicBarrageArrowCount;
  for (int i = 0; i < count; ++i) {
    std::optional<Vector3> point;
    if (!targets.empty()) {
      // A target is drawn again for each arrow, so one enemy can be hit several times and another
      // not at all.
      const Ref<GameObject>& ref = targets[engine::Random::Index(targets.size())];
      if (Usable(ref)) {
        Vector3 p = ref.Get()->transform().position();
        p.x += engine::Random::Range(-1.0f, 1.0f);
        point = p;
      }
    } else {
      const Vector2 u = engine::Random::InsideUnitCircle();
      Vector3 p = transform().position();
      // With no targets the arrows fall around the archer. Only the x of the random point is used,
      // so a radius of 5 spreads them up to 3.5 to each side at the archer's own height.
      p.x += u.x * toxicBarrageRadius * 0.7f;
      point = p;
    }
    if (point) {
      SpawnToxicArrow(*point);
      // The poison zone goes where the last arrow was aimed. If the target drawn for that arrow
      // was no longer usable, no zone is made.
      if (i == count - 1) zoneAt = point;
    }
    co_await engine::WaitSeconds{0.05f};
  }
  // Slow motion covers only the falling arrows and ends before the zone appears. Another archer's
  // barrage may still hold it.
  slow.Release();
  if (zoneAt) {
    CreateToxicZone(*zoneAt);
    co_await engine::WaitSeconds{0.1f};
  }
  performingToxicBarrage = false;
  // The removal runs as a separate routine, so the barrage itself ends now and does not last as
  // long as the zone.
  StartRoutine(RemoveToxicZonesLater(toxicZoneDuration));
}

engine::Routine ArcherCalledMob::RemoveToxicZonesLater(float seconds) {
  co_await engine::WaitSeconds{seconds};
  for (const auto& zone : toxicZones)
    if (GameObject* go = zone.Get(); go && !go->IsDestroyed()) world().Destroy(go);
  toxicZones.clear();
}

void ArcherCalledMob::SpawnToxicArrow(Vector3 point) {
  // Tried again here because the template may not have been there in Start. With no template the
  // arrow is left out and the barrage goes on.
  if (arrowUltimatePrefab.empty() || !engine::Templates::Has(arrowUltimatePrefab))
    arrowUltimatePrefab = TemplateIfThere(ToxicArrowPath);
  if (arrowUltimatePrefab.empty()) return;
  const float r = engine::Random::Range(-1.0f, 1.0f);
  // The start is shifted sideways by r but the aim is not, so the arrows come in at a slight slant
  // from 10 units above.
  GameObject* arrow = world().Instantiate(arrowUltimatePrefab, {point.x + r, point.y + 10, -6}, -90);
  if (!arrow) return;
  auto* projectile = arrow->GetComponent<ProjectileController>();
  if (!projectile) {
    world().Destroy(arrow);
    return;
  }
  projectile->target = {point.x, point.y, -6};
  projectile->speed = projectileSpeed * 1.5f;
  projectile->damage = projectileDamage * toxicBarrageDamageMultiplier;
  projectile->fromWho = ProjectileController::FromCalled;
  projectile->disableRotation = true;
  projectile->owner = &gameObject();
  world().Destroy(arrow, 3.0f);
  ++toxicArrowsDropped;
}

void ArcherCalledMob::CreateToxicZone(Vector3 point) {
  if (toxicZonePrefab.empty() || !engine::Templates::Has(toxicZonePrefab)) toxicZonePrefab = TemplateIfThere(ToxicZonePath);
  if (toxicZonePrefab.empty()) return;
  GameObject* zone = world().Instantiate(toxicZonePrefab, {point.x, point.y, -6}, 0);
  if (!zone) return;
  if (auto* toxic = zone->GetComponent<ToxicZone>())
    toxic->Initialize(this, projectileDamage * toxicDamagePerSecond, toxicZoneDuration);
  else
    engine::Log::Warning("ArcherCalledMob: the poison zone template has no ToxicZone", zone);
  // Remembered even without a ToxicZone component, so that RemoveToxicZonesLater still takes the
  // object out of the scene.
  toxicZones.emplace_back(zone);
}

}  // namespace game
