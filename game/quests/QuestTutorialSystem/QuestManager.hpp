#pragma once
// The quest manager as the other subsystems see it. Quests come with the quest system; until then
// no instance exists and reporters skip their calls.
#include <string>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "game/quests/QuestTutorialSystem/ObjectiveType.hpp"

namespace game {

class QuestManager : public engine::Component {
 public:
  static QuestManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  // Hour of the day (UTC) at which the daily quests are renewed.
  int dailyResetHourUTC = 10;
  engine::Event<> OnDailyQuestsRefreshed;

  virtual void UpdateObjectiveProgress(ObjectiveType /*type*/, const std::string& /*targetId*/, int /*amount*/) {}
  virtual void LoadQuestProgress() {}
  virtual void SaveQuestProgress() {}
  // Seconds from now to the next daily reset: today at the reset hour while the UTC hour is below
  // it, else the same hour tomorrow.
  virtual double GetTimeUntilNextReset() const;

 protected:
  static inline engine::Ref<QuestManager> instance_;
};

}  // namespace game
