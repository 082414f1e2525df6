#include "game/characters/Player/CharacterControls.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Templates.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/Collider2D.hpp"
#include "engine/physics/LayerMask.hpp"
#include "engine/physics/Physics2D.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/render/ParticleSystem.hpp"
#include "engine/render/ParticleSystemRenderer.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureCache.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/characters/Abilities/AbilityUIManager.hpp"
#include "game/characters/Abilities/AreaRootsAbility.hpp"
#include "game/characters/Abilities/DashAbility.hpp"
#include "game/characters/Abilities/FrostOrbAbility.hpp"
#include "game/characters/Abilities/HunterMarkAbility.hpp"
#include "game/characters/Abilities/IAbility.hpp"
#include "game/characters/Abilities/IModifiableAbility.hpp"
#include "game/characters/Abilities/LeapShotAbility.hpp"
#include "game/characters/Abilities/LightningStormAbility.hpp"
#include "game/characters/Abilities/MeteorStrikeAbility.hpp"
#include "game/characters/Abilities/PoisonTrapAbility.hpp"
#include "game/characters/Abilities/RicochetShotAbility.hpp"
#include "game/characters/Abilities/ShieldBashAbility.hpp"
#include "game/characters/Abilities/SummonBallistaAbility.hpp"
#include "game/characters/Abilities/SummonBuffAbility.hpp"
#include "game/characters/Abilities/TeleportAbility.hpp"
#include "game/characters/Character.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/Player/ExperienceCurve.hpp"
#include "game/characters/Player/InputHandler.hpp"
#include "game/characters/Player/JoysctickDirection.hpp"
#include "game/characters/ProjectileController.hpp"
#include "game/characters/Spells/Spells.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/SettingsPanel.hpp"
#include "game/core/Vault.hpp"
#include "game/enemies/MobController.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/CapeData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/ShieldData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/world/ArenaManager.hpp"
#include "game/world/UI/DeathScreenUI.hpp"
#include "game/world/UI/ModeSelectUI.hpp"

namespace game {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

// One of the twenty-nine talent stats: where it lives, how it is stored and how far a talent may
// move it.
struct TalentStat {
  enum class Kind { Float, Int, Count };  // Count: a whole number kept in a float field
  const char* name;
  Kind kind;
  float CharacterControls::*value = nullptr;
  float CharacterControls::*initial = nullptr;
  int CharacterControls::*intValue = nullptr;
  int CharacterControls::*intInitial = nullptr;
  float lowest = -std::numeric_limits<float>::infinity();
  float highest = std::numeric_limits<float>::infinity();
  bool recalculates = false;

  std::string Key() const { return "CharacterStat_" + engine::FirstCharUpper(name); }
};

constexpr float kNoBound = -std::numeric_limits<float>::infinity();

TalentStat F(const char* name, float CharacterControls::*v, float CharacterControls::*i, float lowest = kNoBound,
             float highest = std::numeric_limits<float>::infinity()) {
  return {name, TalentStat::Kind::Float, v, i, nullptr, nullptr, lowest, highest, false};
}
TalentStat C(const char* name, float CharacterControls::*v, float CharacterControls::*i, float lowest) {
  return {name, TalentStat::Kind::Count, v, i, nullptr, nullptr, lowest, std::numeric_limits<float>::infinity(), false};
}
TalentStat I(const char* name, int CharacterControls::*v, int CharacterControls::*i, float lowest) {
  return {name, TalentStat::Kind::Int, nullptr, nullptr, v, i, lowest, std::numeric_limits<float>::infinity(), false};
}
TalentStat Base(const char* name, float CharacterControls::*v, float CharacterControls::*i) {
  TalentStat s = F(name, v, i);
  s.recalculates = true;
  return s;
}

using CC = CharacterControls;

const std::vector<TalentStat>& TalentStats() {
  static const std::vector<TalentStat> stats = {
      F("whirlWindDamageMult", &CC::whirlWindDamageMult, &CC::_initialWhirlWindDamageMult),
      I("maxRicochets", &CC::maxRicochets, &CC::_initialMaxRicochets, 0),
      C("numberOfWhirlWind", &CC::numberOfWhirlWind, &CC::_initialNumberOfWhirlWind, 1),
      F("hunterMarkDuration", &CC::hunterMarkDuration, &CC::_initialHunterMarkDuration),
      F("hunterMarkDamageMultipler", &CC::hunterMarkDamageMultipler, &CC::_initialHunterMarkDamageMultipler),
      F("freezeSlowAmount", &CC::freezeSlowAmount, &CC::_initialFreezeSlowAmount),
      F("spikeMult", &CC::spikeMult, &CC::_initialSpikeMult),
      F("chargeDamageMultipler", &CC::chargeDamageMultipler, &CC::_initialChargeDamageMultipler),
      C("numberOfSpikes", &CC::numberOfSpikes, &CC::_initialNumberOfSpikes, 1),
      F("summonAttackSpeedBuff", &CC::summonAttackSpeedBuff, &CC::_initialSummonAttackSpeedBuff),
      F("summonMoveSpeedBuff", &CC::summonMoveSpeedBuff, &CC::_initialSummonMoveSpeedBuff),
      F("summonBuffDuration", &CC::summonBuffDuration, &CC::_initialSummonBuffDuration, 0),
      F("ricochetMinDamageMultiplier", &CC::ricochetMinDamageMultiplier, &CC::_initialRicochetMinDamageMultiplier,
        0.01f, 1),
      F("ballistaLifeTime", &CC::ballistaLifeTime, &CC::_initialBallistaLifeTime, 1),
      F("ballistaDamageMultiplier", &CC::ballistaDamageMultiplier, &CC::_initialBallistaDamageMultiplier, 0.1f),
      F("armTimePoisonTrap", &CC::armTimePoisonTrap, &CC::_initialArmTimePoisonTrap, 0.1f),
      F("poisonTrapTotalDamageMultiplier", &CC::poisonTrapTotalDamageMultiplier,
        &CC::_initialPoisonTrapTotalDamageMultiplier, 0.1f),
      F("frostOrbShardDamageMultiplier", &CC::frostOrbShardDamageMultiplier, &CC::_initialFrostOrbShardDamageMultiplier,
        0.1f),
      I("frostOrbMaxSimultaneousTargets", &CC::frostOrbMaxSimultaneousTargets, &CC::_initialFrostOrbMaxSimultaneousTargets,
        1),
      F("rootsDuration", &CC::rootsDuration, &CC::_initialRootsDuration, 0.5f),
      F("explosionDamageMultiplierTeleport", &CC::explosionDamageMultiplierTeleport,
        &CC::_initialExplosionDamageMultiplierTeleport, 0),
      F("damageMultiplierMeteor", &CC::damageMultiplierMeteor, &CC::_initialDamageMultiplierMeteor, 0.1f),
      F("lightningStrikeDamageMultiplier", &CC::lightningStrikeDamageMultiplier,
        &CC::_initialLightningStrikeDamageMultiplier, 0.1f),
      F("lightningDamageAmpMultiplier", &CC::lightningDamageAmpMultiplier, &CC::_initialLightningDamageAmpMultiplier, 1),
      F("lightningDamageAmpDuration", &CC::lightningDamageAmpDuration, &CC::_initialLightningDamageAmpDuration, 0.5f),
      F("lightningStormDuration", &CC::lightningStormDuration, &CC::_initialLightningStormDuration, 1),
      Base("baseMaxHP", &CC::baseMaxHP, &CC::_initialBaseMaxHP),
      Base("baseCritChance", &CC::baseCritChance, &CC::_initialBaseCritChance),
      Base("baseCritDamage", &CC::baseCritDamage, &CC::_initialBaseCritDamage),
  };
  return stats;
}

const TalentStat* FindTalentStat(std::string_view name) {
  for (const TalentStat& s : TalentStats())
    if (name == s.name) return &s;
  return nullptr;
}

// Restores one invulnerability source when a dodge ends, also when it is cut short.
struct InvulnerabilityHold {
  engine::Ref<CharacterControls> hero;
  explicit InvulnerabilityHold(CharacterControls* h) : hero(h) { h->SetInvulnerability(true); }
  ~InvulnerabilityHold() {
    if (CharacterControls* h = hero.Get(); h && !h->gameObject().IsDestroyed()) h->SetInvulnerability(false);
  }
};

std::string WholeNumber(float value) { return engine::FormatNumber(value, "#"); }

}  // namespace

