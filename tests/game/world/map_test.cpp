// The map controller: fog geometry and reveals, the fog rectangle of generated levels, the full
// map's toggle and drag, unit markers, and what the minimap and full map look like.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiModule.hpp"
#include "game/enemies/MobSpawner.hpp"
#include "game/world/MapContent.hpp"
#include "game/world/MapController.hpp"
#include "tests/game/world/LevelFixture.hpp"
#include "tests/support/Screenshot.hpp"

namespace {

using engine::Vector2;

// Checks the map controller at three levels: the fog bytes, the camera and markers, and finally
// the rendered picture. Fog is one byte a pixel, 0 where cleared, and this helper counts the
// cleared ones. RevealFogAt changes only those bytes and raises fogNeedsUpdate; UploadFog carries
// them to the texture, which the controller also does by itself during a frame. The controller is
// reached through a static instance, so both fixtures reset it before and after every test.
int Revealed(const game::MapController& map) {
  int n = 0;
  for (uint8_t b : map.fogTextureData) n += b == 0;
  return n;
}

class MapTest : public LevelFixture {
 protected:
  void SetUp() override {
    game::MapController::Reset();
    LevelFixture::SetUp();
  }
  // The world goes first and the static state last, so nothing torn down with the world can leave
  // traces for the next test.
  void TearDown() override {
    LevelFixture::TearDown();
    game::MapController::Reset();
  }
  game::MapController* Map() { return game::MapContent::Build(*world); }
};

TEST_F(MapTest, RevealRadiusFollowsTheFogRectangle) {
  game::MapController* map = Map();
  // The expected radii fit 3 world units scaled by 512 pixels over the rectangle's side, rounded
  // up. A side of 100 gives 15.36 and so 16, 110 gives 13.96 and so 14, and 30 gives 51.2 and so
  // 52.
  const struct {
    float worldSize;
    int pixels;
  } cases[] = {{100, 16}, {73, 22}, {110, 14}, {30, 52}};
  for (const auto& c : cases) {
    map->fogWorldSize = {c.worldSize, c.worldSize};
    EXPECT_EQ(map->RevealRadiusPixels(), c.pixels) << c.worldSize;
  }
}

TEST_F(MapTest, WorldToFogPixelClampsAndSurvivesAZeroSize) {
  game::MapController* map = Map();
  EXPECT_EQ(map->WorldToFogPixel({0, 0}), (engine::Vector2Int{256, 256}));
  EXPECT_EQ(map->WorldToFogPixel({-500, 500}), (engine::Vector2Int{0, 511}));
  // One zero side is enough to send both axes to 0. The y side is still 100, and by itself y = 10
  // would land at 0.6 of 512, pixel 307.
  map->fogWorldSize = {0, 100};
  EXPECT_EQ(map->WorldToFogPixel({10, 10}), (engine::Vector2Int{0, 0}));
  EXPECT_EQ(map->WorldToFogUV({10, 10}), (Vector2{0, 0}));
}

TEST_F(MapTest, TheHeroRevealsACircleOnceAndOutsideTheRectangleAtItsEdge) {
  game::MapController* map = Map();
  // The hero stands far enough from the origin that its own circle, about 16 pixels wide in
  // radius, cannot overlap the one revealed at the origin below. The two counts can then be
  // compared separately.
  hero->transform().SetPosition({30, 30, 0});
  Step(2);
  ASSERT_TRUE(map->fogTexture);
  EXPECT_EQ(map->CoveredValue(), 255);
  EXPECT_FALSE(map->fogNeedsUpdate) << "the hero's reveal went up in its frame";
  const int before = Revealed(*map);
  EXPECT_NEAR(before, M_PI * 16 * 16, 60);
  ASSERT_TRUE(map->RevealFogAt({0, 0}));
  EXPECT_TRUE(map->fogNeedsUpdate);
  const int first = Revealed(*map) - before;
  EXPECT_NEAR(first, M_PI * 16 * 16, 60);
  EXPECT_EQ(map->fogTextureData[256 + 256 * 512], 0);
  // Pixels are stored row by row, x + y * 512. The circle includes the pixel 16 to the right of
  // its centre and leaves out the one at 17.
  EXPECT_EQ(map->fogTextureData[256 + 16 + 256 * 512], 0);
  EXPECT_EQ(map->fogTextureData[256 + 17 + 256 * 512], 255);
  // A direct reveal leaves the texture as it was, so the test uploads and lowers the flag itself
  // before reading texture pixels.
  map->UploadFog();
  map->fogNeedsUpdate = false;
  EXPECT_EQ(map->fogTexture->GetPixel32(256, 256).a, 0);
  EXPECT_EQ(map->fogTexture->GetPixel32(0, 0).a, 255);
  EXPECT_FALSE(map->RevealFogAt({0, 0})) << "nothing left to clear there";
  // World x = 400 lies far outside the rectangle and is clamped to column 511, so the reveal still
  // clears fog at the edge.
  EXPECT_TRUE(map->RevealFogAt({400, 0}));
  EXPECT_EQ(map->fogTextureData[511 + 256 * 512], 0) << "the nearest edge pixel";
  map->ResetFogData();
  EXPECT_EQ(Revealed(*map), 0);
  EXPECT_FALSE(map->fogNeedsUpdate);
}

TEST_F(MapTest, AGeneratedLevelGivesTheFogItsRectangleAndTheHeroClearsIt) {
  game::MapController* map = Map();
  Generate({.locationLevel = 1, .seed = 5});
  ASSERT_EQ(generator->mapController.Get(), map);
  Step(3);
  EXPECT_FLOAT_EQ(map->fogWorldSize.x, 73);
  EXPECT_FLOAT_EQ(map->fogWorldSize.y, 73);
  EXPECT_FLOAT_EQ(map->fogWorldCenter.x, 31.5f - 0.5f + 0.5f);
  EXPECT_EQ(map->RevealRadiusPixels(), 22);
  EXPECT_GT(Revealed(*map), 0);
  EXPECT_FALSE(map->fogNeedsUpdate) << "uploaded in the frame it changed";
  // Reading the texture instead of the byte array proves that the hero's reveal was uploaded too.
  const engine::Vector2Int p = map->WorldToFogPixel(hero->transform().position().xy());
  EXPECT_EQ(map->fogTexture->GetPixel32(p.x, p.y).a, 0);
}

TEST_F(MapTest, OpeningCentresOnTheHeroAndDragMovesTheViewAgainstTheFinger) {
  game::MapController* map = Map();
  hero->transform().SetPosition({7, -3, 0});
  Step(2);
  engine::Camera* camera = map->mapCamera.Get();
  map->ToggleMapVisibility();
  EXPECT_TRUE(map->isFullMap());
  EXPECT_TRUE(map->fullMapContainer->activeSelf());
  EXPECT_FALSE(map->miniMapContainer->activeSelf());
  EXPECT_TRUE(map->backgroundDimmerPanel->activeSelf());
  EXPECT_EQ(camera->transform().position().xy(), (Vector2{7, -3}));
  // The drag is set up by hand because DragTo measures from the stored pointer and camera
  // positions, not from the previous call.
  map->isDraggingMap = true;
  map->dragPointerStartPosition = {100, 100};
  map->dragStartCameraPosition = camera->transform().position();
  const float size = camera->orthographicSize;
  map->DragTo({150, 120}, 700);
  // orthographicSize is half the view's height, so this is the world length of one pixel on a 700
  // pixel high screen. With a size of 35 it would be 0.1, and the drag of 50 right and 20 down
  // would move the camera 5 left and 2 up.
  const float w = 2 * size / 700;
  EXPECT_NEAR(camera->transform().position().x, 7 - 50 * w, 1e-4);
  EXPECT_NEAR(camera->transform().position().y, -3 + 20 * w, 1e-4) << "window y grows down";
  for (int height : {0, -5}) {
    map->DragTo({5000, 5000}, height);
    EXPECT_TRUE(std::isfinite(camera->transform().position().x)) << height;
    EXPECT_NEAR(camera->transform().position().x, 7 - 50 * w, 1e-4) << "a zero-height screen holds the view";
  }
  map->ToggleMapVisibility();
  EXPECT_FALSE(map->isDraggingMap);
  // With the full map closed, one frame must undo both a changed zoom and the dragged position.
  camera->orthographicSize = 40;
  Step();
  EXPECT_FLOAT_EQ(camera->orthographicSize, map->baseOrthographicSize);
  EXPECT_EQ(camera->transform().position().xy(), (Vector2{7, -3}));
}

TEST_F(MapTest, InTheHubTheDragStopsAtItsLimits) {
  game::MapController* map = Map();
  Step();
  // An empty scene registered as Hub is enough for the limits to apply. The controller is still
  // used after the load, so it has to outlive the scene change.
  engine::SceneManager::Register("Hub", [](engine::World&) {});
  world->scenes().LoadSceneImmediate("Hub");
  map->ToggleMapVisibility();
  map->isDraggingMap = true;
  map->dragPointerStartPosition = {0, 0};
  map->dragStartCameraPosition = {0, 0, -20};
  // Dragging far left and up pushes the camera right and down until it stops at 100 and -100. Its
  // depth of -20 is kept.
  map->DragTo({-100000, -100000}, 100);
  EXPECT_EQ(map->mapCamera->transform().position(), (engine::Vector3{100, -100, -20}));
}

TEST_F(MapTest, ListedEnemiesAndAlliesGetMarkersAndLoseThemWhenGone) {
  game::MapController* map = Map();
  Step();
  engine::GameObject* enemy = world->CreateObject("Enemy");
  enemy->tag = "Enemy";
  engine::GameObject* arenaEnemy = world->CreateObject("ArenaEnemy");
  arenaEnemy->tag = "Enemy";
  engine::GameObject* ally = world->CreateObject("Ally");
  ally->tag = "Called";
  // An enemy needs to be in this list to get a marker, while the ally gets one by its tag alone.
  game::MobSpawner::spawnedMobs.push_back(enemy);
  StepSeconds(0.25f);
  ASSERT_EQ(map->activeUnitMarkers.size(), 2u) << "the arena's own enemies are not listed";
  EXPECT_TRUE(map->activeUnitMarkers[0].mini);
  EXPECT_TRUE(map->activeUnitMarkers[0].full);
  EXPECT_TRUE(map->activeUnitMarkers[0].mini->activeSelf());
  EXPECT_FALSE(map->activeUnitMarkers[0].full->activeSelf());
  // The two units leave in different ways, one switched off and one destroyed, and both markers
  // must go.
  ally->SetActive(false);
  world->Destroy(enemy);
  Step(2);
  EXPECT_TRUE(map->activeUnitMarkers.empty());
}

TEST_F(MapTest, ALaterControllerDestroysItself) {
  game::MapController* map = Map();
  engine::GameObject* copy = world->CreateObject("Copy");
  copy->AddComponent<game::MapController>();
  Step();
  EXPECT_EQ(game::MapController::Instance.Get(), map);
  EXPECT_EQ(world->FindFirst<game::MapController>(true), map);
}

class MapScreenshotTest : public testsupport::ScreenshotTest, public LevelScene {
 protected:
  // ScreenshotTest has to set up first, because BeginScene works on the world it provides.
  void SetUp() override {
    game::MapController::Reset();
    ScreenshotTest::SetUp();
    BeginScene(*world);
  }
  void TearDown() override {
    ScreenshotTest::TearDown();
    EndScene();
    game::MapController::Reset();
  }
};

TEST_F(MapScreenshotTest, TheMinimapAndTheFullMapWithFogPartlyCleared) {
  UseScreen(1280, 720);
  engine::UiModule::Install(*world);
  engine::Camera* main = AddMainCamera({0, 0}, 11.25f);
  game::MapController* map = game::MapContent::Build(*world);
  Generate({.locationLevel = 1, .seed = 5, .biome = "Forest"});
  main->transform().SetPosition({generator->PlayerSpawnPoint.x, generator->PlayerSpawnPoint.y, -10});
  Step(3);
  // A walk from the spawn toward the level's middle clears a band of fog.
  engine::Vector3 at = hero->transform().position();
  const Vector2 toMiddle = (Vector2{31.5f, 31.5f} - at.xy()).Normalized();
  // Thirty frames of half a unit make a walk of 15 units. The circles overlap into a band, where
  // one jump would clear only the fog around its end.
  for (int i = 0; i < 30; ++i) {
    at.x += toMiddle.x * 0.5f;
    at.y += toMiddle.y * 0.5f;
    hero->transform().SetPosition(at);
    Step();
  }
  engine::GameObject* enemy = world->CreateObject("Enemy");
  enemy->tag = "Enemy";
  enemy->transform().SetPosition({at.x + 4, at.y + 2, 0});
  game::MobSpawner::spawnedMobs.push_back(enemy);
  testsupport::Pixels mini = screen->Capture("map_minimap.png", 15);
  EXPECT_FALSE(mini.IsBlank());
  map->ToggleMapVisibility();
  testsupport::Pixels full = screen->Capture("map_fullmap.png", 2);
  EXPECT_FALSE(full.IsBlank());
  EXPECT_GT(Revealed(*map), 0);
  const engine::Vector2Int p = map->WorldToFogPixel(hero->transform().position().xy());
  EXPECT_EQ(map->fogTextureData[p.x + p.y * map->fogTextureSize], 0);
  EXPECT_EQ(map->fogTexture->GetPixel32(p.x, p.y).a, 0);
  // The middle of the full map shows the cleared level; the far corner stays under fog.
  const engine::Color32 fog = engine::Color32::From(map->fogColor);
  // The view is centred on the hero, whose surroundings are cleared, so the screen's middle must
  // differ from the fog colour.
  EXPECT_FALSE(testsupport::Near(full.At(640, 360), fog, 4));
  EXPECT_TRUE(full.AnyNear(330, 50, 40, 40, fog, 4));
}

}  // namespace
