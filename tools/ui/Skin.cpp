/*
 * Paints the buttons, panels, bars, icons and map markers of the UI pixel by pixel and returns
 * them as named images. Small helpers each handle one kind of shape: some colour a pixel by its
 * distance to the nearest side, others test it against a rounded rectangle, and Glyph finishes an
 * icon drawn by a callback. Widgets and MapPieces call them, or local lambdas for one-off shapes,
 * then wrap each image with Nine or Plain. A 9-slice border must be wide enough to hold the
 * corners and rims painted in it, so drawing sizes and border numbers change together.
 */
#include "tools/ui/Skin.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/common/WorldDraw.hpp"

namespace ui {

using namespace tools::world;
using tools::Hex;
using tools::Image;
using tools::Mix;
using tools::Rgba;

namespace {


// The three gold tones also stand as hex strings in the palette that main.cpp stores, so a change
// here has to be repeated there.
const Rgba kGold = Hex("#d8a848");
const Rgba kGoldLight = Hex("#f8e0a0");
const Rgba kGoldDark = Hex("#8a5a28");

// Borders go in as left, top, right, bottom, the order SkinPiece::border keeps them in.
SkinPiece Nine(const std::string& name, Image img, int l, int t, int r, int b) {
  return {name, std::move(img), true, {l, t, r, b}};
}
SkinPiece Plain(const std::string& name, Image img) { return {name, std::move(img), false, {}}; }

// A pixel in one of the four r by r corner squares must lie within r of that corner's centre;
// elsewhere the plain bounds decide. With r = 3, (1, 1) is inside because 4 + 4 = 8 is at most 9,
// while (0, 2) gives 9 + 1 = 10 and is outside. Coordinates just off the rectangle, such as x = -1
// or x = w, give false, and the outline tests below rely on that.
bool RoundedInside(int x, int y, int w, int h, int r) {
  auto corner = [&](int cx, int cy) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
  if (x < r && y < r) return corner(r, r);
  if (x >= w - r && y < r) return corner(w - 1 - r, r);
  if (x < r && y >= h - r) return corner(r, h - 1 - r);
  if (x >= w - r && y >= h - r) return corner(w - 1 - r, h - 1 - r);
  return x >= 0 && y >= 0 && x < w && y < h;
}

// A raised button face: outline, light top rim, gradient body and a darker lip below.
Image ButtonFace(int w, int h, const Ramp& r, bool pressed) {
  Image img(w, h);
  // A pressed face loses its lip and starts two rows lower, so it seems to sink while the canvas
  // size, and with it the 9-slice border, stays the same.
  const int lip = pressed ? 0 : 2, top = pressed ? 2 : 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!RoundedInside(x, y - top, w, h - top, 3)) continue;
      // A pixel is outline when one of its four direct neighbours falls outside the shape. Using y
      // - top moves the whole test down with a pressed face and leaves its rows 0 and 1 unpainted.
      bool edge = !RoundedInside(x - 1, y - top, w, h - top, 3) || !RoundedInside(x + 1, y - top, w, h - top, 3) ||
                  !RoundedInside(x, y - top - 1, w, h - top, 3) || !RoundedInside(x, y - top + 1, w, h - top, 3);
      Rgba c;
      // For a raised 24-pixel button this is 21, so rows 21 and 22 become the lip and row 23 is
      // outline. Pressed, it is 23, a row the edge test has already claimed, so no lip appears.
      int faceBottom = h - 1 - lip;
      if (edge) c = Ink();
      else if (y > faceBottom - 1) c = r.outline;  // the lip
      else if (y <= top + 1) c = pressed ? r.base : r.highlight;
      else {
        // At 24 pixels t runs from 2/21 under the rim to 20/21 on the last face row, raised or
        // pressed. The max keeps the divisor at 1 or more for very small faces.
        float t = static_cast<float>(y - top) / std::max(1, faceBottom - top);
        c = Mix(pressed ? r.base : r.light, r.shadow, t);
        // The bevel tints the gradient colour, so it has to follow it. The bottom left pixel of
        // the face gets both mixes, the dark one last.
        if (x == 1 || (y == top + 2 && !pressed)) c = Mix(c, r.highlight, 0.4f);
        if (x == w - 2 || y == faceBottom - 1) c = Mix(c, r.outline, 0.45f);
      }
      img.Set(x, y, c);
    }
  return img;
}

