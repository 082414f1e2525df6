#pragma once
// Everything the game registers before the first scene loads: scene builders and templates.
namespace game {

// The scene the app loads first: the hub, which also builds the persistent managers.
inline constexpr const char* kFirstScene = "Hub";

void RegisterContent();

}  // namespace game
