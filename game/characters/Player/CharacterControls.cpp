/*
 * Prepares the hero in Awake, connects it to the inventory and talents in Start, and advances it
 * once per frame in Update. The talent stat table drives three loops here: field registration, the
 * snapshot of starting values and the loading of saved ones. Input handlers are attached while the
 * component is enabled and detached when it is disabled, whereas the talent subscription lasts
 * until destruction. Movement input is only passed on to CharacterMovement, whose state in turn
 * decides the sprite's facing.
 */
#include "game/characters/Player/CharacterControls.hpp"

// The hero's creation, start, frame step, facing, health bar and movement input. Its stats and
// experience, its fighting side and its ability slots each have a source of their own
// (CharacterControlsStats, CharacterControlsCombat, CharacterControlsAbilities).
#include <algorithm>

#include "engine/core/Format.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/ui/Text.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/Player/HeroTalentStats.hpp"
#include "game/characters/Player/InputHandler.hpp"
#include "game/characters/Player/JoysctickDirection.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Inventory/InventoryManager.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

std::string WholeNumber(float value) { return engine::FormatNumber(value, "#"); }

}  // namespace

// The description is built once, on the first call. Talent stats are registered by walking
// HeroTalentStats, so a stat added to that table is exposed here and also joins the snapshot and
// loading loops in Awake.
const engine::TypeInfo* CharacterControls::Type() const {
  static const engine::TypeInfo info = [] {
    engine::TypeBuilder<CharacterControls> b(BaseTypeInfo());
    b.Method("OnAttackAnimationEvent", &CharacterControls::OnAttackAnimationEvent);
    for (const HeroTalentStat& s : HeroTalentStats::All()) {
      if (s.kind == HeroTalentStat::Kind::Int)
        b.Field(s.name, s.intValue);
      else
        b.Field(s.name, s.value);
    }
    b.Field("currentWeaponDamage", &CharacterControls::currentWeaponDamage);
    return b.Build();
  }();
  return &info;
}

// The same sweep also drops references whose object is already gone.
void CharacterControls::RemoveTarget(GameObject* target) {
  std::erase_if(targets, [&](const engine::Ref<GameObject>& t) { return !t || t.Get() == target; });
}

// ================================================================ creation and start

void CharacterControls::Awake() {
  canSelfHeal = false;
  BaseCharacterController::Awake();

  movement = GetComponent<CharacterMovement>();

  // Remembers the starting values before saved ones overwrite them. This has to run before the
  // loading loop, which passes the snapshot as the default for each key.
  for (const HeroTalentStat& s : HeroTalentStats::All()) {
    if (s.kind == HeroTalentStat::Kind::Int)
      this->*s.intInitial = this->*s.intValue;
    else
      this->*s.initial = this->*s.value;
  }
  // Until the storage is initialized the hero keeps the values it was set up with.
  if (VoziDAZ::isInitialized) {
    for (const HeroTalentStat& s : HeroTalentStats::All()) {
      if (s.kind == HeroTalentStat::Kind::Int)
        this->*s.intValue = VoziDAZ::GetInt(s.Key(), this->*s.intInitial);
      else
        this->*s.value = VoziDAZ::GetFloat(s.Key(), this->*s.initial);
    }
  }

  // Keeps a path only when a template is registered under it, so an empty string means that the
  // effect is not available.
  auto known = [](const char* path) { return engine::Templates::Has(path) ? std::string(path) : std::string(); };
  numberPrefab = FloatingTextPrefab::Load(FloatingTextPrefab::PlayerTextPath);
  blockPrefab = FloatingTextPrefab::Load(FloatingTextPrefab::BlockTextPath);
  arrowPrefab = known(ArrowPath);
  fireballPrefab = known(FireballPath);
  explosionEffectPrefab = known(ExplosionPath);
  poisonPoolOnHitPrefab = known(PoisonPoolPath);
  levelUpEffectPrefab = known(LevelUpEffectPath);
  lightningPrefab = known(LightningPath);
  meteorPrefab = known(MeteorPath);
  meteorExplosionPrefab = known(MeteorExplosionPath);
  poisonTrapPrefab = known(PoisonTrapPath);

  joystick = world().FindFirst<JoysctickDirection>();
  inputHandler = GetComponent<InputHandler>();

  if (character) character->SetState(AnimationState::Idle);
  if (moveDust) moveDust->Stop();
  characterBuilder = GetComponent<CharacterBuilder>();
  if (characterBuilder) characterBuilder->Rebuild();

  ResetCurrentStats();
  // Starts at full health. The base maximum is used because the bonuses have just been cleared;
  // the bar is refreshed afterwards so that it shows these numbers.
  maxHP = hp = baseMaxHP;
  UpdateHealthBar();
}

