#pragma once
// Quest rewards and their icons name a crafting resource by its value name, in any letter case.
#include <optional>
#include <string>

#include "game/items/Data/ResourceType.hpp"

namespace game {

class QuestResourceNames {
 public:
  static std::optional<ResourceType> Parse(const std::string& name);
};

}  // namespace game