Image Panel(int n, Rgba fill, Rgba trim, Rgba trimLight, Rgba trimDark) {
  Image img(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      if (!RoundedInside(x, y, n, n, 4)) continue;
      // d counts rings inward from the nearest side: 0 is the outline, 1 to 3 the trim, 4 a second
      // outline, 5 a darkened fill that makes the centre look recessed, and 6 onward the flat
      // fill.
      int d = std::min({x, y, n - 1 - x, n - 1 - y});
      Rgba c = fill;
      // Ring 1 takes the light trim along the whole top row and down the upper half of the left
      // side, as if lit from the upper left.
      if (d == 0) c = Ink();
      else if (d == 1) c = (x < n / 2 && y < n / 2) || d == y ? trimLight : trim;
      else if (d == 2) c = trim;
      else if (d == 3) c = trimDark;
      else if (d == 4) c = Ink();
      else if (d == 5) c = Mix(fill, Hex("#000000"), 0.35f);
      if (d >= 1 && d <= 3 && !RoundedInside(x - 1, y, n, n, 4)) c = Ink();
      img.Set(x, y, c);
    }
  // Rivets at the corners.
  for (auto [cx, cy] : {std::pair{3, 3}, {n - 4, 3}, {3, n - 4}, {n - 4, n - 4}}) {
    // Each rivet centre lies 3 pixels in from two sides (n - 4 is 44 on a 48-pixel panel), so the
    // block covers pixels 2 to 4 and must be painted after the rings it hides.
    img.FillRect(cx - 1, cy - 1, 3, 3, trimDark);
    img.Set(cx - 1, cy - 1, trimLight);
    img.Set(cx, cy, trimLight);
  }
  return img;
}

// Each row has a single colour from end to end, so a strip can be stretched sideways without a
// seam. With h = 6 the rows are highlight, light, three of base, then shadow.
Image Bar(int w, int h, const Ramp& r) {
  Image img(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Rgba c = y == 0 ? r.highlight : y == 1 ? r.light : y >= h - 1 ? r.shadow : r.base;
      img.Set(x, y, c);
    }
  return img;
}

// The callback paints only the fill. Outline runs once it has finished, so it works on the
// complete shape and not on the separate parts.
Image Glyph(int n, const std::function<void(Image&)>& draw, Rgba outline = Ink()) {
  Image img(n, n), layer(n, n);
  draw(layer);
  Outline(layer, outline, true);
  img.Draw(layer, 0, 0);
  return img;
}

// Distances run from pixel centres (the 0.5) to the middle of the canvas, which keeps the circle
// symmetrical for even and odd n.
Image Disc(int n, Rgba c) {
  Image img(n, n);
  float r = n / 2.f;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      if (std::hypot(x + 0.5f - r, y + 0.5f - r) <= r) img.Set(x, y, c);
  return img;
}

// Works on its own copy, so the caller's image keeps its colours. Red, green and blue are weighted
// 3:6:1, then squeezed into 20 to 224 so that no pixel ends up black or white, and blue gets 8
// more for a cool tint. For #4a5a94 the sum is (222 + 540 + 148) / 10 = 91, which becomes 92, with
// 100 in blue. Alpha passes through unchanged.
Image Desaturate(Image img) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      Rgba p = img.Get(x, y);
      uint8_t g = static_cast<uint8_t>((p.r * 3 + p.g * 6 + p.b) / 10);
      g = static_cast<uint8_t>(g * 0.8f + 20);
      img.Set(x, y, Rgba{g, g, static_cast<uint8_t>(std::min(255, g + 8)), p.a});
    }
  return img;
}

}  // namespace

