/*
 * Gathers pictures in memory and writes them out in one go. Add, which AddStrip also ends in,
 * checks each picture; a refused one is logged and sets broken_, so the generator can carry on and
 * report further mistakes before Write returns false. Write saves the PNGs, then the manifest,
 * then the contact sheets, and last removes stale files. Entry order is the order of adding, and
 * it carries through to the manifest and the full contact sheet.
 */
#include "tools/common/WorldAssetBook.hpp"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "tools/common/WorldDraw.hpp"

namespace tools::world {

namespace {

constexpr int kSheetWidth = 1280;
constexpr int kPad = 6;

// Groups by at most two leading folders: "UI/Circle" gives "UI", "A/B/C" and "A/B/C/D" give "A/B",
// and a name without a slash is its own group.
std::string GroupOf(const std::string& name) {
  size_t a = name.find('/');
  if (a == std::string::npos) return name;
  size_t b = name.find('/', a + 1);
  return b == std::string::npos ? name.substr(0, a) : name.substr(0, b);
}

std::string LeafOf(const std::string& name) {
  size_t a = name.rfind('/');
  return a == std::string::npos ? name : name.substr(a + 1);
}

void Checker(Image& img, int x, int y, int w, int h) {
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      // Squares of 4 pixels: (4,0) is odd, (4,4) is even again. Drawn under a picture, they show
      // where it is transparent.
      bool odd = ((i / 4) + (j / 4)) & 1;
      img.Set(x + i, y + j, odd ? Rgba{58, 54, 70, 255} : Rgba{70, 66, 84, 255});
    }
}

}  // namespace

WorldAssetBook::WorldAssetBook(std::string family) : family_(std::move(family)) {}

bool WorldAssetBook::ValidName(const std::string& name) {
  // Names become file paths, so empty folder parts are refused. The empty test must come first, as
  // front and back need a character.
  if (name.empty() || name.front() == '/' || name.back() == '/' || name.find("//") != std::string::npos)
    return false;
  // A dot is not accepted, so a name cannot contain ".." or bring its own extension.
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '/';
  });
}

void WorldAssetBook::Add(const std::string& name, const Image& img, AssetInfo info) {
  // Frames must divide the width exactly because Write stores the quotient as frameWidth: 96
  // pixels in 3 frames pass, 100 do not. Testing frames < 1 first keeps the remainder from
  // dividing by zero. For a duplicate name, the first picture stays.
  if (!ValidName(name) || Has(name) || img.Width() == 0 || img.Height() == 0 || info.frames < 1 ||
      img.Width() % info.frames != 0) {
    std::fprintf(stderr, "[%s] bad or duplicate picture '%s' (%dx%d, %d frames)\n", family_.c_str(),
                 name.c_str(), img.Width(), img.Height(), info.frames);
    broken_ = true;
    return;
  }
  entries_.push_back({name, img, std::move(info)});
}

void WorldAssetBook::AddStrip(const std::string& name, const std::vector<Image>& frames, float fps, bool loop,
                              AssetInfo info) {
  if (frames.empty()) {
    std::fprintf(stderr, "[%s] strip '%s' has no frames\n", family_.c_str(), name.c_str());
    broken_ = true;
    return;
  }
  int fw = frames[0].Width(), fh = frames[0].Height();
  Image strip(fw * static_cast<int>(frames.size()), fh);
  for (size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].Width() != fw || frames[i].Height() != fh) {
      std::fprintf(stderr, "[%s] strip '%s' frame %zu has a different size\n", family_.c_str(), name.c_str(), i);
      broken_ = true;
      return;
    }
    // The strip starts transparent, so blending a frame onto it copies its visible pixels
    // unchanged.
    strip.Draw(frames[i], static_cast<int>(i) * fw, 0);
  }
  // These three replace whatever the caller set in info; pivot, border and extra pass through.
  info.frames = static_cast<int>(frames.size());
  info.fps = fps;
  info.loop = loop;
  Add(name, strip, std::move(info));
}

void WorldAssetBook::AddShowcase(const std::string& label, const Image& img) { showcases_.push_back({label, img}); }

