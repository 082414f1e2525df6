/*
 * Names physics layers 6 to 11 from one local table, so a lookup by name elsewhere, such as
 * NameToLayer("Objects_Collider"), needs this to have run first.
 */
#include "game/content/GameInfo.hpp"

#include "engine/physics/LayerMask.hpp"
#include "engine/platform/UserData.hpp"

namespace game {

void RegisterGameNames() {
  struct Layer {
    int number;
    const char* name;
  };
  static constexpr Layer layers[] = {
      {6, "Player"}, {7, "Called"}, {8, "Enemy"}, {9, "Obstacles"}, {10, "WaterTiles"}, {11, "Objects_Collider"},
  };
  for (const Layer& l : layers) engine::LayerMask::SetLayerName(l.number, l.name);
  engine::UserData::SetProductName(kGameTitle);
}

}  // namespace game
