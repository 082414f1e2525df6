#pragma once
// A crafting-resource definition as the drops see it; the resource model comes with the items
// subsystem.
#include "game/items/Data/ResourceType.hpp"

namespace game {

class ResourceData {
 public:
  virtual ~ResourceData() = default;
  ResourceType resourceType = ResourceType::Iron_Ore;
};

}  // namespace game
