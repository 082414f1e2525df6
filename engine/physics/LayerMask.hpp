#pragma once
// The 32 named physics layers and masks over them. The engine names only its own built-in slots
// (0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI"); the game names the rest
// at start-up with SetLayerName. Reset puts the built-in names back and clears the rest (tests).
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct LayerMask {
  static constexpr int kLayerCount = 32;
  static constexpr int kAllLayers = -1;
  // What a query searches when the caller gives no mask: everything but "Ignore Raycast".
  static constexpr int kDefaultRaycastLayers = ~(1 << 2);

  int value = 0;

  constexpr LayerMask() = default;
  constexpr LayerMask(int mask) : value(mask) {}  // NOLINT: masks and ints mix freely
  constexpr operator int() const { return value; }  // NOLINT
  constexpr bool Contains(int layer) const {
    return layer >= 0 && layer < kLayerCount && (value & (1 << layer)) != 0;
  }

  // -1 when no layer has that name.
  static int NameToLayer(std::string_view name);
  // Empty for an unnamed slot or an index outside 0..31.
  static std::string LayerToName(int layer);
  // Names that are not layers add nothing (the caller can test NameToLayer when that matters).
  static int GetMask(std::initializer_list<std::string_view> names);
  static int GetMask(const std::vector<std::string>& names);
  // False (with a log line) for an index outside 0..31.
  static bool SetLayerName(int layer, std::string_view name);
  static void Reset();
};

}  // namespace engine
