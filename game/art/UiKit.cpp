/*
 * Builds UI objects in layers: Place and Fill create rectangles, SkinImage, Tint and Label put a
 * graphic on one, and the larger builders combine these into buttons, sliders, overlays and
 * windows. Pictures and palette colours are looked up by name in engine::UiSkin. Nothing is
 * remembered between calls; each builder returns the piece its caller goes on with, such as the
 * veil, the frame or the slider.
 */
#include "game/art/UiKit.hpp"

#include "engine/core/World.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Canvas.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/Slider.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/UiSkin.hpp"

namespace game {

using engine::RectTransform;
using engine::Vector2;

// A name the skin's palette lacks gives the fallback, so callers pass a colour that is usable on
// its own.
engine::Color UiKit::Palette(std::string_view name, engine::Color fallback) {
  return engine::UiSkin::PaletteColor(name).value_or(fallback);
}

engine::Color UiKit::TextColor() { return Palette("text", engine::Color(0.96f, 0.93f, 0.85f)); }
engine::Color UiKit::GoldColor() { return Palette("goldLight", engine::Color(0.97f, 0.88f, 0.63f)); }

engine::Canvas* UiKit::MakeCanvas(engine::World& world, const std::string& name, int sortingOrder,
                                  engine::Transform* parent) {
  RectTransform* rect = RectTransform::Create(world, name, parent);
  auto* canvas = rect->gameObject().AddComponent<engine::Canvas>();
  canvas->sortingOrder = sortingOrder;
  canvas->referenceResolution = {1280, 720};
  canvas->matchWidthOrHeight = 1;
  return canvas;
}

RectTransform* UiKit::Place(engine::World& world, const std::string& name, engine::Transform* parent,
                            Vector2 anchor, Vector2 offset, Vector2 size) {
  RectTransform* rect = RectTransform::Create(world, name, parent);
  // With both anchors on one point, sizeDelta is the full size. Sharing that point with the pivot
  // means {0.5, 1} hangs the rectangle's top centre from its parent's top centre, and a zero
  // offset keeps it flush with that edge.
  rect->anchorMin = rect->anchorMax = rect->pivot = anchor;
  rect->anchoredPosition = offset;
  rect->sizeDelta = size;
  return rect;
}

RectTransform* UiKit::Fill(engine::World& world, const std::string& name, engine::Transform* parent) {
  RectTransform* rect = RectTransform::Create(world, name, parent);
  rect->Stretch();
  return rect;
}

RectTransform* UiKit::LockOverlay(engine::World& world, engine::Transform* parent, float opacity,
                                  engine::Vector2 lockAnchor, engine::Vector2 lockOffset, engine::Vector2 lockSize) {
  RectTransform* veil = Fill(world, "Locked", parent);
  // Replaces the edge-to-edge stretch that Fill has just set.
  veil->Stretch({4, 4}, {4, 4});
  // Neither the veil nor the lock is a raycast target, so pointer input still reaches the entry
  // beneath them.
  Tint(*veil, engine::Color(0.03f, 0.02f, 0.06f, opacity))->raycastTarget = false;
  RectTransform* lock = Place(world, "Lock", &veil->transform(), lockAnchor, lockOffset, lockSize);
  SkinImage(*lock, "UI/Lock")->raycastTarget = false;
  return veil;
}

RectTransform* UiKit::SelectionRing(engine::World& world, engine::Transform* parent, float outset,
                                    float pixelsPerUnitMultiplier) {
  RectTransform* highlight = Fill(world, "Highlight", parent);
  // Negative insets push the edges outwards: an outset of 6 makes the ring 12 units wider and
  // higher than its parent.
  highlight->Stretch({-outset, -outset}, {-outset, -outset});
  engine::Image* ring = SkinImage(*highlight, "UI/FrameSelected");
  ring->pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
  // Only the border is drawn, so the selected entry stays visible through the middle.
  ring->fillCenter = false;
  ring->raycastTarget = false;
  return highlight;
}

engine::Image* UiKit::SkinImage(RectTransform& rect, std::string_view skinName) {
  auto* image = rect.gameObject().AddComponent<engine::Image>();
  image->sprite = engine::UiSkin::Get(skinName);
  // A multiplier of 1/3 enlarges the sliced border, so one skin pixel covers three canvas units.
  image->pixelsPerUnitMultiplier = 1.0f / kSkinScale;
  // A picture without a border, or a missing one, leaves the image at its default type.
  if (image->sprite && image->sprite->HasBorder()) image->type = engine::Image::Type::Sliced;
  return image;
}

// The image gets no sprite, so it draws as a flat rectangle of the colour. raycastTarget is left
// at its default, and callers that must not block input clear it on the returned image.
engine::Image* UiKit::Tint(RectTransform& rect, engine::Color color) {
  auto* image = rect.gameObject().AddComponent<engine::Image>();
  image->color = color;
  return image;
}

engine::Text* UiKit::Label(RectTransform& rect, const std::string& text, float size, engine::TextAnchor alignment,
                           engine::Color color) {
  auto* label = rect.gameObject().AddComponent<engine::Text>();
  label->text = text;
  label->fontSize = size;
  label->alignment = alignment;
  label->color = color;
  // Text never takes the pointer, so a label on a button does not get between the pointer and the
  // button.
  label->raycastTarget = false;
  return label;
}

// The style is pasted into the skin names: "Danger" uses "UI/ButtonDanger" and
// "UI/ButtonDangerPressed". A new style therefore needs both pictures in the skin, and an entry in
// the lightFace test below if its face is light.
engine::Button* UiKit::MakeButton(engine::World& world, const std::string& name, engine::Transform* parent,
                                  Vector2 anchor, Vector2 offset, Vector2 size, const std::string& label,
                                  const std::string& style) {
  RectTransform* rect = Place(world, name, parent, anchor, offset, size);
  SkinImage(*rect, "UI/Button" + style);
  auto* button = rect->gameObject().AddComponent<engine::Button>();
  button->transition = engine::Selectable::Transition::SpriteSwap;
  button->spriteState.pressedSprite = engine::UiSkin::Get("UI/Button" + style + "Pressed");
  if (style.empty()) button->spriteState.pressedSprite = engine::UiSkin::Get("UI/ButtonPressed");
  // One disabled picture serves every style.
  button->spriteState.disabledSprite = engine::UiSkin::Get("UI/ButtonDisabled");
  RectTransform* text = Fill(world, "Label", &rect->transform());
  // Raising only the bottom edge by 3 units moves the centred label up by 1.5.
  text->SetOffsetMin({0, 3});  // the face sits above its 2-pixel shadow
  // Dark ink on the light gold and green faces, light text on the others.
  bool lightFace = style == "Primary" || style == "Confirm";
  Label(*text, label, 28, engine::TextAnchor::MiddleCenter,
        lightFace ? Palette("ink", engine::Color(0.08f, 0.05f, 0.11f)) : TextColor());
  return button;
}

engine::Transform* UiKit::MakeWindowFrame(engine::World& world, engine::RectTransform& backdrop,
                                          engine::Vector2 offset, engine::Vector2 size, float headerWidth,
                                          const std::string& title) {
  // Unlike the veil in LockOverlay, this image keeps its raycast setting, which is how the
  // backdrop stops clicks.
  Tint(backdrop, engine::Color(0.02f, 0.01f, 0.04f, 0.6f));
  engine::RectTransform* frameRect = Place(world, "Frame", &backdrop.transform(), {0.5f, 0.5f}, offset, size);
  SkinImage(*frameRect, "UI/Panel");
  engine::Transform* frame = &frameRect->transform();
  // The plate's top edge lies 26 units above the frame's top; being 60 high, it covers the first
  // 34 units of the frame, which contents should keep clear of.
  engine::RectTransform* header = Place(world, "Header", frame, {0.5f, 1}, {0, 26}, {headerWidth, 60});
  SkinImage(*header, "UI/PanelHeader");
  engine::RectTransform* titleRect = Fill(world, "Title", &header->transform());
  titleRect->SetOffsetMin({0, 4});
  Label(*titleRect, title, 28);
  return frame;
}

engine::RectTransform* UiKit::MakeHealthBar(engine::World& world, const std::string& name, engine::Vector2 size,
                                            std::string_view fillName) {
  engine::RectTransform* root = engine::RectTransform::Create(world, name);
  engine::GameObject& go = root->gameObject();
  // Switched off before any component is added, so none of them wakes while the bar is half built.
  go.SetActive(false);
  root->sizeDelta = size;
  // The pivot at the bottom centre makes the bar extend upwards from the position it is given.
  root->pivot = {0.5f, 0};
  auto* frame = go.AddComponent<engine::Image>();
  frame->sprite = engine::UiSkin::Get("UI/BarBack");
  frame->type = engine::Image::Type::Sliced;
  // Set up by hand because SkinImage would apply a multiplier of 1/3, where this bar uses 3.
  frame->pixelsPerUnitMultiplier = kSkinScale;
  frame->raycastTarget = false;
  auto* slider = go.AddComponent<engine::Slider>();
  slider->interactable = false;
  slider->transition = engine::Selectable::Transition::None;

  engine::RectTransform* area = engine::RectTransform::Create(world, "FillArea", &go.transform());
  // The inset keeps the fill inside the frame: a 60 x 10 bar leaves it 54 x 6.
  area->Stretch({3, 2}, {3, 2});
  engine::RectTransform* fill = engine::RectTransform::Create(world, "Fill", &area->transform());
  fill->Stretch();
  auto* fillImage = fill->gameObject().AddComponent<engine::Image>();
  fillImage->sprite = engine::UiSkin::Get(fillName);
  fillImage->type = engine::Image::Type::Sliced;
  fillImage->pixelsPerUnitMultiplier = kSkinScale;
  fillImage->raycastTarget = false;
  // The slider resizes this rectangle within FillArea, so the margin above holds at every value.
  slider->fillRect = fill;
  slider->minValue = 0;
  slider->maxValue = 1;
  return root;
}

engine::Slider* UiKit::MakeSlider(engine::World& world, const std::string& name, engine::Transform* parent,
                                  Vector2 anchor, Vector2 offset, Vector2 size, bool draggable,
                                  std::string_view fillName) {
  RectTransform* rect = Place(world, name, parent, anchor, offset, size);
  engine::Image* track = SkinImage(*rect, "UI/SliderTrack");
  // A bar that only displays a value lets clicks through its track; a draggable one needs the
  // track to receive them.
  track->raycastTarget = draggable;
  RectTransform* area = Fill(world, "Fill Area", &rect->transform());
  // One skin pixel of margin on each side keeps the track's edge visible around the fill.
  area->Stretch({kSkinScale, kSkinScale}, {kSkinScale, kSkinScale});
  RectTransform* fill = Fill(world, "Fill", &area->transform());
  SkinImage(*fill, fillName)->raycastTarget = false;
  auto* slider = rect->gameObject().AddComponent<engine::Slider>();
  slider->fillRect = fill;
  slider->interactable = draggable;
  slider->transition = engine::Selectable::Transition::None;
  // The handle's height is given relative to the track: for a 20-unit track it is 36 - 20 = 16,
  // and the stretch adds the 20 back.
  if (draggable) {
    RectTransform* handleArea = Fill(world, "Handle Slide Area", &rect->transform());
    // The slider stretches the handle over its height; this makes it 36 units square.
    RectTransform* handle = Place(world, "Handle", &handleArea->transform(), {0.5f, 0.5f}, {}, {36, 36 - size.y});
    SkinImage(*handle, "UI/SliderHandle");
    slider->handleRect = handle;
    // State changes apply to the handle's picture and not to the track; with the transition set to
    // None it stays unchanged.
    slider->targetGraphic = handle->gameObject().GetComponent<engine::Image>();
  }
  // Runs last, once the fill and any handle are attached, so both match the slider's value from
  // the start.
  slider->UpdateVisuals();
  return slider;
}

}  // namespace game
