/*
 * Runs a close-combat ally in two roles chosen by isTank and isRogue: the tank blocks, counters
 * and chains enemies to itself, while the rogue builds up combo damage, executes weakened enemies
 * and has a flurry that strikes all around. HandleAttack starts a swing and OnAttackAnimationEvent
 * lands it. Level set-up restores the values saved in Awake before unlocks and upgrades are
 * applied. Both ultimates alter the ally's own numbers for a while, attackCD for the flurry and
 * maxHP for the chains, and each has one place that puts them back: DeactivateBladeFlurry and
 * ChainsCleanup.
 */
#include "game/allies/MeleeCalledMob.hpp"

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
#include "engine/render/LineRenderer.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/allies/AllyProgressionManager.hpp"
#include "game/allies/ChainEffect.hpp"
#include "game/characters/Abilities/SummonBuffModifier.hpp"
#include "game/characters/Character.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/enemies/MobController.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Every character whose collider on the enemies' layer lies within the circle, once each however
// many colliders it has, in the query's order.
std::vector<BaseCharacterController*> EnemiesWithin(Vector2 centre, float radius) {
  const int mask = engine::LayerMask::GetMask({"Enemy"});
  std::vector<BaseCharacterController*> found;
  std::set<const BaseCharacterController*> seen;
  for (engine::Collider2D* collider : engine::Physics2D::OverlapCircleAll(centre, radius, mask)) {
    if (!collider->isActiveAndEnabled()) continue;
    // The collider may sit on a child object, so the character is looked for up the hierarchy.
    auto* body = collider->gameObject().GetComponentInParent<BaseCharacterController>();
    // The insertion comes last in the condition: its result is false for a character already seen,
    // which drops further colliders of the same body.
    if (!body || !body->gameObject().activeInHierarchy() || !seen.insert(body).second) continue;
    found.push_back(body);
  }
  return found;
}

}  // namespace

const engine::TypeInfo* MeleeCalledMob::Type() const {
  static const engine::TypeInfo info =
      engine::TypeBuilder<MeleeCalledMob>(BaseCalledMob::Type()).Field("damage", &MeleeCalledMob::damage).Build();
  return &info;
}

// ---------------------------------------------------------------- creation and first run

void MeleeCalledMob::Awake() {
  BaseCalledMob::Awake();
  // The authored values are what every level set-up starts from, taken once: a second set-up of
  // the same ally never builds on the first one's upgrades.
  baseRogueComboDamageIncrease = rogueComboDamageIncrease;
  baseExecuteChance = executeChance;
  baseBladeFlurryCooldown = bladeFlurryCooldown;
  baseBladeFlurryDuration = bladeFlurryDuration;
  baseIronSkinDamageReduction = ironSkinDamageReduction;
  baseCounterattackChanceAndMagnitude = counterattackChanceAndMagnitude;
  baseTitanChainsHpIncreasePercent = titanChainsHpIncreasePercent;
  baseTitanChainsHealPercent = titanChainsHealPercent;
  baseTitanChainsCooldown = titanChainsCooldown;
  // The texts are there from creation: a tank can be hit before its first frame.
  if (!blockTextPrefab) blockTextPrefab = FloatingTextPrefab::Load(FloatingTextPrefab::BlockTextPath);
  if (!counterPrefab) counterPrefab = FloatingTextPrefab::Load(CounterTextPath);
}

void MeleeCalledMob::Start() {
  BaseCalledMob::Start();
  // A summon buff already running holds a shortened cooldown; the flurry must come back to the
  // unbuffed one, or the buff would stay for good.
  originalAttackCD = attackCD;
  if (auto* buffs = GetComponent<SummonBuffModifier>())
    if (std::optional<float> base = buffs->BaseValue(*this, "attackCD")) originalAttackCD = *base;
  // A missing template is reported once here and its path emptied, so later flurries simply run
  // without an effect.
  if (isRogue && !bladeFlurryEffectPrefab.empty() && !engine::Templates::Has(bladeFlurryEffectPrefab)) {
    engine::Log::Warning("MeleeCalledMob: no flurry template at \"" + bladeFlurryEffectPrefab + "\"", &gameObject());
    bladeFlurryEffectPrefab.clear();
  }
}

// ---------------------------------------------------------------- level set-up

