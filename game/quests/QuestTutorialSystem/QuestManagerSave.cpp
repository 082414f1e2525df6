// The quest manager's record "QuestManagerProgress": written 10 s after the last progress report,
// at once after starts, completions and tracking changes, on pause, quit and scene change.
#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/platform/Json.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

namespace game {

// Rebuilds the whole record from the live lists on each call instead of patching the stored text.
// Active quests keep per-objective progress, while completed ones are stored as bare ids, because
// LoadQuestProgress can fill in their finished state from the asset. It writes the string without
// calling VoziDAZ::Save itself; PersistAllDirtyData does that afterwards.
void QuestManager::SaveQuestProgress() {
  if (!VoziDAZ::isInitialized) return;
  // After an unreadable record the lists are empty; the stored text stays until there is
  // something to write in its place.
  if (progressUnreadable_ && activeQuests_.empty() && completedQuests_.empty()) return;
  engine::Json active = engine::Json::array();
  for (const QuestPtr& q : activeQuests_) {
    if (!q) continue;
    engine::Json objectives = engine::Json::array();
    for (const QuestObjectiveData& o : q->objectives) {
      engine::Json entry = engine::Json::object();
      entry["objectiveID"] = o.objectiveID;
      entry["currentProgress"] = o.currentProgress;
      entry["isCompleted"] = o.isCompleted;
      objectives.push_back(std::move(entry));
    }
    engine::Json saved = engine::Json::object();
    saved["questID"] = q->questID;
    saved["objectivesProgress"] = std::move(objectives);
    // Compares pointers, not ids, so trackedQuest_ must be the same object that sits in
    // activeQuests_. LoadQuestProgress keeps this true by sharing one copy between both.
    saved["isTracked"] = q == trackedQuest_;
    active.push_back(std::move(saved));
  }
  engine::Json completed = engine::Json::array();
  for (const QuestPtr& q : completedQuests_)
    if (q) completed.push_back(q->questID);
  engine::Json record = engine::Json::object();
  record["activeQuests"] = std::move(active);
  record["completedQuestIDs"] = std::move(completed);
  VoziDAZ::SetString(ProgressKey, record.dump(4), false);
  // The stored text is now a record made here, so later saves may write empty lists again.
  progressUnreadable_ = false;
}

namespace {

// The record's shape, checked before anything is rebuilt from it.
bool WellFormed(const engine::Json& record) {
  // LoadQuestProgress reads ids with unguarded get calls and relies on this check having passed.
  // One bad entry rejects the whole record: a currentProgress of 2.5 is not an integer and makes
  // everything unreadable. A missing or null list is accepted and counts as empty.
  if (!record.is_object()) return false;
  auto active = record.find("activeQuests");
  if (active != record.end() && !active->is_null()) {
    if (!active->is_array()) return false;
    for (const auto& q : *active) {
      // The contains test must come before the lookup, since reading an absent key from a const
      // JSON object is undefined.
      if (!q.is_object() || !q.contains("questID") || !q["questID"].is_string()) return false;
      if (q.contains("isTracked") && !q["isTracked"].is_boolean()) return false;
      if (!q.contains("objectivesProgress") || q["objectivesProgress"].is_null()) continue;
      if (!q["objectivesProgress"].is_array()) return false;
      for (const auto& o : q["objectivesProgress"]) {
        if (!o.is_object() || !o.contains("objectiveID") || !o["objectiveID"].is_string()) return false;
        if (o.contains("currentProgress") && !o["currentProgress"].is_number_integer()) return false;
        if (o.contains("isCompleted") && !o["isCompleted"].is_boolean()) return false;
      }
    }
  }
  auto completed = record.find("completedQuestIDs");
  if (completed != record.end() && !completed->is_null()) {
    if (!completed->is_array()) return false;
    for (const auto& id : *completed)
      if (!id.is_string()) return false;
  }
  return true;
}

}  // namespace

void QuestManager::LoadQuestProgress() {
  if (!VoziDAZ::isInitialized) return;
  std::string text = VoziDAZ::GetString(ProgressKey, "");
  if (text.empty()) return;
  engine::Json record;
  // Depth is measured on the raw text, so text nested beyond the limit is never parsed and takes
  // the same path as malformed text.
  bool readable = engine::JsonText::NestingDepth(text) <= engine::JsonText::kMaxDepth;
  if (readable) {
    // Exceptions are turned off here; a syntax error comes back as a discarded value, which the
    // next line tests before looking at the shape.
    record = engine::Json::parse(text, nullptr, false);
    readable = !record.is_discarded() && WellFormed(record);
  }
  // Reached only when there is stored text, so a missing record leaves the lists in memory as they
  // were. An unreadable one ends with empty lists and no tracked quest.
  activeQuests_.clear();
  completedQuests_.clear();
  trackedQuest_.reset();
  if (!readable) {
    engine::Log::Error(std::string("Quests: the stored \"") + ProgressKey + "\" cannot be read; kept under \"" +
                       UnreadableProgressKey + "\", quests start empty");
    // The second key keeps the text after SaveQuestProgress replaces the main record. Comparing
    // first avoids writing the same text again when the same bad record is loaded repeatedly.
    if (VoziDAZ::GetString(UnreadableProgressKey, "") != text) VoziDAZ::SetString(UnreadableProgressKey, text, false);
    progressUnreadable_ = true;
    return;
  }
  progressUnreadable_ = false;
  if (record.contains("activeQuests") && record["activeQuests"].is_array()) {
    for (const auto& saved : record["activeQuests"]) {
      // An id without an asset is skipped, and the rest of the record still loads.
      const QuestData* asset = FindAsset(saved["questID"].get<std::string>());
      if (!asset) continue;
      QuestPtr copy = asset->Copy();
      copy->name = asset->name + "_RuntimeInstance_Active";
      copy->isCompleted = false;
      if (saved.contains("objectivesProgress") && saved["objectivesProgress"].is_array())
        for (const auto& so : saved["objectivesProgress"]) {
          std::string id = so["objectiveID"].get<std::string>();
          // Objectives are matched by id, not position, so reordering them in the asset does not
          // mix up their progress. A stored objective the asset no longer has is ignored.
          auto it = std::find_if(copy->objectives.begin(), copy->objectives.end(),
                                 [&](const QuestObjectiveData& o) { return o.objectiveID == id; });
          if (it == copy->objectives.end()) continue;
          int progress = so.value("currentProgress", 0);
          // With requiredAmount 5, a stored 8 becomes 5 and a stored -2 becomes 0. The inner max
          // keeps the upper bound from falling below 0 when requiredAmount is negative.
          int clamped = std::max(0, std::min(progress, std::max(0, it->requiredAmount)));
          if (clamped != progress)
            engine::Log::Warning("Quests: stored progress " + std::to_string(progress) + " of " + copy->questID + "." +
                                 id + " brought into 0.." + std::to_string(it->requiredAmount));
          it->currentProgress = clamped;
          // The flag is taken as stored and not worked out from the progress;
          // CompleteRestoredQuests later looks at the flag alone.
          it->isCompleted = so.value("isCompleted", false);
        }
      activeQuests_.push_back(copy);
      // If several entries are marked as tracked, the last one restored wins.
      if (saved.value("isTracked", false)) trackedQuest_ = copy;
    }
  }
  if (record.contains("completedQuestIDs") && record["completedQuestIDs"].is_array()) {
    for (const auto& id : record["completedQuestIDs"]) {
      const QuestData* asset = FindAsset(id.get<std::string>());
      if (!asset) continue;
      QuestPtr copy = asset->Copy();
      copy->name = asset->name + "_RuntimeInstance_Completed";
      copy->isCompleted = true;
      // The record holds just the id, so the objectives are set to their finished values here.
      for (QuestObjectiveData& o : copy->objectives) {
        o.isCompleted = true;
        o.currentProgress = o.requiredAmount;
      }
      completedQuests_.push_back(copy);
    }
  }
  // Runs after both lists are rebuilt, so whoever reacts to the tracked quest finds the restored
  // state in place.
  if (trackedQuest_) OnTrackedQuestChanged(trackedQuest_.get());
  CompleteRestoredQuests();
}

// A restored quest whose objectives are all done would wait for a report that can no longer
// reach it; it completes now, once (the completion is saved at once).
void QuestManager::CompleteRestoredQuests() {
  // Loops over a copy of the list, so a completion that changes activeQuests_ cannot invalidate
  // the iteration, and the copied pointers keep the quests alive.
  for (const QuestPtr& q : std::vector<QuestPtr>(activeQuests_)) {
    // all_of is true for an empty range, so without the empty test a quest with no objectives
    // would complete on load.
    if (!q || q->isCompleted || q->questType == QuestType::DailyQuest || q->objectives.empty()) continue;
    if (std::all_of(q->objectives.begin(), q->objectives.end(), [](const auto& o) { return o.isCompleted; }))
      CompleteQuestInternal(q, false);
  }
}

void QuestManager::PersistAllDirtyData() {
  // A waiting delayed save counts as unsaved work even when the dirty flag is clear.
  if (!isQuestDataDirty_ && !saveDataCoroutine_) return;
  SaveQuestProgress();
  SaveDailyQuestState();
  VoziDAZ::Save(false);
  isQuestDataDirty_ = false;
}

engine::Routine QuestManager::DelayedSaveRoutine() {
  co_await engine::WaitSeconds{SAVE_DELAY_SECONDS};
  // The handle is dropped before writing because this routine is about to end; a later
  // RequestDelayedSave must not try to stop it.
  saveDataCoroutine_ = {};
  // With the handle cleared, this flag is what gets past the guard in PersistAllDirtyData, even if
  // another save cleared it during the wait.
  isQuestDataDirty_ = true;
  PersistAllDirtyData();
}

void QuestManager::RequestDelayedSave() {
  isQuestDataDirty_ = true;
  // Each request restarts the wait: reports at 0 s and 6 s lead to one write at 16 s.
  if (saveDataCoroutine_) StopRoutine(saveDataCoroutine_);
  saveDataCoroutine_ = StartRoutine(DelayedSaveRoutine());
}

void QuestManager::RequestImmediateSave() {
  // The write below covers whatever the waiting routine would have saved, so that routine is
  // cancelled.
  if (saveDataCoroutine_) StopRoutine(saveDataCoroutine_);
  saveDataCoroutine_ = {};
  isQuestDataDirty_ = true;
  PersistAllDirtyData();
}

void QuestManager::OnPauseOrQuit() {
  if (saveDataCoroutine_) StopRoutine(saveDataCoroutine_);
  saveDataCoroutine_ = {};
  // RequestDelayedSave sets the flag when it starts the wait, so a delayed save cancelled above is
  // still written here. With nothing changed, nothing is written.
  if (isQuestDataDirty_) PersistAllDirtyData();
}

}  // namespace game
