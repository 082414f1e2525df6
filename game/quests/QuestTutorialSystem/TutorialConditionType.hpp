#pragma once

namespace game {

// Kinds of tutorial events, stored as their numbers.
enum class TutorialConditionType {
  None = 0,
  QuestCompleted = 1,
  QuestObjectiveCompleted = 2,
  ButtonPressed = 3,
  GameEventTriggered = 4,
  TimeElapsed = 5,
  SpecificItemOwned = 6,
  SpecificAllyUnlocked = 7,
  SpecificBuildingLevelReached = 8,
  PanelOpened = 9,
  SpecificItemClicked = 10,
  SpecificItemInfoPanelOpened = 11,
  ArenaWaveCompleted = 12,
  ArenaSessionCompleted = 13,
  KeyModeBattleCompletedAndReturnedToHub = 14,
};

}  // namespace game
