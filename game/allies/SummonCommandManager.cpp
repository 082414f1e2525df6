/*
 * Keeps the player's summoning budget and the list of living allies, and passes the attack order
 * on to them. Base numbers go through the talent manager in Refill to become the current limits;
 * summoning spends charges, and Update regains them one at a time. Allies enter and leave through
 * the register calls, and an attack click sends the hero's locked target to each living one, then
 * starts a cooldown. The button and hero belong to a scene, so they are looked up again after each
 * scene load, while charges and cooldown live in the manager itself.
 */
#include "game/allies/SummonCommandManager.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/Format.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/allies/BaseCalledMob.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"

namespace game {

namespace {

// A summon-manager number as a whole count: rounded half to even, never below 0.
int WholeCount(float value) {
  // NaN has no whole value and would pass through the rounding undefined, so it counts as 0 before
  // that step.
  if (std::isnan(value)) return 0;
  return std::max(0, engine::RoundToInt(value));
}

bool Live(const engine::Ref<BaseCalledMob>& ref) {
  BaseCalledMob* mob = ref.Get();
  return mob && !mob->gameObject().IsDestroyed();
}

}  // namespace

SummonCommandManager* SummonCommandManager::CreatePersistent(engine::World& world) {
  engine::GameObject* go = world.CreateObject("SummonCommandManager");
  return go->AddComponent<SummonCommandManager>();
}

// An object that fails to claim the instance stops here: it takes no talent subscription, and the
// later steps that compare against instance_ skip it too. The starting values are saved before any
// talent can change them, since ResetTalentModifications returns to them.
void SummonCommandManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  _initialBaseMaxSummonCharges = baseMaxSummonCharges;
  _initialBaseChargeRegenTime = baseChargeRegenTime;
  _initialMaxMobs = maxMobs;
  SubscribeToTalents();
  Refill();
}

void SummonCommandManager::Start() {
  // A manager made before the talents (tests) takes them up here.
  if (!talentManager_) {
    SubscribeToTalents();
    if (talentManager_) Refill();
  }
}

// Runs from Awake and again from Start if no talent manager existed yet; a set talentManager_
// keeps the handlers from being added twice. The handlers hold a Ref instead of a bare this, so a
// call after the manager is gone does nothing.
void SummonCommandManager::SubscribeToTalents() {
  if (talentManager_ || instance_.Get() != this) return;
  TalentManager* talents = TalentManager::Instance();
  if (!talents) return;
  talentManager_ = talents;
  engine::Ref<SummonCommandManager> self = this;
  talentsToken_ = talents->OnTalentEffectsChanged.Add([self] {
    if (self) self->HandleTalentEffectsChanged();
  });
  resetToken_ = talents->OnTalentsReset.Add([self] {
    if (self) self->ResetTalentModifications();
  });
}

void SummonCommandManager::OnEnable() {
  if (instance_.Get() != this || sceneToken_) return;
  engine::Ref<SummonCommandManager> self = this;
  sceneToken_ = world().scenes().sceneLoaded.Add([self](const std::string& name) {
    if (self) self->HandleSceneLoaded(name);
  });
}

// Zeroing the token lets OnEnable subscribe again and makes a second call harmless, which matters
// because OnDestroy calls this as well.
void SummonCommandManager::OnDisable() {
  if (sceneToken_) world().scenes().sceneLoaded.Remove(sceneToken_);
  sceneToken_ = 0;
}

void SummonCommandManager::OnDestroy() {
  if (instance_.Get() != this) return;
  OnDisable();
  if (auto* talents = static_cast<TalentManager*>(talentManager_.Get())) {
    talents->OnTalentEffectsChanged.Remove(talentsToken_);
    talents->OnTalentsReset.Remove(resetToken_);
  }
  if (engine::Button* button = clickOwner_.Get()) button->onClick.RemoveListener(clickToken_);
  instance_.Release(*this);
}

// ---------------------------------------------------------------- numbers in use

