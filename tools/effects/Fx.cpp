/*
 * Draws effect sprites entirely in code and returns them as named frame lists in five groups:
 * projectiles, explosions, magic, devices and markers. An entry hands a drawing lambda to Strip,
 * which runs it once per frame on a new image with the frame index f and the time t; Still is the
 * one-frame case. The lambdas build on the shape helpers in the unnamed namespace and on the
 * shared world drawing functions. A shape that needs an ink outline is usually drawn on its own
 * layer, outlined there and then drawn over any glow. Randomness comes from fixed seeds and no
 * mutable state is shared, so the five group functions can be called in any order.
 */
#include "tools/effects/Fx.hpp"

#include <algorithm>
#include <cmath>
#include <functional>

#include "tools/common/WorldDraw.hpp"

namespace fx {

using namespace tools::world;
using tools::Hex;
using tools::Mix;
using tools::world::Ramp;

namespace {

// Angles here are in radians and y grows downwards, so a growing angle turns clockwise on screen
// and -kPi / 2 points straight up.
constexpr float kPi = 3.14159265f;

using Draw = std::function<void(Image&, int frame, float t)>;

// Renders a whole animation at once: draw runs frames times before Strip returns and is not kept,
// so a lambda may capture the caller's locals by reference. With 4 frames t takes the values 0,
// 0.25, 0.5 and 0.75; it never reaches 1, and the fades and radii below are tuned to that. With
// frames = 0 the loop is skipped and the effect has no pictures.
Effect Strip(const std::string& name, int w, int h, int frames, float fps, bool loop, const Draw& draw, const std::string& note = "") {
  Effect e;
  e.name = name;
  e.fps = fps;
  e.loop = loop;
  e.note = note;
  for (int f = 0; f < frames; ++f) {
    // A new image per frame means a draw function can't build on the previous picture; it has to
    // derive everything from f and t.
    Image img(w, h);
    // t runs over [0, 1): a loop does not repeat its first frame, a one-shot keeps a visible last one.
    draw(img, f, static_cast<float>(f) / frames);
    e.frames.push_back(img);
  }
  return e;
}

// Reuses Strip with one frame, 0 fps and no loop, dropping the frame index and time that a single
// picture has no use for.
Effect Still(const std::string& name, int w, int h, const std::function<void(Image&)>& draw, const std::string& note = "") {
  return Strip(name, w, h, 1, 0, false, [&](Image& img, int, float) { draw(img); }, note);
}

Rgba Palette(const std::vector<Rgba>& p, float t) {
  // The upper clamp of 0.999 keeps i at size - 2 or less, so p[i + 1] exists: for 5 colours the
  // largest value is 3.996. Callers rely on the clamp, since noise can push their argument
  // slightly outside 0..1.
  t = std::clamp(t, 0.f, 0.999f) * (p.size() - 1);
  int i = static_cast<int>(t);
  return Mix(p[i], p[i + 1], t - i);
}

// A fireball-style burst: a hot core swelling into a ring that dissolves into smoke.
void Burst(Image& img, float t, const std::vector<Rgba>& hot, Rgba smoke, uint32_t seed, float scale = 0.46f) {
  // The centre is taken from the width for both axes, so the image has to be square.
  const float n = static_cast<float>(img.Width()), c = n / 2;
  // The square root makes the blast grow quickly at first and then slow down. On a 32-pixel canvas
  // at the default scale the radius goes from about 5.2 at t = 0 to about 14.1 on the last of 8
  // frames.
  const float R = n * scale * (0.35f + 0.65f * std::sqrt(t));
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) {
      float d = std::hypot(x + 0.5f - c, y + 0.5f - c) / R;
      // Time is not part of the noise position, so a pixel keeps its noise value through the
      // animation. That lets the holes below widen steadily as the threshold rises instead of
      // flickering from frame to frame.
      float noise = ValueNoise(x + seed * 7.f, y, 4, seed);
      // The noise moves the rim between 0.8 and 1.2 of the radius, which breaks up the circle.
      if (d > 1 + (noise - 0.5f) * 0.4f) continue;
      if (t > 0.35f && noise < (t - 0.35f) * 1.5f) continue;  // dissolving
      if (t > 0.5f && d < (t - 0.5f) * 1.8f) continue;         // hollowing out into a ring
      // Heat falls with age and with distance from the centre. At t = 0.5, d = 0.5 and noise 0.5
      // it is 1 - 0.45 - 0.25 = 0.3, so the palette is read at 0.7, between its third and fourth
      // colours. At 0.15 or less the pixel turns to smoke.
      float heat = 1 - t * 0.9f - d * 0.5f + (noise - 0.5f) * 0.3f;
      Rgba col = heat > 0.15f ? Palette(hot, 1 - heat) : smoke;
      if (t > 0.6f) col = Mix(col, smoke, (t - 0.6f) * 2);
      // Fully opaque up to t = 0.5, then thinning to about 140 of 255 at t = 0.875. Even at t = 1
      // the factor would be 0.4, so the cast never sees a negative number.
      col.a = static_cast<uint8_t>(255 * std::min(1.f, 1.6f - t * 1.2f));
      img.Blend(x, y, col);
    }
  // Eight sparks, 45 degrees apart, fly outwards; the seed turns the whole set so that bursts
  // differ. The test on t sits in the loop condition, so an 8-frame burst has no sparks on its
  // last frame (t = 0.875).
  for (int i = 0; i < 8 && t < 0.8f; ++i) {
    float a = i * kPi / 4 + seed;
    float r = n * (0.15f + t * 0.45f);
    img.Set(static_cast<int>(c + std::cos(a) * r), static_cast<int>(c + std::sin(a) * r), hot[1]);
  }
}

// Draws count round puffs that sway and swell in place. The sway uses a full sine cycle over t =
// 0..1, so a caller that passes t unchanged gets a loop that closes. The alpha argument is a
// factor and has to stay within 0..1 for the byte cast.
void Puffs(Image& img, float t, Rgba base, Rgba light, int count, uint32_t seed, float alpha) {
  const float w = static_cast<float>(img.Width()), h = static_cast<float>(img.Height());
  for (int i = 0; i < count; ++i) {
    // The second argument of Rand01 separates the x and y draws of puff i. The centre depends on i
    // and the seed but not on t, so a puff stays the same puff in all frames.
    float px = w * (0.2f + 0.6f * Rand01(i, 0, seed)), py = h * (0.3f + 0.5f * Rand01(i, 1, seed));
    // Adding i shifts the phases by one radian per puff, so they don't all swell together.
    float phase = t * 2 * kPi + i;
    float r = std::min(w, h) * (0.16f + 0.06f * std::sin(phase));
    px += std::cos(phase) * 1.5f;
    py += std::sin(phase) * 1.f;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        float d = std::hypot(x + 0.5f - px, y + 0.5f - py) / r;
        if (d > 1) continue;
        // The light colour goes to the inner part above the puff's centre, which reads as light
        // from above; the outermost 15% of the radius gets 60% of the alpha for a softer edge.
        Rgba c = d < 0.55f && y < py ? light : base;
        c.a = static_cast<uint8_t>(255 * alpha * (d > 0.85f ? 0.6f : 1.f));
        img.Blend(x, y, c);
      }
  }
}

// Draws an arrow pointing right. The coordinates leave a free pixel column at both ends for the
// outline: on a 16-pixel canvas the fletching starts at column 1 and the head's last filled column
// is 14.
void ArrowSprite(Image& img, Rgba shaft, Rgba head, Rgba fletch, bool glow) {
  const int w = img.Width(), cy = img.Height() / 2;
  if (glow) Glow(img, w / 2.f, cy + 0.5f, w / 2.f, head, 0.35f);
  // The arrow gets its own layer because Outline works from transparent and opaque neighbours.
  // Drawn straight over the glow, it would find the glow's pixels in the way.
  Image l(w, img.Height());
  l.FillRect(3, cy, w - 7, 1, shaft);
  FillPolygon(l, {{w - 1.f, cy + 0.5f}, {w - 5.f, cy - 2.f}, {w - 5.f, cy + 3.f}}, head);
  l.Set(w - 4, cy - 1, Mix(head, Hex("#ffffff"), 0.6f));
  FillPolygon(l, {{1, cy - 2.f}, {5, cy + 0.f}, {1, cy + 0.f}}, fletch);
  FillPolygon(l, {{1, cy + 3.f}, {5, cy + 1.f}, {1, cy + 1.f}}, Mix(fletch, Ink(), 0.3f));
  Outline(l, WithAlpha(Ink(), 200));
  img.Draw(l, 0, 0);
}

