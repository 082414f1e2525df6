/*
 * Keeps one NPC's selection of side quests and decides which dialog and which marker it shows.
 * Quests are held as run-time copies drawn from the pool, while the save record holds just their
 * ids and the date of the draw. Nothing is drawn or written from the frame update until the record
 * has been loaded. Whether a quest is running or finished is asked of the quest manager by id, so
 * the lists and the marker follow its state.
 */
#include "game/quests/QuestTutorialSystem/NPCQuestGiver.hpp"

#include <algorithm>
#include <cstdio>

#include "engine/core/Random.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Clock.hpp"
#include "engine/platform/DateText.hpp"
#include "engine/platform/Json.hpp"
#include "game/characters/Player/Controls.hpp"
#include "game/core/GPSLoader/VoziDAZ.hpp"
#include "game/core/GPSLoader/VoziDAZLoader.hpp"
#include "game/quests/QuestTutorialSystem/NPCDialogManager.hpp"
#include "game/quests/QuestTutorialSystem/QuestManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

namespace {
// %g keeps up to six significant digits and drops trailing zeros: 2.0 gives "2" and -3.5 gives
// "-3.5". The text ends up in save keys, so a different format would orphan existing records.
std::string NumberText(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}
}  // namespace

bool NPCQuestGiver::SaveStateReady() { return VoziDAZ::isInitialized && !VoziDAZLoader::isLoadingData; }

void NPCQuestGiver::Start() {
  player_ = world().FindWithTag("Player");
  questManager_ = world().FindFirst<QuestManager>();
  dialogManager_ = world().FindFirst<NPCDialogManager>();
  // The fallback id is built from the object's name and starting place, e.g. "NPC_Smith_2_-3.5".
  // Renaming or moving such an NPC changes its record key, so its earlier selection is no longer
  // found.
  if (npcID.empty()) {
    engine::Vector3 p = transform().position();
    npcID = "NPC_" + gameObject().name + "_" + NumberText(p.x) + "_" + NumberText(p.z);
  }
  if (SaveStateReady()) {
    LoadState();
    if (currentActiveQuests_.empty() || ShouldRefreshQuests()) RefreshQuests();
  }
  UpdateQuestIcon();
}

void NPCQuestGiver::Update() {
  if (!stateLoaded_) {
    // Loaded once the stored record is there; before that nothing is written over it.
    if (!SaveStateReady()) return;
    // Loading comes before the refresh test, because ShouldRefreshQuests answers false until
    // stateLoaded_ is set and needs the stored date.
    LoadState();
    if (currentActiveQuests_.empty() || ShouldRefreshQuests()) RefreshQuests();
    UpdateQuestIcon();
  }
  if (!questManager_) questManager_ = world().FindFirst<QuestManager>();
  if (!dialogManager_) dialogManager_ = world().FindFirst<NPCDialogManager>();
  if (engine::GameObject* hero = player_.Get()) {
    engine::Vector3 d = hero->transform().position() - transform().position();
    // The distance includes height, and a hero exactly at interactionRange counts as in range.
    playerInRange_ = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= interactionRange;
  }
  if (ShouldRefreshQuests()) {
    RefreshQuests();
    UpdateQuestIcon();
  }
  // A quest finished out in the field shows the hand-in marker as soon as the NPC is seen again.
  if (WantedIcon() != currentIcon_.Get()) UpdateQuestIcon();
  if (playerInRange_ && engine::Input::GetKeyDown(Controls::TalkKey)) StartInteraction();
}

// A live TutorialManager decides the answer even when it says no; the stored flag is read just
// when there is no instance.
bool NPCQuestGiver::IsTutorialCompleted() const {
  if (TutorialManager* t = TutorialManager::Instance()) return t->IsTutorialCompleted;
  return VoziDAZ::GetBool("TutorialCompleted", false);
}

