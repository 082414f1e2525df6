/*
 * Fills one brewing row from the resource database, with fallbacks when the database or the entry
 * is missing. Awake caches the manager and Setup does not look for it again, so the row should be
 * awake before Setup runs; SetResourceInfo_Simple needs neither manager nor database.
 */
#include "game/items/UI/RequiredResourceUI_PotionCrafting.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/ResourceManager.hpp"

namespace game {

void RequiredResourceUI_PotionCrafting::Awake() { resourceManager = ResourceManager::Instance(); }

void RequiredResourceUI_PotionCrafting::Setup(ResourceType resourceType, int requiredAmount, int ownedAmount) {
  engine::Text* name = resourceNameText.Get();
  engine::Text* amount = resourceAmountText.Get();
  engine::Image* icon = resourceIconImage.Get();
  // All three parts are needed; with one missing the row is left as it was.
  if (!name || !amount || !icon) return;
  const ResourceManager* manager = resourceManager.Get();
  const ResourceDatabase* database = manager ? manager->ResourceDB() : nullptr;
  // Without a database the amounts still appear, but in insufficientColor whatever is owned.
  if (!database) {
    name->text = ResourceTypeName(resourceType);
    amount->text = std::to_string(ownedAmount) + "/" + std::to_string(requiredAmount) + " (ErrorDB)";
    icon->SetEnabled(false);
    amount->color = insufficientColor;
    return;
  }
  if (const ResourceData* data = database->GetResourceByType(resourceType)) {
    name->text = data->resourceName;
    icon->sprite = data->icon;
    icon->color = data->resourceColor;
    // Also switches the icon back on after an earlier call turned it off, and hides it when the
    // entry has no sprite.
    icon->SetEnabled(static_cast<bool>(data->icon));
  } else {
    name->text = ResourceTypeName(resourceType);
    icon->SetEnabled(false);
  }
  amount->text = std::to_string(ownedAmount) + "/" + std::to_string(requiredAmount);
  amount->color = ownedAmount < requiredAmount ? insufficientColor : sufficientColor;
}

// Puts name and amounts into the amount text alone, such as "Herb: 2/5", in fixed white or red
// instead of the colour fields; resourceNameText keeps its old content.
void RequiredResourceUI_PotionCrafting::SetResourceInfo_Simple(const std::string& resourceName, int requiredAmount,
                                                               int ownedAmount) {
  if (engine::Text* amount = resourceAmountText.Get()) {
    amount->text = resourceName + ": " + std::to_string(ownedAmount) + "/" + std::to_string(requiredAmount);
    amount->color = ownedAmount >= requiredAmount ? engine::Color(1, 1, 1, 1) : engine::Color(1, 0, 0, 1);
  }
  if (engine::Image* icon = resourceIconImage.Get()) icon->SetEnabled(false);
}

}  // namespace game
