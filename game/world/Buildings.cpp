/*
 * Keeps a building's button, NPC and effects in step with two facts: whether the player stands in
 * the trigger and whether the feature is unlocked. Trigger callbacks record the first, the
 * registry is asked for the second, and its change event refreshes the NPC and effects. Window
 * openers live apart, in a static map shared by all buildings.
 */
#include "game/world/Buildings.hpp"

#include "engine/physics/Collider2D.hpp"
#include "game/core/FeatureUnlockManager.hpp"

namespace game {

// "Item Shop" becomes "FEATURE_BUILDING_ITEM_SHOP". Only a to z are raised; digits and other bytes
// pass through unchanged.
std::string Buildings::FeatureIdFor(const std::string& objectName) {
  std::string id = FeaturePrefix;
  for (char c : objectName) {
    if (c == ' ') id += '_';
    else if (c >= 'a' && c <= 'z') id += static_cast<char>(c - 'a' + 'A');
    else id += c;
  }
  return id;
}

// An empty opener removes the entry, so OpenWindow never calls an empty function. Registering a
// name again replaces its opener.
void Buildings::RegisterWindow(const std::string& buildingName, WindowOpener open) {
  if (open)
    windows_[buildingName] = std::move(open);
  else
    windows_.erase(buildingName);
}

bool Buildings::OpenWindow(const std::string& buildingName) {
  auto it = windows_.find(buildingName);
  return it != windows_.end() && it->second();
}

void Buildings::Awake() {
  featureId = FeatureIdFor(gameObject().name);
  if (engine::GameObject* control = button.Get()) control->SetActive(false);
}

void Buildings::Start() {
  if (FeatureUnlockManager* registry = FeatureUnlockManager::Instance()) {
    // The handler keeps a Ref instead of `this` and tests it on each call, so an event that
    // outlives the building does nothing.
    engine::Ref<Buildings> self(this);
    lockToken_ = registry->OnFeatureLockStateChanged.Add([self](const std::string& id, bool unlocked) {
      if (Buildings* building = self.Get()) building->OnFeatureLockStateChanged(id, unlocked);
    });
    registry_ = registry;
  }
  UpdateButtonVisibility();
}

void Buildings::OnDestroy() {
  // The token came from the registry that Start subscribed to, so that one is used here, not
  // whatever Instance() returns now.
  if (FeatureUnlockManager* registry = registry_.Get()) registry->OnFeatureLockStateChanged.Remove(lockToken_);
  registry_.Reset();
}

void Buildings::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !other->gameObject().CompareTag("Player")) return;
  isPlayerInTrigger = true;
  UpdateButtonVisibility();
}

void Buildings::OnTriggerExit2D(engine::Collider2D* other) {
  if (!other || !other->gameObject().CompareTag("Player")) return;
  isPlayerInTrigger = false;
  UpdateButtonVisibility();
}

void Buildings::UpdateButtonVisibility() {
  engine::GameObject* control = button.Get();
  if (!control) return;
  // Must come first: it refreshes featureIsCurrentlyUnlocked, which the next line reads.
  UpdateObjectsVisibility();
  control->SetActive(isPlayerInTrigger && featureIsCurrentlyUnlocked);
}

void Buildings::UpdateObjectsVisibility() {
  FeatureUnlockManager* registry = FeatureUnlockManager::Instance();
  if (!registry) {
    if (engine::GameObject* control = button.Get()) control->SetActive(false);
    if (engine::GameObject* person = npc.Get()) person->SetActive(false);
    for (const auto& effect : effects)
      if (engine::GameObject* e = effect.Get()) e->SetActive(false);
    return;
  }
  featureIsCurrentlyUnlocked = registry->IsFeatureUnlocked(featureId);
  if (engine::GameObject* person = npc.Get()) person->SetActive(featureIsCurrentlyUnlocked);
  for (const auto& effect : effects)
    if (engine::GameObject* e = effect.Get()) e->SetActive(featureIsCurrentlyUnlocked);
}

void Buildings::OnFeatureLockStateChanged(const std::string& changedFeatureId, bool /*isUnlocked*/) {
  if (changedFeatureId == featureId) UpdateObjectsVisibility();
}

}  // namespace game
