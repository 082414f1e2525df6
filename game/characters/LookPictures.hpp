#pragma once
// Reading a look's pictures ahead of composing it: decoding the part pictures is most of what the
// first composition of a look costs, so a level reads them while its loading screen is up.
#include <string_view>

namespace game {

class SpriteCollection;

// Reads now every picture the preset of that name (a character kind) is composed from; a later
// composition of the look finds them read. Returns how many pictures it read; an unknown preset
// reads none.
int DecodeLookPictures(SpriteCollection& collection, std::string_view presetName);

}  // namespace game
