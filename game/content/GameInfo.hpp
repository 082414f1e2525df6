#pragma once

namespace game {

// The player-facing name of the game: the window title and the user data folder.
inline constexpr const char* kGameTitle = "Riftwarden";

}  // namespace game