bool WorldAssetBook::Has(const std::string& name) const { return Find(name) != nullptr; }

// The pointer leads into entries_, so it may dangle after the next successful Add.
const Image* WorldAssetBook::Find(const std::string& name) const {
  for (auto& e : entries_)
    if (e.name == name) return &e.image;
  return nullptr;
}

// Works in two passes: first it places headers and pictures in rows, then it paints them, because
// the sheet's height is known only once the last row is closed. Placed items point at the stored
// pictures rather than copying them.
Image WorldAssetBook::ContactSheet(const std::vector<const Entry*>& entries, bool withShowcases, int scale,
                                   const std::string& title) const {
  struct Placed {
    int x, y, s;
    const Image* img;
    std::string label;
    bool header;
  };
  std::vector<Placed> placed;
  int x = kPad, y = kPad, rowH = 0;
  auto newRow = [&] {
    // Only a row that holds something moves y down, so calling this twice in a row leaves no gap.
    if (x > kPad) y += rowH + kPad;
    x = kPad;
    rowH = 0;
  };
  auto header = [&](const std::string& text) {
    newRow();
    placed.push_back({x, y, 2, nullptr, text, true});
    // Header text at scale 2 is 10 pixels high; the other 4 are spacing.
    y += 14;
  };
  header(title);
  if (withShowcases)
    for (auto& [label, img] : showcases_) {
      // Lowers the scale until the picture fits the 1268 usable pixels, but not below 1: width 500
      // at scale 4 drops to 2.
      int s = std::max(1, std::min(scale, (kSheetWidth - 2 * kPad) / std::max(1, img.Width())));
      if (x + img.Width() * s > kSheetWidth - kPad) newRow();
      placed.push_back({x, y, s, &img, label, false});
      x += img.Width() * s + kPad;
      // The 8 extra pixels hold the label, which starts 2 below the picture and is 5 high.
      rowH = std::max(rowH, img.Height() * s + 8);
    }
  std::string group;
  for (const Entry* e : entries) {
    std::string g = GroupOf(e->name);
    if (g != group) {
      group = g;
      std::string lg = g, lt = title;
      for (char& ch : lg) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      for (char& ch : lt) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
      // A group named like the sheet's title, ignoring case, needs no second header; this is the
      // case on the single-group sheets.
      if (lg != lt) header(g);
    }
    int s = std::max(1, std::min(scale, 400 / std::max(1, e->image.Width())));
    // Narrow pictures still get a 40-pixel cell, enough for ten label characters.
    int w = std::max(e->image.Width() * s, 40);
    if (x + w > kSheetWidth - kPad) newRow();
    placed.push_back({x, y, s, &e->image, LeafOf(e->name), false});
    x += w + kPad;
    rowH = std::max(rowH, e->image.Height() * s + 8);
  }
  // Closes the last row so that y covers it before the sheet is sized.
  newRow();
  Image sheet(kSheetWidth, y + kPad, Rgba{34, 30, 44, 255});
  for (auto& p : placed) {
    if (p.header) {
      DrawText(sheet, p.x, p.y, p.label, Rgba{255, 214, 120, 255}, 2);
      continue;
    }
    int w = p.img->Width() * p.s, h = p.img->Height() * p.s;
    Checker(sheet, p.x, p.y, w, h);
    sheet.Draw(p.img->Scaled(p.s), p.x, p.y);
    // n characters take 4n - 1 pixels, hence the + 1: a 40-pixel cell gives 41 / 4 = 10.
    int maxChars = std::max(4, (std::max(w, 40) + 1) / 4);
    std::string label = p.label.size() > static_cast<size_t>(maxChars) ? p.label.substr(0, maxChars) : p.label;
    DrawText(sheet, p.x, p.y + h + 2, label, Rgba{200, 196, 220, 255});
  }
  return sheet;
}

