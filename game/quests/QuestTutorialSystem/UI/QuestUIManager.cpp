/*
 * Shows QuestManager's state on screen: a tracker for one quest, a log with a main and a daily
 * list, and the daily counters, bonus and countdown. While enabled it listens to the manager's
 * events, which refresh the affected texts and rebuild the log only if it is shown. Button clicks
 * choose currentFilterType, which decides what PopulateQuestLog lists, so the filter must be set
 * before the list is built. Update only keeps the countdown current.
 */
#include "game/quests/QuestTutorialSystem/UI/QuestUIManager.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/ScrollRect.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Managers/AudioManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/UI/QuestLogEntryController.hpp"

namespace game {

namespace {
void SetText(const engine::Ref<engine::Text>& text, const std::string& value) {
  if (engine::Text* t = text.Get()) t->text = value;
}
// An unassigned object is ignored, so callers can pass optional widgets without checking them.
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (engine::GameObject* go = object.Get()) go->SetActive(shown);
}
// Tutorial quests count as main quests, both in the tracker's count and in the main list.
bool IsMain(const QuestData& q) { return q.questType == QuestType::MainStory || q.questType == QuestType::TutorialQuest; }
std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  return s;
}
}  // namespace

void QuestUIManager::Awake() {
  // The first instance keeps the place; a later one does not replace it.
  if (!instance_) instance_ = this;
}

void QuestUIManager::OnDestroy() {
  OpenWindows::SetOpen(*this, false);
  // Only the registered instance clears the pointer, so destroying a second one leaves the first
  // reachable.
  if (instance_.Get() == this) instance_.Reset();
}

void QuestUIManager::OnEnable() {
  Subscribe();
  // Before Start has run, binding is left to Start; on later enables it has to be redone here
  // because OnDisable removed the listeners.
  if (started_) BindButtons();
}

void QuestUIManager::Start() {
  started_ = true;
  Show(questTrackerPanel, false);
  Show(questLogPanel, false);
  BindButtons();
  // May show the tracker panel again, which was hidden just above, once there is a manager to read
  // from.
  UpdateQuestTracker();
  UpdateFilterButtonsUI();
  UpdateDailyQuestCounters();
  UpdateDailyBonusInfoUI();
}

void QuestUIManager::OnDisable() {
  // The filter is remembered only if the log is already closed at this moment; OpenQuestLog starts
  // from the remembered one.
  if (engine::GameObject* log = questLogPanel.Get(); log && !log->activeSelf()) lastActiveFilterType = currentFilterType;
  Unsubscribe();
  UnbindButtons();
}

// Adds one token per event to tokens_ in a fixed order that Unsubscribe repeats by index, so an
// event added or moved here must be added or moved there as well. Without a manager nothing is
// subscribed, and the next OnEnable tries again.
void QuestUIManager::Subscribe() {
  QuestManager* qm = questManager.Get();
  if (!qm || subscribed_) return;
  // Remembers which manager issued the tokens, so they are returned to that one even if
  // questManager is changed later.
  subscribed_ = qm;
  // The handlers hold a Ref and look it up on each event, so they do nothing once this object is
  // gone.
  engine::Ref<QuestUIManager> self = this;
  auto rebuildIfShown = [self] {
    if (QuestUIManager* ui = self.Get(); ui && ui->IsLogShown()) ui->PopulateQuestLog();
  };
  // Daily events leave the main list as it is; only a visible daily list is rebuilt.
  auto dailyRebuild = [self] {
    QuestUIManager* ui = self.Get();
    if (ui && ui->IsLogShown() && ui->currentFilterType == QuestFilterType::Daily) ui->PopulateQuestLog();
  };
  tokens_.push_back(qm->OnQuestAdded.Add([self, rebuildIfShown](QuestData*) {
    if (QuestUIManager* ui = self.Get()) ui->UpdateQuestTracker();
    rebuildIfShown();
  }));
  tokens_.push_back(qm->OnQuestCompleted.Add([self, rebuildIfShown](QuestData*) {
    if (QuestUIManager* ui = self.Get()) ui->UpdateQuestTracker();
    rebuildIfShown();
  }));
  tokens_.push_back(qm->OnObjectiveProgressUpdated.Add([self, rebuildIfShown](QuestData* quest, QuestObjectiveData*) {
    QuestUIManager* ui = self.Get();
    QuestManager* m = ui ? ui->questManager.Get() : nullptr;
    // The tracker shows progress for one quest, so progress on another one does not redraw it. An
    // open log is rebuilt either way, as it lists more than the tracked quest.
    if (ui && m && quest && quest == m->CurrentTrackedQuest()) ui->UpdateQuestTracker();
    rebuildIfShown();
  }));
  tokens_.push_back(qm->OnTrackedQuestChanged.Add([self](QuestData*) {
    if (QuestUIManager* ui = self.Get()) ui->UpdateQuestTracker();
  }));
  tokens_.push_back(qm->OnDailyQuestsRefreshed.Add([self, dailyRebuild] {
    if (QuestUIManager* ui = self.Get()) {
      ui->UpdateDailyQuestCounters();
      ui->UpdateDailyBonusInfoUI();
    }
    dailyRebuild();
  }));
  tokens_.push_back(qm->OnDailyQuestCompleted.Add([self, dailyRebuild](QuestData*) {
    if (QuestUIManager* ui = self.Get()) {
      ui->UpdateDailyQuestCounters();
      ui->UpdateDailyBonusInfoUI();
    }
    dailyRebuild();
  }));
  tokens_.push_back(qm->OnDailyQuestObjectiveProgressUpdated.Add([self, dailyRebuild](QuestData*, QuestObjectiveData*) {
    // Runs for any daily quest, because the tracker falls back to a daily quest when no unfinished
    // quest is tracked.
    if (QuestUIManager* ui = self.Get()) ui->UpdateQuestTracker();
    dailyRebuild();
  }));
  tokens_.push_back(qm->OnDailyBonusStatusChanged.Add([self] {
    if (QuestUIManager* ui = self.Get()) ui->UpdateDailyBonusInfoUI();
  }));
}

