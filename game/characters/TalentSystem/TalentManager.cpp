/*
 * Keeps the talent catalogue, the levels the player holds and the price of a reset, and turns held
 * levels into numbers for the hero, allies and summons. Awake builds the catalogue; stored
 * progress is read later, once the vault reports and its store is ready. Purchases, grants and
 * resets change the level map, then rebuild the hero from base values and raise events. Ally and
 * summon numbers are not stored but worked out on request from the same map. Effects are applied
 * in catalogue order, so that order is part of the result.
 */
#include "game/characters/TalentSystem/TalentManager.hpp"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Format.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "game/characters/Abilities/IModifiableAbility.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/ObjectiveType.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialConditionType.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

// Ally limits are whole numbers; the two limit effects round differently (kept as authored).
int RoundedHalfToEven(float v) { return engine::RoundToInt(v); }
// Drops the fraction: 2.9 gives 2 and -1.5 gives -1. NaN and infinity count as 0, and the clamp
// comes before the cast because converting a value outside the int range is undefined.
int TruncatedTowardZero(float v) {
  if (!std::isfinite(v)) return 0;
  double t = std::trunc(static_cast<double>(v));
  return static_cast<int>(std::clamp(t, static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)));
}

}  // namespace

// ================================================================ creation

TalentManager* TalentManager::CreatePersistent(engine::World& world) {
  engine::GameObject* go = world.CreateObject("TalentManager");
  world.DontDestroyOnLoad(go);
  // The object stays inactive while the component is added and initialTalentIDs is filled, so the
  // manager is complete when the object is switched on.
  go->SetActive(false);
  auto* manager = go->AddComponent<TalentManager>();
  if (auto json = engine::DataAssets::Load(SettingsAssetName)) {
    engine::DataReader r(*json, SettingsAssetName);
    if (const auto* ids = r.Array("initialTalentIDs")) {
      for (size_t i = 0; i < ids->size(); ++i) {
        if ((*ids)[i].is_string())
          manager->initialTalentIDs.push_back((*ids)[i].get<std::string>());
        else
          r.Error("initialTalentIDs[" + std::to_string(i) + "]", "expected a text; skipped");
      }
    }
  }
  go->SetActive(true);
  return manager;
}

void TalentManager::Awake() {
  // A manager that cannot claim the instance stops here and builds no catalogue.
  if (!instance_.Claim(*this, InstanceLife::Scene)) return;
  if (!isInitialized_) {
    FindPlayer();
    LoadCatalogue();
    isInitialized_ = true;
  }
}

void TalentManager::OnDestroy() { instance_.Release(*this); }

// Folder assets go in before manualTalentList, and the first talent with an id wins, so a manual
// entry cannot replace an asset. catalogueOrder_ gets an id in the same step as the map, which is
// why later code may look up its ids without a check.
void TalentManager::LoadCatalogue() {
  allTalentsDatabase_.clear();
  catalogueOrder_.clear();
  auto enter = [this](TalentData talent, const std::string& where) {
    if (talent.talentID.empty()) {
      engine::Log::Error("Talents: " + where + " has no talentID; skipped");
      return;
    }
    if (allTalentsDatabase_.count(talent.talentID)) {
      engine::Log::Error("Talents: " + where + " repeats the talentID '" + talent.talentID +
                         "'; the first one is kept");
      return;
    }
    catalogueOrder_.push_back(talent.talentID);
    // The id is copied out first, so the key does not depend on the talent that is moved in the
    // same call.
    std::string id = talent.talentID;
    allTalentsDatabase_.emplace(std::move(id), std::move(talent));
  };
  std::map<std::string, std::string> source;  // talent id -> where it was read, for log lines
  if (!talentsResourcesPath.empty())
    for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder(talentsResourcesPath)) {
      TalentData talent = TalentData::FromJson(asset.json, asset.name);
      // The source is noted before enter takes the talent by move. emplace keeps the first place
      // for an id, matching the rule in enter, so the log names the data that is in use.
      source.emplace(talent.talentID, "Data '" + asset.name + "'");
      enter(std::move(talent), "'" + asset.name + "'");
    }
  for (size_t i = 0; i < manualTalentList.size(); ++i) {
    source.emplace(manualTalentList[i].talentID, "manualTalentList[" + std::to_string(i) + "]");
    enter(manualTalentList[i], "manualTalentList[" + std::to_string(i) + "]");
  }
  // A prerequisite that names no talent can never be met: the talent stays locked, as the window
  // shows it, and the log says which data is wrong.
  for (const std::string& id : catalogueOrder_) {
    // This check runs after all talents are in, so a prerequisite may come later in the catalogue
    // than the talent that names it.
    const TalentData& talent = allTalentsDatabase_.at(id);
    for (const auto& [field, required] : {std::pair<const char*, const std::string*>{"prerequisiteMainTalentID",
                                                                                     &talent.prerequisiteMainTalentID},
                                          {"secondPrerequisiteTalentID", &talent.secondPrerequisiteTalentID}})
      if (!required->empty() && !allTalentsDatabase_.count(*required))
        engine::Log::Error(source[id] + ", entry '" + id + "', field '" + field + "': '" + *required +
                           "' is no talent; the talent stays locked");
  }
}