bool WorldAssetBook::Write(const std::string& outDir, int contactScale) const {
  namespace fs = std::filesystem;
  // Earlier mistakes make the result false, yet the accepted pictures are still written.
  bool ok = !broken_;
  // With an error code these calls do not throw; a folder that could not be made shows up when
  // saving into it fails.
  std::error_code ec;
  fs::create_directories(outDir, ec);
  nlohmann::ordered_json images = nlohmann::ordered_json::object();
  for (auto& e : entries_) {
    std::string rel = e.name + ".png";
    fs::path path = fs::path(outDir) / rel;
    fs::create_directories(path.parent_path(), ec);
    if (!e.image.SavePng(path.string())) {
      std::fprintf(stderr, "[%s] cannot write %s\n", family_.c_str(), path.string().c_str());
      ok = false;
    }
    nlohmann::ordered_json j;
    j["file"] = rel;
    j["width"] = e.image.Width();
    j["height"] = e.image.Height();
    j["frames"] = e.info.frames;
    j["frameWidth"] = e.image.Width() / e.info.frames;
    j["frameHeight"] = e.image.Height();
    if (e.info.frames > 1) {
      j["fps"] = e.info.fps;
      j["loop"] = e.info.loop;
    }
    j["pivot"] = {e.info.pivotX, e.info.pivotY};
    if (e.info.nineSlice) j["border"] = e.info.border;
    // Extras come last, so one with the same key as a standard field replaces it.
    for (auto it = e.info.extra.begin(); it != e.info.extra.end(); ++it) j[it.key()] = it.value();
    images[e.name] = j;
  }
  nlohmann::ordered_json manifest;
  manifest["family"] = family_;
  manifest["pixelsPerUnit"] = 16;
  manifest["images"] = images;
  manifest["meta"] = meta_;
  {
    std::ofstream out(fs::path(outDir) / "manifest.json");
    out << manifest.dump(1) << "\n";
    if (!out) {
      std::fprintf(stderr, "[%s] cannot write manifest.json\n", family_.c_str());
      ok = false;
    }
  }
  std::vector<const Entry*> all;
  std::map<std::string, std::vector<const Entry*>> groups;
  for (auto& e : entries_) {
    all.push_back(&e);
    groups[GroupOf(e.name)].push_back(&e);
  }
  if (!ContactSheet(all, true, contactScale, family_).SavePng((fs::path(outDir) / ("contact_" + family_ + ".png")).string()))
    ok = false;
  // One sheet per group as well: the full sheet of a big family is too large to read at once.
  fs::create_directories(fs::path(outDir) / "contact", ec);
  for (auto& [g, list] : groups) {
    std::string file = g;
    // Sheets lie flat in one folder, so "A/B" is saved as "A_B.png".
    std::replace(file.begin(), file.end(), '/', '_');
    if (!ContactSheet(list, false, contactScale + 1, g).SavePng((fs::path(outDir) / "contact" / (file + ".png")).string()))
      ok = false;
  }
  for (size_t i = 0; i < showcases_.size(); ++i) {
    auto& [label, img] = showcases_[i];
    std::string file = label;
    // Showcase labels are not checked like names, so characters other than letters and digits turn
    // into '_' before use in a file name.
    for (char& c : file)
      if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    int s = std::max(1, std::min(4, 1280 / std::max(1, img.Width())));
    if (!img.Scaled(s).SavePng((fs::path(outDir) / "contact" / ("showcase_" + file + ".png")).string())) ok = false;
  }
  // Drop pictures an earlier version of the generator wrote and this one no longer draws, so a
  // renamed picture cannot linger in the build tree. Only our own top-level folders are visited.
  std::set<fs::path> written, roots;
  for (auto& e : entries_) {
    // Built from the same outDir prefix as the paths the walk below yields, so the two compare
    // equal. A different spelling here would make fresh pictures look stale and delete them.
    written.insert(fs::path(outDir) / (e.name + ".png"));
    roots.insert(fs::path(outDir) / e.name.substr(0, e.name.find('/')));
  }
  // A name without a slash gives a root that is normally no folder; opening it sets ec and the
  // loop is skipped. Errors here do not change ok.
  for (auto& root : roots)
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
      if (it->is_regular_file() && it->path().extension() == ".png" && !written.count(it->path())) fs::remove(it->path(), ec);
  std::printf("[%s] %zu pictures written to %s\n", family_.c_str(), entries_.size(), outDir.c_str());
  return ok;
}

}  // namespace tools::world
