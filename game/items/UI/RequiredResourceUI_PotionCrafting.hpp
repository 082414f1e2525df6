#pragma once
// One resource row of the Alchemist's window: icon, name and "{owned}/{required}" (the reverse of
// the Forge's rows), red when too little is owned.
#include <string>

#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/items/Data/ResourceType.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class ResourceManager;

class RequiredResourceUI_PotionCrafting : public engine::Component {
 public:
  engine::Ref<engine::Image> resourceIconImage;
  engine::Ref<engine::Text> resourceNameText;
  engine::Ref<engine::Text> resourceAmountText;
  engine::Color sufficientColor{1, 1, 1, 1};
  engine::Color insufficientColor{1, 0, 0, 1};
  engine::Ref<ResourceManager> resourceManager;

  void Setup(ResourceType resourceType, int requiredAmount, int ownedAmount);
  void SetResourceInfo_Simple(const std::string& resourceName, int requiredAmount, int ownedAmount);

 protected:
  void Awake() override;
};

}  // namespace game
