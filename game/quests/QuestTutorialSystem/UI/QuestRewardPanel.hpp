#pragma once
// The reward popup of a completed quest: one row (icon and plain-digit amount) per reward, faded
// in, shown for a few seconds and faded out. A new display replaces the rows and restarts it.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "game/quests/QuestTutorialSystem/QuestData.hpp"
#include "game/quests/QuestTutorialSystem/UI/RewardDisplayItemController.hpp"

namespace engine {
class CanvasGroup;
}

namespace game {

// A stoppable wrapper round one routine of an owner.
class Coroutine_Lifecycle {
 public:
  Coroutine_Lifecycle(engine::Component* owner, std::function<engine::Routine()> routine);
  void Start();
  void Stop();
  bool IsRunning() const { return *running_; }

 private:
  engine::Ref<engine::Component> owner_;
  std::function<engine::Routine()> routine_;
  engine::RoutineHandle handle_;
  std::shared_ptr<bool> running_ = std::make_shared<bool>(false);
};

class QuestRewardPanel : public engine::Component {
 public:
  engine::Ref<engine::CanvasGroup> canvasGroup;
  std::string rewardItemPrefab;
  engine::Ref<engine::GameObject> rewardsContainer;
  std::vector<RewardSpriteMapping> rewardSpriteMappings;
  engine::SpritePtr talentPointsIcon;
  float fadeInDuration = 0.5f;
  float fadeOutDuration = 0.5f;
  float displayDuration = 3.0f;

  void ShowRewards(const std::vector<QuestRewardData>& rewards, std::optional<float> customDisplayDuration = {});
  bool IsCycleRunning() const { return currentLifecycleCoroutine_ && currentLifecycleCoroutine_->IsRunning(); }

 protected:
  void Awake() override;

 private:
  void StartPanelLifecycle(float duration);
  engine::Routine Cycle(float duration);
  engine::Routine Fade(float from, float to, float seconds);
  std::unique_ptr<Coroutine_Lifecycle> currentLifecycleCoroutine_;
};

}  // namespace game
