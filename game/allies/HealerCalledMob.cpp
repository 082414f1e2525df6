/*
 * Chooses hurt friends and heals, shields or protects them, mostly in two stages. A decision made
 * in Update or FindNearestEnemy starts an animation and a cooldown, and spellToCast records what
 * was decided; the clip then calls OnHealAnimationEvent, which releases the shield, the aura or
 * the direct heal. Divine Protection takes its own path: ActivateDivineProtection starts a routine
 * that applies it after a short delay. Ability numbers are set back to their authored values
 * before upgrades are applied, and the unlock flags decide which spells are tried. Static fields
 * shared by the healers keep two ultimates from starting together.
 */
#include "game/allies/HealerCalledMob.hpp"

#include <algorithm>
#include <set>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/MeleeCalledMob.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/Spells/ShieldSpell.hpp"
#include "game/characters/Spells/Spells.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

Vector2 Pos2(const GameObject& object) { return object.transform().position().xy(); }

// The characters with a collider on the allies' layer within the circle, once each however many
// colliders they have, in the query's order.
std::vector<BaseCharacterController*> AlliesWithin(Vector2 centre, float radius, const GameObject& except) {
  const int mask = engine::LayerMask::GetMask({"Called"});
  std::vector<BaseCharacterController*> found;
  std::set<const BaseCharacterController*> seen;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(centre, radius, mask)) {
    // The collider may sit on a child object, so the character is looked up through the parents;
    // the set then drops a character already found through another collider.
    auto* body = collider->gameObject().GetComponentInParent<BaseCharacterController>();
    if (!body || &body->gameObject() == &except || !seen.insert(body).second) continue;
    found.push_back(body);
  }
  return found;
}

// Ends one protection on its target whatever becomes of the healer that gave it: the routine runs
// on the world and holds only the target's handle.
engine::Routine EndProtectionLater(engine::Ref<BaseCharacterController> target, float seconds) {
  co_await engine::WaitSeconds{seconds};
  if (BaseCharacterController* t = target.Get()) t->SetInvulnerability(false);
}

}  // namespace

const engine::TypeInfo* HealerCalledMob::Type() const {
  // The hero's summon buff shortens healTimer by name; the push and cast clips call the release.
  static const engine::TypeInfo info = engine::TypeBuilder<HealerCalledMob>(BaseCalledMob::Type())
                                           .Method("OnHealAnimationEvent", &HealerCalledMob::OnHealAnimationEvent)
                                           .Field("healTimer", &HealerCalledMob::healTimer)
                                           .Field("healAmount", &HealerCalledMob::healAmount)
                                           .Build();
  return &info;
}

// ---------------------------------------------------------------- creation and set-up

void HealerCalledMob::Awake() {
  // The default paths only fill in what the template left empty, so an authored effect is kept.
  if (healEffect.empty()) healEffect = HealEffectPath;
  if (divineEffectPrefab.empty()) divineEffectPrefab = DivineShieldPath;
  BaseCalledMob::Awake();
  hp = maxHP;
  // These copies are what RestoreAbilityValues goes back to, so they must be taken before an
  // upgrade changes the working values.
  baseShieldCooldown = shieldCooldown;
  baseShieldDuration = shieldDuration;
  baseAuraCD = auraCD;
  baseAuraDuration = auraDuration;
  baseInvulnerabilityDuration = invulnerabilityDuration;
}

// Drops a cast that was begun but not released, together with its queue, so that a reused healer
// does not finish a spell from its former life. The unlocks go too; ReInitialize earns them again
// through the class levels.
void HealerCalledMob::ResetState() {
  BaseCalledMob::ResetState();
  shieldTimer = 0;
  auraTimer = 0;
  divineProtectionTimer = 0;
  spellToCast = SpellType::None;
  targetForShield = nullptr;
  queuedShieldTargets.clear();
  healTarget = nullptr;
  isManaShieldUnlocked = isHealingAuraUnlocked = isDivineProtectionUnlocked = false;
}

void HealerCalledMob::ReInitialize() {
  BaseCalledMob::ReInitialize();
  ApplyClassLevels("healer");
}

