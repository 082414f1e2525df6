#pragma once
// The summoned allies' templates: the five class bodies on the character rig (layer and tag
// "Called", a dynamic drag-stopped body with a circle at the feet, the children the ally base looks
// for), the ally health bar, the summon effect and the mage's fireball.
namespace game {

class AllyTemplates {
 public:
  static constexpr const char* ClassPathPrefix = "Prefabs/Allies/";
  static constexpr const char* HealthBarPath = "Prefabs/HPBarSummoned";
  static constexpr const char* SpawnAllyPath = "Prefabs/Effects/SpawnAlly";
  static constexpr const char* FireBallPath = "Prefabs/Effects/FireBall";
  static constexpr int CharacterSortingOrder = 10;

  // Registers every template (again replaces them).
  static void Register();
};

}  // namespace game