CharacterControls* TalentManager::FindPlayer() {
  // Each scene builds its own hero: a hero on its way out gives way to the current one.
  CharacterControls* held = playerControls_.Get();
  if (held && held->gameObject().IsDestroyed()) {
    playerControls_.Reset();
    held = nullptr;
  }
  // An inactive hero is replaced only if the search finds one; otherwise it is kept and returned.
  if (!held || !held->gameObject().activeInHierarchy()) {
    if (CharacterControls* found = world().FindFirst<CharacterControls>()) playerControls_ = found;
  }
  return playerControls_.Get();
}

// ================================================================ catalogue and levels

const TalentData* TalentManager::GetTalentData(const std::string& talentID) const {
  // The pointer leads into allTalentsDatabase_ and must not be kept across LoadCatalogue, which
  // clears the map.
  auto it = allTalentsDatabase_.find(talentID);
  return it == allTalentsDatabase_.end() ? nullptr : &it->second;
}

std::vector<const TalentData*> TalentManager::GetAllTalents() const {
  std::vector<const TalentData*> out;
  out.reserve(catalogueOrder_.size());
  for (const std::string& id : catalogueOrder_) out.push_back(GetTalentData(id));
  return out;
}

// An id outside the catalogue has level 0, so a prerequisite that names no talent is never met.
int TalentManager::GetTalentCurrentLevel(const std::string& talentID) const {
  if (!allTalentsDatabase_.count(talentID)) return 0;
  auto it = playerUnlockedTalents_.find(talentID);
  return it == playerUnlockedTalents_.end() ? 0 : it->second;
}

// The price doubles with each earlier reset: three resets make it eight times the base, up to
// MaxResetCost. The loop ends once the limit is reached, so a huge stored count neither overflows
// the sum nor takes long, and min trims the last doubling.
int64_t TalentManager::ResetCostFor(int resetCount) {
  int64_t cost = BASE_RESET_COST;
  for (int i = 0; i < resetCount && cost < MaxResetCost; ++i) cost *= 2;
  return std::min(cost, MaxResetCost);
}

// The cast needs MaxResetCost to fit into an int.
int TalentManager::GetCurrentResetCost() const { return static_cast<int>(ResetCostFor(talentResetCount_)); }

// ================================================================ buying

bool TalentManager::CanUnlockOrUpgradeTalent(const std::string& talentID) const {
  std::string reason;
  return CanUnlockOrUpgradeTalent(talentID, reason);
}

