// The daily set of the quest manager: drawn from the daily pool, renewed at the first check after
// the reset hour (UTC), with a bonus once per set; kept under keys of its own.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/DateText.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Vault.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {

// The reset time is kept in microseconds while TodayAt and kDay are in seconds, so one side must
// be multiplied before the two are compared.
constexpr int64_t kMicros = 1000000;
constexpr int64_t kDay = 24 * 3600;

int64_t NowMicros() { return engine::Clock::UtcNowUnixMicroseconds(); }

// Unix seconds of today's reset hour (UTC).
int64_t TodayAt(int hour) {
  engine::DateTime now = engine::Clock::UtcNow();
  return engine::Clock::ToUnixSeconds(now.year, now.month, now.day, hour);
}

// Builds the save keys of one quest: id "hunt" with "_Completed" gives "DQ_hunt_Completed". Saving
// and loading both use it, so a change here loses the stored daily progress.
std::string Key(const QuestData& q, const std::string& rest) { return "DQ_" + q.questID + rest; }

}  // namespace

// The fraction of the current second is kept. At 09:30:00 UTC with reset hour 10 the result is
// 1800.
double QuestManager::GetTimeUntilNextReset() const {
  return static_cast<double>(GetNextResetTimeEstimation()) - static_cast<double>(NowMicros()) / 1e6;
}

int64_t QuestManager::GetNextResetTimeEstimation() const {
  int64_t reset = TodayAt(dailyResetHourUTC);
  // From the reset hour on, today's reset has passed. At 10:00 exactly with reset hour 10 the next
  // one is a full day away.
  if (engine::Clock::UtcNow().hour >= dailyResetHourUTC) reset += kDay;
  return reset;
}

int QuestManager::GetCompletedDailyQuestsCount() const {
  return static_cast<int>(std::count_if(currentDailyQuests_.begin(), currentDailyQuests_.end(),
                                        [](const QuestPtr& q) { return q && q->isCompleted; }));
}

void QuestManager::ScheduledDailyQuestCheck() {
  int64_t now = NowMicros();
  // Keeps checks at least 55 seconds apart, also across a restart, since the time is stored with
  // the daily state.
  if (now - lastDailyQuestResetCheckTime_ <= 55 * kMicros) return;
  CheckAndPerformDailyQuestReset(false);
  // Stamped even when no reset was due, so the field holds the last check and not just the last
  // reset. If one check ran at 09:59:30 and the next at 10:00:30, the stored time lies before the
  // 10:00 boundary and the set is renewed.
  lastDailyQuestResetCheckTime_ = NowMicros();
}

// Returns true when it has called PerformDailyQuestReset, even if that found nothing to renew
// because the first set was not granted yet.
bool QuestManager::CheckAndPerformDailyQuestReset(bool forceRefresh) {
  // While the tutorial is running and has not granted the first set, no reset takes place, not
  // even a forced one.
  if (TutorialManager* t = TutorialManager::Instance())
    if (t->isTutorialActive && !t->IsTutorialCompleted && !initialDailyQuestsGrantedByTutorial_) return false;
  if (!forceRefresh) {
    // The boundary is the latest reset hour that has already passed. With reset hour 10 it is
    // today 10:00 at 11:00 UTC, but yesterday 10:00 at 09:00.
    int64_t boundary = TodayAt(dailyResetHourUTC);
    if (engine::Clock::UtcNow().hour < dailyResetHourUTC) boundary -= kDay;
    bool minimum = lastDailyQuestResetCheckTime_ <= engine::DateText::kMinUnixMicros;
    // The last check was at or after the boundary, so the current set belongs to this cycle. A
    // time at the minimum means no check is on record, and the reset goes ahead.
    if (!minimum && lastDailyQuestResetCheckTime_ >= boundary * kMicros) return false;
  }
  PerformDailyQuestReset(NowMicros());
  return true;
}

