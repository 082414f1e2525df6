#pragma once
// Solid (or trigger) shapes for every painted cell of the Tilemap on the same object. Cells are
// merged into as few boxes as possible (runs along each row, then equal runs stacked into
// rectangles), and rebuilt whenever cells are painted or cleared. Static unless a Rigidbody2D
// above says otherwise.
#include <cstdint>

#include "engine/physics/Collider2D.hpp"

namespace engine {

class Tilemap;

class TilemapCollider2D : public Collider2D {
 public:
  // A rectangle of cells: lowest cell and the number of columns and rows.
  struct CellRect {
    Vector2Int min{};
    Vector2Int size{};
    bool operator==(const CellRect&) const = default;
  };
  // The merge used for the shapes; `cells` sorted bottom row first, left to right.
  static std::vector<CellRect> MergeCells(const std::vector<Vector2Int>& cells);

  TilemapCollider2D() { pollsShapeSource = true; }

 protected:
  void BuildShapes(std::vector<Shape>& out) const override;
  bool ShapeSourceChanged() override;

 private:
  Tilemap* FindTilemap() const;

  mutable const Tilemap* builtFrom_ = nullptr;
  mutable uint64_t builtVersion_ = 0;
  mutable bool warnedMissing_ = false;
};

}  // namespace engine