// Draws a shaded ball in a pulsing glow, for square canvases, since one centre value serves both
// axes. The glow strength swings between 0.3 and 0.6 in one full sine cycle, so the loop closes.
void Orb(Image& img, float t, const Ramp& r, Rgba glow, bool sparkle) {
  const float c = img.Width() / 2.f, rad = img.Width() * 0.26f;
  Glow(img, c, c, img.Width() * 0.5f, glow, 0.45f + 0.15f * std::sin(t * 2 * kPi));
  Image l(img.Width(), img.Height());
  LitEllipse(l, c, c, rad, rad, r, 0.25f);
  Outline(l, r.outline);
  img.Draw(l, 0, 0);
  if (sparkle) {
    // Two sparks sit opposite each other at 1.5 times the ball's radius and make one full turn per
    // loop, the second tinted towards the glow colour.
    float a = t * 2 * kPi;
    img.Set(static_cast<int>(c + std::cos(a) * rad * 1.5f), static_cast<int>(c + std::sin(a) * rad * 1.5f), Hex("#ffffff"));
    img.Set(static_cast<int>(c - std::cos(a) * rad * 1.5f), static_cast<int>(c - std::sin(a) * rad * 1.5f), Mix(glow, Hex("#ffffff"), 0.5f));
  }
}

// Colours each pixel by a distorted distance r from the head of the flame: 0 is the hottest
// palette colour and anything beyond 1 is left empty.
void Fireball(Image& img, float t, const std::vector<Rgba>& hot) {
  const int w = img.Width(), h = img.Height();
  const float cx = w * 0.62f, cy = h / 2.f;
  Glow(img, cx, cy, w * 0.45f, hot[1], 0.35f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Behind the centre dx is divided by 2.2, so the tail reaches 2.2 times as far as the front,
      // while dy counts for more the further back it is, which narrows the tail. On a 16-pixel
      // canvas the front reaches 3.84 pixels and the tail about 8.4, before the noise is added.
      float dx = x + 0.5f - cx, dy = y + 0.5f - cy;
      // A teardrop: round at the front (right), a flickering tail behind.
      float r = dx > 0 ? std::hypot(dx, dy) / (w * 0.24f) : std::hypot(dx / 2.2f, dy * (1 + std::max(0.f, -dx) * 0.12f)) / (w * 0.24f);
      // Adding t * 16 to x slides the noise towards the tail, 4 pixels per frame in a 4-frame
      // strip, so the flicker appears to stream backwards. It changes r by at most about 0.225
      // either way; a negative r is caught by the clamp in Palette.
      r += (ValueNoise(x * 1.f + t * 16, y, 3, 5) - 0.5f) * 0.45f;
      if (r > 1) continue;
      img.Set(x, y, Palette(hot, r));
    }
}

// Draws a zigzag of segs straight pieces with both ends fixed and the inner joints pushed sideways
// by up to jag pixels. The same seed gives the same zigzag, so callers add the frame index to the
// seed to make it jump. The two end points must differ when segs is above 1, because the sideways
// direction is divided by their distance.
void Bolt(Image& img, float x0, float y0, float x1, float y1, int segs, float jag, uint32_t seed, Rgba outer, Rgba core) {
  std::vector<std::pair<float, float>> pts = {{x0, y0}};
  for (int i = 1; i < segs; ++i) {
    // Joints are spaced evenly along the line. From (1, 8) to (15, 8) with 4 segments they lie at
    // x = 4.5, 8 and 11.5, and the offset is purely vertical.
    float t = static_cast<float>(i) / segs;
    float px = -(y1 - y0), py = x1 - x0, len = std::hypot(px, py);
    float off = (Rand01(i, 0, seed) - 0.5f) * 2 * jag;
    pts.push_back({x0 + (x1 - x0) * t + px / len * off, y0 + (y1 - y0) * t + py / len * off});
  }
  pts.push_back({x1, y1});
  // The whole outer stroke is drawn before any of the core. In a single loop the wide outer stroke
  // of the next piece would cover the end of the core before it at each joint.
  for (size_t i = 0; i + 1 < pts.size(); ++i) ThickLine(img, pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second, 3.f, outer);
  for (size_t i = 0; i + 1 < pts.size(); ++i) ThickLine(img, pts[i].first, pts[i].second, pts[i + 1].first, pts[i + 1].second, 1.f, core);
}

// Draws six arms 60 degrees apart, starting with the one that points up, and two single-pixel
// barbs at 55% of each arm. Coordinates are rounded to the nearest pixel, not cut off, which
// matters for the shape at radii of only 2 or 3.
void Snowflake(Image& img, float cx, float cy, float r, Rgba c) {
  for (int i = 0; i < 6; ++i) {
    float a = i * kPi / 3 - kPi / 2;
    img.Line(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)), static_cast<int>(std::lround(cx + std::cos(a) * r)),
             static_cast<int>(std::lround(cy + std::sin(a) * r)), c);
    float bx = cx + std::cos(a) * r * 0.55f, by = cy + std::sin(a) * r * 0.55f;
    for (float s : {-1.f, 1.f})
      img.Set(static_cast<int>(std::lround(bx + std::cos(a + s * 1.1f) * r * 0.3f)), static_cast<int>(std::lround(by + std::sin(a + s * 1.1f) * r * 0.3f)), c);
  }
}

// Draws a kite-shaped crystal growing from (cx, cy) in the direction of angle: widest, half to
// each side, at 30% of its length and pointed at the far end. Only the base and highlight of the
// ramp are used, and the outline is left to the caller.
void CrystalShape(Image& img, float cx, float cy, float len, float half, float angle, const Ramp& r) {
  float ux = std::cos(angle), uy = std::sin(angle), px = -uy, py = ux;
  FillPolygon(img, {{cx, cy}, {cx + ux * len * 0.3f + px * half, cy + uy * len * 0.3f + py * half}, {cx + ux * len, cy + uy * len},
                    {cx + ux * len * 0.3f - px * half, cy + uy * len * 0.3f - py * half}},
              r.base);
  ThickLine(img, cx, cy, cx + ux * len * 0.9f, cy + uy * len * 0.9f, 1.f, r.highlight);
}

// Ordered from hottest to coolest. Burst and Fireball read it as a gradient, while the flame
// effects index it directly as [3 - k], so both the order and the length matter. It is built on
// the first call, and the returned reference stays valid afterwards.
const std::vector<Rgba>& FirePal() {
  static const std::vector<Rgba> p = {Hex("#fffbe0"), Hex("#ffe070"), Hex("#ff9a30"), Hex("#e04a20"), Hex("#8a2a2a")};
  return p;
}

}  // namespace

// ---------------------------------------------------------------- projectiles

