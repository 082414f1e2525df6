/*
 * Reads quest records from JSON into shared, read-only quest assets and keeps the default set in a
 * cache. LoadFolder walks the files and hands each record to Parse, which checks every objective
 * through IsReported before accepting it. One objective that nothing can advance refuses the whole
 * quest, while an unknown reward item is logged and the quest stays. The table of reported pairs
 * and the talent ids therefore decide which quests exist in the game.
 */
#include "game/quests/QuestTutorialSystem/QuestAssets.hpp"

#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "engine/core/Log.hpp"
#include "game/items/Data/ItemDatabase.hpp"

namespace game {

namespace {

// An empty optional means not loaded yet, which differs from a loaded list with no quests; a
// folder without valid quests is not read again on each call.
std::optional<std::vector<QuestAsset>>& Cache() {
  static std::optional<std::vector<QuestAsset>> cache;
  return cache;
}

// The pairs the game reports, with the reporters' literal target ids. Talent ids come from the
// talent data. New reporters add their rows here.
const std::vector<std::pair<ObjectiveType, const char*>>& ReportedPairs() {
  using T = ObjectiveType;
  // A type with no row here, such as EquipItem, is refused even with an empty target. UnlockTalent
  // is the exception, since IsReported also checks it against the talent data.
  static const std::vector<std::pair<ObjectiveType, const char*>> pairs = {
      {T::KillEnemies, "100kills"},
      {T::KillEnemies, "kill_bosses"},
      {T::KillEnemies, "kill_elites"},
      {T::CompleteExpeditionStage, "complete_rift"},
      {T::CompleteExpeditionStage, "daily_exp_stage5"},
      {T::CompleteExpeditionStage, "complete_exp_target"},
      {T::CompleteExpeditionStage, "comp_exp_level_3"},
      {T::CompleteExpeditionStage, "comp_exp_lvl4"},
      {T::CompleteExpeditionStage, "comp_3_arena"},
      {T::CompleteExpeditionStage, "8level_arena_tut"},
      {T::CompleteArenaWaves, "daily_arena"},
      {T::CompleteArenaWaves, "daily_rift"},
      {T::StartExpedition, "button_return"},
      {T::UnlockTalent, "daily_gold_quest"},
      {T::InteractWithBuilding, "daily_spendgold_quest"},
      {T::PlayerLevelReached, "daily_lvlup_quest"},
      {T::UpgradeItem, "daily_upgrade"},
      {T::CraftItem, "daily_equip"},
      {T::CraftItem, "craft_rift_key"},
      {T::CraftItem, "craft_pot_tut"},
      {T::CraftItem, "daily_craft_pot"},
      {T::CraftItem, "daily_craftbigpotion"},
  };
  return pairs;
}

const std::set<std::string>& TalentIds() {
  // Filled on the first call and kept for the rest of the run; QuestAssets::Reset does not clear
  // it. Assets without a text talentID are passed over.
  static const std::set<std::string> ids = [] {
    std::set<std::string> out;
    for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder("Talents")) {
      auto it = asset.json.find("talentID");
      if (it != asset.json.end() && it->is_string()) out.insert(it->get<std::string>());
    }
    return out;
  }();
  return ids;
}

// A missing list gives no lines, and entries that are not text are dropped, so later lines move
// up.
std::vector<std::string> Lines(const engine::DataReader& reader, std::string_view field) {
  std::vector<std::string> out;
  if (const engine::OrderedJson* list = reader.Array(field))
    for (const auto& line : *list)
      if (line.is_string()) out.push_back(line.get<std::string>());
  return out;
}

}  // namespace

bool QuestAssets::IsReported(ObjectiveType type, const std::string& targetId) {
  bool typeReported = false;
  for (const auto& [t, id] : ReportedPairs()) {
    if (t != type) continue;
    // Remembers that the type has a row even if the target differs, which the empty-target case at
    // the end depends on.
    typeReported = true;
    if (targetId == id) return true;
  }
  if (type == ObjectiveType::UnlockTalent) {
    typeReported = true;
    if (TalentIds().count(targetId)) return true;
  }
  // For example, CraftItem with "" passes because the type has rows, CraftItem with an unlisted id
  // fails, and EquipItem with "" fails.
  return targetId.empty() && typeReported;
}