void MeleeCalledMob::ReInitialize() {
  BaseCalledMob::ReInitialize();
  // An ally that is neither tank nor rogue has no abilities here and needs only the base set-up.
  if (!isTank && !isRogue) return;
  // A tank below level 1 keeps its values as they are and every ability locked.
  if (isTank && !isRogue)
    if (AllyProgressionManager* progression = AllyProgressionManager::Instance();
        progression && !allyTypeId.empty() && progression->GetAllyLevel(allyTypeId) < 1)
      return;
  ApplyClassLevels();
}

// Restores just the numbers of the ally's own role and locks its abilities, so upgrade rows
// applied afterwards start from the authored values.
void MeleeCalledMob::RestoreAbilityValues() {
  if (isRogue) {
    rogueComboDamageIncrease = baseRogueComboDamageIncrease;
    executeChance = baseExecuteChance;
    bladeFlurryCooldown = baseBladeFlurryCooldown;
    bladeFlurryDuration = baseBladeFlurryDuration;
    isIncreasedPainUnlocked = isExecutionUnlocked = isBladeFlurryUltimateUnlocked = false;
  } else if (isTank) {
    ironSkinDamageReduction = baseIronSkinDamageReduction;
    counterattackChanceAndMagnitude = baseCounterattackChanceAndMagnitude;
    titanChainsHpIncreasePercent = baseTitanChainsHpIncreasePercent;
    titanChainsHealPercent = baseTitanChainsHealPercent;
    titanChainsCooldown = baseTitanChainsCooldown;
    isIronSkinUnlocked = isCounterattackUnlocked = isTitanChainsUltimateUnlocked = false;
  }
}

void MeleeCalledMob::UnlockAbility(const std::string& name) {
  if (isTank) {
    if (name == AllyAbilitySO::IronSkin) isIronSkinUnlocked = true;
    else if (name == AllyAbilitySO::Counterattack) isCounterattackUnlocked = true;
    else if (name == AllyAbilitySO::TitanChains) isTitanChainsUltimateUnlocked = true;
  } else if (isRogue) {
    if (name == AllyAbilitySO::IncreasedPain) isIncreasedPainUnlocked = true;
    else if (name == AllyAbilitySO::Execution) isExecutionUnlocked = true;
    else if (name == AllyAbilitySO::BladeFlurry) isBladeFlurryUltimateUnlocked = true;
  }
}

void MeleeCalledMob::ApplyMeleeUpgrade(const std::string& ability, const AbilityUpgrade& upgrade) {
  const bool set = upgrade.actionType == UpgradeActionType::Set;
  const bool add = upgrade.actionType == UpgradeActionType::Add;
  // Any other action type is dropped here, which lets the helper below treat "not Set" as Add.
  if (!set && !add) return;
  const std::string& p = upgrade.parameterName;
  const float v = upgrade.floatValue;
  auto apply = [&](float& field) { field = set ? v : field + v; };
  if (isTank) {
    if (ability == AllyAbilitySO::IronSkin && p == "damageReduction")
      apply(ironSkinDamageReduction);
    else if (ability == AllyAbilitySO::Counterattack && p == "chanceAndMagnitude")
      apply(counterattackChanceAndMagnitude);
    else if (ability == AllyAbilitySO::TitanChains) {
      if (p.empty()) {
        // A combined row fills two fields on different scales: the fraction is used as it is, the
        // whole number is in hundredths. A fraction of 0.5 and a whole number of 20 give 50% more
        // health and a 20% heal.
        if (set) {
          titanChainsHpIncreasePercent = v;
          titanChainsHealPercent = static_cast<float>(upgrade.intValue) / 100.0f;
        }
      } else if (p == "hpIncreasePercent") {
        apply(titanChainsHpIncreasePercent);
      } else if (p == "healPercent") {
        apply(titanChainsHealPercent);
      } else if (p == "cooldown") {
        // Add is a plain sum, so a row needs a negative number to shorten this cooldown. The
        // mage's storm cooldown works the other way round and subtracts.
        apply(titanChainsCooldown);
      }
    }
  } else if (isRogue) {
    if (ability == AllyAbilitySO::IncreasedPain && p == "rogueComboDamageIncrease")
      apply(rogueComboDamageIncrease);
    else if (ability == AllyAbilitySO::Execution && p == "executeChance")
      apply(executeChance);
    else if (ability == AllyAbilitySO::BladeFlurry && p == "cooldown")
      apply(bladeFlurryCooldown);
    else if (ability == AllyAbilitySO::BladeFlurry && p == "duration")
      apply(bladeFlurryDuration);
  }
}

