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
  // The summon block: a row of class buttons above the joystick, in the summon order.
  static constexpr const char* SummonOrder[] = {"tank", "healer", "archer", "rogue", "mage"};
  static constexpr float SummonButtonSize = 64;
  static constexpr float SummonButtonSpacing = 76;
  static constexpr float SummonBlockLeft = 120;  // right of the inventory button
  static constexpr float SummonBlockBottom = 300;

  // The ultimate buttons: a row right of the joystick, under the summon block, in the summon order.
  static constexpr float UltimateButtonSize = 64;
  static constexpr float UltimateButtonSpacing = 76;
  static constexpr float UltimateBlockLeft = 300;
  static constexpr float UltimateBlockBottom = 226;

  static void Build(engine::World& world, MobSpawner& spawner);
};

}  // namespace game
