#pragma once

namespace game {

// How a talent effect changes a number; the values are fixed (talent data stores them).
enum class TalentModificationOperation { Add = 0, Set = 1, Multiply = 2 };

}  // namespace game