void MeleeCalledMob::ResetState() {
  BaseCalledMob::ResetState();
  if (isRogue) {
    rogueComboCounter.clear();
    lastAttackedEnemy = nullptr;
    // Ends the flurry through its own method, so that the attack cooldown and the effect object
    // are put back along with the flag.
    DeactivateBladeFlurry();
    bladeFlurryCooldownTimer = 0;
    isIncreasedPainUnlocked = isExecutionUnlocked = isBladeFlurryUltimateUnlocked = false;
  } else if (isTank) {
    titanChainsTimer = 0;
    isTitanChainsActive = false;
    chainedEnemies.clear();
    isIronSkinUnlocked = isCounterattackUnlocked = isTitanChainsUltimateUnlocked = false;
  }
}

// ---------------------------------------------------------------- frame step

void MeleeCalledMob::Update() {
  // Comes before the base step, so a dying rogue does not go through it with the flurry's
  // shortened attack cooldown.
  if (preDeath && isBladeFlurryActive) DeactivateBladeFlurry();
  BaseCalledMob::Update();
  const float dt = engine::Time::deltaTime();
  if (titanChainsTimer > 0) titanChainsTimer -= dt;
  if (isTank && isTitanChainsActive) PullChainedEnemies(dt);
  if (isBladeFlurryActive) {
    bladeFlurryTimer -= dt;
    if (bladeFlurryTimer <= 0) DeactivateBladeFlurry();
  }
  // This runs during the flurry as well, since the cooldown is set at activation. With a cooldown
  // of 30 and a duration of 6, 24 seconds remain once the flurry is over.
  if (isRogue && bladeFlurryCooldownTimer > 0) bladeFlurryCooldownTimer -= dt;
}

// ---------------------------------------------------------------- attack

void MeleeCalledMob::HandleAttack() {
  timeSinceLastAction = 0;
  isSelfHealing = false;
  GameObject* target = currentTarget.Get();
  if (!target || IsHero(target)) return;
  timerAttack = attackCD;
  // Kept for the animation event, which deals the damage; currentTarget may have moved on by then.
  attackTarget = target;
  UpdateFacingDirection(target);
  if (isRogue) lastAttackedEnemy = target;
  if (Character* c = character.Get()) {
    c->SetTrigger("Slash");
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::SwordSwing, transform().position());
  }
  StopDust();
}

void MeleeCalledMob::OnAttackAnimationEvent() {
  if (preDeath) return;
  // During a flurry the event ignores the chosen target and strikes everyone in range, so no combo
  // is counted.
  if (isRogue && isBladeFlurryActive) {
    FlurryStrike();
    attackTarget = nullptr;
    return;
  }
  GameObject* target = attackTarget.Get();
  if (!isBladeFlurryActive) attackTarget = nullptr;
  if (!target || IsHero(target) || target->IsDestroyed() || !target->activeInHierarchy()) return;
  // The target may be a child of the character it belongs to, so the body is searched for upwards.
  auto* body = target->GetComponentInParent<BaseCharacterController>();
  if (!body) return;
  // Null for a character that is not a MobController. Such a body still takes damage, but it is
  // neither taunted nor executed.
  auto* enemy = dynamic_cast<MobController*>(body);
  // The tank taunts what it strikes, every time.
  if (isTank && enemy) enemy->currentTarget = &gameObject();
  float dealt = damage;
  if (isRogue) {
    GameObject* key = &body->gameObject();
    if (isIncreasedPainUnlocked && key == lastAttackedEnemy.Get()) {
      // A missing key starts at zero, so the first counted hit already yields 1.
      const int count = ++rogueComboCounter[key];
      // The bonus grows with each counted hit and stops at double damage: with an increase of
      // 0.25, hits bring 1.25, 1.5, 1.75 and then 2 times the damage.
      dealt = damage * std::min(1 + rogueComboDamageIncrease * static_cast<float>(count), 2.0f);
    } else {
      rogueComboCounter.clear();
      rogueComboCounter[key] = 1;
      lastAttackedEnemy = key;
    }
    // An execution replaces the normal blow, so the return keeps the enemy from being struck
    // twice.
    if (isExecutionUnlocked && enemy && TryExecute(*body, false)) return;
  }
  body->TakeDamage(dealt, &gameObject(), false);
  // A survivor turns on an attacker that is not a tank in about 70% of hits; a tank has already
  // drawn it above.
  if (body->hp > 0 && enemy && !isTank && engine::Random::Value() <= 0.7f) enemy->currentTarget = &gameObject();
}