// The checks run in a fixed order and the first failure sets the reason: unknown talent, maximum
// level, points, prerequisites, outside condition. On success the reason is empty. Nothing is
// changed, so the talent window can ask as often as it likes.
bool TalentManager::CanUnlockOrUpgradeTalent(const std::string& talentID, std::string& reason) const {
  reason.clear();
  const TalentData* talent = GetTalentData(talentID);
  if (!talent) {
    reason = "Talent data not found.";
    return false;
  }
  int level = GetTalentCurrentLevel(talentID);
  if (level >= talent->MaxLevel()) {
    reason = "Talent is already at max level.";
    return false;
  }
  // The held level is also the index of the next one: at level 2, element 2 describes level 3. The
  // maximum check above keeps this index in range, so it has to come first.
  if (currentPlayerTalentPoints_ < talent->levelsData[static_cast<size_t>(level)].cost) {
    reason = "Not enough talent points.";
    return false;
  }
  // Both prerequisites are gathered before returning, so the player sees them together, as in
  // "Requires: A and B".
  std::vector<std::string> missing;
  for (const std::string* id : {&talent->prerequisiteMainTalentID, &talent->secondPrerequisiteTalentID}) {
    // One level of the required talent is enough; its maximum is not asked for.
    if (id->empty() || GetTalentCurrentLevel(*id) > 0) continue;
    const TalentData* required = GetTalentData(*id);
    // A prerequisite that is no talent has no display name, so its raw id is shown.
    missing.push_back(required ? required->talentName : *id);
  }
  if (!missing.empty()) {
    reason = "Requires: " + missing[0];
    for (size_t i = 1; i < missing.size(); ++i) reason += " and " + missing[i];
    return false;
  }
  const std::string& condition = talent->externalUnlockConditionID;
  if (!condition.empty()) {
    // The condition can be checked only through the window's hook. Without a registered window the
    // answer is no, even if the condition would hold.
    if (!talentWindow_ || !talentWindowHooks_.checkExternalCondition) {
      reason = "Cannot verify external conditions (TalentUIManager not available).";
      return false;
    }
    if (!talentWindowHooks_.checkExternalCondition(condition)) {
      const std::string prefix = TalentData::AllyUnlockedPrefix;
      // For "ALLY_UNLOCKED:archer" the prefix is cut off and the text names "Archer". Any other
      // condition is shown as it is stored.
      if (condition.rfind(prefix, 0) == 0)
        reason = "You need to unlock the " + engine::FirstCharUpper(condition.substr(prefix.size())) + " in the Barracks";
      else
        reason = "External unlock condition not met: " + condition;
      return false;
    }
  }
  return true;
}

// All checks come before the first change, so a refused purchase costs nothing. After that the
// order matters: points are taken, the level is stored, effects are rebuilt from it, and only then
// do listeners hear of it and the progress is saved.
bool TalentManager::TryUnlockOrUpgradeTalent(const std::string& talentID) {
  if (!CanUnlockOrUpgradeTalent(talentID)) return false;
  const TalentData& talent = *GetTalentData(talentID);
  // The level is read before the change because it picks the price and is reported as the old
  // level at the end.
  int levelBefore = GetTalentCurrentLevel(talentID);
  int cost = talent.levelsData[static_cast<size_t>(levelBefore)].cost;
  Vault::MinusTalentPoints(cost);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayPositiveEffect();
  // Read back from the vault, not subtracted here, so the cached count follows what the vault
  // holds.
  currentPlayerTalentPoints_ = Vault::GetTalentPoints();

  int newLevel = levelBefore + 1;
  // Has to be written before the rebuild below, which reads the held levels from this map.
  playerUnlockedTalents_[talentID] = newLevel;
  ApplyAllUnlockedTalentEffects();
  OnTalentUpgraded.Invoke(talentID, newLevel);
  OnTalentPointsChanged.Invoke(currentPlayerTalentPoints_);
  SaveProgress();

  if (QuestManager* quests = QuestManager::Instance())
    quests->UpdateObjectiveProgress(ObjectiveType::UnlockTalent, talentID, 1);
  if (TutorialManager* tutorial = TutorialManager::Instance())
    tutorial->HandleGameEvent(TutorialConditionType::GameEventTriggered, "TALENT_UNLOCKED_" + talentID, {});
  AnalyticsEvents::TalentPurchased(talentID, talent.talentName, levelBefore, newLevel);
  return true;
}

// Grants a level without points, prerequisites or outside conditions. It never lowers a level: a
// talent already at or above the target returns true with no events. Nothing is saved here;
// LoadProgress saves once after its grants.
bool TalentManager::ForceUnlockTalent(const std::string& talentID, int targetLevel) {
  if (!isInitialized_) return false;
  const TalentData* talent = GetTalentData(talentID);
  if (!talent || targetLevel <= 0 || talent->MaxLevel() < targetLevel) return false;
  if (GetTalentCurrentLevel(talentID) >= targetLevel) return true;
  playerUnlockedTalents_[talentID] = targetLevel;
  // Every receiver is rebuilt from its base with all held levels, so a granted level counts the
  // same as after a restart.
  ApplyAllUnlockedTalentEffects();
  OnTalentUpgraded.Invoke(talentID, targetLevel);
  AnalyticsEvents::TalentForceUnlocked(talentID, talent->talentName, targetLevel);
  return true;
}

void TalentManager::AddTalentPoints(int amount) {
  // Zero and negative amounts are ignored, so this cannot be used to spend points. Only the vault
  // is changed here; the cached count catches up in NotifyTalentPointsLoadedFromVault.
  if (amount > 0) Vault::PlusTalentPoints(amount);
}

