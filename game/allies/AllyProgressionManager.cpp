/*
 * Keeps each ally class's level and base summon limit in maps filled from the save store, and
 * answers stat and cost questions from them. Until the data is loaded, lookups give level 0 and
 * limit 1. Changes go through SetAllyLevel and SetMaxSummonCount, which update the map, write the
 * store and then raise the event, so listeners read the new value. Talent effects are joined to
 * the base limit when it is asked for; a change of those effects only has the limits announced
 * again. The gold actions check, charge, then raise the level. Descriptions are filled from copies
 * of an ability's stats.
 */
#include "game/allies/AllyProgressionManager.hpp"

#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/characters/TalentSystem/TalentManager.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/NotificationManager.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

namespace game {

AllyProgressionManager* AllyProgressionManager::CreatePersistent(engine::World& world) {
  engine::GameObject* go = world.CreateObject("AllyProgressionManager");
  // The object stays switched off until the database is set, because Awake may load at once and
  // LoadAllAllyData does nothing without a database.
  go->SetActive(false);
  auto* manager = go->AddComponent<AllyProgressionManager>();
  manager->allyDatabase = AllyDatabase::Default();
  go->SetActive(true);
  return manager;
}

void AllyProgressionManager::Awake() {
  // Kept for the run: the data arrives once, so a manager of one scene would lose it.
  if (!instance_.Claim(*this, InstanceLife::Run)) return;
  // With the store ready the load happens now, otherwise a one-time subscription does it later.
  // The callback holds a Ref and not the bare pointer, so an event raised after the manager is
  // gone does nothing.
  if (VoziDAZ::isInitialized) {
    LoadAllAllyData();
  } else {
    engine::Ref<AllyProgressionManager> self = this;
    dataToken_ = VoziDAZ::OnDataInitialized.Add([self] {
      if (!self) return;
      VoziDAZ::OnDataInitialized.Remove(self->dataToken_);
      // A token of 0 means not subscribed, so OnDestroy will not remove it a second time.
      self->dataToken_ = 0;
      self->LoadAllAllyData();
    });
  }
  SubscribeToTalents();
}

void AllyProgressionManager::Start() { SubscribeToTalents(); }

// Called from both Awake and Start, because the TalentManager may not exist yet at Awake. The
// first test makes the second call harmless once subscribed, and keeps a manager that lost the
// claim in Awake from listening at all.
void AllyProgressionManager::SubscribeToTalents() {
  if (talentManager_ || instance_.Get() != this) return;
  TalentManager* talents = TalentManager::Instance();
  if (!talents) return;
  talentManager_ = talents;
  engine::Ref<AllyProgressionManager> self = this;
  talentsToken_ = talents->OnTalentEffectsChanged.Add([self] {
    if (self) self->HandleTalentEffectsChanged();
  });
  resetToken_ = talents->OnTalentsReset.Add([self] {
    if (self) self->ResetTalentModifications();
  });
}

void AllyProgressionManager::OnDestroy() {
  // A manager that lost the claim never subscribed to anything, and it must not release the
  // instance held by another one.
  if (instance_.Get() != this) return;
  if (dataToken_) VoziDAZ::OnDataInitialized.Remove(dataToken_);
  // The Ref reads as null if the TalentManager was destroyed first, and then there is nothing to
  // unsubscribe from. The cast holds because SubscribeToTalents is the one place that fills
  // talentManager_, with a TalentManager.
  if (auto* talents = static_cast<TalentManager*>(talentManager_.Get())) {
    talents->OnTalentEffectsChanged.Remove(talentsToken_);
    talents->OnTalentsReset.Remove(resetToken_);
  }
  instance_.Release(*this);
}

// ---------------------------------------------------------------- load and save

void AllyProgressionManager::LoadAllAllyData() {
  if (!allyDatabase) return;
  allyLevels.clear();
  allyMaxCounts.clear();
  for (const AllyClassData* data : allyDatabase->GetAllAllyData()) {
    if (!data || data->allyId.empty()) continue;
    const std::string& id = data->allyId;
    if (allyLevels.count(id)) continue;  // the first class with an id wins, as in the database
    // A class with no stored level starts locked, and below, one with no stored limit starts at 1.
    int level = VoziDAZ::GetInt(LevelKeyPrefix + id, 0);
    if (level < 0) {
      engine::Log::Warning("Ally progression: stored '" + std::string(LevelKeyPrefix) + id + "' is " +
                           std::to_string(level) + "; the class reads as locked (0)");
      level = 0;
    }
    allyLevels[id] = level;
    allyMaxCounts[id] = VoziDAZ::GetInt(MaxCountKeyPrefix + id, 1);
  }
  // The snapshot that ResetTalentModifications returns to. Later calls of SetMaxSummonCount change
  // allyMaxCounts but not this copy.
  _initialAllyMaxCounts = allyMaxCounts;
  loaded_ = true;
}

void AllyProgressionManager::SaveProgressionData() {
  // Before the store is ready the maps may not hold the saved values yet, so writing them could
  // replace real progress.
  if (!VoziDAZLoader::isVoziDAZInitialized) return;
  for (const auto& [id, level] : allyLevels) VoziDAZ::SetInt(LevelKeyPrefix + id, level, false);
  for (const auto& [id, count] : allyMaxCounts) VoziDAZ::SetInt(MaxCountKeyPrefix + id, count, false);
}

// ---------------------------------------------------------------- levels and limits

int AllyProgressionManager::GetAllyLevel(const std::string& allyTypeId) const {
  // Looked up with find, since operator[] would add an entry for an unknown id, which
  // SaveProgressionData would then write out.
  auto it = allyLevels.find(allyTypeId);
  return it == allyLevels.end() ? 0 : it->second;
}

bool AllyProgressionManager::SetAllyLevel(const std::string& allyTypeId, int newLevel, bool forceSave) {
  auto it = allyLevels.find(allyTypeId);
  // An id missing from the map is accepted if the database knows it, and starts from level 0. The
  // result is false only for an id that neither knows; setting the level it already has returns
  // true without a write or an event.
  if (it == allyLevels.end()) {
    if (!allyDatabase || !allyDatabase->GetAllyDataById(allyTypeId)) return false;
    it = allyLevels.emplace(allyTypeId, 0).first;
  }
  const int oldLevel = it->second;
  if (oldLevel == newLevel) return true;
  it->second = newLevel;
  VoziDAZ::SetInt(LevelKeyPrefix + allyTypeId, newLevel, forceSave);
  OnAllyLevelChanged(allyTypeId, newLevel);
  // Raised on each step from locked to unlocked: 0 to 1 raises it, 1 to 2 does not. A class set
  // back to 0 and unlocked again raises it again.
  if (oldLevel <= 0 && newLevel > 0) OnAllyUnlockedFirstTime(allyTypeId);
  VoziDAZ::Save(forceSave);
  return true;
}

int AllyProgressionManager::GetBaseMaxSummonCount(const std::string& allyTypeId) const {
  auto it = allyMaxCounts.find(allyTypeId);
  // A stored limit of 0 or less is read as 1, so a class can always have one ally before talents
  // are counted.
  return it == allyMaxCounts.end() ? 1 : std::max(1, it->second);
}

int AllyProgressionManager::GetMaxSummonCount(const std::string& allyTypeId) const {
  int base = GetBaseMaxSummonCount(allyTypeId);
  if (const TalentManager* talents = TalentManager::Instance()) return talents->GetAllyMaxSummonCount(allyTypeId, base);
  return base;
}

void AllyProgressionManager::SetMaxSummonCount(const std::string& allyTypeId, int newMaxCount) {
  auto it = allyMaxCounts.find(allyTypeId);
  if (it == allyMaxCounts.end()) {
    if (!allyDatabase || !allyDatabase->GetAllyDataById(allyTypeId)) return;
    it = allyMaxCounts.emplace(allyTypeId, 1).first;
  }
  if (it->second == newMaxCount) return;
  it->second = newMaxCount;
  VoziDAZ::SetInt(MaxCountKeyPrefix + allyTypeId, newMaxCount, false);
  // Listeners get the limit in use, not the base just stored. If the base becomes 2 and talents
  // add 1, they are told 3.
  OnAllyMaxCountChanged(allyTypeId, GetMaxSummonCount(allyTypeId));
  VoziDAZ::Save(false);
}

void AllyProgressionManager::ResetTalentModifications() {
  // SetMaxSummonCount returns early for a base that has not moved, so only classes whose base
  // differs from the snapshot are written and announced.
  for (const auto& [id, count] : _initialAllyMaxCounts) SetMaxSummonCount(id, count);
}

void AllyProgressionManager::HandleTalentEffectsChanged() {
  // Copy the ids: a listener may look the limits up again.
  std::vector<std::string> ids;
  for (const auto& entry : allyMaxCounts) ids.push_back(entry.first);
  for (const std::string& id : ids) OnAllyMaxCountChanged(id, GetMaxSummonCount(id));
}

// ---------------------------------------------------------------- stats and costs

float AllyProgressionManager::GetCalculatedMaxHP(const AllyClassData* classData, const std::string& allyTypeId) const {
  if (!classData) return 0;
  // A locked class shows the health it would have at level 1, because level 0 is raised to 1 here.
  // GetCalculatedDamage does the same.
  return classData->CalculateMaxHP(std::max(1, GetAllyLevel(allyTypeId)));
}

float AllyProgressionManager::GetCalculatedMaxHP(const std::string& allyTypeId) const {
  return GetCalculatedMaxHP(allyDatabase ? allyDatabase->GetAllyDataById(allyTypeId) : nullptr, allyTypeId);
}

float AllyProgressionManager::GetCalculatedDamage(const AllyClassData* classData, const std::string& allyTypeId) const {
  if (!classData) return 0;
  return classData->CalculateDamage(std::max(1, GetAllyLevel(allyTypeId)));
}

float AllyProgressionManager::GetCalculatedDamage(const std::string& allyTypeId) const {
  return GetCalculatedDamage(allyDatabase ? allyDatabase->GetAllyDataById(allyTypeId) : nullptr, allyTypeId);
}

int AllyProgressionManager::GetUnlockCost(const std::string& allyTypeId) const {
  const AllyClassData* data = allyDatabase ? allyDatabase->GetAllyDataById(allyTypeId) : nullptr;
  // -1 marks an unknown class, which TryUnlockAlly refuses. A cost of 0 is valid and unlocks for
  // free.
  return data ? data->baseUnlockCost : -1;
}

int AllyProgressionManager::GetUpgradeCost(const std::string& allyTypeId) const {
  const AllyClassData* data = allyDatabase ? allyDatabase->GetAllyDataById(allyTypeId) : nullptr;
  if (!data) return -1;
  int level = GetAllyLevel(allyTypeId);
  // A locked class gives 0, as it has to be unlocked first. TryUpgradeAlly refuses any cost of 0
  // or less, so this value never leads to a free upgrade.
  return level <= 0 ? 0 : data->CalculateUpgradeCost(level);
}

// ---------------------------------------------------------------- gold actions

bool AllyProgressionManager::TryUnlockAlly(const std::string& allyTypeId) {
  const int cost = GetUnlockCost(allyTypeId);
  if (GetAllyLevel(allyTypeId) > 0 || cost < 0) return false;
  const int gold = Vault::GetGold();
  AnalyticsEvents::AllyUnlock(allyTypeId);
  if (gold < cost) {
    if (NotificationManager* toast = NotificationManager::Instance())
      toast->ShowNotification(engine::Format("Not enough gold to unlock {0}! Need {1}", allyTypeId, cost));
    return false;
  }
  Vault::MinusGold(cost);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPositiveEffect();
  // The result needs no check: a cost of at least 0 has already shown that the database knows the
  // class. This call also raises the level and first-unlock events, before the quests are told.
  SetAllyLevel(allyTypeId, 1, false);
  if (QuestManager* quests = QuestManager::Instance()) {
    quests->UpdateObjectiveProgress(ObjectiveType::PurchaseAlly, allyTypeId, 1);
    quests->UpdateObjectiveProgress(ObjectiveType::UpgradeAllyLevel, "daily_ally_lvlup", 1);
  }
  return true;
}

bool AllyProgressionManager::TryUpgradeAlly(const std::string& allyTypeId) {
  const int level = GetAllyLevel(allyTypeId);
  const int cost = GetUpgradeCost(allyTypeId);
  // INT_MAX is refused because level + 1 below would overflow a signed int.
  if (level <= 0 || cost <= 0 || level == INT_MAX) return false;
  const int gold = Vault::GetGold();
  AnalyticsEvents::AllyUpgrade(allyTypeId, level + 1);
  if (gold < cost) {
    if (NotificationManager* toast = NotificationManager::Instance())
      toast->ShowNotification(engine::Format("Not enough gold to upgrade {0}! Need {1}", allyTypeId, cost));
    return false;
  }
  Vault::MinusGold(cost);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPositiveEffect();
  SetAllyLevel(allyTypeId, level + 1, false);
  if (QuestManager* quests = QuestManager::Instance()) {
    quests->UpdateObjectiveProgress(ObjectiveType::UpgradeAllyLevel, allyTypeId, 1);
    quests->UpdateObjectiveProgress(ObjectiveType::UpgradeAllyLevel, "upgradew_ally_level2", 1);
    quests->UpdateObjectiveProgress(ObjectiveType::UpgradeAllyLevel, "daily_ally_lvlup", 1);
  }
  if (NotificationManager* toast = NotificationManager::Instance())
    toast->ShowNotification(engine::Format("{0} upgraded to level {1}!", allyTypeId, level + 1));
  return true;
}

// ---------------------------------------------------------------- description

namespace {

// Copies a stat table into a list, so that upgrades can be applied for one description while the
// shared ability data stays as it was.
template <class T>
std::vector<std::pair<std::string, T>> Copy(const SerializableDictionary<std::string, T>& table) {
  std::vector<std::pair<std::string, T>> out;
  for (const auto& [k, v] : table) out.emplace_back(k, v);
  return out;
}

// Points into the list itself, so the caller changes the entry in place. The pointer holds only
// while the list is not resized; a missing name gives null.
template <class T>
T* Entry(std::vector<std::pair<std::string, T>>& table, const std::string& name) {
  for (auto& e : table)
    if (e.first == name) return &e.second;
  return nullptr;
}

void ApplyFloat(float& v, UpgradeActionType action, float operand) {
  switch (action) {
    case UpgradeActionType::Set: v = operand; break;
    case UpgradeActionType::Add: v += operand; break;
    case UpgradeActionType::Multiply: v *= operand; break;
  }
}

void ApplyInt(int& v, UpgradeActionType action, int operand) {
  // In 64 bits and clamped: authored numbers must not overflow the text.
  int64_t r = v;
  switch (action) {
    case UpgradeActionType::Set: r = operand; break;
    case UpgradeActionType::Add: r += operand; break;
    case UpgradeActionType::Multiply: r *= operand; break;
  }
  // Two ints added or multiplied always fit in 64 bits, so only this step has to cut. For example
  // 2000000000 + 2000000000 gives 4000000000, which becomes 2147483647.
  v = static_cast<int>(std::clamp<int64_t>(r, INT_MIN, INT_MAX));
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  // The search goes on behind the inserted text, so a replacement that contains the searched text
  // cannot loop for ever.
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

}  // namespace

std::string AllyProgressionManager::GetFormattedAbilityDescription(const AllyAbilitySO* abilitySO,
                                                                   const std::string& allyId,
                                                                   int currentAllyLevel) const {
  if (!abilitySO) return "No ability data.";
  const AllyClassData* data = allyDatabase ? allyDatabase->GetAllyDataById(allyId) : nullptr;
  // Without class data the upgrades are unknown, so the template is returned with its placeholders
  // unfilled.
  if (!data) return abilitySO->descriptionTemplate;

  auto floats = Copy(abilitySO->baseFloatStats);
  auto ints = Copy(abilitySO->baseIntStats);
  auto bools = Copy(abilitySO->baseBoolStats);

  std::vector<AbilityUpgrade> upgrades;
  for (const AbilityUpgrade& u : data->abilityUpgrades)
    if (u.abilityToUpgrade == abilitySO && u.requiredLevel >= 1 && u.requiredLevel <= currentAllyLevel)
      upgrades.push_back(u);
  // Upgrades apply from low to high level, and those of one level keep their authored order. The
  // order matters: with base 5, Set 8 at level 3 and Add 2 at level 5 give 10, while the other way
  // round would give 8.
  std::stable_sort(upgrades.begin(), upgrades.end(),
                   [](const AbilityUpgrade& a, const AbilityUpgrade& b) { return a.requiredLevel < b.requiredLevel; });

  for (const AbilityUpgrade& u : upgrades) {
    // An upgrade without a parameter name can change two stats at once: the int and the float that
    // the ability names for this case. Otherwise the name is looked for among floats, then ints,
    // then bools, and the first match takes it.
    if (u.parameterName.empty()) {
      if (!abilitySO->complexIntParameterName.empty())
        if (int* v = Entry(ints, abilitySO->complexIntParameterName)) ApplyInt(*v, u.actionType, u.intValue);
      if (!abilitySO->complexFloatParameterName.empty())
        if (float* v = Entry(floats, abilitySO->complexFloatParameterName)) ApplyFloat(*v, u.actionType, u.floatValue);
    } else if (float* f = Entry(floats, u.parameterName)) {
      ApplyFloat(*f, u.actionType, u.floatValue);
    } else if (int* i = Entry(ints, u.parameterName)) {
      ApplyInt(*i, u.actionType, u.intValue);
    } else if (bool* b = Entry(bools, u.parameterName)) {
      // Add and Multiply have no meaning for a bool and leave it unchanged.
      if (u.actionType == UpgradeActionType::Set) *b = u.boolValue;
    }
  }

  std::string text = abilitySO->descriptionTemplate;
  const auto& percent = abilitySO->floatKeysToFormatAsPercent;
  for (const auto& [name, value] : floats) {
    // A float listed as a percent is multiplied by 100 first: 0.25 is shown as 25, while an
    // unlisted 0.25 stays 0.25. The percent sign itself is not added here.
    bool asPercent = std::find(percent.begin(), percent.end(), name) != percent.end();
    std::string shown = asPercent ? engine::FormatNumber(value * 100, "0.#") : engine::FormatNumber(value, "0.##");
    ReplaceAll(text, "{" + name + "}", shown);
  }
  for (const auto& [name, value] : ints) ReplaceAll(text, "{" + name + "}", std::to_string(value));
  for (const auto& [name, value] : bools) ReplaceAll(text, "{" + name + "}", value ? "True" : "False");
  return text;
}

}  // namespace game