void QuestUIManager::Unsubscribe() {
  // If the manager no longer exists there is nothing to remove from, and the tokens are simply
  // dropped.
  if (QuestManager* qm = subscribed_.Get()) {
    size_t i = 0;
    qm->OnQuestAdded.Remove(tokens_[i++]);
    qm->OnQuestCompleted.Remove(tokens_[i++]);
    qm->OnObjectiveProgressUpdated.Remove(tokens_[i++]);
    qm->OnTrackedQuestChanged.Remove(tokens_[i++]);
    qm->OnDailyQuestsRefreshed.Remove(tokens_[i++]);
    qm->OnDailyQuestCompleted.Remove(tokens_[i++]);
    qm->OnDailyQuestObjectiveProgressUpdated.Remove(tokens_[i++]);
    qm->OnDailyBonusStatusChanged.Remove(tokens_[i++]);
  }
  tokens_.clear();
  subscribed_.Reset();
}

void QuestUIManager::BindButtons() {
  // Makes repeated calls harmless: Start and OnEnable both bind, but a second set of listeners
  // would run each action twice per click.
  if (!buttonTokens_.empty()) return;
  engine::Ref<QuestUIManager> self = this;
  // Each token is stored together with its button, so UnbindButtons can pair them again and skip a
  // button that was destroyed.
  auto bind = [&](const engine::Ref<engine::Button>& button, void (QuestUIManager::*action)()) {
    if (engine::Button* b = button.Get())
      buttonTokens_.emplace_back(button, b->onClick.AddListener([self, action] {
        if (QuestUIManager* ui = self.Get()) (ui->*action)();
      }));
  };
  bind(openQuestLogButton, &QuestUIManager::OpenQuestLog);
  bind(closeQuestLogButton, &QuestUIManager::CloseQuestLog);
  bind(mainQuestsButton, &QuestUIManager::ShowMainQuests);
  bind(dailyQuestsButton, &QuestUIManager::ShowDailyQuests);
}

void QuestUIManager::UnbindButtons() {
  for (auto& [button, token] : buttonTokens_)
    if (engine::Button* b = button.Get()) b->onClick.RemoveListener(token);
  buttonTokens_.clear();
}

bool QuestUIManager::IsLogShown() const {
  engine::GameObject* log = questLogPanel.Get();
  return log && log->activeSelf();
}

// Describes only the first unfinished objective. With "Collect herbs" at 2 of 5 the result is "-
// Collect herbs (2/5)"; a required amount below 2 gets no counter. A quest without objectives also
// ends at the closing "All objectives completed!".
std::string QuestUIManager::TrackerLine(const QuestData& quest) {
  for (const QuestObjectiveData& o : quest.objectives) {
    if (o.isCompleted) continue;
    std::string text = !o.description.empty()           ? o.description
                       : !o.descriptionOverride.empty() ? o.descriptionOverride
                                                        : std::string(ObjectiveTypeName(o.objectiveType));
    std::string line = "- " + text;
    if (o.requiredAmount >= 2)
      line += " (" + std::to_string(o.currentProgress) + "/" + std::to_string(o.requiredAmount) + ")";
    return TrimEnd(line);
  }
  return "All objectives completed!";
}

