#pragma once

namespace game {

// Authoring information only: the talent window groups talents by the panel their buttons sit in.
enum class TalentCategoryType { Combat = 0, Allies = 1 };

}  // namespace game
