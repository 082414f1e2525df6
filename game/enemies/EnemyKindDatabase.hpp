#pragma once
// The eight enemy kinds in roll order, read once from the data folder (Enemies/Kinds). A missing or
// broken kind file is logged with its place and replaced by the built-in numbers of that roll, so
// the spawner always has eight kinds to roll.
#include <vector>

#include "engine/core/StaticState.hpp"
#include "game/enemies/EnemyKind.hpp"

namespace game {

class EnemyKindDatabase {
 public:
  static constexpr int kKindCount = 8;
  static constexpr const char* Folder = "Enemies/Kinds";
  // Far above any kind's speed (the fastest walk 1.7): more would cross a room in a frame.
  static constexpr float kMaxSaneMoveSpeed = 20;

  // The kinds by roll (index 0..7).
  static const std::vector<EnemyKind>& All();
  static const EnemyKind& ByRoll(int roll);
  // The built-in table the data must match.
  static const std::vector<EnemyKind>& BuiltIn();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace game
