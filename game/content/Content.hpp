#pragma once
// Everything the game registers before the first scene loads: scene builders and templates.
namespace game {

// The scene the app loads first.
inline constexpr const char* kFirstScene = "Placeholder";

void RegisterContent();

}  // namespace game
