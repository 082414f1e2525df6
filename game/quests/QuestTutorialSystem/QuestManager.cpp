/*
 * Holds the player's quests as private copies of shared quest assets and moves them from an active
 * list to a completed list. A progress report raises matching objectives, the last finished
 * objective completes the quest, and completion pays its rewards, files it and picks the tracked
 * quest again. Daily quests sit in the active list and in a list of their own under one shared
 * pointer, so reports treat them in a separate pass. Saved state is loaded only after the save
 * data is ready, the main record before the daily one. Changes to the quest lists or to progress
 * end in a save request.
 */
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

#include <algorithm>
#include <cctype>
#include <utility>

#include "engine/core/World.hpp"
#include "game/core/Analytics/AnalyticsEvents.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/Managers/MobileNotificationManager.hpp"
#include "game/core/Vault.hpp"
#include "game/items/Data/ResourceType.hpp"
#include "game/items/Inventory/InventoryManager.hpp"
#include "game/items/ResourceManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestAssets.hpp"
#include "game/quests/QuestTutorialSystem/QuestResourceNames.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestNotificationUI.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestRewardPanel.hpp"

namespace game {

// ---------------------------------------------------------------- life

void QuestManager::Awake() {
  // A second manager removes itself before it subscribes to anything, so the first one keeps its
  // quests and its place as the instance.
  if (instance_ && instance_.Get() != this) {
    world().Destroy(&gameObject());
    return;
  }
  instance_ = this;
  if (allQuests.empty()) allQuests = QuestAssets::Default();
  // The pool is rebuilt from allQuests, so it has to come after the default assets are filled in;
  // whatever it held before is dropped.
  allAvailableDailyQuestPool.clear();
  for (const QuestAsset& q : allQuests)
    if (q && q->questType == QuestType::DailyQuest) allAvailableDailyQuestPool.push_back(q);
  // The handlers hold a Ref and test it on each call, so a pause or quit that arrives once the
  // manager is gone does nothing.
  engine::Ref<QuestManager> self = this;
  pauseToken_ = world().applicationPause.Add([self](bool paused) {
    if (self && paused) self->OnPauseOrQuit();
  });
  quitToken_ = world().applicationQuit.Add([self] {
    if (self) self->OnPauseOrQuit();
  });
  // Raised last, when assets and pool are ready. The saved quests are not loaded yet at this
  // point; that waits for Initialize.
  OnInstanceRegistered(this);
}

void QuestManager::Start() {
  // Awake may have given this object up as a duplicate; it must not load or save quests.
  if (instance_.Get() != this) return;
  if (VoziDAZ::isInitialized) {
    Initialize();
    return;
  }
  engine::Ref<QuestManager> self = this;
  // The save data is not there yet, so loading waits for its event. The flag below tells
  // Initialize and OnDestroy that there is a subscription to remove.
  dataLoadedToken_ = VoziDAZ::OnDataLoaded.Add([self] {
    if (self) self->Initialize();
  });
  listeningForData_ = true;
}

void QuestManager::Initialize() {
  if (listeningForData_) {
    VoziDAZ::OnDataLoaded.Remove(dataLoadedToken_);
    listeningForData_ = false;
  }
  // Loading twice would replace live progress and start a second daily check routine, so later
  // calls stop here.
  if (initialized_) return;
  initialized_ = true;
  // The order matters: the daily load throws out the daily copies that the main record restored
  // and puts its own in their place, so it must run second.
  LoadQuestProgress();
  LoadDailyQuestState();
  StartRoutine(DailyCheckRoutine());
  UpdateBestTrackedQuest();
  if (MobileNotificationManager* reminder = MobileNotificationManager::Instance())
    reminder->ScheduleNextDailyQuestNotification();
}

void QuestManager::OnDestroy() {
  if (listeningForData_) VoziDAZ::OnDataLoaded.Remove(dataLoadedToken_);
  listeningForData_ = false;
  world().applicationPause.Remove(pauseToken_);
  world().applicationQuit.Remove(quitToken_);
  // A duplicate owns no quest state, so it leaves without writing to the save store or clearing
  // the real instance.
  if (instance_.Get() != this) return;
  // A scene change takes this manager; what it has not written yet goes into the save store now,
  // where the next scene's manager reads it.
  if (isQuestDataDirty_ || saveDataCoroutine_) {
    SaveQuestProgress();
    SaveDailyQuestState();
    VoziDAZ::Save(false);
    isQuestDataDirty_ = false;
  }
  // Gives up the slot after the last save, so that the next manager's Awake can claim it.
  instance_.Reset();
}

// Checks one second after loading and then about once a minute. The 60 second wait is longer than
// the 55 second gap that ScheduledDailyQuestCheck demands, so the routine's own repeated checks
// are not turned away.
engine::Routine QuestManager::DailyCheckRoutine() {
  co_await engine::WaitSeconds{1.0f};
  while (true) {
    ScheduledDailyQuestCheck();
    co_await engine::WaitSeconds{60.0f};
  }
}

// ---------------------------------------------------------------- lookups

QuestPtr QuestManager::FindActive(const std::string& questID) const {
  for (const QuestPtr& q : activeQuests_)
    if (q && q->questID == questID) return q;
  return nullptr;
}

QuestPtr QuestManager::FindCompleted(const std::string& questID) const {
  for (const QuestPtr& q : completedQuests_)
    if (q && q->questID == questID) return q;
  return nullptr;
}

// Turns a raw pointer back into the owning one by searching the three lists. Callers need it to
// keep a quest alive while it moves between lists; a quest in none of them gives null.
QuestPtr QuestManager::Shared(QuestData* quest) const {
  if (!quest) return nullptr;
  for (const auto* list : {&activeQuests_, &completedQuests_, &currentDailyQuests_})
    for (const QuestPtr& q : *list)
      if (q.get() == quest) return q;
  return nullptr;
}

const QuestData* QuestManager::FindAsset(const std::string& questID) const {
  for (const QuestAsset& q : allQuests)
    if (q && q->questID == questID) return q.get();
  return nullptr;
}

bool QuestManager::IsQuestActive(const std::string& questID) const {
  if (questID.empty()) return false;
  QuestPtr q = FindActive(questID);
  return q && !q->isCompleted;
}

// The completed list is asked first. The active list is asked too, because a quest can carry the
// completed flag before it has been moved.
bool QuestManager::IsQuestCompleted(const std::string& questID) const {
  if (questID.empty()) return false;
  if (QuestPtr q = FindCompleted(questID)) return q->isCompleted;
  if (QuestPtr q = FindActive(questID)) return q->isCompleted;
  return false;
}

// The pointer is borrowed from the lists: it stays good only as long as one of them, or another
// QuestPtr, still holds the quest.
QuestData* QuestManager::GetQuest(const std::string& questID) const {
  if (questID.empty()) return nullptr;
  if (QuestPtr q = FindActive(questID)) return q.get();
  if (QuestPtr q = FindCompleted(questID)) return q.get();
  return nullptr;
}

QuestObjectiveData* QuestManager::GetQuestObjective(const std::string& questID, const std::string& objectiveID) const {
  QuestData* quest = GetQuest(questID);
  if (!quest || objectiveID.empty()) return nullptr;
  for (QuestObjectiveData& o : quest->objectives)
    if (o.objectiveID == objectiveID) return &o;
  return nullptr;
}

bool QuestManager::IsObjectiveCompleted(const std::string& questID, const std::string& objectiveID) const {
  QuestObjectiveData* o = GetQuestObjective(questID, objectiveID);
  return o && o->isCompleted;
}

// Share of finished objectives, not of their amounts: 2 of 3 done gives about 0.67 even if the
// third is half way. Only the active list is searched, so a quest already moved to the completed
// list gives 0.
float QuestManager::GetQuestProgress(const std::string& questID) const {
  QuestPtr q = questID.empty() ? nullptr : FindActive(questID);
  if (!q || q->objectives.empty()) return 0;
  int done = 0;
  for (const QuestObjectiveData& o : q->objectives)
    if (o.isCompleted) ++done;
  return static_cast<float>(done) / static_cast<float>(q->objectives.size());
}

float QuestManager::GetObjectiveProgress(const std::string& questID, const std::string& objectiveID) const {
  QuestObjectiveData* o = GetQuestObjective(questID, objectiveID);
  // Also keeps the division below from running with a zero amount. Otherwise 3 of 12 gives 0.25.
  if (!o || o->requiredAmount <= 0) return 0;
  return static_cast<float>(o->currentProgress) / static_cast<float>(o->requiredAmount);
}

QuestObjectiveData* QuestManager::GetFirstIncompleteObjective(const std::string& questID) const {
  QuestData* quest = GetQuest(questID);
  if (!quest) return nullptr;
  for (QuestObjectiveData& o : quest->objectives)
    if (!o.isCompleted) return &o;
  return nullptr;
}

QuestObjectiveData* QuestManager::GetFirstIncompleteObjectiveForTrackedQuest() const {
  if (!trackedQuest_) return nullptr;
  for (QuestObjectiveData& o : trackedQuest_->objectives)
    if (!o.isCompleted) return &o;
  return nullptr;
}

// ---------------------------------------------------------------- starting

void QuestManager::ReportStarted(const QuestData& quest) const {
  AnalyticsEvents::QuestStarted(quest.questID, quest.questName, QuestTypeName(quest.questType));
}

// Takes any quest data, whether or not it is in allQuests, and refuses an id that is already open
// or completed.
void QuestManager::StartQuest(const QuestData* questData, bool suppressNotification) {
  if (!questData || IsQuestActive(questData->questID) || IsQuestCompleted(questData->questID)) return;
  // The asset is a shared template, so progress is kept on a reset copy and the asset stays as it
  // was for the next start.
  QuestPtr copy = questData->Copy();
  copy->ResetQuestProgress();
  activeQuests_.push_back(copy);
  ReportStarted(*copy);
  OnQuestAdded(copy.get());
  if (!suppressNotification)
    if (QuestNotificationUI* toast = questNotificationUI.Get()) toast->ShowNotification(copy->questName);
  UpdateBestTrackedQuest();
  RequestImmediateSave();
}

// Starts a quest from allQuests by id. An unknown id is ignored without a message, and an id found
// in either list is refused whatever its completed flag says.
void QuestManager::AddQuest(const std::string& questID, bool suppressNotification) {
  if (questID.empty() || FindActive(questID) || FindCompleted(questID)) return;
  const QuestData* asset = FindAsset(questID);
  if (!asset) return;
  QuestPtr copy = asset->Copy();
  copy->ResetQuestProgress();
  activeQuests_.push_back(copy);
  ReportStarted(*copy);
  OnQuestAdded(copy.get());
  if (!suppressNotification)
    if (QuestNotificationUI* toast = questNotificationUI.Get()) toast->ShowNotification(copy->questName);
  if (!trackedQuest_ && activeQuests_.size() == 1) SetTrackedQuest(copy.get());
  UpdateBestTrackedQuest();
  RequestImmediateSave();
}

// ---------------------------------------------------------------- progress

namespace {
// An empty targetID on the objective accepts every target of its type. Finished objectives no
// longer match, so a repeated report cannot complete one twice.
bool Matches(const QuestObjectiveData& o, ObjectiveType type, const std::string& targetId) {
  return o.objectiveType == type && (o.targetID.empty() || o.targetID == targetId) && !o.isCompleted;
}

// Sums in 64 bits so that a large amount cannot overflow int, then keeps the result in
// 0..requiredAmount. With 8 of 10 done, adding 5 gives 13 and is stored as 10; adding -20 gives
// -12 and is stored as 0.
void AddClamped(QuestObjectiveData& o, int amount) {
  int64_t next = static_cast<int64_t>(o.currentProgress) + amount;
  next = std::max<int64_t>(0, std::min<int64_t>(next, o.requiredAmount));
  o.currentProgress = static_cast<int>(next);
}
}  // namespace

// Sends one report to each open objective it fits. The first pass serves ordinary quests and the
// second the daily set, each with its own events and completion check.
void QuestManager::UpdateObjectiveProgress(ObjectiveType type, const std::string& targetId, int amount) {
  bool changed = false;
  // Both passes walk copies: completions, payments and nested reports change the live lists.
  const std::vector<QuestPtr> active = activeQuests_;
  for (const QuestPtr& quest : active) {
    // Daily quests are in the active list too. Without this skip a report of 3 would count as 6
    // for them, once here and once in the second pass.
    if (!quest || quest->isCompleted || quest->questType == QuestType::DailyQuest) continue;
    for (size_t i = 0; i < quest->objectives.size(); ++i) {
      // This runs before the match test, so an open ordinary quest with at least one objective is
      // enough to set the hub event, whatever that objective asks for.
      if (targetId == "comp_3_arena" || targetId == "8level_arena_tut")
        if (GameManager* gm = GameManager::instance())
          gm->eventToTriggerOnHubLoad = targetId == "comp_3_arena" ? "HubLoadedAfterWave3" : "HubLoadedAfterWave8";
      QuestObjectiveData& o = quest->objectives[i];
      if (!Matches(o, type, targetId)) continue;
      AddClamped(o, amount);
      if (o.currentProgress >= o.requiredAmount) {
        // Set before the event and the check below: listeners see the finished state, and a nested
        // report can no longer match this objective.
        o.isCompleted = true;
        OnObjectiveCompleted(quest.get(), &o);
        // This may move the quest out of activeQuests_. The local copy of the list still owns it,
        // so the objective reference stays valid for the event that follows.
        CheckQuestCompletion(quest.get());
      }
      OnObjectiveProgressUpdated(quest.get(), &o);
      changed = true;
    }
  }
  // Copied only after the first pass, so it includes daily changes that completions or listeners
  // made there.
  const std::vector<QuestPtr> daily = currentDailyQuests_;
  for (const QuestPtr& quest : daily) {
    if (!quest || quest->isCompleted) continue;
    for (QuestObjectiveData& o : quest->objectives) {
      if (!Matches(o, type, targetId)) continue;
      AddClamped(o, amount);
      if (o.currentProgress < o.requiredAmount) {
        OnDailyQuestObjectiveProgressUpdated(quest.get(), &o);
      } else {
        o.isCompleted = true;
        OnDailyQuestObjectiveProgressUpdated(quest.get(), &o);
        // Dailies go through their own check, which adds the daily event, the set bonus and a
        // write of the daily keys to the usual completion.
        CheckDailyQuestCompletion(quest.get());
      }
      changed = true;
    }
  }
  // One delayed save covers the whole report, however many objectives it touched. A completed
  // quest has already asked for an immediate save by itself.
  if (changed) RequestDelayedSave();
}

// Moves a single objective of an active quest, named by exact ids, without looking at type or
// target. An unknown id or a finished objective changes nothing and asks for no save.
void QuestManager::UpdateObjectiveProgress(const std::string& questID, const std::string& objectiveID, int amount) {
  QuestPtr quest = FindActive(questID);
  if (!quest) return;
  QuestObjectiveData* o = nullptr;
  for (QuestObjectiveData& candidate : quest->objectives)
    if (candidate.objectiveID == objectiveID) {
      o = &candidate;
      break;
    }
  if (!o || o->isCompleted) return;
  AddClamped(*o, amount);
  if (o->currentProgress >= o->requiredAmount) o->isCompleted = true;
  OnObjectiveProgressUpdated(quest.get(), o);
  if (o->isCompleted) {
    OnObjectiveCompleted(quest.get(), o);
    CheckQuestCompletion(quest.get());
  }
  RequestDelayedSave();
}

void QuestManager::CheckQuestCompletion(QuestData* quest) {
  // A quest without objectives would pass the loop below at once, so it is kept from completing by
  // itself; CompleteQuest can still finish it.
  if (!quest || quest->objectives.empty()) return;
  for (const QuestObjectiveData& o : quest->objectives)
    if (!o.isCompleted) return;
  CompleteQuest(quest->questID);
}

// ---------------------------------------------------------------- completion

void QuestManager::CompleteQuest(const std::string& questID) {
  if (QuestPtr q = FindActive(questID)) CompleteQuestInternal(q, false);
}

// Compares objects, not ids, so another copy with the same id stays in the list.
void QuestManager::RemoveFromActive(const QuestData* quest) {
  auto it = std::find_if(activeQuests_.begin(), activeQuests_.end(), [&](const QuestPtr& q) { return q.get() == quest; });
  if (it != activeQuests_.end()) activeQuests_.erase(it);
}

// The pointer passed in must not be a reference to an element of activeQuests_, because the erase
// shifts the elements and the reference would then name another quest or none. The callers here
// pass pointers of their own.
void QuestManager::MoveToCompleted(const QuestPtr& quest) {
  RemoveFromActive(quest.get());
  if (std::none_of(completedQuests_.begin(), completedQuests_.end(), [&](const QuestPtr& q) { return q == quest; }))
    completedQuests_.push_back(quest);
}

// The one path that pays and files a quest. A force completion arrives with isCompleted already
// set, so the flag argument lets it past the early exit; it also leaves out the reward panel and
// its sound.
void QuestManager::CompleteQuestInternal(const QuestPtr& quest, bool calledFromForceComplete) {
  if (!quest) return;
  // Already completed means already handled: the quest is at most moved to the right list, and
  // nothing is paid again.
  if (quest->isCompleted && !calledFromForceComplete) {
    if (std::any_of(activeQuests_.begin(), activeQuests_.end(), [&](const QuestPtr& q) { return q == quest; }))
      MoveToCompleted(quest);
    return;
  }
  if (!calledFromForceComplete && !quest->rewards.empty())
    if (QuestRewardPanel* panel = rewardPanel.Get()) {
      panel->ShowRewards(quest->rewards);
      if (AudioManager* audio = AudioManager::Instance())
        audio->PlaySound(SoundType::QuestCompleted, transform().position());
    }
  // Paid while the quest is still open: its objectives are all done, so a nested report from a
  // payment cannot reach it.
  for (const QuestRewardData& reward : quest->rewards) PayReward(reward);
  quest->isCompleted = true;
  AnalyticsEvents::QuestCompleted(quest->questID, quest->questName, QuestTypeName(quest->questType));
  MoveToCompleted(quest);
  OnQuestCompleted(quest.get());
  UpdateBestTrackedQuest();
  RequestImmediateSave();
}

void QuestManager::PayWhenLoaded(std::function<void()> payment) {
  if (!VoziDAZLoader::isLoadingData) {
    payment();
    return;
  }
  // The payment is passed as a parameter, which the coroutine keeps in its own frame. A capture
  // would belong to the temporary lambda and be gone after the first wait. The routine is started
  // on the world, not on this component.
  world().StartRoutine([](std::function<void()> pay) -> engine::Routine {
    co_await engine::WaitUntil([] { return !VoziDAZLoader::isLoadingData; });
    pay();
  }(std::move(payment)));
}

void QuestManager::PayReward(const QuestRewardData& reward) {
  // Copied out because the payment may run much later; the lambdas must not refer back to the
  // reward. The managers are likewise looked up only when the payment runs.
  const int amount = reward.amount;
  switch (reward.rewardType) {
    case RewardType::Gold:
      PayWhenLoaded([amount] { Vault::PlusGold(amount); });
      break;
    case RewardType::ExperiencePoints:
      PayWhenLoaded([amount] {
        if (GameManager* gm = GameManager::instance()) gm->AddExperienceToPlayer(static_cast<float>(amount));
      });
      break;
    case RewardType::Item:
      if (const ItemData* item = reward.itemToGrant)
        PayWhenLoaded([item, amount] {
          if (InventoryManager* inv = InventoryManager::Instance()) inv->AddItem(item, amount, 1);
        });
      break;
    case RewardType::Resource: {
      auto type = QuestResourceNames::Parse(reward.itemOrCurrencyID);
      // A name that does not parse to a resource type pays nothing.
      if (!type) break;
      ResourceType t = *type;
      PayWhenLoaded([t, amount] {
        if (ResourceManager* resources = ResourceManager::Instance()) resources->AddResource(t, amount);
      });
      break;
    }
    case RewardType::CurrencyToken:
      if (reward.itemOrCurrencyID == "ArenaTickets")
        PayWhenLoaded([amount] { Vault::PlusArenaTickets(amount); });
      else if (reward.itemOrCurrencyID == "TalentPoints")
        PayWhenLoaded([amount] { Vault::PlusTalentPoints(amount); });
      break;
    case RewardType::Ally:
      break;
  }
}

// Finishes a quest whatever its state, even one that was never started: that one is copied from
// its asset. It then pays as usual, but shows no reward panel.
void QuestManager::ForceCompleteQuest(const std::string& questID) {
  if (questID.empty()) return;
  QuestPtr quest = Shared(GetQuest(questID));
  if (!quest) {
    const QuestData* asset = FindAsset(questID);
    if (!asset) return;
    quest = asset->Copy();
    quest->ResetQuestProgress();
  }
  // A quest that is already completed is only filed, so forcing it twice does not pay twice.
  if (quest->isCompleted) {
    if (std::any_of(activeQuests_.begin(), activeQuests_.end(), [&](const QuestPtr& q) { return q == quest; }))
      MoveToCompleted(quest);
    return;
  }
  for (QuestObjectiveData& o : quest->objectives) {
    if (o.isCompleted) continue;
    o.isCompleted = true;
    o.currentProgress = o.requiredAmount;
    OnObjectiveCompleted(quest.get(), &o);
    OnObjectiveProgressUpdated(quest.get(), &o);
  }
  // Set before the payments so that UpdateObjectiveProgress skips this quest if a payment leads to
  // another report.
  quest->isCompleted = true;
  bool held = std::any_of(activeQuests_.begin(), activeQuests_.end(), [&](const QuestPtr& q) { return q == quest; }) ||
              std::any_of(completedQuests_.begin(), completedQuests_.end(), [&](const QuestPtr& q) { return q == quest; });
  // A quest made from its asset is in no list yet; it joins the active one and is moved on from
  // there like any other.
  if (!held) activeQuests_.push_back(quest);
  CompleteQuestInternal(quest, true);
}

// The quest is dropped without going to the completed list, so the same id can be started again
// later, from zero progress.
void QuestManager::AbandonQuest(const std::string& questID) {
  QuestPtr q = FindActive(questID);
  if (!q) return;
  RemoveFromActive(q.get());
  UpdateBestTrackedQuest();
  RequestImmediateSave();
}

// ---------------------------------------------------------------- tracking

void QuestManager::UpdateBestTrackedQuest() {
  QuestData* best = nullptr;
  for (QuestType type : {QuestType::MainStory, QuestType::TutorialQuest}) {
    for (const QuestPtr& q : activeQuests_)
      if (q && q->questType == type && !q->isCompleted) {
        best = q.get();
        break;
      }
    if (best) break;
  }
  if (!best)
    for (const QuestPtr& q : currentDailyQuests_)
      if (q && !q->isCompleted) {
        best = q.get();
        break;
      }
  SetTrackedQuest(best);
}

void QuestManager::SetTrackedQuest(QuestData* quest) {
  QuestPtr shared;
  if (quest) {
    for (const auto* list : {&activeQuests_, &currentDailyQuests_})
      for (const QuestPtr& q : *list)
        if (q.get() == quest) shared = q;
    // A quest this manager does not hold as active or daily is refused and the current one stays.
    // Passing null is different: it clears the tracking.
    if (!shared) return;
  }
  // UpdateBestTrackedQuest ends here after nearly every list change, so an unchanged choice must
  // not raise the event or ask for a save.
  if (shared == trackedQuest_) return;
  trackedQuest_ = shared;
  OnTrackedQuestChanged(trackedQuest_.get());
  RequestImmediateSave();
}

// Raises the event and asks for a save even if the quest is already tracked. The choice lasts
// until UpdateBestTrackedQuest next runs, for example when a quest starts or completes.
void QuestManager::SetTrackedQuest(const std::string& questID) {
  QuestPtr q = FindActive(questID);
  if (!q) return;
  trackedQuest_ = q;
  OnTrackedQuestChanged(q.get());
  RequestImmediateSave();
}

}  // namespace game
