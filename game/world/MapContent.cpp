/*
 * Builds the map's object tree in code and hands its parts to one MapController. Build registers
 * the marker templates, creates an inactive canvas, adds the two views, the dimmer and the camera,
 * fills in the controller's fields and activates the canvas last. Both views show the same render
 * texture, so one camera serves them.
 */
#include "game/world/MapContent.hpp"

#include "engine/core/Templates.hpp"
#include "engine/core/World.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "game/art/UiKit.hpp"
#include "game/world/MapController.hpp"

namespace game {

using engine::RectTransform;
using engine::Vector2;

namespace {
constexpr int kCanvasOrder = 40;  // above the HUD, below dialogs
constexpr Vector2 kMiniSize{220, 220};
constexpr Vector2 kFullSize{640, 640};

// The template keeps the picture pointer, not a copy of the text, so the argument must outlive the
// registration; string literals do. Raycasts are off so that a marker does not swallow a tap meant
// for the map.
void Marker(const char* path, const char* picture, float size) {
  engine::Templates::Register(path, [picture, size](engine::World& world) {
    RectTransform* rect = RectTransform::Create(world, "MapMarker");
    rect->sizeDelta = {size, size};
    if (engine::Image* image = UiKit::SkinImage(*rect, picture)) image->raycastTarget = false;
    return &rect->gameObject();
  });
}

// One view: frame, map picture, fog over it, markers on top.
struct View {
  RectTransform* root;
  engine::RawImage* picture;
  engine::RawImage* fog;
  RectTransform* markers;
};

// Children are created from back to front: picture, fog, markers, frame. The picture alone keeps
// its raycast setting, because the controller puts its toggle button on the minimap's picture and
// taps must get through the layers above.
View MakeView(engine::World& world, const char* name, engine::Transform* parent, Vector2 anchor, Vector2 offset,
              Vector2 size) {
  View v{};
  v.root = UiKit::Place(world, name, parent, anchor, offset, size);
  RectTransform* picture = UiKit::Fill(world, "Picture", &v.root->transform());
  v.picture = picture->gameObject().AddComponent<engine::RawImage>();
  RectTransform* fog = UiKit::Fill(world, "Fog", &v.root->transform());
  v.fog = fog->gameObject().AddComponent<engine::RawImage>();
  v.fog->raycastTarget = false;
  v.fog->SetEnabled(false);  // shown once the fog texture is ready, in battle only
  v.markers = UiKit::Fill(world, "Markers", &v.root->transform());
  RectTransform* frame = UiKit::Fill(world, "Frame", &v.root->transform());
  if (engine::Image* image = UiKit::SkinImage(*frame, "UI/Map/MinimapFrame")) image->raycastTarget = false;
  return v;
}
}  // namespace

void MapContent::RegisterTemplates() {
  Marker(HeroMarkerPath, "UI/Map/Hero", 24);
  Marker(EnemyMarkerPath, "UI/Map/Enemy", 14);
  Marker(AllyMarkerPath, "UI/Map/Ally", 14);
}

MapController* MapContent::Build(engine::World& world) {
  // A controller kept from an earlier scene is returned as it is, and nothing is registered or
  // built again.
  if (MapController* live = MapController::Instance.Get()) return live;
  RegisterTemplates();
  engine::Canvas* canvas = UiKit::MakeCanvas(world, "MapCanvas", kCanvasOrder);
  engine::GameObject& root = canvas->gameObject();
  root.SetActive(false);  // fields first; activation runs the controller's creation step
  engine::Transform* t = &root.transform();

  RectTransform* dimmer = UiKit::Fill(world, "Dimmer", t);
  UiKit::Tint(*dimmer, engine::Color(0, 0, 0, 0.6f));
  View mini = MakeView(world, "MiniMap", t, {1, 1}, {-16, -84}, kMiniSize);
  View full = MakeView(world, "FullMap", t, {0.5f, 0.5f}, {0, 0}, kFullSize);
  // A child of the full view, so it appears and disappears with it.
  engine::Button* close = UiKit::MakeButton(world, "CloseMap", &full.root->transform(), {1, 1}, {-8, -8}, {120, 48},
                                            "Close");

  engine::GameObject* cameraObject = world.CreateObject("MapCamera", t);
  cameraObject->transform().SetPosition({0, 0, -20});
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  camera->backgroundColor = engine::Color(0.04f, 0.04f, 0.06f, 1);

  auto* map = root.AddComponent<MapController>();
  map->miniMapImage = mini.picture;
  map->fullMapImage = full.picture;
  map->miniMapContainer = &mini.root->gameObject();
  map->fullMapContainer = &full.root->gameObject();
  map->backgroundDimmerPanel = &dimmer->gameObject();
  map->miniMapFogImage = mini.fog;
  map->fullMapFogImage = full.fog;
  map->mapCamera = camera;
  map->mapRenderTexture = std::make_shared<engine::RenderTexture>(RenderTextureSize, RenderTextureSize, "MapView");
  // The orthographic size is half the visible height, so the view is 32 units high and 256 / 32 =
  // 8. Change it together with RenderTextureSize.
  map->baseOrthographicSize = 16;  // 8 texture pixels a cell: no seams between tiles
  map->fogColor = engine::Color(0.03f, 0.03f, 0.05f, 1);
  map->miniMapMarkersContainer = mini.markers;
  map->fullMapMarkersContainer = full.markers;
  map->fullMapInteractionRect = full.root;
  map->playerMarkerPrefab = HeroMarkerPath;
  map->enemyMarkerPrefab = EnemyMarkerPath;
  map->allyMarkerPrefab = AllyMarkerPath;
  map->miniMapMarkerScale = 1;
  map->fullMapMarkerScale = 1.5f;
  root.SetActive(true);
  // The full map closes with its own button as well as by a tap on the minimap.
  close->onClick.AddListener([ref = engine::Ref<MapController>(map)] {
    // The open check makes this button close the map and never open it, and the reference covers a
    // controller that is already gone.
    if (MapController* m = ref.Get(); m && m->isFullMapOpen) m->ToggleMapVisibility();
  });
  return map;
}

}  // namespace game