// Runs before upgrades are applied again, because Add upgrades build on the current value. A
// cooldown of 60 with an Add of -5 gives 55; without this step a second set-up would give 50.
void HealerCalledMob::RestoreAbilityValues() {
  shieldCooldown = baseShieldCooldown;
  shieldDuration = baseShieldDuration;
  auraCD = baseAuraCD;
  auraDuration = baseAuraDuration;
  invulnerabilityDuration = baseInvulnerabilityDuration;
  isManaShieldUnlocked = isHealingAuraUnlocked = isDivineProtectionUnlocked = false;
}

// The name must equal one of the three ability constants exactly; another name changes nothing.
void HealerCalledMob::UnlockAbility(const std::string& name) {
  if (name == AllyAbilitySO::ManaShield) isManaShieldUnlocked = true;
  else if (name == AllyAbilitySO::HealingAura) isHealingAuraUnlocked = true;
  else if (name == AllyAbilitySO::DivineProtection) isDivineProtectionUnlocked = true;
}

// The ability is taken from the upgrade's own reference, not from the name passed in.
void HealerCalledMob::ApplyAbilityUpgrade(const std::string& /*abilityName*/, const AbilityUpgrade& u) {
  ApplySpecificHealerUpgrade(u.abilityToUpgrade, u.parameterName, u.actionType, u.floatValue, u.intValue, u.boolValue);
}

// Set replaces a value and Add adds to it; other actions, a missing ability and unknown parameter
// names are ignored. The shield's and aura's cooldowns read floatValue while their durations read
// intValue, so a duration put in floatValue has no effect.
void HealerCalledMob::ApplySpecificHealerUpgrade(const AllyAbilitySO* abilitySO, const std::string& parameterName,
                                                 UpgradeActionType actionType, float floatValue, int intValue,
                                                 bool /*boolValue*/) {
  if (!abilitySO) return;
  const bool set = actionType == UpgradeActionType::Set;
  const bool add = actionType == UpgradeActionType::Add;
  if (!set && !add) return;
  const std::string& ability = abilitySO->displayName;
  const std::string& p = parameterName;
  const float i = static_cast<float>(intValue);
  auto apply = [&](float& field, float v) { field = set ? v : field + v; };
  if (ability == AllyAbilitySO::ManaShield) {
    // Without a parameter name one Set writes both numbers: floatValue 45 and intValue 12 give a
    // cooldown of 45 and a duration of 12. An Add without a name does nothing.
    if (p.empty()) {
      if (set) shieldCooldown = floatValue, shieldDuration = i;
    } else if (p == "shieldCooldown") {
      apply(shieldCooldown, floatValue);
    } else if (p == "shieldDuration") {
      apply(shieldDuration, i);
    }
  } else if (ability == AllyAbilitySO::HealingAura) {
    if (p.empty()) {
      if (set) auraCD = floatValue, auraDuration = i;
    } else if (p == "auraCD") {
      apply(auraCD, floatValue);
    } else if (p == "auraDuration") {
      apply(auraDuration, i);
    }
  } else if (ability == AllyAbilitySO::DivineProtection) {
    if (p.empty()) {
      if (set) invulnerabilityDuration = floatValue;
    } else if (p == "invulnerabilityDuration") {
      apply(invulnerabilityDuration, floatValue);
    }
  }
}

// ---------------------------------------------------------------- frame step

void HealerCalledMob::Update() {
  BaseCalledMob::Update();
  // A dying healer stops here, so its cooldowns stand still and it begins no shield or aura.
  if (preDeath) return;
  const float dt = engine::Time::deltaTime();
  if (healTimer > 0) healTimer -= dt;
  if (shieldTimer > 0) shieldTimer -= dt;
  if (auraTimer > 0) auraTimer -= dt;
  if (divineProtectionTimer > 0) divineProtectionTimer -= dt;
  lastHealTargetCheck += dt;
  // The searches below run physics queries, so they wait for targetCheckInterval; at the default
  // 0.5 that is about twice a second. The cooldowns above still run down every frame.
  if (lastHealTargetCheck < targetCheckInterval) return;
  if (healTarget && !IsTargetNeedsHealing(healTarget.Get())) healTarget = nullptr;
  if (!healTarget) FindHealTarget();
  // When nobody qualifies, the attempt leaves its timer untouched, so it is repeated at the next
  // check instead of costing a full cooldown.
  if (shieldTimer <= 0) TryApplyShield();
  if (auraTimer <= 0) TryCreateHealingAura();
  lastHealTargetCheck = 0;
}

