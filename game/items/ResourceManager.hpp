#pragma once
// The crafting-resource manager as the start-up sees it; resources come with the items subsystem.
#include "engine/core/GameObject.hpp"
#include "engine/core/StaticState.hpp"

namespace game {

class ResourceManager : public engine::Component {
 public:
  static ResourceManager* Instance() { return instance_.Get(); }
  static void Reset() { instance_.Reset(); }
  static inline const engine::StaticState resetsWith_{&Reset};
  virtual void LoadResources() {}

 protected:
  static inline engine::Ref<ResourceManager> instance_;
};

}  // namespace game
