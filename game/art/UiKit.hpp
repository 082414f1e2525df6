#pragma once
// Small builders for the game's widgets in the generated skin: pixel-art pictures drawn at three
// canvas units per skin pixel, the pixel font, and the skin's palette. Scene content uses them.
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/ui/TextAnchor.hpp"

namespace engine {
class Button;
class Canvas;
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
class World;
}  // namespace engine

namespace game {

class UiKit {
 public:
  static constexpr float kSkinScale = 3;  // canvas units per skin pixel

  // A root canvas at the 1280 x 720 reference size.
  static engine::Canvas* MakeCanvas(engine::World& world, const std::string& name, int sortingOrder,
                                    engine::Transform* parent = nullptr);
  // A rectangle anchored at one point of its parent (anchor = pivot), offset and sized in canvas units.
  static engine::RectTransform* Place(engine::World& world, const std::string& name, engine::Transform* parent,
                                      engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size);
  // A rectangle filling its parent.
  static engine::RectTransform* Fill(engine::World& world, const std::string& name, engine::Transform* parent);

  // A skin picture on the rectangle; nine-sliced when the picture has a border.
  static engine::Image* SkinImage(engine::RectTransform& rect, std::string_view skinName);
  static engine::Image* Tint(engine::RectTransform& rect, engine::Color color);
  // An entry's "locked" look: a dark veil of that opacity over the parent (4 units in) with the
  // lock picture placed on it. The veil is what a caller shows and hides.
  static engine::RectTransform* LockOverlay(engine::World& world, engine::Transform* parent, float opacity,
                                            engine::Vector2 lockAnchor, engine::Vector2 lockOffset,
                                            engine::Vector2 lockSize);
  // The selection ring round the parent, `outset` units outside it, drawn at that skin scale.
  static engine::RectTransform* SelectionRing(engine::World& world, engine::Transform* parent, float outset,
                                              float pixelsPerUnitMultiplier = 1.0f / kSkinScale);
  static engine::Text* Label(engine::RectTransform& rect, const std::string& text, float size,
                             engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter,
                             engine::Color color = TextColor());
  // A pressable skin button with a centred label; `style` is "" (plain), "Primary", "Danger" or "Confirm".
  static engine::Button* MakeButton(engine::World& world, const std::string& name, engine::Transform* parent,
                                    engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                                    const std::string& label, const std::string& style = "");
  // A horizontal bar 0..1 with the skin's track and fill, and a handle when it can be dragged.
  static engine::Slider* MakeSlider(engine::World& world, const std::string& name, engine::Transform* parent,
                                    engine::Vector2 anchor, engine::Vector2 offset, engine::Vector2 size,
                                    bool draggable, std::string_view fillName = "UI/SliderFill");

  // A window on its backdrop: dims the backdrop (which then blocks what lies behind it), centres the
  // skin's panel frame on it and puts the title plate across the frame's top. Returns the frame, which
  // the window's contents go into.
  static engine::Transform* MakeWindowFrame(engine::World& world, engine::RectTransform& backdrop,
                                            engine::Vector2 offset, engine::Vector2 size, float headerWidth,
                                            const std::string& title);
  // A character's health bar for the world canvas: the skin's bar frame with a fill slider 0..1 that
  // takes no input. Returned inactive, so the caller adds what it needs before it wakes.
  static engine::RectTransform* MakeHealthBar(engine::World& world, const std::string& name, engine::Vector2 size,
                                              std::string_view fillName);

  static engine::Color TextColor();
  // The light gold of titles, prices and highlighted numbers.
  static engine::Color GoldColor();
  static engine::Color Palette(std::string_view name, engine::Color fallback);
};

}  // namespace game