// ---------------------------------------------------------------- whom to heal

float HealerCalledMob::GetHealthPercentage(const BaseCharacterController& character) {
  // This is a share from 0 to 1, not a percentage. A character without maximum health counts as
  // full, which also avoids dividing by zero.
  return character.maxHP > 0 ? character.hp / character.maxHP : 1;
}

// Accepts a child object as well, since the character is looked up through its parents. Besides
// the hero only BaseCalledMob types count as friends, so a scene-placed CalledMobs companion gets
// no direct heal.
BaseCharacterController* HealerCalledMob::Friend(GameObject* object) const {
  if (!object || object->IsDestroyed()) return nullptr;
  auto* body = object->GetComponentInParent<BaseCharacterController>();
  // A dying friend takes no heal; healing or shielding it would waste the cast.
  if (!body || body->IsDead()) return nullptr;
  if (IsHero(&body->gameObject()) || dynamic_cast<BaseCalledMob*>(body)) return body;
  return nullptr;
}

bool HealerCalledMob::IsTargetNeedsHealing(GameObject* target) const {
  BaseCharacterController* body = Friend(target);
  // The margin below full keeps a cast from being spent on a scratch: 98 of 100 health qualifies,
  // 99.5 does not.
  return body && body->maxHP > 0 && GetHealthPercentage(*body) < 0.99f;
}

// Picks in three steps: the hero below 90 percent, then the most hurt ally, then the hero between
// 90 and 99 percent. With the hero at 92 percent and an ally at 95 the ally is chosen; with the
// hero at 85 the hero wins even over an ally at 20. The healer itself is not a candidate, and the
// target stays empty when nobody qualifies.
void HealerCalledMob::FindHealTarget() {
  healTarget = nullptr;
  const Vector2 self = Position2D();
  GameObject* hero = player.Get();
  BaseCharacterController* heroBody = Friend(hero);
  const bool heroNear = heroBody && Vector2::Distance(self, Pos2(*hero)) <= detectionRadius;
  const float heroShare = heroBody ? GetHealthPercentage(*heroBody) : 1;
  if (heroNear && heroShare < 0.9f) {
    healTarget = hero;
    return;
  }
  std::vector<HealTargetInfo> candidates;
  for (BaseCharacterController* body : AlliesWithin(self, detectionRadius, gameObject())) {
    if (!dynamic_cast<BaseCalledMob*>(body) || body->IsDead() || body->maxHP <= 0) continue;
    const float share = GetHealthPercentage(*body);
    if (share >= 0.99f) continue;
    candidates.push_back({&body->gameObject(), Vector2::Distance(self, Pos2(body->gameObject())), share});
  }
  if (!candidates.empty()) {
    // The stable sort keeps the physics query's order between allies with the same share.
    std::stable_sort(candidates.begin(), candidates.end(), [](const HealTargetInfo& a, const HealTargetInfo& b) {
      return a.healthPercentage < b.healthPercentage;
    });
    healTarget = candidates.front().transform;
    return;
  }
  if (heroNear && heroShare >= 0.9f && heroShare < 0.99f) healTarget = hero;
}

// ---------------------------------------------------------------- movement

void HealerCalledMob::WalkBack() {
  // The flag outlives this call: FindNearestEnemy keeps the healer returning until it is within
  // playerRange.
  isMoveToPlayer = true;
  WalkBackToPlayer();
}

