#pragma once
// The quest assets of the data folder "Quests" (each file holds a "quests" list), read in file
// order. A quest is refused at load, with a log line naming file and quest, when it has no id or
// one of its objectives is bound to a pair that no part of the game reports.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAssets.hpp"
#include "engine/core/StaticState.hpp"
#include "game/quests/QuestTutorialSystem/QuestData.hpp"

namespace game {

class ItemDatabase;

class QuestAssets {
 public:
  static constexpr const char* Folder = "Quests";

  // The game's quests, loaded once.
  static const std::vector<QuestAsset>& Default();
  static std::vector<QuestAsset> LoadFolder(std::string_view folder, const ItemDatabase* items);
  // One quest record; none (logged) when it is refused.
  static QuestPtr Parse(const engine::OrderedJson& json, const std::string& file, const ItemDatabase* items);

  // Whether some part of the game reports objectives of this type with this target id (an empty
  // target counts when the type is reported at all).
  static bool IsReported(ObjectiveType type, const std::string& targetId);

  static void Reset();
  static inline const engine::StaticState resetsWith_{&Reset};
};

}  // namespace game
