#pragma once
// One 64x64 frame of one layer picture. Shapes are collected into a "piece"; closing the piece
// shades it from its own silhouette (light from the top front), outlines it in pure black and lays
// it over what the picture already holds. Details are then put straight onto the picture.
#include <array>
#include <vector>

#include "tools/characters/Geometry.hpp"
#include "tools/characters/SheetImage.hpp"
#include "tools/common/Image.hpp"

namespace characters {

// A three-shade material; flat paints use one colour everywhere.
struct Paint {
  tools::Rgba dark, mid, light;
  bool flat = false;
  static Paint Ramp(const char* ramp, int darkIndex);           // three neighbours of a palette ramp
  static Paint Of(tools::Rgba d, tools::Rgba m, tools::Rgba l);
  static Paint Flat(tools::Rgba c);
  Paint Far() const { return {dark, dark, mid, flat}; }         // the limb on the far side
};

enum class Outline { Full, None };

class PartCanvas {
 public:
  static constexpr int kSize = 64;
  PartCanvas();

  // Into the current piece (later shapes overwrite earlier ones).
  void Disc(Vec2 c, float r, const Paint& p);
  void Ellipse(const Basis& b, float rx, float ry, const Paint& p);  // centred on b.o, along b's axes
  void Capsule(Vec2 a, Vec2 b, float r, const Paint& p);
  void Taper(Vec2 a, Vec2 b, float ra, float rb, const Paint& p);
  void Polygon(const std::vector<Vec2>& pts, const Paint& p);
  void Line(Vec2 a, Vec2 b, const Paint& p);
  // Removes shapes from the current piece.
  void CutPolygon(const std::vector<Vec2>& pts);
  bool PieceHas(int x, int y) const;
  bool PieceEmpty() const;

  void EndPiece(Outline outline = Outline::Full);

  // Straight onto the picture.
  void Put(Vec2 p, tools::Rgba c);
  void PutOnPicture(Vec2 p, tools::Rgba c);  // only where the picture already has a pixel
  void LineOnPicture(Vec2 a, Vec2 b, tools::Rgba c, bool onlyCovered = true);
  void EraseDisc(Vec2 c, float r);
  void EraseMask(const std::vector<bool>& mask);  // kSize*kSize, true = erase

  const SheetImage& Picture() const { return picture_; }
  SheetImage& Picture() { return picture_; }

  // Silhouette of the current piece dilated by `grow` pixels (a mask others can cut with).
  std::vector<bool> PieceMask(int grow) const;

 private:
  template <class Inside>
  void FillBox(float x0, float y0, float x1, float y1, Inside inside, const Paint* p);

  void Touch(int x0, int y0, int x1, int y1);

  std::vector<int> label_;      // -1 empty, else index into paints_
  int bx0_ = kSize, by0_ = kSize, bx1_ = -1, by1_ = -1;  // box holding the current piece
  std::vector<Paint> paints_;
  SheetImage picture_;
};

// Point in polygon (even-odd), shared with the cutters.
bool InsidePolygon(const std::vector<Vec2>& pts, Vec2 q);

}  // namespace characters