// Bonuses fall back to zero, but the critical values return to their base, since they hold the
// full value and not an addition to it.
void CharacterControls::ResetCurrentStats() {
  currentHealthBonus = 0;
  currentBlockChance = 0;
  currentAttackSpeedModifier = 0;
  currentTotalDefense = 0;
  currentWeaponDamage = 0;
  currentMoveSpeedBonus = 0;
  currentCritChance = baseCritChance;
  currentCritDamage = baseCritDamage;
}

void CharacterControls::Start() {
  InitializeAbilities();
  // Scenes may place the hero before they build their canvas; the bar then comes now.
  if (!healthBar && !healthPrefab.empty() && !preDeath) CreateHealthBar();
  if (InventoryManager* inventory = InventoryManager::Instance()) inventory->RegisterPlayerControls(this);
  StartRoutine(PotionAfterStart());
  if (TalentManager* talents = TalentManager::Instance()) {
    // The token and the manager are both stored, so that OnDestroy removes this handler from the
    // same manager it was added to.
    talentToken_ = talents->OnTalentsInitialized.Add([this] { HandleTalentsInitialized(); }, this);
    subscribedTalents_ = talents;
    // Talents may have finished loading before this subscription, in which case waiting for the
    // event could miss them; their effects are then applied directly.
    if (talents->TalentCount() > 0 && Vault::GetTalentPoints() >= 0 && talents->IsFullyInitializedAndProgressLoaded())
      talents->ApplyAllUnlockedTalentEffects();
  }
}

// Waits one frame before looking for a loaded potion buff. The plain recalculation runs only when
// there is no inventory or no buff was applied.
engine::Routine CharacterControls::PotionAfterStart() {
  co_await engine::NextFrame{};
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory || !inventory->TryApplyLoadedPotionBuffToPlayer()) RecalculateStatsAndVisuals();
}

void CharacterControls::OnEnable() {
  BaseCharacterController::OnEnable();
  SubscribeInput();
}

void CharacterControls::OnDisable() {
  UnsubscribeInput();
  BaseCharacterController::OnDisable();
}

void CharacterControls::OnDestroy() {
  // A manager that is already gone gives null here, and the removal is skipped.
  if (auto* talents = dynamic_cast<TalentManager*>(subscribedTalents_.Get()))
    talents->OnTalentsInitialized.Remove(talentToken_);
  subscribedTalents_ = nullptr;
  BaseCharacterController::OnDestroy();
}

// Can be called repeatedly: with the same handler it returns early, so no input is handled twice,
// and a different handler first has the old one detached. It looks the component up itself if the
// field is still empty.
void CharacterControls::SubscribeInput() {
  if (!inputHandler) inputHandler = GetComponent<InputHandler>();
  InputHandler* input = inputHandler.Get();
  if (!input || subscribedInput_.Get() == input) return;
  UnsubscribeInput();
  input->OnMoveInput.Add([this](Vector2 d) { HandleMoveInput(d); }, this);
  input->OnAttackInput.Add([this] { HandleAttackInput(); }, this);
  input->OnTapInput.Add([this](Vector2 p) { HandleTapWorld(p); }, this);
  subscribedInput_ = input;
}

void CharacterControls::UnsubscribeInput() {
  if (InputHandler* input = subscribedInput_.Get()) {
    // The handlers were added with `this` as owner, so removing by owner leaves other listeners
    // attached.
    input->OnMoveInput.RemoveAll(this);
    input->OnAttackInput.RemoveAll(this);
    input->OnTapInput.RemoveAll(this);
  }
  subscribedInput_ = nullptr;
}

// ================================================================ frame step

