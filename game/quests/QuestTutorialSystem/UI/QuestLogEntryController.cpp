/*
 * Fills one quest entry's widgets from a QuestData. Setup writes the texts, rebuilds the reward
 * rows from a prefab and sets the check mark and button by completion, while ObjectiveLines builds
 * the objective text and can be used without an entry. Widgets that are not assigned are skipped.
 */
#include "game/quests/QuestTutorialSystem/UI/QuestLogEntryController.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"

namespace game {

namespace {
std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == '\n' || s.back() == ' ' || s.back() == '\r' || s.back() == '\t')) s.pop_back();
  return s;
}
}  // namespace

std::string QuestLogEntryController::ObjectiveLines(const QuestData& quest) {
  if (quest.objectives.empty()) return "- Нет конкретных целей.";
  std::string out;
  for (const QuestObjectiveData& o : quest.objectives) {
    // An objective without a description is shown by the name of its type.
    out += "- " + (o.description.empty() ? std::string(ObjectiveTypeName(o.objectiveType)) : o.description);
    if (o.requiredAmount >= 2)
      out += " (" + std::to_string(o.currentProgress) + "/" + std::to_string(o.requiredAmount) + ")";
    out += "\n";
  }
  // Every line ends in a newline, so the last one is trimmed to keep an empty line out of the
  // text.
  return TrimEnd(out);
}

void QuestLogEntryController::Setup(const QuestData* quest) {
  // A null quest hides the entry. A later call with a real quest fills it but does not show it
  // again.
  if (!quest) {
    gameObject().SetActive(false);
    return;
  }
  if (engine::Text* t = questTitleText.Get()) t->text = quest->questName;
  if (engine::Text* t = questDescriptionText.Get()) t->text = quest->questDescription;
  if (engine::Text* t = questObjectivesText.Get()) t->text = ObjectiveLines(*quest);
  if (engine::Transform* container = rewardsContainer ? &rewardsContainer->transform() : nullptr) {
    // Rows from an earlier Setup go first, even when the new quest has no rewards, so that old
    // icons do not remain.
    for (engine::Transform* child : container->children()) world().Destroy(&child->gameObject());
    if (!quest->rewards.empty()) {
      if (rewardItemPrefab.empty()) return;
      for (const QuestRewardData& reward : quest->rewards) {
        engine::GameObject* row = world().Instantiate(rewardItemPrefab, {}, 0, container);
        if (!row) continue;
        if (auto* item = row->GetComponent<RewardDisplayItemController>())
          item->Setup(RewardIcons::For(reward, rewardSpriteMappings, talentPointsIcon), std::to_string(reward.amount));
      }
    }
  }
  if (engine::GameObject* mark = checkMark.Get()) mark->SetActive(quest->isCompleted);
  // A finished quest can no longer be clicked.
  if (engine::Button* b = button.Get()) b->interactable = !quest->isCompleted;
}

}  // namespace game
