#pragma once
// The look and texts of one crafting-resource kind (authored data).
#include <string>

#include "engine/core/Math.hpp"
#include "engine/render/Sprite.hpp"
#include "game/items/Data/ResourceType.hpp"

namespace game {

class ResourceData {
 public:
  virtual ~ResourceData() = default;
  std::string resourceName;
  ResourceType resourceType = ResourceType::Iron_Ore;
  engine::SpritePtr icon;
  std::string iconPath;
  // This kind's own pickup template path; empty uses the database's default.
  std::string dropPrefab;
  engine::Color resourceColor{1, 1, 1, 1};
  std::string description;
  // Clip path ("sounds/sfx/Pickup") played where a pickup is collected; empty for none.
  std::string pickupSound;
};

// The value name of a kind ("Iron_Ore"), which also forms its save key.
const char* ResourceTypeName(ResourceType type);
// The kind with that value name; false when none has it.
bool ResourceTypeFromName(const std::string& name, ResourceType* out);
constexpr int ResourceTypeCount = 13;

}  // namespace game
