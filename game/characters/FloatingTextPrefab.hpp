#pragma once
// Floating-number templates by resource path ("Prefabs/HealText"): the look of a damage, heal or
// status text. Spawning one shows the text through the world's floating-text display.
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Math.hpp"
#include "engine/ui/FloatingText.hpp"

namespace game {

struct FloatingTextPrefab {
  static constexpr const char* HealTextPath = "Prefabs/HealText";
  static constexpr const char* BlockTextPath = "Prefabs/BlockText";
  // A tank's "Counter Attack!".
  static constexpr const char* CounterTextPath = "Prefabs/CounterText";
  // The common damage number every character shows.
  static constexpr const char* DamageTextPath = "Prefabs/DamageText";
  // The hero's own numbers: damage taken, "Dodge!", gold lost.
  static constexpr const char* PlayerTextPath = "Prefabs/PlayerText";
  // "+ 25" over a collected coin.
  static constexpr const char* GoldTextPath = "Prefabs/GoldText";
  // "+  4 Aquarite" over a collected resource.
  static constexpr const char* ResourceTextPath = "Prefabs/ResourcePickupText";

  std::string path;
  engine::FloatingTextStyle style;

  // The template under `path`; none (logged) for a path no template has.
  static std::optional<FloatingTextPrefab> Load(std::string_view path);

  // Shows `text` rising from a world point; nothing when the world has no floating-text display.
  void Spawn(engine::Vector3 position, std::string text) const;
};

}  // namespace game