std::vector<Effect> Projectiles() {
  std::vector<Effect> v;
  auto arrow = [](const std::string& name, Rgba shaft, Rgba head, Rgba fletch, bool glow) {
    return Still(name, 16, 8, [=](Image& img) { ArrowSprite(img, shaft, head, fletch, glow); }, "points right (+x)");
  };
  v.push_back(arrow("Effects/Arrow", Hex("#8a6a4a"), Hex("#b8bcc8"), Hex("#c84848"), false));
  v.push_back(arrow("Effects/ArrowPlayer", Hex("#a87a4a"), Hex("#e0e4ec"), Hex("#f0d040"), false));
  v.push_back(arrow("Effects/RicochetArrow", Hex("#c8a070"), Hex("#ffe070"), Hex("#ffb040"), true));
  v.push_back(arrow("Effects/ArrowSpell", Hex("#6a8a3a"), Hex("#a0ff60"), Hex("#4a8a2a"), true));
  v.push_back(arrow("Effects/RainArrow", Hex("#9a7a50"), Hex("#f0f4ff"), Hex("#60a0e8"), true));
  v.push_back(arrow("Effects/FreezeArrow", Hex("#a8c8e8"), Hex("#e8f8ff"), Hex("#5ab0ff"), true));
  v.push_back(arrow("Effects/BallistaBolt", Hex("#6a4a2a"), Hex("#8a909c"), Hex("#d8d0c0"), false));
  auto fire = [](const std::string& name, std::vector<Rgba> pal) {
    return Strip(name, 16, 16, 4, 12, true, [pal](Image& img, int, float t) { Fireball(img, t, pal); }, "flies right (+x)");
  };
  // These two entries use the same palette, canvas and fixed noise seed, so their frames are
  // identical and only the names differ.
  v.push_back(fire("Effects/FireBall", FirePal()));
  v.push_back(fire("Effects/FireBallPlayer", FirePal()));
  v.push_back(fire("Effects/FieryShot", {Hex("#fffbe0"), Hex("#ffc040"), Hex("#ff6a20"), Hex("#c02a1a"), Hex("#6a1a1a")}));
  auto zap = [](const std::string& name, Rgba outer, Rgba core, Rgba glow) {
    return Strip(name, 16, 16, 4, 16, true, [=](Image& img, int f, float) {
      Glow(img, 8, 8, 8, glow, 0.45f);
      // The seed changes with f, so the bolt takes a new zigzag every frame. The second bolt
      // starts from 31 so that its seeds (31 to 34) don't meet those of the first (11 to 14).
      Bolt(img, 1, 8, 15, 8, 4, 3.f, 11 + f, outer, core);
      Bolt(img, 3, 6, 13, 10, 3, 2.f, 31 + f, WithAlpha(outer, 160), core);
    }, "flies right (+x)");
  };
  v.push_back(zap("Effects/LightningProjectile", Hex("#ffe040"), Hex("#fffbe0"), Hex("#fff080")));
  v.push_back(zap("Effects/LightningProjectile2", Hex("#b070ff"), Hex("#f0e0ff"), Hex("#60e0ff")));
  v.push_back(Strip("Effects/Projectile", 16, 16, 4, 12, true, [](Image& img, int, float t) {
    Orb(img, t, MakeRamp("#8ac8ff"), Hex("#c0e8ff"), true);
  }));
  v.push_back(Strip("Effects/FrostOrb", 24, 24, 6, 10, true, [](Image& img, int, float t) {
    Orb(img, t, MakeRamp("#6ab8f0"), Hex("#a0e0ff"), true);
    Snowflake(img, 12, 12, 4, Hex("#ffffff"));
    float a = t * 2 * kPi;
    // Three motes, 2.1 radians or about 120 degrees apart, circle once per loop, near the edge of
    // the canvas.
    for (int i = 0; i < 3; ++i)
      img.Set(static_cast<int>(12 + std::cos(a + i * 2.1f) * 10), static_cast<int>(12 + std::sin(a + i * 2.1f) * 10), Hex("#e0f6ff"));
  }));
  v.push_back(Still("Effects/FrostShard", 12, 8, [](Image& img) {
    Image l(12, 8);
    CrystalShape(l, 1, 4, 11, 2.5f, 0, MakeRamp("#a8e0ff"));
    Outline(l, Hex("#2a4a7a"));
    img.Draw(l, 0, 0);
  }, "points right (+x)"));
  v.push_back(Strip("Effects/Meteor", 32, 32, 4, 12, true, [](Image& img, int f, float) {
    // Falls towards the bottom-right; the flaming tail trails up-left.
    for (int i = 0; i < 6; ++i) {
      // Six discs run back from the head: k goes from 0 to 0.83, so the centre moves from (20, 20)
      // to about (6.7, 6.7) and the radius shrinks from 7 to about 2.3, while the colour cools and
      // the alpha drops.
      float k = i / 6.f;
      float cx = 20 - k * 16, cy = 20 - k * 16, r = 7 * (1 - k * 0.8f);
      Rgba c = Palette(FirePal(), 0.15f + k * 0.8f);
      c.a = static_cast<uint8_t>(230 * (1 - k * 0.7f));
      // The (f + i) % 2 term shakes neighbouring discs by one pixel in turn. It repeats every 2
      // frames, so it closes in this 4-frame loop; an odd frame count would show a stutter.
      img.FillCircle(static_cast<int>(cx + ((f + i) % 2)), static_cast<int>(cy), static_cast<int>(r), c);
    }
    // The rock has its own layer so that the ink follows its edge and not the flames, and it is
    // drawn last so that it covers the flame discs at the head.
    Image rock(32, 32);
    LitEllipse(rock, 21, 21, 6, 6, MakeRamp("#7a4a3a"));
    rock.FillRect(18, 20, 3, 2, Hex("#ffb040"));
    rock.Set(23, 24, Hex("#ffb040"));
    Outline(rock, Ink());
    img.Draw(rock, 0, 0);
  }, "falls down-right; play above the target and move it to the impact point"));
  return v;
}

// ---------------------------------------------------------------- explosions

std::vector<Effect> Explosions() {
  std::vector<Effect> v;
  // The lambdas in this group capture such locals by reference, which works because Strip finishes
  // drawing before it returns.
  const Rgba smoke = Hex("#5a5468");
  v.push_back(Strip("Effects/ExplosionEffect", 32, 32, 8, 16, false, [&](Image& img, int, float t) { Burst(img, t, FirePal(), smoke, 3); }));
  v.push_back(Strip("Effects/MeteorExplosion", 48, 48, 8, 14, false, [&](Image& img, int, float t) {
    Burst(img, t, FirePal(), smoke, 5, 0.48f);
    // A flash ring on the first three frames with radii 8, 14.25 and 20.5 and alphas 255, 159 and
    // 63. The limit on t also keeps 1 - t * 3 positive, as a negative value must not reach the
    // uint8_t cast.
    if (t < 0.3f) Ring(img, 24, 24, 8 + t * 50, 2.f, WithAlpha(Hex("#fff0c0"), static_cast<uint8_t>(255 * (1 - t * 3))));
  }));
  std::vector<Rgba> demon = {Hex("#ffe0ff"), Hex("#ff70c0"), Hex("#c02a6a"), Hex("#6a1a4a"), Hex("#3a1030")};
  v.push_back(Strip("Effects/DemonExplosion", 32, 32, 8, 16, false, [&](Image& img, int, float t) { Burst(img, t, demon, Hex("#3a2a3a"), 7); }));
  std::vector<Rgba> arcane = {Hex("#ffffff"), Hex("#e0c0ff"), Hex("#a060f0"), Hex("#6a2ab0"), Hex("#3a1a6a")};
  v.push_back(Strip("Effects/TeleportExplosion", 32, 32, 8, 16, false, [&](Image& img, int, float t) {
    Burst(img, t, arcane, Hex("#4a3a6a"), 9);
    Ring(img, 16, 16, 3 + t * 13, 1.5f, WithAlpha(Hex("#e0c0ff"), static_cast<uint8_t>(255 * (1 - t))));
  }));
  v.push_back(Strip("Effects/TeleportEnergy", 32, 32, 6, 12, true, [&](Image& img, int, float t) {
    Glow(img, 16, 16, 14, Hex("#c090ff"), 0.45f);
    for (int i = 0; i < 8; ++i) {
      // Each mote moves inwards from radius 13 and starts again at the rim when fmod wraps. The
      // steps of 0.125 spread the eight evenly over the journey, and the angle makes one full
      // turn, so the loop closes.
      float a = i * kPi / 4 + t * 2 * kPi, r = 13 * (1 - std::fmod(t + i * 0.125f, 1.f));
      Sparkle(img, static_cast<int>(16 + std::cos(a) * r), static_cast<int>(16 + std::sin(a) * r), Hex("#e0c0ff"));
    }
    Swirl(img, 16, 16, 7, 1.2f, WithAlpha(Hex("#a060f0"), 200), 1.5f);
  }, "gathering energy before a teleport; loops"));
  v.push_back(Strip("Effects/DelayedExplosionWarning", 32, 32, 4, 6, true, [](Image& img, int, float t) {
    // Half a sine wave gives 90, 167, 200 and 167 over the four frames and returns to 90 on the
    // restart. The peak of 200 keeps the sum within a byte.
    uint8_t a = static_cast<uint8_t>(90 + 110 * std::sin(t * kPi));
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16);
        if (d < 15) img.Set(x, y, Rgba{230, 40, 40, static_cast<uint8_t>(a * 0.35f)});
      }
    Ring(img, 16, 16, 14.5f, 1.5f, Rgba{255, 80, 60, a});
    Ring(img, 16, 16, 4 + t * 9, 1.f, Rgba{255, 200, 120, a});
  }, "ground warning under a delayed blast; scale to the blast radius"));
  v.push_back(Strip("Effects/Smoke", 32, 32, 6, 10, false, [](Image& img, int, float t) {
    // Passing half of t gives the puffs half a sway cycle, enough for a one-shot that need not
    // return to its start. The alpha falls from 0.85 to about 0.28.
    Puffs(img, t * 0.5f, Hex("#7a7488"), Hex("#a8a4b8"), 5, 13, 0.85f * (1 - t * 0.8f));
  }));
  v.push_back(Strip("Effects/SmokeCloudBoss", 48, 48, 6, 8, true, [](Image& img, int, float t) {
    Puffs(img, t, Hex("#4a4458"), Hex("#6a6478"), 7, 17, 0.8f);
  }, "the boss smoke bomb cloud; scale to its radius"));
  v.push_back(Strip("Effects/PoisonCloudBoss", 48, 48, 6, 8, true, [](Image& img, int, float t) {
    Puffs(img, t, Hex("#5a9a2a"), Hex("#9ae04a"), 7, 19, 0.7f);
    // Five bubbles rise from row 40 and wrap after 30 pixels. As t * 30 covers exactly one wrap
    // per loop, they continue without a jump, and i * 7 staggers their heights.
    for (int i = 0; i < 5; ++i)
      img.Set(8 + i * 8, static_cast<int>(40 - std::fmod(t * 30 + i * 7, 30.f)), Hex("#d0ff90"));
  }, "the boss poison cloud; scale to its radius"));
  v.push_back(Strip("Effects/SpawnEnemy", 32, 32, 6, 12, false, [](Image& img, int, float t) {
    Puffs(img, t, Hex("#5a1a2a"), Hex("#a83a4a"), 5, 23, 0.8f * (1 - t * 0.6f));
    Ring(img, 16, 22, 4 + t * 10, 1.f, WithAlpha(Hex("#ff5050"), static_cast<uint8_t>(220 * (1 - t))));
  }));
  v.push_back(Strip("Effects/SpawnAlly", 32, 32, 6, 12, false, [](Image& img, int, float t) {
    // A column of light whose half-width narrows from 10 pixels to about 4.2, brightest along its
    // middle.
    float w = 10 * (1 - t * 0.7f);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        float d = std::abs(x + 0.5f - 16) / std::max(1.f, w);
        if (d < 1) img.Blend(x, y, Rgba{255, 240, 170, static_cast<uint8_t>(200 * (1 - d) * (1 - t * 0.5f))});
      }
    for (int i = 0; i < 6; ++i)
      Sparkle(img, 6 + i * 4, static_cast<int>(28 - std::fmod(t * 26 + i * 9, 26.f)), Hex("#a0e0ff"));
  }));
  return v;
}