void QuestUIManager::UpdateQuestTracker() {
  QuestManager* qm = questManager.Get();
  engine::GameObject* panel = questTrackerPanel.Get();
  // Without a manager the panel is hidden and the count reads 0; without a panel only the count is
  // set.
  if (!qm || !panel) {
    if (panel) panel->SetActive(false);
    SetText(activeQuestsCountText, "0");
    return;
  }
  // Counts unfinished main and daily quests together: two main and three daily give 5. Active
  // quests of other types are left out.
  int count = 0;
  for (const QuestPtr& q : qm->ActiveQuests())
    if (q && !q->isCompleted && IsMain(*q)) ++count;
  for (const QuestPtr& q : qm->CurrentDailyQuests())
    if (q && !q->isCompleted) ++count;
  SetText(activeQuestsCountText, std::to_string(count));
  const QuestData* shown = qm->CurrentTrackedQuest();
  // A tracked quest that is missing or finished gives way to the first unfinished daily quest in
  // list order.
  if (!shown || shown->isCompleted) {
    shown = nullptr;
    for (const QuestPtr& q : qm->CurrentDailyQuests())
      if (q && !q->isCompleted) {
        shown = q.get();
        break;
      }
  }
  panel->SetActive(true);
  if (!shown) {
    SetText(questTrackerTitleText, "No active quests");
    SetText(questTrackerObjectivesText, "");
    // The empty objectives line is switched off as well; the normal path below has to switch it on
    // again.
    if (engine::Text* t = questTrackerObjectivesText.Get()) t->gameObject().SetActive(false);
    return;
  }
  SetText(questTrackerTitleText, shown->questName);
  SetText(questTrackerObjectivesText, TrackerLine(*shown));
  if (engine::Text* t = questTrackerObjectivesText.Get()) t->gameObject().SetActive(true);
}

void QuestUIManager::UpdateFilterButtonsUI() {
  Show(mainQuestsButtonHighlight, currentFilterType == QuestFilterType::Main);
  Show(dailyQuestsButtonHighlight, currentFilterType == QuestFilterType::Daily);
  Show(dailyQuestsExclusiveObject, currentFilterType == QuestFilterType::Daily);
}

void QuestUIManager::UpdateDailyQuestCounters() {
  QuestManager* qm = questManager.Get();
  if (!qm) {
    SetText(dailyQuestsCompletedCountText, "Completed: -/-");
    return;
  }
  SetText(dailyQuestsCompletedCountText, "Completed: " + std::to_string(qm->GetCompletedDailyQuestsCount()) + "/" +
                                             std::to_string(qm->CurrentDailyQuests().size()));
}

// Writes to the same text as UpdateDailyQuestCounters, but its total is
// numberOfDailyQuestsToSelect instead of the length of the current list, and without a manager the
// text stays as it was.
void QuestUIManager::UpdateDailyQuestCounter() {
  QuestManager* qm = questManager.Get();
  if (!qm) return;
  SetText(dailyQuestsCompletedCountText, "Quests completed: " + std::to_string(qm->GetCompletedDailyQuestsCount()) +
                                             "/" + std::to_string(qm->numberOfDailyQuestsToSelect));
}

void QuestUIManager::UpdateDailyBonusInfoUI() {
  QuestManager* qm = questManager.Get();
  if (!qm) {
    SetText(dailyBonusGoldText, "0");
    SetText(dailyBonusExperienceText, "0");
    Show(dailyBonusReceivedIndicator, false);
    return;
  }
  SetText(dailyBonusGoldText, std::to_string(qm->dailyBonusRewardGold));
  SetText(dailyBonusExperienceText, std::to_string(qm->dailyBonusRewardExperience));
  Show(dailyBonusReceivedIndicator, qm->DailyBonusAwardedThisCycle());
}

