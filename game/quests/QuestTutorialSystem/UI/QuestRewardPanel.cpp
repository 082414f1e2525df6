/*
 * Builds the reward rows and then runs a timed cycle of fade in, hold and fade out. ShowRewards
 * replaces the rows and calls StartPanelLifecycle, which wraps the Cycle routine in a
 * Coroutine_Lifecycle so that a new display can stop the previous one.
 */
#include "game/quests/QuestTutorialSystem/UI/QuestRewardPanel.hpp"

#include <algorithm>

#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/CanvasGroup.hpp"

namespace game {

Coroutine_Lifecycle::Coroutine_Lifecycle(engine::Component* owner, std::function<engine::Routine()> routine)
    : owner_(owner), routine_(std::move(routine)) {}

void Coroutine_Lifecycle::Start() {
  if (*running_) Stop();
  engine::Component* owner = owner_.Get();
  if (!owner) return;
  // Each run gets its own flag, so a run that was replaced cannot mark its successor as finished.
  running_ = std::make_shared<bool>(true);
  // The lambda captures nothing and takes its data as parameters, because a coroutine copies
  // parameters into its frame while captures would die with the temporary lambda. The copied
  // function also keeps the captures of the inner routine alive.
  handle_ = owner->StartRoutine([](std::function<engine::Routine()> inner, std::shared_ptr<bool> running) -> engine::Routine {
    co_await inner();
    *running = false;
  }(routine_, running_));
}

// The flag is cleared even when the owner is gone, so IsRunning is false after every Stop.
void Coroutine_Lifecycle::Stop() {
  if (engine::Component* owner = owner_.Get(); owner && handle_) owner->StopRoutine(handle_);
  *running_ = false;
}

void QuestRewardPanel::Awake() {
  if (!canvasGroup) {
    canvasGroup = GetComponent<engine::CanvasGroup>();
    if (!canvasGroup) canvasGroup = gameObject().AddComponent<engine::CanvasGroup>();
  }
  canvasGroup->alpha = 0;
  gameObject().SetActive(false);
}

void QuestRewardPanel::ShowRewards(const std::vector<QuestRewardData>& rewards, std::optional<float> customDisplayDuration) {
  engine::Transform* container = rewardsContainer ? &rewardsContainer->transform() : nullptr;
  if (!container || rewardItemPrefab.empty() || !canvasGroup) return;
  for (engine::Transform* child : container->children()) world().Destroy(&child->gameObject());
  for (const QuestRewardData& reward : rewards) {
    engine::GameObject* row = world().Instantiate(rewardItemPrefab, {}, 0, container);
    if (!row) continue;
    if (auto* item = row->GetComponent<RewardDisplayItemController>())
      item->Setup(RewardIcons::For(reward, rewardSpriteMappings, talentPointsIcon), std::to_string(reward.amount));
  }
  // A custom duration replaces only the hold time; the fades keep their own lengths.
  StartPanelLifecycle(customDisplayDuration.value_or(displayDuration));
}

void QuestRewardPanel::StartPanelLifecycle(float duration) {
  // The old wrapper must be stopped explicitly, since replacing the pointer does not call Stop.
  if (currentLifecycleCoroutine_) currentLifecycleCoroutine_->Stop();
  gameObject().SetActive(true);
  engine::Ref<QuestRewardPanel> self = this;
  currentLifecycleCoroutine_ = std::make_unique<Coroutine_Lifecycle>(this, [self, duration]() -> engine::Routine {
    if (QuestRewardPanel* panel = self.Get()) co_await panel->Cycle(duration);
  });
  currentLifecycleCoroutine_->Start();
}

// With the default values a cycle takes about 0.5 + 3 + 0.5 = 4 seconds.
engine::Routine QuestRewardPanel::Cycle(float duration) {
  // Each fade is a routine of the panel's own, so stopping the cycle leaves a running fade to end.
  co_await engine::WaitRoutine{StartRoutine(Fade(0, 1, fadeInDuration))};
  co_await engine::WaitSeconds{duration};
  co_await engine::WaitRoutine{StartRoutine(Fade(1, 0, fadeOutDuration))};
  gameObject().SetActive(false);
}

engine::Routine QuestRewardPanel::Fade(float from, float to, float seconds) {
  // Without this check a zero length would still work, but a frame-free jump to the final alpha is
  // made explicit here.
  if (seconds <= 0) {
    canvasGroup->alpha = to;
    co_return;
  }
  float elapsed = 0;
  while (elapsed < seconds) {
    elapsed += engine::Time::deltaTime();
    // Linear blend: fading from 1 to 0 over 0.5 seconds, 0.2 seconds in, gives 1 + 0.4 * (0 - 1) =
    // 0.6.
    canvasGroup->alpha = from + std::clamp(elapsed / seconds, 0.0f, 1.0f) * (to - from);
    co_await engine::NextFrame{};
  }
  canvasGroup->alpha = to;
}

}  // namespace game
