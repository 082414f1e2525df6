/*
 * Keeps a pool of timed texts and draws the live ones over the world. Spawn fills a pool slot,
 * OnLateFrame ages the entries and retires finished ones, and the first OnRender that finds a
 * render module registers an overlay callback. From then on that callback does the drawing, using
 * the main camera, while OnRender has nothing left to do. Position and alpha are not stored: both
 * are worked out from an entry's age and style at each draw.
 */
#include "engine/ui/FloatingText.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/Font.hpp"
#include "engine/render/RenderModule.hpp"
#include "engine/render/Screen.hpp"
#include "engine/ui/TextLayout.hpp"

namespace engine {

// The overlay callback holds this object's address, so it must be unregistered before the object
// goes. The frame methods store world_ to make that possible here.
FloatingText::~FloatingText() {
  if (hooked_ && world_)
    if (auto* render = world_->GetModule<RenderModule>()) render->RemoveOverlay(overlay_);
}

FloatingText* FloatingText::current() {
  World* w = World::Current();
  return w ? w->GetModule<FloatingText>() : nullptr;
}

int FloatingText::Show(Vector3 worldPosition, std::string text, const FloatingTextStyle& style) {
  FloatingText* ft = current();
  if (!ft) {
    Log::Warning("FloatingText: the world has no floating-text module; \"" + text + "\" is not shown");
    return -1;
  }
  return ft->Spawn(worldPosition, std::move(text), style);
}

// The returned index names a slot, not a text: once the entry finishes or is displaced, the same
// index can belong to a later text.
int FloatingText::Spawn(Vector3 worldPosition, std::string text, const FloatingTextStyle& style) {
  size_t index = entries_.size();
  for (size_t i = 0; i < entries_.size(); ++i)
    if (!entries_[i].active) {
      index = i;
      break;
    }
  if (index == entries_.size()) {
    // The lower bound of one keeps slot 0 available even when maxEntries is 0, which the search
    // below relies on.
    if (entries_.size() < std::max<size_t>(1, maxEntries)) {
      entries_.emplace_back();
    } else {
      // Full pool: the entry furthest through its own life is replaced. One at 0.5 s of 1 s (0.5)
      // goes before one at 1 s of 4 s (0.25), though it is younger in seconds.
      index = 0;
      for (size_t i = 1; i < entries_.size(); ++i)
        if (entries_[i].Progress() > entries_[index].Progress()) index = i;
    }
  }
  Entry& e = entries_[index];
  e.active = true;
  e.origin = worldPosition;
  e.text = std::move(text);
  e.style = style;
  e.age = 0;
  return static_cast<int>(index);
}

int FloatingText::ActiveCount() const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.active; }));
}

void FloatingText::OnLateFrame(World& world) {
  world_ = &world;
  float dt = world.time().deltaTime;
  for (Entry& e : entries_) {
    if (!e.active) continue;
    e.age += dt;
    if (e.age >= e.style.duration) e.active = false;
  }
}

void FloatingText::OnRender(World& world) {
  world_ = &world;
  // Registering again would draw the texts twice. Without a render module the flag stays false, so
  // the next call tries again.
  if (hooked_) return;
  auto* render = world.GetModule<RenderModule>();
  if (!render) return;
  overlay_ = render->AddOverlay(kOverlayOrder, [this](RenderDevice& device) {
    Camera* cam = Camera::main();
    if (!cam || ActiveCount() == 0) return;
    RenderContext ctx = cam->Context();
    ctx.targetWidth = device.Width();
    ctx.targetHeight = device.Height();
    Draw(device, ctx);
  });
  hooked_ = true;
}

float FloatingText::Alpha(const Entry& e) {
  float t = std::clamp(e.Progress(), 0.0f, 1.0f);
  // The cap below 1 keeps the divisor above zero. With fadeStart 0.5, an entry at 0.75 of its life
  // has alpha 1 - 0.25 / 0.5 = 0.5.
  float start = std::clamp(e.style.fadeStart, 0.0f, 0.999f);
  return t <= start ? 1.0f : 1.0f - (t - start) / (1 - start);
}

Vector2 FloatingText::ScreenPosition(const Entry& e, const RenderContext& camera) const {
  float t = std::clamp(e.Progress(), 0.0f, 1.0f);
  // Quadratic ease-out: halfway through its life the text has already covered 1 - 0.5 * 0.5 = 0.75
  // of its rise.
  float eased = 1 - (1 - t) * (1 - t);
  return camera.WorldToScreen({e.origin.x, e.origin.y + e.style.rise * eased});
}

void FloatingText::Draw(RenderDevice& device, const RenderContext& camera) {
  std::shared_ptr<Font> font = Font::Default();
  float screenScale = referenceHeight > 0 ? static_cast<float>(Screen::height()) / referenceHeight : 1;
  for (const Entry& e : entries_) {
    if (!e.active || e.text.empty()) continue;
    float alpha = Alpha(e);
    if (alpha <= 0) continue;
    int px = TextLayout::PixelSize(e.style.fontSize, screenScale);
    FontStyle style = e.style.bold ? FontStyle::Bold : FontStyle::Normal;
    Font::Face face = font->Pick(px, style);
    float width = static_cast<float>(font->MeasureWidth(e.text, px, style));
    float height = static_cast<float>(face.LineHeight());
    Vector2 center = ScreenPosition(e, camera);
    Vector2 topLeft{std::round(center.x - width / 2), std::round(center.y - height / 2)};
    if (e.style.shadow) {
      float d = static_cast<float>(std::max(1, face.scale));
      // The shadow goes first so the text covers it, and it takes the fading alpha too, so both
      // vanish together.
      font->DrawText(device, e.text, topLeft + Vector2{d, d}, px, style,
                     Color(0, 0, 0, 0.75f * alpha * e.style.color.a));
    }
    Color c = e.style.color;
    c.a *= alpha;
    font->DrawText(device, e.text, topLeft, px, style, c);
  }
}

}  // namespace engine
