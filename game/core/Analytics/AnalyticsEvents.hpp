#pragma once
// The analytics event catalogue: every reporter sends its event through these, so names and the
// order of the parameters are the same everywhere. Parameters go out as a compact JSON object in
// the order listed; a missing text is JSON null. `level_hero` is always the hero's current level.
#include <optional>
#include <string>

#include "engine/platform/Json.hpp"

namespace game {

class AnalyticsEvents {
 public:
  using OptionalText = std::optional<std::string>;

  // "arena", "key" or "expedition" for the current game mode.
  static std::string LevelType();
  // The level a level event reports: the effective level, so a rift reports its key level.
  static int ReportedLevel();

  // A fight start (expedition or arena: `level` is the chosen location level; a rift: the key level).
  static void LevelStart(int level, const std::string& levelType);
  // The hero died outside the arena.
  static void LevelFinishedLose();
  // The level boss died in an expedition or a rift.
  static void LevelFinishedWin();
  // The arena's game over; `currentWave` is the arena's wave (the event reports it minus 1).
  static void LevelFinishedArena(int currentWave);

  static void AllyUnlock(const std::string& allyId);
  static void AllyUpgrade(const std::string& allyId, int allyLevel);
  static void QuestStarted(const OptionalText& questId, const OptionalText& questName, const std::string& questType);
  static void QuestCompleted(const OptionalText& questId, const OptionalText& questName, const std::string& questType);
  static void DailyBonusRewarded(int goldReward, int experienceReward);
  static void TutorialStepStarted(const OptionalText& stepId, const OptionalText& stepName);
  static void TutorialStepCompleted(const OptionalText& stepId, const OptionalText& stepName);
  // With no current step the id is reported as "N/A".
  static void TutorialFinished(const OptionalText& lastStepId);
  // A talent level bought with points: "talent_unlocked" from level 0, else "talent_upgraded".
  static void TalentPurchased(const std::string& talentId, const OptionalText& talentName, int levelBefore,
                              int newLevel);
  // A talent unlocked by the game itself (note the key `level`, not `new_level`).
  static void TalentForceUnlocked(const std::string& talentId, const OptionalText& talentName, int level);
  static void TalentsReset(int resetCostGold, int newResetCount, int pointsRefunded);

  // Sends one event to the analytics client.
  static void Report(const std::string& eventName, const engine::JsonText::ObjectWriter& parameters);
};

}  // namespace game
