/*
 * Holds a fixed table that pairs each floating-text path with its colour, size, timing and weight.
 * Load() copies the matching row into a prefab value, and Spawn() passes that style with the text
 * to the current display.
 */
#include "game/characters/FloatingTextPrefab.hpp"

#include "engine/core/Log.hpp"

namespace game {

namespace {
using engine::Color;
using engine::FloatingTextStyle;

// The three numbers in a table row are font size, duration and rise, in that order: the block
// text's 16, 0.9, 0.8 gives size 16, duration 0.9 and rise 0.8.
FloatingTextStyle Style(Color color, float size, float duration, float rise, bool bold) {
  FloatingTextStyle s;
  s.color = color;
  s.fontSize = size;
  s.duration = duration;
  s.rise = rise;
  s.bold = bold;
  return s;
}
}  // namespace

std::optional<FloatingTextPrefab> FloatingTextPrefab::Load(std::string_view path) {
  static const struct {
    const char* path;
    FloatingTextStyle style;
  } kTemplates[] = {
      {HealTextPath, Style({0.45f, 1, 0.45f, 1}, 16, 1, 1, false)},
      {BlockTextPath, Style({0.7f, 0.85f, 1, 1}, 16, 0.9f, 0.8f, true)},
      {CounterTextPath, Style({1, 0.6f, 0.2f, 1}, 16, 1, 1, true)},
      {DamageTextPath, Style({1, 0.95f, 0.8f, 1}, 16, 0.8f, 1, false)},
      {PlayerTextPath, Style({1, 0.35f, 0.3f, 1}, 18, 1, 1.2f, true)},
      {GoldTextPath, Style({1, 0.85f, 0.25f, 1}, 18, 1, 1, true)},
      {ResourceTextPath, Style({0.75f, 0.95f, 1, 1}, 16, 1.2f, 1, false)},
  };
  // Compares the characters of the path, not its address, so a path built at run time matches too.
  for (const auto& t : kTemplates)
    if (path == t.path) return FloatingTextPrefab{t.path, t.style};
  engine::Log::Warning("FloatingTextPrefab: no floating-text template at \"" + std::string(path) + "\"");
  return std::nullopt;
}

void FloatingTextPrefab::Spawn(engine::Vector3 position, std::string text) const {
  if (engine::FloatingText* display = engine::FloatingText::current())
    display->Spawn(position, std::move(text), style);
}

}  // namespace game
