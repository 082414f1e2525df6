/*
 * Drives a ranged ally that throws exploding projectiles, slows enemies near it, drops fire walls
 * and casts a storm on request. An attack takes two steps: HandleAttack picks the target and
 * starts the animation, and OnAttackAnimationEvent later releases the projectile. Update runs the
 * timers and the periodic aura and fire wall checks, while ActivateIceStorm has to be called from
 * outside. Ability numbers are copied in Awake, restored by RestoreAbilityValues and then changed
 * by upgrade rows. Slows are applied with this mage as their source and practically never run out,
 * so each path that ends the aura has to release slowedEnemies.
 */
#include "game/allies/MageCalledMob.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/Animator.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/IceStorm.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {
// Turns a missing template into an empty path, which the code below reads as "no such effect" and
// skips.
std::string TemplateIfThere(const char* path) { return engine::Templates::Has(path) ? path : std::string(); }
}  // namespace

const engine::TypeInfo* MageCalledMob::Type() const {
  static const engine::TypeInfo info = engine::TypeBuilder<MageCalledMob>(RangedCalledMob::Type()).Build();
  return &info;
}

// ---------------------------------------------------------------- creation, first run, set-up

void MageCalledMob::Awake() {
  // Set ahead of the base Awake, so that code running there already finds the mage flag and the
  // fireball path.
  isMage = true;
  projectilePrefab = FireBallPath;
  RangedCalledMob::Awake();
  // The copies are taken before any upgrade row is applied. Taken later, they would carry upgrades
  // into the next set-up, and Add rows would pile up.
  baseExplosionRadius = explosionRadius;
  baseExplosionDamageMultiplier = explosionDamageMultiplier;
  baseFreezeRadius = freezeRadius;
  baseSlowFactor = slowFactor;
  baseFireWallCooldown = fireWallCooldown;
  baseFireWallDuration = fireWallDuration;
  baseFireWallDamageMultiplier = fireWallDamageMultiplier;
  baseMinEnemiesForFireWall = minEnemiesForFireWall;
  baseIceStormCooldown = iceStormCooldown;
  baseIceStormDamageMultiplier = iceStormDamageMultiplier;
}

void MageCalledMob::Start() {
  RangedCalledMob::Start();
  // If the template is missing, the path already held is kept instead of being emptied like the
  // effect paths below.
  if (engine::Templates::Has(FireBallPath)) projectilePrefab = FireBallPath;
  explosionEffectPrefab = TemplateIfThere(ExplosionPath);
  freezeStatusEffectPrefab = TemplateIfThere(FreezeStatusEffectPath);
  freezeAuraEffectPrefab = TemplateIfThere(FreezeAuraEffectPath);
  iceStormPrefab = TemplateIfThere(IceStormPath);
  fireWallTimer = 0;
  // The first look for a fire wall target comes one full interval after the start, although the
  // cooldown itself is already at zero.
  fireWallCheckTimer = fireWallCheckInterval;
  isArcher = false;
  isMage = true;
}

void MageCalledMob::ReInitialize() {
  BaseCalledMob::ReInitialize();
  // Has to run before the test below, which must see the unlock flags of the new level and not
  // those of the old one.
  ApplyClassLevels("mage");
  // A level without the aura lets go of every enemy it slowed.
  if (!isFreezeAuraUnlocked) {
    ReleaseAllSlowedEnemies();
    ShowAuraVisual(false);
  }
}

void MageCalledMob::RestoreAbilityValues() {
  explosionRadius = baseExplosionRadius;
  explosionDamageMultiplier = baseExplosionDamageMultiplier;
  freezeRadius = baseFreezeRadius;
  slowFactor = baseSlowFactor;
  fireWallCooldown = baseFireWallCooldown;
  fireWallDuration = baseFireWallDuration;
  fireWallDamageMultiplier = baseFireWallDamageMultiplier;
  minEnemiesForFireWall = baseMinEnemiesForFireWall;
  iceStormCooldown = baseIceStormCooldown;
  iceStormDamageMultiplier = baseIceStormDamageMultiplier;
  // Abilities start out locked here and have to be opened again through UnlockAbility.
  isFreezeAuraUnlocked = isFireWallUnlocked = isIceStormUnlocked = false;
}