// Looks for a friend to heal, despite its name, and puts staying near the hero first. Two
// distances keep it from turning back and forth at one border: with a limit of 7 and a range of 2,
// it starts back beyond 7 and takes up healing again at 2 or closer.
void HealerCalledMob::FindNearestEnemy() {
  GameObject* hero = player.Get();
  if (!hero) return;
  const float d = Vector2::Distance(Position2D(), Pos2(*hero));
  if (d > maxPlayerDistance) {
    if (!isMoveToPlayer) WalkBack();
    return;
  }
  if (isMoveToPlayer) {
    if (d > playerRange) {
      WalkBack();
      return;
    }
    isMoveToPlayer = false;
    currentPath.clear();
    SetPose(AnimationState::Ready);
  }
  FindHealTarget();
  if (GameObject* target = healTarget.Get()) {
    // Within healRange it stands still even while the heal is cooling down, so it is in place when
    // healTimer runs out.
    if (Vector2::Distance(Position2D(), Pos2(*target)) <= healRange) {
      currentPath.clear();
      SetPose(AnimationState::Ready);
      if (healTimer <= 0) HandleHeal();
    } else {
      // The friend becomes currentTarget for the walk, which is why CheckNeedToRetreat has to tell
      // friends from enemies.
      currentTarget = target;
      UpdatePathToTarget(Pos2(*target));
    }
    return;
  }
  // The extra tenth is slack for a hero who shifts a little: with a playerRange of 2 the healer
  // stays put up to 2.2. The pose changes only when no path is left, so a walk under way is not
  // shown as standing.
  if (d <= 1.1f * playerRange) {
    if (currentPath.empty()) SetPose(AnimationState::Ready);
    return;
  }
  WalkBack();
}

void HealerCalledMob::CheckNeedToRetreat(float distanceToEnemy) {
  // Only an enemy is fled from: the heal target it walks to is a friend.
  GameObject* target = currentTarget.Get();
  if (!target || IsHero(target) || Friend(target)) return;
  // A retreat needs an enemy closer than retreatDistance, a cooldown that has run out and no
  // retreat already under way.
  if (distanceToEnemy < retreatDistance && retreatTimer <= 0 && !isRetreating) StartRetreat();
}

// ---------------------------------------------------------------- heals

void HealerCalledMob::HandleAttack() {
  if (healTarget) HandleHeal();
}

// Only starts the push; the health is given later, when the clip calls OnHealAnimationEvent. Both
// timers therefore count from the start of the push, not from the moment the heal lands.
void HealerCalledMob::HandleHeal() {
  timeSinceLastAction = 0;
  isSelfHealing = false;
  GameObject* target = healTarget.Get();
  if (!target) return;
  // The friend may have been healed by someone else since it was chosen. A new target is then
  // looked up, and no cooldown is spent because no push was made.
  if (!IsTargetNeedsHealing(target)) {
    healTarget = nullptr;
    FindHealTarget();
    return;
  }
  SetPose(AnimationState::Ready);
  if (Character* c = character.Get()) c->SetTrigger("Push");
  healTimer = healCooldown;
  timerAttack = healCooldown;
  UpdateFacingDirection(target);
  StopDust();
}