void TalentManager::ResetAllTalents() {
  // Before progress is loaded the held levels are unknown, and a reset would charge gold and
  // refund nothing.
  if (!IsFullyInitializedAndProgressLoaded()) return;
  int cost = GetCurrentResetCost();
  if (Vault::GetGold() < cost) return;
  Vault::MinusGold(cost);
  // Raised after the price was taken, so this reset costs the old price and the next one the
  // higher price.
  ++talentResetCount_;

  // Summed in 64 bits and cut to INT_MAX below, so large authored costs cannot wrap into a
  // negative refund.
  int64_t refund = 0;
  CharacterControls* player = FindPlayer();
  for (const std::string& id : catalogueOrder_) {
    int level = GetTalentCurrentLevel(id);
    const TalentData* talent = GetTalentData(id);
    if (!talent || level < 1) continue;
    // Each held level is paid back at its own price: level 3 with costs 1, 2 and 3 returns 6.
    // Skills are locked in the same loop, while the level map still tells which ones were
    // unlocked.
    for (int n = 1; n <= std::min(level, talent->MaxLevel()); ++n) {
      refund += talent->Level(n)->cost;
      if (!player) continue;
      for (const TalentEffect& e : talent->Level(n)->effects)
        if (e.effectType == TalentEffectType::UnlockPlayerAbility) player->LockAbility(e.targetPlayerAbilityIndex);
    }
  }
  int refunded = static_cast<int>(std::min<int64_t>(refund, INT_MAX));
  AnalyticsEvents::TalentsReset(cost, talentResetCount_, refunded);
  if (refunded > 0) Vault::PlusTalentPoints(refunded);
  // Cleared before the rebuild, which then finds no levels and leaves the hero at its base values.
  playerUnlockedTalents_.clear();
  // The hero back to its authored numbers, its buttons refreshed; ally and summon numbers follow
  // through OnTalentEffectsChanged.
  ApplyAllUnlockedTalentEffects();

  OnTalentsReset.Invoke();
  if (talentWindow_ && talentWindowHooks_.refreshOnReset) talentWindowHooks_.refreshOnReset();
  SaveProgress();
  VoziDAZ::Save(false);
}

// ================================================================ effects

void TalentManager::ApplyLevelToPlayer(const TalentData& talent, int levelNumber, CharacterControls* player) {
  // A level number outside the talent's range, or no hero, makes this a no-op. It applies only the
  // one level, so the caller has to go through the lower ones itself.
  const TalentLevelData* level = talent.Level(levelNumber);
  if (!level || !player) return;
  for (const TalentEffect& e : level->effects) {
    switch (e.effectType) {
      case TalentEffectType::UnlockPlayerAbility:
        // Availability is the ability's required talent being held: only the buttons change.
        player->UnlockAbility(e.targetPlayerAbilityIndex);
        break;
      case TalentEffectType::ModifyPlayerAbilityStat:
        // A skill that offers no modifiable interface is passed over without a log line.
        if (IModifiableAbility* ability = player->GetModifiableAbility(e.targetPlayerAbilityIndex))
          ability->ApplyTalentStatModifier(e.statOrPropertyName, e.modificationValue, e.operationType, e.isPercentage);
        break;
      case TalentEffectType::ModifyPlayerBaseStat:
        // A false result means the hero does not know the stat name, which points to a mistake in
        // the talent data.
        if (!player->ApplyTalentBaseStatModifier(e.statOrPropertyName, e.modificationValue, e.operationType,
                                                 e.isPercentage))
          engine::Log::Warning("Talent '" + talent.talentID + "' level " + std::to_string(levelNumber) +
                               ": the hero has no talent stat '" + e.statOrPropertyName + "'");
        break;
      default:
        // Ally and summon numbers are derived on request (GetAllyMaxSummonCount, GetSummonManagerStat).
        break;
    }
  }
}

