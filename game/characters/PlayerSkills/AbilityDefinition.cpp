/*
 * Reads ability definitions from JSON, one per data file. Problems are reported through the reader
 * with the file and field, and loading goes on with a fallback, so one bad field does not cost the
 * whole ability.
 */
#include "game/characters/PlayerSkills/AbilityDefinition.hpp"

#include "game/characters/Abilities/AbilityData.hpp"

namespace game {

AbilityDefinition AbilityDefinition::FromJson(const engine::OrderedJson& json, const std::string& file) {
  AbilityDefinition d;
  engine::DataReader r(json, file);
  // A root that is no object has no fields to read, so the definition comes back with its defaults
  // and without a source file.
  if (!json.is_object()) {
    r.Error("(root)", "expected an object");
    return d;
  }
  d.sourceFile = file;
  d.abilityID = r.String("abilityID");
  d.displayName = r.String("displayName");
  d.icon = r.String("icon");
  // The limits 0 and 2 are the ends of WeaponType, Sword to Wand; a new weapon type needs the
  // upper one raised.
  d.requiredWeaponType = static_cast<WeaponType>(r.Enum("requiredWeaponType", 0, 2, 0));
  d.requiredTalentIDToUnlock = r.String("requiredTalentIDToUnlock");
  d.abilityIndexForTalentSystem = r.Int("abilityIndexForTalentSystem", -1);
  // A missing index is -1 and passes silently; only an index from 0 up that is no hero skill is
  // reported and reset to -1.
  if (d.abilityIndexForTalentSystem >= 0 && !IsHeroAbilityIndex(d.abilityIndexForTalentSystem)) {
    r.Error("abilityIndexForTalentSystem",
            std::to_string(d.abilityIndexForTalentSystem) + " is no skill of the hero; the description shows base values");
    d.abilityIndexForTalentSystem = -1;
  }
  d.isPrimaryAttack = r.Bool("isPrimaryAttack", false);
  d.baseDescription = r.String("baseDescription");
  if (const auto* list = r.Array("descriptionPlaceholders")) {
    for (size_t i = 0; i < list->size(); ++i) {
      std::string entry = "descriptionPlaceholders[" + std::to_string(i) + "]";
      if (!(*list)[i].is_object()) {
        // Skips just this entry: if the second of three is a string, the error names
        // descriptionPlaceholders[1] and the other two are kept.
        r.Error(entry, "expected an object; skipped");
        continue;
      }
      // The child reader carries the entry's name, so errors inside it point to the right list
      // element.
      engine::DataReader p = r.Child((*list)[i], entry);
      AbilityDescriptionPlaceholderInfo info;
      info.placeholderTagInDescription = p.String("placeholderTagInDescription");
      // An unknown source keeps its tag in the text, as the panel does for any unreadable value.
      int source = p.Int("valueSourceType", 0);
      if (source < 0 || source > 1) p.Error("valueSourceType", "value " + std::to_string(source) + " is not one of 0..1");
      info.valueSourceType = static_cast<PlaceholderValueSourceType>(source);
      info.sourceFieldName = p.String("sourceFieldName");
      // The fallback is the struct's own default, so a missing format leaves it unchanged.
      info.displayFormatString = p.String("displayFormatString", info.displayFormatString);
      info.displayAsBonusPercent = p.Bool("displayAsBonusPercent", false);
      if (info.placeholderTagInDescription.empty()) p.Error("placeholderTagInDescription", "empty; never replaced");
      d.descriptionPlaceholders.push_back(std::move(info));
    }
  }
  return d;
}

// Each asset gives one definition, in the order the folder is loaded. A file with errors still
// adds an entry, so callers may meet one with an empty abilityID.
std::vector<AbilityDefinition> AbilityDefinition::LoadFolder(std::string_view folder) {
  std::vector<AbilityDefinition> out;
  for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder(folder))
    out.push_back(FromJson(asset.json, asset.name));
  return out;
}

}  // namespace game
