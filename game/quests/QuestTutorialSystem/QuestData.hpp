#pragma once
// Quests as authored: objectives bound to (objective type, target id) pairs, rewards, and the NPC
// lines. The quest manager only ever changes run-time copies (`Copy`), never an authored asset.
#include <memory>
#include <string>
#include <vector>

#include "game/quests/QuestTutorialSystem/ObjectiveType.hpp"

namespace game {

class ItemData;

// Stored as their numbers.
enum class QuestType { MainStory = 0, SideQuest = 1, TutorialQuest = 2, DailyQuest = 3 };
enum class RewardType { Gold = 0, ExperiencePoints = 1, Item = 2, Resource = 3, CurrencyToken = 4, Ally = 5 };

const char* QuestTypeName(QuestType type);
const char* ObjectiveTypeName(ObjectiveType type);

struct QuestObjectiveData {
  std::string objectiveID;
  ObjectiveType objectiveType = ObjectiveType::KillEnemies;
  std::string targetID;  // empty matches every report of the type
  int requiredAmount = 1;
  int currentProgress = 0;
  std::string description;
  std::string descriptionOverride;
  bool isCompleted = false;
  bool isHidden = false;
};

struct QuestRewardData {
  RewardType rewardType = RewardType::Gold;
  std::string itemOrCurrencyID;
  const ItemData* itemToGrant = nullptr;  // from the item catalogue, by the authored id
  std::string itemToGrantID;
  int amount = 0;  // for an item: its level
  std::string allyIDToGrant;
};

struct QuestData {
  std::string name;  // the asset's (or copy's) name
  std::string questID;
  std::string questName;
  std::string questDescription;
  std::vector<QuestObjectiveData> objectives;
  std::vector<QuestRewardData> rewards;
  QuestType questType = QuestType::MainStory;
  bool isAutoComplete = false;
  std::string prerequisiteQuestID;
  int prerequisitePlayerLevel = 0;
  bool isCompleted = false;
  std::string questGiverNPCID;
  float questTimeLimit = 0;
  bool isRepeatable = false;
  int maxRepeatCount = 0;
  int currentRepeatCount = 0;
  std::vector<std::string> questOfferDialog;
  std::vector<std::string> questCompleteDialog;

  void ResetQuestProgress();
  // A run-time copy: its progress and completion are its own.
  std::shared_ptr<QuestData> Copy() const { return std::make_shared<QuestData>(*this); }
};

using QuestPtr = std::shared_ptr<QuestData>;
using QuestAsset = std::shared_ptr<const QuestData>;

}  // namespace game
