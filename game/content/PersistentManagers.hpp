#pragma once
// The managers that live for the whole run, built by the first scene and by any scene the game
// could start from: each is made only when it does not exist yet. The start-up loader is made
// until the save has been loaded once.
namespace engine {
class World;
}

namespace game {

class PersistentManagers {
 public:
  static void Build(engine::World& world);
};

}  // namespace game
