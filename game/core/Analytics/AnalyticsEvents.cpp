/*
 * Builds the JSON parameters of each analytics event and passes them with the event's name to the
 * platform client through Report. Nothing is stored and repeats are not filtered, so one call
 * sends one event and the caller decides when it is due. Level events read some of their values,
 * such as the hero's level, from global game state at the moment of the call, so send them before
 * that state changes. The other events carry the caller's values plus a few fixed labels.
 */
#include "game/core/Analytics/AnalyticsEvents.hpp"

#include "engine/platform/Analytics.hpp"
#include "game/characters/Player/CharacterControls.hpp"
#include "game/core/GameManager.hpp"

namespace game {

using Writer = engine::JsonText::ObjectWriter;

std::string AnalyticsEvents::LevelType() {
  // With no default label, compilers that check enum switches can warn when a mode is added; a
  // mode not listed here is reported as an expedition.
  switch (GameManager::CurrentGameMode) {
    case GameMode::Arena:
      return "arena";
    case GameMode::Key:
      return "key";
    case GameMode::Expedition:
      break;
  }
  return "expedition";
}

int AnalyticsEvents::ReportedLevel() { return GameManager::GetCurrentEffectiveLevel(); }

// The parameters become text before the client sees them, so callers can pass a temporary writer.
void AnalyticsEvents::Report(const std::string& eventName, const Writer& parameters) {
  engine::Analytics::Instance().ReportEvent(eventName, parameters.ToString());
}

void AnalyticsEvents::LevelStart(int level, const std::string& levelType) {
  // Level and type are the caller's and are not checked against ReportedLevel or LevelType; only
  // the hero's level is read here.
  Report("level_start",
         Writer().Set("level", level).Set("level_hero", CharacterControls::currentLevel).Set("level_type", levelType));
}

void AnalyticsEvents::LevelFinishedLose() {
  // Unlike LevelType this knows two labels only, so a call in Arena mode would go out as
  // "expedition". Arena runs end through LevelFinishedArena instead.
  std::string type = GameManager::CurrentGameMode == GameMode::Key ? "key" : "expedition";
  Report("level_finished", Writer()
                               .Set("level", ReportedLevel())
                               .Set("level_hero", CharacterControls::currentLevel)
                               .Set("level_type", type)
                               .Set("result", "lose"));
}

// Shares its event name and keys with the loss; only the result tells them apart, so change the
// two together.
void AnalyticsEvents::LevelFinishedWin() {
  std::string type = GameManager::CurrentGameMode == GameMode::Key ? "key" : "expedition";
  Report("level_finished", Writer()
                               .Set("level", ReportedLevel())
                               .Set("level_hero", CharacterControls::currentLevel)
                               .Set("level_type", type)
                               .Set("result", "win"));
}

// Adds a wave key that the win and loss events lack: called with wave 7 it sends 6, and with wave
// 1 it sends 0. The type is fixed, whatever the current mode is.
void AnalyticsEvents::LevelFinishedArena(int currentWave) {
  Report("level_finished", Writer()
                               .Set("level", ReportedLevel())
                               .Set("level_hero", CharacterControls::currentLevel)
                               .Set("level_type", "arena")
                               .Set("wave", currentWave - 1)
                               .Set("result", "arena_finished"));
}

void AnalyticsEvents::AllyUnlock(const std::string& allyId) { Report("ally_unlock", Writer().Set("ally_id", allyId)); }

void AnalyticsEvents::AllyUpgrade(const std::string& allyId, int allyLevel) {
  Report("ally_upgrade", Writer().Set("ally_id", allyId).Set("ally_level", allyLevel));
}

void AnalyticsEvents::QuestStarted(const OptionalText& questId, const OptionalText& questName,
                                   const std::string& questType) {
  Report("quest_started", Writer().Set("quest_id", questId).Set("quest_name", questName).Set("quest_type", questType));
}

void AnalyticsEvents::QuestCompleted(const OptionalText& questId, const OptionalText& questName,
                                     const std::string& questType) {
  Report("quest_completed", Writer().Set("quest_id", questId).Set("quest_name", questName).Set("quest_type", questType));
}

void AnalyticsEvents::DailyBonusRewarded(int goldReward, int experienceReward) {
  Report("daily_bonus_rewarded", Writer().Set("gold_reward", goldReward).Set("experience_reward", experienceReward));
}

void AnalyticsEvents::TutorialStepStarted(const OptionalText& stepId, const OptionalText& stepName) {
  Report("tutorial_step_started", Writer().Set("step_id", stepId).Set("step_name", stepName));
}

void AnalyticsEvents::TutorialStepCompleted(const OptionalText& stepId, const OptionalText& stepName) {
  Report("tutorial_step_completed", Writer().Set("step_id", stepId).Set("step_name", stepName));
}

void AnalyticsEvents::TutorialFinished(const OptionalText& lastStepId) {
  // Only an absent id becomes "N/A"; an empty string that is present is sent as it is. The step
  // events above send null for an absent id.
  Report("tutorial_finished", Writer().Set("last_step_id", lastStepId.value_or("N/A")));
}

void AnalyticsEvents::TalentPurchased(const std::string& talentId, const OptionalText& talentName, int levelBefore,
                                      int newLevel) {
  // The old level only picks the event name and is not sent: 0 to 1 goes out as "talent_unlocked"
  // with new_level 1, and 2 to 3 as "talent_upgraded" with new_level 3.
  Report(levelBefore == 0 ? "talent_unlocked" : "talent_upgraded", Writer()
                                                                       .Set("talent_id", talentId)
                                                                       .Set("talent_name", talentName)
                                                                       .Set("new_level", newLevel)
                                                                       .Set("source", "purchase"));
}

// Has the same event name as a first purchase, so the source, "forced" against "purchase", is what
// separates them.
void AnalyticsEvents::TalentForceUnlocked(const std::string& talentId, const OptionalText& talentName, int level) {
  Report("talent_unlocked",
         Writer().Set("talent_id", talentId).Set("talent_name", talentName).Set("level", level).Set("source", "forced"));
}

// Nothing is worked out here: the cost, the count after this reset and the refund must be final
// when passed in.
void AnalyticsEvents::TalentsReset(int resetCostGold, int newResetCount, int pointsRefunded) {
  Report("talents_reset", Writer()
                              .Set("reset_cost_gold", resetCostGold)
                              .Set("new_reset_count", newResetCount)
                              .Set("points_refunded", pointsRefunded));
}

}  // namespace game
