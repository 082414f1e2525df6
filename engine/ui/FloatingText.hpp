#pragma once
// Numbers and short texts that rise from a world point and fade out ("12", "Block!", "-5 gold"),
// drawn over the world (below the UI) through the render module's overlays. Entries are pooled:
// a finished one is reused by the next spawn, and at the cap the oldest gives way. Ages advance on
// scaled time, so paused games freeze them.
#include <string>
#include <vector>

#include "engine/core/World.hpp"
#include "engine/render/RenderContext.hpp"
#include "engine/render/RenderDevice.hpp"

namespace engine {

struct FloatingTextStyle {
  Color color = Color::White();
  float fontSize = 16;     // pixels at the reference screen height
  float duration = 1;      // seconds
  float rise = 1;          // world units over the whole life, easing out
  float fadeStart = 0.5f;  // part of the life after which it fades
  bool bold = false;
  bool shadow = true;  // a dark copy one pixel down-right keeps it readable on any ground
};

class FloatingText : public WorldModule {
 public:
  static constexpr int kOverlayOrder = 500;

  struct Entry {
    bool active = false;
    Vector3 origin;
    std::string text;
    FloatingTextStyle style;
    float age = 0;
    float Progress() const { return style.duration > 0 ? age / style.duration : 1; }
  };

  ~FloatingText() override;
  int Priority() const override { return 710; }
  void OnLateFrame(World& world) override;
  void OnRender(World& world) override;

  // Starts a text at a world point; returns its pool index.
  int Spawn(Vector3 worldPosition, std::string text, const FloatingTextStyle& style = {});
  // Spawns through the current world's module; logs and returns -1 when there is none.
  static int Show(Vector3 worldPosition, std::string text, const FloatingTextStyle& style = {});
  static FloatingText* current();

  // Where an entry is drawn now, in target pixels (centre of its text), and its alpha.
  Vector2 ScreenPosition(const Entry& entry, const RenderContext& camera) const;
  static float Alpha(const Entry& entry);
  void Draw(RenderDevice& device, const RenderContext& camera);

  const std::vector<Entry>& entries() const { return entries_; }
  int ActiveCount() const;
  void Clear() { entries_.clear(); }

  float referenceHeight = 720;
  size_t maxEntries = 128;

 private:
  World* world_ = nullptr;
  std::vector<Entry> entries_;
  int overlay_ = 0;
  bool hooked_ = false;
};

}  // namespace engine