// The push and cast clips share this event, so spellToCast tells them apart: Shield and
// HealingAura are handled first and return, and what remains is a direct heal.
void HealerCalledMob::OnHealAnimationEvent() {
  if (spellToCast == SpellType::Shield && targetForShield) {
    if (Spells* spells = Spells::Instance()) spells->SpawnShield(shieldDuration, targetForShield.Get());
    // Both fields must be cleared before the queue is read: ApplyShieldToTarget sets them again
    // for the next friend, and clearing them afterwards would cancel that cast.
    targetForShield = nullptr;
    spellToCast = SpellType::None;
    // The next shield gets its own push and its own event. A queued friend that has since been
    // destroyed or switched off is dropped and the following one is tried.
    for (int tries = 0; tries < 2 && !queuedShieldTargets.empty(); ++tries) {
      GameObject* next = queuedShieldTargets.front().Get();
      queuedShieldTargets.erase(queuedShieldTargets.begin());
      if (next && !next->IsDestroyed() && next->activeInHierarchy()) {
        ApplyShieldToTarget(next);
        break;
      }
    }
    return;
  }
  if (spellToCast == SpellType::HealingAura) {
    Vector3 at = transform().position();
    // With the hero close enough the area is laid halfway between the two, so both have a chance
    // to stand in it: a healer at x 0 and a hero at x 6 put it at x 3. Otherwise it lies on the
    // healer.
    if (GameObject* hero = player.Get(); hero && Vector2::Distance(Position2D(), Pos2(*hero)) <= 1.5f * detectionRadius)
      at = (at + hero->transform().position()) * 0.5f;
    // A zero divisor would heal without end; it leaves the heal amount as it is instead.
    const float rate = auraHealDivisor != 0 ? healAmount / auraHealDivisor : healAmount;
    // With the default values the rate is 10 / 3.33, about 3.
    if (Spells* spells = Spells::Instance()) spells->SpawnHealingAura(auraDuration, at, rate);
    spellToCast = SpellType::None;
    return;
  }
  // The target is looked up again because it may have vanished between the start of the push and
  // this event.
  GameObject* target = healTarget.Get();
  if (!target || target->IsDestroyed()) return;
  auto* body = target->GetComponentInParent<BaseCharacterController>();
  if (!body || !(IsHero(&body->gameObject()) || dynamic_cast<BaseCalledMob*>(body))) return;
  body->TakeHeal(healAmount, HealSource);
  ++healsGiven;
  SpawnHealEffect(&body->gameObject());
}

void HealerCalledMob::SpawnHealEffect(GameObject* target) {
  if (!target) return;
  // The character's own heal animation plays even when the effect template is missing.
  if (auto* body = target->GetComponent<BaseCharacterController>()) body->HealAnim();
  if (healEffect.empty() || !engine::Templates::Has(healEffect)) return;
  if (GameObject* effect = world().Instantiate(healEffect, target->transform().position() + Vector3{0, 2.5f, 0}, 0))
    world().Destroy(effect, 2);
}

// ---------------------------------------------------------------- mana shield and healing aura

bool HealerCalledMob::IsShielded(const GameObject& object) {
  // No list of shielded characters is kept; a ShieldSpell found under the object is the record.
  return object.GetComponentInChildren<ShieldSpell>(true) != nullptr;
}

// Fills at most two places in a fixed order: the hero, tanks, other allies, then the healer
// itself. With an unshielded hero, one tank and two other allies, the hero and the tank are
// chosen. HealersLevel is fixed at 31, so with the default need of 2 the unlock flag is what
// decides.
void HealerCalledMob::TryApplyShield() {
  if (HealersLevel < needLevelForShield || !Spells::Instance() || !isManaShieldUnlocked) return;
  const Vector2 self = Position2D();
  std::vector<GameObject*> targets;
  bool heroShieldedInRange = false;
  GameObject* hero = player.Get();
  if (hero && !hero->IsDestroyed() && Vector2::Distance(self, Pos2(*hero)) <= shieldRange) {
    if (!IsShielded(*hero))
      targets.push_back(hero);
    else
      heroShieldedInRange = true;
  }
  std::vector<GameObject*> tanks, others;
  for (BaseCharacterController* body : AlliesWithin(self, shieldRange, gameObject())) {
    GameObject& go = body->gameObject();
    // The hero was dealt with above; skipping it here keeps it from taking both places should it
    // also be on the allies' layer.
    if (IsHero(&go) || body->IsDead() || IsShielded(go)) continue;
    auto* melee = dynamic_cast<MeleeCalledMob*>(body);
    (melee && melee->isTank ? tanks : others).push_back(&go);
  }
  for (GameObject* go : tanks)
    if (targets.size() < 2) targets.push_back(go);
  for (GameObject* go : others)
    if (targets.size() < 2) targets.push_back(go);
  if (targets.size() < 2 && !IsShielded(gameObject())) targets.push_back(&gameObject());
  // The last resort: nobody in range can take a shield, the healer is already shielded, and the
  // hero is outside shieldRange. The hero then gets it despite the distance.
  if (targets.empty() && !heroShieldedInRange && hero && !hero->IsDestroyed()) targets.push_back(hero);
  if (targets.empty()) return;
  ApplyShieldToTarget(targets.front());
  // Only the first shield is cast now. The old queue is replaced, and OnHealAnimationEvent takes
  // the second friend from it once the first shield is out.
  queuedShieldTargets.clear();
  for (size_t i = 1; i < targets.size(); ++i) queuedShieldTargets.emplace_back(targets[i]);
}

