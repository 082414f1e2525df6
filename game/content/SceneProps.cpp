/*
 * Creates the camera, tile layers and props of a scene, and sets each one's z so that depth agrees
 * with draw order. The camera sits at z -10, so a smaller z is nearer to it.
 */
#include "game/content/SceneProps.hpp"

#include "engine/audio/AudioListener.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/Tilemap.hpp"
#include "engine/render/TilemapRenderer.hpp"
#include "game/art/WorldArt.hpp"

namespace game {

engine::Camera* SceneProps::MainCamera(engine::World& world, engine::Vector2 center, float orthographicSize,
                                       engine::Color background) {
  engine::GameObject* go = world.CreateObject("Main Camera");
  go->tag = "MainCamera";
  go->transform().SetPosition({center.x, center.y, -10});
  auto* camera = go->AddComponent<engine::Camera>();
  camera->orthographicSize = orthographicSize;
  camera->backgroundColor = background;
  go->AddComponent<engine::AudioListener>();
  return camera;
}

engine::Tilemap* SceneProps::TileLayer(engine::World& world, const std::string& name, int sortingOrder) {
  engine::GameObject* go = world.CreateObject(name);
  // A higher order lies nearer to the camera: order 0 is at z 50 and order 1 at z 49.
  go->transform().SetPosition({0, 0, 50.0f - static_cast<float>(sortingOrder)});
  auto* map = go->AddComponent<engine::Tilemap>();
  auto* renderer = go->AddComponent<engine::TilemapRenderer>();
  renderer->sortingOrder = sortingOrder;
  renderer->resolve = [](const std::string& tile) { return WorldArt::Get(tile); };
  return map;
}

engine::GameObject* SceneProps::Prop(engine::World& world, const std::string& picture, engine::Vector2 cell,
                                     int sortingOrder) {
  engine::SpritePtr sprite = WorldArt::Get(picture);
  engine::Vector2 size = sprite ? sprite->size() : engine::Vector2{1, 1};
  engine::Vector2 pivot = sprite ? sprite->pivot : engine::Vector2{0.5f, 0.5f};
  // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so the whole name is kept.
  engine::GameObject* go = world.CreateObject(picture.substr(picture.find_last_of('/') + 1));
  // Shifts the pivot so that the corner lands on the cell. A 2 by 3 sprite with pivot (0.5, 0) on
  // cell (4, 6) goes to x 5, y 6 and z 0.06; on row 2 its z is 0.02, nearer to the camera.
  float x = cell.x + size.x * pivot.x;
  float y = cell.y + size.y * pivot.y;
  go->transform().SetPosition({x, y, cell.y * 0.01f});
  auto* renderer = go->AddComponent<engine::SpriteRenderer>();
  renderer->sprite = sprite;
  renderer->sortingOrder = sortingOrder;
  return go;
}

}  // namespace game
