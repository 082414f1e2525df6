#include "game/quests/QuestTutorialSystem/QuestManager.hpp"

#include "engine/platform/Clock.hpp"

namespace game {

double QuestManager::GetTimeUntilNextReset() const {
  engine::DateTime now = engine::Clock::UtcNow();
  int64_t reset = engine::Clock::ToUnixSeconds(now.year, now.month, now.day, dailyResetHourUTC);
  if (now.hour >= dailyResetHourUTC) reset += 24 * 3600;
  double nowSeconds = static_cast<double>(engine::Clock::UtcNowUnixMicroseconds()) / 1e6;
  return static_cast<double>(reset) - nowSeconds;
}

}  // namespace game
