/*
 * Keeps one program-wide, ordered list of layer names in which a layer's index is both its id and
 * its draw value. Lookups scan that list, and a name or id outside it resolves to index 0. The
 * same state remembers which unknown names were reported, so Reset restores the starting layers
 * and lets those names warn again.
 */
#include "engine/render/SortingLayer.hpp"

#include <set>

#include "engine/core/Log.hpp"

namespace engine {

namespace {
struct LayerState {
  std::vector<std::string> layers{"Default", "Foreground", "UI"};
  std::set<std::string, std::less<>> warned;
};
// Built on the first call, so a caller running during another file's static initialisation still
// finds it constructed.
LayerState& State() {
  static LayerState state;
  return state;
}
int Find(std::string_view name) {
  auto& layers = State().layers;
  for (size_t i = 0; i < layers.size(); ++i)
    if (layers[i] == name) return static_cast<int>(i);
  return -1;
}
}  // namespace

int SortingLayer::NameToID(std::string_view name) {
  int id = Find(name);
  if (id >= 0) return id;
  auto& s = State();
  if (s.warned.find(name) == s.warned.end()) {
    s.warned.emplace(name);
    Log::Warning("Sorting layer '" + std::string(name) + "' does not exist; drawing on 'Default'");
  }
  return 0;
}

std::string SortingLayer::IDToName(int id) {
  auto& layers = State().layers;
  return id >= 0 && id < static_cast<int>(layers.size()) ? layers[id] : std::string("Default");
}

int SortingLayer::GetLayerValueFromName(std::string_view name) { return NameToID(name); }
int SortingLayer::GetLayerValueFromID(int id) {
  return id >= 0 && id < static_cast<int>(State().layers.size()) ? id : 0;
}
bool SortingLayer::Exists(std::string_view name) { return Find(name) >= 0; }

// With only the three starting layers present, the first new name gets id 3.
int SortingLayer::Add(std::string_view name) {
  int id = Find(name);
  if (id >= 0) return id;
  State().layers.emplace_back(name);
  return static_cast<int>(State().layers.size()) - 1;
}

const std::vector<std::string>& SortingLayer::Layers() { return State().layers; }

void SortingLayer::Reset() { State() = LayerState{}; }

}  // namespace engine
