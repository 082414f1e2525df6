// The names the game gives the engine at start: its physics layers, by the numbers scene data and
// the collision matrix rely on, and its product name.
#include <gtest/gtest.h>

#include "engine/physics/LayerMask.hpp"
#include "engine/platform/UserData.hpp"
#include "game/content/GameInfo.hpp"

namespace {

TEST(GameNamesTest, TheGameNamesItsLayersAndItsProduct) {
  engine::LayerMask::Reset();
  engine::UserData::Reset();
  EXPECT_EQ(engine::LayerMask::NameToLayer("Enemy"), -1);  // the engine knows none of the game's names
  EXPECT_EQ(engine::UserData::ProductName(), "");

  game::RegisterGameNames();
  game::RegisterGameNames();  // again: nothing moves
  const std::pair<const char*, int> layers[] = {
      {"Default", 0},   {"Ignore Raycast", 2}, {"Player", 6},      {"Called", 7},
      {"Enemy", 8},     {"Obstacles", 9},      {"WaterTiles", 10}, {"Objects_Collider", 11},
  };
  for (auto [name, number] : layers) EXPECT_EQ(engine::LayerMask::NameToLayer(name), number) << name;
  EXPECT_EQ(engine::UserData::ProductName(), game::kGameTitle);
}

}  // namespace
