/*
 * Fills one row by looking the resource type up in the ResourceManager's database and comparing
 * the needed amount with the owned one.
 */
#include "game/items/UI/RequiredResourceUI.hpp"

#include "engine/ui/Image.hpp"
#include "engine/ui/Text.hpp"
#include "game/items/Data/ResourceData.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/ResourceManager.hpp"

namespace game {

void RequiredResourceUI::Setup(ResourceType type, int requiredAmount, int playerAmount) {
  // A missing manager, database or entry leaves data null: the icon then turns magenta without a
  // sprite and the name comes from ResourceTypeName.
  const ResourceManager* manager = ResourceManager::Instance();
  const ResourceDatabase* database = manager ? manager->ResourceDB() : nullptr;
  const ResourceData* data = database ? database->GetResourceByType(type) : nullptr;
  if (engine::Image* icon = resourceIcon.Get()) {
    icon->sprite = data ? data->icon : nullptr;
    icon->color = data ? data->resourceColor : engine::Color(1, 0, 1, 1);
  }
  if (engine::Text* name = resourceNameText.Get()) name->text = data ? data->resourceName : ResourceTypeName(type);
  if (engine::Text* amount = amountText.Get()) {
    // Needing 5 and owning 3 gives "5 / 3" in insufficientColor; owning exactly 5 is enough.
    amount->text = std::to_string(requiredAmount) + " / " + std::to_string(playerAmount);
    amount->color = playerAmount < requiredAmount ? insufficientColor : sufficientColor;
  }
}

}  // namespace game
