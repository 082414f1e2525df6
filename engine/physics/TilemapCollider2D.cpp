/*
 * Turns the used cells of the Tilemap on the same object into box polygons, one for each merged
 * rectangle. BuildShapes records which map and which occupancy version it read, and
 * ShapeSourceChanged compares that pair with the current one to tell whether the shapes are stale.
 */
#include "engine/physics/TilemapCollider2D.hpp"

#include <map>
#include <utility>

#include "engine/core/Log.hpp"
#include "engine/render/Tilemap.hpp"

namespace engine {

std::vector<TilemapCollider2D::CellRect> TilemapCollider2D::MergeCells(const std::vector<Vector2Int>& cells) {
  std::vector<CellRect> rects;
  // Open rectangles by their column span, each ending on the previous row.
  std::map<std::pair<int, int>, size_t> open, next;
  size_t i = 0;
  while (i < cells.size()) {
    const int y = cells[i].y;
    next.clear();
    while (i < cells.size() && cells[i].y == y) {
      const int x0 = cells[i].x;
      int x1 = x0 + 1;
      ++i;
      while (i < cells.size() && cells[i].y == y && cells[i].x == x1) {
        ++x1;
        ++i;
      }
      // `open` describes the last row that had cells, which need not be y - 1, so the height check
      // keeps a rectangle from growing across an empty row. Cells (0,0), (1,0), (0,1), (1,1),
      // (0,2) give a 2x2 rectangle, then a 1x1 one because span 0..1 differs from 0..2.
      auto it = open.find({x0, x1});
      if (it != open.end() && rects[it->second].min.y + rects[it->second].size.y == y) {
        ++rects[it->second].size.y;
        next[{x0, x1}] = it->second;
      } else {
        rects.push_back({{x0, y}, {x1 - x0, 1}});
        next[{x0, x1}] = rects.size() - 1;
      }
    }
    open.swap(next);
  }
  return rects;
}

Tilemap* TilemapCollider2D::FindTilemap() const { return gameObject().GetComponent<Tilemap>(); }

void TilemapCollider2D::BuildShapes(std::vector<Shape>& out) const {
  const Tilemap* map = FindTilemap();
  builtFrom_ = map;
  if (!map) {
    builtVersion_ = 0;
    if (!warnedMissing_)
      Log::Warning("TilemapCollider2D on '" + gameObject().name + "': the object has no Tilemap; no shapes",
                   &gameObject());
    warnedMissing_ = true;
    return;
  }
  builtVersion_ = map->occupancyVersion();
  const Vector2 o = offset();
  for (const CellRect& r : MergeCells(map->GetUsedCells())) {
    const float x0 = static_cast<float>(r.min.x) + o.x, y0 = static_cast<float>(r.min.y) + o.y;
    const float x1 = x0 + static_cast<float>(r.size.x), y1 = y0 + static_cast<float>(r.size.y);
    Shape s;
    // Corners run counter-clockwise from the lowest one.
    s.points = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    out.push_back(std::move(s));
  }
}

bool TilemapCollider2D::ShapeSourceChanged() {
  const Tilemap* map = FindTilemap();
  return map != builtFrom_ || (map && map->occupancyVersion() != builtVersion_);
}

}  // namespace engine
