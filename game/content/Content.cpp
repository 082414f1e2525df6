/*
 * Gives the scene manager a builder function for the hub, battle and main menu scenes, after
 * registering the game names. No scene is built here; the builders are only handed over.
 */
#include "game/content/Content.hpp"

#include "engine/core/SceneManager.hpp"
#include "game/content/BattleScene.hpp"
#include "game/content/GameInfo.hpp"
#include "game/content/HubScene.hpp"
#include "game/content/MainMenuScene.hpp"
#include "game/core/GameManager.hpp"

namespace game {

void RegisterContent() {
  RegisterGameNames();
  engine::SceneManager::Register(GameManager::HubSceneName, HubScene::Build);
  engine::SceneManager::Register(GameManager::BattleSceneName, BattleScene::Build);
  engine::SceneManager::Register(GameManager::MainMenuSceneName, MainMenuScene::Build);
}

}  // namespace game