void HealerCalledMob::ApplyShieldToTarget(GameObject* target) {
  if (HealersLevel < needLevelForShield || !target) return;
  if (engine::SpriteRenderer* sprite = spriteRenderer.Get()) sprite->flipX = Pos2(*target).x < Position2D().x;
  if (Character* c = character.Get()) c->SetTrigger("Push");
  targetForShield = target;
  spellToCast = SpellType::Shield;
  // Restarts with each shield cast, so after a pair the cooldown counts from the second push.
  shieldTimer = shieldCooldown;
}

// Needs the hero below 80 percent nearby, or at least two other allies below it. A hero at 85
// percent with one ally at 50 brings no aura; two allies at 70 do. The healer's own wounds do not
// count.
void HealerCalledMob::TryCreateHealingAura() {
  if (HealersLevel < needLevelForHealingAura || !Spells::Instance() || !isHealingAuraUnlocked) return;
  const Vector2 self = Position2D();
  bool cast = false;
  GameObject* hero = player.Get();
  // Friend returns none for a missing hero, and testing body first keeps the hero pointer from
  // being read in that case.
  if (BaseCharacterController* body = Friend(hero);
      body && Vector2::Distance(self, Pos2(*hero)) <= detectionRadius && GetHealthPercentage(*body) < 0.8f)
    cast = true;
  if (!cast) {
    int hurt = 0;
    for (BaseCharacterController* body : AlliesWithin(self, detectionRadius, gameObject()))
      if (!IsHero(&body->gameObject()) && GetHealthPercentage(*body) < 0.8f) ++hurt;
    cast = hurt >= 2;
  }
  if (!cast) return;
  if (Character* c = character.Get()) c->SetTrigger("Cast");
  spellToCast = SpellType::HealingAura;
  auraTimer = auraCD;
}

// ---------------------------------------------------------------- Divine Protection

bool HealerCalledMob::ActivateDivineProtection() {
  // The result tells the caller whether the ultimate really started; a refusal changes no timer or
  // flag.
  if (!isDivineProtectionUnlocked) return false;
  const float now = engine::Time::time();
  // Measures from the last activation by whichever healer made it: after one at 10 seconds,
  // another at 10.5 is refused and one at 11 passes. Because the time is tested too, a flag still
  // set by a long protection does not block others for its full length.
  if (isDivineProtectionActive && now - divineProtectionActiveTime < divineProtectionGlobalCooldown) return false;
  if (divineProtectionTimer > 0 || IsDownOrDying()) return false;
  isDivineProtectionActive = true;
  divineProtectionActiveTime = now;
  if (Character* c = character.Get()) c->SetTrigger("Jab");
  divineProtectionTimer = divineProtectionCD;
  StartRoutine(DivineProtectionRoutine());
  return true;
}

int HealerCalledMob::CountActiveHealers() const {
  int count = 0;
  for (HealerCalledMob* healer : world().FindAll<HealerCalledMob>())
    if (healer->gameObject().activeInHierarchy() && !healer->IsDownOrDying()) ++count;
  // The caster may itself go down during the routine's opening delay; the minimum of 1 keeps the
  // duration and the heal from becoming zero.
  return std::max(count, 1);
}

