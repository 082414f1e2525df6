/*
 * Works out the hero's effective stats and keeps its level progress. Equipment, potion and talent
 * changes end in RecalculateStatsAndVisuals, which rebuilds the totals from the equipped items,
 * adds the potion fields and passes the results to health, movement, appearance and, in battle,
 * the skill buttons. Potion methods therefore only set their own fields and then recalculate.
 * Experience flows from AddExperience into LevelUp, which moves the threshold, grants a talent
 * point and saves.
 */
#include "game/characters/Player/CharacterControls.hpp"

// The hero's stats (items, the potion, the talent receivers) and its experience.
#include <algorithm>

#include "engine/core/Math.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Clock.hpp"
#include "game/characters/Abilities/AbilityUIManager.hpp"
#include "game/characters/CharacterBuilder.hpp"
#include "game/characters/Player/CharacterMovement.hpp"
#include "game/characters/Player/ExperienceCurve.hpp"
#include "game/characters/Player/HeroTalentStats.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/characters/UI/CanvasScript.hpp"
#include "game/core/GPSLoader/StoredNumbers.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ArmorData.hpp"
#include "game/items/Data/CapeData.hpp"
#include "game/items/Data/PotionData.hpp"
#include "game/items/Data/ShieldData.hpp"
#include "game/items/Data/WeaponData.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

namespace game {

// ================================================================ stats

float CharacterControls::CurrentAttackSpeed() const {
  // The inverse of the attack cooldown: a base of 1.5 with a modifier of 0.5 gives 1 attack per
  // second. The lower clamp of -0.9 matches the 0.1 floor in StartAnimAttack.
  return (1 + std::clamp(currentAttackSpeedModifier, -0.9f, 10.0f)) / baseAttackCooldown;
}

void CharacterControls::RecalculateStatsAndVisuals() {
  InventoryManager* inventory = InventoryManager::Instance();
  // Without an inventory the previous stats stay untouched rather than dropping to bare values.
  if (!inventory) return;

  // The item bonuses below are added with +=, so without this reset each recalculation would pile
  // onto the last.
  ResetCurrentStats();
  if (!characterBuilder) characterBuilder = GetComponent<CharacterBuilder>();
  CharacterBuilder* builder = characterBuilder.Get();
  // Every part is emptied first so that an item taken off also disappears from the figure.
  if (builder) builder->Weapon = builder->Shield = builder->Helmet = builder->Armor = builder->Cape = builder->Back = "";

  const WeaponData* weapon = nullptr;
  bool backFromItem = false;
  for (const auto& [slot, item] : inventory->equippedItems) {
    if (!item) continue;
    std::map<StatType, float> stats = item->GetEffectiveStats();
    // A stat the item lacks counts as 0, so every item can go through the same sums.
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
        // Assigned, not summed: only the item in the weapon slot sets weapon damage, and a damage
        // stat on other equipment is not read.
        currentWeaponDamage = stat(StatType::Damage);
        // Any category other than staff or bow fights as a sword.
        currentWeaponType = w->category == WeaponCategory::Staff ? WeaponType::Wand
                            : w->category == WeaponCategory::Bow ? WeaponType::Bow
                                                                 : WeaponType::Sword;
        if (builder) builder->Weapon = w->builderWeaponName;
      }
    } else if (slot == EquipmentSlotType::Shield) {
      if (auto* s = dynamic_cast<const ShieldData*>(data); s && builder) builder->Shield = s->builderShieldName;
    } else if (slot == EquipmentSlotType::Head || slot == EquipmentSlotType::Chest || slot == EquipmentSlotType::Back) {
      if (auto* a = dynamic_cast<const ArmorData*>(data); a && builder) {
        // Head, chest and back items share one data type, so the slot decides which part of the
        // figure receives the name.
        std::string& part = slot == EquipmentSlotType::Head    ? builder->Helmet
                            : slot == EquipmentSlotType::Chest ? builder->Armor
                                                               : builder->Back;
        part = a->builderPartName;
        // Remembered so that the default back piece chosen further down does not overwrite the
        // worn item.
        if (slot == EquipmentSlotType::Back) backFromItem = true;
      }
    } else if (slot == EquipmentSlotType::Cape) {
      if (auto* c = dynamic_cast<const CapeData*>(data); c && builder) builder->Cape = c->builderPartName;
    }
  }

  // The potion percentage applies to base plus items, and the flat potion bonus comes after it. A
  // base of 100 with 50 from items, 0.2 percent bonus and 30 flat gives 150, then 180, then 210.
  float m = baseMaxHP + currentHealthBonus;
  if (potionHealthPercentageBonus > 0) m += m * potionHealthPercentageBonus;
  m += potionHealthBonus;
  float oldMax = maxHP;
  maxHP = m;
  if (!preDeath) {
    // Empty health or a previous maximum of 0 fills the hero up, which also avoids dividing by
    // zero below. When the maximum grows, the health share is kept: 75 of 150 becomes 105 of 210.
    // When it shrinks, health stays and is only cut to the new maximum.
    if (hp <= 0 || engine::math::Approximately(oldMax, 0))
      hp = m;
    else if (m > oldMax)
      hp = hp / oldMax * m;
  }
  // The upper bound is kept at 0 or more because std::clamp requires the lower bound not to exceed
  // it.
  hp = std::clamp(hp, 0.0f, std::max(m, 0.0f));
  UpdateHealthBar();

  // Potion bonuses go on after the item loop and before movement is updated, so they are part of
  // the totals but never mixed into the item sums.
  currentCritChance += potionCritChanceBonus;
  currentCritDamage += potionCritDamageBonus;
  currentAttackSpeedModifier += potionAttackSpeedBonus;

  if (movement) {
    movement->SetItemMoveSpeedBonus(potionMoveSpeedBonus + currentMoveSpeedBonus);
    // The percentage is a fraction, so 0.3 gives a factor of 1.3. The floor keeps a strong slowing
    // effect from stopping the hero or reversing its direction.
    movement->SetPotionSpeedMultiplier(std::max(1 + potionPercentageSpeedBonus, 0.1f));
  }

  if (builder) {
    // Without a back item the weapon decides what is worn there; with no weapon the back stays
    // empty.
    if (!backFromItem) {
      WeaponCategory category = weapon ? weapon->category : WeaponCategory::None;
      builder->Back = category == WeaponCategory::Sword   ? "BackSword"
                      : category == WeaponCategory::Staff ? "SmallBackpack"
                      : category == WeaponCategory::Bow   ? "LeatherQuiver"
                                                          : "";
    }
    // Rebuilt once, after all the parts have been chosen.
    builder->Rebuild();
  }
  // The weapon type filters the skill buttons, so they are refilled with every recalculation.
  if (GameManager::IsBattleScene())
    if (AbilityUIManager* buttons = AbilityUIManager::Instance()) buttons->AssignPlayer(this);
}