const engine::TypeInfo* CharacterControls::Type() const {
  static const engine::TypeInfo info = [] {
    engine::TypeBuilder<CharacterControls> b(BaseTypeInfo());
    b.Method("OnAttackAnimationEvent", &CharacterControls::OnAttackAnimationEvent);
    for (const TalentStat& s : TalentStats()) {
      if (s.kind == TalentStat::Kind::Int)
        b.Field(s.name, s.intValue);
      else
        b.Field(s.name, s.value);
    }
    b.Field("currentWeaponDamage", &CharacterControls::currentWeaponDamage);
    return b.Build();
  }();
  return &info;
}

void CharacterControls::RemoveTarget(GameObject* target) {
  std::erase_if(targets, [&](const engine::Ref<GameObject>& t) { return !t || t.Get() == target; });
}

// ================================================================ creation and start

void CharacterControls::Awake() {
  canSelfHeal = false;
  BaseCharacterController::Awake();

  movement = GetComponent<CharacterMovement>();

  for (const TalentStat& s : TalentStats()) {
    if (s.kind == TalentStat::Kind::Int)
      this->*s.intInitial = this->*s.intValue;
    else
      this->*s.initial = this->*s.value;
  }
  if (VoziDAZ::isInitialized) {
    for (const TalentStat& s : TalentStats()) {
      if (s.kind == TalentStat::Kind::Int)
        this->*s.intValue = VoziDAZ::GetInt(s.Key(), this->*s.intInitial);
      else
        this->*s.value = VoziDAZ::GetFloat(s.Key(), this->*s.initial);
    }
  }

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
  maxHP = hp = baseMaxHP;
  UpdateHealthBar();
}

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
    talentToken_ = talents->OnTalentsInitialized.Add([this] { HandleTalentsInitialized(); }, this);
    subscribedTalents_ = talents;
    if (talents->TalentCount() > 0 && Vault::GetTalentPoints() >= 0 && talents->IsFullyInitializedAndProgressLoaded())
      talents->ApplyAllUnlockedTalentEffects();
  }
}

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
  if (auto* talents = dynamic_cast<TalentManager*>(subscribedTalents_.Get()))
    talents->OnTalentsInitialized.Remove(talentToken_);
  subscribedTalents_ = nullptr;
  BaseCharacterController::OnDestroy();
}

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
    input->OnMoveInput.RemoveAll(this);
    input->OnAttackInput.RemoveAll(this);
    input->OnTapInput.RemoveAll(this);
  }
  subscribedInput_ = nullptr;
}

// ================================================================ stats

float CharacterControls::CurrentAttackSpeed() const {
  return (1 + std::clamp(currentAttackSpeedModifier, -0.9f, 10.0f)) / baseAttackCooldown;
}