// Rebuilds the hero from its base in place of adding the newest change, so calling it twice gives
// the same numbers as calling it once. Anything that changes the held levels can therefore call it
// without knowing what was applied before.
void TalentManager::ApplyAllUnlockedTalentEffects() {
  if (CharacterControls* player = FindPlayer()) {
    // Going back to the base numbers and up again must not move the hero's health: it keeps its
    // health unless the maximum rose, which scales it like any other rise of the maximum.
    const float hpBefore = player->hp;
    // Both health values must be read before the reset below, which may change them.
    const float maxBefore = player->maxHP;
    player->ResetStatsToDefault();
    player->ResetAllModifiableAbilityStats();
    for (const std::string& id : catalogueOrder_) {
      int level = GetTalentCurrentLevel(id);
      const TalentData* talent = GetTalentData(id);
      if (!talent || level < 1) continue;
      // Levels add up: level 3 applies the effects of 1, 2 and 3 in turn, so a later Set overrides
      // what earlier levels did to the same number.
      for (int n = 1; n <= std::min(level, talent->MaxLevel()); ++n) ApplyLevelToPlayer(*talent, n, player);
    }
    // With 50 of 100 health, a new maximum of 120 gives 60. If the maximum falls from 120 to 100,
    // 110 becomes 100, while 50 stays 50. A dying hero or one at zero health is left alone, and
    // the test on maxBefore also prevents a division by zero.
    if (!player->preDeath && maxBefore > 0 && hpBefore > 0) {
      player->hp = player->maxHP > maxBefore ? hpBefore / maxBefore * player->maxHP : std::min(hpBefore, player->maxHP);
      player->UpdateHealthBar();
    }
    // A reset takes abilities away: the buttons follow in any case.
    player->UpdateAbilityButtons();
  }
  // Raised even when there is no hero, since ally and summon numbers depend on the held levels
  // alone.
  OnTalentEffectsChanged.Invoke();
}

// Derives the limit anew on each call from the base and all held levels, in catalogue order. The
// result is at least 1, whatever the base or the effects say.
int TalentManager::GetAllyMaxSummonCount(const std::string& allyTypeID, int baseCount) const {
  int count = std::max(baseCount, 1);
  if (allyTypeID.empty()) return count;
  for (const std::string& id : catalogueOrder_) {
    int level = GetTalentCurrentLevel(id);
    const TalentData* talent = GetTalentData(id);
    if (!talent || level < 1) continue;
    for (int n = 1; n <= std::min(level, talent->MaxLevel()); ++n) {
      for (const TalentEffect& e : talent->Level(n)->effects) {
        if (e.targetAllyTypeID != allyTypeID) continue;
        bool limit = e.effectType == TalentEffectType::ModifyAllyMaxCount;
        bool stat = e.effectType == TalentEffectType::ModifyAllyStat;
        if (!limit && !stat) continue;
        // The two effect types treat fractions differently: a ModifyAllyStat value of 2.9 counts
        // as 2, while ModifyAllyMaxCount goes through the engine's rounding.
        int v = limit ? RoundedHalfToEven(e.modificationValue) : TruncatedTowardZero(e.modificationValue);
        // Widened to 64 bits so that adding to a large count cannot overflow before the clamp.
        int64_t next = count;
        if (e.operationType == TalentModificationOperation::Add) next = static_cast<int64_t>(count) + v;
        if (e.operationType == TalentModificationOperation::Set) next = v;
        // The clamp acts after each effect, not once at the end: from 1, an Add of -3 stays at 1,
        // and a following Add of 2 gives 3.
        count = static_cast<int>(std::clamp<int64_t>(next, 1, INT_MAX));
      }
    }
  }
  return count;
}

// Effects act in catalogue order, so position matters: from a base of 10, Set 5 then Add 2 gives
// 7, while Add 2 then Set 5 gives 5. Unlike the ally limit, the result is not bounded, and a
// caller that needs a range has to apply it.
float TalentManager::GetSummonManagerStat(const std::string& statName, float baseValue) const {
  float value = baseValue;
  for (const std::string& id : catalogueOrder_) {
    int level = GetTalentCurrentLevel(id);
    const TalentData* talent = GetTalentData(id);
    if (!talent || level < 1) continue;
    for (int n = 1; n <= std::min(level, talent->MaxLevel()); ++n) {
      for (const TalentEffect& e : talent->Level(n)->effects) {
        if (e.effectType != TalentEffectType::ModifySummonManagerStat || e.statOrPropertyName != statName) continue;
        if (e.operationType == TalentModificationOperation::Add) value += e.modificationValue;
        if (e.operationType == TalentModificationOperation::Set) value = e.modificationValue;
      }
    }
  }
  return value;
}

// ================================================================ progress

