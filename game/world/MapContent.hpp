#pragma once
// The map's scene data: the controller on its own canvas (minimap in the top-right corner, the
// full map in the middle behind a dimmer), the map camera and its render texture, the fog images
// and the marker templates drawn from the UI skin. The controller survives scene loads, so
// scenes call Build and it only builds while no controller is live.
namespace engine {
class World;
}

namespace game {

class MapController;

class MapContent {
 public:
  static constexpr const char* HeroMarkerPath = "Prefabs/UI/Map/HeroMarker";
  static constexpr const char* EnemyMarkerPath = "Prefabs/UI/Map/EnemyMarker";
  static constexpr const char* AllyMarkerPath = "Prefabs/UI/Map/AllyMarker";
  static constexpr int RenderTextureSize = 256;

  static void RegisterTemplates();
  static MapController* Build(engine::World& world);
};

}  // namespace game
