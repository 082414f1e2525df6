/*
 * Tries the resource values from 0 upward and returns the first whose name equals the text
 * regardless of letter case, or nullopt when none does.
 */
#include "game/quests/QuestTutorialSystem/QuestResourceNames.hpp"

#include <cctype>

#include "game/items/Data/ResourceData.hpp"

namespace game {

std::optional<ResourceType> QuestResourceNames::Parse(const std::string& name) {
  for (int i = 0; i < ResourceTypeCount; ++i) {
    std::string candidate = ResourceTypeName(static_cast<ResourceType>(i));
    if (candidate.size() != name.size()) continue;
    bool same = true;
    // The cast is needed because tolower is undefined for negative char values.
    for (size_t k = 0; k < name.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(name[k])) == std::tolower(static_cast<unsigned char>(candidate[k]));
    if (same) return static_cast<ResourceType>(i);
  }
  return std::nullopt;
}

}  // namespace game