void MeleeCalledMob::FlurryStrike() {
  // Worked out once, so all bodies in range take the same damage whatever the combo counters say.
  const float hit = damage * bladeFlurryDamageMultiplier;
  for (BaseCharacterController* body : EnemiesWithin(Position2D(), bladeFlurryAoERadius)) {
    body->TakeDamage(hit, nullptr, false);
    if (isExecutionUnlocked && dynamic_cast<MobController*>(body)) TryExecute(*body, true);
  }
}

// Requires an enemy whose share of health is at or below the threshold for its rank, followed by a
// successful roll. True means that the finishing blow was dealt, not that the enemy died of it.
bool MeleeCalledMob::TryExecute(BaseCharacterController& target, bool flurry) {
  const auto* enemy = dynamic_cast<const MobController*>(&target);
  // The maximum is the divisor below, so zero or less has to be ruled out first.
  if (!enemy || target.maxHP <= 0) return false;
  const float share = target.hp / target.maxHP;
  const float threshold = enemy->isBoss    ? executeThresholdBoss
                          : enemy->isElite ? executeThresholdElite
                                           : executeThresholdNormal;
  // The lower bound leaves out enemies already at zero health, such as one just killed by the
  // flurry blow. The negated form also rejects NaN.
  if (!(share > 0 && share <= threshold)) return false;
  // The chance is in percent: 25 succeeds in about a quarter of the rolls, and 0 in none.
  if (!(engine::Random::Range(0.0f, 100.0f) < executeChance)) return false;
  // One point more than the remaining health, so the blow kills unless something reduces it.
  target.TakeDamage(target.hp + 1, nullptr, false);
  // Armour can leave the enemy standing: then nothing was executed and nothing says so.
  if (target.hp <= 0 || target.preDeath)
    ShowText(flurry ? healNumberPrefab : blockTextPrefab, target.headPoint.Get(),
             flurry ? "Flurry Execute!" : "Execute!");
  return true;
}

// ---------------------------------------------------------------- damage taken

void MeleeCalledMob::TakeDamage(float amount, GameObject* damageDealer, bool isCrit) {
  if (isTank && !preDeath) {
    const int r = engine::Random::Range(0, 100);
    // The strict comparison makes a chance of 0 never block, while 30 blocks on rolls of 0 to 29.
    if (blockChance > static_cast<float>(r)) {
      ShowText(blockTextPrefab, headPoint.Get(), "Block");
      if (isCounterattackUnlocked) {
        const int r2 = engine::Random::Range(0, 100);
        // The counter goes to the enemy the tank is fighting, which need not be the one that dealt
        // this hit.
        GameObject* target = currentTarget.Get();
        BaseCharacterController* body = target && !IsHero(target) && !target->IsDestroyed()
                                            ? target->GetComponentInParent<BaseCharacterController>()
                                            : nullptr;
        // One number serves as both chance and strength. At 20, the counter comes on rolls of 0 to
        // 19 and returns 20% of the hit, so a hit of 50 sends back 10.
        if (counterattackChanceAndMagnitude > static_cast<float>(r2) && body) {
          body->TakeDamage(counterattackChanceAndMagnitude / 100.0f * amount, &gameObject(), false);
          ShowText(counterPrefab, headPoint.Get(), "Counter Attack!");
        }
      }
      // A blocked hit never reaches the base method, so it costs no health whether or not a
      // counter followed.
      return;
    }
    // Judged by the health before this hit: the blow that takes the tank below half is not
    // softened yet. With a reduction of 0.25, a hit of 40 then becomes 30.
    if (isIronSkinUnlocked && hp <= 0.5f * maxHP) amount *= 1 - ironSkinDamageReduction;
  }
  BaseCalledMob::TakeDamage(amount, damageDealer, isCrit);
}

void MeleeCalledMob::ShowText(const std::optional<FloatingTextPrefab>& prefab, GameObject* over,
                              const std::string& text) {
  // Without a loaded text or an anchor object nothing is shown, so callers need not check either.
  if (prefab && over) prefab->Spawn(over->transform().position() + Vector3{0, 0.5f, 0}, text);
}

// ---------------------------------------------------------------- Blade Flurry

