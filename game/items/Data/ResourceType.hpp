#pragma once
// Crafting resources; the value names form the "Resource_" save keys, so names and numbers stay fixed.

namespace game {

enum class ResourceType {
  Iron_Ore = 0,
  Steel_Bar = 1,
  Mithril_Ore = 2,
  Adamantite_Shard = 3,
  Powder = 4,
  Mystic_Herb = 5,
  Faint_Essence = 6,
  Sparking_Core = 7,
  Resonant_Crystal = 8,
  Soul_Fragment = 9,
  Rift_Shard = 10,
  Aquarite = 11,
  Emberite = 12,
};

}  // namespace game
