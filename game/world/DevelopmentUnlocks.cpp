#include "game/world/DevelopmentUnlocks.hpp"

#include "game/core/FeatureUnlockManager.hpp"
#include "game/quests/QuestTutorialSystem/TutorialManager.hpp"

namespace game {

bool DevelopmentUnlocks::Active() {
#ifdef RIFTWARDEN_DEV_BUILD
  return TutorialManager::Instance() == nullptr;
#else
  return false;
#endif
}

// Every frame, because loading the save's feature list later replaces what is unlocked.
void DevelopmentUnlocks::Update() {
  if (!Active()) return;
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  if (!registry) return;
  for (const std::string& id : featureIds)
    if (!registry->IsFeatureUnlocked(id)) registry->UnlockFeature(id);
}

}  // namespace game