void NPCQuestGiver::LoadState() {
  stateLoaded_ = true;
  initialSideQuestsGrantedByTutorial_ = VoziDAZ::GetBool(InitialSideQuestsGrantedKey, false);
  std::string text = VoziDAZ::GetString(RecordKeyPrefix + npcID, "");
  if (!text.empty()) {
    // Parsing with exceptions off turns damaged text into a value that is not an object, so a
    // broken record is treated like a missing one.
    engine::Json record = engine::Json::parse(text, nullptr, false);
    if (record.is_object()) {
      if (record.contains("lastRefreshDate") && record["lastRefreshDate"].is_string())
        lastQuestRefreshDate_ = record["lastRefreshDate"].get<std::string>();
      currentActiveQuests_.clear();
      if (initialSideQuestsGrantedByTutorial_ && record.contains("activeQuestIDs") && record["activeQuestIDs"].is_array())
        for (const auto& id : record["activeQuestIDs"]) {
          if (!id.is_string()) continue;
          for (const QuestAsset& q : availableQuests)
            if (q && q->questID == id.get<std::string>()) {
              // The record carries ids without progress, so each quest is rebuilt from the pool
              // with its counters at zero. An id that the pool no longer holds matches nothing and
              // drops out.
              QuestPtr copy = q->Copy();
              copy->ResetQuestProgress();
              currentActiveQuests_.push_back(copy);
              break;
            }
        }
    }
  }
  // Repeated outside the record branch so that an NPC without a grant ends up with no selection
  // even when no readable record was found.
  if (!initialSideQuestsGrantedByTutorial_) currentActiveQuests_.clear();
}

void NPCQuestGiver::SaveState() {
  engine::Json ids = engine::Json::array();
  for (const QuestPtr& q : currentActiveQuests_)
    if (q) ids.push_back(q->questID);
  engine::Json record = engine::Json::object();
  record["npcID"] = npcID;
  record["lastRefreshDate"] = lastQuestRefreshDate_;
  record["activeQuestIDs"] = std::move(ids);
  const std::string key = RecordKeyPrefix + npcID;
  // The serialised text doubles as the change test, so any field added to the record is compared
  // as well.
  const std::string text = record.dump();
  // Unchanged state is not written again: an ungranted NPC checks every frame.
  if (VoziDAZ::GetData(key) && *VoziDAZ::GetData(key) == text && VoziDAZ::GetData(InitialSideQuestsGrantedKey) &&
      VoziDAZ::GetBool(InitialSideQuestsGrantedKey, false) == initialSideQuestsGrantedByTutorial_)
    return;
  VoziDAZ::SetString(key, text);
  VoziDAZ::SetBool(InitialSideQuestsGrantedKey, initialSideQuestsGrantedByTutorial_);
  VoziDAZ::Save(false);
}

bool NPCQuestGiver::ShouldRefreshQuests() const {
  if (!stateLoaded_) return false;
  // A date that cannot be read counts as due, which is how an NPC without an earlier draw gets its
  // first one.
  std::optional<int64_t> stored = engine::DateText::ParseBinaryText(lastQuestRefreshDate_);
  if (!stored) return true;
  int64_t now = engine::Clock::UtcNowUnixMicroseconds();
  int nowOffset = engine::Clock::LocalNow().utcOffsetSeconds;
  // The offset in force at the stored moment can differ from today's across a clock change. Adding
  // the difference counts local days: after 71 real hours with the offset grown from 3600 to 7200
  // seconds, (71 * 3600 + 3600) / 86400 gives 3 days, and an interval of 3 is reached.
  int storedOffset = engine::Clock::LocalNowPlus(static_cast<double>(*stored - now) / 1e6).utcOffsetSeconds;
  double localDays = (static_cast<double>(now - *stored) / 1e6 + (nowOffset - storedOffset)) / 86400.0;
  return localDays >= questRefreshInterval;
}

