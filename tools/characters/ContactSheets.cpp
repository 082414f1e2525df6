/*
 * Lays out contact sheets and saves them as PNG files. Three of the four pages go through the
 * composer: Sheet() turns a look's part strings into a full animation sheet, Cell() crops and
 * enlarges one frame of it, and the result is pasted into a grid. Overview() skips the composer
 * and crops the stored layer pictures directly. A look that cannot be composed shows as magenta
 * and does not stop the page, so the returned bool tells only whether the PNG was saved.
 */
#include "tools/characters/ContactSheets.hpp"

#include <algorithm>
#include <cstdio>

#include "tools/characters/Skeleton.hpp"
#include "tools/common/TinyFont.hpp"

namespace characters {

using tools::Image;
using tools::Rgba;
using tools::TinyFont;

namespace {

const Rgba kBackdrop{58, 68, 62, 255};
const Rgba kCell{74, 86, 78, 255};
const Rgba kLabel{235, 235, 220, 255};
const Rgba kGround{96, 110, 98, 255};

// The part of a frame a character uses.
constexpr int kCropX = 8, kCropY = 18, kCropW = 48, kCropH = 44;

// Crops 48x44 pixels, starting 8 right and 18 down inside the frame, and enlarges last so the
// ground line grows with the figure. At scale 3 a cell is 144x132.
Image Cell(const SheetImage& sheet, int row, int frame, int scale) {
  Image cell(kCropW, kCropH, kCell);
  // The line the feet stand on, so jumps and falls read.
  cell.FillRect(0, 56 - kCropY, kCropW, 1, kGround);
  int ox = Skeleton::FrameLeft(frame) + kCropX, oy = Skeleton::FrameTop(row) + kCropY;
  for (int y = 0; y < kCropH; ++y)
    for (int x = 0; x < kCropW; ++x) cell.Blend(x, y, sheet.Get(ox + x, oy + y));
  return cell.Scaled(scale);
}

bool Save(const Image& img, const std::string& path) {
  if (img.SavePng(path)) return true;
  std::fprintf(stderr, "characters: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

// Leaves a drawable sheet in `out` either way. After a failure it is rebuilt at full size, so a
// crop of any frame hits opaque magenta whatever Compose left behind.
bool ContactSheets::Sheet(const Parts& parts, SheetImage& out) const {
  std::string error;
  if (composer_.Compose(parts, out, error)) return true;
  std::fprintf(stderr, "characters: cannot compose a contact sheet look: %s\n", error.c_str());
  out = SheetImage(Skeleton::kSheetWidth, Skeleton::kSheetHeight);
  for (auto& c : out.Pixels()) c = {255, 0, 255, 255};
  return false;
}

bool ContactSheets::Presets(const std::string& path, const std::vector<NamedLook>& looks) const {
  // Per look: Idle 0 and the look's typical attack frame, each at 4x, name above.
  const int scale = 4, cw = kCropW * scale, ch = kCropH * scale, label = 14, pad = 8, perRow = 4;
  const int boxW = cw * 2 + pad * 3, boxH = ch + label + pad * 2;
  // Rounds up: 5 looks at 4 per row give (5 + 3) / 4 = 2 rows.
  int rows = (int(looks.size()) + perRow - 1) / perRow;
  Image img(boxW * perRow, boxH * rows, kBackdrop);
  for (size_t i = 0; i < looks.size(); ++i) {
    int bx = int(i % perRow) * boxW, by = int(i / perRow) * boxH;
    SheetImage sheet;
    Sheet(looks[i].parts, sheet);
    TinyFont::Draw(img, bx + pad, by + pad, std::to_string(i + 1) + " " + looks[i].name, kLabel, 2);
    img.Draw(Cell(sheet, Skeleton::RowIndex("Idle"), 0, scale), bx + pad, by + pad + label);
    // The ternary makes a new string, which the const reference keeps alive for the loop body. A
    // look without a weapon gets an empty string, matches none of the words below and shows Slash.
    const std::string& weapon = looks[i].parts.count("Weapon") ? looks[i].parts.at("Weapon") : "";
    bool bow = weapon.find("Bow") != std::string::npos;
    bool staff = weapon.find("Staff") != std::string::npos || weapon.find("Wand") != std::string::npos ||
                 weapon.find("Stick") != std::string::npos;
    int row = Skeleton::RowIndex(bow ? "Shot" : staff ? "Jab" : "Slash");
    img.Draw(Cell(sheet, row, bow ? 1 : staff ? 1 : 2, scale), bx + pad * 2 + cw, by + pad + label);
  }
  return Save(img, path);
}

bool ContactSheets::Animations(const std::string& path, const std::vector<NamedLook>& heroes) const {
  // Rows top to bottom as in the sheet (Idle first); one block of four frames per look.
  const int scale = 3, cw = kCropW * scale, ch = kCropH * scale, left = 80, top = 20, gap = 12;
  const int blockW = cw * Skeleton::kFrames + gap;
  Image img(left + blockW * int(heroes.size()), top + ch * Skeleton::kRows, kBackdrop);
  for (size_t h = 0; h < heroes.size(); ++h) {
    SheetImage sheet;
    Sheet(heroes[h].parts, sheet);
    int bx = left + int(h) * blockW;
    TinyFont::Draw(img, bx, 4, heroes[h].name, kLabel, 2);
    // Counting `r` down puts row 0 on the bottom line. The label loop below must run the same way,
    // or the names no longer match the frames.
    for (int r = Skeleton::kRows - 1, line = 0; r >= 0; --r, ++line)
      for (int f = 0; f < Skeleton::kFrames; ++f) img.Draw(Cell(sheet, r, f, scale), bx + f * cw, top + line * ch);
  }
  for (int r = Skeleton::kRows - 1, line = 0; r >= 0; --r, ++line)
    TinyFont::Draw(img, 4, top + line * ch + ch / 2 - 5, Skeleton::RowNames()[r], kLabel, 2);
  return Save(img, path);
}

bool ContactSheets::Items(const std::string& path, const Parts& base, const std::vector<ItemPicture>& items) const {
  // Each item worn by a plain body: Idle 0 and Ready 0 at 3x, grouped by slot, name above.
  const int scale = 3, cw = kCropW * scale, ch = kCropH * scale, label = 14, pad = 6, perRow = 6;
  const int boxW = cw * 2 + pad * 3, boxH = ch + label + pad * 2;
  int rows = (int(items.size()) + perRow - 1) / perRow;
  Image img(boxW * perRow, boxH * rows, kBackdrop);
  for (size_t i = 0; i < items.size(); ++i) {
    // A copy, so one item does not carry over to the next; a base part in the same layer is
    // replaced.
    Parts parts = base;
    const ItemPicture& it = items[i];
    parts[it.layer] = it.name;
    SheetImage sheet;
    Sheet(parts, sheet);
    int bx = int(i % perRow) * boxW, by = int(i / perRow) * boxH;
    TinyFont::Draw(img, bx + pad, by + pad, it.group + " " + it.name, kLabel, 2);
    img.Draw(Cell(sheet, Skeleton::RowIndex("Idle"), 0, scale), bx + pad, by + pad + label);
    int row = Skeleton::RowIndex(it.layer == "Shield" ? "Block" : it.layer == "Weapon" ? "Slash" : "Run");
    // Bows in the Weapon layer were given Slash above, so the group has the last word.
    if (it.group == "Bow") row = Skeleton::RowIndex("Shot");
    img.Draw(Cell(sheet, row, 1, scale), bx + pad * 2 + cw, by + pad + label);
  }
  return Save(img, path);
}

bool ContactSheets::Overview(const std::string& path) const {
  // Every layer picture on its own, Idle 0 at 2x, one line per layer.
  const int scale = 2, cw = kCropW * scale, ch = kCropH * scale, left = 70, perRow = 18;
  std::vector<std::pair<std::string, std::vector<const LayerPicture*>>> byLayer;
  for (const auto& layer : PictureSet::LayerOrder()) {
    std::vector<const LayerPicture*> pics;
    for (const auto& p : set_.All())
      if (p.layer == layer) pics.push_back(&p);
    byLayer.push_back({layer, pics});
  }
  int lines = 0;
  // An empty layer still takes one line for its label; 19 pictures at 18 per line take 2. The same
  // formula advances `line` below, and both must agree or rows fall outside the image.
  for (auto& [layer, pics] : byLayer) lines += std::max<int>(1, (int(pics.size()) + perRow - 1) / perRow);
  Image img(left + cw * perRow, ch * lines, kBackdrop);
  int line = 0;
  for (auto& [layer, pics] : byLayer) {
    TinyFont::Draw(img, 4, line * ch + ch / 2 - 5, layer, kLabel, 2);
    for (size_t i = 0; i < pics.size(); ++i) {
      int x = left + int(i % perRow) * cw, y = (line + int(i / perRow)) * ch;
      img.Draw(Cell(pics[i]->sheet, Skeleton::RowIndex("Idle"), 0, scale), x, y);
    }
    line += std::max<int>(1, (int(pics.size()) + perRow - 1) / perRow);
  }
  return Save(img, path);
}

}  // namespace characters
