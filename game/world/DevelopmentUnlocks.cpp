#include "game/world/DevelopmentUnlocks.hpp"

#include "game/core/FeatureUnlockManager.hpp"
#include "game/core/Utils/DevelopmentBuild.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

bool DevelopmentUnlocks::Active() { return DevelopmentBuild::enabled && TutorialManager::Instance() == nullptr; }

// Every frame, because loading the save's feature list later replaces what is unlocked.
void DevelopmentUnlocks::Update() {
  if (!Active()) return;
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  if (!registry) return;
  for (const std::string& id : featureIds)
    if (!registry->IsFeatureUnlocked(id)) registry->UnlockFeature(id);
}

}  // namespace game