void NPCQuestGiver::RefreshQuests() {
  if (initialSideQuestsGrantedByTutorial_ && IsTutorialCompleted()) {
    currentActiveQuests_.clear();
    // The shuffle works on a copy of the pointer list, so the authored order of availableQuests
    // stays as it was.
    std::vector<QuestAsset> pool = availableQuests;
    engine::ShuffleRandom::Shuffle(pool);
    for (const QuestAsset& q : pool) {
      // The limit is tested before each addition: five quests with a limit of 3 give three, a pool
      // of two gives two. Empty pool entries are skipped without using up a place.
      if (static_cast<int>(currentActiveQuests_.size()) >= maxActiveQuests) break;
      if (!q) continue;
      QuestPtr copy = q->Copy();
      copy->ResetQuestProgress();
      currentActiveQuests_.push_back(copy);
    }
    // The date is set before SaveState so the record holds the new selection together with its own
    // date. With the old date stored, the next load could find the selection due again.
    lastQuestRefreshDate_ = std::to_string(engine::DateText::ToLocalBinary(engine::Clock::UtcNowUnixMicroseconds()));
    SaveState();
    return;
  }
  // Without the grant or the finished tutorial the selection is emptied, and the refresh date is
  // left alone because no draw took place.
  currentActiveQuests_.clear();
  UpdateQuestIcon();
  SaveState();
}

std::vector<QuestPtr> NPCQuestGiver::CompletedList() const {
  std::vector<QuestPtr> out;
  QuestManager* m = questManager_.Get();
  if (!m) return out;
  for (const QuestPtr& q : currentActiveQuests_)
    if (q && m->IsQuestCompleted(q->questID)) out.push_back(q);
  return out;
}

std::vector<QuestPtr> NPCQuestGiver::AvailableList() const {
  std::vector<QuestPtr> out;
  QuestManager* m = questManager_.Get();
  if (!m) return out;
  // A quest that is accepted but unfinished is in neither this list nor CompletedList, so talking
  // to the NPC does not offer it again.
  for (const QuestPtr& q : currentActiveQuests_)
    if (q && !m->IsQuestActive(q->questID) && !m->IsQuestCompleted(q->questID)) out.push_back(q);
  return out;
}

void NPCQuestGiver::StartInteraction() {
  NPCDialogManager* dialog = dialogManager_.Get();
  if (!dialog) return;
  std::vector<QuestPtr> completed = CompletedList();
  // Hand-in comes before new offers: with one finished quest and two available ones, the
  // completion dialog opens and the offers wait for a later talk.
  if (!completed.empty()) {
    dialog->StartQuestCompleteDialog(this, completed);
    return;
  }
  std::vector<QuestPtr> available = AvailableList();
  if (available.empty())
    dialog->StartSimpleDialog(this, noQuestMessages);
  else
    dialog->StartQuestOfferDialog(this, available);
}

engine::GameObject* NPCQuestGiver::WantedIcon() const {
  if (!CompletedList().empty()) return questCompleteIcon.Get();
  if (!currentActiveQuests_.empty()) return questAvailableIcon.Get();
  return nullptr;
}

void NPCQuestGiver::UpdateQuestIcon() {
  // The old marker is hidden and forgotten before the new one is chosen, so the early return
  // leaves none showing. If both are the same object, it is switched back on below.
  if (engine::GameObject* shown = currentIcon_.Get()) shown->SetActive(false);
  currentIcon_.Reset();
  engine::GameObject* next = WantedIcon();
  if (!next) return;
  next->transform().SetPosition(transform().position() + iconOffset);
  next->SetActive(true);
  currentIcon_ = next;
}

void NPCQuestGiver::AcceptQuest(const QuestData* quest) {
  if (QuestManager* m = questManager_.Get()) m->StartQuest(quest, false);
  UpdateQuestIcon();
}

void NPCQuestGiver::CompleteQuest(const QuestData* quest) {
  if (QuestManager* m = questManager_.Get(); m && quest) {
    // The id is copied first because quest may point into the selection, and the erase below can
    // free that object.
    const std::string id = quest->questID;
    m->CompleteQuest(id);
    // The freed place is not refilled here; it stays empty until RefreshQuests runs again.
    std::erase_if(currentActiveQuests_, [&](const QuestPtr& q) { return q && q->questID == id; });
    SaveState();
  }
  UpdateQuestIcon();
}

void NPCQuestGiver::GrantInitialSideQuests() {
  // A repeated grant returns here, so it cannot redraw a selection the player already has.
  if (initialSideQuestsGrantedByTutorial_) return;
  // The flag has to be set before RefreshQuests, which tests it and would otherwise just empty the
  // selection.
  initialSideQuestsGrantedByTutorial_ = true;
  currentActiveQuests_.clear();
  RefreshQuests();
  UpdateQuestIcon();
}

}  // namespace game
