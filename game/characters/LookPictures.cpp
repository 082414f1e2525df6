#include "game/characters/LookPictures.hpp"

#include <initializer_list>

#include "game/characters/CharacterPresets.hpp"
#include "game/characters/PartString.hpp"
#include "game/characters/SpriteCollection.hpp"

namespace game {

int DecodeLookPictures(SpriteCollection& collection, std::string_view presetName) {
  const CharacterPreset* preset = CharacterPresets::Find(presetName);
  if (!preset) return 0;
  int read = 0;
  for (const auto& [field, value] : preset->parts) {
    if (value.empty()) continue;
    const std::string name = PartString::Parse(value).name;
    // Two fields draw a second layer from the same picture name: the body its arms, the armour
    // its bracers.
    const char* paired = field == "Body" ? "Arms" : field == "Armor" ? "Bracers" : nullptr;
    for (const char* layer : {field.c_str(), paired}) {
      if (!layer) continue;
      const int index = collection.LayerIndex(layer);
      if (index >= 0 && collection.HasTexture(index, name) && collection.GetTexture(index, name)) ++read;
    }
  }
  return read;
}

}  // namespace game