std::vector<SkinPiece> Widgets() {
  std::vector<SkinPiece> v;
  // The normal and pressed faces of a button share one ramp, so a pair stays matched; red also
  // colours the close button further down.
  Ramp blue = MakeRamp("#4a5a94"), gold = MakeRamp("#c8922e"), red = MakeRamp("#b83a3a"), green = MakeRamp("#3f9a4a");
  // Buttons: 24x24, 9-slice with 6-pixel borders (the lip sits inside the bottom border).
  v.push_back(Nine("UI/Button", ButtonFace(24, 24, blue, false), 6, 6, 6, 6));
  v.push_back(Nine("UI/ButtonPressed", ButtonFace(24, 24, blue, true), 6, 6, 6, 6));
  // Derived from the normal blue face, so changes to that drawing carry over to the disabled look.
  v.push_back(Nine("UI/ButtonDisabled", Desaturate(ButtonFace(24, 24, blue, false)), 6, 6, 6, 6));
  v.push_back(Nine("UI/ButtonSelected", ButtonFace(24, 24, MakeRamp("#6a7ac0"), false), 6, 6, 6, 6));
  v.push_back(Nine("UI/ButtonPrimary", ButtonFace(24, 24, gold, false), 6, 6, 6, 6));
  v.push_back(Nine("UI/ButtonPrimaryPressed", ButtonFace(24, 24, gold, true), 6, 6, 6, 6));
  v.push_back(Nine("UI/ButtonDanger", ButtonFace(24, 24, red, false), 6, 6, 6, 6));
  v.push_back(Nine("UI/ButtonDangerPressed", ButtonFace(24, 24, red, true), 6, 6, 6, 6));
  v.push_back(Nine("UI/ButtonConfirm", ButtonFace(24, 24, green, false), 6, 6, 6, 6));
  v.push_back(Nine("UI/ButtonConfirmPressed", ButtonFace(24, 24, green, true), 6, 6, 6, 6));
  // Panels: 48x48 with 12-pixel borders; the centre is flat so it stretches cleanly.
  v.push_back(Nine("UI/Panel", Panel(48, Hex("#24213a"), kGold, kGoldLight, kGoldDark), 12, 12, 12, 12));
  v.push_back(Nine("UI/PanelParchment", Panel(48, Hex("#e6d3a8"), Hex("#8a5a34"), Hex("#b8845a"), Hex("#5a3a22")), 12, 12, 12, 12));
  v.push_back(Nine("UI/PanelDark", Panel(48, Hex("#141222"), Hex("#5a5a78"), Hex("#8a8aa8"), Hex("#34344a")), 12, 12, 12, 12));
  {
    Image h(48, 20);
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 48; ++x) {
        // Cuts both ends to a point. At x = 0 only rows 8 to 12 survive, at x = 1 rows 6 to 14,
        // and from x = 4 the full height; the right end mirrors this through 47 - x. The cuts fit
        // well within the 10-pixel side borders, so stretching leaves their slope alone.
        bool notch = (x < 4 && std::abs(y - 10) > x * 2 + 2) || (x > 43 && std::abs(y - 10) > (47 - x) * 2 + 2);
        if (notch) continue;
        Rgba c = y == 0 || y == 19 ? Ink() : y < 3 ? kGoldLight : y > 16 ? kGoldDark : Mix(Hex("#b83a3a"), Hex("#7a2230"), y / 19.f);
        // Rows 3 and 16 get the body gradient from the line above, so the gold lines must be set
        // after it.
        if (y == 3 || y == 16) c = kGold;
        h.Set(x, y, c);
      }
    Outline(h, Ink());
    v.push_back(Nine("UI/PanelHeader", h, 10, 6, 10, 6));
  }
  // Item slot frames: 24x24, 4-pixel borders; one per rarity colour plus the selected look.
  auto frame = [](Rgba rim, Rgba light) {
    Image f(24, 24);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 24; ++x) {
        int d = std::min({x, y, 23 - x, 23 - y});
        // The four rings d = 0 to 3 exactly fill the 4-pixel border; anything deeper is flat and
        // can stretch.
        Rgba c = d == 0 ? Ink() : d == 1 ? light : d == 2 ? rim : d == 3 ? Ink() : Hex("#1c1a2c");
        // Past the diagonal from top right to bottom left, ring 1 drops to the rim colour as its
        // shaded side: (22, 1) sums to 23 and stays light, (22, 2) sums to 24 and changes.
        if (d == 1 && (x > 12 || y > 12) && x + y > 23) c = rim;
        f.Set(x, y, c);
      }
    return f;
  };
  v.push_back(Nine("UI/Frame", frame(Hex("#5a5a78"), Hex("#8a8aa8")), 4, 4, 4, 4));
  v.push_back(Nine("UI/FrameSelected", frame(kGold, kGoldLight), 4, 4, 4, 4));
  v.push_back(Nine("UI/Frame_Common", frame(Hex("#9a9aa8"), Hex("#d8d8e0")), 4, 4, 4, 4));
  v.push_back(Nine("UI/Frame_Uncommon", frame(Hex("#3aa84a"), Hex("#8af09a")), 4, 4, 4, 4));
  v.push_back(Nine("UI/Frame_Rare", frame(Hex("#2a4ae0"), Hex("#8aa8ff")), 4, 4, 4, 4));
  v.push_back(Nine("UI/Frame_Legendary", frame(Hex("#e8b804"), Hex("#fff08a")), 4, 4, 4, 4));
  // Round skill button (40x40) with its pressed look, and the radial cooldown shade.
  auto round = [](bool pressed) {
    Image img(40, 40);
    Ramp st = MakeRamp("#4a4a6a");
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) {
        float d = std::hypot(x + 0.5f - 20, y + 0.5f - 20);
        if (d > 19.5f) continue;
        // Comparing with pressed swaps the light and dark halves of the rim. Pixel (7, 7) is about
        // 17.7 from the centre and on the upper left side, so it is light when raised and dark
        // when pressed.
        Rgba c = d > 18.5f ? Ink() : d > 16.5f ? ((x + y < 40) != pressed ? kGoldLight : kGoldDark) : d > 15.5f ? kGold : d > 14.5f ? Ink()
                                    : Mix(pressed ? st.shadow : st.base, st.outline, (y + 0.5f) / 40.f);
        img.Set(x, y, c);
      }
    return img;
  };
  v.push_back(Plain("UI/SkillButton", round(false)));
  v.push_back(Plain("UI/SkillButtonPressed", round(true)));
  // A radius of 15 just covers the button's inner face, which ends at 14.5, when both are centred.
  // Alpha 170 of 255 lets the picture below show through.
  v.push_back(Plain("UI/CooldownOverlay", Disc(30, Rgba{10, 8, 20, 170})));
  // Bars: the back is 9-slice (3-pixel borders); fills are 8x6 strips that stretch sideways.
  {
    Image back(16, 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) {
        int d = std::min({x, y, 15 - x, 7 - y});
        back.Set(x, y, d == 0 ? Ink() : d == 1 ? Hex("#4a4660") : Hex("#141220"));
      }
    v.push_back(Nine("UI/BarBack", back, 3, 3, 3, 3));
  }
  v.push_back(Nine("UI/BarFillHealth", Bar(8, 6, MakeRamp("#d8283c")), 1, 0, 1, 0));
  v.push_back(Nine("UI/BarFillHealthAlly", Bar(8, 6, MakeRamp("#3ac84a")), 1, 0, 1, 0));
  v.push_back(Nine("UI/BarFillXP", Bar(8, 6, MakeRamp("#3a9ae8")), 1, 0, 1, 0));
  v.push_back(Nine("UI/BarFillProgress", Bar(8, 6, MakeRamp("#e8b030")), 1, 0, 1, 0));
  v.push_back(Nine("UI/BarFillCooldown", Bar(8, 6, MakeRamp("#8a8aa8")), 1, 0, 1, 0));
  // Tabs: 24x16, rounded on top; 6/6/6/2 borders.
  auto tab = [](bool on) {
    Image t(24, 16);
    Ramp r = on ? MakeRamp("#4a5a94") : MakeRamp("#2f3050");
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 24; ++x) {
        // The shape is tested as 20 rows high on a 16-row canvas, so the lower rounding falls off
        // the image and the tab ends in a straight bottom.
        if (!RoundedInside(x, y, 24, 20, 4)) continue;
        bool edge = !RoundedInside(x - 1, y, 24, 20, 4) || !RoundedInside(x + 1, y, 24, 20, 4) || !RoundedInside(x, y - 1, 24, 20, 4);
        Rgba c = edge ? Ink() : y <= 1 ? (on ? kGoldLight : r.light) : Mix(r.light, r.shadow, y / 16.f);
        // Only an unselected tab is closed with a line at the bottom. The selected one stays open
        // there, so it can run into whatever lies below it.
        if (!on && y == 15) c = Ink();
        t.Set(x, y, c);
      }
    return t;
  };
  v.push_back(Nine("UI/TabOn", tab(true), 6, 6, 6, 2));
  v.push_back(Nine("UI/TabOff", tab(false), 6, 6, 6, 2));
  // Small controls.
  v.push_back(Plain("UI/ButtonClose", [&] {
    Image img = ButtonFace(16, 16, red, false);
    for (int i = 0; i < 6; ++i) {
      // Each step puts two white pixels on the cross and a pinkish one under each. Where the
      // strokes meet, the later step wins: (7, 7) is pink at i = 2 and white at i = 3.
      img.Set(5 + i, 4 + i, Hex("#ffffff"));
      img.Set(10 - i, 4 + i, Hex("#ffffff"));
      img.Set(5 + i, 5 + i, Hex("#f0d0d0"));
      img.Set(10 - i, 5 + i, Hex("#f0d0d0"));
    }
    return img;
  }()));
  auto arrow = [&](int quarter) {
    Image a = Glyph(16, [](Image& l) {
      FillPolygon(l, {{3, 11}, {8, 4}, {13, 11}}, Hex("#f0e6c8"));
      // Repaints the left half of the triangle in a lighter tone, so it has to follow the full
      // one.
      FillPolygon(l, {{3, 11}, {8, 4}, {8, 11}}, Hex("#fffbe8"));
    });
    // One quarter has to turn the upward arrow to the right for the four names below to fit. The
    // light half turns with it.
    return Rotated90(a, quarter);
  };
  v.push_back(Plain("UI/ArrowUp", arrow(0)));
  v.push_back(Plain("UI/ArrowRight", arrow(1)));
  v.push_back(Plain("UI/ArrowDown", arrow(2)));
  v.push_back(Plain("UI/ArrowLeft", arrow(3)));
  {
    Image track(16, 6);
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 16; ++x) {
        int d = std::min({x, y, 15 - x, 5 - y});
        // The y == 1 test gives a shadow under the top outline, and the 2-pixel top border keeps
        // that shadow one row thick.
        track.Set(x, y, d == 0 ? Ink() : y == 1 ? Hex("#0e0c18") : Hex("#2a2840"));
      }
    v.push_back(Nine("UI/SliderTrack", track, 3, 2, 3, 2));
    // Four rows high, to match the 6-row track without its top and bottom outline.
    v.push_back(Nine("UI/SliderFill", Bar(8, 4, MakeRamp("#e8b030")), 1, 0, 1, 0));
    Image handle = Glyph(12, [&](Image& l) {
      l.FillRect(2, 1, 8, 10, kGold);
      l.FillRect(2, 1, 8, 2, kGoldLight);
      l.FillRect(2, 9, 8, 2, kGoldDark);
      l.Line(5, 4, 5, 7, kGoldDark);
      l.Line(7, 4, 7, 7, kGoldDark);
    });
    v.push_back(Plain("UI/SliderHandle", handle));
  }
  auto toggle = [&](bool on) {
    Image t(24, 14);
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 24; ++x) {
        if (!RoundedInside(x, y, 24, 14, 6)) continue;
        bool edge = !RoundedInside(x - 1, y, 24, 14, 6) || !RoundedInside(x + 1, y, 24, 14, 6) || !RoundedInside(x, y - 1, 24, 14, 6) ||
                    !RoundedInside(x, y + 1, 24, 14, 6);
        t.Set(x, y, edge ? Ink() : on ? Mix(Hex("#4ac85a"), Hex("#2a7a3a"), y / 14.f) : Mix(Hex("#5a5a70"), Hex("#34344a"), y / 14.f));
      }
    Image knob(24, 14);
    // The knob gets its own blank layer so that Outline follows the knob and not the track around
    // it. Its centres, 7 and 17, mirror each other on the 24-pixel width.
    LitEllipse(knob, on ? 17.f : 7.f, 7, 5, 5, MakeRamp("#e8e4f0"));
    Outline(knob, Ink());
    t.Draw(knob, 0, 0);
    return t;
  };
  v.push_back(Plain("UI/ToggleOff", toggle(false)));
  v.push_back(Plain("UI/ToggleOn", toggle(true)));
  auto check = [&](bool on) {
    // The pressed face serves as a sunken box, and the tick is laid over it, so both states share
    // the same background.
    Image c = ButtonFace(14, 14, MakeRamp("#3a3a58"), true);
    if (on) {
      Image m(14, 14);
      ThickLine(m, 3, 7, 6, 10, 1.6f, Hex("#6af07a"));
      ThickLine(m, 6, 10, 11, 4, 1.6f, Hex("#6af07a"));
      c.Draw(m, 0, 0);
    }
    return c;
  };
  v.push_back(Plain("UI/Checkbox", check(false)));
  v.push_back(Plain("UI/CheckboxChecked", check(true)));
  {
    Image track(8, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) track.Set(x, y, (x == 0 || x == 7 || y == 0 || y == 15) ? Ink() : Hex("#1c1a2c"));
    v.push_back(Nine("UI/ScrollTrack", track, 2, 3, 2, 3));
    Image handle(8, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 8; ++x) {
        bool edge = x == 0 || x == 7 || y == 0 || y == 15;
        // The light column 1 and dark column 6 lie in the 2-pixel side borders, so they keep their
        // width when the handle is resized.
        handle.Set(x, y, edge ? Ink() : x == 1 ? Hex("#a8b4e0") : x == 6 ? Hex("#3a4470") : Hex("#6a7ab8"));
      }
    // The loop has just inked all four corners, so they can only be replaced after it.
    handle.Set(0, 0, Rgba{});
    handle.Set(7, 0, Rgba{});
    handle.Set(0, 15, Rgba{});
    handle.Set(7, 15, Rgba{});
    v.push_back(Nine("UI/ScrollHandle", handle, 2, 4, 2, 4));
  }
  {
    Image tip(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (!RoundedInside(x, y, 16, 16, 2)) continue;
        int d = std::min({x, y, 15 - x, 15 - y});
        // The body has alpha 235 of 255, so a trace of the scene shows through it.
        tip.Set(x, y, d == 0 ? Ink() : d == 1 ? Hex("#8a8aa8") : Rgba{16, 14, 28, 235});
      }
    v.push_back(Nine("UI/Tooltip", tip, 4, 4, 4, 4));
    Image bubble(16, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) {
        if (!RoundedInside(x, y, 16, 16, 5)) continue;
        bool edge = !RoundedInside(x - 1, y, 16, 16, 5) || !RoundedInside(x + 1, y, 16, 16, 5) || !RoundedInside(x, y - 1, 16, 16, 5) ||
                    !RoundedInside(x, y + 1, 16, 16, 5);
        // Rows 13 and 14 form a soft shade above the bottom outline; the 6-pixel border holds both
        // the shade and the radius of 5.
        bubble.Set(x, y, edge ? Ink() : y > 12 ? Hex("#d8d0c0") : Hex("#f8f4ea"));
      }
    v.push_back(Nine("UI/Bubble", bubble, 6, 6, 6, 6));
    Image tail(12, 8);
    // Filled in the bubble's own face colour and inked only along the two slanted sides. The open
    // top lets the tail join the bubble without a line between them.
    FillPolygon(tail, {{0, 0}, {12, 0}, {6, 7.5f}}, Hex("#f8f4ea"));
    tail.Line(0, 0, 6, 7, Ink());
    tail.Line(11, 0, 6, 7, Ink());
    v.push_back(Plain("UI/BubbleArrowDown", tail));
    Image tailUp(12, 8);
    // Flips top to bottom instead of turning by two quarters, which keeps the tip in column 6; a
    // half turn would shift it to column 5.
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 12; ++x) tailUp.Set(x, 7 - y, tail.Get(x, y));
    v.push_back(Plain("UI/BubbleArrowUp", tailUp));
    v.push_back(Plain("UI/BubbleArrowLeft", Rotated90(tailUp, 3)));
    v.push_back(Plain("UI/BubbleArrowRight", Rotated90(tailUp, 1)));
  }
  v.push_back(Plain("UI/TutorialPointer", Glyph(24, [](Image& l) {
                      // A pointing hand seen from above, index finger up.
                      Ramp skin = MakeRamp("#f8dcc0");
                      // The palm is painted after the finger and covers its lowest two rows, so
                      // the two join without a gap.
                      l.FillRect(9, 2, 5, 11, skin.base);
                      l.FillRect(9, 2, 2, 11, skin.light);
                      l.FillRect(5, 11, 14, 9, skin.base);
                      l.FillRect(5, 11, 3, 9, skin.light);
                      for (int x = 14; x < 19; x += 2) l.Line(x, 12, x, 15, skin.shadow);
                      l.FillRect(7, 20, 10, 3, Hex("#5a8ae0"));
                    })));
  // Joystick: a 64x64 ring with direction marks and a 32x32 knob.
  {
    Image base(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32);
        if (d > 31.5f) continue;
        // From the rim inward this gives a dark line, a pale band, another dark line and a faint
        // fill. All are translucent, so the game stays visible under the control.
        Rgba c = d > 30.5f ? Rgba{20, 12, 28, 200} : d > 28.5f ? Rgba{200, 200, 230, 150} : d > 27.5f ? Rgba{20, 12, 28, 140} : Rgba{30, 28, 50, 90};
        base.Set(x, y, c);
      }
    for (int q = 0; q < 4; ++q) {
      // The mark is drawn at the top of a canvas as large as the base, so turning the whole canvas
      // carries it to each side in turn.
      Image mark(64, 64);
      FillPolygon(mark, {{28, 9}, {32, 4}, {36, 9}}, Rgba{230, 230, 250, 190});
      base.Draw(Rotated90(mark, q), 0, 0);
    }
    v.push_back(Plain("UI/JoystickBase", base));
    Image knob(32, 32);
    LitEllipse(knob, 16, 16, 13, 13, MakeRamp("#8a96c8"));
    Outline(knob, Ink());
    // Added after Outline so that this faint highlight gets no ink of its own.
    Ring(knob, 16, 16, 8, 1.f, Rgba{255, 255, 255, 90});
    v.push_back(Plain("UI/JoystickKnob", knob));
  }
  // Plain pictures to tint.
  v.push_back(Plain("UI/White", Image(4, 4, Rgba{255, 255, 255, 255})));
  v.push_back(Plain("UI/Pixel", Image(1, 1, Rgba{255, 255, 255, 255})));
  v.push_back(Plain("UI/Circle", Disc(64, Rgba{255, 255, 255, 255})));
  // Small decorations.
  auto star = [](bool full) {
    return Glyph(12, [full](Image& l) {
      // Both states use the same points, so switching between them changes the colour but not the
      // shape.
      Star(l, 6, 6.5f, 5.5f, 2.4f, 5, full ? Hex("#ffd040") : Hex("#4a4660"));
      if (full) l.Set(5, 4, Hex("#fff8c0"));
    });
  };
  v.push_back(Plain("UI/Star", star(true)));
  v.push_back(Plain("UI/StarEmpty", star(false)));
  v.push_back(Plain("UI/Lock", Glyph(16, [](Image& l) {
                      Ramp m = MakeRamp("#c8a040");
                      // The ring comes first because the body, starting at row 7, must cover its
                      // lower half and leave only the arch of the shackle.
                      Ring(l, 8, 6, 3.5f, 1.8f, Hex("#9aa0aa"));
                      l.FillRect(3, 7, 10, 8, m.base);
                      l.FillRect(3, 7, 10, 2, m.light);
                      l.FillRect(7, 10, 2, 3, Ink());
                    })));
  v.push_back(Plain("UI/Checkmark", Glyph(16, [](Image& l) {
                      ThickLine(l, 3, 8, 6.5f, 12, 2.2f, Hex("#5ae06a"));
                      ThickLine(l, 6.5f, 12, 13, 4, 2.2f, Hex("#5ae06a"));
                    })));
  v.push_back(Plain("UI/Badge", Glyph(12, [](Image& l) {
                      LitEllipse(l, 6, 6, 5, 5, MakeRamp("#e83040"));
                    })));
  v.push_back(Plain("UI/CoinSmall", Glyph(10, [](Image& l) {
                      LitEllipse(l, 5, 5, 4, 4, MakeRamp("#f0b830"));
                      l.Line(5, 3, 5, 7, Hex("#a07010"));
                    })));
  v.push_back(Plain("UI/GlyphEquip", Glyph(16, [](Image& l) {
                      FillPolygon(l, {{8, 14}, {3, 8}, {6, 8}, {6, 2}, {10, 2}, {10, 8}, {13, 8}}, Hex("#6af07a"));
                    })));
  v.push_back(Plain("UI/GlyphUnequip", Glyph(16, [](Image& l) {
                      // The same arrow as the equip glyph turned upside down: each y becomes 16 -
                      // y, so the tip moves from 14 to 2.
                      FillPolygon(l, {{8, 2}, {3, 8}, {6, 8}, {6, 14}, {10, 14}, {10, 8}, {13, 8}}, Hex("#f0a040"));
                    })));
  v.push_back(Plain("UI/GlyphUse", Glyph(16, [](Image& l) {
                      l.FillCircle(8, 9, 5, Hex("#e8304a"));
                      l.FillRect(6, 1, 4, 4, Hex("#c8e0f0"));
                      l.Set(6, 7, Hex("#ffb0b8"));
                    })));
  v.push_back(Plain("UI/EnemyPointer", Glyph(16, [](Image& l) {
                      FillPolygon(l, {{8, 1}, {14, 12}, {8, 9}, {2, 12}}, Hex("#e83a3a"));
                      // Lightens the left half of the arrowhead over the full shape, with the
                      // notch at (8, 9) as the shared inner corner.
                      FillPolygon(l, {{8, 1}, {8, 9}, {2, 12}}, Hex("#ff8a8a"));
                    })));
  return v;
}

