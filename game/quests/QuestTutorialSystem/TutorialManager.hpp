#pragma once
// The tutorial manager as the save store sees it. The tutorial engine comes with the quest system;
// until then no instance exists and the save store's tutorial gate stays open.
#include <string>

#include "engine/core/GameObject.hpp"

namespace game {

struct TutorialStepData {
  std::string stepID;
  bool isCheckpoint = false;
  bool continuouslySaveProgress = false;
};

class TutorialManager : public engine::Component {
 public:
  static TutorialManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }

  bool isTutorialActive = false;
  const TutorialStepData* currentTutorialStep = nullptr;

 protected:
  static inline engine::Ref<TutorialManager> instance_;
};

}  // namespace game