void MageCalledMob::UnlockAbility(const std::string& name) {
  if (name == AllyAbilitySO::FreezeAura) isFreezeAuraUnlocked = true;
  if (name == AllyAbilitySO::FireWall) isFireWallUnlocked = true;
  if (name == AllyAbilitySO::IceStorm) isIceStormUnlocked = true;
}

// Picks the field by ability and then by parameter name; a combination not listed changes nothing.
// An empty parameter name marks a combined row, which is honoured only for Set and can fill two
// fields from its whole number and its fraction.
void MageCalledMob::ApplyAbilityUpgrade(const std::string& ability, const AbilityUpgrade& u) {
  const bool set = u.actionType == UpgradeActionType::Set;
  const bool add = u.actionType == UpgradeActionType::Add;
  const std::string& p = u.parameterName;
  if (ability == AllyAbilitySO::FreezeAura) {
    if (p.empty()) {
      // The row's whole number is the radius in hundredths.
      if (set) freezeRadius = static_cast<float>(u.intValue) / 100, slowFactor = u.floatValue;
    } else if (p == "freezeRadius") {
      if (set) freezeRadius = u.floatValue;
      if (add) freezeRadius += u.floatValue;
    } else if (p == "slowFactor") {
      if (set) slowFactor = u.floatValue;
    }
  } else if (ability == AllyAbilitySO::FireWall) {
    if (p.empty()) {
      // Here the whole number is the duration as it stands, without the division by 100 that the
      // aura row uses.
      if (set) fireWallDuration = static_cast<float>(u.intValue), fireWallDamageMultiplier = u.floatValue;
    } else if (p == "fireWallDuration") {
      if (set) fireWallDuration = u.floatValue;
      if (add) fireWallDuration += u.floatValue;
    } else if (p == "fireWallDamageMultiplier") {
      if (set) fireWallDamageMultiplier = u.floatValue;
      if (add) fireWallDamageMultiplier += u.floatValue;
    } else if (p == "fireWallCooldown") {
      if (set) fireWallCooldown = u.floatValue;
      if (add) fireWallCooldown += u.floatValue;
    } else if (p == "minEnemiesForFireWall") {
      if (set) minEnemiesForFireWall = u.intValue;
      if (add) minEnemiesForFireWall += u.intValue;
    }
  } else if (ability == AllyAbilitySO::IceStorm) {
    if (p.empty()) {
      if (set) iceStormDamageMultiplier = u.floatValue;
    } else if (p == "iceStormDamageMultiplier") {
      if (set) iceStormDamageMultiplier = u.floatValue;
      if (add) iceStormDamageMultiplier += u.floatValue;
    } else if (p == "iceStormCooldown") {
      // Unlike every other Add, this one shortens: the row says how many seconds come off.
      if (set) iceStormCooldown = u.floatValue;
      // From the default of 90, an Add row of 10 leaves 80.
      if (add) iceStormCooldown -= u.floatValue;
    }
  }
}

void MageCalledMob::ResetState() {
  RangedCalledMob::ResetState();
  fireWallTimer = 0;
  freezeCheckTimer = freezeCheckInterval;
  fireWallCheckTimer = fireWallCheckInterval;
  // Clears what is left of the cooldown, so the storm can be cast as soon as it is unlocked again.
  iceStormTimer = 0;
  ReleaseAllSlowedEnemies();
  ShowAuraVisual(false);
  isFreezeAuraUnlocked = isFireWallUnlocked = isIceStormUnlocked = false;
}

