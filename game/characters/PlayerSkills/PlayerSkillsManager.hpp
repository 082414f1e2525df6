#pragma once
// The skills model: the authored ability definitions (loaded once per run from
// "AbilityDefinitions"), which of them the held talents unlock, and their descriptions filled
// from the hero's current numbers. Kept across scene loads; the hero and the talent manager are
// looked up at each request, so a rebuilt hero is always the one read.
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/characters/Player/WeaponType.hpp"
#include "game/characters/PlayerSkills/AbilityDefinition.hpp"
#include "game/characters/PlayerSkills/DisplayableAbilityData.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

class CharacterControls;
class TalentManager;

class PlayerSkillsManager : public engine::Component {
 public:
  static PlayerSkillsManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  std::vector<AbilityDefinition> allAbilityDefinitions;

  // The definitions of that weapon: primary attacks first, then unlocked before locked, ties in
  // loading order. Empty without a talent manager.
  std::vector<DisplayableAbilityData> GetAbilitiesForWeapon(WeaponType weaponType);
  // The base description with every readable placeholder replaced; unchanged without a hero.
  std::string GetFormattedDescription(const AbilityDefinition& definition);
  // Formats a number the way descriptions show it ("N0", "N1", "F2", "P0", ...), invariant culture.
  static std::string FormatValue(double value, const std::string& format);

  // The hero present in the scene (the stored one when still alive).
  CharacterControls* FindPlayer();
  TalentManager* FindTalentManager() const;

 protected:
  void Awake() override;
  void OnDestroy() override;

  static inline FirstInstance<PlayerSkillsManager> instance_;

 private:
  // Logs each definition whose unlocking talent is no talent of the catalogue (it stays locked).
  void CheckUnlockingTalents(const TalentManager& talents);

  engine::Ref<CharacterControls> characterControls_;
  bool unlockingTalentsChecked_ = false;
};

}  // namespace game
