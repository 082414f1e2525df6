/*
 * Runs a character from creation to removal. Awake and Start find or build the child objects, fill
 * hp and put up the health bar. Damage goes from TakeDamage through the number, bar, punch and
 * particles to PreDeath, which sets preDeath; that flag then shuts out heals, damage, new
 * damage-over-time effects and depth sorting until Death removes the object. Timed damage runs in
 * a single routine that walks activeDoTs and calls TakeDamage, so damage reduction and
 * invulnerability count for ticks too.
 */
#include "game/characters/BaseCharacterController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/LayoutRebuilder.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "game/characters/Character.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// Restores the scale (and position) a hit punch changed, also when the punch is stopped early.
struct PunchRestore {
  BaseCharacterController* owner;
  Vector3 scale;
  Vector3 position;
  // The position is put back only after a shake; otherwise a character that walked during the
  // punch would jump back to where it was hit.
  bool shake;
  PunchRestore(BaseCharacterController* o, Vector3 s, Vector3 p, bool sh) : owner(o), scale(s), position(p), shake(sh) {}
  ~PunchRestore() {
    GameObject& go = owner->gameObject();
    if (!go.IsDestroyed() && go.activeInHierarchy()) {
      go.transform().SetLocalScale(scale);
      if (shake) go.transform().SetLocalPosition(position);
    }
    // Frees the slot, so the next hit can start a new punch.
    owner->_activeHitEffectCoroutine = {};
  }
};

void ConfigureDust(engine::ParticleSystem& ps) {
  ps.main.startLifetime = 0.5f;
  ps.main.startSpeed = 1.0f;
  ps.main.startSize = 0.2f;
  ps.main.maxParticles = 20;
}

}  // namespace

// The table is built once, on the first call. Death is virtual, so the stored member pointer
// reaches a subclass's override.
const engine::TypeInfo* BaseCharacterController::BaseTypeInfo() {
  // The dying clip's end event calls Death by name.
  static const engine::TypeInfo info =
      engine::TypeBuilder<BaseCharacterController>().Method("Death", &BaseCharacterController::Death).Build();
  return &info;
}

// ---------------------------------------------------------------- creation and start

void BaseCharacterController::Awake() {
  engine::Transform& self = transform();
  if (engine::Transform* target = self.Find("Target")) {
    centerPoint = &target->gameObject();
  } else {
    // Without a "Target" child one is made at the character's own origin, so centerPoint is set
    // once Awake is done.
    GameObject* made = world().CreateObject("Target", &self);
    made->transform().SetLocalPosition({0, 0, 0});
    centerPoint = made;
  }

  FindMoveDust();

  // A heal number template that is already set is kept, while the damage one is loaded in every
  // case.
  if (!healNumberPrefab) healNumberPrefab = FloatingTextPrefab::Load(FloatingTextPrefab::HealTextPath);
  numberPrefab = FloatingTextPrefab::Load(FloatingTextPrefab::DamageTextPath);

  if (!character) character = GetComponent<Character>();

  if (!spriteRenderer) {
    // A "Body" child without a sprite renderer leaves the reference empty here; Start then tries
    // the character's own object.
    if (engine::Transform* body = self.Find("Body"))
      spriteRenderer = body->gameObject().GetComponent<engine::SpriteRenderer>();
    else
      spriteRenderer = gameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
  }

  if (GameObject* canvasObject = world().Find("Canvas")) canvas = canvasObject->GetComponent<engine::Canvas>();

  if (canvas && !healthPrefab.empty()) CreateHealthBar();
}