void TalentManager::NotifyTalentPointsLoadedFromVault() {
  // After the first load only the point count is refreshed. Levels are not read again, and
  // listeners are called only if the count changed.
  if (playerProgressLoaded_) {
    if (Vault::GetTalentPoints() != currentPlayerTalentPoints_) {
      currentPlayerTalentPoints_ = Vault::GetTalentPoints();
      OnTalentPointsChanged.Invoke(currentPlayerTalentPoints_);
    }
    return;
  }
  if (!VoziDAZ::isInitialized) {
    // Levels read from a store that is not loaded yet would be zeros, and the next save would
    // write them over the real ones: wait for the vault's report after loading.
    currentPlayerTalentPoints_ = Vault::GetTalentPoints();
    return;
  }
  LoadProgress();
}

// Replaces the levels in memory with the stored ones, grants the starting talents to a new player,
// then reports and rebuilds the hero. It needs the catalogue, because only ids found there are
// looked up in the store.
void TalentManager::LoadProgress() {
  currentPlayerTalentPoints_ = Vault::GetTalentPoints();
  playerUnlockedTalents_.clear();
  for (const std::string& id : catalogueOrder_) {
    const TalentData& talent = allTalentsDatabase_.at(id);
    int level = VoziDAZ::GetInt(UNLOCKED_TALENT_KEY_PREFIX + id, 0);
    // A stored 5 for a talent with three levels becomes 3, as can happen when levels are removed
    // from the data.
    if (level > talent.MaxLevel()) {
      engine::Log::Warning("Talents: stored level " + std::to_string(level) + " of '" + id + "' is above its " +
                           std::to_string(talent.MaxLevel()) + " levels; clamped");
      level = talent.MaxLevel();
    }
    // Only positive levels enter the map, so an empty map means that no talent is held; the check
    // for a new player below relies on that.
    if (level > 0) playerUnlockedTalents_[id] = level;
  }
  talentResetCount_ = VoziDAZ::GetInt(TALENT_RESET_COUNT_KEY, 0);
  if (talentResetCount_ < 0) {
    engine::Log::Warning("Talents: stored reset count " + std::to_string(talentResetCount_) + " is negative; 0 is used");
    talentResetCount_ = 0;
  }
  // Set before the grants and events, so a listener that calls NotifyTalentPointsLoadedFromVault
  // takes the short path and does not start a second load.
  playerProgressLoaded_ = true;

  // Both tests are needed: a player with stored levels gets no starting talents even if the flag
  // is missing, and one who has played before gets none even with an empty map.
  if (!VoziDAZ::GetBool(HasPlayedBeforeKey, false) && playerUnlockedTalents_.empty()) {
    bool granted = false;
    for (const std::string& id : initialTalentIDs) {
      if (id.empty()) continue;
      // Also true for a talent already held, so an id listed twice causes no warning.
      if (ForceUnlockTalent(id, 1))
        granted = true;
      else
        engine::Log::Warning("Talents: initial talent '" + id + "' could not be granted");
    }
    // One save covers all grants, as ForceUnlockTalent does not save by itself.
    if (granted) SaveProgress();
  }
  OnTalentPointsChanged.Invoke(currentPlayerTalentPoints_);
  OnTalentsInitialized.Invoke();
  // Also for a hero that started before this manager existed; applying again changes nothing.
  ApplyAllUnlockedTalentEffects();
}

void TalentManager::SaveProgress() {
  // Levels of 0 are written too; without them, the levels from before a reset would come back at
  // the next load.
  for (const std::string& id : catalogueOrder_) VoziDAZ::SetInt(UNLOCKED_TALENT_KEY_PREFIX + id, GetTalentCurrentLevel(id));
  VoziDAZ::SetInt(TALENT_RESET_COUNT_KEY, talentResetCount_);
  VoziDAZ::Save(false);
}

// ================================================================ the talent window

void TalentManager::RegisterTalentWindow(engine::Component* window, TalentWindowHooks hooks) {
  talentWindow_ = window;
  // Registering a null window drops the hooks as well, so no callback is left without its window.
  talentWindowHooks_ = window ? std::move(hooks) : TalentWindowHooks{};
}

void TalentManager::UnregisterTalentWindow(engine::Component* window) {
  // Only the window now registered can remove itself. If a new window registers before the old one
  // signs off, the late call changes nothing.
  if (talentWindow_.Get() != window) return;
  talentWindow_.Reset();
  talentWindowHooks_ = {};
}

}  // namespace game
