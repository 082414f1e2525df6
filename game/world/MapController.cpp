/*
 * Keeps one map alive across scene loads: a camera renders the map into a texture that both views
 * show, with fog and markers laid over it. Each Update looks for the hero, clears fog around it in
 * battle, uploads changed fog rows, moves the camera and then places the unit markers against it.
 * Loading a battle scene starts two routines: one covers the map in fog again, the other waits for
 * the level generator and measures its tilemaps, which fixes how world positions map to fog
 * pixels.
 */
#include "game/world/MapController.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/Time.hpp"
#include "engine/core/World.hpp"
#include "engine/input/Input.hpp"
#include "engine/render/Screen.hpp"
#include "engine/render/Tilemap.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/UI/OpenWindows.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/world/LevelGenerator.hpp"

namespace game {

using engine::Vector2;
using engine::Vector2Int;
using engine::Vector3;

namespace {
// Camera size differences below this are left alone, so float noise does not cause a write each
// frame.
constexpr float kSizeTolerance = 0.01f;
// Both waits are in seconds of summed frame time.
constexpr float kFogTextureWait = 10;
constexpr float kGeneratorWait = 5;
}  // namespace

bool MapController::IsBattle() const { return GameManager::IsBattleScene(); }

// The first instance wins. A later one marks itself as a duplicate and asks to be destroyed; the
// flag makes its OnEnable, Start and Update do nothing if they still run.
void MapController::Awake() {
  if (MapController* live = Instance.Get(); live && live != this) {
    duplicate_ = true;
    world().Destroy(&gameObject());
    return;
  }
  Instance = this;
  registered_ = true;
  world().DontDestroyOnLoad(&gameObject());
  CreateFogTexture();
  if (engine::Camera* camera = mapCamera.Get()) {
    camera->targetTexture = mapRenderTexture;
    camera->cullingMask = mapLayers;
    camera->orthographicSize = baseOrthographicSize;
  }
  BindToggle();
  SetShown(miniMapContainer.Get(), true);
  SetShown(fullMapContainer.Get(), false);
  isFullMapOpen = false;
  OpenWindows::SetOpen(*this, false);
}

// Without an assigned button, the minimap picture becomes the button. The listener captures this
// object directly, so the token is kept for OnDestroy to remove it; otherwise a surviving button
// would call a dead controller.
void MapController::BindToggle() {
  engine::Button* button = toggleMapButton.Get();
  if (!button && miniMapImage) {
    button = miniMapImage->gameObject().GetComponent<engine::Button>();
    if (!button) button = miniMapImage->gameObject().AddComponent<engine::Button>();
  }
  if (!button) return;
  boundButton_ = button;
  toggleToken_ = button->onClick.AddListener([this] { ToggleMapVisibility(); });
}

void MapController::OnEnable() {
  if (duplicate_) return;
  // Registered with this object as the owner, which is what lets OnDisable remove it without a
  // token.
  world().scenes().sceneLoaded.Add([this](const std::string& name) { OnSceneLoaded(name); }, this);
}

void MapController::OnDisable() { world().scenes().sceneLoaded.RemoveAll(this); }

void MapController::Start() {
  if (duplicate_) return;
  if (miniMapImage) miniMapImage->texture = mapRenderTexture;
  if (fullMapImage) fullMapImage->texture = mapRenderTexture;
  SetShown(backgroundDimmerPanel.Get(), false);
}

void MapController::OnDestroy() {
  if (engine::Button* button = boundButton_.Get()) button->onClick.RemoveListener(toggleToken_);
  // Just the registered instance clears the shared pointer, so destroying a duplicate leaves the
  // live map in place.
  if (registered_ && Instance.Get() == this) {
    Instance = nullptr;
    fogTexture.reset();
  }
}

// Cheap to call each frame: it returns at once while the hero reference holds and searches again
// after the hero is gone. Existing markers are reused for a new hero.
void MapController::FindPlayer() {
  if (playerTransform) return;
  if (engine::GameObject* hero = world().FindWithTag("Player")) {
    playerTransform = hero;
    if (!playerMarkerObjectMini && !playerMarkerObjectFull) CreatePlayerMarker();
  }
}

// The order matters: fog is cleared before the upload so the change shows in the same frame, and
// the camera moves before the fog window and unit marker positions are worked out from it.
void MapController::Update() {
  if (duplicate_) return;
  FindPlayer();
  engine::GameObject* hero = playerTransform.Get();
  if (hero && IsBattle()) RevealFogAroundPlayer();
  if (hero) UpdatePlayerMarker();
  // The timer limits how often units are searched for. Positions of known markers are still
  // refreshed each frame at the end of this method.
  markerUpdateTimer -= engine::Time::deltaTime();
  if (markerUpdateTimer <= 0) {
    UpdateUnitMarkers();
    markerUpdateTimer = markerUpdateInterval;
  }
  if (fogNeedsUpdate && fogTexture) {
    UploadFog();
    fogNeedsUpdate = false;
  }
  if (engine::Camera* camera = mapCamera.Get()) {
    if (isFullMapOpen) {
      HandleMapPanningInput();
    } else {
      // Undoes the widening that AdjustCameraSizeForFullMap may have left behind. While the full
      // map is open the camera is not centred here, or panning would be overwritten.
      if (std::fabs(camera->orthographicSize - baseOrthographicSize) > kSizeTolerance)
        camera->orthographicSize = baseOrthographicSize;
      CenterCameraOn(hero ? hero->transform().position().xy() : mapOffset);
    }
  }
  UpdateFogUVRect();
  if (isFullMapOpen) AdjustCameraSizeForFullMap();
  UpdateAllMarkerPositions();
}

// Keeps the camera's depth, so a move in the plane cannot push it into the scene.
void MapController::CenterCameraOn(Vector2 at) {
  engine::Camera* camera = mapCamera.Get();
  if (!camera) return;
  Vector3 p = camera->transform().position();
  camera->transform().SetPosition({at.x, at.y, p.z});
}

// ---- fog

uint8_t MapController::CoveredValue() const {
  // Fog is stored as alpha, where 0 means revealed. The clamp keeps the cast in range: an alpha of
  // 0.5 gives 127, and anything from 1 up gives 255.
  return static_cast<uint8_t>(std::clamp(fogColor.a, 0.0f, 1.0f) * 255.0f);
}

// The fog area's centre maps to the middle of the texture. With centre 0, size 100 and 512 pixels,
// world 0 gives pixel 256, and world 50 gives 512, which is clamped to 511. Positions outside the
// area land on the nearest edge pixel, and a zero size gives pixel (0,0).
Vector2Int MapController::WorldToFogPixel(Vector2 w) const {
  if (fogWorldSize.x == 0 || fogWorldSize.y == 0) return {0, 0};
  auto axis = [&](float v, float centre, float size) {
    const double t = (static_cast<double>(v) - centre) / size + 0.5;
    const double px = std::floor(t * fogTextureSize);
    return static_cast<int>(std::clamp(px, 0.0, static_cast<double>(std::max(0, fogTextureSize - 1))));
  };
  return {axis(w.x, fogWorldCenter.x, fogWorldSize.x), axis(w.y, fogWorldCenter.y, fogWorldSize.y)};
}

// The same mapping as WorldToFogPixel, but as a fraction from 0 to 1 and without rounding to whole
// pixels.
Vector2 MapController::WorldToFogUV(Vector2 w) const {
  if (fogWorldSize.x == 0 || fogWorldSize.y == 0) return {0, 0};
  return {std::clamp((w.x - fogWorldCenter.x) / fogWorldSize.x + 0.5f, 0.0f, 1.0f),
          std::clamp((w.y - fogWorldCenter.y) / fogWorldSize.y + 0.5f, 0.0f, 1.0f)};
}

int MapController::RevealRadiusPixels() const {
  if (fogWorldSize.x <= 0 || fogWorldSize.y <= 0) return 0;
  // One radius serves both axes, so their pixel densities are averaged. At 512 pixels over 100 by
  // 200 units that is (5.12 + 2.56) / 2 = 3.84 per unit, and a radius of 3 gives 11.52, rounded up
  // to 12.
  const double perUnit = (fogTextureSize / static_cast<double>(fogWorldSize.x) +
                          fogTextureSize / static_cast<double>(fogWorldSize.y)) / 2.0;
  // Rounded to a millionth first, so 3 x 5.12 gives 16 and not 17 from float noise.
  const double r = std::round(playerRevealRadius * perUnit * 1e6) / 1e6;
  return static_cast<int>(std::ceil(r));
}

// Clears a disc of fog and tells whether any pixel changed. Revealed pixels are not covered again
// here; that takes ResetFogData. Nothing happens while the data and texture size disagree or the
// fog area has no size.
bool MapController::RevealFogAt(Vector2 w) {
  const int size = fogTextureSize;
  if (!fogTexture || fogTextureData.size() != static_cast<size_t>(size) * size) return false;
  if (fogWorldSize.x <= 0 || fogWorldSize.y <= 0) return false;
  const Vector2Int p = WorldToFogPixel(w);
  const int r = RevealRadiusPixels();
  // The box around the disc is cut to the texture, so the row pointer and column index below stay
  // inside the data near the edges.
  const int x0 = std::max(0, p.x - r), x1 = std::min(size - 1, p.x + r);
  const int y0 = std::max(0, p.y - r), y1 = std::min(size - 1, p.y + r);
  const long long r2 = static_cast<long long>(r) * r;
  bool changed = false;
  for (int y = y0; y <= y1; ++y) {
    const long long dy = y - p.y;
    bool rowChanged = false;
    uint8_t* row = fogTextureData.data() + static_cast<size_t>(y) * size;
    for (int x = x0; x <= x1; ++x) {
      const long long dx = x - p.x;
      // Pixels that are already clear are passed over, so a hero standing still marks no row as
      // changed and causes no upload.
      if (row[x] != 0 && dx * dx + dy * dy <= r2) {
        row[x] = 0;
        rowChanged = true;
      }
    }
    if (rowChanged) {
      changed = true;
      // A maximum below the minimum means no changed rows, so the first one starts the range.
      // Later rows widen it: 40 to 60 followed by 55 to 70 gives 40 to 70.
      if (dirtyMaxRow_ < dirtyMinRow_) dirtyMinRow_ = dirtyMaxRow_ = y;
      dirtyMinRow_ = std::min(dirtyMinRow_, y);
      dirtyMaxRow_ = std::max(dirtyMaxRow_, y);
    }
  }
  if (changed) fogNeedsUpdate = true;
  return changed;
}

void MapController::RevealFogAroundPlayer() {
  engine::GameObject* hero = playerTransform.Get();
  if (!hero || !IsBattle()) return;
  RevealFogAt(hero->transform().position().xy());
}

void MapController::CreateFogTexture() {
  if (fogTextureSize < 1) {
    engine::Log::Warning("MapController: fogTextureSize " + std::to_string(fogTextureSize) + " is below 1; using 512");
    fogTextureSize = 512;
  }
  fogTexture = std::make_shared<engine::Texture>(fogTextureSize, fogTextureSize, "MapFog");
  fogTextureData.assign(static_cast<size_t>(fogTextureSize) * fogTextureSize, CoveredValue());
  fullUpload_ = true;
  UploadFog();
}

// Covers the whole map again in the same texture object, so images that already hold it need no
// new assignment. The upload happens at once, which is why the pending flag is cleared afterwards.
void MapController::ResetFogData() {
  if (!fogTexture) return;
  fogTextureData.assign(static_cast<size_t>(fogTextureSize) * fogTextureSize, CoveredValue());
  fullUpload_ = true;
  UploadFog();
  fogNeedsUpdate = false;
}

// Copies the changed rows, or all rows after a full cover, into the texture. The fog data supplies
// the alpha of each pixel and fogColor the other three channels.
void MapController::UploadFog() {
  if (!fogTexture) return;
  const int size = fogTextureSize;
  // The size fields can be changed from outside after creation; writing on a mismatch would run
  // past one of the buffers.
  if (fogTexture->width() != size || fogTexture->height() != size ||
      fogTextureData.size() != static_cast<size_t>(size) * size)
    return;
  int from = dirtyMinRow_, to = dirtyMaxRow_;
  if (fullUpload_) from = 0, to = size - 1;
  if (to < from) return;
  const engine::Color32 tint = engine::Color32::From(fogColor);
  std::vector<engine::Color32>& pixels = fogTexture->MutablePixels();
  // Both are bottom row first, so fog row y is texture row y.
  for (int y = from; y <= to; ++y) {
    const size_t base = static_cast<size_t>(y) * size;
    for (int x = 0; x < size; ++x) pixels[base + x] = {tint.r, tint.g, tint.b, fogTextureData[base + x]};
  }
  fogTexture->Apply();
  fullUpload_ = false;
  // Back to the empty range that RevealFogAt recognises.
  dirtyMinRow_ = 0;
  dirtyMaxRow_ = -1;
}

// Joins the cell bounds of the listed tilemaps into one rectangle and turns it into world size and
// centre. The first live tilemap converts cells for all of them, so the maps must share one grid.
void MapController::CalculateFogBoundsFromTilemaps() {
  bool any = false;
  int minX = 0, minY = 0, maxX = 0, maxY = 0;  // max exclusive
  engine::Tilemap* first = nullptr;
  for (const auto& ref : obstacleTilemapsForBounds) {
    engine::Tilemap* map = ref.Get();
    if (!map) continue;
    if (!first) first = map;
    map->CompressBounds();
    const engine::CellBounds b = map->cellBounds();
    if (b.empty()) continue;
    if (!any) {
      minX = b.min.x, minY = b.min.y, maxX = b.max().x, maxY = b.max().y;
      any = true;
    } else {
      minX = std::min(minX, b.min.x), minY = std::min(minY, b.min.y);
      maxX = std::max(maxX, b.max().x), maxY = std::max(maxY, b.max().y);
    }
  }
  // With no tiles at all, the earlier fog area stays in force.
  if (!first || !any) return;
  const Vector3 corner = first->CellCornerToWorld({minX, minY});
  const Vector2 cell = first->cellSize();
  // Maximums are exclusive, so no extra cell is added: x from -2 to 8 at cell width 1 is 10 wide,
  // and a corner at -2 puts the centre at 3.
  fogWorldSize = {cell.x * (maxX - minX), cell.y * (maxY - minY)};
  fogWorldCenter = {corner.x + fogWorldSize.x / 2, corner.y + fogWorldSize.y / 2};
}

// Cuts the same window out of the fog that the camera sees, for whichever view is open. With a fog
// area of 100 by 100 around 0, a camera at 0, size 16 and aspect 1, the corners at -16 and 16
// become 0.34 and 0.66, a window of 0.32.
void MapController::UpdateFogUVRect() {
  engine::Camera* camera = mapCamera.Get();
  if (!camera || fogWorldSize.x <= 0 || fogWorldSize.y <= 0) return;
  engine::RawImage* image = isFullMapOpen ? fullMapFogImage.Get() : miniMapFogImage.Get();
  if (!image || !image->texture) return;
  const Vector2 c = camera->transform().position().xy();
  const float halfH = camera->orthographicSize, halfW = camera->orthographicSize * camera->aspect();
  const Vector2 a = WorldToFogUV({c.x - halfW, c.y - halfH});
  const Vector2 b = WorldToFogUV({c.x + halfW, c.y + halfH});
  image->uvRect = {a.x, a.y, b.x - a.x, b.y - a.y};
}

void MapController::AdjustCameraSizeForFullMap() {
  engine::Camera* camera = mapCamera.Get();
  engine::RectTransform* area = fullMapInteractionRect.Get();
  if (!camera || !area) return;
  const Vector2 size = area->size();
  if (size.x <= 0 || size.y <= 0) return;
  const float r = size.x / size.y;
  float wanted = baseOrthographicSize;
  const float aspect = camera->aspect();
  // The camera's width follows its height, so a panel wider than the camera's picture needs a
  // larger size: a ratio of 2 at aspect 1 turns 16 into 32. Narrower panels keep the base size.
  if (aspect > 0 && aspect < r) wanted *= r / aspect;
  if (std::fabs(camera->orthographicSize - wanted) > kSizeTolerance) camera->orthographicSize = wanted;
}

// ---- full map

void MapController::HandleMapPanningInput() {
  engine::Camera* camera = mapCamera.Get();
  if (!camera) return;
  bool began = false, held = false, released = false;
  Vector2 pointer;
  // A touch takes precedence over the mouse, and just the first finger pans.
  if (engine::Input::touchCount() > 0) {
    const engine::Touch t = engine::Input::GetTouch(0);
    pointer = t.position;
    began = t.phase == engine::TouchPhase::Began;
    held = t.phase == engine::TouchPhase::Moved || t.phase == engine::TouchPhase::Stationary;
    released = t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Canceled;
  } else {
    pointer = engine::Input::mousePosition();
    began = engine::Input::GetMouseButtonDown(0);
    held = engine::Input::GetMouseButton(0);
    released = engine::Input::GetMouseButtonUp(0);
  }
  if (began) {
    // A drag has to begin on the map. A press that starts outside and slides in does not move the
    // view.
    if (engine::RectTransform::RectangleContainsScreenPoint(fullMapInteractionRect.Get(), pointer)) {
      isDraggingMap = true;
      dragPointerStartPosition = pointer;
      dragStartCameraPosition = camera->transform().position();
    }
  } else if (isDraggingMap && held) {
    DragTo(pointer, engine::Screen::height());
  }
  if (released) isDraggingMap = false;
}

void MapController::DragTo(Vector2 pointer, int screenHeight) {
  engine::Camera* camera = mapCamera.Get();
  if (!camera || !isDraggingMap) return;
  // A window being resized or minimised can report no height: hold the view still then.
  if (screenHeight <= 0) return;
  // World units per screen pixel: size 16 on a screen 800 high gives 32 / 800 = 0.04, so a drag of
  // 100 pixels to the right moves the camera 4 units left.
  const float perPixel = 2 * camera->orthographicSize / static_cast<float>(screenHeight);
  // Window y grows downward, world y upward: the view follows the finger on both axes.
  float x = dragStartCameraPosition.x - (pointer.x - dragPointerStartPosition.x) * perPixel;
  // Measured from where the drag began and not from the previous frame, so rounding does not add
  // up.
  float y = dragStartCameraPosition.y + (pointer.y - dragPointerStartPosition.y) * perPixel;
  if (enableHubPanningLimits && world().scenes().ActiveSceneName() == hubSceneName) {
    // The upper limit is raised to the lower one when they are the wrong way round, because
    // std::clamp is undefined for a reversed range.
    x = std::clamp(x, hubWorldMinX, std::max(hubWorldMinX, hubWorldMaxX));
    y = std::clamp(y, hubWorldMinY, std::max(hubWorldMinY, hubWorldMaxY));
  }
  camera->transform().SetPosition({x, y, dragStartCameraPosition.z});
}

// Flips the state first, then brings containers, markers, fog images and the dimmer into line with
// it. Each unit has a marker in both views, so switching hides one and shows the other without
// creating anything.
void MapController::ToggleMapVisibility() {
  isFullMapOpen = !isFullMapOpen;
  // The full map covers the scene like a window.
  OpenWindows::SetOpen(*this, isFullMapOpen);
  SetShown(miniMapContainer.Get(), !isFullMapOpen);
  SetShown(fullMapContainer.Get(), isFullMapOpen);
  SetShown(backgroundDimmerPanel.Get(), isFullMapOpen);
  const float miniScale = isFullMapOpen ? fullMapMarkerScale : miniMapMarkerScale;
  auto scale = [](engine::GameObject* m, float s) {
    if (m) m->transform().SetLocalScale({s, s, s});
  };
  for (auto& entry : activeUnitMarkers) {
    SetShown(entry.mini.Get(), !isFullMapOpen);
    SetShown(entry.full.Get(), isFullMapOpen);
    scale(entry.mini.Get(), miniScale);
    scale(entry.full.Get(), fullMapMarkerScale);
  }
  SetShown(playerMarkerObjectMini.Get(), !isFullMapOpen);
  SetShown(playerMarkerObjectFull.Get(), isFullMapOpen);
  scale(playerMarkerObjectMini.Get(), miniScale);
  scale(playerMarkerObjectFull.Get(), fullMapMarkerScale);
  if (miniMapFogImage) miniMapFogImage->SetEnabled(!isFullMapOpen);
  if (fullMapFogImage) fullMapFogImage->SetEnabled(isFullMapOpen);
  // A drag in progress must not carry over into the next opening with its old start position.
  isDraggingMap = false;
  // Update leaves the camera alone while the full map is open, so it is centred on the hero once
  // here. Without a hero it stays where it was.
  if (isFullMapOpen && mapCamera && playerTransform) {
    CenterCameraOn(playerTransform->transform().position().xy());
    AdjustCameraSizeForFullMap();
  }
}

// ---- markers

engine::RectTransform* MapController::OpenContainer() const {
  return isFullMapOpen ? fullMapMarkersContainer.Get() : miniMapMarkersContainer.Get();
}

// Turns the viewport's 0 to 1 range into an offset from the container's centre: viewport (0.75,
// 0.5) in a container of 220 by 220 gives (55, 0). This fits the centred anchors that MakeMarker
// sets. Without a camera or container the result is the centre.
Vector2 MapController::MapPosition(Vector3 w) const {
  engine::Camera* camera = mapCamera.Get();
  engine::RectTransform* container = OpenContainer();
  if (!camera || !container) return {0, 0};
  const Vector3 v = camera->WorldToViewportPoint(w);
  const Vector2 size = container->size();
  return {(v.x - 0.5f) * size.x, (v.y - 0.5f) * size.y};
}

// Accepts null, and touches the object just when its state differs, as this is called for markers
// each frame.
void MapController::SetShown(engine::GameObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Returns null for a missing container, an unknown template or a template without a RectTransform.
// In the last case the new object is destroyed so that it does not linger in the container.
engine::GameObject* MapController::MakeMarker(const std::string& prefab, engine::RectTransform* container,
                                              bool shown) {
  if (!container) return nullptr;
  engine::GameObject* marker = world().Instantiate(prefab, {}, 0, &container->transform());
  if (!marker) {
    engine::Log::Warning("MapController: marker template '" + prefab + "' is unknown");
    return nullptr;
  }
  auto* rect = marker->GetComponent<engine::RectTransform>();
  if (!rect) {
    engine::Log::Warning("MapController: marker template '" + prefab + "' has no RectTransform");
    world().Destroy(marker);
    return nullptr;
  }
  rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
  const float s = isFullMapOpen ? fullMapMarkerScale : miniMapMarkerScale;
  marker->transform().SetLocalScale({s, s, s});
  SetShown(marker, shown);
  return marker;
}

void MapController::PlaceMarker(engine::GameObject* marker, Vector3 w, float rotationZ) {
  if (!marker) return;
  if (auto* rect = marker->GetComponent<engine::RectTransform>()) rect->anchoredPosition = MapPosition(w);
  marker->transform().SetRotation(-rotationZ);
}

void MapController::CreatePlayerMarker() {
  if (playerMarkerPrefab.empty()) return;
  playerMarkerObjectMini = MakeMarker(playerMarkerPrefab, miniMapMarkersContainer.Get(), !isFullMapOpen);
  playerMarkerObjectFull = MakeMarker(playerMarkerPrefab, fullMapMarkersContainer.Get(), isFullMapOpen);
}

void MapController::UpdatePlayerMarker() {
  engine::GameObject* hero = playerTransform.Get();
  if (!hero) return;
  if (!playerMarkerObjectMini && !playerMarkerObjectFull) {
    // In battle, lost markers are made again here and placed on the next frame. Other scenes get
    // theirs from FindPlayer or OnSceneLoaded.
    if (IsBattle()) CreatePlayerMarker();
    return;
  }
  const Vector3 at = hero->transform().position();
  const float rot = hero->transform().rotation();
  PlaceMarker(playerMarkerObjectMini.Get(), at, rot);
  PlaceMarker(playerMarkerObjectFull.Get(), at, rot);
  const bool miniShown = miniMapContainer && miniMapContainer->activeSelf() && !isFullMapOpen;
  SetShown(playerMarkerObjectMini.Get(), miniShown);
  if (engine::GameObject* full = playerMarkerObjectFull.Get()) {
    // Panning can move the hero out of view, so the full map's marker is hidden once it leaves the
    // map area. The minimap needs no such test because its camera follows the hero.
    bool fullShown = isFullMapOpen && fullMapContainer && fullMapContainer->activeSelf();
    if (fullShown) {
      engine::RectTransform* area = fullMapInteractionRect.Get();
      auto* rect = full->GetComponent<engine::RectTransform>();
      fullShown = area && rect &&
                  engine::RectTransform::RectangleContainsScreenPoint(area, rect->ScreenPosition());
    }
    SetShown(full, fullShown);
  }
}

void MapController::CreateMarkerForUnit(engine::GameObject& unit, const std::string& prefab) {
  UnitMarkers entry{&unit, MakeMarker(prefab, miniMapMarkersContainer.Get(), !isFullMapOpen),
                    MakeMarker(prefab, fullMapMarkersContainer.Get(), isFullMapOpen)};
  // A unit without any marker is not recorded, so the next refresh tries again.
  if (!entry.mini && !entry.full) return;
  // Placed right away, so a new marker does not appear at its default position first.
  PlaceMarker(entry.mini.Get(), unit.transform().position(), unit.transform().rotation());
  PlaceMarker(entry.full.Get(), unit.transform().position(), unit.transform().rotation());
  activeUnitMarkers.push_back(entry);
}

// Collects the active enemies and allies, removes markers whose unit is no longer among them, then
// adds markers for new units. Units that stay keep their marker objects.
void MapController::UpdateUnitMarkers() {
  if (enemyMarkerPrefab.empty() && allyMarkerPrefab.empty()) return;
  struct Wanted {
    engine::GameObject* unit;
    const std::string* prefab;
  };
  std::vector<Wanted> wanted;
  if (!enemyMarkerPrefab.empty())
    for (const auto& ref : MobSpawner::spawnedMobs)
      if (engine::GameObject* mob = ref.Get(); mob && mob->activeInHierarchy() && mob->tag == "Enemy")
        wanted.push_back({mob, &enemyMarkerPrefab});
  if (!allyMarkerPrefab.empty())
    for (engine::GameObject* ally : world().FindGameObjectsWithTag("Called"))
      if (ally->activeInHierarchy()) wanted.push_back({ally, &allyMarkerPrefab});
  std::erase_if(activeUnitMarkers, [&](UnitMarkers& entry) {
    engine::GameObject* unit = entry.unit.Get();
    const bool keep = unit && std::any_of(wanted.begin(), wanted.end(), [&](const Wanted& w) { return w.unit == unit; });
    if (keep) return false;
    if (entry.mini) world().Destroy(entry.mini.Get());
    if (entry.full) world().Destroy(entry.full.Get());
    return true;
  });
  for (const Wanted& w : wanted) {
    // Checks the live list, including entries added in this same loop, so a unit listed twice
    // still gets one pair of markers.
    const bool known = std::any_of(activeUnitMarkers.begin(), activeUnitMarkers.end(),
                                   [&](const UnitMarkers& e) { return e.unit.Get() == w.unit; });
    if (!known) CreateMarkerForUnit(*w.unit, *w.prefab);
  }
}

// Also drops markers of units that vanished or were switched off, so a dead unit's marker does not
// wait for the next timed refresh.
void MapController::UpdateAllMarkerPositions() {
  std::erase_if(activeUnitMarkers, [&](UnitMarkers& entry) {
    engine::GameObject* unit = entry.unit.Get();
    if (unit && unit->activeInHierarchy()) {
      PlaceMarker(entry.mini.Get(), unit->transform().position(), unit->transform().rotation());
      PlaceMarker(entry.full.Get(), unit->transform().position(), unit->transform().rotation());
      return false;
    }
    if (entry.mini) world().Destroy(entry.mini.Get());
    if (entry.full) world().Destroy(entry.full.Get());
    return true;
  });
}

// ---- scenes

void MapController::OnSceneLoaded(const std::string&) {
  // The controller outlives scenes, so its state is brought into line with each new one. Battle
  // keeps the open or closed state of the map; any other scene returns to the minimap, without fog
  // and at the base camera size.
  if (Instance.Get() != this) return;
  ActivateFogOfWar();
  if (IsBattle()) {
    if (miniMapFogImage) miniMapFogImage->SetEnabled(!isFullMapOpen);
    if (fullMapFogImage) fullMapFogImage->SetEnabled(isFullMapOpen);
    FindPlayer();
    return;
  }
  isFullMapOpen = false;
  SetShown(miniMapContainer.Get(), true);
  SetShown(fullMapContainer.Get(), false);
  SetShown(backgroundDimmerPanel.Get(), false);
  FindPlayer();
  // Covers a hero that is already known, for whom FindPlayer returns early without making markers.
  if (!playerMarkerObjectMini && !playerMarkerObjectFull) CreatePlayerMarker();
  if (engine::GameObject* mini = playerMarkerObjectMini.Get()) {
    mini->transform().SetLocalScale({miniMapMarkerScale, miniMapMarkerScale, miniMapMarkerScale});
    SetShown(mini, true);
  }
  SetShown(playerMarkerObjectFull.Get(), false);
  if (miniMapFogImage) miniMapFogImage->SetEnabled(false);
  if (fullMapFogImage) fullMapFogImage->SetEnabled(false);
  if (engine::Camera* camera = mapCamera.Get()) camera->orthographicSize = baseOrthographicSize;
  CenterCameraOn(playerTransform ? playerTransform->transform().position().xy() : mapOffset);
}

void MapController::ActivateFogOfWar() {
  const bool battle = IsBattle();
  // This switches the whole fog objects, while SetEnabled elsewhere switches the image on them;
  // fog shows when both are on.
  if (miniMapFogImage) SetShown(&miniMapFogImage->gameObject(), battle);
  if (fullMapFogImage) SetShown(&fullMapFogImage->gameObject(), battle);
  if (!battle) return;
  FindPlayer();
  MapController* live = Instance.Get();
  if (!live) return;
  if (!live->fogTexture) live->CreateFogTexture();
  live->StartRoutine(live->FogStartRoutine());
  live->StartRoutine(live->InitializeMapAfterGeneration());
}

engine::Routine MapController::FogStartRoutine() {
  // After this frame the fog is covered afresh for the new battle, and the images get the texture
  // before they are enabled.
  co_await engine::NextFrame{};
  if (!fogTexture) co_return;
  ResetFogData();
  const bool battle = IsBattle();
  if (engine::RawImage* mini = miniMapFogImage.Get()) {
    mini->texture = fogTexture;
    mini->SetEnabled(battle && miniMapContainer && miniMapContainer->activeInHierarchy());
  }
  if (engine::RawImage* full = fullMapFogImage.Get()) {
    full->texture = fogTexture;
    full->SetEnabled(battle && fullMapContainer && fullMapContainer->activeInHierarchy());
  }
}

engine::Routine MapController::InitializeMapAfterGeneration() {
  // The generator runs this as its own routine: the controller may go first.
  const engine::Ref<MapController> self = this;
  float waited = 0;
  while (!fogTexture && waited < kFogTextureWait) {
    co_await engine::NextFrame{};
    // Checked after each wait and before any member is read, since the controller may have been
    // destroyed in the meantime.
    if (!self) co_return;
    waited += engine::Time::deltaTime();
    if (!IsBattle()) co_return;
  }
  if (!fogTexture) co_return;
  LevelGenerator* generator = world().FindFirst<LevelGenerator>();
  // The search is repeated each frame for up to kGeneratorWait seconds, because the generator may
  // appear after the scene has loaded. If it does not, the previous fog area stays.
  for (waited = 0; !generator && waited < kGeneratorWait; generator = world().FindFirst<LevelGenerator>()) {
    co_await engine::NextFrame{};
    if (!self) co_return;
    waited += engine::Time::deltaTime();
  }
  if (!generator) co_return;
  std::vector<engine::Ref<engine::Tilemap>> maps;
  for (const auto* ref : {&generator->groundTilemap, &generator->wallTilemap, &generator->obstacleTilemap,
                          &generator->decorationTilemap, &generator->waterTilemap})
    if (engine::Tilemap* map = ref->Get()) maps.emplace_back(map);
  if (maps.empty()) co_return;
  obstacleTilemapsForBounds = std::move(maps);
  CalculateFogBoundsFromTilemaps();
  // With the new bounds in place, a known hero gets its surroundings cleared at once. One found
  // just now is served by the next Update.
  if (!playerTransform) FindPlayer();
  else RevealFogAroundPlayer();
}

}  // namespace game