// Takes the first child found under one of the four spellings. A particle system already on it
// keeps its own settings, and one added here gets the ConfigureDust values. Without such a child a
// new one is built just below the character's origin.
void BaseCharacterController::FindMoveDust() {
  engine::Transform& self = transform();
  for (const char* name : {"MoveDust", "moveDust", "Movedust", "MOVEDUST"}) {
    engine::Transform* child = self.Find(name);
    if (!child) continue;
    auto* ps = child->gameObject().GetComponent<engine::ParticleSystem>();
    if (!ps) {
      ps = child->gameObject().AddComponent<engine::ParticleSystem>();
      ConfigureDust(*ps);
    }
    moveDust = ps;
    return;
  }
  GameObject* dust = world().CreateObject("MoveDust", &self);
  dust->transform().SetLocalPosition({0, -0.3f, 0});
  auto* ps = dust->AddComponent<engine::ParticleSystem>();
  ConfigureDust(*ps);
  ps->main.playOnAwake = false;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shape.radius = 0.2f;
  ps->colorOverLifetime.enabled = true;
  ps->main.startColor = engine::Color{0.8f, 0.8f, 0.8f, 0.5f};
  // Left stopped, as playOnAwake is off too: the dust waits until something plays it.
  ps->Stop();
  moveDust = ps;
}

// Without a Character the setup ends early and hp keeps the value it had. Otherwise SetStats fills
// hp, and a bar that Awake already made is replaced by a new one.
void BaseCharacterController::Start() {
  if (!character) character = GetComponent<Character>();
  if (!character) return;
  if (!character->Animator) character->Animator = GetComponent<engine::Animator>();
  if (!spriteRenderer) spriteRenderer = GetComponent<engine::SpriteRenderer>();
  SetStats();
  CreateHealthBar();
}

void BaseCharacterController::OnEnable() {
  // A character switched off with effects running picks them up again (the engine stopped the
  // routine with the object).
  StartDotRoutineIfNeeded();
}

// Only the routine stops; activeDoTs keeps its effects, which is what lets OnEnable go on with
// them.
void BaseCharacterController::OnDisable() {
  if (dotManagementCoroutine.IsRunning()) StopRoutine(dotManagementCoroutine);
  dotManagementCoroutine = {};
}

void BaseCharacterController::OnDestroy() {
  // The bar lives under the screen canvas, which may outlive the character. A scene unload may be
  // taking the canvas too, so the removal goes through a timed destroy, which holds a handle.
  if (GameObject* bar = healthBar.Get(); bar && !bar->IsDestroyed()) {
    // Hidden at once, because the timed destroy leaves the bar in place a moment longer.
    bar->SetActive(false);
    world().Destroy(bar, 1e-4f);
  }
}

// ---------------------------------------------------------------- health bar

void BaseCharacterController::SetStats() {
  hp = maxHP;
  UpdateHealthBar();
}

// May be called again: the old bar is destroyed and both references are cleared first, so a
// missing template or canvas leaves no bar rather than a stale one.
void BaseCharacterController::CreateHealthBar() {
  if (healthBar) world().Destroy(healthBar.Get());
  healthBar = nullptr;
  healthSlider = nullptr;
  // A character placed before its scene's canvas exists looks again.
  if (!canvas)
    if (GameObject* canvasObject = world().Find("Canvas")) canvas = canvasObject->GetComponent<engine::Canvas>();
  if (healthPrefab.empty() || !canvas) return;
  GameObject* bar = world().Instantiate(healthPrefab, {}, 0, &canvas->transform());
  if (!bar) {
    engine::Log::Warning("BaseCharacterController: no health bar template at \"" + healthPrefab + "\"",
                         &gameObject());
    return;
  }
  healthBar = bar;
  healthSlider = bar->GetComponentInChildren<engine::Slider>(true);
  if (headPoint) CheckHealthBarPos();
  if (healthSlider) {
    healthSlider->maxValue = maxHP;
    healthSlider->SetValueWithoutNotify(hp);
  }
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(engine::RectTransform::Of(*bar));
  bar->name = "HealthBar_" + gameObject().name;
  UpdateHealthBar();
}

void BaseCharacterController::UpdateHealthBar() {
  if (!healthSlider) return;
  healthSlider->maxValue = maxHP;
  healthSlider->SetValueWithoutNotify(hp);
  CheckHealthBarPos();
}

