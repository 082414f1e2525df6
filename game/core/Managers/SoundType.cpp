/*
 * Converts sound keys to names and back through one table indexed by the key's number.
 */
#include "game/core/Managers/SoundType.hpp"

#include <array>

namespace game {

namespace {
// The order must match the enum: "Chest" sits at index 7 because Chest = 7.
constexpr std::array<std::string_view, kSoundTypeCount> kNames = {
    "BowShot", "SwordSwing",      "Footstep",    "Staff",   "FireExplosion",
    "Death",   "QuickHeal",       "Chest",       "EquipmentPickup", "SpawnAllies",
    "SpawnEnemy", "LevelUp",      "QuestCompleted", "DeathCharacter", "LevelComplete",
};
}  // namespace

std::string_view ToString(SoundType type) {
  int i = static_cast<int>(type);
  if (i < 0 || i >= kSoundTypeCount) return "SoundType(?)";
  return kNames[static_cast<size_t>(i)];
}

std::optional<SoundType> SoundTypeFromName(std::string_view name) {
  // The match is exact, so "chest" finds nothing.
  for (size_t i = 0; i < kNames.size(); ++i)
    if (kNames[i] == name) return static_cast<SoundType>(i);
  return std::nullopt;
}

}  // namespace game