void CharacterControls::RecalculateStatsAndVisuals() {
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) return;

  ResetCurrentStats();
  if (!characterBuilder) characterBuilder = GetComponent<CharacterBuilder>();
  CharacterBuilder* builder = characterBuilder.Get();
  if (builder) builder->Weapon = builder->Shield = builder->Helmet = builder->Armor = builder->Cape = builder->Back = "";

  const WeaponData* weapon = nullptr;
  bool backFromItem = false;
  for (const auto& [slot, item] : inventory->equippedItems) {
    if (!item) continue;
    std::map<StatType, float> stats = item->GetEffectiveStats();
    auto stat = [&](StatType t) {
      auto it = stats.find(t);
      return it == stats.end() ? 0.0f : it->second;
    };
    currentHealthBonus += stat(StatType::Health);
    currentCritChance += stat(StatType::CritChance);
    currentCritDamage += stat(StatType::CritDamage);
    currentBlockChance += stat(StatType::BlockChance);
    currentAttackSpeedModifier += stat(StatType::AttackSpeed);
    currentMoveSpeedBonus += stat(StatType::MovementSpeed);
    currentTotalDefense += stat(StatType::Armor);

    const ItemData* data = item->itemTypeData;
    if (slot == EquipmentSlotType::Weapon) {
      if (auto* w = dynamic_cast<const WeaponData*>(data)) {
        weapon = w;
        currentWeaponDamage = stat(StatType::Damage);
        currentWeaponType = w->category == WeaponCategory::Staff ? WeaponType::Wand
                            : w->category == WeaponCategory::Bow ? WeaponType::Bow
                                                                 : WeaponType::Sword;
        if (builder) builder->Weapon = w->builderWeaponName;
      }
    } else if (slot == EquipmentSlotType::Shield) {
      if (auto* s = dynamic_cast<const ShieldData*>(data); s && builder) builder->Shield = s->builderShieldName;
    } else if (slot == EquipmentSlotType::Head || slot == EquipmentSlotType::Chest || slot == EquipmentSlotType::Back) {
      if (auto* a = dynamic_cast<const ArmorData*>(data); a && builder) {
        std::string& part = slot == EquipmentSlotType::Head    ? builder->Helmet
                            : slot == EquipmentSlotType::Chest ? builder->Armor
                                                               : builder->Back;
        part = a->builderPartName;
        if (slot == EquipmentSlotType::Back) backFromItem = true;
      }
    } else if (slot == EquipmentSlotType::Cape) {
      if (auto* c = dynamic_cast<const CapeData*>(data); c && builder) builder->Cape = c->builderPartName;
    }
  }

  float m = baseMaxHP + currentHealthBonus;
  if (potionHealthPercentageBonus > 0) m += m * potionHealthPercentageBonus;
  m += potionHealthBonus;
  float oldMax = maxHP;
  maxHP = m;
  if (!preDeath) {
    if (hp <= 0 || engine::math::Approximately(oldMax, 0))
      hp = m;
    else if (m > oldMax)
      hp = hp / oldMax * m;
  }
  hp = std::clamp(hp, 0.0f, std::max(m, 0.0f));
  UpdateHealthBar();

  currentCritChance += potionCritChanceBonus;
  currentCritDamage += potionCritDamageBonus;
  currentAttackSpeedModifier += potionAttackSpeedBonus;

  if (movement) {
    movement->SetItemMoveSpeedBonus(potionMoveSpeedBonus + currentMoveSpeedBonus);
    movement->SetPotionSpeedMultiplier(std::max(1 + potionPercentageSpeedBonus, 0.1f));
  }

  if (builder) {
    if (!backFromItem) {
      WeaponCategory category = weapon ? weapon->category : WeaponCategory::None;
      builder->Back = category == WeaponCategory::Sword   ? "BackSword"
                      : category == WeaponCategory::Staff ? "SmallBackpack"
                      : category == WeaponCategory::Bow   ? "LeatherQuiver"
                                                          : "";
    }
    builder->Rebuild();
  }
  // The weapon type filters the skill buttons, so they are refilled with every recalculation.
  if (GameManager::IsBattleScene())
    if (AbilityUIManager* buttons = AbilityUIManager::Instance()) buttons->AssignPlayer(this);
}

void CharacterControls::ApplyPotionBuff(const PotionData* potion) {
  if (!potion) return;
  if (potion->effects.empty()) {
    RemovePotionBuff(potion);
    return;
  }
  potionHealthBonus = potionCritChanceBonus = potionCritDamageBonus = potionAttackSpeedBonus = 0;
  potionMoveSpeedBonus = potionHealthPercentageBonus = potionPercentageSpeedBonus = 0;
  for (const PotionEffect& e : potion->effects) {
    switch (e.buffType) {
      case StatBuffType::MaxHP: (e.isPercentageBuff ? potionHealthPercentageBonus : potionHealthBonus) += e.buffValue; break;
      case StatBuffType::CritChance: potionCritChanceBonus += e.buffValue; break;
      case StatBuffType::CritDamage: potionCritDamageBonus += e.buffValue; break;
      case StatBuffType::AttackSpeed: potionAttackSpeedBonus += e.buffValue; break;
      case StatBuffType::MoveSpeed: (e.isPercentageBuff ? potionPercentageSpeedBonus : potionMoveSpeedBonus) += e.buffValue; break;
      default: break;
    }
  }
  RecalculateStatsAndVisuals();
}

void CharacterControls::RemovePotionBuff(const PotionData* /*potion*/) {
  potionHealthBonus = potionCritChanceBonus = potionCritDamageBonus = potionAttackSpeedBonus = 0;
  potionMoveSpeedBonus = potionHealthPercentageBonus = potionPercentageSpeedBonus = 0;
  RecalculateStatsAndVisuals();
}

void CharacterControls::ApplyPotentiallyLoadedPotionBuff() {
  InventoryManager* inventory = InventoryManager::Instance();
  if (!inventory) {
    RecalculateStatsAndVisuals();
    return;
  }
  auto [potion, expiry] = inventory->GetLoadedPotionInfo();
  if (potion && engine::Clock::UtcNowUnixSeconds() < expiry)
    ApplyPotionBuff(potion);
  else
    RemovePotionBuff(potion);
}

bool CharacterControls::ApplyTalentBaseStatModifier(std::string_view statName, float value,
                                                    TalentModificationOperation operation, bool isPercentage) {
  const TalentStat* s = FindTalentStat(statName);
  if (!s) return false;
  if (s->kind == TalentStat::Kind::Float) {
    float v = this->*s->value;
    switch (operation) {
      case TalentModificationOperation::Add: v = isPercentage ? v + v * value : v + value; break;
      case TalentModificationOperation::Set: v = value; break;
      case TalentModificationOperation::Multiply: v = v * value; break;
      default: break;
    }
    this->*s->value = std::clamp(v, s->lowest, s->highest);
  } else {
    float v = s->kind == TalentStat::Kind::Int ? static_cast<float>(this->*s->intValue) : this->*s->value;
    switch (operation) {
      case TalentModificationOperation::Add: v = v + value; break;
      case TalentModificationOperation::Set: v = value; break;
      case TalentModificationOperation::Multiply: v = v * value; break;
      default: break;
    }
    int whole = std::max(engine::RoundToInt(v), static_cast<int>(s->lowest));
    if (s->kind == TalentStat::Kind::Int)
      this->*s->intValue = whole;
    else
      this->*s->value = static_cast<float>(whole);
  }
  if (s->recalculates) RecalculateStatsAndVisuals();
  return true;
}

void CharacterControls::ResetStatsToDefault() {
  for (const TalentStat& s : TalentStats()) {
    if (s.kind == TalentStat::Kind::Int) {
      this->*s.intValue = this->*s.intInitial;
      VoziDAZ::SetInt(s.Key(), this->*s.intValue);
    } else {
      this->*s.value = this->*s.initial;
      VoziDAZ::SetFloat(s.Key(), this->*s.value);
    }
  }
  RecalculateStatsAndVisuals();
}