// Replaces the current potion's bonuses instead of adding to them. Null is ignored and leaves the
// current buff in place.
void CharacterControls::ApplyPotionBuff(const PotionData* potion) {
  if (!potion) return;
  // A potion without effects counts as a removal.
  if (potion->effects.empty()) {
    RemovePotionBuff(potion);
    return;
  }
  // Cleared first because the effects below are added up: one potion may carry several effects of
  // the same type, but drinking it again does not stack.
  potionHealthBonus = potionCritChanceBonus = potionCritDamageBonus = potionAttackSpeedBonus = 0;
  potionMoveSpeedBonus = potionHealthPercentageBonus = potionPercentageSpeedBonus = 0;
  for (const PotionEffect& e : potion->effects) {
    switch (e.buffType) {
      // The flag picks the field: a percentage goes to the fraction used as a multiplier, anything
      // else to the flat bonus.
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

// Clears whatever buff is active, whichever potion is passed, so null is accepted.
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
  // A potion counts as expired from the expiry second itself. An expired or absent one is removed,
  // so no old bonus survives loading.
  if (potion && engine::Clock::UtcNowUnixSeconds() < expiry)
    ApplyPotionBuff(potion);
  else
    RemovePotionBuff(potion);
}

// Finds the stat by name and reads, modifies and writes it on this hero. Returns false for an
// unknown name and then changes nothing.
bool CharacterControls::ApplyTalentBaseStatModifier(std::string_view statName, float value,
                                                    TalentModificationOperation operation, bool isPercentage) {
  const HeroTalentStat* s = HeroTalentStats::Find(statName);
  if (!s) return false;
  s->Write(*this, s->Modified(s->Read(*this), value, operation, isPercentage));
  // Only stats marked in the table as feeding the derived values cost a full recalculation.
  if (s->recalculates) RecalculateStatsAndVisuals();
  return true;
}

void CharacterControls::ResetStatsToDefault() {
  // Each table row holds member pointers to a value and its initial value, so a stat added to the
  // table is reset here without further code. The stored copy is written too, so that the old
  // value does not return with the next load.
  for (const HeroTalentStat& s : HeroTalentStats::All()) {
    if (s.kind == HeroTalentStat::Kind::Int) {
      this->*s.intValue = this->*s.intInitial;
      VoziDAZ::SetInt(s.Key(), this->*s.intValue);
    } else {
      this->*s.value = this->*s.initial;
      VoziDAZ::SetFloat(s.Key(), this->*s.value);
    }
  }
  // One recalculation after the loop, so it never sees a half-reset set of stats.
  RecalculateStatsAndVisuals();
}

std::optional<float> CharacterControls::GetTalentStat(std::string_view statName) const {
  const HeroTalentStat* s = HeroTalentStats::Find(statName);
  // An empty result tells an unknown name apart from a stat whose value is 0.
  if (!s) return std::nullopt;
  return s->Read(*this);
}

void CharacterControls::RequestTalentEffectsUpdate() {
  if (TalentManager* talents = TalentManager::Instance()) talents->ApplyAllUnlockedTalentEffects();
}

void CharacterControls::HandleTalentsInitialized() { RequestTalentEffectsUpdate(); }

// ================================================================ experience

void CharacterControls::AddExperience(float amount) {
  // Experience cannot be taken away through this method.
  if (amount <= 0) return;
  // One large amount may pass several thresholds, so the loop below levels up until the rest falls
  // short of the next one. A threshold of 0 or less ends the loop, which could otherwise run
  // forever.
  currentExperience += amount;
  VoziDAZ::SetFloat(PlayerCurrentXPKey, currentExperience);
  while (experienceToNextLevel > 0 && currentExperience >= experienceToNextLevel) LevelUp();
  UpdateLevelUI();
}

void CharacterControls::LevelUp() {
  // Subtracted before the next threshold is computed, so the price is the one just reached: 130
  // experience at a threshold of 100 leaves 30.
  currentExperience -= experienceToNextLevel;
  // The level rises by 1 and stops at kMaxLevel instead of overflowing.
  currentLevel = StoredNumbers::AddSaturated(currentLevel, 1, 1, StoredNumbers::kMaxLevel);
  Vault::PlusTalentPoints(1);
  experienceToNextLevel = ExperienceCurve::Next(experienceToNextLevel);
  if (QuestManager* quests = QuestManager::Instance())
    quests->UpdateObjectiveProgress(ObjectiveType::PlayerLevelReached, "daily_lvlup_quest", 1);
  if (!levelUpEffectPrefab.empty()) world().Instantiate(levelUpEffectPrefab, transform().position(), 0);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(SoundType::LevelUp, transform().position());
  if (CanvasScript* hud = CanvasScript::instance()) hud->ShowLevelUpNotification();
  UpdateLevelUI();
  // Saved last, so the record holds the new level, the remaining experience and the new threshold
  // together.
  SaveLevelData();
}

void CharacterControls::UpdateLevelUI() {
  if (CanvasScript* hud = CanvasScript::instance())
    hud->UpdateLevelDisplay(currentLevel, currentExperience, experienceToNextLevel);
}

void CharacterControls::SaveLevelData() {
  // Nothing is written before the store is ready.
  if (!VoziDAZ::isInitialized) return;
  VoziDAZ::SetInt(PlayerLevelKey, currentLevel, true);
  VoziDAZ::SetFloat(PlayerCurrentXPKey, currentExperience, true);
  VoziDAZ::SetFloat(PlayerXPToNextLevelKey, experienceToNextLevel, true);
  VoziDAZ::Save(false);
}

void CharacterControls::LoadLevelData() {
  if (!VoziDAZ::isInitialized) return;
  // The current members serve as fallbacks, so a missing key keeps the hero's starting values.
  currentLevel = VoziDAZ::GetInt(PlayerLevelKey, currentLevel);
  currentExperience = VoziDAZ::GetFloat(PlayerCurrentXPKey, currentExperience);
  experienceToNextLevel = VoziDAZ::GetFloat(PlayerXPToNextLevelKey, experienceToNextLevel);
  // Records written before the curve existed kept the first threshold at every level.
  if (currentLevel > 1 && engine::math::Approximately(experienceToNextLevel, ExperienceCurve::FirstThreshold))
    experienceToNextLevel = ExperienceCurve::Repaired(currentLevel);
  // AddExperience stores the new experience before LevelUp saves the level, so a record can hold
  // enough for a level not yet granted. That level is granted here.
  if (experienceToNextLevel > 0 && currentExperience >= experienceToNextLevel) LevelUp();
  UpdateLevelUI();
}

}  // namespace game