// Needs a head point, a bar and a main camera, and leaves the bar where it is when one is missing.
// Update calls it each frame, as the character and the camera both move.
void BaseCharacterController::CheckHealthBarPos() {
  if (!headPoint || !healthBar) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  Vector3 screen = camera->WorldToScreenPoint(headPoint->transform().position());
  // Screen y grows downwards.
  engine::RectTransform::Of(*healthBar).SetScreenPosition({screen.x, screen.y - 10});
}

// ---------------------------------------------------------------- health

void BaseCharacterController::SetMaxHP(float newMaxHP, bool healToFull) {
  if (newMaxHP <= 0) newMaxHP = 1;
  maxHP = newMaxHP;
  if (healToFull || hp > maxHP) hp = maxHP;
  UpdateHealthBar();
}

void BaseCharacterController::TakeHeal(float amount, const std::string& source) {
  if (preDeath) return;
  hp = std::min(hp + amount, maxHP);
  UpdateHealthBar();
  // A heal from elsewhere restarts the self-heal delay. Self-healing must be left out of this, or
  // its first portion would reset the timer and end it.
  if (source != SelfHealSource) {
    timeSinceLastDamage = 0;
    isSelfHealing = false;
    accumulatedHeal = 0;
  }
  if (amount >= 0.1f && healNumberPrefab) SpawnNumber(healNumberPrefab, "+" + engine::FormatNumber(amount, "0"));
}

// With a reduction of 0.25, 20 damage takes 15 hp. At full reduction the call returns before any
// number, punch or particles appear.
void BaseCharacterController::TakeDamage(float damage, GameObject* damageDealer, bool /*isCrit*/) {
  if (isInvulnerable || preDeath) return;
  damage *= 1 - damageReduction;
  if (damage <= 0) return;
  hp -= damage;
  // Damage without a dealer leaves the delay timer running, though it still breaks off the current
  // self-heal and drops what had built up.
  if (damageDealer) timeSinceLastDamage = 0;
  isSelfHealing = false;
  accumulatedHeal = 0;
  if (numberPrefab) {
    // Damage numbers start right at the head point, heal numbers at the default lift of 0.5, so
    // the two begin apart.
    SpawnNumber(numberPrefab, engine::FormatNumber(damage, "0"), 0);
    if (character) character->SetTrigger("Hit");
  }
  UpdateHealthBar();
  // A hit during a running punch starts no second one, which would record the enlarged scale as
  // the one to restore.
  if (!preDeath && !_activeHitEffectCoroutine.IsRunning() && gameObject().activeInHierarchy())
    _activeHitEffectCoroutine = StartRoutine(HitPunch());
  SpawnHitParticles();
  if (hp <= 0 && !preDeath) PreDeath();
}

void BaseCharacterController::SpawnHitParticles() {
  if (hitParticlesPrefabs.empty() || !spriteRenderer) return;
  int pick = engine::Random::Index(hitParticlesPrefabs.size());
  const std::string& path = hitParticlesPrefabs[static_cast<size_t>(pick)];
  // An empty entry in the list is allowed and means that this pick shows no particles.
  if (path.empty()) return;
  Vector2 centre = spriteRenderer->Bounds().Center();
  // A smaller z is also what LateUpdate gives to characters standing lower, so the particles sort
  // on that side of the sprite.
  float z = spriteRenderer->transform().position().z - 0.1f;
  world().Instantiate(path, {centre.x, centre.y, z}, 0);
}

void BaseCharacterController::SpawnNumber(const std::optional<FloatingTextPrefab>& prefab, const std::string& text,
                                          float lift) {
  if (!prefab || !headPoint) return;
  prefab->Spawn(headPoint->transform().position() + Vector3{0, lift, 0}, text);
}

void BaseCharacterController::HealAnim() {
  if (character) character->SetTrigger("Heal");
}