// ---------------------------------------------------------------- magic

std::vector<Effect> Magic() {
  std::vector<Effect> v;
  v.push_back(Still("Sprites/Snowflake", 16, 16, [](Image& img) {
    Image l(16, 16);
    Snowflake(l, 7.5f, 7.5f, 6.5f, Hex("#e0f6ff"));
    l.Set(7, 7, Hex("#ffffff"));
    Outline(l, Hex("#2a5a9a"));
    img.Draw(l, 0, 0);
  }, "marker over a slowed enemy"));
  v.push_back(Still("Sprites/FreezeEffect", 32, 32, [](Image& img) {
    Glow(img, 16, 16, 16, Hex("#a0e0ff"), 0.5f);
    Image l(32, 32);
    Ramp ice = MakeRamp("#8ad0f8");
    // Eight crystals 45 degrees apart, starting with the one pointing up, alternate between
    // lengths 14 and 10, so the long ones form a cross.
    for (int i = 0; i < 8; ++i) CrystalShape(l, 16, 16, i % 2 ? 10.f : 14.f, 2.5f, i * kPi / 4 - kPi / 2, ice);
    Outline(l, Hex("#2a4a7a"));
    img.Draw(l, 0, 0);
  }, "ice burst shown on a frozen target"));
  v.push_back(Strip("Effects/FreezeEffect", 32, 32, 6, 14, false, [](Image& img, int, float t) {
    // The crystals reach full length at t = 0.5 and stay there. On frame 0 the factor is 0, so the
    // glow leads and the ice follows.
    float k = std::min(1.f, t * 2.f);
    Glow(img, 16, 16, 16, Hex("#a0e0ff"), 0.5f * (1 - t * 0.6f));
    Image l(32, 32);
    Ramp ice = MakeRamp("#8ad0f8");
    for (int i = 0; i < 8; ++i) CrystalShape(l, 16, 16, (i % 2 ? 10.f : 14.f) * k, 2.5f, i * kPi / 4 - kPi / 2, ice);
    Outline(l, Hex("#2a4a7a"));
    // The layer is faded after outlining so that ink and ice vanish together, and before it is
    // drawn so that the glow keeps its own fade. The last two of the 6 frames get about 0.87 and
    // 0.53.
    if (t > 0.6f) Fade(l, 1 - (t - 0.6f) * 2);
    img.Draw(l, 0, 0);
  }));
  v.push_back(Strip("Effects/FreezeStatusEffect", 16, 16, 4, 6, true, [](Image& img, int, float t) {
    Glow(img, 8, 8, 8, Hex("#a0e0ff"), 0.3f + 0.2f * std::sin(t * kPi));
    Snowflake(img, 7.5f, 7.5f, 6, Hex("#e0f6ff"));
  }));
  v.push_back(Strip("Effects/FreezeAuraEffect", 48, 48, 6, 8, true, [](Image& img, int, float t) {
    Ring(img, 24, 24, 22, 2.f, Rgba{160, 224, 255, 200});
    for (int i = 0; i < 8; ++i) {
      // The ring of flakes turns by 90 degrees per loop. That is two of the 45-degree gaps, so
      // each flake ends where an identical one began and the loop closes. Changing the number of
      // flakes means checking this turn again.
      float a = i * kPi / 4 + t * kPi / 2;
      Snowflake(img, 24 + std::cos(a) * 17, 24 + std::sin(a) * 17, 3, Hex("#e0f6ff"));
    }
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (std::hypot(x + 0.5f - 24, y + 0.5f - 24) < 21) img.Blend(x, y, Rgba{140, 210, 255, 40});
  }, "scale to the aura radius"));
  v.push_back(Strip("Effects/IceStorm", 48, 48, 6, 10, true, [](Image& img, int, float t) {
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x)
        if (std::hypot(x + 0.5f - 24, y + 0.5f - 24) < 23) img.Blend(x, y, Rgba{160, 210, 255, 50});
    for (int i = 0; i < 14; ++i) {
      // The fixed seed gives flake i the same starting angle and radius (4 to 22) in every frame,
      // so the flakes orbit instead of jumping about.
      float a = Rand01(i, 0, 3) * 2 * kPi + t * 2 * kPi * 0.5f, r = 4 + Rand01(i, 1, 3) * 18;
      Snowflake(img, 24 + std::cos(a) * r, 24 + std::sin(a) * r, i % 3 == 0 ? 3.f : 2.f, Hex("#ffffff"));
    }
  }, "scale to the storm radius"));
  v.push_back(Strip("Effects/Roots", 32, 32, 5, 12, false, [](Image& img, int, float t) {
    Ramp root = MakeRamp("#7a5030");
    Image l(32, 32);
    for (int i = 0; i < 5; ++i) {
      // Heights of 10, 15 and 20 alternate between the roots. The growth factor over the 5 frames
      // is 0.1, 0.38, 0.66, 0.94 and 1, so a stub shows at once and the last frame is the full
      // height, fit to be held.
      float bx = 5 + i * 5.5f, h = (10 + (i % 3) * 5) * std::min(1.f, t * 1.4f + 0.1f);
      float lean = (i - 2) * 0.8f;
      ThickLine(l, bx, 30, bx + lean, 30 - h * 0.6f, 2.6f, root.base);
      // The upper part bends back against the lean of the lower part and gets thinner, which gives
      // the root its crooked look.
      ThickLine(l, bx + lean, 30 - h * 0.6f, bx - lean * 1.5f + (i % 2 ? 2 : -2), 30 - h, 1.6f, root.light);
      if (t > 0.6f) l.Set(static_cast<int>(bx + lean), static_cast<int>(30 - h * 0.7f), Hex("#6ad050"));
    }
    Outline(l, Ink());
    img.Draw(l, 0, 0);
  }, "roots growing out of the ground; hold the last frame while rooted"));
  auto pool = [](const std::string& name, int w, int h) {
    return Strip(name, w, h, 6, 8, true, [w, h](Image& img, int, float t) {
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // Scales the pixel position so that the ellipse edge lies at 1 on both axes; d is
          // therefore a squared distance. The half pixel taken off the radii puts the outermost
          // pixel centres exactly on the edge.
          float dx = (x + 0.5f - w / 2.f) / (w / 2.f - 0.5f), dy = (y + 0.5f - h / 2.f) / (h / 2.f - 0.5f);
          // The noise roughens the edge and the colour bands by up to 0.15. It does not depend on
          // t, so the pool lies still and only the bubbles move.
          float d = dx * dx + dy * dy + (ValueNoise(x, y, 4, 29) - 0.5f) * 0.3f;
          if (d > 1) continue;
          Rgba c = d > 0.8f ? Hex("#3a6a1a") : d > 0.55f ? Hex("#5a9a2a") : Hex("#78c038");
          img.Set(x, y, WithAlpha(c, 220));
        }
      for (int i = 0; i < 4; ++i) {
        // Each bubble is a quarter of a loop behind the one before. It has radius 1 until 0.35,
        // radius 2 until 0.7, then pops into a single bright pixel one row higher. Its place is
        // fixed by i.
        float ph = std::fmod(t + i * 0.25f, 1.f);
        int bx = static_cast<int>(w * (0.25f + 0.5f * Rand01(i, 0, 31))), by = static_cast<int>(h * (0.35f + 0.3f * Rand01(i, 1, 31)));
        if (ph < 0.7f) img.FillCircle(bx, by, ph < 0.35f ? 1 : 2, Hex("#b8ff70"));
        else img.Set(bx, by - 1, Hex("#e0ffb0"));
      }
    }, "ground pool; scale to its radius");
  };
  v.push_back(pool("Effects/PoisonPool", 32, 16));
  v.push_back(pool("Effects/PoisonPoolPlayer", 32, 16));
  v.push_back(pool("Effects/NewToxicZone", 48, 24));
  v.push_back(Strip("Effects/HealingAura", 48, 48, 6, 8, true, [](Image& img, int, float t) {
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        float d = std::hypot(x + 0.5f - 24, y + 0.5f - 24);
        if (d < 22) img.Blend(x, y, Rgba{120, 255, 140, static_cast<uint8_t>(30 + 40 * (d / 22))});
      }
    Ring(img, 24, 24, 22, 1.5f, Rgba{160, 255, 170, 220});
    for (int i = 0; i < 6; ++i) {
      // The crosses turn by 60 degrees per loop, exactly the gap between two of the six, so each
      // takes over its neighbour's place.
      float a = i * kPi / 3 + t * kPi / 3;
      int cx = static_cast<int>(24 + std::cos(a) * 15), cy = static_cast<int>(24 + std::sin(a) * 15 - t * 3);
      img.FillRect(cx - 1, cy - 3, 3, 7, Hex("#a0ffb0"));
      img.FillRect(cx - 3, cy - 1, 7, 3, Hex("#a0ffb0"));
      img.Set(cx, cy, Hex("#ffffff"));
    }
  }, "scale to the aura radius"));
  v.push_back(Strip("Effects/HealEffect", 32, 32, 6, 10, false, [](Image& img, int, float t) {
    Glow(img, 16, 20, 14, Hex("#80ff90"), 0.4f * (1 - t));
    for (int i = 0; i < 5; ++i) {
      // Odd-numbered crosses start 4 pixels higher than even ones, and all climb by 20 * t.
      int cx = 6 + i * 5, cy = static_cast<int>(28 - t * 20 - (i % 2) * 4);
      uint8_t a = static_cast<uint8_t>(255 * (1 - t * 0.7f));
      img.FillRect(cx - 1, cy - 2, 2, 5, Rgba{160, 255, 176, a});
      img.FillRect(cx - 2, cy - 1, 5, 2, Rgba{160, 255, 176, a});
    }
  }));
  auto bubble = [](const std::string& name, Rgba tint) {
    return Strip(name, 32, 32, 4, 8, true, [tint](Image& img, int, float t) {
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
          float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16);
          // The cubic curve keeps the middle faint, alpha 40, and builds up to 110 near the rim,
          // so the character inside stays visible.
          if (d < 15) img.Set(x, y, WithAlpha(tint, static_cast<uint8_t>(40 + 70 * std::pow(d / 15, 3.f))));
        }
      Ring(img, 16, 16, 14.5f, 1.2f, WithAlpha(Mix(tint, Hex("#ffffff"), 0.5f), 230));
      // -0.75 * kPi points to the upper left; five white pixels around that angle form a glint
      // that slides slightly during the loop.
      float a = -kPi * 0.75f + t * 0.4f;
      for (int i = -2; i <= 2; ++i)
        img.Set(static_cast<int>(16 + std::cos(a + i * 0.12f) * 11), static_cast<int>(16 + std::sin(a + i * 0.12f) * 11), Hex("#ffffff"));
    }, "bubble around the shielded character");
  };
  v.push_back(bubble("Effects/Shield", Hex("#70b8ff")));
  v.push_back(bubble("Effects/DivineShield", Hex("#ffd860")));
  // Builds each blade from 18 steps along a spiral, sweeping about 1.9 radians while the radius
  // grows from 5 to about 14.4. Blades are spaced evenly, and the set makes one full turn per
  // loop. The vertical factor of 0.75 flattens the circle as if seen at an angle.
  auto spin = [](const std::string& name, Rgba c, Rgba hi, int blades) {
    return Strip(name, 32, 32, 6, 18, true, [=](Image& img, int, float t) {
      for (int b = 0; b < blades; ++b) {
        float a0 = t * 2 * kPi + b * 2 * kPi / blades;
        for (int i = 0; i < 18; ++i) {
          float a = a0 + i * 0.11f, r = 5 + i * 0.55f;
          // The alpha rises towards the blade's tip. The last step would give 70 + 17 * 12 = 274,
          // so the sum is capped before the cast; without the cap it would wrap to 18 and leave
          // the tip almost invisible.
          uint8_t al = static_cast<uint8_t>(std::min(255, 70 + i * 12));
          for (float dr = 0; dr < 2.f; dr += 1.f)
            img.Blend(static_cast<int>(16 + std::cos(a) * (r + dr)), static_cast<int>(16 + std::sin(a) * (r + dr) * 0.75f), WithAlpha(i > 13 ? hi : c, al));
        }
      }
    });
  };
  v.push_back(spin("Effects/Whirlwind", Hex("#c8d0e0"), Hex("#ffffff"), 3));
  v.push_back(spin("Effects/Flurry", Hex("#c070ff"), Hex("#f0e0ff"), 4));
  v.push_back(Strip("Effects/FireWall", 16, 32, 6, 12, true, [](Image& img, int f, float) {
    // Four flames are painted over each other, from the large, cool one (height 26, palette entry
    // 3) to the small, hot one (height 11, entry 0). The order matters: drawn the other way round,
    // the large flame would cover the hot core.
    for (int k = 0; k < 4; ++k) {
      float h = 26 - k * 5, w = 6.5f - k * 1.3f;
      for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) {
          float yy = (31 - y) / h;
          if (yy > 1 || yy < 0) continue;
          // 1.05 is close to a sixth of a full circle, so six frames make about one sine cycle and
          // the loop closes. Multiplying the wobble by yy below keeps the foot of the flame still
          // and moves the tip most.
          float wob = std::sin(y * 0.5f + f * 1.05f + k) * 1.2f;
          // The square root tapers the flame to a point at the top. The lowest quarter is pinched
          // as well: the factor starts at 0.7 on the ground and reaches exactly 1 at yy = 0.25, so
          // there is no step in the edge.
          float half = w * std::sqrt(std::max(0.f, 1 - yy)) * (yy < 0.25f ? 0.7f + yy * 1.2f : 1.f);
          if (std::abs(x + 0.5f - 8 - wob * yy) < half) img.Set(x, y, FirePal()[3 - k]);
        }
    }
  }, "one cell of the wall; lay copies side by side"));
  v.push_back(Strip("Effects/FireEffect", 16, 16, 4, 12, true, [](Image& img, int f, float) {
    for (int k = 0; k < 3; ++k)
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
          // The three layers have heights 13, 10 and 7 and are drawn from cool to hot. The sway of
          // 1.6 per frame below is about a quarter of a circle, which suits the 4 frames.
          float yy = (15 - y) / (13.f - k * 3);
          if (yy > 1) continue;
          float half = (5.f - k * 1.4f) * std::sqrt(std::max(0.f, 1 - yy));
          if (std::abs(x + 0.5f - 8 - std::sin(y * 0.6f + f * 1.6f) * yy) < half) img.Set(x, y, FirePal()[3 - k]);
        }
  }, "burning status over a character"));
  v.push_back(Strip("Effects/FieryTrail", 16, 16, 4, 10, true, [](Image& img, int f, float) {
    for (int i = 0; i < 3; ++i)
      for (int k = 0; k < 2; ++k) {
        // The remainder gives the three flames different heights in any frame: 6, 8 and 10 on
        // frame 0, then shifted along by one. The inner, hotter flame (k = 1) is 3 pixels shorter
        // and one pixel narrower on each side.
        int cx = 4 + i * 4, h = 6 + ((i + f) % 3) * 2 - k * 3;
        for (int y = 0; y < h; ++y)
          for (int x = -2 + k; x <= 2 - k; ++x)
            if (std::abs(x) <= (h - y) / 2 + 1) img.Set(cx + x, 14 - y, FirePal()[3 - k]);
      }
    for (int x = 1; x < 15; ++x) img.Blend(x, 15, Rgba{60, 20, 20, 140});
  }, "ground fire patch"));
  v.push_back(Strip("Effects/Spikes", 32, 16, 5, 16, false, [](Image& img, int, float t) {
    // The spikes shoot up in the first half and then stay: the factor is 0, 0.4, 0.8, 1 and 1 over
    // the 5 frames, so the first frame shows bare ground and the last is safe to hold.
    float k = t < 0.5f ? t * 2 : 1.f;
    Ramp st = MakeRamp("#b8b0a0");
    Image l(32, 16);
    for (int i = 0; i < 5; ++i) {
      float x = 4 + i * 6, h = (i % 2 ? 9.f : 13.f) * k;
      FillPolygon(l, {{x - 3, 15}, {x, 15 - h}, {x + 3, 15}}, st.base);
      // The same triangle cut off at its middle repaints the left half in the light shade, which
      // makes the spike look lit from the left.
      FillPolygon(l, {{x - 3, 15}, {x, 15 - h}, {x, 15}}, st.light);
    }
    Outline(l, Ink());
    img.Draw(l, 0, 0);
    for (int x = 0; x < 32; ++x) img.Blend(x, 15, Rgba{70, 50, 40, 200});
  }, "spikes bursting out of the ground; hold the last frame"));
  auto strike = [](const std::string& name, Rgba outer, Rgba core) {
    return Strip(name, 24, 64, 4, 16, false, [=](Image& img, int f, float t) {
      // The bolt shows on the first three frames with a new zigzag each time, and its upper end
      // shifts between x = 11 and x = 14 while the foot stays at (12, 58). The last frame has only
      // the spreading ring.
      if (t < 0.75f) {
        Glow(img, 12, 56, 12, outer, 0.5f);
        Bolt(img, 12 + (f % 2) * 3 - 1, 0, 12, 58, 7, 4.f, 41 + f, outer, core);
      }
      Ring(img, 12, 58, 3 + t * 8, 1.5f, WithAlpha(core, static_cast<uint8_t>(255 * (1 - t))));
    }, "a strike from the sky; the pivot is the impact point at the bottom");
  };
  Effect l1 = strike("Effects/Lightning", Hex("#ffe040"), Hex("#fffbe0"));
  // The bolt lands on row 58 of 64, 6 rows above the lower edge or about 0.1 of the height. If the
  // impact point or the canvas height changes, this value has to change too. It is set before
  // push_back because the vector stores a copy.
  l1.pivotY = 0.1f;
  v.push_back(l1);
  Effect l2 = strike("Effects/LightningBoss", Hex("#c050ff"), Hex("#f8e8ff"));
  l2.pivotY = 0.1f;
  v.push_back(l2);
  v.push_back(Strip("Effects/MagicChargeEffect", 16, 16, 4, 12, true, [](Image& img, int, float t) {
    Glow(img, 8, 8, 7, Hex("#ffb040"), 0.3f + t * 0.3f);
    for (int i = 0; i < 6; ++i) {
      // The motes draw in from radius 7 to about 3.9 while turning, as if gathering at the centre.
      float a = i * kPi / 3 + t * kPi, r = 7 * (1 - t * 0.6f);
      img.Set(static_cast<int>(8 + std::cos(a) * r), static_cast<int>(8 + std::sin(a) * r), Hex("#fff0a0"));
    }
  }, "spell charge at the caster's hand"));
  v.push_back(Strip("Effects/FireBallCharge", 16, 16, 4, 12, true, [](Image& img, int, float t) {
    Glow(img, 8, 8, 7, Hex("#ff7030"), 0.4f + t * 0.3f);
    // The cast drops the fraction, so the radius over the four frames is 1, 1, 2 and 3.
    img.FillCircle(8, 8, 1 + static_cast<int>(t * 3), Hex("#ffd070"));
  }));
  v.push_back(Still("Effects/TitanChain", 16, 8, [](Image& img) {
    Image l(16, 8);
    // The rings are centred 8 pixels apart on a 16-pixel segment, so segments laid end to end keep
    // the same spacing between rings.
    Ring(l, 4, 4, 2.6f, 1.4f, Hex("#9aa2b0"));
    Ring(l, 12, 4, 2.6f, 1.4f, Hex("#9aa2b0"));
    l.FillRect(6, 3, 4, 2, Hex("#c8d0dc"));
    Outline(l, Ink());
    img.Draw(l, 0, 0);
  }, "one chain segment; repeat along the chain"));
  return v;
}