// Builds the pictures for the minimap. main.cpp refers to several of these names in its marker
// table, so renaming a piece means changing it there too.
std::vector<SkinPiece> MapPieces() {
  std::vector<SkinPiece> v;
  v.push_back(Plain("UI/Map/Hero", Glyph(12, [](Image& l) {
                      FillPolygon(l, {{6, 0.5f}, {11, 11}, {6, 8}, {1, 11}}, Hex("#ffe060"));
                      FillPolygon(l, {{6, 0.5f}, {6, 8}, {1, 11}}, Hex("#fff8c0"));
                    })));
  auto dot = [](Rgba c) {
    // A radius of 3 around 4 leaves one clear pixel on each side of the 8-pixel canvas for the
    // outline.
    return Glyph(8, [c](Image& l) { LitEllipse(l, 4, 4, 3, 3, MakeRamp(c), 0.2f); });
  };
  v.push_back(Plain("UI/Map/Enemy", dot(Hex("#e83a3a"))));
  v.push_back(Plain("UI/Map/Ally", dot(Hex("#3ac8e8"))));
  v.push_back(Plain("UI/Map/Boss", Glyph(12, [](Image& l) {
                      LitEllipse(l, 6, 5, 5, 4.5f, MakeRamp("#e83a3a"));
                      // The jaw is laid over the lower head, then the eyes and the tooth gaps over
                      // both, so this order matters.
                      l.FillRect(3, 8, 7, 3, Hex("#e83a3a"));
                      l.FillRect(3, 4, 2, 2, Ink());
                      l.FillRect(7, 4, 2, 2, Ink());
                      l.Set(4, 10, Ink());
                      l.Set(7, 10, Ink());
                    })));
  v.push_back(Plain("UI/Map/Chest", Glyph(10, [](Image& l) {
                      l.FillRect(1, 3, 8, 6, Hex("#b87a3a"));
                      l.FillRect(1, 3, 8, 2, Hex("#e0a860"));
                      l.FillRect(4, 4, 2, 3, Hex("#f0d040"));
                    })));
  v.push_back(Plain("UI/Map/Portal", Glyph(12, [](Image& l) {
                      LitEllipse(l, 6, 6, 5, 5.5f, MakeRamp("#9a50f0"));
                      Swirl(l, 6, 6, 3.5f, 1.2f, Hex("#e8c0ff"), 1.f);
                    })));
  {
    Image fog(16, 16);
    // The lighter specks, about one pixel in seven if Hash spreads evenly, are chosen from the
    // position and a constant, with no random source passed in.
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 16; ++x) fog.Set(x, y, Hash(x, y, 5) % 7 == 0 ? Hex("#16121f") : Hex("#0c0a14"));
    v.push_back(Plain("UI/Map/Fog", fog));
  }
  {
    // The minimap frame: 64x64, 10-pixel borders, transparent middle, compass studs.
    Image f(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        int d = std::min({x, y, 63 - x, 63 - y});
        // Nothing is painted beyond ring 6, so the map shows through the middle, and the 7-pixel
        // band fits in the 10-pixel border.
        if (d > 6 || !RoundedInside(x, y, 64, 64, 5)) continue;
        // Rings 2 to 4 blend a third further each, at 0, 1/3 and 2/3, between the gold rims.
        Rgba c = d == 0 || d == 6 ? Ink() : d == 1 ? kGoldLight : d == 5 ? kGoldDark : Mix(Hex("#3a3650"), Hex("#24213a"), (d - 2) / 3.f);
        if (d >= 1 && d <= 5 && !RoundedInside(x - 1, y, 64, 64, 5)) c = Ink();
        f.Set(x, y, c);
      }
    // Centres at 3 and 60 lie on the middle ring of the band on opposite sides. Only the first
    // entry names std::pair, since the loop takes its element type from it.
    for (auto [cx, cy] : {std::pair{32, 3}, {32, 60}, {3, 32}, {60, 32}}) {
      Image s(64, 64);
      LitEllipse(s, static_cast<float>(cx), static_cast<float>(cy), 3.f, 3.f, MakeRamp("#d8a848"));
      // Each stud is outlined on its own canvas before it is drawn on, so the frame's edges gain
      // no extra ink.
      Outline(s, Ink());
      f.Draw(s, 0, 0);
    }
    v.push_back(Nine("UI/Map/MinimapFrame", f, 10, 10, 10, 10));
  }
  return v;
}

}  // namespace ui