// ---------------------------------------------------------------- death

void BaseCharacterController::PreDeath() {
  if (healthBar) world().Destroy(healthBar.Get());
  healthBar = nullptr;
  healthSlider = nullptr;
  // Set before OnDeath is raised, so listeners already see the character as dead and further
  // damage is ignored.
  preDeath = true;
  if (character) {
    character->SetState(AnimationState::Dead);
    Vector3 p = transform().position();
    float z = p.y * zSortFactor;
    // LateUpdate stops sorting once preDeath is set, so the depth for the final position is
    // written here.
    if (std::fabs(p.z - z) > 0.01f) transform().SetPosition({p.x, p.y, z});
  }
  OnDeath();
}

// The second stage of dying, but it can also be called directly: PreDeath then runs first, so
// OnDeath is still raised.
void BaseCharacterController::Death() {
  if (!preDeath) PreDeath();
  if (dotManagementCoroutine.IsRunning()) StopRoutine(dotManagementCoroutine);
  dotManagementCoroutine = {};
  for (auto& effect : activeDoTs)
    if (effect.EffectInstance) world().Destroy(effect.EffectInstance.Get());
  activeDoTs.clear();
  world().Destroy(&gameObject());
}

// ---------------------------------------------------------------- modifiers

void BaseCharacterController::SetDamageReduction(float reduction) { damageReduction = std::clamp(reduction, 0.0f, 1.0f); }

void BaseCharacterController::IncreaseAttackSpeed(float percentage) { attackSpeedMultiplier += percentage; }

void BaseCharacterController::DecreaseAttackSpeed(float percentage) {
  attackSpeedMultiplier = std::max(0.1f, attackSpeedMultiplier - percentage);
}

// Two "on" calls and one "off" leave a count of 1 and the character still invulnerable. A surplus
// "off" stops at 0, so it cannot cancel a later "on". The flag is derived from the count, so a
// value written to isInvulnerable directly lasts only until the next call. Each call also replaces
// the sprite's colour.
void BaseCharacterController::SetInvulnerability(bool invulnerable) {
  invulnerabilitySources_ = invulnerable ? invulnerabilitySources_ + 1 : std::max(0, invulnerabilitySources_ - 1);
  isInvulnerable = invulnerabilitySources_ > 0;
  if (spriteRenderer)
    spriteRenderer->color = isInvulnerable ? engine::Color{1, 0.9f, 0.6f, 1} : engine::Color::White();
}

// Gives null when the list has no entry for the side faced, for example a list of one while facing
// right.
engine::GameObject* BaseCharacterController::CurrentAttackPoint() const {
  size_t index = IsFacingLeft() ? 0 : 1;
  return index < attackPoint.size() ? attackPoint[index].Get() : nullptr;
}

bool BaseCharacterController::IsFacingLeft() const { return spriteRenderer && spriteRenderer->flipX; }

// ---------------------------------------------------------------- frame steps

void BaseCharacterController::Update() {
  if (healthBar && !preDeath) CheckHealthBarPos();
  // With self-healing off, the two delay timers stand still as well.
  if (preDeath || !canSelfHeal) return;
  float dt = engine::Time::deltaTime();
  timeSinceLastDamage += dt;
  timeSinceLastAction += dt;
  if (healDisplayTimer > 0) healDisplayTimer -= dt;
  SelfHealStep(dt);
}