void SummonCommandManager::Refill() {
  const TalentManager* talents = TalentManager::Instance();
  auto stat = [&](const char* name, float base) { return talents ? talents->GetSummonManagerStat(name, base) : base; };
  currentMaxSummonCharges = WholeCount(stat("baseMaxSummonCharges", static_cast<float>(baseMaxSummonCharges)));
  float regen = stat("baseChargeRegenTime", baseChargeRegenTime);
  currentChargeRegenTime = std::isnan(regen) ? baseChargeRegenTime : std::max(MinChargeRegenTime, regen);
  currentMaxMobs = WholeCount(stat("maxMobs", static_cast<float>(maxMobs)));
  currentSummonCharges = currentMaxSummonCharges;
  currentRegenTimer = 0;
  OnChargesUpdated(currentSummonCharges, currentMaxSummonCharges);
}

void SummonCommandManager::HandleTalentEffectsChanged() { Refill(); }

// Changes the base number itself, so the effect lasts until ResetTalentModifications. An addition
// is done in 64 bits and clamped, so 3 plus -5 gives 0 and a huge sum stops at INT_MAX instead of
// overflowing. An unknown stat name changes nothing.
void SummonCommandManager::ApplyTalentEffect(const std::string& statName, float value,
                                             TalentModificationOperation operationType) {
  const bool add = operationType == TalentModificationOperation::Add;
  const bool set = operationType == TalentModificationOperation::Set;
  if (statName == "baseMaxSummonCharges") {
    int r = engine::RoundToInt(value);
    if (add) baseMaxSummonCharges = static_cast<int>(std::clamp<int64_t>(int64_t{baseMaxSummonCharges} + r, 0, INT_MAX));
    if (set) baseMaxSummonCharges = std::max(0, r);
    Refill();
  } else if (statName == "baseChargeRegenTime") {
    if (add) baseChargeRegenTime += value;
    if (set) baseChargeRegenTime = value;
    if (std::isnan(baseChargeRegenTime)) baseChargeRegenTime = _initialBaseChargeRegenTime;
    baseChargeRegenTime = std::max(MinChargeRegenTime, baseChargeRegenTime);
    Refill();
  } else if (statName == "maxMobs") {
    int r = engine::RoundToInt(value);
    if (add) maxMobs = static_cast<int>(std::clamp<int64_t>(int64_t{maxMobs} + r, 0, INT_MAX));
    if (set) maxMobs = std::max(0, r);
    // Only the mob limit is recomputed here; calling Refill would also hand out a full set of
    // charges.
    const TalentManager* talents = TalentManager::Instance();
    currentMaxMobs = WholeCount(talents ? talents->GetSummonManagerStat("maxMobs", static_cast<float>(maxMobs))
                                        : static_cast<float>(maxMobs));
  }
}

// The bases are restored before Refill, which derives the current limits from them.
void SummonCommandManager::ResetTalentModifications() {
  baseMaxSummonCharges = _initialBaseMaxSummonCharges;
  baseChargeRegenTime = _initialBaseChargeRegenTime;
  maxMobs = _initialMaxMobs;
  VoziDAZ::SetInt(MaxChargesResetKey, baseMaxSummonCharges, false);
  VoziDAZ::SetFloat(RegenTimeResetKey, baseChargeRegenTime, false);
  VoziDAZ::Save(false);
  Refill();
}

// ---------------------------------------------------------------- charges

bool SummonCommandManager::TryConsumeCharge(int cost) {
  if (currentSummonCharges < cost) return false;
  const bool wasFull = currentSummonCharges >= currentMaxSummonCharges;
  currentSummonCharges -= cost;
  OnChargesUpdated(currentSummonCharges, currentMaxSummonCharges);
  if (wasFull && cost > 0) currentRegenTimer = 0;
  return true;
}

// Never goes above the maximum: with 4 of 5 charges, a refund of 3 gives 5. Reaching the maximum
// also drops the partial regeneration progress.
void SummonCommandManager::RefundCharge(int amount) {
  if (amount <= 0) return;
  currentSummonCharges = std::min(currentMaxSummonCharges, currentSummonCharges + amount);
  if (currentSummonCharges >= currentMaxSummonCharges) currentRegenTimer = 0;
  OnChargesUpdated(currentSummonCharges, currentMaxSummonCharges);
}

