#pragma once
#include <optional>
#include <string_view>

namespace game {

// The gameplay sound keys; the numbers are fixed.
enum class SoundType {
  BowShot = 0,
  SwordSwing = 1,
  Footstep = 2,
  Staff = 3,
  FireExplosion = 4,
  Death = 5,
  QuickHeal = 6,
  Chest = 7,
  EquipmentPickup = 8,
  SpawnAllies = 9,
  SpawnEnemy = 10,
  LevelUp = 11,
  QuestCompleted = 12,
  DeathCharacter = 13,
  LevelComplete = 14,
};

inline constexpr int kSoundTypeCount = 15;

// The key's name ("BowShot"); "SoundType(<n>)" for a number outside the list.
std::string_view ToString(SoundType type);
std::optional<SoundType> SoundTypeFromName(std::string_view name);

}  // namespace game
