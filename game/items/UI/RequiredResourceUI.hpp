#pragma once
// One resource row of the forge and key windows: the resource's icon, its name and
// "{required} / {owned}", red when too little is owned.
#include "engine/core/GameObject.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "game/items/Data/ResourceType.hpp"

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace game {

class RequiredResourceUI : public engine::Component {
 public:
  engine::Ref<engine::Image> resourceIcon;
  engine::Ref<engine::Text> amountText;
  engine::Ref<engine::Text> resourceNameText;
  engine::Color sufficientColor{1, 1, 1, 1};
  engine::Color insufficientColor{1, 0, 0, 1};

  void Setup(ResourceType type, int requiredAmount, int playerAmount);
};

}  // namespace game
