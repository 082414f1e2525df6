#pragma once
// Effect templates of the bow abilities and the frost orb under "Prefabs/Effects/": the freeze
// burst, the ricochet arrow, the frost orb with its aura, the frost shard and its impact, and the
// slow mark over an enemy. Each shows its generated picture ("Effects/<name>"); the bursts bring
// their own sound.
namespace game {

class BowFrostTemplates {
 public:
  static constexpr const char* FreezeEffect = "Prefabs/Effects/FreezeEffect";
  static constexpr const char* RicochetArrow = "Prefabs/Effects/RicochetArrow";
  static constexpr const char* FrostOrb = "Prefabs/Effects/FrostOrb";
  static constexpr const char* FrostShard = "Prefabs/Effects/FrostShard";
  static constexpr const char* FrostShardImpact = "Prefabs/Effects/FrostShardImpact";
  static constexpr const char* FreezeStatusEffect = "Prefabs/Effects/FreezeStatusEffect";

  static void Register();
};

}  // namespace game
