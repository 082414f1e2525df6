#pragma once
// The spell templates the spell spawner creates: whirlwind, fire wall, shield, healing aura,
// spikes and the spikes' slow marker, each with its generated picture (effects/manifest.json),
// and the spawner itself as a battle scene places it.
namespace engine {
class World;
}

namespace game {

class Spells;

class SpellTemplates {
 public:
  static constexpr const char* Whirlwind = "Prefabs/Spells/Whirlwind";
  static constexpr const char* FireWall = "Prefabs/Spells/FireWall";
  static constexpr const char* Shield = "Prefabs/Spells/Shield";
  static constexpr const char* HealingAura = "Prefabs/Spells/HealingAura";
  static constexpr const char* Spikes = "Prefabs/Spells/Spikes";
  static constexpr const char* SpikesSlowMark = "Prefabs/Spells/SpikesSlowMark";

  static void Register();
  // A "Spells" object with every template above; the live spawner when the scene has one already.
  static Spells* BuildSpawner(engine::World& world);
};

}  // namespace game
