/*
 * Recolours pictures in place and ties the results to a fixed list of colours. Repaint swaps a
 * picture's main shades for three neighbouring palette entries, so the order of the palette
 * matters to it. Shift changes hue, saturation and value, then hands the picture to Snap, which
 * replaces each colour with a palette entry. Each of them works per distinct colour, not per area,
 * so equal pixels stay equal across all frames of a sheet.
 */
#include "game/characters/CharacterPalette.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace game {

using engine::Color32;

namespace {

constexpr Color32 kBlack{0, 0, 0, 255};
constexpr Color32 kWhite{255, 255, 255, 255};
// Colours that claimed the same palette entry but lie further apart than this look for another one.
constexpr int kShareDistance2 = 2500;

// Alpha is part of the key, so the same shade at two opacities counts as two colours.
uint32_t Key(Color32 c) {
  return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | uint32_t(c.a);
}

bool SameRgb(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

float Luma(Color32 c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

int Brightness(Color32 c) { return std::max({c.r, c.g, c.b}); }

// Distinct colours in order of first appearance with their counts, most frequent first (stable).
struct ColourCount {
  Color32 color;
  int count;
};

void SortByFrequency(std::vector<ColourCount>& colours) {
  std::stable_sort(colours.begin(), colours.end(),
                   [](const ColourCount& a, const ColourCount& b) { return a.count > b.count; });
}

// Hue comes out as a fraction of a full turn, 0 for greys. For (1, 0.5, 0) the spread is 1 and the
// hue 0.5 / 6, about 0.083.
void RgbToHsv(float r, float g, float b, float& h, float& s, float& v) {
  float mx = std::max({r, g, b});
  float mn = std::min({r, g, b});
  float d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  if (d <= 0) {
    h = 0;
    return;
  }
  if (mx == r)
    h = (g - b) / d + (g < b ? 6.0f : 0.0f);
  else if (mx == g)
    h = (b - r) / d + 2;
  else
    h = (r - g) / d + 4;
  h /= 6;
}

void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
  float sector = std::floor(h * 6);
  float f = h * 6 - sector;
  float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // The remainder sends a hue of exactly 1 back to sector 0; rounding can produce it when a tiny
  // negative hue is wrapped.
  switch (static_cast<int>(sector) % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
}

uint8_t ToByte(float channel) {
  return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// A squared distance weighted by how red the pair is, with alpha ignored. Reds of 100 and 110 are
// 2 * 100 = 200 apart, reds of 200 and 210 are 300 apart.
int CharacterPalette::Distance2(Color32 a, Color32 b) {
  int dr = int(a.r) - int(b.r), dg = int(a.g) - int(b.g), db = int(a.b) - int(b.b);
  int meanRed = (int(a.r) + int(b.r)) / 2;
  return meanRed < 128 ? 2 * dr * dr + 4 * dg * dg + 3 * db * db : 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Ties go to the lower index; the result is -1 when no entry is left to choose.
int CharacterPalette::Nearest(Color32 color, int skip) const {
  int best = -1, bestDistance = 0;
  for (int i = 0; i < static_cast<int>(colors_.size()); ++i) {
    if (i == skip) continue;
    int d = Distance2(color, colors_[i]);
    if (best < 0 || d < bestDistance) best = i, bestDistance = d;
  }
  return best;
}

bool CharacterPalette::Repaint(Pixels& pixels, int width, Color32 tint, std::string& error) const {
  std::unordered_map<uint32_t, size_t> index;
  std::vector<ColourCount> colours;
  // Only the first 64 by 64 pixels are sampled, which is frame Death_0 in the builder's sheets.
  // White and black are left out so that they don't take a place among the three main shades.
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      size_t i = static_cast<size_t>(x) + static_cast<size_t>(width) * y;
      if (i >= pixels.size()) continue;
      Color32 c = pixels[i];
      if (c.a == 0 || c == kWhite || c == kBlack) continue;
      auto [it, added] = index.emplace(Key(c), colours.size());
      if (added)
        colours.push_back({c, 1});
      else
        ++colours[it->second].count;
    }
  SortByFrequency(colours);
  if (colours.size() > 3) colours.resize(3);
  if (colours.size() < 2) {
    error = "its sample frame has fewer than two shades";
    return false;
  }
  // Dark to bright, to line up with the ramp below, where position s replaces position s.
  std::stable_sort(colours.begin(), colours.end(),
                   [](const ColourCount& a, const ColourCount& b) { return Brightness(a.color) < Brightness(b.color); });

  int at = -1;
  for (int i = 0; i < static_cast<int>(colors_.size()); ++i)
    if (SameRgb(colors_[i], tint)) {
      at = i;
      break;
    }
  // The first and last entries are refused because the ramp needs the colour on either side.
  if (at < 1 || at + 1 >= static_cast<int>(colors_.size())) {
    error = "the tint is not a palette colour with a neighbour on each side";
    return false;
  }
  std::vector<Color32> ramp = {colors_[at - 1], colors_[at], colors_[at + 1]};
  std::stable_sort(ramp.begin(), ramp.end(), [](Color32 a, Color32 b) { return Luma(a) < Luma(b); });

  Color32* px = pixels.data();
  for (size_t i = 0, n = pixels.size(); i < n; ++i) {
    const Color32 c = px[i];
    if (c.a == 0 || c == kBlack) continue;
    // Only exact matches of the sampled shades change, over the whole picture. With two shades,
    // the lightest ramp colour goes unused.
    for (size_t s = 0; s < colours.size(); ++s)
      if (c == colours[s].color) {
        px[i] = ramp[s];
        break;
      }
  }
  return true;
}

void CharacterPalette::Shift(Pixels& pixels, int hue, int saturation, int value) const {
  // Hue is in degrees, the other two in percent: hue 90 is a quarter turn, saturation -100 gives
  // grey, value 50 makes it 1.5 times as bright.
  const float hueTurn = hue / 360.0f;
  const float saturationScale = 1 + saturation / 100.0f;
  const float valueScale = 1 + value / 100.0f;
  // Pictures hold few colours and long runs of one: shift each distinct colour once.
  std::unordered_map<uint32_t, Color32> done;
  Color32 lastIn{0, 0, 0, 0}, lastOut{0, 0, 0, 0};
  bool haveLast = false;
  Color32* px = pixels.data();
  for (size_t i = 0, n = pixels.size(); i < n; ++i) {
    const Color32 c = px[i];
    if (c.a == 0 || c == kBlack) continue;
    if (haveLast && c == lastIn) {
      px[i] = lastOut;
      continue;
    }
    auto [it, added] = done.emplace(Key(c), c);
    if (added) {
      float h, s, v, r, g, b;
      RgbToHsv(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, h, s, v);
      h += hueTurn;
      // Wraps the hue into one turn: 1.15 becomes 0.15 and -0.1 becomes 0.9.
      h -= std::floor(h);
      HsvToRgb(h, s, v, r, g, b);
      float grey = 0.3f * r + 0.59f * g + 0.11f * b;
      // Saturation moves each channel away from or towards the grey level. With grey 0.5 and scale
      // 1.5, 0.8 becomes 0.95, while 0.1 would fall to -0.1 and is held at 0.
      auto channel = [&](float k) { return ToByte(std::max(0.0f, grey + (k - grey) * saturationScale) * valueScale); };
      it->second = Color32(channel(r), channel(g), channel(b), c.a);
    }
    lastIn = c;
    lastOut = it->second;
    haveLast = true;
    px[i] = lastOut;
  }
  Snap(pixels);
}

void CharacterPalette::Snap(Pixels& pixels) const {
  // Without a palette there is nothing to snap to, and the pixels stay as they are.
  if (colors_.empty()) return;
  std::unordered_map<uint32_t, size_t> index;
  std::vector<ColourCount> colours;
  Color32* px = pixels.data();
  const size_t n = pixels.size();
  size_t lastEntry = 0;
  bool haveLast = false;
  for (size_t i = 0; i < n; ++i) {
    const Color32 c = px[i];
    if (c.a == 0) continue;
    if (haveLast && colours[lastEntry].color == c) {
      ++colours[lastEntry].count;
      continue;
    }
    auto [it, added] = index.emplace(Key(c), colours.size());
    if (added)
      colours.push_back({c, 1});
    else
      ++colours[it->second].count;
    lastEntry = it->second;
    haveLast = true;
  }
  SortByFrequency(colours);

  std::unordered_map<int, Color32> claimedBy;
  std::unordered_map<uint32_t, int> mapped;
  // The most frequent colours choose first, so a rare shade is the one that has to give way.
  for (const ColourCount& entry : colours) {
    int p = Nearest(entry.color);
    auto claim = claimedBy.find(p);
    if (claim == claimedBy.end()) {
      claimedBy.emplace(p, entry.color);
    } else if (Distance2(claim->second, entry.color) > kShareDistance2) {
      int other = Nearest(entry.color, p);
      if (other >= 0 && !claimedBy.count(other)) p = other;
    }
    mapped[Key(entry.color)] = p;
  }
  Color32 lastIn{0, 0, 0, 0}, lastOut{0, 0, 0, 0};
  haveLast = false;
  for (size_t i = 0; i < n; ++i) {
    const Color32 c = px[i];
    if (c.a == 0) {
      px[i] = Color32(0, 0, 0, 0);
      continue;
    }
    // Partly transparent pixels are dropped, so what remains is either fully opaque or empty.
    if (c.a != 255) {
      px[i] = Color32(0, 0, 0, 0);
      continue;
    }
    if (!haveLast || c != lastIn) {
      // The lookup always finds an entry, because the first pass counted every pixel with alpha
      // above 0.
      Color32 p = colors_[static_cast<size_t>(mapped[Key(c)])];
      lastIn = c;
      lastOut = Color32(p.r, p.g, p.b, 255);
      haveLast = true;
    }
    px[i] = lastOut;
  }
}

}  // namespace game
