#pragma once
// A UI picture: a sprite (or a plain colour without one) drawn simple, nine-sliced or filled.
// Fills: horizontal (origin 0 left, 1 right), vertical (0 bottom, 1 top) and radial 360 (origin
// 0 bottom, 1 right, 2 top, 3 left, sweeping clockwise or not); fillAmount 0..1. A radial fill is
// cut along the sprite's own pixels, so pixel art keeps its look. Sliced borders come from the
// sprite's border, one canvas unit per sprite pixel divided by pixelsPerUnitMultiplier.
#include "engine/render/Sprite.hpp"
#include "engine/ui/Graphic.hpp"
#include "engine/ui/ILayoutElement.hpp"

namespace engine {

class Image : public Graphic, public ILayoutElement {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };
  enum class OriginHorizontal { Left = 0, Right = 1 };
  enum class OriginVertical { Bottom = 0, Top = 1 };
  enum class Origin360 { Bottom = 0, Right = 1, Top = 2, Left = 3 };

  SpritePtr sprite;
  // Shown instead of `sprite` while set (a button's sprite swap uses it).
  SpritePtr overrideSprite;
  Type type = Type::Simple;
  bool preserveAspect = false;
  bool fillCenter = true;
  FillMethod fillMethod = FillMethod::Radial360;
  int fillOrigin = 0;
  bool fillClockwise = true;
  float fillAmount = 1;
  float pixelsPerUnitMultiplier = 1;

  const SpritePtr& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
  // Sizes the rectangle to the sprite's pixels.
  void SetNativeSize();

  void Draw(UiDrawContext& context) override;
  float preferredWidth() const override;
  float preferredHeight() const override;

  // Whether the point (0..1 across the rectangle, y up) is inside the filled part.
  static bool RadialFilled(Vector2 normalized, float amount, int origin, bool clockwise);

  std::unique_ptr<UiBehaviour> Clone() const override { return std::make_unique<Image>(*this); }

 private:
  Rect DrawRect(const Rect& screenRect) const;
  void DrawSimple(UiDrawContext& context, Rect dest, Color tint, TextureId texture, PixelRect src);
  void DrawSliced(UiDrawContext& context, Rect dest, Color tint, TextureId texture, PixelRect src);
  void DrawRadial(UiDrawContext& context, Rect dest, Color tint, TextureId texture, PixelRect src);
};

}  // namespace engine