void QuestManager::PerformDailyQuestReset(int64_t currentTimeUtcMicros) {
  // Until the first set has been granted no new one is drawn; quests that are there anyway are
  // taken out of both lists.
  if (!initialDailyQuestsGrantedByTutorial_) {
    if (currentDailyQuests_.empty()) return;
    for (const QuestPtr& q : currentDailyQuests_) RemoveFromActive(q.get());
    currentDailyQuests_.clear();
    SaveDailyQuestState();
    OnDailyQuestsRefreshed();
    return;
  }
  // Must come before the daily list is cleared, since that list says which objects to take out of
  // the active one.
  for (const QuestPtr& q : currentDailyQuests_) RemoveFromActive(q.get());
  // Copies restored from the main record beside the daily list's own would otherwise stay open
  // and be saved again at every restart.
  std::erase_if(activeQuests_, [](const QuestPtr& q) { return q && q->questType == QuestType::DailyQuest; });
  currentDailyQuests_.clear();
  dailyBonusAwardedThisCycle_ = false;
  SelectNewDailyQuests();
  lastDailyQuestResetCheckTime_ = currentTimeUtcMicros;
  dailyBonusAwardedThisCycle_ = false;
  OnDailyBonusStatusChanged();
  // Asked for after the new set, the bonus flag and the reset time are all in place, so that they
  // are saved together.
  RequestImmediateSave();
  OnDailyQuestsRefreshed();
  UpdateBestTrackedQuest();
}

// Draws up to numberOfDailyQuestsToSelect different entries from the pool. It replaces only the
// daily list; taking the old quests out of the active list is left to the caller.
void QuestManager::SelectNewDailyQuests() {
  currentDailyQuests_.clear();
  if (allAvailableDailyQuestPool.empty()) return;
  std::vector<QuestAsset> candidates = allAvailableDailyQuestPool;
  // A negative setting counts as 0, and a small pool limits the draw: a setting of 3 with 2 quests
  // in the pool gives 2.
  size_t n = std::min<size_t>(static_cast<size_t>(std::max(0, numberOfDailyQuestsToSelect)), candidates.size());
  for (size_t k = 0; k < n; ++k) {
    int index = engine::ShuffleRandom::Range(0, static_cast<int>(candidates.size()));
    QuestAsset asset = candidates[static_cast<size_t>(index)];
    // Removing the drawn entry from the local list keeps it from being drawn again; the pool
    // itself stays whole for the next reset.
    candidates.erase(candidates.begin() + index);
    if (!asset) continue;
    QuestPtr copy = asset->Copy();
    copy->ResetQuestProgress();
    // The same object goes into both lists, so progress made through one shows in the other.
    currentDailyQuests_.push_back(copy);
    activeQuests_.push_back(copy);
    AnalyticsEvents::QuestStarted(copy->questID, copy->questName, "DailyQuest");
    OnQuestAdded(copy.get());
  }
}

// Gives out the first set once. The flag it sets is what lets PerformDailyQuestReset draw new sets
// and keeps LoadDailyQuestState from discarding this one.
void QuestManager::GrantInitialDailyQuests() {
  if (initialDailyQuestsGrantedByTutorial_) return;
  SelectNewDailyQuests();
  initialDailyQuestsGrantedByTutorial_ = true;
  RequestImmediateSave();
  OnDailyQuestsRefreshed();
  UpdateBestTrackedQuest();
}

void QuestManager::CheckDailyQuestCompletion(QuestData* dailyQuest) {
  // The owning pointer keeps the quest alive for the events below, after it has left the active
  // list.
  QuestPtr quest = Shared(dailyQuest);
  if (!quest || quest->questType != QuestType::DailyQuest || quest->objectives.empty() || quest->isCompleted) return;
  for (const QuestObjectiveData& o : quest->objectives)
    if (!o.isCompleted) return;
  // Has to come first: it sets isCompleted, which the bonus check counts. The daily keys are
  // written last so that they hold both results.
  CompleteQuestInternal(quest, false);
  OnDailyQuestCompleted(quest.get());
  CheckAndAwardDailyBonus();
  SaveDailyQuestState();
}

void QuestManager::CheckAndAwardDailyBonus() {
  // The flag limits the bonus to one per set; it is stored, and cleared when a new set is drawn.
  if (dailyBonusAwardedThisCycle_ || currentDailyQuests_.empty()) return;
  // Needs as many completed quests as the setting asks for: with 3, two completed dailies give
  // nothing yet.
  if (GetCompletedDailyQuestsCount() < numberOfDailyQuestsToSelect) return;
  // Copied so that the payment does not need this manager, as it may run only after loading has
  // finished.
  const int gold = dailyBonusRewardGold, experience = dailyBonusRewardExperience;
  PayWhenLoaded([gold, experience] {
    Vault::PlusGold(gold);
    if (GameManager* gm = GameManager::instance())
      if (CharacterControls* hero = gm->playerControls.Get()) hero->AddExperience(static_cast<float>(experience));
  });
  AnalyticsEvents::DailyBonusRewarded(gold, experience);
  dailyBonusAwardedThisCycle_ = true;
  VoziDAZ::SetBool("QuestManager_DailyQuest_BonusAwarded", true);
  VoziDAZ::Save(false);
  OnDailyBonusStatusChanged();
}

