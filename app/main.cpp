/*
 * Hands the engine the game's title, content callback and first scene; Run's result becomes the
 * exit code.
 */
#include "engine/backend/sdl/App.hpp"
#include "game/content/Content.hpp"
#include "game/content/GameInfo.hpp"

int main() {
  game::RegisterGameNames();
  engine::AppConfig config;
  config.title = game::kGameTitle;
  config.registerContent = game::RegisterContent;
  config.firstScene = game::kFirstScene;
  return engine::App::Run(config);
}
