#include "game/content/Content.hpp"

#include <string>

#include "engine/core/DataAssets.hpp"
#include "engine/core/SceneManager.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/SpriteRenderer.hpp"
#include "engine/render/TextureCache.hpp"

namespace game {

namespace {
using namespace engine;

// A generated tile when the art has been built, else a flat coloured square of one cell.
std::shared_ptr<Sprite> TileOr(const std::string& path, Color32 fallback) {
  if (!AssetPaths::Resolve(path).empty()) return TextureCache::LoadSprite(path);
  return Sprite::Whole(Texture::Solid(16, 16, fallback, path));
}

void AddSprite(World& world, const std::string& name, std::shared_ptr<Sprite> sprite, Vector3 position,
               int order = 0) {
  GameObject* go = world.CreateObject(name);
  go->transform().SetPosition(position);
  auto* r = go->AddComponent<SpriteRenderer>();
  r->sprite = std::move(sprite);
  r->sortingOrder = order;
}

// Stand-in first scene until the real ones exist: a small tiled floor with a few props.
void BuildPlaceholder(World& world) {
  GameObject* cam = world.CreateObject("Main Camera");
  cam->tag = "MainCamera";
  cam->transform().SetPosition({0, 0, -10});
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographicSize = 5.625f;  // 64 px per unit at 720 px
  camera->backgroundColor = Color{0.05f, 0.06f, 0.08f, 1};

  for (int y = -4; y <= 4; ++y)
    for (int x = -8; x <= 8; ++x) {
      int variant = ((x * 7 + y * 13) % 6 + 6) % 6;
      Color32 shade = (x + y) % 2 == 0 ? Color32{70, 110, 60} : Color32{64, 100, 56};
      AddSprite(world, "Floor", TileOr("tiles/Tiles/Forest/Ground" + std::to_string(variant) + ".png", shade),
                {float(x), float(y), 1});
    }
  const struct {
    const char* tile;
    Color32 fallback;
    Vector2 at;
  } props[] = {
      {"tiles/Tiles/Forest/Bush0.png", {40, 140, 50}, {-3, 1}},   {"tiles/Tiles/Forest/Rock0.png", {130, 130, 140}, {2, -1}},
      {"tiles/Tiles/Forest/Stump.png", {120, 80, 40}, {4, 2}},    {"tiles/Tiles/Forest/Flower0.png", {220, 90, 160}, {-1, -2}},
      {"tiles/Tiles/Forest/Tree0.png", {30, 90, 40}, {-5, 2.5f}},
  };
  for (const auto& p : props)
    AddSprite(world, "Prop", TileOr(p.tile, p.fallback), {p.at.x, p.at.y, p.at.y * 0.01f}, 1);
}
}  // namespace

void RegisterContent() { SceneManager::Register(kFirstScene, BuildPlaceholder); }

}  // namespace game