engine::Routine HealerCalledMob::DivineProtectionRoutine() {
  co_await engine::WaitSeconds{0.2f};
  // Counted after the delay and across the whole world, whatever the distance. Three live healers
  // at the default 2 seconds each give 6 seconds.
  const int healers = CountActiveHealers();
  const float scaledDuration = invulnerabilityDuration * static_cast<float>(healers);
  CreateDivineProtectionEffect(&gameObject(), scaledDuration);
  ApplyDivineProtectionToTarget(&gameObject(), healers, scaledDuration);
  const Vector2 self = Position2D();
  const float reach = 2 * detectionRadius;
  GameObject* hero = player.Get();
  if (hero && !hero->IsDestroyed() && Vector2::Distance(self, Pos2(*hero)) <= reach)
    ApplyDivineProtectionToTarget(hero, healers, scaledDuration);
  // AlliesWithin leaves out the caster, which was protected above, and the hero is skipped because
  // it has had its own distance test.
  for (BaseCharacterController* body : AlliesWithin(self, reach, gameObject()))
    if (!IsHero(&body->gameObject())) ApplyDivineProtectionToTarget(&body->gameObject(), healers, scaledDuration);
  co_await engine::WaitSeconds{scaledDuration};
  isDivineProtectionActive = false;
}

// Protects whatever character it is given, but heals only the hero and BaseCalledMob allies. An
// object without a character gets the effect alone.
void HealerCalledMob::ApplyDivineProtectionToTarget(GameObject* target, int healersCount, float scaledDuration) {
  if (!target || target->IsDestroyed()) return;
  CreateDivineProtectionEffect(target, scaledDuration);
  auto* body = target->GetComponent<BaseCharacterController>();
  if (!body) return;
  SetInvulnerability(body, true);
  world().StartRoutine(EndProtectionLater(body, scaledDuration));
  // The heal grows with the healers as the duration does: at the default 0.25, two of them restore
  // half of the target's maximum health and four restore all of it.
  if (IsHero(target) || dynamic_cast<BaseCalledMob*>(body))
    body->TakeHeal(healPercentage * static_cast<float>(healersCount) * GetMaxHealth(*body), HealSource);
}

void HealerCalledMob::SetInvulnerability(BaseCharacterController* character, bool isInvulnerable) {
  if (character) character->SetInvulnerability(isInvulnerable);
}

// Uses the authored template when there is one and otherwise builds a plain particle effect.
// Either is made a child of the target, so it moves along with it.
GameObject* HealerCalledMob::CreateDivineProtectionEffect(GameObject* target, float duration) {
  if (!target) return nullptr;
  GameObject* effect = nullptr;
  if (!divineEffectPrefab.empty() && engine::Templates::Has(divineEffectPrefab)) {
    effect = world().Instantiate(divineEffectPrefab, target->transform().position(), 0, &target->transform());
    if (effect) {
      for (engine::Renderer* r : effect->GetComponentsInChildren<engine::Renderer>(true)) r->SetEnabled(true);
      if (auto* particles = effect->GetComponent<engine::ParticleSystem>()) {
        // The system is stopped and emptied before its settings change, then played, so that the
        // new duration holds from the first particle.
        particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
        particles->main.loop = true;
        particles->main.duration = duration;
        particles->Play();
      }
    }
  }
  // Also reached when the template exists but could not be instantiated.
  if (!effect) {
    effect = world().CreateObject(DivineEffectName, &target->transform());
    effect->transform().SetLocalPosition({});
    auto* particles = effect->AddComponent<engine::ParticleSystem>();
    particles->Stop(true, engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    particles->main.startColor = engine::Color{1, 1, 0.5f, 0.8f};
    particles->main.startSize = 0.5f;
    particles->main.startLifetime = 1.5f;
    particles->main.loop = true;
    particles->main.duration = duration;
    // At 20 particles a second living 1.5 seconds each, about 30 are visible at once.
    particles->emission.rateOverTime = 20.0f;
    particles->shape.shapeType = engine::ParticleSystemShapeType::Circle;
    particles->shape.radius = 1;
    particles->velocityOverLifetime.enabled = true;
    particles->velocityOverLifetime.x = 0.0f;
    particles->velocityOverLifetime.y = engine::MinMaxCurve(0.2f, 0.5f);
    particles->Play();
  }
  // The particles loop, so it is this timed removal that ends the effect, together with the
  // protection.
  world().Destroy(effect, duration);
  return effect;
}

}  // namespace game
