#pragma once

namespace game {

// What a brewed potion raises, and its size; the numbers are fixed (data assets store them).
enum class PotionType { Health = 0, CritChance = 1, CritDamage = 2, Speed = 3 };
enum class PotionSize { Small = 0, Medium = 1, Large = 2 };

}  // namespace game