std::optional<float> CharacterControls::GetTalentStat(std::string_view statName) const {
  const TalentStat* s = FindTalentStat(statName);
  if (!s) return std::nullopt;
  return s->kind == TalentStat::Kind::Int ? static_cast<float>(this->*s->intValue) : this->*s->value;
}

void CharacterControls::RequestTalentEffectsUpdate() {
  if (TalentManager* talents = TalentManager::Instance()) talents->ApplyAllUnlockedTalentEffects();
}

void CharacterControls::HandleTalentsInitialized() { RequestTalentEffectsUpdate(); }

// ================================================================ experience

void CharacterControls::AddExperience(float amount) {
  if (amount <= 0) return;
  currentExperience += amount;
  VoziDAZ::SetFloat(PlayerCurrentXPKey, currentExperience);
  while (experienceToNextLevel > 0 && currentExperience >= experienceToNextLevel) LevelUp();
  UpdateLevelUI();
}

void CharacterControls::LevelUp() {
  currentExperience -= experienceToNextLevel;
  currentLevel += 1;
  Vault::PlusTalentPoints(1);
  experienceToNextLevel = ExperienceCurve::Next(experienceToNextLevel);
  if (QuestManager* quests = QuestManager::Instance())
    quests->UpdateObjectiveProgress(ObjectiveType::PlayerLevelReached, "daily_lvlup_quest", 1);
  if (!levelUpEffectPrefab.empty()) world().Instantiate(levelUpEffectPrefab, transform().position(), 0);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::LevelUp, transform().position());
  if (CanvasScript* hud = CanvasScript::instance()) hud->ShowLevelUpNotification();
  UpdateLevelUI();
  SaveLevelData();
}

void CharacterControls::UpdateLevelUI() {
  if (CanvasScript* hud = CanvasScript::instance())
    hud->UpdateLevelDisplay(currentLevel, currentExperience, experienceToNextLevel);
}

void CharacterControls::SaveLevelData() {
  if (!VoziDAZ::isInitialized) return;
  VoziDAZ::SetInt(PlayerLevelKey, currentLevel, true);
  VoziDAZ::SetFloat(PlayerCurrentXPKey, currentExperience, true);
  VoziDAZ::SetFloat(PlayerXPToNextLevelKey, experienceToNextLevel, true);
  VoziDAZ::Save(false);
}

void CharacterControls::LoadLevelData() {
  if (!VoziDAZ::isInitialized) return;
  currentLevel = VoziDAZ::GetInt(PlayerLevelKey, currentLevel);
  currentExperience = VoziDAZ::GetFloat(PlayerCurrentXPKey, currentExperience);
  experienceToNextLevel = VoziDAZ::GetFloat(PlayerXPToNextLevelKey, experienceToNextLevel);
  // Records written before the curve existed kept the first threshold at every level.
  if (currentLevel > 1 && engine::math::Approximately(experienceToNextLevel, ExperienceCurve::FirstThreshold))
    experienceToNextLevel = ExperienceCurve::Repaired(currentLevel);
  if (experienceToNextLevel > 0 && currentExperience >= experienceToNextLevel) LevelUp();
  UpdateLevelUI();
}

// ================================================================ frame step

void CharacterControls::Update() {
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
  if (timerAttack > 0) timerAttack -= engine::Time::deltaTime();
  for (int index : cooldowns.Tick(engine::Time::deltaTime())) UpdateCooldownDisplay(index);
  CheckHealthBarPos();
  UpdateFacingDirection();
  BaseCharacterController::Update();
}

bool CharacterControls::HubWindowOpen() const {
  // Windows whose manager does not exist count as closed (the full map, the inventory, the quest
  // log and the tutorial's message come with their subsystems).
  if (SettingsPanel* settings = SettingsPanel::Instance(); settings && settings->IsOpen()) return true;
  if (ModeSelectUI* modes = ModeSelectUI::instance()) {
    for (const auto* panel : {&modes->modeSelectPanel, &modes->expeditionModePanel, &modes->arenaModePanel})
      if (*panel && (*panel)->activeSelf()) return true;
  }
  return false;
}

void CharacterControls::UpdateHealthBarVisibility() {
  GameObject* bar = healthBar.Get();
  if (!bar) return;
  bool show = GameManager::IsBattleScene() || !HubWindowOpen();
  if (bar->activeSelf() != show) bar->SetActive(show);
}

void CharacterControls::UpdateFacingDirection() {
  CharacterMovement* move = movement.Get();
  if (move && move->IsMoving()) {
    float x = move->LastDirection().x;
    if (spriteRenderer) {
      if (x < -0.01f) spriteRenderer->flipX = true;
      else if (x > 0.01f) spriteRenderer->flipX = false;
    }
    return;
  }
  if (character && timerAttack <= 0 && character->GetState() != AnimationState::Idle)
    character->SetState(AnimationState::Idle);
}

void CharacterControls::UpdateFacingDirection(engine::Transform& target) {
  Vector2 d = (target.position().xy() - transform().position().xy()).Normalized();
  if (spriteRenderer) spriteRenderer->flipX = d.x < 0;
}

// ================================================================ rift affixes

bool CharacterControls::HasKeyPositive(int affix) const {
  const auto& list = GameManager::CurrentPositiveKeyAffixes;
  return GameManager::CurrentGameMode == GameMode::Key && list &&
         std::ranges::count(*list, static_cast<PositiveKeyAffix>(affix)) > 0;
}

bool CharacterControls::HasKeyNegative(int affix) const {
  const auto& list = GameManager::CurrentNegativeKeyAffixes;
  return GameManager::CurrentGameMode == GameMode::Key && list &&
         std::ranges::count(*list, static_cast<NegativeKeyAffix>(affix)) > 0;
}

float CharacterControls::KeyDamageFactor() const {
  return HasKeyPositive(static_cast<int>(PositiveKeyAffix::IncreasedPlayerDamage)) ? 1.2f : 1.0f;
}

void CharacterControls::ManageDamageAura() {
  bool on = HasKeyNegative(static_cast<int>(NegativeKeyAffix::PeriodicDamageAura));
  if (on && !periodicDamageCoroutine.IsRunning())
    periodicDamageCoroutine = StartRoutine(DamageAuraRoutine());
  else if (!on && periodicDamageCoroutine.IsRunning())
    StopDamageAura();
}

void CharacterControls::StopDamageAura() {
  if (periodicDamageCoroutine.IsRunning()) StopRoutine(periodicDamageCoroutine);
  periodicDamageCoroutine = {};
}

