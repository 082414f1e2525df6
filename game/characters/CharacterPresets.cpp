/*
 * Loads the preset table from the data on the first lookup and keeps it in one shared optional.
 * All() fills that optional when it is empty, Find() scans it in data order, and Reset() empties
 * it so that the next lookup reads the data again. Mistakes are reported through the data reader
 * and cost only the entry or field they sit in, so the rest of the table still loads.
 */
#include "game/characters/CharacterPresets.hpp"

#include <algorithm>
#include <optional>

#include "engine/core/DataAssets.hpp"
#include "engine/core/Log.hpp"

namespace game {

namespace {

constexpr const char* kDataName = "CharacterPresets";
// Fields a preset may set (the builder has three more that no preset touches but templates may).
const std::vector<std::string> kFields = {"Head", "Ears", "Eyes",   "Body",   "Hair", "Armor", "Helmet",
                                          "Weapon", "Shield", "Cape", "Back", "Mask", "Horns"};

// Empty means "not loaded yet", which differs from a loaded table without presets: after a failed
// load it holds an empty vector, so the missing data is logged once and not on every lookup.
std::optional<std::vector<CharacterPreset>>& Table() {
  static std::optional<std::vector<CharacterPreset>> table;
  return table;
}

std::vector<CharacterPreset> Load() {
  std::vector<CharacterPreset> out;
  auto json = engine::DataAssets::Load(kDataName);
  if (!json) {
    engine::Log::Error("Character presets: data 'CharacterPresets' is missing; every preset name keeps the template's look");
    return out;
  }
  engine::DataReader root(*json, kDataName);
  const auto* presets = root.Array("presets");
  if (!presets) return out;
  for (size_t i = 0; i < presets->size(); ++i) {
    engine::DataReader entry = root.Child((*presets)[i], "presets[" + std::to_string(i) + "]");
    CharacterPreset preset;
    preset.name = entry.String("name");
    if (preset.name.empty()) {
      entry.Error("name", "missing; preset skipped");
      continue;
    }
    if (const auto* parts = entry.Object("parts")) {
      for (auto it = parts->begin(); it != parts->end(); ++it) {
        if (std::find(kFields.begin(), kFields.end(), it.key()) == kFields.end()) {
          entry.Error("parts." + it.key(), "is not a builder field; ignored");
          continue;
        }
        if (!it.value().is_string()) {
          entry.Error("parts." + it.key(), "is not a string; ignored");
          continue;
        }
        preset.parts.emplace_back(it.key(), it.value().get<std::string>());
      }
    }
    out.push_back(std::move(preset));
  }
  return out;
}

}  // namespace

const std::vector<CharacterPreset>& CharacterPresets::All() {
  auto& table = Table();
  if (!table) table = Load();
  return *table;
}

// With duplicate names the earlier preset wins. The pointer leads into the shared table, so it
// must not be kept across Reset().
const CharacterPreset* CharacterPresets::Find(std::string_view name) {
  for (const CharacterPreset& preset : All())
    if (preset.name == name) return &preset;
  return nullptr;
}

void CharacterPresets::Reset() { Table().reset(); }

}  // namespace game
