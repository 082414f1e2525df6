#pragma once
// The "Hub" scene: the town the hero returns to between battles. It is also the scene the app
// starts in, so it builds the persistent managers (each only once).
namespace engine {
class World;
}

namespace game {

class HubScene {
 public:
  static constexpr float kWidth = 36, kHeight = 22;  // cells of the town
  static void Build(engine::World& world);
  // The town's ground, paths, pond, buildings, portal and props.
  static void BuildTown(engine::World& world);
};

}  // namespace game