engine::Routine CharacterControls::DamageAuraRoutine() {
  while (true) {
    co_await engine::WaitSeconds{6};
    if (preDeath) co_return;
    if (!HasKeyNegative(static_cast<int>(NegativeKeyAffix::PeriodicDamageAura))) {
      periodicDamageCoroutine = {};
      co_return;
    }
    TakeDamage(std::max(1.0f, maxHP * 0.03f), nullptr, false);
  }
}

// ================================================================ attack requests

void CharacterControls::HandleAttackInput() {
  if (preDeath) return;
  StartAnimAttack(0);
}

void CharacterControls::StartAnimAttack(int abilityIndex) {
  timeSinceLastAction = 0;
  isSelfHealing = false;
  StopCharacterMovement();
  // usedSpell is recorded only once the request is accepted: a refused one must not make the next
  // basic hit fire an ability that skipped its checks.
  if (preDeath || timerAttack > 0) return;
  if (abilityIndex > 0 && !IsAbilityUnlocked(abilityIndex)) return;
  usedSpell = abilityIndex;
  if (abilityIndex == 12) {
    if (IAbility* ballista = GetAbility(12)) ballista->Activate(*this);
    return;
  }
  timerAttack = baseAttackCooldown / std::max(1 + currentAttackSpeedModifier, 0.1f);
  AudioManager* audio = AudioManager::Instance();
  auto trigger = [&](const char* name) {
    if (character) character->SetTrigger(name);
  };
  if (abilityIndex == 5) {
    trigger("Push");
  } else if (abilityIndex == 9 && currentWeaponType == WeaponType::Bow) {
    trigger("Shot");
    if (IAbility* leap = GetAbility(9)) leap->Activate(*this);
  } else if (currentWeaponType == WeaponType::Sword) {
    if (audio) audio->PlaySound(SoundType::SwordSwing, transform().position());
    trigger("Slash");
  } else if (currentWeaponType == WeaponType::Bow) {
    trigger("Shot");
  } else {
    if (audio) audio->PlaySound(SoundType::Staff, transform().position());
    trigger("Slash");
  }
  if (moveDust) moveDust->Stop();
}

bool CharacterControls::IsDyingOrMissing(const GameObject* target) const {
  if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return true;
  auto* c = target->GetComponent<BaseCharacterController>();
  return !c || c->IsDead();
}

void CharacterControls::OnAttackAnimationEvent() {
  if (isAbilityDashing) return;
  GameObject* target = nullptr;
  if (!(usedSpell != 0 && currentWeaponType == WeaponType::Sword)) {
    if (lockedTarget) {
      if (IsDyingOrMissing(lockedTarget.Get())) {
        UnlockTarget();
        target = GetClosestTarget();
      } else {
        target = lockedTarget.Get();
      }
    } else {
      target = GetClosestTarget();
    }
  }
  if (usedSpell != 0) {
    UseSpell();
    return;
  }
  if (!target) return;
  if (currentWeaponType == WeaponType::Wand)
    HandleWandAttack(target);
  else if (currentWeaponType == WeaponType::Bow)
    HandleBowAttack(target);
  else
    HandleAttack(target);
}

// ================================================================ targets

void CharacterControls::HandleTapWorld(Vector2 worldPosition) {
  if (preDeath) return;
  engine::Collider2D* hit = engine::Physics2D::OverlapPoint(worldPosition, enemyLayerMask);
  auto* c = hit ? hit->gameObject().GetComponent<BaseCharacterController>() : nullptr;
  if (c && !c->IsDead())
    LockTarget(&hit->gameObject());
  else
    UnlockTarget();
}

void CharacterControls::LockTarget(GameObject* target) {
  if (target && lockedTarget.Get() == target) return;
  UnlockTarget();
  lockedTarget = target;
  if (!target) return;
  float stoppingDistance = currentWeaponType == WeaponType::Sword ? 1.5f : rangedDetectionRadius * 0.9f;
  if (movement) movement->MoveToTarget(target, stoppingDistance);
  if (!targetMarkerPrefab.empty())
    activeTargetMarker = world().Instantiate(targetMarkerPrefab, target->transform().position(), 0, &target->transform());
}

void CharacterControls::UnlockTarget() {
  if (activeTargetMarker) world().Destroy(activeTargetMarker.Get());
  activeTargetMarker = nullptr;
  lockedTarget = nullptr;
  if (CharacterMovement* move = movement.Get(); move && move->isMovingToTarget) move->StopMovingToTarget();
}

GameObject* CharacterControls::GetClosestTarget() {
  Vector2 here = transform().position().xy();
  std::vector<engine::Collider2D*> found = engine::Physics2D::OverlapCircleAll(here, rangedDetectionRadius, enemyLayerMask);
  if (found.empty()) return nullptr;

  Vector2 reference = IsFacingLeft() ? Vector2{-1, 0} : Vector2{1, 0};
  if (CharacterMovement* move = movement.Get(); move && move->IsMoving() && move->LastDirection().SqrLength() > 0.01f)
    reference = move->LastDirection().Normalized();

  GameObject* inCone = nullptr;
  GameObject* anyLive = nullptr;
  float bestCone = std::numeric_limits<float>::infinity();
  float bestAny = std::numeric_limits<float>::infinity();
  float cosLimit = std::cos(targetAngleThreshold * engine::kDeg2Rad);
  for (engine::Collider2D* c : found) {
    GameObject& candidate = c->gameObject();
    auto* character = candidate.GetComponent<BaseCharacterController>();
    if (!character || character->IsDead()) continue;
    Vector2 offset = candidate.transform().position().xy() - here;
    float distance = offset.Length();
    if (distance < bestAny) {
      bestAny = distance;
      anyLive = &candidate;
    }
    bool inside = distance <= 1e-5f || Vector2::Dot(offset / distance, reference) >= cosLimit - 1e-6f;
    if (inside && distance < bestCone) {
      bestCone = distance;
      inCone = &candidate;
    }
  }
  return inCone ? inCone : anyLive;
}

// ================================================================ weapon attacks

void CharacterControls::HandleAttack(GameObject* target) {
  if (!target) return;
  if (Vector2::Distance(target->transform().position().xy(), transform().position().xy()) > 2) return;
  float damage = currentWeaponDamage;
  bool critical = engine::Random::Range(0.0f, 100.0f) < currentCritChance;
  if (critical) damage *= 1 + currentCritDamage / 100;
  damage *= KeyDamageFactor();
  if (auto* mob = target->GetComponent<MobController>()) mob->TakeDamage(damage, &gameObject(), critical);
  UpdateFacingDirection(target->transform());
}