void SummonCommandManager::AddCharge(int amount) {
  currentSummonCharges = std::min(currentMaxSummonCharges, currentSummonCharges + amount);
  OnChargesUpdated(currentSummonCharges, currentMaxSummonCharges);
}

// Returns -1 when the charges are full and nothing is regenerating. Otherwise, with a time of 8
// and a timer at 3, it returns 5.
float SummonCommandManager::GetRemainingRegenTime() const {
  if (currentSummonCharges >= currentMaxSummonCharges) return -1;
  return std::max(0.0f, currentChargeRegenTime - currentRegenTimer);
}

float SummonCommandManager::GetRegenProgress() const {
  if (currentSummonCharges >= currentMaxSummonCharges || currentChargeRegenTime <= 0) return 1;
  return std::clamp(currentRegenTimer / currentChargeRegenTime, 0.0f, 1.0f);
}

// ---------------------------------------------------------------- registry

void SummonCommandManager::RegisterSummon(BaseCalledMob* summon) {
  if (!summon) return;
  for (const auto& ref : activeSummons)
    if (ref.Get() == summon) return;
  activeSummons.emplace_back(summon);
  OnSummonRegistered(summon);
}

// The event fires only if the ally was still listed; a second call, or one after the ally was
// pruned as dead, is silent.
void SummonCommandManager::UnregisterSummon(BaseCalledMob* summon) {
  if (!summon) return;
  auto it = std::find_if(activeSummons.begin(), activeSummons.end(),
                         [summon](const engine::Ref<BaseCalledMob>& r) { return r.Get() == summon; });
  if (it == activeSummons.end()) return;
  activeSummons.erase(it);
  OnSummonUnregistered(summon);
}

// Being const, it skips dead entries without removing them. An empty type id counts as 0, not as a
// match for allies without an id.
int SummonCommandManager::CountActiveSummonsOfType(const std::string& allyTypeId) const {
  if (allyTypeId.empty()) return 0;
  int n = 0;
  for (const auto& ref : activeSummons)
    if (Live(ref) && ref->allyTypeId == allyTypeId) ++n;
  return n;
}

// Prunes dead entries before counting, so the result holds living allies only; listeners get no
// unregister event for those removed this way.
int SummonCommandManager::GetActiveSummonCount() {
  std::erase_if(activeSummons, [](const engine::Ref<BaseCalledMob>& r) { return !Live(r); });
  return static_cast<int>(activeSummons.size());
}

// ---------------------------------------------------------------- attack command

void SummonCommandManager::OnAttackCommandButtonClicked() {
  if (isAttackCommandOnCooldown) return;
  CommandAttackPlayerTarget();
  StartAttackCommandCooldown();
}

void SummonCommandManager::CommandAttackPlayerTarget() {
  CharacterControls* hero = playerControls.Get();
  if (!hero) return;
  engine::GameObject* target = hero->lockedTarget.Get();
  if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return;
  auto* body = target->GetComponent<BaseCharacterController>();
  if (!body || body->IsDead()) return;
  CommandAttackTarget(target);
}

void SummonCommandManager::CommandAttackTarget(engine::GameObject* target) {
  std::erase_if(activeSummons, [](const engine::Ref<BaseCalledMob>& r) { return !Live(r); });
  if (activeSummons.empty()) return;
  // The loop runs over a copy, so an ally that registers or unregisters while taking the order
  // cannot invalidate the iteration.
  std::vector<engine::Ref<BaseCalledMob>> copy = activeSummons;
  for (const auto& ref : copy)
    if (BaseCalledMob* ally = ref.Get()) ally->SetCommandedTarget(target);
}

void SummonCommandManager::StartAttackCommandCooldown() {
  isAttackCommandOnCooldown = true;
  attackCommandCooldownTimer = attackCommandCooldown;
  if (engine::Button* button = attackCommandButton.Get()) button->interactable = false;
  if (engine::Image* overlay = cooldownOverlay.Get()) overlay->fillAmount = 0;
  if (engine::Text* text = cooldownText.Get()) text->text = engine::FormatNumber(attackCommandCooldown, "F0");
}