bool MeleeCalledMob::ActivateBladeFlurry() {
  if (!isRogue || !isBladeFlurryUltimateUnlocked || isBladeFlurryActive || preDeath || bladeFlurryCooldownTimer > 0)
    return false;
  bladeFlurryTimer = bladeFlurryDuration;
  // Drops the wait left over from the last swing, so the flurry does not begin with a pause.
  timerAttack = 0;
  isBladeFlurryActive = true;
  // A factor of zero would make the cooldown infinite; it leaves the speed as it is instead.
  if (bladeFlurryAttackSpeedMultiplier != 0) attackCD = attackCD / bladeFlurryAttackSpeedMultiplier;
  // Set at the start and not at the end, so the flurry's own duration counts towards it.
  bladeFlurryCooldownTimer = bladeFlurryCooldown;
  rogueComboCounter.clear();
  lastAttackedEnemy = nullptr;
  if (!bladeFlurryEffectPrefab.empty() && engine::Templates::Has(bladeFlurryEffectPrefab))
    activeBladeFlurryEffect = world().Instantiate(bladeFlurryEffectPrefab, transform().position(), 0, &transform());
  return true;
}

void MeleeCalledMob::DeactivateBladeFlurry() {
  // ResetState calls this whether or not a flurry is running. Without the guard it would overwrite
  // attackCD and lose a change made by something else.
  if (!isBladeFlurryActive) return;
  isBladeFlurryActive = false;
  attackCD = originalAttackCD;
  if (GameObject* effect = activeBladeFlurryEffect.Get()) world().Destroy(effect);
  activeBladeFlurryEffect = nullptr;
}

// ---------------------------------------------------------------- Titan Chains

bool MeleeCalledMob::ActivateTitanChains() {
  if (!isTank || !isTitanChainsUltimateUnlocked) return false;
  const float now = engine::Time::time();
  // The flag is shared by all tanks, so one tank's chains hold back the others. It is cleared when
  // the chains end, and the time limit opens the way even if the flag is still set.
  if (isTitanChainsGlobalActive && now - titanChainsGlobalActiveTime < titanChainsGlobalCooldown) return false;
  if (titanChainsTimer > 0 || preDeath) return false;
  isTitanChainsGlobalActive = true;
  titanChainsGlobalActiveTime = now;
  if (Character* c = character.Get()) c->SetTrigger("Jab");
  titanChainsTimer = titanChainsCooldown;
  if (chainsRoutine_.IsRunning()) StopRoutine(chainsRoutine_);
  chainsRoutine_ = StartRoutine(TitanChainsRoutine());
  return true;
}

// Ends the chains however the routine stops (its end, the ally switched off, a new set-up): the
// raised maximum goes back unless something else changed it meanwhile, and only this tank's
// chains are taken down.
struct MeleeCalledMob::ChainsCleanup {
  explicit ChainsCleanup(MeleeCalledMob* t) : tank(t) {}
  // Copying is forbidden because each copy's destructor would undo the chains again.
  ChainsCleanup(const ChainsCleanup&) = delete;
  ChainsCleanup& operator=(const ChainsCleanup&) = delete;
  ~ChainsCleanup() {
    MeleeCalledMob* t = tank.Get();
    // With the tank itself gone there are no values left to put back.
    if (!t) return;
    t->isTitanChainsActive = false;
    isTitanChainsGlobalActive = false;
    // Exact float comparison is right here: raisedMax was copied from maxHP, so any difference
    // means that someone else wrote to it.
    if (raised && t->maxHP == raisedMax) {
      t->maxHP = previousMax;
      // Health gained above the old maximum is cut off. If 100 was raised to 150 and health stands
      // at 130, it drops to 100; a value of 80 stays.
      if (t->hp > t->maxHP) t->hp = t->maxHP;
    }
    const bool gone = t->gameObject().IsDestroyed();
    if (!gone)
      for (GameObject* visual : t->OwnChainVisuals()) t->world().Destroy(visual);
    t->chainVisuals_.clear();
    t->chainedEnemies.clear();
    if (raised && !gone) t->UpdateHealthBar();
  }
  engine::Ref<MeleeCalledMob> tank;
  // Stays false until the maximum has really been raised, so a stop during the opening delay does
  // not touch maxHP.
  bool raised = false;
  float previousMax = 0;
  float raisedMax = 0;
};