void CharacterControls::Update() {
  // Death is checked before anything else. While preDeath is set the frame ends here, so
  // cooldowns, facing and the base update stand still and only the aura is stopped.
  if (hp <= 0 && !preDeath) PreDeath();
  if (preDeath) {
    StopDamageAura();
    return;
  }
  if (!GameManager::IsBattleScene()) StopDamageAura();
  UpdateHealthBarVisibility();
  // A locked target that was destroyed counts as none: let go of it and of the walk to it.
  if (!lockedTarget && (activeTargetMarker || (movement && movement->isMovingToTarget && !movement->currentTarget)))
    UnlockTarget();
  ManageDamageAura();
  // The last step can take the timer slightly below zero, which is why the idle check tests for <=
  // 0 and not for equality.
  if (timerAttack > 0) timerAttack -= engine::Time::deltaTime();
  // Only the slots that Tick returns have their display refreshed.
  for (int index : cooldowns.Tick(engine::Time::deltaTime())) UpdateCooldownDisplay(index);
  CheckHealthBarPos();
  UpdateFacingDirection();
  BaseCharacterController::Update();
}

bool CharacterControls::HubWindowOpen() const {
  // Every window that covers the hub reports its opening and closing; one whose manager does not
  // exist counts as closed.
  return OpenWindows::AnyOpen();
}

void CharacterControls::UpdateHealthBarVisibility() {
  GameObject* bar = healthBar.Get();
  if (!bar) return;
  // In battle the bar always shows; elsewhere it hides while a window covers the hub.
  bool show = GameManager::IsBattleScene() || !HubWindowOpen();
  // Acts only on a change, so the bar is not switched again every frame.
  if (bar->activeSelf() != show) bar->SetActive(show);
}

void CharacterControls::UpdateFacingDirection() {
  CharacterMovement* move = movement.Get();
  if (move && move->IsMoving()) {
    float x = move->LastDirection().x;
    if (spriteRenderer) {
      // Between -0.01 and 0.01 the sprite keeps its last facing, so walking almost straight up,
      // say with x = 0.005, does not make it flicker from side to side.
      if (x < -0.01f) spriteRenderer->flipX = true;
      else if (x > 0.01f) spriteRenderer->flipX = false;
    }
    // Leaves before the idle switch below, which is meant for a standing hero only.
    return;
  }
  // Waits for the attack timer to run out, so an attack in progress is not cut short by the idle
  // state.
  if (character && timerAttack <= 0 && character->GetState() != AnimationState::Idle)
    character->SetState(AnimationState::Idle);
}

// Turns toward a target whether or not the hero is moving. There is no dead zone here: a target
// directly above or below gives x = 0 and clears the flip.
void CharacterControls::UpdateFacingDirection(engine::Transform& target) {
  Vector2 d = (target.position().xy() - transform().position().xy()).Normalized();
  if (spriteRenderer) spriteRenderer->flipX = d.x < 0;
}

// ================================================================ health bar

void CharacterControls::CreateHealthBar() {
  BaseCharacterController::CreateHealthBar();
  GameObject* bar = healthBar.Get();
  if (!bar) return;
  // The label can be looked up only once the base class has made the bar, so the numbers are
  // written again right after it is found.
  if (engine::Transform* text = bar->transform().Find("Text")) textHealth = text->gameObject().GetComponent<engine::Text>();
  if (textHealth) UpdateHealthBar();
  // Behind the rest of the interface.
  bar->transform().SetAsFirstSibling();
}

// The label is optional; without it only the base class's bar is updated.
void CharacterControls::UpdateHealthBar() {
  BaseCharacterController::UpdateHealthBar();
  if (textHealth) textHealth->text = WholeNumber(hp) + "/" + WholeNumber(maxHP);
}

// ================================================================ movement input

void CharacterControls::HandleMoveInput(Vector2 direction) {
  // Movement input is ignored once the hero is dying.
  if (preDeath || !movement) return;
  movement->SetMoveDirection(direction);
}

void CharacterControls::SetPlayerInput(Vector2 direction, float magnitudeFactor) {
  if (!movement) return;
  movement->SetMoveDirection(direction);
  // Limits the joystick strength to 0 through 1, so a factor of 1.4 counts as 1.
  movement->SetJoystickMagnitudeFactor(std::clamp(magnitudeFactor, 0.0f, 1.0f));
}

void CharacterControls::StopCharacterMovement() {
  if (movement) movement->StopMovement();
}

}  // namespace game
