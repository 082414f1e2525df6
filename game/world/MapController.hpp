#pragma once
// The minimap, the full map that can be dragged, and the battle's fog of war. A map camera draws
// chosen layers into a render texture shown by both views; markers for the hero, enemies and
// allies sit on top, and the fog (one byte per pixel, covered or revealed) clears around the hero.
// One controller lives for the whole run: later copies destroy themselves.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/StaticState.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/render/Texture.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/RawImage.hpp"
#include "engine/ui/RectTransform.hpp"

namespace engine {
class Tilemap;
}

namespace game {

class MapController : public engine::Component {
 public:
  static inline engine::Ref<MapController> Instance;
  static void Reset() { Instance = nullptr; }
  static inline const engine::StaticState resetsWith_{&Reset};

  engine::Ref<engine::RawImage> miniMapImage;
  engine::Ref<engine::RawImage> fullMapImage;
  engine::Ref<engine::GameObject> miniMapContainer;
  engine::Ref<engine::GameObject> fullMapContainer;
  engine::Ref<engine::Button> toggleMapButton;
  engine::Ref<engine::GameObject> backgroundDimmerPanel;
  engine::Ref<engine::RawImage> miniMapFogImage;
  engine::Ref<engine::RawImage> fullMapFogImage;
  engine::Ref<engine::Camera> mapCamera;
  std::shared_ptr<engine::RenderTexture> mapRenderTexture;
  uint32_t mapLayers = 0xFFFFFFFFu;
  engine::Vector2 mapOffset{0, 0};
  float baseOrthographicSize = 5;
  std::vector<engine::Ref<engine::Tilemap>> obstacleTilemapsForBounds;
  engine::Color fogColor{0, 0, 0, 1};
  int fogTextureSize = 512;
  engine::Vector2 fogWorldCenter{0, 0};
  engine::Vector2 fogWorldSize{100, 100};
  std::shared_ptr<engine::Texture> fogTexture;
  std::vector<uint8_t> fogTextureData;
  bool fogNeedsUpdate = false;
  float playerRevealRadius = 3;
  engine::Ref<engine::RectTransform> miniMapMarkersContainer;
  engine::Ref<engine::RectTransform> fullMapMarkersContainer;
  // Template paths (engine::Templates); empty means no marker of that kind.
  std::string playerMarkerPrefab;
  std::string enemyMarkerPrefab;
  std::string allyMarkerPrefab;
  float markerUpdateInterval = 0.2f;
  float miniMapMarkerScale = 1;
  float fullMapMarkerScale = 1.5f;
  bool enableHubPanningLimits = true;
  std::string hubSceneName = "Hub";
  float hubWorldMinX = -100, hubWorldMaxX = 100, hubWorldMinY = -100, hubWorldMaxY = 100;
  engine::Ref<engine::GameObject> playerTransform;
  engine::Ref<engine::GameObject> playerMarkerObjectMini;
  engine::Ref<engine::GameObject> playerMarkerObjectFull;
  struct UnitMarkers {
    engine::Ref<engine::GameObject> unit;
    engine::Ref<engine::GameObject> mini;
    engine::Ref<engine::GameObject> full;
  };
  std::vector<UnitMarkers> activeUnitMarkers;
  float markerUpdateTimer = 0;
  bool isFullMapOpen = false;
  bool isDraggingMap = false;
  engine::Vector2 dragPointerStartPosition{};
  engine::Vector3 dragStartCameraPosition{};
  engine::Ref<engine::RectTransform> fullMapInteractionRect;

  bool isFullMap() const { return isFullMapOpen; }
  void ToggleMapVisibility();
  virtual engine::Routine InitializeMapAfterGeneration();
  virtual void ActivateFogOfWar();

  // Fog geometry (public for the level's tools and tests).
  engine::Vector2Int WorldToFogPixel(engine::Vector2 world) const;
  engine::Vector2 WorldToFogUV(engine::Vector2 world) const;
  int RevealRadiusPixels() const;
  uint8_t CoveredValue() const;
  // Clears the fog in the reveal circle around a world point; true when a byte changed.
  bool RevealFogAt(engine::Vector2 world);
  void RevealFogAroundPlayer();
  void CreateFogTexture();
  void ResetFogData();
  // Copies the changed rows of the fog bytes into the texture (a full copy after a reset).
  void UploadFog();
  void CalculateFogBoundsFromTilemaps();
  void AdjustCameraSizeForFullMap();
  void UpdateFogUVRect();
  void HandleMapPanningInput();
  void UpdateUnitMarkers();
  void UpdateAllMarkerPositions();
  void UpdatePlayerMarker();
  void CreatePlayerMarker();
  engine::Vector2 MapPosition(engine::Vector3 world) const;
  // A drag step for a pointer at `pointer` (window pixels, y down); public so tests can drive it
  // without a real screen.
  void DragTo(engine::Vector2 pointer, int screenHeight);

 protected:
  void Awake() override;
  void OnEnable() override;
  void Start() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnSceneLoaded(const std::string& name);
  void FindPlayer();
  void CreateMarkerForUnit(engine::GameObject& unit, const std::string& prefab);
  engine::GameObject* MakeMarker(const std::string& prefab, engine::RectTransform* container, bool shown);
  void PlaceMarker(engine::GameObject* marker, engine::Vector3 world, float rotationZ);
  void SetShown(engine::GameObject* object, bool shown);
  void CenterCameraOn(engine::Vector2 at);
  void BindToggle();
  engine::Routine FogStartRoutine();
  engine::RectTransform* OpenContainer() const;
  bool IsBattle() const;

  bool registered_ = false;
  bool duplicate_ = false;
  engine::EventToken toggleToken_ = 0;
  engine::Ref<engine::Button> boundButton_;
  int dirtyMinRow_ = 0, dirtyMaxRow_ = -1;  // fog rows changed since the last upload
  bool fullUpload_ = true;
};

}  // namespace game
