#pragma once
// The crafting-resource registry: one entry per kind (the first of a kind wins) and the templates
// of the world pickups.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.hpp"
#include "game/items/Data/ResourceData.hpp"

namespace engine {
class GameObject;
}

namespace game {

class ResourceDatabase {
 public:
  static constexpr const char* AssetName = "ResourceDatabase";

  virtual ~ResourceDatabase() = default;
  std::vector<const ResourceData*> resources;
  // Template paths; empty for none.
  std::string defaultResourcePickupPrefab;
  std::string resourceNameTextPrefab;
  std::string pickupTextPrefab;

  const ResourceData* GetResourceByType(ResourceType type) const;
  bool HasResource(ResourceType type) const { return GetResourceByType(type) != nullptr; }
  // The kinds of all entries in list order (a kind listed twice is listed twice).
  std::vector<ResourceType> GetAllResourceTypes() const;

  // A new pickup of `amount` of that resource at the position; none without that resource or a
  // pickup template.
  virtual engine::GameObject* CreateResourcePickup(ResourceType type, int amount, engine::Vector3 position) const;
  // The collection text "+  {amount} {name}" one unit above the position.
  void ShowPickupText(ResourceType type, engine::Vector3 position, int amount) const;

  // Keeps a definition alive with the registry.
  const ResourceData* Add(std::shared_ptr<ResourceData> data);

  // The game's registry, loaded once from the "ResourceDatabase" data asset.
  static const ResourceDatabase* Default();
  // None (logged) when the asset is missing or unreadable; bad entries are logged and skipped.
  static std::unique_ptr<ResourceDatabase> Load(std::string_view assetName);

 private:
  std::vector<std::shared_ptr<const ResourceData>> owned_;
};

}  // namespace game