void MageCalledMob::OnDisable() {
  RangedCalledMob::OnDisable();
  // The slows are held for HeldSlowSeconds, so enemies would stay slowed long after the mage was
  // switched off if they were not released here.
  ReleaseAllSlowedEnemies();
  ShowAuraVisual(false);
}

// ---------------------------------------------------------------- frame step

void MageCalledMob::Update() {
  RangedCalledMob::Update();
  const float dt = engine::Time::deltaTime();
  if (isFreezeAuraUnlocked) {
    freezeCheckTimer -= dt;
    if (freezeCheckTimer <= 0) {
      freezeCheckTimer = freezeCheckInterval;
      CheckFreezeAura();
    }
  } else if (!slowedEnemies.empty()) {
    // Covers the aura being locked while enemies are still held; with an empty list nothing is
    // done.
    ReleaseAllSlowedEnemies();
  }
  // Called in each frame, which works because ShowAuraVisual does nothing when the ring is already
  // in the wanted state.
  ShowAuraVisual(isFreezeAuraUnlocked);
  if (isFireWallUnlocked) {
    if (fireWallTimer > 0) fireWallTimer -= dt;
    fireWallCheckTimer -= dt;
    // The check timer keeps falling during the cooldown, so the first check comes in the same
    // frame the cooldown ends. If no wall is due then, the next look follows one interval later,
    // 1.5 seconds by default.
    if (fireWallCheckTimer <= 0 && fireWallTimer <= 0) {
      CheckFireWall();
      fireWallCheckTimer = fireWallCheckInterval;
    }
  }
  if (iceStormTimer > 0) iceStormTimer -= dt;
}

// ---------------------------------------------------------------- fireball

Vector3 MageCalledMob::FacingAttackPoint() const {
  const bool left = spriteRenderer && spriteRenderer->flipX;
  if (attackPoint.size() >= 2) {
    GameObject* point = attackPoint[left ? 0 : 1].Get();
    if (point) return point->transform().position();
  }
  const Vector3 self = transform().position();
  return {self.x + (left ? -0.5f : 0.5f), self.y, self.z};
}

// The returned name tells the caller which animation was started; CreateFireWall uses it to decide
// on a sound.
std::string MageCalledMob::SetFirstTrigger(std::initializer_list<const char*> names) {
  Character* c = character.Get();
  engine::Animator* animator = c ? c->Animator.Get() : nullptr;
  if (!animator) return {};
  for (const char* name : names)
    if (animator->HasParameter(name, engine::AnimatorControllerParameterType::Trigger)) {
      animator->SetTrigger(name);
      return name;
    }
  return {};
}

void MageCalledMob::HandleAttack() {
  timeSinceLastAction = 0;
  isSelfHealing = false;
  GameObject* target = currentTarget.Get();
  if (!target || IsHero(target)) return;
  timerAttack = attackCD;
  // Remembered separately from currentTarget, which may change before the animation reaches its
  // release event.
  attackTarget = target;
  UpdateFacingDirection(target);
  Character* c = character.Get();
  engine::Animator* animator = c ? c->Animator.Get() : nullptr;
  if (!animator) return;
  animator->SetTrigger(animator->HasParameter("Cast", engine::AnimatorControllerParameterType::Trigger) ? "Cast" : "Shot");
  StartRoutine(ChargeVisual(FacingAttackPoint()));
  StopDust();
}

engine::Routine MageCalledMob::ChargeVisual(Vector3 at) {
  std::string path = TemplateIfThere(MagicChargePath);
  if (path.empty()) path = TemplateIfThere(FireBallChargePath);
  if (path.empty()) co_return;
  GameObject* charge = world().Instantiate(path, at, 0, &transform());
  if (!charge) co_return;
  // The glow is a child of the mage and can disappear with it during the wait, so it is held by
  // Ref and looked up again afterwards.
  engine::Ref<GameObject> ref(charge);
  co_await engine::WaitSeconds{0.5f};
  if (GameObject* go = ref.Get(); go && !go->IsDestroyed()) world().Destroy(go);
}