void QuestUIManager::OpenQuestLog() {
  QuestManager* qm = questManager.Get();
  engine::GameObject* log = questLogPanel.Get();
  if (!log || !qm) return;
  // Finished quests count here too, since the log still lists them below the open ones.
  bool hasMain = false;
  for (const QuestPtr& q : qm->ActiveQuests())
    if (q && IsMain(*q)) hasMain = true;
  bool hasDaily = !qm->CurrentDailyQuests().empty();
  if (engine::Button* b = mainQuestsButton.Get()) b->interactable = hasMain;
  if (engine::Button* b = dailyQuestsButton.Get()) b->interactable = hasDaily;
  QuestFilterType filter = lastActiveFilterType;
  // Starts from the remembered filter and leaves it only when its list is empty: Main without main
  // quests becomes Daily if there are daily ones, Daily with only main quests becomes Main, and
  // with neither the daily view opens.
  if (filter == QuestFilterType::Main && !hasMain && hasDaily) filter = QuestFilterType::Daily;
  else if (filter == QuestFilterType::Daily && hasMain && !hasDaily) filter = QuestFilterType::Main;
  else if (!hasMain && !hasDaily) filter = QuestFilterType::Daily;
  if (filter != lastActiveFilterType) lastActiveFilterType = filter;
  // Has to be set before the highlights and the list are updated, as both read it.
  currentFilterType = filter;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlayUIOpenSound();
  log->SetActive(true);
  OpenWindows::SetOpen(*this, true);
  UpdateFilterButtonsUI();
  PopulateQuestLog();
  ScrollLogToTop();
}

void QuestUIManager::CloseQuestLog() {
  Show(questLogPanel, false);
  OpenWindows::SetOpen(*this, false);
}

void QuestUIManager::ShowMainQuests() {
  currentFilterType = lastActiveFilterType = QuestFilterType::Main;
  UpdateFilterButtonsUI();
  PopulateQuestLog();
  ScrollLogToTop();
}

void QuestUIManager::ShowDailyQuests() {
  // Unlike ShowMainQuests this leaves lastActiveFilterType alone, so the choice is not remembered
  // at this point.
  currentFilterType = QuestFilterType::Daily;
  UpdateFilterButtonsUI();
  UpdateDailyQuestCounters();
  UpdateDailyBonusInfoUI();
  PopulateQuestLog();
  ScrollLogToTop();
}

// A list shown anew starts at its top; a rebuild while it is shown (a kill, a reward) keeps where
// the player scrolled to.
void QuestUIManager::ScrollLogToTop() {
  engine::GameObject* area = questLogContentArea.Get();
  if (engine::ScrollRect* scroll = area ? area->GetComponentInParent<engine::ScrollRect>(true) : nullptr)
    scroll->SetVerticalNormalizedPosition(1);
}

void QuestUIManager::PopulateQuestLog() {
  QuestManager* qm = questManager.Get();
  engine::Transform* area = questLogContentArea ? &questLogContentArea->transform() : nullptr;
  if (!qm || !area || questLogEntryPrefab.empty()) return;
  for (engine::Transform* child : area->children()) world().Destroy(&child->gameObject());
  std::vector<QuestPtr> list;
  if (currentFilterType == QuestFilterType::Main) {
    for (const QuestPtr& q : qm->ActiveQuests())
      if (q && IsMain(*q)) list.push_back(q);
  } else {
    // This list is taken over unfiltered, so the partition below checks for null entries.
    list = qm->GetCurrentDailyQuests();
  }
  // Moves unfinished quests to the front and keeps the order within both groups: finished A, open
  // B, finished C, open D becomes B, D, A, C. Null entries end up among the finished ones, and
  // Setup hides their rows.
  std::stable_partition(list.begin(), list.end(), [](const QuestPtr& q) { return q && !q->isCompleted; });
  for (const QuestPtr& q : list) {
    engine::GameObject* entry = world().Instantiate(questLogEntryPrefab, {}, 0, area);
    if (!entry) continue;
    if (auto* controller = entry->GetComponent<QuestLogEntryController>()) controller->Setup(q.get());
  }
}

void QuestUIManager::UpdateDailyQuestTimer() {
  QuestManager* qm = questManager.Get();
  engine::Text* text = dailyQuestsTimeRemainingText.Get();
  if (!qm || !text) return;
  double seconds = qm->GetTimeUntilNextReset();
  if (seconds > 0) {
    // Fractions of a second are cut off: 3725.8 becomes 3725 and is shown as 01:02:05.
    long total = static_cast<long>(seconds);
    char buf[96];
    std::snprintf(buf, sizeof buf, "Daily quests will be updated in: %02ld:%02ld:%02ld", (total / 3600) % 24, (total / 60) % 60,
                  total % 60);
    text->text = buf;
  } else {
    text->text = "Updating...";
  }
}

void QuestUIManager::Update() {
  engine::Text* text = dailyQuestsTimeRemainingText.Get();
  if (!text) return;
  engine::Transform* parent = text->transform().parent();
  // The text's parent may be visible outside the daily view, so the countdown also runs then;
  // otherwise the string is not rebuilt every frame.
  bool parentVisible = parent && parent->gameObject().activeInHierarchy();
  if ((IsLogShown() && currentFilterType == QuestFilterType::Daily) || parentVisible) UpdateDailyQuestTimer();
}

}  // namespace game
