/*
 * Keeps the fixed colour ramps and answers lookups both ways: from a ramp name and step to a
 * colour, and from a colour to its place in the flat list. The flat list is built from the ramps
 * on first use, so the ramp table is the one place to edit. Both tables are function-local
 * statics, so the references handed out stay valid while the program runs.
 */
#include "tools/characters/Palette.hpp"

#include <cstdio>

namespace characters {

using tools::Hex;
using tools::Rgba;

const std::vector<Ramp>& Palette::Ramps() {
  // #858585, #C7CFDD, #FFFFFF, #0098DC and #00CDF9 are tints the looks use: each sits inside a
  // ramp so that it has a darker and a lighter neighbour.
  static const std::vector<Ramp> ramps = {
      {"grey", {Hex("#000000"), Hex("#3A3A3F"), Hex("#5C5C60"), Hex("#858585"), Hex("#ABABAB"), Hex("#D3D3D3")}},
      {"cool", {Hex("#1A1C2C"), Hex("#2E3346"), Hex("#4A5270"), Hex("#6E7894"), Hex("#92A1B9"), Hex("#C7CFDD"),
                Hex("#FFFFFF")}},
      {"blue", {Hex("#0B1640"), Hex("#003C78"), Hex("#0069AA"), Hex("#0098DC"), Hex("#00CDF9"), Hex("#94F2FF")}},
      {"teal", {Hex("#0E3A3C"), Hex("#1A6A62"), Hex("#2FA38C"), Hex("#6CD8B8")}},
      {"green", {Hex("#14301C"), Hex("#265C2A"), Hex("#3E8C36"), Hex("#74C04A"), Hex("#B8E878")}},
      {"olive", {Hex("#3C4418"), Hex("#6A7428"), Hex("#A0A844")}},
      {"gold", {Hex("#7A3A08"), Hex("#B8650E"), Hex("#EDA021"), Hex("#FFD55A"), Hex("#FFF3A8")}},
      {"brown", {Hex("#2E1A10"), Hex("#4F3020"), Hex("#7A4A2C"), Hex("#A8703E"), Hex("#D19C5E")}},
      {"skin", {Hex("#4A2418"), Hex("#7A3E2A"), Hex("#B46A4C"), Hex("#E09A74"), Hex("#F7C9A5")}},
      {"red", {Hex("#3E0C14"), Hex("#6E1420"), Hex("#A8242A"), Hex("#DE4436"), Hex("#F58A6A")}},
      {"magenta", {Hex("#4A1034"), Hex("#7E1E58"), Hex("#B83A80"), Hex("#EC78B0")}},
      {"purple", {Hex("#24143C"), Hex("#432466"), Hex("#6A3A96"), Hex("#9A62C4"), Hex("#CDA0EC")}},
      {"bone", {Hex("#5C5340"), Hex("#8E8466"), Hex("#C2B893"), Hex("#E8E0C0")}},
  };
  return ramps;
}

// Joins the ramps in table order, so inserting a colour shifts the index of those after it. The
// six greys take 0 to 5 and the seven cool tints 6 to 12, which puts the darkest blue at 13.
const std::vector<Rgba>& Palette::Colours() {
  static const std::vector<Rgba> flat = [] {
    std::vector<Rgba> out;
    for (const auto& r : Ramps()) out.insert(out.end(), r.colours.begin(), r.colours.end());
    return out;
  }();
  return flat;
}

Rgba Palette::Get(const std::string& name, int i) {
  for (const auto& r : Ramps())
    if (r.name == name && i >= 0 && i < int(r.colours.size())) return r.colours[i];
  // Reached for an unknown name and for a step outside the ramp alike; IndexOf gives -1 for the
  // colour returned.
  std::fprintf(stderr, "characters: no colour %d in palette ramp \"%s\"\n", i, name.c_str());
  return {255, 0, 255, 255};
}

int Palette::IndexOf(Rgba c) {
  const auto& all = Colours();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i] == c) return int(i);
  return -1;
}

std::string Palette::HexOf(Rgba c) {
  // Room for '#', six digits and the terminating zero; alpha is dropped.
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", c.r, c.g, c.b);
  return buf;
}

}  // namespace characters
