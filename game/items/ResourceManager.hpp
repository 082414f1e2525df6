#pragma once
// The player's crafting-resource counts: one run-long manager (the first instance wins) that every
// window and pickup asks to add, spend, test and read. Each change raises OnResourceChanged, then
// writes every "Resource_"+name key and saves.
#include <array>

#include "engine/core/Event.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"
#include "game/core/Utils/FirstInstance.hpp"
#include "game/items/Data/ResourceDatabase.hpp"
#include "game/items/Data/ResourceType.hpp"

namespace game {

class ResourceManager : public engine::Component {
 public:
  static constexpr const char* SaveKeyPrefix = "Resource_";

  static ResourceManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};

  const ResourceDatabase* resourceDatabase = nullptr;
  engine::Event<ResourceType, int> OnResourceChanged;

  // Adds a positive amount (saturating); an amount of 0 or less does nothing. A change before
  // the saved counts are loaded stays in memory unsaved and is added to them at the load.
  void AddResource(ResourceType type, int amount);
  // True and paid when enough is owned; false and unchanged otherwise.
  bool SpendResource(ResourceType type, int amount);
  bool HasEnoughResource(ResourceType type, int amount) const;
  int GetResource(ResourceType type) const;
  // Reads every saved count (negative ones load as 0); raises no event.
  virtual void LoadResources();
  // Writes all thirteen keys and saves; nothing before the saved counts were loaded.
  void SaveResources();
  bool IsLoaded() const { return loaded_; }
  const ResourceDatabase* ResourceDB() const { return resourceDatabase; }

  static std::string SaveKey(ResourceType type);

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  static inline FirstInstance<ResourceManager> instance_;
  std::array<int, 13> resources_{};
  bool loaded_ = false;
};

}  // namespace game
