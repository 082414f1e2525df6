#pragma once
// The allies' part of a battle scene: the spawner's ally database and summon effect, and the
// attack-command button the summon manager finds by name.
namespace engine {
class World;
}

namespace game {

class MobSpawner;

class AllyBattleContent {
 public:
  static constexpr float CommandButtonSize = 104;
  static constexpr float CommandButtonRight = 236;
  static constexpr float CommandButtonBottom = 250;

  static void Build(engine::World& world, MobSpawner& spawner);
};

}  // namespace game
