#pragma once
// Development button target: starts a rift run with the first key in the inventory. Does
// nothing unless the development tools are on (DevelopmentBuild).
#include "engine/core/GameObject.hpp"

namespace game {

class DebugKeyStarterUI : public engine::Component {
 public:
  void UseFirstKey();
};

}  // namespace game