QuestPtr QuestAssets::Parse(const engine::OrderedJson& json, const std::string& file, const ItemDatabase* items) {
  engine::DataReader reader(json, file);
  auto quest = std::make_shared<QuestData>();
  quest->questID = reader.String("questID");
  // The child reader carries the quest id as its label, so messages from here on name the quest as
  // well as the file.
  engine::DataReader entry = reader.Child(json, quest->questID.empty() ? "(no id)" : quest->questID);
  if (quest->questID.empty()) {
    entry.Error("questID", "is empty; quest refused");
    return nullptr;
  }
  quest->name = quest->questID;
  quest->questName = entry.String("questName");
  quest->questDescription = entry.String("questDescription");
  if (const engine::OrderedJson* list = entry.Array("objectives")) {
    for (const auto& o : *list) {
      // The number in the label is the count of objectives accepted so far. It matches the
      // position in the file, from 0, because a refused objective ends the parse instead of being
      // skipped.
      engine::DataReader r = entry.Child(o, quest->questID + " objective " + std::to_string(quest->objectives.size()));
      QuestObjectiveData objective;
      objective.objectiveID = r.String("objectiveID");
      // 0 and 15 are the numbers of the first and last ObjectiveType, so a kind added at the end
      // must raise this bound too.
      objective.objectiveType = static_cast<ObjectiveType>(r.Enum("objectiveType", 0, 15, 15));
      objective.targetID = r.String("targetID");
      objective.requiredAmount = r.Int("requiredAmount", 1);
      objective.description = r.String("description");
      objective.descriptionOverride = r.String("descriptionOverride");
      objective.isHidden = r.Bool("isHidden");
      if (!IsReported(objective.objectiveType, objective.targetID)) {
        r.Error("targetID", std::string("(") + ObjectiveTypeName(objective.objectiveType) + ", \"" +
                                objective.targetID + "\") is reported by nothing; quest refused");
        // Objectives already read are discarded with the quest: if objective 0 is fine and
        // objective 1 is not, neither survives. Dropping just the bad one would change what the
        // quest asks for.
        return nullptr;
      }
      quest->objectives.push_back(std::move(objective));
    }
  }
  if (const engine::OrderedJson* list = entry.Array("rewards")) {
    for (const auto& w : *list) {
      engine::DataReader r = entry.Child(w, quest->questID + " reward " + std::to_string(quest->rewards.size()));
      QuestRewardData reward;
      reward.rewardType = static_cast<RewardType>(r.Enum("rewardType", 0, 5, 0));
      reward.itemOrCurrencyID = r.String("itemOrCurrencyID");
      reward.itemToGrantID = r.String("itemToGrant");
      if (!reward.itemToGrantID.empty()) {
        // The pointer is borrowed from the catalogue, which must outlive the quests. With no
        // catalogue or an unknown id it stays null, and the reward is still added, so code that
        // pays rewards has to allow for null.
        reward.itemToGrant = items ? items->GetItemByID(reward.itemToGrantID) : nullptr;
        if (!reward.itemToGrant) r.Error("itemToGrant", "names no item of the catalogue; the reward pays nothing");
      }
      reward.amount = r.Int("amount");
      reward.allyIDToGrant = r.String("allyIDToGrant");
      quest->rewards.push_back(std::move(reward));
    }
  }
  quest->questType = static_cast<QuestType>(entry.Enum("questType", 0, 3, 0));
  quest->isAutoComplete = entry.Bool("isAutoComplete");
  quest->prerequisiteQuestID = entry.String("prerequisiteQuestID");
  quest->prerequisitePlayerLevel = entry.Int("prerequisitePlayerLevel");
  quest->questGiverNPCID = entry.String("questGiverNPCID");
  quest->questTimeLimit = entry.Float("questTimeLimit");
  quest->isRepeatable = entry.Bool("isRepeatable");
  quest->maxRepeatCount = entry.Int("maxRepeatCount");
  quest->currentRepeatCount = entry.Int("currentRepeatCount");
  quest->questOfferDialog = Lines(entry, "questOfferDialog");
  quest->questCompleteDialog = Lines(entry, "questCompleteDialog");
  // Progress and completion are not read from the file; they keep their zero and false defaults.
  return quest;
}

std::vector<QuestAsset> QuestAssets::LoadFolder(std::string_view folder, const ItemDatabase* items) {
  std::vector<QuestAsset> out;
  for (const engine::DataAsset& asset : engine::DataAssets::LoadFolder(folder)) {
    auto list = asset.json.find("quests");
    if (list == asset.json.end() || !list->is_array()) {
      engine::Log::Error("Quests: " + asset.name + " has no \"quests\" list; file skipped");
      // Skipping affects this file alone. In the same way, a refused quest below leaves the others
      // in its list in place.
      continue;
    }
    for (const auto& q : *list)
      if (QuestPtr quest = Parse(q, asset.name, items)) out.push_back(std::move(quest));
  }
  // Ids are not compared across quests, so two records with the same id are both returned, in file
  // and list order.
  return out;
}

const std::vector<QuestAsset>& QuestAssets::Default() {
  // Item pointers are resolved during this first load, so the item catalogue has to be available
  // by then.
  if (!Cache()) Cache() = LoadFolder(Folder, ItemDatabase::Default());
  return *Cache();
}

// The next Default call reads the folder again. References returned earlier by Default become
// invalid, while quests held through their own QuestAsset stay alive.
void QuestAssets::Reset() { Cache().reset(); }

}  // namespace game
