#pragma once

namespace game {

// The kind of battle level: an expedition or rift level with zones, chests, trees and a boss, or
// a small open arena.
enum class GenerationType { Standard = 0, Arena = 1 };

}  // namespace game
