#pragma once
// The player's progress with the five ally classes: each class's level (0 = locked) and how many of
// it may be alive at once. Kept for the whole run (the first instance wins) and loaded once, when
// the save store has its data (at once when it already has). Answers level, limit, stat and cost
// questions, performs the unlock and the upgrade for gold, and fills ability descriptions.
//
// Limits: "AllyMaxCount_<id>" holds the base limit only. Talents never write it; the limit in use
// is the base with the held talents' limit effects (TalentManager::GetAllyMaxSummonCount), so
// talents bought and re-applied at every scene never add up, and a talent reset needs no undo.
#include <map>
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "game/allies/Allies/AllyClassData.hpp"
#include "game/core/Utils/FirstInstance.hpp"

namespace game {

class AllyProgressionManager : public engine::Component {
 public:
  static constexpr const char* LevelKeyPrefix = "AllyLevel_";
  static constexpr const char* MaxCountKeyPrefix = "AllyMaxCount_";

  static AllyProgressionManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};
  // The game's manager on its own kept object, with the game's class data.
  static AllyProgressionManager* CreatePersistent(engine::World& world);

  const AllyDatabase* allyDatabase = nullptr;
  const AllyDatabase* AllyDatabasePublicGetter() const { return allyDatabase; }

  std::map<std::string, int> allyLevels;
  // As stored: the base limits.
  std::map<std::string, int> allyMaxCounts;
  std::map<std::string, int> _initialAllyMaxCounts;

  engine::Event<const std::string&, int> OnAllyLevelChanged;
  // The limit in use (base with talents) after a change of the base or of the talents.
  engine::Event<const std::string&, int> OnAllyMaxCountChanged;
  engine::Event<const std::string&> OnAllyUnlockedFirstTime;

  // ---- levels and limits
  int GetAllyLevel(const std::string& allyTypeId) const;
  bool SetAllyLevel(const std::string& allyTypeId, int newLevel, bool forceSave);
  // The limit in use: the stored base (at least 1) with the held talents' limit effects.
  int GetMaxSummonCount(const std::string& allyTypeId) const;
  // The stored base limit, at least 1.
  int GetBaseMaxSummonCount(const std::string& allyTypeId) const;
  // Writes a new base limit (stored unchanged; read as at least 1).
  void SetMaxSummonCount(const std::string& allyTypeId, int newMaxCount);

  // ---- stats and costs (stats use the class level, at least 1)
  float GetCalculatedMaxHP(const AllyClassData* classData, const std::string& allyTypeId) const;
  float GetCalculatedMaxHP(const std::string& allyTypeId) const;
  float GetCalculatedDamage(const AllyClassData* classData, const std::string& allyTypeId) const;
  float GetCalculatedDamage(const std::string& allyTypeId) const;
  int GetUnlockCost(const std::string& allyTypeId) const;
  int GetUpgradeCost(const std::string& allyTypeId) const;

  // ---- gold actions (the details window)
  bool TryUnlockAlly(const std::string& allyTypeId);
  bool TryUpgradeAlly(const std::string& allyTypeId);

  // ---- persistence and talents
  void LoadAllAllyData();
  bool IsLoaded() const { return loaded_; }
  void SaveProgressionData();
  // The talent reset: the base limits back to what was loaded.
  void ResetTalentModifications();
  // The held talents changed: every class's limit in use is announced again.
  void HandleTalentEffectsChanged();

  // ---- text
  std::string GetFormattedAbilityDescription(const AllyAbilitySO* abilitySO, const std::string& allyId,
                                             int currentAllyLevel) const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void SubscribeToTalents();
  static inline FirstInstance<AllyProgressionManager> instance_;
  engine::EventToken dataToken_ = 0;
  engine::EventToken talentsToken_ = 0;
  engine::EventToken resetToken_ = 0;
  engine::Ref<engine::Component> talentManager_;
  bool loaded_ = false;
};

}  // namespace game
