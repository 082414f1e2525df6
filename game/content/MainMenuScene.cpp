/*
 * Sets up the title scene: the run-long managers first, then a camera, a canvas with the title
 * picture and a shared scene canvas whose travel button loads the hub.
 */
#include "game/content/MainMenuScene.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiSkin.hpp"
#include "game/content/PersistentManagers.hpp"
#include "game/content/SceneCanvas.hpp"
#include "game/content/SceneProps.hpp"
#include "game/art/UiKit.hpp"
#include "game/core/GameManager.hpp"

namespace game {

void MainMenuScene::Build(engine::World& world) {
  PersistentManagers::Build(world);
  SceneProps::MainCamera(world, {0, 0}, 11.25f, UiKit::Palette("ink", engine::Color(0.08f, 0.05f, 0.11f)));
  engine::Canvas* back = UiKit::MakeCanvas(world, "TitleCanvas", 0);
  engine::RectTransform* picture = UiKit::Place(world, "Title", &back->transform(), {0.5f, 0.5f}, {}, {1440, 810});
  picture->gameObject().AddComponent<engine::Image>()->sprite = engine::UiSkin::Get("UI/Loading/Screen2");
  SceneCanvas::Options options;
  options.travelLabel = "Play";
  // The manager is looked up at each press and not captured at build time, so without a manager
  // the button does nothing.
  options.onTravel = [] {
    if (GameManager* gm = GameManager::instance()) gm->LoadHubScene();
  };
  SceneCanvas::Build(world, options);
}

}  // namespace game
