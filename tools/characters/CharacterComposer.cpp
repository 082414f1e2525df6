/*
 * Builds one character sheet of 256 by 896 pixels from a map of part strings. Compose decides
 * which layers the parts call for, LayerPixels loads and recolours each one, and the results are
 * merged so that the frontmost pixel wins. Skin layers are repainted with palette colours, other
 * layers are multiplied by their tint, and a hue, saturation or value shift ends by snapping the
 * layer to the palette. Sheet positions are counted from the bottom row and go through Flip to
 * reach the stored pixels.
 */
#include "tools/characters/CharacterComposer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

namespace characters {

using tools::Rgba;

namespace {

const Rgba kWhite{255, 255, 255, 255};
const Rgba kBlack{0, 0, 0, 255};
constexpr int kW = 256, kH = 896;

uint32_t Key(Rgba c) { return uint32_t(c.r) << 24 | uint32_t(c.g) << 16 | uint32_t(c.b) << 8 | c.a; }

// A squared distance with weights that depend on how red the pair is. Limits compared with it are
// squared too: a green difference of 25 alone gives 4 * 625 = 2500.
int Distance2(Rgba a, Rgba b) {
  int dr = int(a.r) - b.r, dg = int(a.g) - b.g, db = int(a.b) - b.b;
  return (int(a.r) + b.r) / 2 < 128 ? 2 * dr * dr + 4 * dg * dg + 3 * db * db : 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

float Luma(Rgba c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

void RgbToHsv(float r, float g, float b, float& h, float& s, float& v) {
  float mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
  v = mx;
  s = mx > 0 ? d / mx : 0;
  if (d <= 0) { h = 0; return; }
  if (mx == r) h = (g - b) / d + (g < b ? 6 : 0);
  else if (mx == g) h = (b - r) / d + 2;
  else h = (r - g) / d + 4;
  h /= 6;
}

void HsvToRgb(float h, float s, float v, float& r, float& g, float& b) {
  float i = std::floor(h * 6), f = h * 6 - i, p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  // A hue that rounds up to exactly 1 gives sector 6, which the remainder takes back to sector 0.
  switch (int(i) % 6) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
  }
}

// The builder counts sheet positions from the bottom row; pixels here are stored top row first.
int Flip(int indexFromBottom) { return (kH - 1 - indexFromBottom / kW) * kW + indexFromBottom % kW; }

}  // namespace

PartString PartString::Parse(const std::string& text) {
  PartString p;
  size_t hash = text.find('#');
  // With a tint present the slash is looked for only after it, so a name may then hold slashes.
  // "Hood#FF8000/30:0:-10" gives the name "Hood", the tint #FF8000, hue 30, saturation 0 and value
  // -10.
  size_t slash = text.find('/', hash == std::string::npos ? 0 : hash);
  p.name = text.substr(0, std::min(hash, slash));
  if (hash != std::string::npos) p.tint = tools::Hex(text.substr(hash, 7));
  if (slash != std::string::npos) {
    std::string rest = text.substr(slash + 1);
    int v[3];
    int n = 0;
    size_t pos = 0;
    while (n < 3 && pos <= rest.size()) {
      size_t colon = rest.find(':', pos);
      std::string piece = rest.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
      char* end = nullptr;
      long value = std::strtol(piece.c_str(), &end, 10);
      if (piece.empty() || *end != '\0') break;
      v[n++] = int(value);
      if (colon == std::string::npos) break;
      pos = colon + 1;
    }
    // The shift is taken only when three whole numbers were read; "30:0" leaves all three fields
    // as they were.
    if (n == 3) p.hue = v[0], p.saturation = v[1], p.value = v[2];
  }
  return p;
}

CharacterComposer::CharacterComposer(const PictureSet& set, std::vector<Rgba> palette)
    : set_(set), palette_(std::move(palette)) {}

// Swaps the layer's main shades for the tint and its two neighbours in the palette, so the order
// of the palette matters. White, black and rarer colours keep their values.
bool CharacterComposer::Repaint(Pixels& px, Rgba tint, std::string& error) const {
  // Shades: the three commonest colours of the bottom-left frame, darkest first.
  std::unordered_map<uint32_t, int> counts;
  std::vector<Rgba> order;
  for (int i = 0; i < 64 * 64; ++i) {
    Rgba c = px[Flip((i / 64) * kW + i % 64)];
    if (c.a == 0 || c == kWhite || c == kBlack) continue;
    if (counts[Key(c)]++ == 0) order.push_back(c);
  }
  std::stable_sort(order.begin(), order.end(), [&](Rgba a, Rgba b) { return counts[Key(a)] > counts[Key(b)]; });
  if (order.size() > 3) order.resize(3);
  if (order.size() < 2) {
    error = "fewer than two shades to repaint";
    return false;
  }
  auto bright = [](Rgba c) { return std::max({c.r, c.g, c.b}); };
  // Shades and ramp are both sorted from dark to light and paired by index. With only two shades
  // the lightest ramp colour goes unused.
  std::stable_sort(order.begin(), order.end(), [&](Rgba a, Rgba b) { return bright(a) < bright(b); });
  int at = -1;
  for (size_t i = 0; i < palette_.size(); ++i)
    if (palette_[i].r == tint.r && palette_[i].g == tint.g && palette_[i].b == tint.b) { at = int(i); break; }
  if (at < 1 || at + 1 >= int(palette_.size())) {
    error = "tint is not a palette colour with a neighbour on each side";
    return false;
  }
  std::vector<Rgba> ramp = {palette_[at - 1], palette_[at], palette_[at + 1]};
  std::stable_sort(ramp.begin(), ramp.end(), [](Rgba a, Rgba b) { return Luma(a) < Luma(b); });
  for (Rgba& c : px) {
    if (c.a == 0 || c == kBlack) continue;
    // The break matters because c is changed in place: a new colour equal to a later shade would
    // otherwise be swapped a second time.
    for (size_t i = 0; i < order.size(); ++i)
      if (c == order[i]) { c = ramp[i]; break; }
  }
  return true;
}

void CharacterComposer::Shift(Pixels& px, int hue, int saturation, int value) const {
  for (Rgba& c : px) {
    if (c.a == 0 || c == kBlack) continue;
    float h, s, v, r, g, b;
    RgbToHsv(c.r / 255.f, c.g / 255.f, c.b / 255.f, h, s, v);
    h += hue / 360.f;
    h -= std::floor(h);
    HsvToRgb(h, s, v, r, g, b);
    float grey = 0.3f * r + 0.59f * g + 0.11f * b;
    auto ch = [&](float k) {
      // Saturation moves a channel away from grey, then value scales it: 0.8 with grey 0.5,
      // saturation 50 and value -10 gives (0.5 + 0.3 * 1.5) * 0.9 = 0.855, stored as 218.
      float out = std::max(0.0f, grey + (k - grey) * (1 + saturation / 100.f)) * (1 + value / 100.f);
      return uint8_t(std::lround(std::clamp(out, 0.0f, 1.0f) * 255));
    };
    c = {ch(r), ch(g), ch(b), c.a};
  }
  Snap(px);
}

// Gives each colour a palette entry, the commonest colours choosing first. A later colour whose
// nearest entry was claimed by a clearly different one takes its second nearest if that is
// unclaimed, which helps keep distinct shades apart. Ties in count keep the order of first sight,
// so the result does not hang on hash order.
void CharacterComposer::Snap(Pixels& px) const {
  std::unordered_map<uint32_t, int> counts;
  std::vector<Rgba> order;
  for (int i = 0; i < kW * kH; ++i) {
    Rgba c = px[Flip(i)];
    if (c.a == 0) continue;
    if (counts[Key(c)]++ == 0) order.push_back(c);
  }
  std::stable_sort(order.begin(), order.end(), [&](Rgba a, Rgba b) { return counts[Key(a)] > counts[Key(b)]; });
  auto nearest = [&](Rgba c, int skip) {
    int best = -1, bestD = 0;
    for (int i = 0; i < int(palette_.size()); ++i) {
      if (i == skip) continue;
      int d = Distance2(c, palette_[i]);
      if (best < 0 || d < bestD) best = i, bestD = d;
    }
    return best;
  };
  std::unordered_map<int, Rgba> claimedBy;
  std::unordered_map<uint32_t, int> mapped;
  for (Rgba c : order) {
    int p = nearest(c, -1);
    auto it = claimedBy.find(p);
    if (it == claimedBy.end()) {
      claimedBy[p] = c;
    } else if (Distance2(it->second, c) > 2500) {
      int q = nearest(c, p);
      if (q >= 0 && claimedBy.find(q) == claimedBy.end()) p = q;
    }
    mapped[Key(c)] = p;
  }
  for (Rgba& c : px) {
    // Pixels that are not fully opaque are cleared, so a snapped layer has no soft edges.
    if (c.a != 255) { c = {}; continue; }
    Rgba p = palette_[mapped[Key(c)]];
    c = {p.r, p.g, p.b, 255};
  }
}

// False with an empty error means the picture is missing or of another size, and Compose leaves
// the layer out; false with an error makes Compose fail.
bool CharacterComposer::LayerPixels(const std::string& layer, const std::string& part, const Pixels* mask,
                                    Pixels& out, std::string& error) const {
  PartString ps = PartString::Parse(part);
  const SheetImage* pic = set_.Find(layer, ps.name);
  if (!pic || pic->Width() != kW || pic->Height() != kH) return false;
  out = pic->Pixels();
  if (mask) {
    // The mask cuts the layer to the shape below it and keeps that shape's black pixels on top.
    for (size_t i = 0; i < out.size(); ++i) {
      Rgba m = (*mask)[i];
      if (m.a == 0) out[i] = {};
      else if (m == kBlack) out[i] = kBlack;
    }
  }
  bool white = ps.tint.r == 255 && ps.tint.g == 255 && ps.tint.b == 255 && ps.tint.a == 255;
  if (!white) {
    if (PictureSet::IsSkinLayer(layer)) {
      if (!Repaint(out, ps.tint, error)) {
        error = layer + " '" + part + "': " + error;
        return false;
      }
    } else {
      for (Rgba& c : out) {
        if (c.a == 0) continue;
        c = {uint8_t(c.r * ps.tint.r / 255), uint8_t(c.g * ps.tint.g / 255), uint8_t(c.b * ps.tint.b / 255),
             uint8_t(c.a * ps.tint.a / 255)};
      }
    }
  }
  if (ps.hue != 0 || ps.saturation != 0 || ps.value != 0) Shift(out, ps.hue, ps.saturation, ps.value);
  return true;
}

bool CharacterComposer::Compose(const std::map<std::string, std::string>& given, SheetImage& sheet,
                                std::string& error) const {
  auto parts = given;
  auto part = [&](const char* field) -> std::string& { return parts[field]; };
  // This must come before the helmet is read below: a lizard head then counts as bare, so its ears
  // and horns are still asked for.
  if (part("Head").find("Lizard") != std::string::npos) part("Mask") = part("Helmet") = part("Hair") = "";
  bool firearm = part("Weapon").find("[Firearm]") != std::string::npos;
  const std::string helmet = part("Helmet");

  // This is the order of making, not of drawing: Head has to come before Hair, which uses it as a
  // mask.
  std::vector<std::pair<std::string, std::string>> asks = {{"Back", part("Back")}, {"Shield", part("Shield")},
                                                           {"Body", part("Body")}};
  if (!firearm) asks.push_back({"Arms", part("Body")});
  asks.push_back({"Head", part("Head")});
  if (helmet.empty() || helmet.find("[ShowEars]") != std::string::npos) asks.push_back({"Ears", part("Ears")});
  asks.push_back({"Armor", part("Armor")});
  if (!firearm) asks.push_back({"Bracers", part("Armor")});
  asks.push_back({"Eyes", part("Eyes")});
  asks.push_back({"Hair", part("Hair")});
  for (const char* l : {"Cape", "Helmet", "Weapon", "Mask"}) asks.push_back({l, part(l)});
  if (helmet.empty()) asks.push_back({"Horns", part("Horns")});

  std::map<std::string, Pixels> made;
  for (const auto& [layer, text] : asks) {
    if (text.empty()) continue;
    const Pixels* mask = nullptr;
    if (layer == "Hair" && !helmet.empty() && made.count("Head")) mask = &made["Head"];
    Pixels px;
    std::string err;
    if (LayerPixels(layer, text, mask, px, err)) made[layer] = std::move(px);
    else if (!err.empty()) { error = err; return false; }
  }
  std::vector<Pixels*> sets;
  std::vector<std::string> names;
  for (const auto& layer : PictureSet::LayerOrder())
    if (made.count(layer)) sets.push_back(&made[layer]), names.push_back(layer);

  // While blocking the shield is shown in front of everything but the weapon.
  if (!part("Shield").empty() && made.count("Shield")) {
    for (int i = int(names.size()) - 1; i >= 0; --i) {
      if (names[i] == "Weapon") continue;
      const Pixels& shield = made["Shield"];
      // Positions 16384 to 32767 are rows 64 to 127 from the bottom, the second row of frames. The
      // shield is copied into the frontmost layer that is not the weapon.
      for (int idx = 16384; idx <= 32767; ++idx)
        if (shield[Flip(idx)].a != 0) (*sets[i])[Flip(idx)] = shield[Flip(idx)];
      break;
    }
  }
  Pixels merged(size_t(kW) * kH);
  // Nothing is blended: the first pixel from the front that is not fully clear hides those behind
  // it.
  for (size_t p = 0; p < merged.size(); ++p)
    for (int i = int(sets.size()) - 1; i >= 0; --i)
      if ((*sets[i])[p].a != 0) { merged[p] = (*sets[i])[p]; break; }
  // Rows count from the bottom, so this clears the top left block of 32 by 32.
  for (int y = kH - 32; y < kH; ++y)
    for (int x = 0; x < 32; ++x) merged[Flip(y * kW + x)] = {};
  if (!part("Cape").empty() && made.count("Cape")) {
    const Pixels& cape = made["Cape"];
    struct Area { int x0, x1, y0, y1; };
    // Bounds are inclusive and y counts from the bottom: the second area is the right two frames
    // of the sixth row. In these areas the cape covers even the weapon.
    const Area areas[] = {{0, 255, 256, 319}, {128, 255, 320, 383}, {64, 191, 384, 447}, {0, 127, 576, 639}};
    for (const Area& a : areas)
      for (int y = a.y0; y <= a.y1; ++y)
        for (int x = a.x0; x <= a.x1; ++x) {
          int i = Flip(y * kW + x);
          if (cape[i].a != 0) merged[i] = cape[i];
        }
  }
  sheet = SheetImage(kW, kH);
  sheet.Pixels() = std::move(merged);
  return true;
}

}  // namespace characters
