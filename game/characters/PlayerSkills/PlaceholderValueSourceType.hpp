#pragma once

namespace game {

// Where a description placeholder takes its number from; the values are fixed (data stores them).
enum class PlaceholderValueSourceType { DirectCharacterControlField = 0, IModifiableAbilityStat = 1 };

}  // namespace game
