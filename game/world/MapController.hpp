#pragma once
// The minimap and fog of war as the level generator sees them: a routine run after generation and
// the fog switch. The map comes with the levels subsystem; until then no controller exists in a
// scene and the generator skips both calls.
#include "engine/core/GameObject.hpp"
#include "engine/core/Routine.hpp"

namespace game {

class MapController : public engine::Component {
 public:
  virtual engine::Routine InitializeMapAfterGeneration() { co_return; }
  virtual void ActivateFogOfWar() {}
};

}  // namespace game
