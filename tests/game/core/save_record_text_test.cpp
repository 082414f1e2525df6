// The stored text of a save record is exactly what the JSON writer gives for the record as a
// tree (member order, escapes, numbers, bad UTF-8 replaced), whatever the keys and values hold,
// and it reads back as the same record.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/platform/Json.hpp"
#include "game/core/GPSLoader/DataState.hpp"

namespace {

using nlohmann::ordered_json;

// The record as a tree, written by the JSON writer: the stored format as it has always been made.
std::string AsTree(const game::DataState& state) {
  ordered_json j;
  j["playTime"] = state.playTime;
  ordered_json list = ordered_json::array();
  for (const auto& s : state.items) {
    ordered_json e;
    e["Key"] = s.Key;
    e["Value"] = s.Value;
    list.push_back(std::move(e));
  }
  j["items"] = std::move(list);
  j["inventoryData"] = state.inventoryData ? state.inventoryData->ToJson() : ordered_json(nullptr);
  j["activePotionId"] = state.activePotionId;
  j["activePotionExpirationTimeUnix"] = state.activePotionExpirationTimeUnix;
  return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

TEST(SaveRecordText, IsWhatTheTreeGivesForEveryKindOfValue) {
  const std::vector<std::string> values = {
      "",
      "value 42",
      "quote \" and backslash \\ and slash /",
      "tab\tnew line\nreturn\r bell\x07 escape\x1b",
      std::string("nul \0 inside", 12),
      "delete \x7f",
      "Кириллица и ёж",
      "emoji \xF0\x9F\x97\xA1",
      "bad utf-8 \xC3 here \xFF\xFE and a cut \xE2\x82",
      "{\"nested\":[1,2,{\"json\":true}]}",
  };
  const std::vector<float> playTimes = {0, 12.5f, 1e-7f, 123456.789f, std::numeric_limits<float>::quiet_NaN()};
  for (size_t round = 0; round < playTimes.size(); ++round) {
    game::DataState state;
    state.playTime = playTimes[round];
    for (size_t i = 0; i < values.size(); ++i) state.items.push_back({values[(i + round) % values.size()], values[i]});
    if (round % 2 == 1) {
      game::PlayerInventorySaveData inv;
      inv.inventoryItems.push_back({"Sword \"Ёж\"", 1, 3, 2, "uid-1", {1, 2}, {3}});
      state.inventoryData = inv;
    }
    state.activePotionId = round == 2 ? "potion \"x\"" : "";
    state.activePotionExpirationTimeUnix = round == 3 ? int64_t{1} << 40 : 0;
    const std::string text = state.ToJsonText();
    EXPECT_EQ(text, AsTree(state)) << "round " << round;
    if (std::isnan(state.playTime)) continue;
    auto back = game::DataState::FromJsonText(text);
    ASSERT_TRUE(back.has_value()) << "round " << round;
    EXPECT_EQ(back->ToJsonText(), text) << "round " << round;
  }
}

// The inventory part is written member by member too: every number and text the tree would give.
TEST(SaveRecordText, InventoryIsWhatTheTreeGives) {
  const int big = std::numeric_limits<int>::max(), small = std::numeric_limits<int>::min();
  struct Case {
    const char* what;
    game::PlayerInventorySaveData inventory;
  };
  const std::vector<Case> cases = {
      {"empty lists", {}},
      {"one plain item, nothing worn", {{{"Sword_01", 1, 1, 0, "uid", {}, {}}}, {}}},
      {"numbers at both ends and negative",
       {{{"Key_T3", -1, big, small, "", {0, -7, big}, {small}}, {"", 0, 0, 0, "u", {}, {1}}},
        {{-3, "Helmet", -1, big}, {small, "", 0, 0}}}},
      {"texts that need escapes or are no UTF-8",
       {{{"Меч \"Ёж\"\n", 2, 3, 4, "tab\t\\ \xC3 cut", {1, 2}, {3}}}, {{1, "bad \xFF\xFE", 5, 1}}}},
      {"worn only", {{}, {{0, "Sword_01", 1, 0}, {4, "Cape", 9, 4}}}},
  };
  for (const Case& c : cases) {
    game::DataState state;
    state.inventoryData = c.inventory;
    const std::string text = state.ToJsonText();
    EXPECT_EQ(text, AsTree(state)) << c.what;
    auto back = game::DataState::FromJsonText(text);
    ASSERT_TRUE(back.has_value()) << c.what;
    EXPECT_EQ(back->ToJsonText(), text) << c.what;
  }
}

}  // namespace