// Healing starts once both timers have reached selfHealDelay, then builds up each frame and is
// paid out once per display interval. With the defaults, 100 maxHP at a rate of 0.1 gathers about
// 10 hp in a second and gives it in one TakeHeal, so one number appears instead of one per frame.
void BaseCharacterController::SelfHealStep(float dt) {
  if (preDeath || hp >= maxHP) {
    isSelfHealing = false;
    accumulatedHeal = 0;
    return;
  }
  if (!isSelfHealing) {
    if (timeSinceLastDamage < selfHealDelay || timeSinceLastAction < selfHealDelay) return;
    isSelfHealing = true;
    accumulatedHeal = 0;
    healDisplayTimer = healDisplayInterval;
    return;
  }
  if (timeSinceLastDamage < selfHealDelay || timeSinceLastAction < selfHealDelay) {
    isSelfHealing = false;
    accumulatedHeal = 0;
    return;
  }
  accumulatedHeal += maxHP * selfHealRate * currentRegenRateMultiplier * dt;
  if (healDisplayTimer > 0) return;
  if (accumulatedHeal > 0.01f) TakeHeal(accumulatedHeal, SelfHealSource);
  accumulatedHeal = 0;
  healDisplayTimer = healDisplayInterval;
}

// Runs after the frame's movement. A height of 5 gives a z of 0.05, so characters higher up lie
// deeper.
void BaseCharacterController::LateUpdate() {
  if (preDeath) return;
  Vector3 p = transform().position();
  transform().SetPosition({p.x, p.y, p.y * zSortFactor});
}

// ---------------------------------------------------------------- hit punch

engine::Routine BaseCharacterController::HitPunch() {
  engine::Transform& t = transform();
  bool shake = shakeIntensity > 0.0001f;
  PunchRestore restore(this, t.localScale(), t.localPosition(), shake);
  float elapsed = 0;
  while (elapsed < hitEffectDuration) {
    if (gameObject().IsDestroyed() || !gameObject().activeInHierarchy()) co_return;
    elapsed += engine::Time::deltaTime();
    float k = std::clamp(elapsed / hitEffectDuration, 0.0f, 1.0f);
    Vector3 additive = scaleEffectType == HitScaleEffectType::Uniform
                           ? Vector3{scalePunchAdditiveValue, scalePunchAdditiveValue, scalePunchAdditiveValue}
                           : Vector3{scalePunchAdditiveX, scalePunchAdditiveY, 0};
    Vector3 peak = restore.scale + additive;
    t.SetLocalScale(k < 0.5f ? Vector3::Lerp(restore.scale, peak, 2 * k) : Vector3::Lerp(peak, restore.scale, 2 * (k - 0.5f)));
    if (shake) {
      float i = shakeIntensity;
      t.SetLocalPosition(restore.position + Vector3{engine::Random::Range(-i, i), engine::Random::Range(-i, i), 0});
    }
    co_await engine::NextFrame{};
  }
}

// ---------------------------------------------------------------- damage over time

void BaseCharacterController::ApplyDoT(float damagePerTick, float tickInterval, float duration,
                                       const std::string& effectPrefab, const void* source, GameObject* damageDealer) {
  if (preDeath) return;
  if (tickInterval <= 0) tickInterval = 0.1f;
  double now = world().time().time;
  double end = now + duration;
  DamageOverTimeEffect* found = nullptr;
  if (source)
    for (auto& effect : activeDoTs)
      if (effect.Source == source) {
        found = &effect;
        break;
      }
  if (found) {
    found->DamagePerTick = damagePerTick;
    found->TickInterval = tickInterval;
    // The later end wins: with 2 s left, a refresh of 1 s does not shorten the effect. Damage and
    // interval take the new values even when they are lower.
    found->EndTime = std::max(found->EndTime, end);
    found->NextTickTime = now + tickInterval;
    found->DamageDealer = damageDealer;
    // The visual follows the latest call: it is added when a path is now given and removed when
    // the path is empty.
    if (!found->EffectInstance && !effectPrefab.empty()) {
      found->EffectInstance = SpawnStatusVisual(effectPrefab);
    } else if (found->EffectInstance && effectPrefab.empty()) {
      world().Destroy(found->EffectInstance.Get());
      found->EffectInstance = nullptr;
    }
  } else {
    DamageOverTimeEffect effect;
    effect.DamagePerTick = damagePerTick;
    effect.TickInterval = tickInterval;
    effect.EndTime = end;
    effect.Source = source;
    effect.NextTickTime = now + tickInterval;
    effect.DamageDealer = damageDealer;
    effect.EffectInstance = effectPrefab.empty() ? nullptr : SpawnStatusVisual(effectPrefab);
    activeDoTs.push_back(std::move(effect));
  }
  StartDotRoutineIfNeeded();
}