// ---------------------------------------------------------------- devices

std::vector<Effect> Devices() {
  std::vector<Effect> v;
  // Trap frames: 0 just placed (closed), 1 armed (jaws open), 2 snapping, 3 sprung (shut, poison burst).
  v.push_back(Strip("Effects/Trap", 16, 16, 4, 10, false, [](Image& img, int f, float) {
    // Seen from above: a round base plate; open jaws lie around it as two toothed arcs, and
    // spring shut into one toothed bar across the middle.
    Ramp iron = MakeRamp("#9aa0aa");
    // The tests on f below fix the meaning of each frame, and the note lists the same numbers for
    // whoever plays the strip, so the two must change together.
    Image l(16, 16);
    l.FillEllipse(8, 9, 5, 3, iron.shadow);
    l.FillEllipse(8, 9, 2, 1, f == 1 ? Hex("#80ff40") : iron.outline);
    if (f == 0 || f == 1) {
      float open = f == 1 ? 1.f : 0.6f;
      for (int side = -1; side <= 1; side += 2) {
        // The jaw arcs bulge 4.8 pixels from the middle when placed and the full 6 when armed.
        float ry = 3 + 3 * open;
        for (int i = 0; i <= 12; ++i) {
          float a = kPi * i / 12;
          // Thirteen points trace half an ellipse from x = 1 to x = 15; side picks the upper (-1)
          // or lower (+1) jaw. Subtracting side from y therefore always steps towards the middle,
          // which is where the teeth belong.
          int x = static_cast<int>(std::lround(8 - std::cos(a) * 7)), y = static_cast<int>(std::lround(9 + side * std::sin(a) * ry));
          l.Set(x, y, iron.light);
          if (i % 3 == 1) l.Set(x, y - side, iron.highlight);  // teeth pointing in
        }
      }
    } else {
      int y = 9;
      l.Line(1, y, 14, y, iron.light);
      // Teeth alternate, even columns above the bar and odd columns below, so the closed jaws look
      // interlocked.
      for (int x = 2; x < 14; x += 2) {
        l.Set(x, y - 1, iron.highlight);
        l.Set(x + 1, y + 1, iron.highlight);
      }
      if (f == 2)
        for (int x = 1; x < 15; x += 3) l.Set(x, y - 3, Hex("#ffffff"));
    }
    Outline(l, Ink());
    img.Draw(l, 0, 0);
    // The poison is drawn on the image after the outlined layer, so it gets no ink edge and lies
    // over the trap.
    if (f == 3)
      for (int i = 0; i < 6; ++i) {
        float a = i * kPi / 3;
        img.Blend(static_cast<int>(8 + std::cos(a) * 7), static_cast<int>(9 + std::sin(a) * 5), Rgba{150, 255, 80, 230});
        img.Blend(static_cast<int>(8 + std::cos(a) * 6), static_cast<int>(8 + std::sin(a) * 4), Rgba{200, 255, 140, 180});
      }
  }, "0 placed, 1 armed, 2 snapping, 3 sprung; the trap event fires on frame 2"));
  // Ballista: faces left. Frames 0 idle, 1 drawn back, 2 release (fire event), 3 recoil, 4 recover, 5 idle.
  v.push_back(Strip("Effects/Ballista", 32, 32, 6, 10, false, [](Image& img, int f, float) {
    Ramp wood = MakeRamp("#a8743e"), iron = MakeRamp("#8a909c");
    Image l(32, 32);
    // Recoil moves the stock, the arms and the block to the right by 2 pixels and then 1, while
    // the three legs keep fixed coordinates, so the weapon appears to slide on its stand. Frame 5
    // has neither recoil nor draw and equals frame 0.
    float recoil = f == 3 ? 2.f : f == 4 ? 1.f : 0.f;
    float draw = f == 1 ? 3.f : f == 2 ? 0.f : 0.f;
    ThickLine(l, 10, 30, 16, 20, 2.5f, wood.shadow);
    ThickLine(l, 24, 30, 16, 20, 2.5f, wood.shadow);
    ThickLine(l, 16, 30, 16, 20, 2.f, wood.base);
    float bx = 5 + recoil;
    ThickLine(l, bx, 18, 28 + recoil, 18, 3.f, wood.base);
    ThickLine(l, bx, 17, 28 + recoil, 17, 1.f, wood.light);
    // The weapon is symmetric about row 18, so the lower arm and string end at 36 - tipY: rows 6
    // and 30 at rest. When drawn, the tips move 3 pixels back and about 1 pixel inwards.
    float tipY = 6 + draw * 0.3f;
    ThickLine(l, bx + 2, 17, bx + 6 + draw, tipY, 2.f, wood.light);
    ThickLine(l, bx + 2, 19, bx + 6 + draw, 30 - tipY + 6, 2.f, wood.light);
    // The point where both halves of the string meet moves from x = 14 to x = 20 when the weapon
    // is drawn.
    float sx = 14 + draw * 2;
    l.Line(static_cast<int>(bx + 6 + draw), static_cast<int>(tipY), static_cast<int>(sx), 18, Hex("#e8e0d0"));
    l.Line(static_cast<int>(bx + 6 + draw), static_cast<int>(36 - tipY), static_cast<int>(sx), 18, Hex("#e8e0d0"));
    // The loaded bolt is missing on frames 2 and 3, so it disappears on the frame that the note
    // gives for launching the projectile, and it is back on frame 4.
    if (f != 2 && f != 3) {
      l.Line(static_cast<int>(bx - 2), 18, static_cast<int>(sx), 18, wood.highlight);
      FillPolygon(l, {{bx - 5, 18.5f}, {bx - 1, 16}, {bx - 1, 21}}, iron.light);
    }
    l.FillRect(22 + static_cast<int>(recoil), 15, 5, 6, iron.base);
    Outline(l, Ink());
    img.Draw(l, 0, 0);
    if (f == 2) {
      Glow(img, 4, 18, 5, Hex("#fff0c0"), 0.6f);
      for (int i = 0; i < 3; ++i) img.Set(1 + i, 14 + i * 4, Hex("#ffffff"));
    }
  }, "faces left (-x); clip \"play\" = frames 0-5, FireProjectile event on frame 2; idle = frame 0"));
  return v;
}

