#include "engine/render/TilemapRenderer.hpp"

#include <algorithm>
#include <climits>
#include <cmath>

#include "engine/core/DataAssets.hpp"
#include "engine/render/Tilemap.hpp"
#include "engine/render/TextureCache.hpp"

namespace engine {

namespace {
std::shared_ptr<Sprite> FindPicture(const std::string& name) {
  std::string withExt = name.find('.') == std::string::npos ? name + ".png" : name;
  if (!AssetPaths::Resolve(withExt).empty()) return TextureCache::LoadSprite(withExt);
  if (!AssetPaths::Resolve("tiles/" + withExt).empty()) return TextureCache::LoadSprite("tiles/" + withExt);
  return TextureCache::LoadSprite(withExt);  // logs once and answers the placeholder
}
}  // namespace

void TilemapRenderer::SetTileSprite(const std::string& tileName, std::shared_ptr<Sprite> sprite) {
  palette[tileName] = std::move(sprite);
  RefreshPalette();
}

void TilemapRenderer::Resolve(const Tilemap& map) {
  if (map.version() == mapVersion_) return;
  mapVersion_ = map.version();
  const auto& names = map.tileNames();
  byId_.clear();
  overhang_ = 0;
  for (const std::string& name : names) {
    auto found = resolved_.find(name);
    if (found == resolved_.end()) {
      std::shared_ptr<Sprite> sprite;
      if (auto it = palette.find(name); it != palette.end()) sprite = it->second;
      if (!sprite && resolve) sprite = resolve(name);
      if (!sprite && !name.empty()) sprite = FindPicture(name);
      found = resolved_.emplace(name, std::move(sprite)).first;
    }
    const std::shared_ptr<Sprite>& sprite = found->second;
    if (sprite) {
      Vector2 sz = sprite->size();
      float reach = std::max({sz.x * sprite->pivot.x, sz.x * (1 - sprite->pivot.x), sz.y * sprite->pivot.y,
                              sz.y * (1 - sprite->pivot.y)});
      overhang_ = std::max(overhang_, std::ceil(reach - 0.5f));
    }
    byId_.push_back(sprite);
  }
}

std::shared_ptr<Sprite> TilemapRenderer::SpriteFor(int tileId) {
  auto* map = GetComponent<Tilemap>();
  if (!map) return nullptr;
  Resolve(*map);
  if (tileId < 0 || tileId >= static_cast<int>(byId_.size())) return nullptr;
  return byId_[static_cast<size_t>(tileId)];
}

void TilemapRenderer::Draw(RenderContext& ctx) {
  lastDrawn_ = 0;
  auto* map = GetComponent<Tilemap>();
  if (!map || !ctx.device || map->usedCellCount() == 0) return;
  Resolve(*map);

  CellBounds bounds = map->cellBounds();
  if (bounds.empty()) return;
  // The cells in view, widened by how far sprites overhang their cells.
  Rect view = ctx.VisibleWorld();
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  const Vector3 corners[4] = {{view.x, view.y, 0}, {view.x + view.width, view.y, 0},
                              {view.x, view.y + view.height, 0}, {view.x + view.width, view.y + view.height, 0}};
  for (const Vector3& c : corners) {
    Vector2Int cell = map->WorldToCell(c);
    minX = std::min(minX, cell.x);
    maxX = std::max(maxX, cell.x);
    minY = std::min(minY, cell.y);
    maxY = std::max(maxY, cell.y);
  }
  int margin = 1 + static_cast<int>(overhang_);
  minX = std::max(minX - margin, bounds.min.x);
  minY = std::max(minY - margin, bounds.min.y);
  maxX = std::min(maxX + margin, bounds.max().x - 1);
  maxY = std::min(maxY + margin, bounds.max().y - 1);
  if (minX > maxX || minY > maxY) return;

  // The grid's axes in world space, read once instead of per cell.
  Vector3 origin3 = map->CellCornerToWorld({0, 0});
  Vector2 origin = origin3.xy();
  Vector2 ex = map->CellCornerToWorld({1, 0}).xy() - origin;
  Vector2 ey = map->CellCornerToWorld({0, 1}).xy() - origin;
  float rotation = transform().rotation();
  float scaleX = ex.Length(), scaleY = ey.Length();

  for (int y = minY; y <= maxY; ++y)
    for (int x = minX; x <= maxX; ++x) {
      int id = map->GetTile({x, y});
      if (id < 0 || id >= static_cast<int>(byId_.size())) continue;
      const Sprite* sprite = byId_[static_cast<size_t>(id)].get();
      if (!sprite || !sprite->texture) continue;
      TextureId tex = sprite->texture->DeviceTexture(*ctx.device);
      if (tex == 0) continue;
      Vector2 anchor = origin + ex * (x + 0.5f) + ey * (y + 0.5f);
      Vector2 size = sprite->size();
      Vector2 offset{(0.5f - sprite->pivot.x) * size.x * scaleX, (0.5f - sprite->pivot.y) * size.y * scaleY};
      Vector2 center = anchor + math::Rotate(offset, rotation);
      Color tint = map->color * map->GetTileColor({x, y});
      ctx.DrawWorldQuad(tex, sprite->SourceRect(), center, {size.x * scaleX, size.y * scaleY}, rotation, false, false,
                        tint);
      ++lastDrawn_;
    }
}

Rect TilemapRenderer::Bounds() const {
  auto* map = GetComponent<Tilemap>();
  if (!map || map->cellBounds().empty()) return {transform().position().x, transform().position().y, 0, 0};
  CellBounds b = map->cellBounds();
  float pad = overhang_;
  Vector2 a = map->CellCornerToWorld({b.min.x, b.min.y}).xy(), c = map->CellCornerToWorld(b.max()).xy();
  Vector2 lo{std::min(a.x, c.x) - pad, std::min(a.y, c.y) - pad}, hi{std::max(a.x, c.x) + pad, std::max(a.y, c.y) + pad};
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

}  // namespace engine
