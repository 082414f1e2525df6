#pragma once
// The appearance presets that enemies and allies take by name (CharacterPresets in the data
// folder): each one sets some builder fields and leaves the rest as the template has them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/StaticState.hpp"

namespace game {

struct CharacterPreset {
  std::string name;
  // (builder field, part string) in the data's order; "" empties the field.
  std::vector<std::pair<std::string, std::string>> parts;
};

class CharacterPresets {
 public:
  // Exact, case-sensitive match; none for a name outside the table.
  static const CharacterPreset* Find(std::string_view name);
  static const std::vector<CharacterPreset>& All();
  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace game