GameObject* CharacterControls::MakeShot(const std::string& prefab, GameObject* target) {
  if (movement) movement->ApplyAttackSpeedPenalty(0.4f, 0.6f);
  if (Vector2::Distance(target->transform().position().xy(), transform().position().xy()) > rangedDetectionRadius)
    return nullptr;
  UpdateFacingDirection(target->transform());
  GameObject* point = CurrentAttackPoint();
  Vector3 at = point ? point->transform().position() : transform().position();
  GameObject* shot = world().Instantiate(prefab, at, 0);
  if (!shot) return nullptr;
  if (!shot->GetComponent<ProjectileController>()) {
    engine::Log::Warning("CharacterControls: the template \"" + prefab + "\" has no projectile", &gameObject());
    world().Destroy(shot);
    return nullptr;
  }
  return shot;
}

void CharacterControls::HandleBowAttack(GameObject* target) {
  if (!target || arrowPrefab.empty()) return;
  GameObject* shot = MakeShot(arrowPrefab, target);
  if (!shot) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::BowShot, transform().position());
  auto* p = shot->GetComponent<ProjectileController>();
  p->damage = currentWeaponDamage * KeyDamageFactor();
  p->target = target->transform().position();
  p->fromWho = ProjectileController::FromPlayer;
  p->speed = arrowSpeed;
  p->owner = &gameObject();
}

void CharacterControls::HandleWandAttack(GameObject* target) {
  if (!target || fireballPrefab.empty()) return;
  GameObject* shot = MakeShot(fireballPrefab, target);
  if (!shot) return;
  auto* p = shot->GetComponent<ProjectileController>();
  p->isMageProjectile = true;
  p->explosionRadius = wandExplosionRadius;
  p->explosionDamage = currentWeaponDamage * KeyDamageFactor();
  p->explosionEffectPrefab = explosionEffectPrefab;
  p->damage = 0;
  p->target = target->transform().position();
  p->fromWho = ProjectileController::FromPlayer;
  p->speed = fireballSpeed;
  p->owner = &gameObject();
}

// ================================================================ being hurt

void CharacterControls::TakeDamage(float damage, GameObject* damageDealer, bool /*isCrit*/) {
  if (!isInvulnerable && !preDeath) {
    if (engine::Random::Range(0.0f, 100.0f) < currentBlockChance) {
      if (character) character->SetState(AnimationState::Blocking);
      SpawnNumber(blockPrefab, "Block!");
      damage *= 1 - blockDamageReduction;
    } else if (engine::Random::Range(0.0f, 100.0f) < dodgeChance) {
      StartRoutine(DodgeRoutine());
      SpawnNumber(numberPrefab, "Dodge!");
      return;
    } else if (HasKeyNegative(static_cast<int>(NegativeKeyAffix::PoisonPoolsOnHit))) {
      if (engine::Random::Range(0.0f, 1.0f) < 0.15f && !poisonPoolOnHitPrefab.empty()) {
        Vector3 p = transform().position();
        world().Instantiate(poisonPoolOnHitPrefab, {p.x, p.y, p.z + 0.1f}, 0);
      }
    }
  }
  BaseCharacterController::TakeDamage(damage, damageDealer, false);
}

engine::Routine CharacterControls::DodgeRoutine() {
  InvulnerabilityHold hold(this);
  co_await engine::WaitSeconds{dodgeInvulnerabilityDuration};
}

void CharacterControls::HealAnim() {
  if (preDeath) return;
  StopCharacterMovement();
  if (character) character->SetTrigger("Heal");
}

// ================================================================ health bar

void CharacterControls::CreateHealthBar() {
  BaseCharacterController::CreateHealthBar();
  GameObject* bar = healthBar.Get();
  if (!bar) return;
  if (engine::Transform* text = bar->transform().Find("Text")) textHealth = text->gameObject().GetComponent<engine::Text>();
  if (textHealth) UpdateHealthBar();
  // Behind the rest of the interface.
  bar->transform().SetAsFirstSibling();
}

void CharacterControls::UpdateHealthBar() {
  BaseCharacterController::UpdateHealthBar();
  if (textHealth) textHealth->text = WholeNumber(hp) + "/" + WholeNumber(maxHP);
}

// ================================================================ death

void CharacterControls::PreDeath() {
  if (preDeath) return;
  preDeath = true;
  deathHandled_ = false;
  if (int layer = engine::LayerMask::NameToLayer("Ignore Raycast"); layer >= 0) gameObject().layer = layer;
  if (healthBar) world().Destroy(healthBar.Get());
  healthBar = nullptr;
  healthSlider = nullptr;
  textHealth = nullptr;
  StopCharacterMovement();
  if (character) character->SetState(AnimationState::Dead);
}

void CharacterControls::Death() {
  // The dying clip ends once per death; a second call would charge the gold twice.
  if (deathHandled_) return;
  deathHandled_ = true;
  Vector3 deathPosition = transform().position();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::DeathCharacter, deathPosition);

  if (GameManager::IsNextLevelArena) {
    StartRoutine(ArenaDeathSequence(deathPosition));
    return;
  }

  AnalyticsEvents::LevelFinishedLose();
  int before = Vault::GetSessionGold();
  if (before > 0) {
    Vault::LoseSessionGold(0.5f);
    int lost = before - Vault::GetSessionGold();
    // Only a real loss is shown: half of 1 rounds to nothing.
    if (lost > 0 && numberPrefab) numberPrefab->Spawn(deathPosition + Vector3{0, 1, 0}, engine::Format("-{0} gold", lost));
  }
  if (DeathScreenUI* panel = DeathScreenUI::Instance())
    panel->ShowDeathScreen(false);
  else
    BaseCharacterController::Death();
}

engine::Routine CharacterControls::ArenaDeathSequence(Vector3 deathPosition) {
  co_await engine::WaitSeconds{1};
  if (DeathScreenUI* panel = DeathScreenUI::Instance()) panel->ShowDeathScreen(true);
  if (ArenaManager* arena = world().FindFirst<ArenaManager>()) arena->SetGameOver();
  co_await engine::WaitSeconds{1};
  preDeath = false;
  deathHandled_ = false;
  if (int layer = engine::LayerMask::NameToLayer("Player"); layer >= 0) gameObject().layer = layer;
  hp = maxHP;
  transform().SetPosition(deathPosition);
  if (character) character->SetState(AnimationState::Idle);
  // The bar went at pre-death; the revived hero gets a new one.
  CreateHealthBar();
  UpdateHealthBar();
  co_await engine::WaitSeconds{0.5f};
}

