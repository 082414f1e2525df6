#pragma once
// The tutorial's script as data: step records with their conditions and actions, and the waypoint
// paths some actions name. Steps are authored one asset per step under "TutorialSteps" and paths
// under "TutorialPaths"; enumerations are stored as their numbers, which makes the numbers part of
// the file format.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Math.hpp"
#include "game/quests/QuestTutorialSystem/TutorialConditionType.hpp"

namespace game {

enum class TutorialActionType {
  HighlightUI = 0,
  DisableUI = 1,
  EnableUI = 2,
  PlayAnimation = 3,
  UnlockFeature = 4,
  LockFeature = 5,
  ShowTutorialPointer = 6,
  HideTutorialPointer = 7,
  TriggerGameEvent = 8,
  FocusAllyForTutorial = 9,
  ClearFocusAllyForTutorial = 10,
  StartHighlight = 11,
  StopHighlight = 12,
  ShowSpotlight = 13,
  HideSpotlight = 14,
  CompleteQuest = 15,
  ShowBubbleMessage = 16,
  HideBubbleMessage = 17,
  ShowWaypointPath = 18,
  HideWaypointPath = 19,
  HighlightInventoryItemByID = 20,
  HideInventoryItemHighlightByID = 21,
  GrantDailyQuests = 22,
  GrantSideQuests = 23,
  CompleteStepAndAdvance = 24,
  LockOtherInventoryItems = 100,
  UnlockAllInventoryItems = 101,
};

// Whether a stored number names an action kind (the numbers jump from 24 to 100).
bool IsTutorialActionType(int value);

enum class BubbleArrowDirection { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

struct TutorialPath {
  std::string assetName;
  std::string pathName = "New Tutorial Path";
  std::vector<std::string> waypointIDs;
  bool showIndicatorAtFinalWaypoint = false;
};

struct TutorialCondition {
  TutorialConditionType conditionType = TutorialConditionType::None;
  std::string targetID;
  // Present only when the asset gives the field; each value read as a whole number.
  std::optional<std::vector<int>> conditionParameters;
};

struct TutorialAction {
  TutorialActionType actionType = TutorialActionType::HighlightUI;
  std::string targetElementID;
  std::vector<std::string> actionParameters;
  bool useCustomPointerOffset = false;
  engine::Vector2 customPointerOffset{};
  bool useCustomPointerRotation = false;
  float customPointerRotationZ = 0;
  std::string bubbleMessage;
  engine::Vector2 bubbleOffset{0, 50};
  BubbleArrowDirection arrowDirection = BubbleArrowDirection::None;
  std::shared_ptr<const TutorialPath> tutorialPathAsset;
};

struct TutorialStepData {
  // The id and the two save flags first: the save gate's callers make steps of just these.
  explicit TutorialStepData(std::string id = {}, bool checkpoint = false, bool continuous = false)
      : stepID(std::move(id)), isCheckpoint(checkpoint), continuouslySaveProgress(continuous) {}

  std::string stepID;
  std::string assetName;  // the asset's name, reported beside the id
  std::vector<std::string> tutorialMessages;
  std::vector<TutorialAction> onStepStartActions;
  std::string questIDToStart;
  std::vector<std::string> questIDsToStart;
  std::vector<TutorialCondition> nextStepConditions;
  std::string nextStepID;
  std::vector<TutorialAction> onStepCompleteActions;
  bool isSkippable = false;
  bool isCheckpoint = false;
  bool continuouslySaveProgress = false;
  bool autoAdvanceAfterMessages = false;
  bool delayStartActionsUntilAfterMessages = false;
  std::string groupID;
  float customWindowDelay = 0;
};

using TutorialStepList = std::vector<std::shared_ptr<const TutorialStepData>>;

class TutorialSteps {
 public:
  static constexpr const char* StepsFolder = "TutorialSteps";

  // One step from its asset; bad fields are logged with the file and the field and take defaults.
  static std::shared_ptr<TutorialStepData> Parse(const engine::OrderedJson& json, const std::string& assetName);
  // Every step asset of the folder, sorted by asset name.
  static TutorialStepList LoadFolder(const std::string& folder = StepsFolder);
  // A path asset by name ("TutorialPaths/ToPortal"); none (logged) when missing.
  static std::shared_ptr<const TutorialPath> LoadPath(const std::string& name);
  static std::shared_ptr<TutorialPath> ParsePath(const engine::OrderedJson& json, const std::string& assetName);
  // "NONE" in any case, or empty, ends the chain.
  static bool EndsChain(const std::string& nextStepID);
};

}  // namespace game
