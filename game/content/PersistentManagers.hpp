#pragma once
// The managers that live for the whole run, built by the first scene and by any scene the game
// could start from: each is made only when it does not exist yet. The start-up loader is made
// until the save has been loaded once.
namespace engine {
class World;
}

namespace game {

class InventoryManager;

class PersistentManagers {
 public:
  static void Build(engine::World& world);
  // The first-launch kit's definitions, named in the data asset Settings/StarterKit.
  static void AuthorStarterKit(InventoryManager& inventory);
};

}  // namespace game