// ================================================================ movement input

void CharacterControls::HandleMoveInput(Vector2 direction) {
  if (preDeath || !movement) return;
  movement->SetMoveDirection(direction);
}

void CharacterControls::SetPlayerInput(Vector2 direction, float magnitudeFactor) {
  if (!movement) return;
  movement->SetMoveDirection(direction);
  movement->SetJoystickMagnitudeFactor(std::clamp(magnitudeFactor, 0.0f, 1.0f));
}

void CharacterControls::StopCharacterMovement() {
  if (movement) movement->StopMovement();
}

// ================================================================ ability slots and cooldowns

bool CharacterControls::IsAbilityUnlocked(int index) const {
  const AbilityData* data = AbilityCooldowns::FindData(index, availableAbilities);
  if (!data || data->requiredTalentID.empty() || grantAllAbilities) return true;
  TalentManager* talents = TalentManager::Instance();
  return talents && talents->IsTalentUnlocked(data->requiredTalentID);
}

void CharacterControls::ActivateAbilityByButtonIndex(int buttonIndex) {
  if (buttonIndex < 0 || buttonIndex >= static_cast<int>(abilityButtonIndices.size())) return;
  int index = abilityButtonIndices[buttonIndex];
  if (index < 0) return;
  if (!AbilityCooldowns::FindData(index, availableAbilities)) return;
  if (!IsAbilityUnlocked(index) || cooldowns.IsCoolingDown(index)) return;
  StartAnimAttack(index);
}

void CharacterControls::CastSpell(int index) {
  Spells* spells = Spells::Instance();
  GameObject* point = CurrentAttackPoint();
  const Vector3 at = point ? point->transform().position() : transform().position();
  const Vector2 facing = IsFacingLeft() ? Vector2{-1, 0} : Vector2{1, 0};
  const Vector3 ahead{facing.x, facing.y, 0};
  switch (index) {
    case 1: {
      // The whirlwind spawner starts index 1's cooldown for each whirlwind it makes.
      if (!spells) return;
      const float damage = currentWeaponDamage * whirlWindDamageMult;
      if (numberOfWhirlWind != 1) spells->SpawnSpellWhirlWind(this, damage, 5, 3, at, facing * -1.0f);
      spells->SpawnSpellWhirlWind(this, damage, 5, 3, at, facing);
      return;
    }
    case 2:
      // The fire wall and the shield start their cooldown on cast like every other index.
      if (spells) spells->SpawnFireWall(15, 10, at + ahead * 1.5f);
      SetAbilityCooldown(2);
      return;
    case 4:
      if (spells) spells->SpawnShield(10, &gameObject());
      SetAbilityCooldown(4);
      return;
    case 6: {
      const float damage = currentWeaponDamage * spikeMult;
      if (spells && numberOfSpikes >= 1) {
        spells->SpawnSpikes(damage, at + ahead, facing);
        if (numberOfSpikes > 1) spells->SpawnSpikes(damage, at - ahead * 2.5f, facing * -1.0f);
      }
      SetAbilityCooldown(6);
      return;
    }
    default: return;
  }
}

void CharacterControls::UseSpell() {
  switch (usedSpell) {
    case 1:
    case 2:
    case 4:
    case 6: CastSpell(usedSpell); break;
    case 3:
    case 5:
    case 7:
    case 8:
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
      if (IAbility* ability = GetAbility(usedSpell)) ability->Activate(*this);
      break;
    default: break;
  }
}

void CharacterControls::SetAbility(int index, std::shared_ptr<IAbility> ability) {
  if (ability)
    abilities_[index] = std::move(ability);
  else
    abilities_.erase(index);
}

IAbility* CharacterControls::GetAbility(int index) const {
  auto it = abilities_.find(index);
  return it == abilities_.end() ? nullptr : it->second.get();
}

void CharacterControls::RegisterModifiableAbility(int index, std::shared_ptr<IModifiableAbility> ability) {
  if (ability) modifiableAbilities_[index] = std::move(ability);
}

IModifiableAbility* CharacterControls::GetModifiableAbility(int index) const {
  auto it = modifiableAbilities_.find(index);
  return it == modifiableAbilities_.end() ? nullptr : it->second.get();
}

void CharacterControls::ResetAllModifiableAbilityStats() {
  for (auto& [index, ability] : modifiableAbilities_) ability->ResetStatsToDefault();
}

void CharacterControls::InitializeAbilities() {
  if (abilitiesInitialized) return;
  abilitiesInitialized = true;
  SetAbility(RicochetShotAbility::Index, std::make_shared<RicochetShotAbility>(*this));
  SetAbility(LeapShotAbility::Index, std::make_shared<LeapShotAbility>(*this));
  SetAbility(DashAbility::Index, std::make_shared<DashAbility>(*this));
  SetAbility(SummonBuffAbility::Index, std::make_shared<SummonBuffAbility>(*this));
  SetAbility(HunterMarkAbility::Index, std::make_shared<HunterMarkAbility>());
  SetAbility(FrostOrbAbility::Index, std::make_shared<FrostOrbAbility>(*this, frostOrbPrefab));
  SetAbility(LightningStormAbility::Index, std::make_shared<LightningStormAbility>(*this, lightningPrefab));
  SetAbility(TeleportAbility::Index, std::make_shared<TeleportAbility>(*this));
  SetAbility(SummonBallistaAbility::Index, std::make_shared<SummonBallistaAbility>(*this));
  SetAbility(PoisonTrapAbility::Index, std::make_shared<PoisonTrapAbility>(poisonTrapPrefab));
  SetAbility(MeteorStrikeAbility::Index,
             std::make_shared<MeteorStrikeAbility>(meteorPrefab, meteorExplosionPrefab, meteorExplosionRadius));
  SetAbility(AreaRootsAbility::Index, std::make_shared<AreaRootsAbility>());
  auto shieldBash = std::make_shared<ShieldBashAbility>(enemyLayerMask, shieldBashRadius, shieldBashStunDuration);
  SetAbility(ShieldBashAbility::Index, shieldBash);
  RegisterModifiableAbility(ShieldBashAbility::Index, shieldBash);
}

