#pragma once
// Development button target: starts a rift run with the first key in the inventory. Only
// development builds have it.
#ifdef RIFTWARDEN_DEV_BUILD
#include "engine/core/GameObject.hpp"

namespace game {

class DebugKeyStarterUI : public engine::Component {
 public:
  void UseFirstKey();
};

}  // namespace game
#endif
