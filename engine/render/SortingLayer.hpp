#pragma once
// Named sorting layers, drawn back to front in list order: "Default", "Foreground", "UI", then
// any added later. A renderer naming an unknown layer sorts as "Default" (logged once per name).
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/StaticState.hpp"

namespace engine {

class SortingLayer {
 public:
  // Ids are stable; values are the draw order (they coincide while layers are only appended).
  static int NameToID(std::string_view name);
  static std::string IDToName(int id);
  static int GetLayerValueFromName(std::string_view name);
  static int GetLayerValueFromID(int id);
  static bool Exists(std::string_view name);
  // Appends a layer in front of all others; returns its id (the existing id when already there).
  static int Add(std::string_view name);
  static const std::vector<std::string>& Layers();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace engine
