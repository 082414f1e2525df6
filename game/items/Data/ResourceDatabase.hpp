#pragma once
// The crafting-resource registry as the drops see it. Until the resource model exists it knows no
// resource and makes no pickup, so boss resource drops find nothing.
#include <vector>

#include "engine/core/Math.hpp"
#include "game/items/Data/ResourceData.hpp"

namespace engine {
class GameObject;
}

namespace game {

class ResourceDatabase {
 public:
  virtual ~ResourceDatabase() = default;
  std::vector<const ResourceData*> resources;

  // A new pickup of `amount` of that resource at the position; none without that resource or a
  // pickup template.
  virtual engine::GameObject* CreateResourcePickup(ResourceType /*type*/, int /*amount*/,
                                                   engine::Vector3 /*position*/) const {
    return nullptr;
  }
};

}  // namespace game
