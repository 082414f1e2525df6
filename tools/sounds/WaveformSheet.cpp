/*
 * Draws a contact sheet of audio clips, one labelled waveform strip per clip. AddEffect and
 * AddMusic queue rows, and Render sizes the image from the row counts, then has DrawStrip paint
 * each row. Effects fill two columns at the top, while music gets taller strips across the full
 * width below. The rows hold pointers to the clips, so the clips must stay alive and in place
 * until Render has returned.
 */
#include "tools/sounds/WaveformSheet.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/common/TinyFont.hpp"

namespace tools::sounds {

namespace {
constexpr int kMargin = 8;
constexpr int kLabelWidth = 184;
constexpr int kEffectStripWidth = 346;
constexpr int kEffectHeight = 40;
constexpr int kMusicHeight = 64;
constexpr int kColumnGap = 12;
constexpr int kColumns = 2;
// 2 * 8 + 2 * (184 + 346) + 12 = 1088 pixels. The single gap is right for two columns only; more
// would need a gap between each pair.
constexpr int kSheetWidth = kMargin * 2 + kColumns * (kLabelWidth + kEffectStripWidth) + kColumnGap;
constexpr float kClipLevel = 0.999f;

struct Tint {
  const char* body;
  const char* core;
};

Tint TintOf(WaveformSheet::Group group) {
  switch (group) {
    case WaveformSheet::Group::GameplayKey: return {"#3f8fc4", "#a8e4ff"};
    case WaveformSheet::Group::InterfaceList: return {"#3f9c5a", "#b8f0c0"};
    case WaveformSheet::Group::Extra: return {"#b07a34", "#ffd9a8"};
    case WaveformSheet::Group::Music: return {"#7a56b8", "#dcc8ff"};
  }
  return {"#808080", "#ffffff"};
}

std::string Stats(const Clip& clip) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2fS PK %.2f RMS %.2f", clip.Seconds(), clip.Peak(), clip.Rms());
  return text;
}
}  // namespace

void WaveformSheet::AddEffect(const std::string& name, const Clip& clip, Group group) {
  effects_.push_back({name, &clip, group});
}
void WaveformSheet::AddMusic(const std::string& name, const Clip& clip) { music_.push_back({name, &clip, Group::Music}); }

// Paints the label and figures on the left and the waveform on the right. The bottom 4 pixels of
// the height are left bare to separate stacked rows.
void WaveformSheet::DrawStrip(Image& image, int x, int y, int width, int height, const Row& row) {
  const Tint tint = TintOf(row.group);
  const Rgba background = Hex("#1b1f2a"), axis = Hex("#3a4050"), body = Hex(tint.body), core = Hex(tint.core),
             clipped = Hex("#ff4040");
  TinyFont::Draw(image, x, y + 4, row.name, Hex("#e8e8e8"), 2);
  TinyFont::Draw(image, x, y + 18, Stats(*row.clip), Hex("#9098a8"), 1);
  const int sx = x + kLabelWidth;
  const int sw = width - kLabelWidth;
  image.FillRect(sx, y, sw, height - 4, background);
  const int mid = y + (height - 4) / 2;
  // For a 40-pixel row this is 17, so a sample of 1.0 stops just inside the 36-pixel background.
  const float half = static_cast<float>((height - 4) / 2 - 1);
  image.Line(sx, mid, sx + sw - 1, mid, axis);
  const auto& samples = row.clip->Samples();
  const size_t n = samples.size();
  // An empty clip keeps its label, background and axis but gets no waveform.
  if (n == 0) return;
  for (int col = 0; col < sw; ++col) {
    const size_t from = n * static_cast<size_t>(col) / static_cast<size_t>(sw);
    // Each column covers its share of the samples: 44100 over 346 columns puts samples 0 to 126 in
    // the first. A clip with fewer samples than columns would give empty ranges, so at least one
    // sample is taken, which also keeps the divisor of the RMS above zero.
    const size_t to = std::max(from + 1, n * static_cast<size_t>(col + 1) / static_cast<size_t>(sw));
    // Starting both at zero makes the bar always touch the axis, even if the column's samples
    // share one sign.
    float lo = 0.0f, hi = 0.0f;
    double energy = 0.0;
    bool over = false;
    for (size_t i = from; i < to && i < n; ++i) {
      lo = std::min(lo, samples[i]);
      hi = std::max(hi, samples[i]);
      energy += static_cast<double>(samples[i]) * samples[i];
      over = over || std::fabs(samples[i]) >= kClipLevel;
    }
    const float rms = static_cast<float>(std::sqrt(energy / static_cast<double>(to - from)));
    const int px = sx + col;
    // Image y grows downwards, hence the subtraction: hi lands above the axis and the negative lo
    // below it.
    image.Line(px, mid - static_cast<int>(hi * half), px, mid - static_cast<int>(lo * half), body);
    image.Line(px, mid - static_cast<int>(rms * half), px, mid + static_cast<int>(rms * half), core);
    // Ticks at both edges of the background flag a clipped column, which one pixel of waveform
    // height could hide.
    if (over) {
      image.FillRect(px, y, 1, 3, clipped);
      image.FillRect(px, y + height - 7, 1, 3, clipped);
    }
  }
}

Image WaveformSheet::Render() const {
  // Rounds up, so 5 effects need 3 rows.
  const int effectRows = (static_cast<int>(effects_.size()) + kColumns - 1) / kColumns;
  const int titleHeight = 24;
  const int height = kMargin * 2 + titleHeight + effectRows * kEffectHeight + 16 +
                     static_cast<int>(music_.size()) * kMusicHeight;
  Image image(kSheetWidth, height, Hex("#10131a"));
  int x = kMargin;
  x += TinyFont::Draw(image, x, kMargin, "EFFECTS 44100 HZ: ", Hex("#f0c060"), 2);
  x += TinyFont::Draw(image, x, kMargin, "GAMEPLAY KEYS ", Hex(TintOf(Group::GameplayKey).core), 2);
  x += TinyFont::Draw(image, x, kMargin, "INTERFACE LISTS ", Hex(TintOf(Group::InterfaceList).core), 2);
  x += TinyFont::Draw(image, x, kMargin, "EXTRAS  ", Hex(TintOf(Group::Extra).core), 2);
  x += TinyFont::Draw(image, x, kMargin, "MUSIC 22050 HZ  ", Hex(TintOf(Group::Music).core), 2);
  TinyFont::Draw(image, x, kMargin, "RED TICKS: CLIPPED", Hex("#ff4040"), 2);
  const int top = kMargin + titleHeight;
  for (size_t i = 0; i < effects_.size(); ++i) {
    // Fills downwards first: with 5 effects in 3 rows, index 3 starts the second column. With no
    // effects effectRows is 0, but the loop body and its division never run.
    const int column = static_cast<int>(i) / effectRows;
    const int row = static_cast<int>(i) % effectRows;
    const int x = kMargin + column * (kLabelWidth + kEffectStripWidth + kColumnGap);
    DrawStrip(image, x, top + row * kEffectHeight, kLabelWidth + kEffectStripWidth, kEffectHeight, effects_[i]);
  }
  // The 16 pixels between effects and music are also counted in the image height above; change
  // both together.
  const int musicTop = top + effectRows * kEffectHeight + 16;
  for (size_t i = 0; i < music_.size(); ++i) {
    DrawStrip(image, kMargin, musicTop + static_cast<int>(i) * kMusicHeight, kSheetWidth - 2 * kMargin, kMusicHeight,
              music_[i]);
  }
  return image;
}

}  // namespace tools::sounds