void BaseCharacterController::StartDotRoutineIfNeeded() {
  // At most one routine runs. On an inactive character the effect just waits in the list until
  // OnEnable.
  if (activeDoTs.empty() || dotManagementCoroutine.IsRunning() || !isActiveAndEnabled()) return;
  dotManagementCoroutine = StartRoutine(DotRoutine());
}

// Effects applied without a source cannot be removed this way. The routine is not stopped here; it
// ends by itself when it next finds the list empty.
void BaseCharacterController::RemoveDoTBySource(const void* source) {
  if (!source || activeDoTs.empty()) return;
  std::erase_if(activeDoTs, [&](DamageOverTimeEffect& effect) {
    if (effect.Source != source) return false;
    if (effect.EffectInstance) world().Destroy(effect.EffectInstance.Get());
    return true;
  });
}

// Hung under the head point, or under the character without one, so it moves along. Five sorting
// steps above the body keep it drawn over the sprite. A null result leaves the effect running
// unseen.
GameObject* BaseCharacterController::SpawnStatusVisual(const std::string& effectPrefab) {
  GameObject* parent = headPoint ? headPoint.Get() : &gameObject();
  Vector3 at = parent->transform().position() + Vector3{0, 0.5f, 0};
  GameObject* visual = world().Instantiate(effectPrefab, at, 0, &parent->transform());
  if (!visual) return nullptr;
  if (auto* renderer = visual->GetComponentInChildren<engine::Renderer>(true); renderer && spriteRenderer) {
    renderer->sortingLayerName = spriteRenderer->sortingLayerName;
    renderer->sortingOrder = spriteRenderer->sortingOrder + 5;
  }
  return visual;
}

engine::Routine BaseCharacterController::DotRoutine() {
  while (true) {
    if (activeDoTs.empty()) {
      // The handle is cleared so that the next ApplyDoT starts a fresh routine.
      dotManagementCoroutine = {};
      co_return;
    }
    double now = world().time().time;
    // Backwards, and by index: a tick may kill the character or change the list.
    for (size_t i = activeDoTs.size(); i-- > 0;) {
      // The list may have shrunk during an earlier tick, leaving this index past the end.
      if (i >= activeDoTs.size()) continue;
      if (now < activeDoTs[i].NextTickTime) continue;
      // Copied out before TakeDamage, which may change the list and leave a reference into it
      // dangling.
      float damage = activeDoTs[i].DamagePerTick;
      engine::Ref<GameObject> dealer = activeDoTs[i].DamageDealer;
      double interval = activeDoTs[i].TickInterval;
      // Counting from the planned time keeps the rhythm: with an interval of 0.25, a tick planned
      // for 10.25 and run at 10.3 is followed by one at 10.5.
      activeDoTs[i].NextTickTime += interval;
      // Missed ticks are dropped, not made up in a burst, so an effect ticks at most once per
      // pass.
      if (activeDoTs[i].NextTickTime < now) activeDoTs[i].NextTickTime = now;
      if (!preDeath) TakeDamage(damage, dealer.Get(), false);
    }
    // Expiry comes after the ticks, so one due right at the end still lands: 3 s at an interval of
    // 1 s gives three ticks.
    std::erase_if(activeDoTs, [&](DamageOverTimeEffect& effect) {
      if (now < effect.EndTime) return false;
      if (effect.EffectInstance) world().Destroy(effect.EffectInstance.Get());
      return true;
    });
    co_await engine::WaitSeconds{DOT_CHECK_INTERVAL};
  }
}

}  // namespace game
