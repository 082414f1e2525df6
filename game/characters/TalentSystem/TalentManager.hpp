#pragma once
// The hero's permanent upgrades: the talent catalogue (data assets under "Talents"), the hero's
// level in each talent, the rules for buying a level, the first-launch grant, the reset for gold,
// and the save keys "TalentLevel_<id>" and "TalentResetCount". One instance lives for the run.
//
// Applying talents is idempotent: every receiver is its base value with the held talents' effects.
// The hero is put back to its authored numbers before the held levels are applied again, and the
// ally limits and summon settings are never written by talents: their owners ask for
// GetAllyMaxSummonCount / GetSummonManagerStat with their own base value, and listen to
// OnTalentEffectsChanged.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"
#include "game/characters/TalentSystem/Data/TalentData.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace engine {
class World;
}

namespace game {

class CharacterControls;

class TalentManager : public engine::Component {
 public:
  static constexpr const char* UNLOCKED_TALENT_KEY_PREFIX = "TalentLevel_";
  static constexpr const char* TALENT_RESET_COUNT_KEY = "TalentResetCount";
  static constexpr const char* HasPlayedBeforeKey = "hasPlayedBefore";
  static constexpr int BASE_RESET_COST = 100;
  // The reset cost doubles with each reset and stops at the largest gold count (a 32-bit int).
  static constexpr int64_t MaxResetCost = 2147483647;
  static constexpr const char* DefaultTalentsResourcesPath = "Talents";
  // Authored settings of the game's manager: {"initialTalentIDs": [...]}.
  static constexpr const char* SettingsAssetName = "Abilities/TalentSettings";

  static TalentManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};
  // The game's manager, kept for the whole run, with the authored settings.
  static TalentManager* CreatePersistent(engine::World& world);

  // ---- authored
  std::vector<std::string> initialTalentIDs;  // granted at level 1 on a first launch
  std::string talentsResourcesPath = DefaultTalentsResourcesPath;
  std::vector<TalentData> manualTalentList;  // further talents, after those of the path

  // ---- events
  engine::Event<const std::string&, int> OnTalentUpgraded;  // talentID, new level
  engine::Event<int> OnTalentPointsChanged;                  // the points
  engine::Event<> OnTalentsInitialized;                      // catalogue and stored levels loaded
  engine::Event<> OnTalentsReset;
  // Raised whenever the held talents' effects change (purchase, grant, reset, progress loaded):
  // the ally and summon services re-derive their numbers from it.
  engine::Event<> OnTalentEffectsChanged;

  // ---- catalogue and levels
  const TalentData* GetTalentData(const std::string& talentID) const;
  // Every talent of the catalogue, in catalogue order (path assets by name, then the manual list).
  std::vector<const TalentData*> GetAllTalents() const;
  virtual int TalentCount() const { return static_cast<int>(catalogueOrder_.size()); }
  int GetTalentCurrentLevel(const std::string& talentID) const;
  virtual bool IsTalentUnlocked(const std::string& talentID) const { return GetTalentCurrentLevel(talentID) > 0; }
  bool HasAnyTalentBeenUnlocked() const { return !playerUnlockedTalents_.empty(); }
  // Gold for the next reset: 100 x 2^resets, computed in 64 bits and capped at MaxResetCost.
  int GetCurrentResetCost() const;
  static int64_t ResetCostFor(int resetCount);
  int GetTalentResetCount() const { return talentResetCount_; }
  bool IsInitialized() const { return isInitialized_; }
  bool IsProgressLoaded() const { return playerProgressLoaded_; }
  virtual bool IsFullyInitializedAndProgressLoaded() const { return isInitialized_ && playerProgressLoaded_; }
  int GetPlayerTalentPoints() const { return currentPlayerTalentPoints_; }

  // ---- buying
  // Whether the next level can be bought; `reason` gets the refusal text (empty when true).
  bool CanUnlockOrUpgradeTalent(const std::string& talentID, std::string& reason) const;
  bool CanUnlockOrUpgradeTalent(const std::string& talentID) const;
  // Buys the next level with talent points.
  bool TryUnlockOrUpgradeTalent(const std::string& talentID);
  // Grants levels up to targetLevel without payment (no save, no quest or tutorial event).
  bool ForceUnlockTalent(const std::string& talentID, int targetLevel);
  // The reset bought with gold: refunds every held level's cost and clears all levels.
  void ResetAllTalents();
  // Adds points through the vault; nothing for amount <= 0.
  void AddTalentPoints(int amount);

  // ---- effects
  // Puts the hero back to its authored numbers and applies every held level (levels 1..L of each
  // talent in order); then raises OnTalentEffectsChanged. Safe to call any number of times.
  virtual void ApplyAllUnlockedTalentEffects();
  // The simultaneous-summon limit of an ally class: `baseCount` (the service's own value, never
  // below 1) with the held talents' limit effects (ModifyAllyMaxCount, ModifyAllyStat) in order.
  int GetAllyMaxSummonCount(const std::string& allyTypeID, int baseCount) const;
  // A summon-charge setting ("baseMaxSummonCharges", "baseChargeRegenTime", "maxMobs"): `baseValue`
  // with the held ModifySummonManagerStat effects of that name (Add and Set; Multiply is ignored).
  float GetSummonManagerStat(const std::string& statName, float baseValue) const;

  // ---- the vault and the talent window
  // The vault reports that talent points were loaded or changed; the first report loads progress.
  virtual void NotifyTalentPointsLoadedFromVault();
  // The talent window registers its external-condition test and its reset refresh; without a live
  // registered window external conditions cannot be verified.
  struct TalentWindowHooks {
    std::function<bool(const std::string&)> checkExternalCondition;
    std::function<void()> refreshOnReset;
  };
  void RegisterTalentWindow(engine::Component* window, TalentWindowHooks hooks);
  void UnregisterTalentWindow(engine::Component* window);

  // Writes every "TalentLevel_<id>" and "TalentResetCount", then asks the save store to save.
  void SaveProgress();
  // Takes the hero present in the scene (when the stored one is gone); none without a hero.
  CharacterControls* FindPlayer();

 protected:
  void Awake() override;
  void OnDestroy() override;

  static inline FirstInstance<TalentManager> instance_;

 private:
  void LoadCatalogue();
  void LoadProgress();
  void ApplyLevelToPlayer(const TalentData& talent, int levelNumber, CharacterControls* player);

  std::map<std::string, TalentData> allTalentsDatabase_;
  std::vector<std::string> catalogueOrder_;
  std::map<std::string, int> playerUnlockedTalents_;  // only levels >= 1
  int currentPlayerTalentPoints_ = 0;
  bool playerProgressLoaded_ = false;
  bool isInitialized_ = false;
  engine::Ref<CharacterControls> playerControls_;
  int talentResetCount_ = 0;
  engine::Ref<engine::Component> talentWindow_;
  TalentWindowHooks talentWindowHooks_;
};

}  // namespace game
