#pragma once
// The quest manager as the other subsystems see it. Quests come with the quest system; until then
// no instance exists and reporters skip their calls.
#include <string>

#include "engine/core/GameObject.hpp"
#include "game/quests/QuestTutorialSystem/ObjectiveType.hpp"

namespace game {

class QuestManager : public engine::Component {
 public:
  static QuestManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }

  virtual void UpdateObjectiveProgress(ObjectiveType /*type*/, const std::string& /*targetId*/, int /*amount*/) {}
  virtual void LoadQuestProgress() {}
  virtual void SaveQuestProgress() {}

 protected:
  static inline engine::Ref<QuestManager> instance_;
};

}  // namespace game