engine::Routine MeleeCalledMob::TitanChainsRoutine() {
  // Created before the first wait, so its destructor also runs when the routine is stopped during
  // the delay and clears the shared flag.
  ChainsCleanup cleanup(this);
  co_await engine::WaitSeconds{0.2f};
  // Read after the wait, so a change to the maximum during the delay is part of the value that is
  // restored.
  cleanup.previousMax = maxHP;
  maxHP = maxHP * (1 + titanChainsHpIncreasePercent);
  cleanup.raisedMax = maxHP;
  cleanup.raised = true;
  // The heal is a share of the raised maximum, so the order matters: 100 raised by 0.5 is 150, and
  // a share of 0.2 asks for 30, not 20.
  TakeHeal(maxHP * titanChainsHealPercent, "Unknown");
  chainedEnemies.clear();
  for (BaseCharacterController* body : EnemiesWithin(Position2D(), titanChainsRange)) {
    if (body->IsDead()) continue;
    chainedEnemies.emplace_back(&body->gameObject());
    MakeChainVisual(body->gameObject());
  }
  // Switches on the pulling in Update only now that the list of chained enemies is complete.
  isTitanChainsActive = true;
  // Holds the chains for their duration; when the routine then ends, cleanup goes out of scope and
  // takes them down.
  co_await engine::WaitSeconds{titanChainsDuration};
}

void MeleeCalledMob::PullChainedEnemies(float dt) {
  const Vector2 self = Position2D();
  // Runs backwards because erasing moves only the entries behind i, which have been handled
  // already.
  for (size_t i = chainedEnemies.size(); i-- > 0;) {
    GameObject* enemy = chainedEnemies[i].Get();
    if (!enemy || enemy->IsDestroyed() || !enemy->activeInHierarchy()) {
      chainedEnemies.erase(chainedEnemies.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    const Vector2 at = enemy->transform().position().xy();
    const Vector2 to = self - at;
    const float distance = to.Length();
    // Enemies within the leash move freely. With a leash range of zero or more, this also keeps a
    // distance of zero out of the division below.
    if (distance <= titanChainsLeashRange) continue;
    // The force acts as a speed: 5 over a frame of 0.02 seconds moves the enemy 0.1 units. The
    // limit keeps a long frame from dragging it past the tank.
    const float step = std::min(titanChainsPullForce * dt, distance);
    const Vector2 next = at + to / distance * step;
    enemy->transform().SetPosition({next.x, next.y, 0});
    // Refreshes the chain right after its enemy was moved, so that it does not lag behind the new
    // position.
    for (GameObject* visual : OwnChainVisuals())
      if (auto* chain = visual->GetComponent<ChainEffect>(); chain && chain->target.Get() == enemy) chain->Refresh();
  }
}

void MeleeCalledMob::MakeChainVisual(GameObject& enemy) {
  GameObject* visual = nullptr;
  if (!chainEffectPrefab.empty() && engine::Templates::Has(chainEffectPrefab)) {
    visual = world().Instantiate(chainEffectPrefab, transform().position(), 0);
  }
  // Reached without a usable template and also when creating from it failed; a plain two-point
  // line then serves as the chain.
  if (!visual) {
    visual = world().CreateObject(ChainLineName);
    auto* line = visual->AddComponent<engine::LineRenderer>();
    line->SetPositionCount(2);
    line->SetWidth(0.1f);
    line->sortingOrder = 10;
    line->SetColor(engine::Color{1, 235.0f / 255.0f, 4.0f / 255.0f, 1});
  }
  visual->tag = ChainEffectTag;
  auto* chain = visual->GetComponent<ChainEffect>();
  if (!chain) chain = visual->AddComponent<ChainEffect>();
  // A line renderer already assigned by the template is kept.
  if (!chain->lineRenderer) chain->lineRenderer = visual->GetComponent<engine::LineRenderer>();
  chain->source = &gameObject();
  chain->target = &enemy;
  // Called only after both ends are set, since the chain runs from source to target.
  chain->Refresh();
  // Recorded so that ChainsCleanup removes this tank's chains and leaves those of other tanks
  // alone.
  chainVisuals_.emplace_back(visual);
}

// Leaves out visuals that have already been destroyed, so callers can use each pointer without a
// further check.
std::vector<GameObject*> MeleeCalledMob::OwnChainVisuals() const {
  std::vector<GameObject*> out;
  for (const auto& ref : chainVisuals_)
    if (GameObject* go = ref.Get(); go && !go->IsDestroyed()) out.push_back(go);
  return out;
}

}  // namespace game
