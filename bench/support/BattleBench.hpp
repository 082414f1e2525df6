#pragma once
// What the drawn benchmarks share: the real game started as a player in a throwaway user folder,
// and a crowd of enemies standing on the floor in view of the hero.
#include <filesystem>
#include <string>

namespace engine {
class World;
}

namespace benchsupport {

// Resets the statics, registers the game's names, points the user data and preferences at a new
// temporary folder named after `name` and seeds the random generator. Returns the folder (the
// caller removes it).
std::filesystem::path StartThrowawayGame(const std::string& name);

// A player past the tutorial: its message window and pointers are not on screen.
void FinishTutorial();

// Puts `enemies` of the eight kinds on the floor cells in view of the hero, nearest first (a cave
// in view has fewer cells than a crowd, so some cells hold two, a little apart), their AI off so
// the crowd stays on screen. Returns what went wrong, or an empty text.
std::string PlaceEnemiesInView(engine::World& world, int enemies);

}  // namespace benchsupport
