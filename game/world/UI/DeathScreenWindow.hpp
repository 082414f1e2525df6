#pragma once
// The death and result panel as the game lays it out, on its own canvas kept across scene loads.
namespace engine {
class World;
}

namespace game {

class DeathScreenUI;

class DeathScreenWindow {
 public:
  static constexpr int SortingOrder = 200;
  // Builds the panel once; later calls answer the live one.
  static DeathScreenUI* Build(engine::World& world);
};

}  // namespace game
