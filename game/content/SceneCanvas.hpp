#pragma once
// Each scene's own screen canvas "Canvas" (health bars and windows go under it): the settings
// button and window, the toast, and the scene's way to the next scene.
#include <functional>
#include <string>

namespace engine {
class Canvas;
class World;
}  // namespace engine

namespace game {

class SceneCanvas {
 public:
  static constexpr int kSortingOrder = 100;

  struct Options {
    std::string travelLabel;  // empty: no travel button
    std::function<void()> onTravel;
  };
  static engine::Canvas* Build(engine::World& world, const Options& options);
};

}  // namespace game
