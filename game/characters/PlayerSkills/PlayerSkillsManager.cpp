/*
 * Builds the skills list for a weapon and fills numbers into ability descriptions. Awake claims
 * the shared instance and loads the definitions; each request then filters them by weapon, asks
 * the talent manager about locks and reads the hero's values by name. Rows point back into
 * allAbilityDefinitions, so that vector must not change while rows are in use.
 */
#include "game/characters/PlayerSkills/PlayerSkillsManager.hpp"

#include <algorithm>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/Reflection.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Abilities/IModifiableAbility.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"

namespace game {

void PlayerSkillsManager::Awake() {
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  // Definitions put in the list before this step are kept and the folder is not read.
  if (allAbilityDefinitions.empty()) allAbilityDefinitions = AbilityDefinition::LoadFolder(AbilityDefinition::ResourcesPath);
  if (TalentManager* talents = FindTalentManager()) CheckUnlockingTalents(*talents);
  FindPlayer();
}

void PlayerSkillsManager::CheckUnlockingTalents(const TalentManager& talents) {
  // Awake and each request call this, because the talent manager may not exist yet at Awake; the
  // flag keeps the errors from being logged again.
  if (unlockingTalentsChecked_) return;
  unlockingTalentsChecked_ = true;
  for (const AbilityDefinition& d : allAbilityDefinitions)
    if (!d.requiredTalentIDToUnlock.empty() && !talents.GetTalentData(d.requiredTalentIDToUnlock))
      engine::Log::Error("Data '" + d.sourceFile + "', entry '" + d.abilityID + "', field 'requiredTalentIDToUnlock': '" +
                         d.requiredTalentIDToUnlock + "' is no talent; the skill stays locked");
}

void PlayerSkillsManager::OnDestroy() {
  instance_.Release(*this);
}

CharacterControls* PlayerSkillsManager::FindPlayer() {
  // The hero is rebuilt with every scene while this manager stays: look again once it is gone.
  CharacterControls* held = characterControls_.Get();
  if (held && held->gameObject().IsDestroyed()) {
    characterControls_.Reset();
    held = nullptr;
  }
  // An inactive hero triggers a new search but stays stored, and is returned, if the search finds
  // none.
  if (!held || !held->gameObject().activeInHierarchy()) {
    if (CharacterControls* found = world().FindFirst<CharacterControls>()) characterControls_ = found;
  }
  return characterControls_.Get();
}

TalentManager* PlayerSkillsManager::FindTalentManager() const { return TalentManager::Instance(); }

std::vector<DisplayableAbilityData> PlayerSkillsManager::GetAbilitiesForWeapon(WeaponType weaponType) {
  std::vector<DisplayableAbilityData> out;
  TalentManager* talents = FindTalentManager();
  if (!talents) return out;
  CheckUnlockingTalents(*talents);
  for (const AbilityDefinition& d : allAbilityDefinitions) {
    if (d.requiredWeaponType != weaponType) continue;
    // The row stores the address of d, so the loop must run by reference; a copy would leave
    // SourceDefinitionRef dangling.
    DisplayableAbilityData row(d);
    row.IsUnlocked = d.requiredTalentIDToUnlock.empty() || talents->IsTalentUnlocked(d.requiredTalentIDToUnlock);
    row.CurrentFormattedDescription = GetFormattedDescription(d);
    out.push_back(std::move(row));
  }
  // Loaded as locked primary A, unlocked B, locked C, unlocked primary D, the rows come out as D,
  // A, B, C.
  std::stable_sort(out.begin(), out.end(), [](const DisplayableAbilityData& a, const DisplayableAbilityData& b) {
    if (a.IsPrimaryAttack != b.IsPrimaryAttack) return a.IsPrimaryAttack;
    return a.IsUnlocked && !b.IsUnlocked;
  });
  return out;
}

std::string PlayerSkillsManager::FormatValue(double value, const std::string& format) {
  return engine::FormatNumber(value, format.empty() ? std::string_view("N0") : std::string_view(format));
}

std::string PlayerSkillsManager::GetFormattedDescription(const AbilityDefinition& definition) {
  std::string text = definition.baseDescription;
  CharacterControls* hero = FindPlayer();
  if (!hero) return text;
  for (const AbilityDescriptionPlaceholderInfo& p : definition.descriptionPlaceholders) {
    // An empty tag matches at every position, so the replace loop below would insert text without
    // end.
    if (p.placeholderTagInDescription.empty()) continue;
    double value = 0;
    if (p.valueSourceType == PlaceholderValueSourceType::DirectCharacterControlField) {
      const engine::TypeInfo* type = hero->Type();
      const engine::TypeInfo::Field* field = type ? type->FindField(p.sourceFieldName) : nullptr;
      // An unknown field name leaves its tag visible in the text; the other placeholders are still
      // filled.
      if (!field) continue;
      void* address = field->address(*hero);
      value = field->kind == engine::FieldKind::Float ? *static_cast<float*>(address) : *static_cast<int*>(address);
    } else if (p.valueSourceType == PlaceholderValueSourceType::IModifiableAbilityStat) {
      IModifiableAbility* ability =
          definition.abilityIndexForTalentSystem >= 0 ? hero->GetModifiableAbility(definition.abilityIndexForTalentSystem)
                                                      : nullptr;
      if (!ability) continue;
      value = ability->GetCurrentValueForStat(p.sourceFieldName);
    } else {
      continue;
    }
    const std::string& format = p.displayFormatString;
    // A multiplier of 1.25 becomes 0.25, which "P0" shows as 25 %; with a format such as "N0" the
    // flag has no effect.
    if (p.displayAsBonusPercent && !format.empty() && (format[0] == 'P' || format[0] == 'p')) value -= 1;
    std::string shown = FormatValue(value, format);
    // The search resumes behind the inserted number, so a number that contains the tag itself is
    // not replaced again.
    for (size_t at = text.find(p.placeholderTagInDescription); at != std::string::npos;
         at = text.find(p.placeholderTagInDescription, at + shown.size())) {
      text.replace(at, p.placeholderTagInDescription.size(), shown);
    }
  }
  return text;
}

}  // namespace game