// Writes the set as a list of ids, plus separate keys for each quest and objective. It only sets
// values; it does not call VoziDAZ::Save itself. Before the store is ready it does nothing.
void QuestManager::SaveDailyQuestState() {
  if (!VoziDAZ::isInitialized) return;
  std::string ids;
  for (const QuestPtr& q : currentDailyQuests_) {
    if (!q) continue;
    // The comma separates ids when loading, so a quest id must not contain one.
    if (!ids.empty()) ids += ",";
    ids += q->questID;
    VoziDAZ::SetBool(Key(*q, "_Completed"), q->isCompleted);
    for (const QuestObjectiveData& o : q->objectives) {
      VoziDAZ::SetInt(Key(*q, "_Obj_" + o.objectiveID + "_Progress"), o.currentProgress);
      VoziDAZ::SetBool(Key(*q, "_Obj_" + o.objectiveID + "_Completed"), o.isCompleted);
    }
  }
  VoziDAZ::SetString("activeDailyQuestIDs_v2", ids);
  VoziDAZ::SetBool("QuestManager_DailyQuest_BonusAwarded", dailyBonusAwardedThisCycle_);
  VoziDAZ::SetString("lastActualDailyQuestResetTime_v1", engine::DateText::RoundTrip(lastDailyQuestResetCheckTime_));
  VoziDAZ::SetBool("QuestManager_InitialDailyQuestsGranted", initialDailyQuestsGrantedByTutorial_);
}

// Rebuilds the daily set from assets and stored keys. It expects the main record to be loaded
// already, because it replaces objects in the active and completed lists and may move the tracked
// quest to its new copy.
void QuestManager::LoadDailyQuestState() {
  if (!VoziDAZ::isInitialized) return;
  std::optional<int64_t> last = engine::DateText::ParseRoundTrip(VoziDAZ::GetString("lastActualDailyQuestResetTime_v1", ""));
  // Falls back to another key when the first holds no readable time. If neither does, the time is
  // the minimum, which makes the next check renew the set.
  if (!last) last = engine::DateText::ParseRoundTrip(VoziDAZ::GetString("lastDailyQuestRefreshTime_v2", ""));
  lastDailyQuestResetCheckTime_ = last.value_or(engine::DateText::kMinUnixMicros);
  dailyBonusAwardedThisCycle_ = VoziDAZ::GetBool("QuestManager_DailyQuest_BonusAwarded", false);
  initialDailyQuestsGrantedByTutorial_ = VoziDAZ::GetBool("QuestManager_InitialDailyQuestsGranted", false);

  currentDailyQuests_.clear();
  // The main record lists the open daily quests too, restored before this as copies of their own;
  // the daily keys hold their state. Those copies give way, so each daily quest is one object in
  // the daily list and in the open or the completed list, and progress reaches what both show.
  std::string trackedDaily;
  // The id is noted before the copies are removed, so that tracking can pass to the new object
  // with the same id below.
  if (trackedQuest_ && trackedQuest_->questType == QuestType::DailyQuest) trackedDaily = trackedQuest_->questID;
  std::erase_if(activeQuests_, [](const QuestPtr& q) { return q && q->questType == QuestType::DailyQuest; });
  std::string ids = VoziDAZ::GetString("activeDailyQuestIDs_v2", "");
  size_t start = 0;
  // For "a,b" the passes give "a" and then "b"; after the last id, start is set past the end,
  // which stops the loop.
  while (start <= ids.size()) {
    size_t comma = ids.find(',', start);
    std::string id = ids.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
    start = comma == std::string::npos ? ids.size() + 1 : comma + 1;
    const QuestData* asset = nullptr;
    for (const QuestAsset& q : allQuests)
      if (q && q->questID == id && q->questType == QuestType::DailyQuest) {
        asset = q.get();
        break;
      }
    // An id without a daily asset is left out, so a quest removed from the data or changed to
    // another type drops out of the set.
    if (!asset) continue;
    QuestPtr copy = asset->Copy();
    copy->isCompleted = VoziDAZ::GetBool(Key(*copy, "_Completed"), false);
    for (QuestObjectiveData& o : copy->objectives) {
      // Without an id the objective has no key of its own to read, so it keeps the state copied
      // from the asset.
      if (o.objectiveID.empty()) continue;
      int progress = VoziDAZ::GetInt(Key(*copy, "_Obj_" + o.objectiveID + "_Progress"), 0);
      // For a required amount of 5, a stored 7 becomes 5 and a stored -2 becomes 0. A negative
      // required amount is treated as 0.
      int clamped = std::max(0, std::min(progress, std::max(0, o.requiredAmount)));
      if (clamped != progress)
        engine::Log::Warning("Quests: stored progress " + std::to_string(progress) + " of daily " + copy->questID + "." +
                             o.objectiveID + " brought into 0.." + std::to_string(o.requiredAmount));
      o.currentProgress = clamped;
      o.isCompleted = VoziDAZ::GetBool(Key(*copy, "_Obj_" + o.objectiveID + "_Completed"), false);
    }
    // With every objective stored as done, the quest counts as completed even if its own flag was
    // not set, and the flag is written back. This does not go through CompleteQuestInternal, so no
    // reward is paid here.
    if (!copy->isCompleted && !copy->objectives.empty() &&
        std::all_of(copy->objectives.begin(), copy->objectives.end(), [](const auto& o) { return o.isCompleted; })) {
      copy->isCompleted = true;
      VoziDAZ::SetBool(Key(*copy, "_Completed"), true);
    }
    currentDailyQuests_.push_back(copy);
    if (copy->isCompleted) {
      auto done = std::find_if(completedQuests_.begin(), completedQuests_.end(),
                               [&](const QuestPtr& q) { return q && q->questID == copy->questID; });
      // Replaces the entry with the same id instead of adding another, so the completed list and
      // the daily list share one object.
      if (done != completedQuests_.end()) *done = copy;
      else completedQuests_.push_back(copy);
    } else {
      activeQuests_.push_back(copy);
    }
    if (copy->questID == trackedDaily) trackedQuest_ = copy;
  }
  // The tracked daily did not come back with the set, so the pointer would keep an object that is
  // in no list and gets no progress.
  if (!trackedDaily.empty() && trackedQuest_ && trackedQuest_->questID == trackedDaily &&
      std::none_of(currentDailyQuests_.begin(), currentDailyQuests_.end(),
                   [&](const QuestPtr& q) { return q == trackedQuest_; }))
    trackedQuest_.reset();
  // Pays the bonus if the restored set is complete but the stored flag says it was not awarded.
  CheckAndAwardDailyBonus();
  UpdateBestTrackedQuest();
  OnDailyQuestsRefreshed();
  // A set stored without the grant flag is not kept; the first set has to come from
  // GrantInitialDailyQuests.
  if (!initialDailyQuestsGrantedByTutorial_ && !currentDailyQuests_.empty()) {
    for (const QuestPtr& q : currentDailyQuests_) RemoveFromActive(q.get());
    currentDailyQuests_.clear();
    RequestImmediateSave();
    OnDailyQuestsRefreshed();
  }
}

