#pragma once

namespace game {

// The player-facing name of the game: the window title and the user data folder.
inline constexpr const char* kGameTitle = "Riftwarden";

// Gives the engine the game's names: the physics layers the game's objects and queries use (by
// these numbers, which scene data relies on) and the product name of the user data folder. Called
// at start, before anything is loaded; calling it again changes nothing.
void RegisterGameNames();

}  // namespace game
