#include "game/content/BattleScene.hpp"

#include "engine/core/World.hpp"
#include "game/content/BattleContent.hpp"
#include "game/content/PersistentManagers.hpp"
#include "game/content/QuestContent.hpp"
#include "game/content/SceneCanvas.hpp"
#include "game/content/SceneProps.hpp"
#include "game/core/GameManager.hpp"
#include "game/world/MapContent.hpp"

namespace game {

namespace {
constexpr int W = BattleScene::kWidth, H = BattleScene::kHeight;
}  // namespace

void BattleScene::Build(engine::World& world) {
  PersistentManagers::Build(world);
  SceneProps::MainCamera(world, {W / 2.0f, H / 2.0f}, 11.25f, engine::Color(0.06f, 0.1f, 0.06f));
  MapContent::Build(world);  // before the generator, whose creation step looks the map up
  BattleContent::BuildBattleWiring(world);
  // A level is left through its exit control or the death panel.
  SceneCanvas::Build(world, SceneCanvas::Options{});
  QuestContent::BuildSceneQuests(world);
}

}  // namespace game