void MageCalledMob::OnAttackAnimationEvent() {
  if (preDeath) return;
  GameObject* target = attackTarget.Get();
  // Cleared at once, so a second event from the same animation releases no second projectile.
  attackTarget = nullptr;
  if (!target || IsHero(target) || !target->activeInHierarchy() || !target->GetComponent<BaseCharacterController>())
    return;
  const std::string path = projectilePrefab;
  if (path.empty()) return;
  GameObject* shot = world().Instantiate(path, FacingAttackPoint(), 0);
  if (!shot) return;
  auto* projectile = shot->GetComponent<ProjectileController>();
  // Without the component nothing could steer this object or give it damage, so it is removed and
  // not counted as a shot.
  if (!projectile) {
    world().Destroy(shot);
    return;
  }
  Vector3 aim = target->transform().position();
  if (auto* mob = target->GetComponent<MobController>(); mob && mob->pointProjectile)
    aim = mob->pointProjectile->transform().position();
  // The projectile is given a position, not the enemy: it heads for where the target stood at
  // release.
  projectile->target = aim;
  projectile->speed = projectileSpeed;
  projectile->damage = projectileDamage;
  projectile->fromWho = ProjectileController::FromCalled;
  projectile->owner = &gameObject();
  projectile->isMageProjectile = true;
  projectile->explosionRadius = explosionRadius;
  // The burst has its own damage: 20 for the projectile and a multiplier of 1.5 make 30 for the
  // explosion.
  projectile->explosionDamage = projectileDamage * explosionDamageMultiplier;
  projectile->explosionEffectPrefab = explosionEffectPrefab;
  ++shotsReleased;
}

// ---------------------------------------------------------------- freeze aura

std::vector<MobController*> MageCalledMob::LiveEnemiesWithin(float radius) const {
  std::vector<MobController*> out;
  const int layer = engine::LayerMask::NameToLayer("Enemy");
  // Shifting by a negative layer number is undefined, so an unknown layer means no enemies.
  if (layer < 0) return out;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(Position2D(), radius, 1 << layer)) {
    auto* mob = collider->gameObject().GetComponent<MobController>();
    if (!mob || mob->hp <= 0) continue;
    if (std::find(out.begin(), out.end(), mob) != out.end()) continue;  // one enemy, several colliders
    out.push_back(mob);
  }
  return out;
}

// Works in two passes: first it slows newcomers, then it releases those listed who have left, died
// or been destroyed. Enemies already listed are not slowed a second time.
void MageCalledMob::CheckFreezeAura() {
  const std::vector<MobController*> inRange = LiveEnemiesWithin(freezeRadius);
  for (MobController* mob : inRange) {
    const bool slowed = std::any_of(slowedEnemies.begin(), slowedEnemies.end(),
                                    [mob](const engine::Ref<MobController>& r) { return r.Get() == mob; });
    if (slowed) continue;
    mob->ApplySlow(slowFactor, HeldSlowSeconds, freezeStatusEffectPrefab, this);
    slowedEnemies.emplace_back(mob);
  }
  // The second pass erases from slowedEnemies, so it has to iterate over a copy.
  const auto listed = slowedEnemies;
  for (const auto& ref : listed) {
    MobController* mob = ref.Get();
    const bool stays = mob && !mob->gameObject().IsDestroyed() && mob->hp > 0 &&
                       std::find(inRange.begin(), inRange.end(), mob) != inRange.end();
    if (stays) continue;
    Release(mob);
    // Also drops references whose enemy no longer exists; for these mob is null and Release does
    // nothing.
    std::erase_if(slowedEnemies, [mob](const engine::Ref<MobController>& r) { return r.Get() == mob || !r; });
  }
}

void MageCalledMob::Release(MobController* mob) {
  if (mob && !mob->gameObject().IsDestroyed()) mob->RemoveSlowBySource(this);
}