void SummonCommandManager::ShowCooldown() {
  // A cooldown of 0 or less shows as done (no division by it).
  float fill = attackCommandCooldown > 0 ? std::clamp(1 - attackCommandCooldownTimer / attackCommandCooldown, 0.0f, 1.0f) : 1;
  if (engine::Image* overlay = cooldownOverlay.Get()) overlay->fillAmount = fill;
  if (engine::Text* text = cooldownText.Get())
    text->text = attackCommandCooldownTimer > 0
                     ? std::to_string(static_cast<int>(std::ceil(attackCommandCooldownTimer)))
                     : std::string();
}

// ---------------------------------------------------------------- frame and scene steps

void SummonCommandManager::Update() {
  const float dt = engine::Time::deltaTime();
  if (currentSummonCharges < currentMaxSummonCharges) {
    currentRegenTimer += dt;
    if (currentRegenTimer >= currentChargeRegenTime) {
      ++currentSummonCharges;
      // The time beyond the threshold is carried over: a timer of 10.3 against 10 leaves 0.3 for
      // the next charge. At most one charge is gained per frame.
      currentRegenTimer = std::max(0.0f, currentRegenTimer - currentChargeRegenTime);
      OnChargesUpdated(currentSummonCharges, currentMaxSummonCharges);
    }
  }
  if (isAttackCommandOnCooldown) {
    attackCommandCooldownTimer -= dt;
    if (attackCommandCooldownTimer <= 0) {
      isAttackCommandOnCooldown = false;
      attackCommandCooldownTimer = 0;
      if (engine::Button* button = attackCommandButton.Get()) button->interactable = true;
      if (engine::Image* overlay = cooldownOverlay.Get()) overlay->fillAmount = 1;
      if (engine::Text* text = cooldownText.Get()) text->text.clear();
    } else {
      ShowCooldown();
    }
  }
}

void SummonCommandManager::HandleSceneLoaded(const std::string& sceneName) {
  playerControls = nullptr;
  if (engine::GameObject* hero = world().FindWithTag("Player")) playerControls = hero->GetComponent<CharacterControls>();
  Refill();
  FindAttackCommandButton(sceneName);
}

// The old listener is removed before the references are cleared, since clickOwner_ and clickToken_
// are needed to find it. Outside the battle scene the references stay empty, and the cooldown
// steps skip what is missing.
void SummonCommandManager::FindAttackCommandButton(const std::string& sceneName) {
  if (engine::Button* old = clickOwner_.Get()) old->onClick.RemoveListener(clickToken_);
  clickOwner_ = nullptr;
  clickToken_ = 0;
  attackCommandButton = nullptr;
  cooldownOverlay = nullptr;
  cooldownText = nullptr;
  if (sceneName != GameManager::BattleSceneName) return;
  engine::GameObject* go = world().Find(AttackCommandButtonName);
  if (!go) return;
  engine::Button* button = go->GetComponent<engine::Button>();
  if (button) {
    engine::Ref<SummonCommandManager> self = this;
    clickToken_ = button->onClick.AddListener([self] {
      if (self) self->OnAttackCommandButtonClicked();
    });
    clickOwner_ = button;
    // A cooldown still running from before the scene load keeps the new button disabled until
    // Update ends it.
    button->interactable = !isAttackCommandOnCooldown;
  }
  attackCommandButton = button;
  if (engine::Transform* overlay = go->transform().Find("CooldownOverlay"))
    cooldownOverlay = overlay->gameObject().GetComponent<engine::Image>();
  if (engine::Transform* text = go->transform().Find("CooldownText"))
    cooldownText = text->gameObject().GetComponent<engine::Text>();
  if (!isAttackCommandOnCooldown) {
    if (engine::Text* t = cooldownText.Get()) t->text.clear();
    if (engine::Image* o = cooldownOverlay.Get()) o->fillAmount = 1;
  } else {
    ShowCooldown();
  }
}

}  // namespace game
