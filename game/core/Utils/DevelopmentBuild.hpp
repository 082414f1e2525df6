#pragma once
// Whether the development tools are on: the debug overlays, the key starter, the development
// logger, the clients' own debug logs, the tutorial-step option and the hub's in-memory unlocks.
// On in builds with RIFTWARDEN_DEV_BUILD; a player build keeps it off, and only code (the tools'
// own tests) can switch it on.
#include "engine/core/StaticState.hpp"

namespace game {

struct DevelopmentBuild {
#ifdef RIFTWARDEN_DEV_BUILD
  static constexpr bool Default = true;
#else
  static constexpr bool Default = false;
#endif
  static inline bool enabled = Default;
  static void Reset() { enabled = Default; }
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace game
