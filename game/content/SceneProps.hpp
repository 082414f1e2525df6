#pragma once
// Placing generated world pictures in a scene: the main camera, tile layers and standing props
// whose depth follows their height (lower on screen draws in front).
#include <string>

#include "engine/core/Math.hpp"

namespace engine {
class Camera;
class GameObject;
class Tilemap;
class World;
}  // namespace engine

namespace game {

class SceneProps {
 public:
  // Sorting orders of the world layers.
  static constexpr int kGroundOrder = 0;
  static constexpr int kOverlayOrder = 1;  // paths, water
  static constexpr int kPropOrder = 10;

  // "Main Camera" looking at `center`, showing `orthographicSize` units above and below.
  static engine::Camera* MainCamera(engine::World& world, engine::Vector2 center, float orthographicSize,
                                    engine::Color background);
  // A tile layer drawn by a TilemapRenderer at the given sorting order.
  static engine::Tilemap* TileLayer(engine::World& world, const std::string& name, int sortingOrder);
  // A picture standing with its bottom-left corner on the cell (x, y) (pivots come from the art).
  static engine::GameObject* Prop(engine::World& world, const std::string& picture, engine::Vector2 cell,
                                  int sortingOrder = kPropOrder);
};

}  // namespace game
