/*
 * Translates between layer names, indices and mask bits through one shared table of 32 names.
 * Lookups read the table as it stands, so a mask built earlier does not follow a later renaming.
 */
#include "engine/physics/LayerMask.hpp"

#include <array>

#include "engine/core/Log.hpp"

namespace engine {

namespace {

std::array<std::string, LayerMask::kLayerCount> DefaultNames() {
  std::array<std::string, LayerMask::kLayerCount> names{};
  names[0] = "Default";
  names[1] = "TransparentFX";
  names[2] = "Ignore Raycast";
  names[4] = "Water";
  names[5] = "UI";
  return names;
}

// Built on the first call, so it is ready even for code that runs during static initialisation.
std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = DefaultNames();
  return names;
}

}  // namespace

int LayerMask::NameToLayer(std::string_view name) {
  // Unnamed slots hold empty strings; an empty name would otherwise match the first of them.
  if (name.empty()) return -1;
  const auto& names = Names();
  // When two layers share a name, the lower index wins.
  for (int i = 0; i < kLayerCount; ++i)
    if (names[static_cast<size_t>(i)] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[static_cast<size_t>(layer)];
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
  int mask = 0;
  // "Water" and "UI" give 1 << 4 | 1 << 5, which is 48.
  for (std::string_view n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
  return mask;
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  int mask = 0;
  for (const std::string& n : names)
    if (int layer = NameToLayer(n); layer >= 0) mask |= 1 << layer;
  return mask;
}

bool LayerMask::SetLayerName(int layer, std::string_view name) {
  if (layer < 0 || layer >= kLayerCount) {
    Log::Error("LayerMask::SetLayerName: layer " + std::to_string(layer) + " is outside 0..31; '" +
               std::string(name) + "' not set");
    return false;
  }
  Names()[static_cast<size_t>(layer)] = std::string(name);
  return true;
}

void LayerMask::Reset() { Names() = DefaultNames(); }

}  // namespace engine