// Skips the comparison with the reset hour, but the tutorial condition still applies.
void QuestManager::Debug_ForceDailyQuestReset() { CheckAndPerformDailyQuestReset(true); }

void QuestManager::Debug_SetLastResetTimeToYesterday() {
  // The latest reset boundary is always less than 24 hours old, so a time exactly one day back
  // lies before it, and the next check sees a reset as due.
  lastDailyQuestResetCheckTime_ = NowMicros() - kDay * kMicros;
  VoziDAZ::SetString("lastActualDailyQuestResetTime_v1", engine::DateText::RoundTrip(lastDailyQuestResetCheckTime_));
  VoziDAZ::Save(false);
}

void QuestManager::Debug_CompleteAllCurrentDailyQuests() {
  // Walks a copy because listeners of the events below may change the daily list. The state is set
  // directly, so the quests' own rewards are not paid.
  for (const QuestPtr& q : std::vector<QuestPtr>(currentDailyQuests_)) {
    if (!q || q->isCompleted) continue;
    for (QuestObjectiveData& o : q->objectives) {
      if (o.isCompleted) continue;
      o.currentProgress = o.requiredAmount;
      o.isCompleted = true;
      OnDailyQuestObjectiveProgressUpdated(q.get(), &o);
      OnObjectiveProgressUpdated(q.get(), &o);
    }
    q->isCompleted = true;
    OnDailyQuestCompleted(q.get());
    OnQuestCompleted(q.get());
    completedQuests_.push_back(q);
  }
  // Run once after the loop, when all the quests count as completed; the bonus itself is paid as
  // in normal play.
  CheckAndAwardDailyBonus();
  RequestDelayedSave();
}

}  // namespace game
