#include "game/core/GPSLoader/DataState.hpp"

#include "engine/core/Log.hpp"
#include "engine/platform/Json.hpp"
#include "game/core/Utils/JsonRead.hpp"

namespace game {

using nlohmann::ordered_json;

std::string DataState::ToJsonText() const {
  ordered_json j;
  j["playTime"] = playTime;
  ordered_json list = ordered_json::array();
  for (auto& s : items) {
    ordered_json e;
    e["Key"] = s.Key;
    e["Value"] = s.Value;
    list.push_back(std::move(e));
  }
  j["items"] = std::move(list);
  j["inventoryData"] = inventoryData ? inventoryData->ToJson() : ordered_json(nullptr);
  j["activePotionId"] = activePotionId;
  j["activePotionExpirationTimeUnix"] = activePotionExpirationTimeUnix;
  // Invalid UTF-8 in a value is replaced rather than failing the whole save.
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::optional<DataState> DataState::FromJsonText(const std::string& text, int* problemCount) {
  auto parsed = engine::JsonText::Parse(text);
  if (!parsed || !parsed.Value().is_object()) return std::nullopt;
  const ordered_json& j = parsed.Value();
  int problems = 0;
  JsonRead r(j, &problems);
  DataState out;
  out.playTime = r.Float("playTime", 0);
  for (const ordered_json& e : r.List("items")) {
    JsonRead item(e, &problems);
    SaveData s{item.String("Key"), item.String("Value")};
    if (!e.is_object()) {
      ++problems;
      continue;
    }
    out.items.push_back(std::move(s));
  }
  auto inv = j.find("inventoryData");
  if (inv != j.end() && inv->is_object()) out.inventoryData = PlayerInventorySaveData::FromJson(*inv, &problems);
  out.activePotionId = r.String("activePotionId");
  out.activePotionExpirationTimeUnix = r.Int64("activePotionExpirationTimeUnix", 0);
  if (problemCount) *problemCount = problems;
  if (problems > 0 && !problemCount)
    engine::Log::Warning("Save record: " + std::to_string(problems) + " member(s) had an unexpected type and kept their defaults");
  return out;
}

}  // namespace game
