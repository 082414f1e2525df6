#pragma once
// The windows that cover the scene while they are open: the settings panel, the mode window and the
// full map (the inventory, the quest log and the tutorial's message join when they exist). Each
// window reports here as it opens and closes, so whoever must know (the hero hides its hub health
// bar) keeps no list of windows. A window that is removed while open counts as closed.
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/StaticState.hpp"

namespace game {

class OpenWindows {
 public:
  static void SetOpen(engine::Component& window, bool open);
  static bool IsOpen(const engine::Component& window);
  static bool AnyOpen();
  static void Reset() { open_.clear(); }
  static inline const engine::StaticState resetsWith_{&Reset};

 private:
  static void DropRemoved();
  static inline std::vector<engine::Ref<engine::Component>> open_;
};

}  // namespace game
