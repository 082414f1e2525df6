#include "game/core/GPSLoader/DataState.hpp"

#include <algorithm>
#include <charconv>

#include "engine/core/Log.hpp"
#include "engine/platform/Json.hpp"
#include "game/core/Utils/JsonRead.hpp"

namespace game {

using nlohmann::ordered_json;

namespace {

constexpr auto kReplaceBadUtf8 = nlohmann::ordered_json::error_handler_t::replace;

std::string Dumped(const ordered_json& value) { return value.dump(-1, ' ', false, kReplaceBadUtf8); }

// A string as the JSON writer would write it. Most save values are plain ASCII with nothing to
// escape, and those are quoted as they stand; anything else goes through the writer itself.
void AppendString(std::string& out, const std::string& s) {
  const bool plain = std::all_of(s.begin(), s.end(), [](char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x80 && c != '"' && c != '\\';
  });
  if (plain) {
    out += '"';
    out += s;
    out += '"';
  } else {
    out += Dumped(ordered_json(s));
  }
}

void AppendInt(std::string& out, int64_t value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void AppendInts(std::string& out, const std::vector<int>& values) {
  out += '[';
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += ',';
    AppendInt(out, values[i]);
  }
  out += ']';
}

// The inventory's record as PlayerInventorySaveData::ToJson's tree dumps it, without the tree
// (at two hundred items the tree was most of a save's serialising).
void AppendInventory(std::string& out, const PlayerInventorySaveData& inventory) {
  out += "{\"inventoryItems\":[";
  for (size_t i = 0; i < inventory.inventoryItems.size(); ++i) {
    const InventoryItemSaveData& item = inventory.inventoryItems[i];
    if (i > 0) out += ',';
    out += "{\"itemID\":";
    AppendString(out, item.itemID);
    out += ",\"quantity\":";
    AppendInt(out, item.quantity);
    out += ",\"level\":";
    AppendInt(out, item.level);
    out += ",\"enhancementLevel\":";
    AppendInt(out, item.enhancementLevel);
    out += ",\"uniqueId\":";
    AppendString(out, item.uniqueId);
    out += ",\"positiveAffixes\":";
    AppendInts(out, item.positiveAffixes);
    out += ",\"negativeAffixes\":";
    AppendInts(out, item.negativeAffixes);
    out += '}';
  }
  out += "],\"equippedItems\":[";
  for (size_t i = 0; i < inventory.equippedItems.size(); ++i) {
    const EquippedItemSaveData& item = inventory.equippedItems[i];
    if (i > 0) out += ',';
    out += "{\"slot\":";
    AppendInt(out, item.slot);
    out += ",\"itemID\":";
    AppendString(out, item.itemID);
    out += ",\"level\":";
    AppendInt(out, item.level);
    out += ",\"enhancementLevel\":";
    AppendInt(out, item.enhancementLevel);
    out += '}';
  }
  out += "]}";
}

}  // namespace

// The record written member by member, in the stored order, rather than built as a tree first:
// a save of thousands of keys then costs a fraction. The text is the one the tree would give.
std::string DataState::ToJsonText() const {
  std::string out;
  size_t estimate = 256;
  for (const SaveData& s : items) estimate += s.Key.size() + s.Value.size() + 24;
  if (inventoryData) {
    for (const InventoryItemSaveData& item : inventoryData->inventoryItems)
      estimate += item.itemID.size() + item.uniqueId.size() + 4 * (item.positiveAffixes.size() + item.negativeAffixes.size()) + 144;
    estimate += inventoryData->equippedItems.size() * 80;
  }
  out.reserve(estimate);
  out += "{\"playTime\":";
  out += Dumped(ordered_json(playTime));
  out += ",\"items\":[";
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) out += ',';
    out += "{\"Key\":";
    AppendString(out, items[i].Key);
    out += ",\"Value\":";
    AppendString(out, items[i].Value);
    out += '}';
  }
  out += "],\"inventoryData\":";
  if (inventoryData)
    AppendInventory(out, *inventoryData);
  else
    out += "null";
  out += ",\"activePotionId\":";
  AppendString(out, activePotionId);
  out += ",\"activePotionExpirationTimeUnix\":";
  out += Dumped(ordered_json(activePotionExpirationTimeUnix));
  out += '}';
  return out;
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