// ---------------------------------------------------------------- markers and pickups

std::vector<Effect> Markers() {
  std::vector<Effect> v;
  v.push_back(Strip("Effects/LevelUpEffect", 48, 48, 8, 12, false, [](Image& img, int, float t) {
    Glow(img, 24, 30, 22, Hex("#ffe070"), 0.55f * (1 - t * 0.7f));
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 48; ++x) {
        // A beam that narrows from 8 pixels to about 3.8 on each side. Its top edge rises from row
        // 44 by 60 * t, so frame 0 has no beam, frame 1 reaches row 37 and the last two frames
        // fill the column to the top.
        float d = std::abs(x + 0.5f - 24) / (8 * (1 - t * 0.6f));
        if (d < 1 && y < 44 && y > 44 - t * 60) img.Blend(x, y, Rgba{255, 240, 160, static_cast<uint8_t>(170 * (1 - d) * (1 - t * 0.6f))});
      }
    Ring(img, 24, 40, 6 + t * 16, 1.5f, WithAlpha(Hex("#fff0a0"), static_cast<uint8_t>(255 * (1 - t))));
    for (int i = 0; i < 8; ++i) {
      float a = i * kPi / 4;
      Sparkle(img, static_cast<int>(24 + std::cos(a) * (6 + t * 14)), static_cast<int>(30 - t * 16 + std::sin(a) * 6), Hex("#ffe070"));
    }
  }));
  auto spark = [](const std::string& name, Rgba c, Rgba core) {
    return Strip(name, 16, 16, 4, 20, false, [=](Image& img, int, float t) {
      // The six rays run from 40% of r to r, so they leave the centre as r grows from 2 to 6.5.
      // The star fills that centre on the first two frames and is then dropped.
      float r = 2 + t * 6;
      uint8_t a = static_cast<uint8_t>(255 * (1 - t * 0.7f));
      for (int i = 0; i < 6; ++i) {
        float ang = i * kPi / 3 + 0.3f;
        img.Line(static_cast<int>(8 + std::cos(ang) * r * 0.4f), static_cast<int>(8 + std::sin(ang) * r * 0.4f),
                 static_cast<int>(8 + std::cos(ang) * r), static_cast<int>(8 + std::sin(ang) * r), WithAlpha(c, a));
      }
      if (t < 0.5f) Star(img, 8, 8, 4 - t * 4, 1.5f, 4, core);
    });
  };
  v.push_back(spark("Effects/HitSpark", Hex("#ffe070"), Hex("#ffffff")));
  v.push_back(spark("Effects/HitSparkMagic", Hex("#c090ff"), Hex("#f8f0ff")));
  v.push_back(spark("Effects/HitSparkBlood", Hex("#d83040"), Hex("#ff9aa0")));
  v.push_back(Strip("Effects/TargetLock", 24, 24, 4, 8, true, [](Image& img, int, float t) {
    // The brackets move inwards by 0, 1, 2 and 1 pixels over the four frames, always a whole
    // number so that the lines stay sharp.
    int o = static_cast<int>(std::round(std::sin(t * kPi) * 2));
    Rgba c = Hex("#ff4a4a");
    // Only the top-left bracket is ever drawn; quarter turns of the square layer put it in the
    // other corners. It is outlined before turning, so all four match.
    for (int q = 0; q < 4; ++q) {
      Image corner(24, 24);
      corner.FillRect(1 + o, 1 + o, 6, 2, c);
      corner.FillRect(1 + o, 1 + o, 2, 6, c);
      Outline(corner, Ink());
      img.Draw(Rotated90(corner, q), 0, 0);
    }
  }, "brackets around the locked target"));
  v.push_back(Strip("Effects/HunterMark", 16, 16, 4, 8, true, [](Image& img, int, float t) {
    Ring(img, 8, 8, 5.5f + std::sin(t * kPi), 1.2f, Hex("#ff4a4a"));
    img.FillRect(7, 1, 2, 4, Hex("#ff8a8a"));
    img.FillRect(7, 11, 2, 4, Hex("#ff8a8a"));
    img.FillRect(1, 7, 4, 2, Hex("#ff8a8a"));
    img.FillRect(11, 7, 4, 2, Hex("#ff8a8a"));
  }));
  v.push_back(Strip("Effects/DamageAmpIndicator", 12, 12, 4, 8, true, [](Image& img, int, float t) {
    Glow(img, 6, 6, 6, Hex("#ffe040"), 0.3f + 0.2f * std::sin(t * kPi));
    // The seed does not include the frame, so the bolt keeps its shape and only the glow pulses.
    Bolt(img, 7, 1, 5, 11, 3, 1.5f, 3, Hex("#ffe040"), Hex("#ffffff"));
  }));
  auto buff = [](const std::string& name, Rgba c) {
    return Strip(name, 16, 16, 4, 8, true, [c](Image& img, int, float t) {
      for (int i = 0; i < 2; ++i) {
        // Two chevrons, 5 pixels apart, climb 2 pixels per frame and wrap after 10. Each has its
        // own layer, so it gets a complete outline even when the two come close.
        float y = 12 - std::fmod(t * 8 + i * 5, 10.f);
        Image l(16, 16);
        ThickLine(l, 4, y + 3, 8, y - 1, 1.6f, c);
        ThickLine(l, 8, y - 1, 12, y + 3, 1.6f, c);
        Outline(l, Ink());
        img.Draw(l, 0, 0);
      }
    }, "rising chevrons over a buffed character");
  };
  v.push_back(buff("Effects/Speed", Hex("#60d8ff")));
  v.push_back(buff("Effects/BuffIndicator", Hex("#80ff80")));
  v.push_back(Strip("Effects/Stars", 24, 12, 4, 10, true, [](Image& img, int, float t) {
    Image l(24, 12);
    for (int i = 0; i < 3; ++i) {
      // The stars advance by a third of a circle per loop, exactly the gap between them, so each
      // takes the next one's place. A positive sine is the lower, nearer half of the flattened
      // orbit, where the brighter colour is used.
      float a = t * 2 * kPi / 3 + i * 2 * kPi / 3;
      Star(l, 12 + std::cos(a) * 8, 6 + std::sin(a) * 2.5f, 3.6f, 1.5f, 5, std::sin(a) > 0 ? Hex("#ffe060") : Hex("#d8a830"));
    }
    Outline(l, Ink());
    img.Draw(l, 0, 0);
  }, "stun stars circling over a head"));
  v.push_back(Strip("Effects/Soul", 16, 16, 4, 8, true, [](Image& img, int f, float t) {
    Glow(img, 8, 8, 8, Hex("#80ffe0"), 0.35f);
    Image l(16, 16);
    FillPolygon(l, {{8, 2.f + f % 2}, {12, 8}, {11, 13}, {8, 14}, {5, 13}, {4, 8}}, Hex("#a0fff0"));
    l.Set(6, 8, Ink());
    l.Set(9, 8, Ink());
    Outline(l, WithAlpha(Hex("#2a8a7a"), 220));
    // Fading after the outline makes the body, the eyes and the edge equally translucent.
    Fade(l, 0.85f);
    // The cast drops the fraction, so the soul is drawn 0, 0, 1 and 1 pixels higher over the four
    // frames.
    img.Draw(l, 0, static_cast<int>(-t * 2));
  }, "a soul rising from a fallen enemy"));
  v.push_back(Strip("Effects/DashEffect", 32, 16, 4, 16, false, [](Image& img, int, float t) {
    for (int i = 0; i < 4; ++i) {
      int y = 3 + i * 3;
      // Lower streaks are shorter, and all shrink with time: 24 pixels for the first at t = 0, 9
      // for the last at t = 0.75.
      int len = static_cast<int>((24 - i * 3) * (1 - t * 0.5f));
      for (int x = 0; x < len; ++x) img.Blend(31 - x - static_cast<int>(t * 6), y, Rgba{230, 240, 255, static_cast<uint8_t>(200 * (1 - t) * x / len)});
    }
  }, "speed streaks trailing to the left of a dash to the right"));
  v.push_back(Strip("Effects/MoveDust", 8, 8, 4, 12, false, [](Image& img, int, float t) {
    // The radius is 1, 1, 2 and 2 over the four frames, while the alpha falls from 200 to 50.
    int r = 1 + static_cast<int>(t * 2.5f);
    img.FillCircle(4, 5, r, Rgba{200, 186, 160, static_cast<uint8_t>(200 * (1 - t))});
    img.Set(4 - r, 4, Rgba{230, 220, 200, static_cast<uint8_t>(180 * (1 - t))});
  }));
  v.push_back(Strip("Effects/GoldCoin", 8, 8, 6, 12, true, [](Image& img, int f, float) {
    // Half-widths of the coin, one per frame: face-on at index 0, edge-on at index 3, and mirrored
    // on the way back so that the loop closes. It is indexed by f without a check, so it needs as
    // many entries as the strip has frames.
    static const float widths[] = {3.5f, 2.8f, 1.6f, 0.6f, 1.6f, 2.8f};
    Image l(8, 8);
    float w = widths[f];
    LitEllipse(l, 4, 4, std::max(0.6f, w), 3.5f, MakeRamp("#f0b830"), 0.1f);
    // The mark in the middle shows on frames 0, 1 and 5, where the coin is wide enough to leave
    // gold around it.
    if (w > 2) l.Set(4, 4, Hex("#a07010"));
    Outline(l, Ink());
    img.Draw(l, 0, 0);
  }, "a spinning gold coin on the ground"));
  auto glow = [](const std::string& name, Rgba c, int size) {
    return Strip(name, size, size, 4, 6, true, [c, size](Image& img, int, float t) {
      float s = size / 2.f;
      Glow(img, s, s + size * 0.1f, s, c, 0.45f + 0.2f * std::sin(t * kPi));
      for (int i = 0; i < 3; ++i) {
        float a = t * kPi + i * 2.1f;
        img.Blend(static_cast<int>(s + std::cos(a) * s * 0.6f), static_cast<int>(s + std::sin(a) * s * 0.4f), WithAlpha(Mix(c, Hex("#ffffff"), 0.6f), 220));
      }
    }, "pulsing glow under a ground item");
  };
  v.push_back(glow("Effects/RarityGlow_Common", Hex("#d8d8e0"), 24));
  v.push_back(glow("Effects/RarityGlow_Uncommon", Hex("#40e060"), 24));
  v.push_back(glow("Effects/RarityGlow_Rare", Hex("#4a6aff"), 24));
  v.push_back(glow("Effects/RarityGlow_Legendary", Hex("#ffd020"), 24));
  v.push_back(glow("Effects/DroppedItemGlow", Hex("#fff0c0"), 24));
  v.push_back(glow("Effects/ChestGlow", Hex("#ffd870"), 32));
  v.push_back(Strip("Effects/Firefly", 6, 6, 2, 4, true, [](Image& img, int f, float) {
    // Two frames blink the halo between strengths 0.5 and 0.9, while the 2x2 core stays lit.
    Glow(img, 3, 3, 3, Hex("#e0ff80"), f ? 0.9f : 0.5f);
    img.Set(2, 2, Hex("#ffffe0"));
    img.Set(3, 2, Hex("#ffffe0"));
    img.Set(2, 3, Hex("#ffffe0"));
    img.Set(3, 3, Hex("#ffffe0"));
  }));
  v.push_back(Still(
      "Effects/WaypointIndicator", 12, 14,
      [](Image& img) {
        // A gold marker pointing down at the place the tutorial sends the hero to.
        FillPolygon(img, {{1, 1}, {11, 1}, {11, 6}, {6, 13}, {1, 6}}, Hex("#ffd040"));
        // A smaller, paler copy inside the first shape leaves a gold border. With no glow
        // underneath, the outline can be added to the image directly, and the shape keeps a pixel
        // free on each side for it.
        FillPolygon(img, {{3, 3}, {9, 3}, {9, 6}, {6, 10}, {3, 6}}, Hex("#fff4b0"));
        Outline(img, Ink());
      },
      "the tutorial's marker over the place to walk to; points down"));
  v.push_back(Still("Sprites/Circle", 32, 32, [](Image& img) {
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // The distance is scaled so that 1 is the edge of the canvas. The alpha rises from 110 in
        // the middle to about 209 at 0.9, then jumps to 255 for the rim. Plain white adds no hue
        // of its own when the disc is tinted.
        float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
        if (d <= 1) img.Set(x, y, Rgba{255, 255, 255, static_cast<uint8_t>(d > 0.9f ? 255 : 110 + 110 * d)});
      }
  }, "white aura disc with a solid rim; tint it"));
  return v;
}

}  // namespace fx