void MageCalledMob::ReleaseAllSlowedEnemies() {
  const auto listed = slowedEnemies;
  // Emptied before the releases, so any code they trigger already sees a mage that holds nobody.
  slowedEnemies.clear();
  for (const auto& ref : listed) Release(ref.Get());
}

void MageCalledMob::ShowAuraVisual(bool show) {
  GameObject* current = currentAuraEffectInstance.Get();
  // A ring marked as destroyed can still be reached through its Ref; treating it as absent lets a
  // new one be made.
  if (current && current->IsDestroyed()) current = nullptr;
  if (show) {
    if (current || freezeAuraEffectPrefab.empty()) return;
    if (GameObject* aura = world().Instantiate(freezeAuraEffectPrefab, transform().position(), 0, &transform()))
      currentAuraEffectInstance = aura;
    return;
  }
  if (current) world().Destroy(current);
  currentAuraEffectInstance = nullptr;
}

// ---------------------------------------------------------------- fire wall

void MageCalledMob::CheckFireWall() {
  if (!isFireWallUnlocked || preDeath) return;
  const std::vector<MobController*> enemies = LiveEnemiesWithin(attackDistance);
  if (enemies.empty()) return;
  // A single boss or elite is worth a wall even below the minimum. With the default minimum of 2,
  // one ordinary enemy gets none, while one boss does.
  const bool lone = enemies.size() == 1 && (enemies[0]->isBoss || enemies[0]->isElite);
  if (static_cast<int>(enemies.size()) < minEnemiesForFireWall && !lone) return;
  Vector3 at;
  if (enemies.size() == 1) {
    at = enemies[0]->transform().position();
  } else {
    // The wall goes to the average position of the group: enemies at x = 0, 2 and 7 put it at x =
    // 3.
    for (MobController* mob : enemies) at = at + mob->transform().position();
    at = at * (1.0f / static_cast<float>(enemies.size()));
  }
  CreateFireWall(at);
  fireWallTimer = fireWallCooldown;
}

void MageCalledMob::CreateFireWall(Vector3 position) {
  Spells* spells = Spells::Instance();
  if (!spells) return;
  if (spells->SpawnFireWall(projectileDamage * fireWallDamageMultiplier, fireWallDuration, position)) ++fireWallsPlaced;
  UpdateFacingDirection(Vector2{position.x - transform().position().x, position.y - transform().position().y});
  // The staff sound is played only when the animator has neither Cast nor Shot and falls back to
  // Slash.
  if (SetFirstTrigger({"Cast", "Shot", "Slash"}) == "Slash")
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::Staff, transform().position());
}

// ---------------------------------------------------------------- ice storm

bool MageCalledMob::ActivateIceStorm() {
  if (!isIceStormUnlocked || iceStormTimer > 0 || preDeath) return false;
  // Looks for the template once more, since it may not have been there when Start ran.
  if (iceStormPrefab.empty() || !engine::Templates::Has(iceStormPrefab)) iceStormPrefab = TemplateIfThere(IceStormPath);
  if (iceStormPrefab.empty()) return false;
  const Vector3 self = transform().position();
  GameObject* storm = world().Instantiate(iceStormPrefab, {self.x, self.y, -2}, 0);
  if (!storm) return false;
  auto* ice = storm->GetComponent<IceStorm>();
  if (!ice) {
    // A storm with nothing to end it would stay for good and cost the cooldown for nothing.
    engine::Log::Warning("MageCalledMob: the ice storm template has no IceStorm; no storm is cast", storm);
    world().Destroy(storm);
    return false;
  }
  // The storm stays idle until this call, which hands it the damage and the place. The cooldown is
  // set only afterwards, so the failed attempts above cost nothing.
  ice->Initialize(this, projectileDamage, iceStormDamageMultiplier);
  SetFirstTrigger({"Cast", "Slash"});
  iceStormTimer = iceStormCooldown;
  ++stormsCast;
  return true;
}

}  // namespace game
