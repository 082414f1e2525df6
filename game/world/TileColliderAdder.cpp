/*
 * Scans the tilemap's cell bounds once at start and creates a box object for each listed tile, so
 * tiles painted later get none.
 */
#include "game/world/TileColliderAdder.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/physics/BoxCollider2D.hpp"

namespace game {

void TileColliderAdder::Start() {
  engine::Tilemap* map = visualTilemap.Get();
  if (!map) {
    engine::Log::Warning("TileColliderAdder: no tilemap to scan; no colliders made", &gameObject());
    return;
  }
  engine::Transform* parent = colliderParent ? &colliderParent->transform() : &transform();
  const engine::CellBounds bounds = map->cellBounds();
  // Cells are drawn centred; the tile anchor is the offset from a cell's corner to its centre.
  const engine::Vector3 anchor = map->CellToWorld({0, 0}) - map->CellCornerToWorld({0, 0});
  // The upper bounds are exclusive: min 0 and max 3 visit cells 0, 1 and 2.
  for (int x = bounds.min.x; x < bounds.max().x; ++x)
    for (int y = bounds.min.y; y < bounds.max().y; ++y) {
      const std::string& tile = map->GetTileName({x, y});
      // Empty cells are skipped before the search, so an empty entry in the list can't match them.
      if (tile.empty() || std::find(tilesWithColliders.begin(), tilesWithColliders.end(), tile) == tilesWithColliders.end())
        continue;
      engine::GameObject* collider = world().CreateObject("Collider", parent);
      // The anchor was measured at cell (0, 0) and is reused for every cell, moving the box from
      // the corner to the drawn centre.
      collider->transform().SetPosition(map->CellCornerToWorld({x, y}) + anchor);
      collider->AddComponent<engine::BoxCollider2D>();
    }
}

}  // namespace game
