#pragma once

namespace game {

// The kind of the current or next battle. Never stored.
enum class GameMode { Expedition = 0, Arena = 1, Key = 2 };

}  // namespace game