void CharacterControls::FindAbilityButtonParts() {
  abilityIcons.clear();
  cooldownTexts.clear();
  for (const engine::Ref<engine::Image>& button : abilityButtonImages) {
    engine::Image* icon = nullptr;
    engine::Text* text = nullptr;
    if (button) {
      if (engine::Transform* child = button->transform().Find("AbilityIcon"))
        icon = child->gameObject().GetComponent<engine::Image>();
      if (engine::Transform* child = button->transform().Find("CooldownText"))
        text = child->gameObject().GetComponent<engine::Text>();
    }
    if (text) text->text.clear();
    abilityIcons.emplace_back(icon);
    cooldownTexts.emplace_back(text);
  }
}

void CharacterControls::UpdateAbilityButtons() {
  if (abilityIcons.empty()) FindAbilityButtonParts();
  if (abilityIcons.empty() || cooldownOverlays.empty()) return;
  const size_t slots = cooldownOverlays.size();
  if (abilityButtonIndices.size() != slots) abilityButtonIndices.assign(slots, -1);
  for (size_t i = 0; i < slots; ++i) {
    if (engine::Image* overlay = cooldownOverlays[i].Get()) {
      overlay->sprite = nullptr;
      overlay->gameObject().SetActive(false);
    }
    if (i < abilityButtonImages.size() && abilityButtonImages[i]) abilityButtonImages[i]->gameObject().SetActive(false);
    if (i < abilityIcons.size() && abilityIcons[i]) {
      abilityIcons[i]->sprite = nullptr;
      abilityIcons[i]->gameObject().SetActive(false);
    }
    if (i < cooldownTexts.size() && cooldownTexts[i]) cooldownTexts[i]->text.clear();
    abilityButtonIndices[i] = -1;
  }
  size_t slot = 0;
  for (const AbilityData& data : availableAbilities) {
    if (slot >= slots) break;
    if (!IsAbilityUnlocked(data.abilityIndex) || data.requiredWeaponType != currentWeaponType) continue;
    if (engine::Image* overlay = cooldownOverlays[slot].Get()) {
      engine::Image* icon = slot < abilityIcons.size() ? abilityIcons[slot].Get() : nullptr;
      engine::SpritePtr sprite = data.icon.empty() ? nullptr : engine::TextureCache::LoadSprite(data.icon);
      if (icon && sprite) {
        if (slot < abilityButtonImages.size() && abilityButtonImages[slot])
          abilityButtonImages[slot]->gameObject().SetActive(true);
        icon->sprite = sprite;
        icon->color = engine::Color(1, 1, 1, 1);
        icon->gameObject().SetActive(true);
        overlay->sprite = sprite;
        overlay->type = engine::Image::Type::Filled;
        overlay->fillMethod = engine::Image::FillMethod::Radial360;
        overlay->fillOrigin = 2;
        overlay->fillClockwise = true;
        overlay->fillAmount = 0;
        overlay->color = engine::Color(0.2f, 0.2f, 0.2f, 0.8f);
        overlay->gameObject().SetActive(true);
      } else {
        if (icon) icon->gameObject().SetActive(false);
        overlay->gameObject().SetActive(false);
      }
    }
    abilityButtonIndices[slot] = data.abilityIndex;
    UpdateCooldownDisplay(data.abilityIndex);
    ++slot;
  }
}

void CharacterControls::UpdateCooldownDisplay(int index) {
  const AbilityData* data = AbilityCooldowns::FindData(index, availableAbilities);
  if (!data) return;
  for (size_t slot = 0; slot < abilityButtonIndices.size(); ++slot) {
    if (abilityButtonIndices[slot] != index) continue;
    float remaining = cooldowns.Remaining(index);
    if (slot < cooldownOverlays.size() && cooldownOverlays[slot])
      cooldownOverlays[slot]->fillAmount =
          data->cooldownTime > 0 ? std::clamp(remaining / data->cooldownTime, 0.0f, 1.0f) : 0.0f;
    if (slot < cooldownTexts.size() && cooldownTexts[slot])
      cooldownTexts[slot]->text = AbilityCooldowns::CooldownText(remaining);
    return;
  }
}

// ================================================================ summon-buff indicator

void CharacterControls::CreateBuffIndicatorOnTarget(GameObject* target) {
  if (!target || target->IsDestroyed() || !target->activeInHierarchy()) return;
  std::string path = !buffIndicatorPrefab.empty() && engine::Templates::Has(buffIndicatorPrefab) ? buffIndicatorPrefab
                     : engine::Templates::Has(BuffIndicatorPath)                                 ? BuffIndicatorPath
                                                                                                 : std::string();
  if (path.empty()) {
    CreateSimpleBuffIndicator(target);
    return;
  }
  const Vector3 at = target->transform().position() + Vector3{0, 1.2f, -0.1f};
  GameObject* indicator = world().Instantiate(path, at, 0, &target->transform());
  if (!indicator) return;
  EnsureParticleSystemIsPlaying(indicator);
  indicator->SetActive(true);
  world().Destroy(indicator, summonBuffDuration);
}

void CharacterControls::CreateSimpleBuffIndicator(GameObject* target) {
  if (!target || target->IsDestroyed()) return;
  GameObject* indicator = world().CreateObject("TempBuffIndicator", &target->transform());
  indicator->transform().SetPosition(target->transform().position() + Vector3{0, 1.2f, 0});
  auto* sprite = indicator->AddComponent<engine::SpriteRenderer>();
  sprite->color = engine::Color(0.3f, 0.7f, 1, 0.7f);
  if (engine::UiSkin::Has(BuffIndicatorCirclePicture)) {
    sprite->sprite = engine::UiSkin::Get(BuffIndicatorCirclePicture);
  } else {
    sprite->drawMode = engine::SpriteDrawMode::Sliced;
    sprite->size = {0.3f, 0.3f};
  }
  world().Destroy(indicator, summonBuffDuration);
}

void CharacterControls::EnsureParticleSystemIsPlaying(GameObject* particleObject) {
  if (!particleObject) return;
  for (engine::ParticleSystem* ps : particleObject->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    ps->gameObject().SetActive(true);
    if (!ps->isPlaying()) ps->Play();
    if (engine::ParticleSystemRenderer* r = ps->renderer()) r->sortingOrder = 10;
  }
}

}  // namespace game
